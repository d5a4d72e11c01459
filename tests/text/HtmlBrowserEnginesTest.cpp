// HTMLTEXT and HTMLFILE through the engines besides A: I (QTextDocument), E
// (the kept chromium) and K (a chromium per screenshot); the size E reports
// is the one fitting and TEXTLIMIT use; a browser that never answers is
// ended at the time limit and its line reported; HTMLFILE's reading; the
// card as background picture (B).
#include "HtmlTestSupport.h"

#include "platform/ChromiumBrowser.h"
#include "platform/OutsideProgram.h"
#include "text/html/HtmlEngineCall.h"

#include <QFile>
#include <QPainter>

namespace {

class HtmlBrowsers : public HtmlDeck {
protected:
    void TearDown() override
    {
        EndThreadChromium();
        SetChromiumProgram(QString());
        EXPECT_EQ(TChromiumBrowser::LiveCount(), 0);
        HtmlDeck::TearDown();
    }
    static bool HaveChromium() { return !ChromePath().isEmpty(); }
    QString WriteFixture(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// Single quotes: a double quote would end the line's quoted text.
const char kBlock[] = "<div style='width:60px;height:40px;background:#FF0000'></div>";

TEST_F(HtmlBrowsers, TheSizeEReportsIsTheLayoutMeasured)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    // The block and the body's margins: 56 CSS pixels high, 175 card pixels.
    for (const char* engine : {"AL", "EL"}) {
        Clear();
        ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,%2")
                                           .arg(QLatin1String(kBlock), QLatin1String(engine))));
        EXPECT_EQ(deck.Run.TextRect.Height(), 175) << engine;
        const TRect red = InkBounds(Card());
        EXPECT_NEAR(red.Left, 25, 2) << engine;
        EXPECT_NEAR(red.Width(), 188, 3) << engine;
        EXPECT_NEAR(red.Height(), 125, 3) << engine;
    }
    // Measured alone, without painting, the kept browser gives the size
    // the drawn page had.
    THtmlRender render;
    render.Html = QStringLiteral("<body><div style=\"width:60px;height:400px\"></div></body>");
    render.Width = render.Height = 300;
    render.DestRect = TRect{0, 0, 300, 300};
    TBrowserEngineCall call;
    call.File = WriteFixture(QStringLiteral("tall.html"), render.Html.toUtf8());
    QImage card(300, 300, QImage::Format_RGB32);
    const THtmlSize drawn = RenderHtmlInBrowser(card, render, call, TPictureOptions());
    render.Paint = false;
    const THtmlSize measured = RenderHtmlInBrowser(card, render, call, TPictureOptions());
    EXPECT_EQ(measured.Width, drawn.Width);
    EXPECT_EQ(measured.Height, drawn.Height);
    EXPECT_EQ(drawn.Height, 416);
    EXPECT_EQ(ThreadChromium().Starts(), 1);
}

TEST_F(HtmlBrowsers, NoBrowserOutlivesTheBuild)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    const QStringList lines = Build(QStringLiteral("CARDS=2\nCARDSIZE=2.54,2.54\nDPI=300\n"
                                                   "HTMLTEXT=\"1-2\",\"<b>x</b>\",0,0,2.54,2.54,#FFFFFF,0,E\n"));
    EXPECT_TRUE(lines.filter(QStringLiteral("browser"), Qt::CaseInsensitive).isEmpty()) << Str(lines.join(u'\n'));
    EXPECT_EQ(ThreadChromium().Starts(), 0); // a fresh one: the build's was ended
    EXPECT_EQ(TChromiumBrowser::LiveCount(), 0);
    EXPECT_GT(InkBounds(BuildRun::Card(2)).Width(), 0);
}

TEST_F(HtmlBrowsers, EFitsTheTextWithItsOwnMeasure)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    Run(Cmd::HTMLFONTSTEP, QStringLiteral("1-4,1,0,4"));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"Many words that make a long text in a small box\","
                                                  "0,0,2.54,1.27,#FFFFFF,0,EF,,big")));
    EXPECT_LE(deck.Run.TextRect.Height(), 150 * 1.005);
    const TRect ink = InkBounds(Card());
    EXPECT_LE(ink.Bottom, 150);
    EXPECT_GT(ink.Bottom, 150 * 0.6);
}

TEST_F(HtmlBrowsers, KWritesItsScreenshotWithTheDefaultTemplate)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,K").arg(QLatin1String(kBlock))));
    const TRect red = InkBounds(Card());
    EXPECT_NEAR(red.Left, 25, 3);
    EXPECT_NEAR(red.Width(), 188, 4);
    EXPECT_NEAR(red.Height(), 125, 4);
}

TEST_F(HtmlBrowsers, EnginesAIAndESideBySide)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    Run(Cmd::HTMLFONT, QStringLiteral("t,Arial,12,BO,#FF0000,,0.05,0.05,0.05,#000000"));
    const QString text = QStringLiteral("<t>Shadow</t><br><b>Bold</b> <i>italic</i><ul><li>one</li><li>two</li></ul>");
    QImage sheet(3 * 300, 300, QImage::Format_RGB32);
    QPainter painter(&sheet);
    int x = 0;
    for (const char* engine : {"A", "I", "E"}) {
        Clear();
        ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,%2,,")
                                           .arg(text, QLatin1String(engine))));
        const QImage card = Card();
        EXPECT_GT(InkBounds(card).Height(), 100) << engine;
        painter.drawImage(x, 0, card);
        x += 300;
    }
    painter.end();
    Save(sheet, QStringLiteral("html-engines-a-i-e"));
}

TEST_F(HtmlBrowsers, ABrowserThatNeverAnswersIsEndedAndTheLineReported)
{
    const QString fake = WriteFixture(QStringLiteral("silent"), "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetChromiumProgram(fake, 400);
    NewLogLines();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"x\",0,0,1,1,#FFFFFF,0,E")));
    const QStringList lines = NewLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("The browser did not answer within 400 ms and was ended")))
        << Str(lines[0]);
    EXPECT_FALSE(ThreadChromium().Running());
    // The card goes on: the next line draws.
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>x</b>\",0,0,1,1,#FFFFFF,0,A")));
    EXPECT_GT(InkBounds(Card()).Width(), 0);
}

TEST_F(HtmlBrowsers, EngineIDrawsWithTheZoomOfACard)
{
    // The rich-text layout sizes tables, not blocks: the same 60 x 40 as a table.
    const char table[] = "<table cellspacing='0' cellpadding='0' border='0' width='60' height='40' bgcolor='#FF0000'>"
                         "<tr><td></td></tr></table>";
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,I").arg(QLatin1String(table))));
    const TRect red = InkBounds(Card());
    // 60 x 40 CSS pixels at 312 %, after 8 pixels of document margin.
    EXPECT_NEAR(red.Width(), 187, 3);
    EXPECT_NEAR(red.Height(), 125, 3);
    EXPECT_NEAR(red.Left, 25, 2);
}

TEST_F(HtmlBrowsers, HtmlFileWithAByteOrderMarkAndTwoLines)
{
    WriteFixture(QStringLiteral("two.html"), "\xEF\xBB\xBF<b>Gr\xC3\xBC\xC3\x9F</b>\r\nzwei\r\n");
    WriteFixture(QStringLiteral("plain.html"), "<b>one</b>\r\ntwo\r\n");
    NewLogLines();
    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,two.html,0,0,2.54,2.54,#FFFFFF,0,A")));
    EXPECT_TRUE(NewLogLines().isEmpty());
    const TRect twoLines = InkBounds(Card());
    EXPECT_GT(twoLines.Height(), 40); // the second line below the first
    Clear();
    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,plain.html,0,0,2.54,2.54,#FFFFFF,0,A")));
    EXPECT_LT(InkBounds(Card()).Height(), twoLines.Height() / 1.5); // no break without the mark
    EXPECT_EQ(deck.Run.TextRect, (TRect{0, 0, 300, 300}));

    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,missing.html,0.254,0.254,1,1")));
    const QStringList lines = NewLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Missing HTML text file <missing.html>")));
    EXPECT_EQ(deck.Run.DrawRect, (TRect{30, 30, 148, 148}));
}

TEST_F(HtmlBrowsers, HtmlFileUnderTheExternalEngineSaysSoOncePerBuild)
{
    WriteFixture(QStringLiteral("one.html"), "<b>one</b>");
    settings.Main.HtmlEngine = 3;
    Revalidate();
    NewLogLines();
    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,one.html,0,0,2.54,2.54")));
    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,one.html,0,0,2.54,2.54"), 2));
    EXPECT_EQ(NewLogLines().size(), 1);
    EXPECT_LE(InkBounds(Card()).Width(), 0);
    ASSERT_TRUE(Run(Cmd::HTMLFILE, QStringLiteral("1-4,one.html,0,0,2.54,2.54,#FFFFFF,0,A")));
    EXPECT_GT(InkBounds(Card()).Width(), 0);
}

TEST_F(HtmlBrowsers, TheCardUnderTheRectangleBecomesTheBackground)
{
    // A blue card half: with B the text is drawn over it, without B on white.
    surface.Painter().fillRect(QRect(0, 0, 150, 300), QColor(0, 0, 255));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>x</b>\",0,0,2.54,2.54,#FFFFFF,0,AB")));
    QImage card = Card();
    Save(card, QStringLiteral("html-background"));
    EXPECT_EQ(QColor(card.pixel(100, 250)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(card.pixel(250, 250)), QColor(255, 255, 255));
    surface.Painter().fillRect(QRect(0, 0, 150, 300), QColor(0, 0, 255));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>x</b>\",0,0,2.54,2.54,#FFFFFF,0,A")));
    card = Card();
    EXPECT_EQ(QColor(card.pixel(100, 250)), QColor(255, 255, 255));
}

} // namespace
