// The card preview's look-ups on built decks: the line under a click, the
// hint, the preview rectangle and its write-back, the step over identical
// cards, the log window's card filter and the names of saved pictures.
#include "run/CardPreviewLookup.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"
#include "support/TextHelpers.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The path climbs two levels from the fixtures folder to the examples, so these tests run on the
// example deck itself: moving an element or changing its resolution there changes the numbers
// expected below.
QString ExampleStarter()
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR) + QStringLiteral("/../../examples/starter.qlr");
}

// Splits the file the way an editor numbers it: carriage returns go first, so a CRLF file gives
// the same lines as an LF one, and a final newline leaves one empty last entry. The open is
// checked with EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
QStringList ScriptLines(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char('\n'));
}

// Adds the example deck to the session fixture. A test that asks about its elements calls
// BuildStarter first; the others edit a script of their own into the session or use no deck at
// all.
class PreviewLookup : public SessionTest {
protected:
    // The example deck, validated and built; its lines as the editor holds them.
    void BuildStarter()
    {
        // An ASSERT that fails here leaves this helper but not the test that called it; the test
        // then goes on with an empty list of lines.
        ASSERT_TRUE(session.LoadScript(ExampleStarter()));
        ASSERT_TRUE(session.Validate());
        session.BuildDeck();
        ASSERT_TRUE(session.Deck().CardStore.HasCard(6));
        lines = ScriptLines(ExampleStarter());
    }
    // The card pixel of a point in centimetres of the example's cards.
    int Px(double cm) { return int(cm / 2.54 * session.Deck().Script().Dpi); }

    // Indexed from 0, while the hint text counts script lines from 1; comparing the two needs a
    // step of one.
    QStringList lines;
};

} // namespace

TEST_F(PreviewLookup, ClickFindsTheElementLineAndCyclesThroughOverlappingOnes)
{
    BuildStarter();
    TDeck& deck = session.Deck();
    // A regular expression given to indexOf has to match the whole entry, hence the trailing ".*".
    // A commented-out RECTANGLE line therefore does not match, and -1 means that no line did.
    const int rectangle = int(lines.indexOf(QRegularExpression(QStringLiteral("RECTANGLE=.*"))));
    const int title = int(lines.indexOf(QRegularExpression(QStringLiteral("TEXT=.*Card.*"))));
    const int number = int(lines.indexOf(QRegularExpression(QStringLiteral("TEXT=.*\\{A\\}.*"))));
    ASSERT_GE(rectangle, 0);
    // The cycle below follows script order, so the expected lines hold only while the rectangle
    // stands before the title and the title before the number.
    ASSERT_GT(title, rectangle);
    ASSERT_GT(number, title);
    const struct {
        double X, Y; // cm
        // The line the caret is on, counted from 0 like the expected result. The search starts
        // after it: with the caret on the rectangle's line, the same point gives the title
        // instead.
        int Caret;
        int Expected;
    } cases[] = {
        {1, 1.5, 0, rectangle},        // first box after the caret
        {1, 1.5, rectangle, title},    // the next overlapping element
        {1, 1.5, title, rectangle},    // wraps round, never the caret's line
        {3, 5, title, number},         // the second text, below the title
        {3, 5, number, rectangle},
        {3, 8.2, 0, rectangle},        // inside the rectangle only
        {0.1, 0.1, 0, -1},             // the border: no element
        {6.2, 8.7, rectangle, -1},
    };
    // Each row is a separate question put to card 3. The last one asks at 6.2, 8.7 cm, still on
    // the 6.3 x 8.8 cm card but beyond its elements, and a caret on a real element line does not
    // turn that into a hit.
    for (const auto& c : cases)
        EXPECT_EQ(FindLineAtPoint(deck, lines, c.Caret, 3, Px(c.X), Px(c.Y)), c.Expected)
            << c.X << "," << c.Y << " caret " << c.Caret;
    // A card outside every range finds nothing.
    EXPECT_EQ(FindLineAtPoint(deck, lines, 0, 9, Px(1), Px(1.5)), -1);
}

TEST_F(PreviewLookup, LookUpsLeaveTheRunAsItWas)
{
    BuildStarter();
    TDeck& deck = session.Deck();
    // Both values belong to the run that the build leaves behind. A look-up has to work out
    // positions for some other card, so it must put back whatever it moves, or a later step would
    // continue from the wrong card or position.
    const int card = deck.Run.Counters.CardNumber;
    const int lastX = deck.Run.LastX;
    // The results are dropped on purpose; what counts is the state of the run after both kinds of
    // look-up.
    FindLineAtPoint(deck, lines, 0, 2, Px(1), Px(1.5));
    CardHintText(deck, lines, 2, Px(1), Px(1.5), QString());
    EXPECT_EQ(deck.Run.Counters.CardNumber, card);
    EXPECT_EQ(deck.Run.LastX, lastX);
}

TEST_F(PreviewLookup, HintListsEveryElementUnderThePointInScriptOrder)
{
    BuildStarter();
    TDeck& deck = session.Deck();
    // One is added because the hint shows line numbers counted from 1.
    const int rectangle = int(lines.indexOf(QRegularExpression(QStringLiteral("RECTANGLE=.*")))) + 1;
    const int title = int(lines.indexOf(QRegularExpression(QStringLiteral("TEXT=.*Card.*")))) + 1;
    // The text passed in comes first, then one entry for each element, separated by carriage
    // returns and not line feeds. With no element under the point, the text stands alone without a
    // trailing separator.
    EXPECT_EQ(Str(CardHintText(deck, lines, 1, Px(1), Px(1.5), QStringLiteral("1.00,1.50"))),
              Str(QStringLiteral("1.00,1.50\r%1) RECTANGLE\r%2) TEXT").arg(rectangle).arg(title)));
    EXPECT_EQ(Str(CardHintText(deck, lines, 1, Px(0.1), Px(0.1), QStringLiteral("c"))), "c");

    // Lines whose position the run cannot know without drawing stay out.
    QStringList odd = lines;
    // The frame, the label and the comment line each keep their rectangle out of the hint. The
    // fourth line has a colour that cannot be read but plain numbers for its position, and that is
    // enough to be listed.
    odd.append(QStringLiteral("RECTANGLE=1-6,<F1>,0.4,5.5,8,#000000"));
    odd.append(QStringLiteral("RECTANGLE=1-6,[x],0.4,5.5,8,#000000"));
    odd.append(QStringLiteral("; RECTANGLE=1-6,0.4,0.4,5.5,8,#000000"));
    odd.append(QStringLiteral("RECTANGLE=1-6,0.4,0.4,5.5,8,#ZZZZZZ"));
    // The deck is not rebuilt for the added lines: the look-up reads the list it is given, with
    // the built deck supplying the card and its measures.
    const QString hint = CardHintText(deck, odd, 1, Px(1), Px(1.5), QString());
    // Two rectangles: the example's own and the last line added. The latter's number equals the
    // size of the list, as it is the final line counted from 1.
    EXPECT_EQ(hint.count(QStringLiteral(") RECTANGLE")), 2) << Str(hint);
    EXPECT_TRUE(hint.endsWith(QStringLiteral("%1) RECTANGLE").arg(odd.size()))) << Str(hint);
}

TEST_F(PreviewLookup, PointTextInUnitsAndPercent)
{
    BuildStarter();
    const TDeckScript& script = session.Deck().Script();
    // The card is 6.3 x 8.8 cm; the image 100 x 200 pixels.
    EXPECT_EQ(Str(CardPointText(script, 50, 100, 100, 200, true)), "50.00%,50.00%");
    // Half of each side: 50 of 100 pixels of 6.3 cm is 3.15, and 100 of 200 pixels of 8.8 cm is
    // 4.40. A point at the full image height, as in the next check, gives the full 8.80.
    EXPECT_EQ(Str(CardPointText(script, 50, 100, 100, 200, false)), "3.15,4.40");
    EXPECT_EQ(Str(CardPointText(script, 0, 200, 100, 200, false)), "0.00,8.80");
    // An image without a size gives an empty text, as there is nothing to divide by.
    EXPECT_EQ(Str(CardPointText(script, 1, 1, 0, 0, false)), "");
    // A value that rounds to zero loses its minus sign, while -0.5 keeps it.
    EXPECT_EQ(Str(FixedTwo(-0.004)), "0.00");
    EXPECT_EQ(Str(FixedTwo(-0.5)), "-0.50");
    // 2.125 is exact in binary and so a true tie, which goes to the even digit: 2.12 and not 2.13.
    EXPECT_EQ(Str(FixedTwo(2.125)), "2.12");
    // Scales by the ratio of the two widths: 50 * 372 / 100 = 186.
    EXPECT_EQ(ImageToCardPixel(50, 100, 372), 186);
}

TEST_F(PreviewLookup, PreviewRectangleLinesAndTheirPlaceOnTheImage)
{
    const struct {
        const char* Line;
        // Index from 0 of the comma-separated item that holds X; width and height follow from
        // there. For RECTANGLE the card range is item 0, so X is item 1; a frame definition has no
        // range and starts at 0. A line whose position is a frame name, or that has no position,
        // gives -1.
        int XIndex;
    } kinds[] = {
        {"RECTANGLE=1-6,0.4,0.4,5.5,8,#FF0000", 1},
        {"TEXT=1,\"a\",1,1,2,2", 2},             // position is the third group, after the text
        {"<F1>=1,2,3,4", 0},
        {"<F1>=<F2>,2,3,4", -1},
        {"RECTANGLE=1,<F1>,#FF0000", -1},
        {"CARDS=6", -1},
        {"; RECTANGLE=1,1,1,1,1", -1},
        {"no equals sign", -1},
    };
    // The index comes from the text of the line alone, so this table runs before any deck is
    // built.
    for (const auto& kind : kinds)
        EXPECT_EQ(PreviewRectXIndex(QString::fromUtf8(kind.Line)), kind.XIndex) << kind.Line;

    BuildStarter();
    TDeck& deck = session.Deck();
    const TDeckScript& script = deck.Script();
    // On an image of the card's own size the box is the element's pixels.
    const QRect box = PreviewRectOnImage(deck, QStringLiteral("RECTANGLE=1-6,0.4,0.4,5.5,8,#FF0000"), 1,
                                         script.CardWidthPx, script.CardHeightPx);
    // The 150 is the example's DPI written out: 0.4 cm is 23.6 pixels and 5.5 cm is 324.8. The
    // tolerance of one pixel covers the rounding of each edge.
    EXPECT_NEAR(box.left(), 0.4 / 2.54 * 150, 1.0);
    EXPECT_NEAR(box.width(), 5.5 / 2.54 * 150, 1.0);
    EXPECT_NEAR(box.height(), 8 / 2.54 * 150, 1.0);
    // Half the size on an image of half the size.
    const QRect half = PreviewRectOnImage(deck, QStringLiteral("<F>=0.4,0.4,5.5,8"), 0, script.CardWidthPx / 2,
                                          script.CardHeightPx / 2);
    EXPECT_NEAR(half.width(), box.width() / 2.0, 1.0);
    // Too few items, or a box smaller than a pixel: none.
    EXPECT_TRUE(PreviewRectOnImage(deck, QStringLiteral("RECTANGLE=1-6,0.4,0.4"), 1, 100, 100).isNull());
    // 0.001 cm of a card 6.3 cm wide is about 0.016 pixel on an image of 100, so no box is left to
    // show.
    EXPECT_TRUE(PreviewRectOnImage(deck, QStringLiteral("RECTANGLE=1-6,0.4,0.4,0.001,8"), 1, 100, 100).isNull());
}

TEST_F(PreviewLookup, RectangleWriteBackTable)
{
    // 6 x 9 cm at 100 DPI: 236 x 354 pixels, the image as large.
    session.Deck().SetFileName(Path(QStringLiteral("deck.qlr")));
    session.EditText(QStringLiteral("CARDS=1\nCARDSIZE=6,9\nDPI=100\n"));
    ASSERT_TRUE(session.Validate());
    // The loop changes the unit after validation, which needs the script in its editable form.
    TDeckScript& script = session.Deck().EditScript(TestKey());
    ASSERT_EQ(script.CardWidthPx, 236);
    ASSERT_EQ(script.CardHeightPx, 354);
    // At 100 DPI these are 0.61, 0.89, 3.00 and 4.50 cm, or 10.2, 9.9, 50 and 50 percent of the
    // card. Units are written with at most one decimal and percent as whole numbers, which gives
    // 0.6,0.9,3,4.5 and 10%,10%,50%,50%.
    const QRect rect(24, 35, 118, 177);
    const QString units = QStringLiteral("RECTANGLE=1,1,1,1,1,#FF0000");
    // Only X carries a percent sign here, yet all four numbers are written back in percent: that
    // one item settles it for the group.
    const QString percent = QStringLiteral("RECTANGLE=1,1%,1,1,1,#FF0000");
    struct Case {
        const char* Name;
        QString Line;
        int XIndex;
        TRectWriteMode Mode;
        int Unit;
        TDeckCardSettings Origin;
        const char* Expected;
    };
    TDeckCardSettings plain;
    // An origin offset is taken off the position and leaves the size alone: 0.61 - 0.5 gives 0.1
    // and 0.89 - 1 gives -0.1. In percent, 0.5 of 6 cm is 8.3, so 10.2 becomes 2.
    TDeckCardSettings offset;
    offset.OriginX = 0.5;
    offset.OriginY = 1;
    // The numbers in the script are later multiplied by the scale, so writing divides by it: at 50
    // percent a width of 3 is written as 6, and at 200 percent a height of 4.496 becomes 2.248,
    // written 2.2.
    TDeckCardSettings halfScale;
    halfScale.OriginPercentX = 50;
    halfScale.OriginPercentY = 200;
    // Percentages then count against this size and not the card's: 3 cm of 3 is 100%, and 4.5 cm
    // of 18 is 25%.
    TDeckCardSettings reference;
    reference.OriginWidth = 3;
    reference.OriginHeight = 18;
    const Case cases[] = {
        {"units kept", units, 1, TRectWriteMode::Keep, 0, plain, "RECTANGLE=1,0.6,0.9,3,4.5,#FF0000"},
        {"percent kept", percent, 1, TRectWriteMode::Keep, 0, plain, "RECTANGLE=1,10%,10%,50%,50%,#FF0000"},
        {"units switched", units, 1, TRectWriteMode::Switch, 0, plain, "RECTANGLE=1,10%,10%,50%,50%,#FF0000"},
        {"percent switched", percent, 1, TRectWriteMode::Switch, 0, plain, "RECTANGLE=1,0.6,0.9,3,4.5,#FF0000"},
        {"millimetres", units, 1, TRectWriteMode::Keep, 1, plain, "RECTANGLE=1,6.1,8.9,30,45,#FF0000"},
        {"inches", units, 1, TRectWriteMode::Keep, 2, plain, "RECTANGLE=1,0.2,0.4,1.2,1.8,#FF0000"},
        {"origin offset", units, 1, TRectWriteMode::Keep, 0, offset, "RECTANGLE=1,0.1,-0.1,3,4.5,#FF0000"},
        {"origin offset percent", percent, 1, TRectWriteMode::Keep, 0, offset,
         "RECTANGLE=1,2%,-1%,50%,50%,#FF0000"},
        {"origin scale", units, 1, TRectWriteMode::Keep, 0, halfScale, "RECTANGLE=1,1.2,0.4,6,2.2,#FF0000"},
        {"origin scale percent", percent, 1, TRectWriteMode::Keep, 0, halfScale,
         "RECTANGLE=1,20%,5%,100%,25%,#FF0000"},
        {"origin reference percent", percent, 1, TRectWriteMode::Keep, 0, reference,
         "RECTANGLE=1,20%,5%,100%,25%,#FF0000"},
        {"frame definition", QStringLiteral("<F1>=1,2,3,4"), 0, TRectWriteMode::Keep, 0, plain,
         "<F1>=0.6,0.9,3,4.5"},
        {"blanks kept around other items", QStringLiteral("RECTANGLE=1, 1,1,1,1, #FF0000"), 1,
         TRectWriteMode::Keep, 0, plain, "RECTANGLE=1,0.6,0.9,3,4.5, #FF0000"},
        {"too few items", QStringLiteral("RECTANGLE=1,1,1"), 1, TRectWriteMode::Keep, 0, plain,
         "RECTANGLE=1,1,1"},
    };
    for (const Case& c : cases) {
        // The unit lives in the script and not in the call, so each row sets it before writing;
        // otherwise the unit of the row before would carry over.
        script.Unit = quint8(c.Unit);
        // The image is as large as the card, so one image pixel is one card pixel and the numbers
        // come from the rectangle alone.
        EXPECT_EQ(Str(PreviewRectToLine(script, c.Origin, c.Line, c.XIndex, rect, 236, 354, c.Mode)), c.Expected)
            << c.Name;
    }
    // A rectangle written back and placed again lands where it was.
    script.Unit = 0;
    // One decimal of a centimetre is nearly 4 pixels at 100 DPI, so the sides are chosen to
    // survive the rounding: 59 pixels are written as 1.5 cm, which is 59.06 pixels again, and 118
    // as 3 cm, which is 118.1.
    const QString written
        = PreviewRectToLine(script, plain, units, 1, QRect(59, 59, 59, 118), 236, 354, TRectWriteMode::Keep);
    EXPECT_EQ(PreviewRectOnImage(session.Deck(), written, 1, 236, 354), QRect(59, 59, 59, 118)) << Str(written);
}

TEST_F(PreviewLookup, NavigationSkipsIdenticalCards)
{
    TDMData store;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Cards 1-3 alike, 4-5 alike, 6 red again.
    const QImage* pictures[] = {&red, &red, &red, &blue, &blue, &red};
    for (int card = 1; card <= 6; ++card)
        ASSERT_TRUE(store.StoreCard(card, *pictures[card - 1]));
    const struct {
        int From;
        bool Forward;
        // Forward stops at the first card with another picture, backward at the last card of the
        // group before: from 6 to 5, from 5 to 3. With no different card left, forward stays on 6
        // and backward ends on card 1. Cards 1 and 6 look alike but are not neighbours, so both
        // remain stops.
        int Reached;
    } cases[] = {
        {1, true, 4}, {4, true, 6}, {6, true, 6}, {6, false, 5}, {5, false, 3}, {3, false, 1}, {2, false, 1},
    };
    for (const auto& c : cases) {
        // The step starts from the store's current card, so each row places it first; the step
        // moves that position as well as returning it.
        ASSERT_TRUE(store.LocateCard(c.From));
        EXPECT_EQ(SkipIdenticalCards(store, c.Forward), c.Reached) << c.From << (c.Forward ? " on" : " back");
        EXPECT_EQ(store.CardNumber(), c.Reached);
    }
    TDMData empty;
    // An empty store has no card to reach and answers 0.
    EXPECT_EQ(SkipIdenticalCards(empty, true), 0);
}

TEST(PreviewTraces, OnlyTheCurrentCardsLinesAreKept)
{
    // The number before the bracket is compared as a whole, blanks ignored, so 13 is not taken for
    // 3. A kept line stays as written except for its line ending, which becomes a single line
    // feed.
    const QString trace = QStringLiteral("3) A=2\r\n13) A=5\nx) A=1\nno bracket\n 3 ) B=1\n3)\n");
    EXPECT_EQ(Str(TraceLinesOfCard(trace, 3)), "3) A=2\n 3 ) B=1\n3)\n");
    EXPECT_EQ(Str(TraceLinesOfCard(trace, 13)), "13) A=5\n");
    EXPECT_EQ(Str(TraceLinesOfCard(trace, 4)), "");
    EXPECT_EQ(Str(TraceLinesOfCard(QString(), 1)), "");
}

TEST(PreviewSavedPictures, NextFreeNameOnTheDesktop)
{
    QTemporaryDir folder;
    EXPECT_EQ(Str(QFileInfo(FreeClipboardName(folder.path())).fileName()), "Clipboard1.png");
    for (const char* name : {"Clipboard1.png", "Clipboard2.png"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // Opening for writing is enough to create the file; an empty file already takes its name.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Str(QFileInfo(FreeClipboardName(folder.path())).fileName()), "Clipboard3.png");
    // The folder depends on the machine, so the check asks just for an existing directory.
    EXPECT_TRUE(QFileInfo(PictureSaveFolder()).isDir());
}

TEST(PreviewScriptZip, EntriesAreRelativeToTheScriptsFolder)
{
    QTemporaryDir root;
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("deck/pictures")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("elsewhere")));
    for (const char* name : {"deck/deck.qlr", "deck/data.csv", "deck/pictures/front.png", "elsewhere/logo.png",
                             "elsewhere/data.csv"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own path, so the two files called data.csv differ in content.
        file.write(name);
    }
    const QString script = dir.filePath(QStringLiteral("deck/deck.qlr"));
    // Relative names are resolved from the script's folder. data.csv is given twice, once by full
    // path, and is packed once; a file outside the folder goes in under its bare name; gone.png
    // does not exist and is skipped, and the script is not added again.
    const auto entries = ScriptZipEntries(
        script, {QStringLiteral("pictures/front.png"), dir.filePath(QStringLiteral("deck/data.csv")),
                 QStringLiteral("data.csv"), dir.filePath(QStringLiteral("elsewhere/logo.png")),
                 dir.filePath(QStringLiteral("elsewhere/data.csv")), QStringLiteral("gone.png"), script});
    QStringList names;
    for (const auto& entry : entries) {
        names << entry.first;
        EXPECT_TRUE(QFileInfo(entry.second).isFile()) << Str(entry.second);
    }
    // The script first; a second file named like one already there is left out.
    EXPECT_EQ(Str(names.join(QLatin1Char(' '))), "deck.qlr pictures/front.png data.csv logo.png");
    EXPECT_EQ(Str(ScriptZipName(script)), Str(dir.filePath(QStringLiteral("deck/deck.zip"))));
}

TEST_F(PreviewLookup, HighlightKeyTogglesForTheCaretsWorkingLine)
{
    session.Deck().SetFileName(Path(QStringLiteral("deck.qlr")));
    session.EditText(QStringLiteral("CARDS=2\n; a comment\nRECTANGLE=1-2, 0, 0, 1, 1, #FF0000\n"));
    ASSERT_TRUE(session.Validate());
    const TDeckScript& script = session.Deck().Script();
    const QString key = QStringLiteral("RECTANGLE=1-2,0,0,1,1,#FF0000");
    const struct {
        int Line;
        const char* Current;
        QString Expected;
    } cases[] = {
        {3, "", key},          // on
        {3, "RECTANGLE=1-2,0,0,1,1,#FF0000", QString()}, // off again
        {3, "CARDS=2", key},   // another line's highlight is replaced
        {2, "CARDS=2", QString()}, // a comment has no working line
        {99, "", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(ToggledHighlightKey(script, c.Line, QString::fromLatin1(c.Current))), Str(c.Expected)) << c.Line;
}

TEST(PreviewCardFlip, CtrlEGoesToThePartnerAndBack)
{
    // The calls below share this deck: SelectedTag remembers where a flip began, so their order
    // matters.
    TDeck deck;
    // Card 1's partner is card 3 and the other way round; card 2 has none.
    deck.Run.FlipPairs.AddObject(QStringLiteral("A"), TObjString(QStringLiteral("C")));
    deck.Run.FlipPairs.AddObject(QStringLiteral("B"), TObjString());
    deck.Run.FlipPairs.AddObject(QStringLiteral("C"), TObjString(QStringLiteral("A")));
    EXPECT_EQ(CardFlipTarget(deck, 0, 2, false), 0) << "no partner";
    EXPECT_EQ(deck.Window.SelectedTag, 0);
    EXPECT_EQ(CardFlipTarget(deck, 0, 1, false), 3);
    EXPECT_EQ(deck.Window.SelectedTag, 1) << "the flip origin";
    EXPECT_EQ(CardFlipTarget(deck, 0, 3, false), 1) << "back to the origin";
    EXPECT_EQ(deck.Window.SelectedTag, 0);

    // The right button acts only on cards inside the store's filter range.
    EXPECT_EQ(CardFlipTarget(deck, 1, 1, true), 0);
    deck.CardStore.SetFilterRange(QStringLiteral("1-3"));
    EXPECT_EQ(CardFlipTarget(deck, 1, 1, true), 3);
    EXPECT_EQ(deck.Window.SelectedTag, 1);
    EXPECT_EQ(CardFlipTarget(deck, 3, 3, true), 1);
    EXPECT_EQ(deck.Window.SelectedTag, 0);
    // Card 2 is the one clicked. The 1 passed as the other card has a partner but is not
    // consulted.
    EXPECT_EQ(CardFlipTarget(deck, 2, 1, true), 0) << "no partner";

    const struct {
        const char* Entry;
        int Card;
    } entries[] = {{"Hero 12", 12}, {"Two words 3 ", 3}, {"7", 7}, {"Hero x", 0}, {"", 0}};
    // The card number is the last word of the entry, trailing blanks ignored; an entry that does
    // not end in a number gives 0.
    for (const auto& e : entries)
        EXPECT_EQ(TagEntryCard(QString::fromLatin1(e.Entry)), e.Card) << e.Entry;
}
