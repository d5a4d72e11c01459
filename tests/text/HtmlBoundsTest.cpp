// What engines A and I refuse to lay out, and their time limit: markup
// nested too deep (tables apart), too many elements or characters, a file
// too large to read; each refusal said on the line and counted as a failed
// output, nothing drawn; documents within the bounds drawn as before.
#include "HtmlTestSupport.h"

#include "text/html/HtmlBounds.h"
#include "text/html/HtmlEngine.h"
#include "text/html/HtmlLitehtmlLibrary.h"

#include <QFile>

namespace {

QString Repeated(const char* piece, int times)
{
    return QString::fromLatin1(piece).repeated(times);
}

QString NestedTables(int depth)
{
    return Repeated("<table><tr><td>", depth) + QStringLiteral("x") + Repeated("</td></tr></table>", depth);
}

TEST(HtmlBounds, NestingAsAParserNestsIt)
{
    struct Case {
        const char* name;
        QString html;
        QString refusal; // empty: laid out
    };
    const QString tables = QStringLiteral("HTML tables nested deeper than 8");
    const QString deep = QStringLiteral("HTML nested deeper than 256 elements");
    const Case cases[] = {
        {"8 tables", NestedTables(8), QString()},
        {"9 tables", NestedTables(9), tables},
        {"20 tables", NestedTables(20), tables},
        {"10,000 tables", NestedTables(10000), tables},
        {"256 divs", Repeated("<div>", 256) + Repeated("</div>", 256), QString()},
        {"257 divs", Repeated("<div>", 257), deep},
        {"100,000 divs", Repeated("<div>", 100000), deep},
        {"50,000 spans", Repeated("<span><b>", 50000), deep},
        {"closed divs in turn", Repeated("<div>x</div>", 5000), QString()},
        // Elements the parser closes itself, elements with no content.
        {"items", QStringLiteral("<ul>") + Repeated("<li>item", 400) + QStringLiteral("</ul>"), QString()},
        {"paragraphs", Repeated("<p>para", 400), QString()},
        {"cells", QStringLiteral("<table>") + Repeated("<tr><td>a<td>b", 400) + QStringLiteral("</table>"),
         QString()},
        {"void", Repeated("<br><img src='a.png'><hr>", 400), QString()},
        {"self-closed", Repeated("<div/>", 400), QString()},
        {"comment", QStringLiteral("<!--") + Repeated("<div>", 400) + QStringLiteral("-->"), QString()},
        {"style", QStringLiteral("<style>") + Repeated("<div>", 400) + QStringLiteral("</style>x"), QString()},
        {"quoted >", Repeated("<div title='a>b'>", 200) + Repeated("</div>", 200), QString()},
        {"text <", Repeated("a < b <3 ", 400), QString()},
        {"closing an outer one", Repeated("<div><span><b>x</div>", 300), QString()},
        {"elements", Repeated("<br>", kMaxHtmlElements + 1), QStringLiteral("HTML of more than 100000 elements")},
        {"characters", QString(kMaxHtmlChars + 1, QLatin1Char('a')),
         QStringLiteral("HTML text of more than 1048576 characters (1048577)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlDocumentRefusal(c.html), c.refusal) << c.name;
}

// A font larger than engine A draws (Qt makes no face above 65535 pixels
// at all) is laid out and painted at the largest size it draws.
TEST(HtmlBounds, FontsAboveTheLargestAreLaidOutAndPaintedAtIt)
{
    const auto document = [](const char* size) {
        return QStringLiteral("<span style='font-size:%1'>Wx</span><b style='font-size:%1'>y</b>")
            .arg(QLatin1String(size));
    };
    const QByteArray largest = QByteArray::number(kMaxHtmlFontPixels) + "px";
    // Zoomed out, so that the letters fit the picture.
    const double scale = 0.05;
    THtmlSize size;
    const QImage expected = PaintHtmlDocument(document(largest.constData()), 600, 200, scale, 0xFFFFFF, &size);
    ASSERT_GT(size.Height, kMaxHtmlFontPixels);
    const THtmlSize measured = MeasureHtmlDocument(document(largest.constData()), 600 / scale);
    for (const char* large : {"65536px", "100000px", "999999999px", "5000em", "1000000pt"}) {
        THtmlSize paintedSize;
        EXPECT_EQ(PaintHtmlDocument(document(large), 600, 200, scale, 0xFFFFFF, &paintedSize), expected) << large;
        EXPECT_EQ(paintedSize.Width, size.Width) << large;
        EXPECT_EQ(paintedSize.Height, size.Height) << large;
        const THtmlSize other = MeasureHtmlDocument(document(large), 600 / scale);
        EXPECT_EQ(other.Width, measured.Width) << large;
        EXPECT_EQ(other.Height, measured.Height) << large;
    }
}

class HtmlRefusals : public HtmlDeck {
protected:
    void TearDown() override
    {
        SetHtmlLayoutTimeLimit(0);
        HtmlDeck::TearDown();
    }
    // An HTMLTEXT of the text with engine A or I; the line's messages.
    QStringList Draw(const QString& text, QChar engine)
    {
        Clear();
        NewLogLines();
        EXPECT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,%2").arg(text, engine)));
        return NewLogLines();
    }
};

// Within the bounds the text is drawn; past them the line says why, draws
// nothing and the build counts a failed output.
TEST_F(HtmlRefusals, NestedTablesDrawnUpToTheirBound)
{
    for (const QChar engine : {QLatin1Char('A'), QLatin1Char('I')}) {
        for (const int depth : {8, 9, 20, 10000}) {
            deck.Run.FailedOutputs.clear();
            const QStringList lines = Draw(NestedTables(depth), engine);
            const bool refused = depth > kMaxHtmlTableDepth;
            EXPECT_EQ(InkBounds(Card()).Width() > 0, !refused) << engine.toLatin1() << " " << depth;
            EXPECT_EQ(lines, refused ? QStringList{QStringLiteral("3: HTML tables nested deeper than 8")}
                                     : QStringList())
                << engine.toLatin1() << " " << depth;
            EXPECT_EQ(deck.Run.FailedOutputs.size(), refused ? 1 : 0) << engine.toLatin1() << " " << depth;
        }
    }
}

TEST_F(HtmlRefusals, DeepFilesAreRefusedBeforeTheyAreLaidOut)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"divs.html", QByteArray("<div>").repeated(100000) + "x", "HTML nested deeper than 256 elements"},
        {"spans.html", QByteArray("<span><b>").repeated(50000) + "x", "HTML nested deeper than 256 elements"},
        {"large.html", QByteArray(kMaxLaidOutHtmlFileBytes + 1, 'a'),
         "The HTML text file <large.html> is larger than 4 MB"},
    };
    for (const char* engine : {"A", "I"}) {
        for (const Case& c : cases) {
            QFile file(folder.filePath(QLatin1String(c.name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            Clear();
            NewLogLines();
            deck.Run.FailedOutputs.clear();
            ASSERT_TRUE(Run(Cmd::HTMLFILE,
                            QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,%2")
                                .arg(QLatin1String(c.name), QLatin1String(engine))));
            EXPECT_EQ(NewLogLines(), QStringList{QStringLiteral("3: ") + QLatin1String(c.message)})
                << engine << " " << c.name;
            EXPECT_EQ(deck.Run.FailedOutputs.size(), 1) << engine << " " << c.name;
            EXPECT_EQ(InkBounds(Card()).Width(), 0) << engine << " " << c.name;
        }
    }
}

// A layout past the time limit stops: nothing is drawn, the line says so
// and the output fails; the same text draws within the usual limit.
TEST_F(HtmlRefusals, EnginesAAndIStopAtTheirTimeLimit)
{
    const QString text = Repeated("<p>Many words of one paragraph, and another one.</p>", 3000);
    for (const QChar engine : {QLatin1Char('A'), QLatin1Char('I')}) {
        SetHtmlLayoutTimeLimit(1);
        deck.Run.FailedOutputs.clear();
        EXPECT_EQ(Draw(text, engine),
                  QStringList{QStringLiteral("3: The HTML layout took longer than 1 ms and was stopped")})
            << engine.toLatin1();
        EXPECT_EQ(InkBounds(Card()).Width(), 0) << engine.toLatin1();
        EXPECT_EQ(deck.Run.FailedOutputs.size(), 1) << engine.toLatin1();
        SetHtmlLayoutTimeLimit(0);
        EXPECT_EQ(Draw(text, engine), QStringList()) << engine.toLatin1();
        EXPECT_GT(InkBounds(Card()).Width(), 0) << engine.toLatin1();
    }
}

// Nested tables of empty nested boxes: litehtml lays the boxes out again
// and again without a word to the container, long past the deadline.
TEST(HtmlBounds, EngineAStopsInsideBoxesItLaysOutAgainAndAgain)
{
    const QString html = Repeated("<table><tr><td>", kMaxHtmlTableDepth) + Repeated("<div>", 230)
        + Repeated("</div>", 230) + Repeated("</td></tr></table>", kMaxHtmlTableDepth);
    ASSERT_EQ(HtmlDocumentRefusal(html), QString());
    THtmlTimeLimit limit{QDeadlineTimer(20)};
    const THtmlSize size = MeasureLitehtmlDocument(html, 80, nullptr, &limit);
    EXPECT_TRUE(limit.Late);
    EXPECT_EQ(size.Width, 0);
}

// Fitting renders again and again; a refused text is said once and ends
// the loop.
TEST_F(HtmlRefusals, FittingEndsAtTheFirstRefusal)
{
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,40"));
    Clear();
    NewLogLines();
    deck.Run.FailedOutputs.clear();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"%1\",0,0,2.54,2.54,#FFFFFF,0,AF,,big")
                                       .arg(QStringLiteral("<big>") + NestedTables(12) + QStringLiteral("</big>"))));
    EXPECT_EQ(NewLogLines(), QStringList{QStringLiteral("3: HTML tables nested deeper than 8")});
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
}

} // namespace
