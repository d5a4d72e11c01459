// RTFFILE and RTFTEXT on a card: a fixture file found beside the script,
// the text's comma code, the background (plain, keyed out, a fill), the
// element rectangle, turned text, and the log lines of a missing file and
// of malformed RTF.
#include "HtmlTestSupport.h"

#include "toolkit/TextFile.h"

#include <QFile>

namespace {

// Cards of 5 x 2.54 cm at 300 dots per inch: 591 x 300 pixels.
class RtfCard : public HtmlDeck {
protected:
    void SetUp() override { Start(QStringLiteral("CARDS=4\nCARDSIZE=5,2.54\nDPI=300\n")); }

    void WriteFixture(const QString& name, const QByteArray& rtf)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }
};

// Red-ish (red high, green and blue low) pixels inside the area.
int RtfReddish(const QImage& card, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = card.pixel(x, y);
            count += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    return count;
}

const QByteArray kRtfFixture = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                               "{\\colortbl;\\red255\\green0\\blue0;}\n"
                               "\\pard\\qc\\f0\\fs28 Black {\\b\\cf1 red}\\par\n"
                               "\\pard\\qc\\fs24 small\\par}";

TEST_F(RtfCard, FileBesideTheScriptIsDrawnInsideItsRectangle)
{
    WriteFixture(QStringLiteral("Card Text.rtf"), kRtfFixture);
    NewLogLines();
    // The name's case need not match the file's.
    ASSERT_TRUE(Run(Cmd::RTFFILE, QStringLiteral("1-4,\"card text.rtf\",1,0.5,3,1.5")));
    EXPECT_TRUE(NewLogLines().isEmpty());
    const QImage card = Card();
    Save(card, QStringLiteral("rtf-file"));
    const TRect box{118, 59, 473, 236};
    EXPECT_EQ(deck.Run.DrawRect, box);
    const TRect ink = InkBounds(card);
    ASSERT_GT(ink.Width(), 0);
    EXPECT_GE(ink.Left, box.Left);
    EXPECT_GE(ink.Top, box.Top);
    EXPECT_LE(ink.Right, box.Right);
    EXPECT_LE(ink.Bottom, box.Bottom);
    // Centred lines: as much room on the left as on the right.
    EXPECT_NEAR(ink.Left - box.Left, box.Right - ink.Right, 6);
    // 14 points at 312 %: capitals about 40 pixels high on the first line,
    // the second line below it.
    EXPECT_GT(ink.Height(), 70);
    EXPECT_GT(RtfReddish(card, QRect(box.Left, box.Top, box.Width(), box.Height())), 100);
    // The red word is right of the black one.
    const QRect left(box.Left, box.Top, box.Width() / 2, box.Height() / 2);
    EXPECT_EQ(RtfReddish(card, left), 0);
}

TEST_F(RtfCard, MissingFileIsNamedAndItsRectangleRecorded)
{
    NewLogLines();
    ASSERT_TRUE(Run(Cmd::RTFFILE, QStringLiteral("1-4,\"nowhere.rtf\",0.254,0.254,1,1")));
    const QStringList lines = NewLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Missing RTF text file <nowhere.rtf>"))) << lines[0].toStdString();
    EXPECT_EQ(deck.Run.DrawRect, (TRect{30, 30, 148, 148}));
    EXPECT_LE(InkBounds(Card()).Width(), 0);
    // Out of range: nothing happens.
    EXPECT_FALSE(Run(Cmd::RTFFILE, QStringLiteral("3,\"nowhere.rtf\",0,0,1,1"), 1));
}

TEST_F(RtfCard, TheCommaCodeOfTheTextIsAComma)
{
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,\"{\\rtf1\\fs60 1\\44\\2}\",0,0,5,2.54")));
    const QImage coded = Card();
    Clear();
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,\"{\\rtf1\\fs60 1,2}\",0,0,5,2.54")));
    const QImage comma = Card();
    Clear();
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,\"{\\rtf1\\fs60 12}\",0,0,5,2.54")));
    const QImage without = Card();
    EXPECT_GT(InkBounds(coded).Width(), 0);
    EXPECT_EQ(coded, comma);
    EXPECT_NE(coded, without);
}

TEST_F(RtfCard, BackgroundPlainKeyedOutOrFilled)
{
    struct TCase {
        const char* Params;
        int Green;       // pixels of the plain green background
        bool FillSeen;   // pixels of neither white, green nor ink
        const char* BackColor;
    };
    const TCase cases[] = {
        {"1-4,\"{\\rtf1\\fs40 A}\",0,0,1,1,#00FF00", 10000, false, "#00FF00"},
        {"1-4,\"{\\rtf1\\fs40 A}\",0,0,1,1,#00FF00,0,T", 0, false, "#00FF00"},
        {"1-4,\"{\\rtf1\\fs40 A}\",0,0,1,1,,0,T", 0, false, "#FFFFFF"},
        {"1-4,\"{\\rtf1\\fs40 A}\",0,0,1,1,#FF0000#0000FF", 0, true, "#FF0000#0000FF"},
    };
    for (const TCase& c : cases) {
        Clear();
        ASSERT_TRUE(Run(Cmd::RTFTEXT, QString::fromLatin1(c.Params)));
        const QImage card = Card();
        const QRect box(0, 0, 118, 118);
        EXPECT_EQ(deck.Run.FontBackColor, QString::fromLatin1(c.BackColor)) << c.Params;
        const int green = CountPixels(card, qRgb(0, 255, 0), box);
        if (c.Green > 0)
            EXPECT_GT(green, c.Green) << c.Params;
        else
            EXPECT_EQ(green, 0) << c.Params;
        EXPECT_EQ(CountPixels(card, qRgb(255, 255, 254), box), 0) << c.Params; // the fill's key is gone
        int blueish = 0;
        for (int y = 0; y < 118; ++y)
            for (int x = 0; x < 118; ++x)
                blueish += qBlue(card.pixel(x, y)) > 150 && qRed(card.pixel(x, y)) < 150;
        EXPECT_EQ(blueish > 1000, c.FillSeen) << c.Params;
        EXPECT_GT(InkBounds(card, 3 * 100).Width(), 0) << c.Params;
    }
}

TEST_F(RtfCard, QuarterTurnLaysTheTextOutAlongTheHeight)
{
    const QString text = QStringLiteral("\"{\\rtf1\\fs20 Turned text}\"");
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,") + text + QStringLiteral(",0,0,1,2.54,#FFFFFF,0")));
    const TRect flat = InkBounds(Card());
    Clear();
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,") + text + QStringLiteral(",0,0,1,2.54,#FFFFFF,90")));
    const QImage card = Card();
    Save(card, QStringLiteral("rtf-turned"));
    const TRect turned = InkBounds(card);
    // Unturned, the narrow box wraps the line; turned, it runs down the card.
    EXPECT_GT(flat.Height(), flat.Width() / 2);
    EXPECT_GT(turned.Height(), 2 * turned.Width());
    EXPECT_LE(turned.Right, 118);
    // Clockwise: the first line's top faces right.
    EXPECT_GT(turned.Right, 118 - 40);
}

TEST_F(RtfCard, MalformedRtfIsReportedWithTheLineAndValue)
{
    NewLogLines();
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,\"{\\rtf1 a\\'zz b}\",0,0,1,1")));
    WriteFixture(QStringLiteral("bad.rtf"), "{\\rtf1\n\n{\\b open");
    ASSERT_TRUE(Run(Cmd::RTFFILE, QStringLiteral("1-4,\"bad.rtf\",0,0,1,1")));
    const QStringList lines = NewLogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("RTF line 1: a character code that is not two hexadecimal digits \\'zz")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("RTF line 3: the RTF text ends inside open groups: 2 in <")))
        << lines[1].toStdString();
    EXPECT_LE(InkBounds(Card()).Width(), 0);
    EXPECT_EQ(deck.Run.DrawRect, (TRect{0, 0, 118, 118}));
}

TEST_F(RtfCard, EmptyTextRecordsTheElementOnly)
{
    ASSERT_TRUE(Run(Cmd::RTFTEXT, QStringLiteral("1-4,\"\",0.254,0.254,1,1,#00FF00")));
    EXPECT_EQ(deck.Run.DrawRect, (TRect{30, 30, 148, 148}));
    EXPECT_LE(InkBounds(Card()).Width(), 0);
    EXPECT_EQ(CountPixels(Card(), qRgb(0, 255, 0)), 0);
}

// A whole build of a script with both directives, for a look at the card.
TEST_F(RtfCard, ScriptBuildsACardWithBothDirectives)
{
    WriteFixture(QStringLiteral("table.rtf"),
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red0\\green128\\blue0;"
                 "\\red255\\green255\\blue0;}\\f0\\fs20"
                 "\\trowd\\trgaph60\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clcbpat2\\cellx600\\clbrdrt\\brdrs\\cellx1300"
                 "\\pard\\intbl Name\\cell {\\b Value}\\cell\\row"
                 "\\trowd\\trgaph60\\cellx600\\cellx1300\\pard\\intbl {\\f1 x}\\cell {\\cf1 42}\\cell\\row"
                 "\\pard\\qr\\i Gr\\'fc\\'dfe \\u8364?\\par}");
    const QStringList lines = Build(QStringLiteral(
        "CARDS=1\nCARDSIZE=5,2.54\nDPI=300\n"
        "RTFFILE=1,\"table.rtf\",0.2,0.2,2.4,2.1\n"
        "RTFTEXT=1,\"{\\rtf1\\fs36\\qc {\\b Card} {\\i one}\\44\\ {\\ul under}\\line second}\",2.6,0.2,2.2,2.1,#DDEEFF,0\n"));
    EXPECT_TRUE(lines.filter(QStringLiteral("RTF line")).isEmpty() && lines.filter(QStringLiteral("Missing")).isEmpty())
        << lines.join(QLatin1Char('\n')).toStdString();
    const QImage card = deck.CardStore.Card(1).convertToFormat(QImage::Format_RGB32);
    Save(card, QStringLiteral("rtf-card"));
    EXPECT_GT(InkBounds(card, 3 * 100, QRect(24, 24, 283, 248)).Width(), 100);
    EXPECT_GT(InkBounds(card, 3 * 100, QRect(307, 24, 260, 248)).Width(), 100);
    EXPECT_GT(CountPixels(card, qRgb(0xDD, 0xEE, 0xFF)), 20000);
    EXPECT_GT(CountPixels(card, qRgb(255, 255, 0), QRect(24, 24, 283, 248)), 500);
}

} // namespace
