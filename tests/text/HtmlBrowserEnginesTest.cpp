// HTMLTEXT and HTMLFILE through the engines besides A: I (QTextDocument), E
// (the kept chromium) and K (a chromium per screenshot); the size E reports
// is the one fitting and TEXTLIMIT use; a browser that never answers is
// ended at the time limit and its line reported; HTMLFILE's reading; the
// card as background picture (B).
#include "HtmlTestSupport.h"

#include "platform/ChromiumBrowser.h"
#include "platform/OutsideProgram.h"
#include "support/PrivateTempFolder.h"
#include "text/html/HtmlEngineCall.h"

#include <QDir>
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
    // The card misses the text: the build counts a failed output.
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
    EXPECT_FALSE(ThreadChromium().Running());
    // The card goes on: the next line draws.
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>x</b>\",0,0,1,1,#FFFFFF,0,A")));
    EXPECT_GT(InkBounds(Card()).Width(), 0);
}

// A document that asks for pages of the network (a refresh, a frame, an
// object): the browser runs in a network of its own, so nothing reaches
// out, whatever it tries; the text draws.
TEST_F(HtmlBrowsers, TheBrowsersRunInANetworkOfTheirOwn)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    const QString ours = QFile::symLinkTarget(QStringLiteral("/proc/self/ns/net"));
    ASSERT_FALSE(ours.isEmpty());
    const QString navigating = QStringLiteral("<meta http-equiv='refresh' content='0; url=http://example.com/'>"
                                              "<iframe src='http://example.org/'></iframe>"
                                              "<object data='https://example.net/a.svg'></object>")
                               + QLatin1String(kBlock);
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,E").arg(navigating)));
    const qint64 browser = ThreadChromium().ProcessId();
    ASSERT_GT(browser, 0);
    const QString theirs = QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/net").arg(browser));
    EXPECT_FALSE(theirs.isEmpty());
    EXPECT_NE(theirs, ours);
    // Its only device, the loopback, is down.
    QFile devices(QStringLiteral("/proc/%1/net/dev").arg(browser));
    ASSERT_TRUE(devices.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = devices.readAll().trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3); // two heading rows and "lo"
    EXPECT_TRUE(rows[2].trimmed().startsWith("lo:"));
    EXPECT_GT(InkBounds(Card()).Width(), 0);

    // K: a stand-in for chromium, first on the search path, notes the
    // network it runs in and writes the screenshot it is asked for.
    const QString bin = folder.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString noted = folder.filePath(QStringLiteral("network.txt"));
    QImage shot(200, 300, QImage::Format_RGB32);
    shot.fill(Qt::red);
    const QString picture = folder.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(shot.save(picture));
    const QString fake = bin + QStringLiteral("/chromium");
    {
        QFile script(fake);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nreadlink /proc/self/ns/net > '%1'\n"
                                    "for a in \"$@\"; do case \"$a\" in --screenshot=*) cp '%2' \"${a#--screenshot=}\";; "
                                    "esac; done\n")
                         .arg(noted, picture)
                         .toUtf8());
    }
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    Clear();
    const bool drawn = Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,K").arg(navigating));
    qputenv("PATH", path);
    ASSERT_TRUE(drawn);
    QFile note(noted);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    const QString network = QString::fromUtf8(note.readAll()).trimmed();
    EXPECT_FALSE(network.isEmpty());
    EXPECT_NE(network, ours);
    EXPECT_GT(InkBounds(Card()).Width(), 0);
}

// A browser that cannot start under the address space it is given says
// why, and ends; the build counts the output as failed.
TEST_F(HtmlBrowsers, ABrowserThatCannotStartUnderAnAddressSpaceCapSaysWhy)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    TChromiumBrowser browser(QString(), TChromiumBrowser::DefaultTimeLimitMs, quint64(8) << 30);
    TBrowserPage page;
    page.File = WriteFixture(QStringLiteral("page.html"), "<b>x</b>");
    const TBrowserResult result = browser.Render(page);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, QStringLiteral("The browser ended as it started (the address space is limited to 8192 MB "
                                           "by ulimit -v; chromium reserves more)"));
    EXPECT_FALSE(browser.Running());

    // A browser that ends at once fails the line's output too.
    const QString fake = WriteFixture(QStringLiteral("ends"), "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetChromiumProgram(fake);
    NewLogLines();
    deck.Run.FailedOutputs.clear();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"x\",0,0,1,1,#FFFFFF,0,E")));
    EXPECT_EQ(NewLogLines(), QStringList{QStringLiteral("3: The browser ended as it started")});
    EXPECT_EQ(deck.Run.FailedOutputs, QStringList{QStringLiteral("The browser ended as it started")});
}

// The browser's private profile is removed when it ends, and the
// documents it read with the folder that held them.
TEST_F(HtmlBrowsers, TheBrowserLeavesNothingInTheTemporaryFolder)
{
    if (!HaveChromium())
        GTEST_SKIP() << "chromium is not installed";
    EndThreadChromium();
    const PrivateTempFolder temporary;
    const auto ours = [&] {
        return QDir(temporary.Dir.path())
            .entryList({QStringLiteral("quillor-chromium-*"), QStringLiteral("quillor-shot-*")},
                       QDir::Dirs | QDir::NoDotAndDotDot);
    };
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,E").arg(QLatin1String(kBlock))));
    // The kept browser's profile is there while it runs.
    EXPECT_EQ(ours().size(), 1);
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,K").arg(QLatin1String(kBlock))));
    EndThreadChromium();
    EXPECT_EQ(ours(), QStringList());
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
