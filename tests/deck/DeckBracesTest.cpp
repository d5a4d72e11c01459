/*
 * Expands brace expressions, label items and escape codes against a deck whose card, frame and
 * labels are known, and compares the text that comes back. The fixture builds that state afresh
 * for each of its tests, so a test may change counters, labels or script fields freely. Plain text
 * goes through ExpandBraces, HTML and RTF through ExpandTextBraces, and the later tests cover
 * ranges, size pairs, frame names and function lookup. Script fields are changed through
 * EditScript with a test key, while Script is only read.
 */
#include "DeckTestSupport.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// A deck building card 5 in frame 2, with the label [COLORS] = red|green|blue.
class DeckBraces : public ::testing::Test {
protected:
    TDeck deck;

    // The label [AB] is there for the guillemet row of the table, which returns a label's whole
    // value, a|b, instead of one item.
    void SetUp() override
    {
        deck.Run.Counters.CardNumber = 5;
        deck.Run.Counters.FrameNumber = 2;
        deck.Run.AddLabelValue(QStringLiteral("[COLORS]"), QStringLiteral("red|green|blue"));
        deck.Run.AddLabelValue(QStringLiteral("[AB]"), QStringLiteral("a|b"));
    }
};

struct BraceCase {
    const char* text;
    const char* expanded;
    int card;
};

// List items count from 1: index 4 of three wraps round to red, -1 takes the last, 0 gives
// nothing, and an empty index uses the card number, so card 3 gives blue. Z puts a number into a
// mask, X repeats the text before it, and a colon cuts from a 1-based position, so 2,3 of abcdef
// is bcd.
const BraceCase kBraceCases[] = {
    {"{\u00A7*2}", "10", 5},
    {"{\u00B0}", "2", 5},
    {"{10/4}", "2.5", 5},
    {"{colors?2}", "green", 5},
    {"{colors?4}", "red", 5},
    {"{colors?-1}", "blue", 5},
    {"{colors?0}", "", 5},
    {"{colors?}", "blue", 3},
    {"colors{?1}", "red", 5},
    {"{nothing?1}", "nothing", 5},
    {"{abcdef:2,3}", "bcd", 5},
    {"{abcdef:4}", "d", 5},
    {"{abcdef:9,2}", "", 5},
    {"{7Z000}", "007", 5},
    {"{-X3}", "---", 5},
    {"-{X3}", "---", 5},
    {"{[ab]X2}", "[ab][ab]", 5},
    {"{[xyz]}", "{[xyz]}", 5},
    {"{}", "{}", 5},
    {"\\65\\", "A", 5},
    {"a\\\\b", "a\\b", 5},
    {"{{\u00A7}+1}", "5", 4},
    {"\u00ABab\u00BB", "a|b", 5},
    {"\u00ABnone\u00BB", "", 5},
    {"{(colors)}", "3", 5},
    {"{&#xA7;+1}", "6", 5},
    {"{3.14159Z0.00}", "3.14", 5},
    {"{12.5Z#.##}", "2.5 ", 5},
    {"plain text", "plain text", 5},
    {"x={1+1}, y={2*3}", "x=2, y=6", 5},
};

void CheckExpansionTable(TDeck& deck)
{
    for (const BraceCase& c : kBraceCases) {
        // Must be set before the expansion, since rows such as {colors?} read it. It stays at the
        // last row's value afterwards.
        deck.Run.Counters.CardNumber = c.card;
        EXPECT_EQ(deck.Run.ExpandBraces(QString::fromUtf8(c.text), true), QString::fromUtf8(c.expanded)) << c.text;
    }
}

TEST_F(DeckBraces, ExpansionTable)
{
    CheckExpansionTable(deck);
}

TEST_F(DeckBraces, ExpansionTableUnderACommaLocale)
{
    // The same rows must hold where the system writes a decimal comma: 10/4 is still 2.5, with a
    // point.
    CommaLocaleScope locale;
    CheckExpansionTable(deck);
}

TEST_F(DeckBraces, EscapesStayWithoutDecoding)
{
    EXPECT_EQ(deck.Run.ExpandBraces(QStringLiteral("\\65\\"), false), QStringLiteral("\\65\\"));
    // Braces that name no expression come back as the codes 123 and 125, those of { and }, so that
    // they are not taken for an expression before the escapes are decoded. With decoding on, the
    // table expects the plain braces.
    EXPECT_EQ(deck.Run.ExpandBraces(QStringLiteral("{[xyz]}"), false), QStringLiteral("\\123\\[xyz]\\125\\"));
}

TEST_F(DeckBraces, TheDecksOwnSpecialCharactersCount)
{
    deck.EditScript(TestKey()).SpecialCardNumber = QLatin1Char('!');
    EXPECT_EQ(deck.Run.ExpandBraces(QStringLiteral("{!+1}"), true), QStringLiteral("6"));
}

TEST_F(DeckBraces, SelfReferenceAndHugeRepeatsStopWithAMessage)
{
    // The value names its own label twice, so unchecked expansion would double at each level. Both
    // this and the huge repeat must give an empty text and a message; the message is cleared
    // between calls so that each check sees only its own.
    deck.Run.AddLabelValue(QStringLiteral("[SELF]"), QString::fromUtf8("x\u00ABself\u00BB\u00ABself\u00BB"));
    QString error;
    EXPECT_EQ(deck.Run.ExpandBraces(QString::fromUtf8("\u00ABself\u00BB"), true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_EQ(deck.Run.ExpandBraces(QStringLiteral("{abcX1000000000}"), true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{abcX1000000000}"), 5, 2, true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    deck.Run.AddLabelValue(QStringLiteral("[LOOP]"), QStringLiteral("{loop?1}"));
    deck.Run.ExpandBraces(QStringLiteral("{loop?1}"), true, &error); // ends, whatever it gives
}

TEST_F(DeckBraces, HtmlTextExpansion)
{
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("<b>{1+1}</b>"), 5, 2, true), QStringLiteral("<b>2</b>"));
    // The card and frame passed in count here, not the run's counters, which still hold 5 and 2.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QString::fromUtf8("card {\u00A7}, frame {\u00B0}"), 7, 3, true),
              QStringLiteral("card 7, frame 3"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{colors?2}"), 5, 2, true), QStringLiteral("green"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{colors?}"), 3, 2, true), QStringLiteral("blue"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("[{colors?0}]"), 5, 2, true), QStringLiteral("[]"));
    // Unlike ExpandBraces, which gives the last item for -1, the text expansion gives nothing. An
    // index past the end still wraps, so 4 is red.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("[{colors?-1}]"), 5, 2, true), QStringLiteral("[]"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{colors?4}"), 5, 2, true), QStringLiteral("red"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{abcdef:2,3}"), 5, 2, true), QStringLiteral("bcd"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{5Z000}"), 5, 2, true), QStringLiteral("005"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{abX2}"), 5, 2, true), QStringLiteral("abab"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("a {name} d"), 5, 2, true), QStringLiteral("a {name} d"));
}

TEST_F(DeckBraces, HtmlTextStopsAtAMaskWithoutAnExpression)
{
    // What stands before the bad mask is already expanded and stays so, hence the 2; everything
    // after it is left as written. A repeat whose count is no number, as in qqXn, ends the
    // expansion in the same way.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{1+1} {nameZ00} {2+2}"), 5, 2, true),
              QStringLiteral("2 {nameZ00} {2+2}"));
    // Escape codes are decoded all the same.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{nameZ00} {2+2} \\65\\"), 5, 2, true),
              QStringLiteral("{nameZ00} {2+2} A"));
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{1+1} {qqXn} {2+2}"), 5, 2, true),
              QStringLiteral("2 {qqXn} {2+2}"));
}

TEST_F(DeckBraces, RtfTextUsesItsOwnDelimiters)
{
    // The last argument selects RTF when false. Its expressions take doubled braces, so the single
    // braces of RTF groups pass through untouched.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{\\rtf1 {{1+2}}}"), 5, 2, false), QStringLiteral("{\\rtf1 3}"));
    deck.EditScript(TestKey()).HtmlExprOpen = QStringLiteral("[[");
    deck.EditScript(TestKey()).HtmlExprClose = QStringLiteral("]]");
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{x} [[2*2]]"), 5, 2, true), QStringLiteral("{x} 4"));
    // A name that resolves to nothing is given back in single braces, not in the delimiters the
    // script has set.
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("[[name]]"), 5, 2, true), QStringLiteral("{name}"));
}

TEST_F(DeckBraces, HtmlTextUnderACommaLocale)
{
    CommaLocaleScope locale;
    EXPECT_EQ(deck.Run.ExpandTextBraces(QStringLiteral("{10/4}"), 5, 2, true), QStringLiteral("2.5"));
}

TEST_F(DeckBraces, RangesAreResolved)
{
    EXPECT_EQ(deck.Run.ResolveRange(QString::fromUtf8("\u201C1-3\u201D")), QStringLiteral("\"1-3\""));
    EXPECT_EQ(deck.Run.ResolveRange(QStringLiteral("{\u00A7}-{\u00A7+1}")), QStringLiteral("5-6"));
    // Until an offset is set, a range keeps its short form, as in 5-6 above. With one, it is
    // written out card by card, each number is shifted, parts that are no number are dropped, and
    // a falling range keeps its order.
    deck.Run.RangeOffset = 10;
    EXPECT_EQ(deck.Run.ResolveRange(QStringLiteral("1-3")), QStringLiteral("11,12,13"));
    EXPECT_EQ(deck.Run.ResolveRange(QStringLiteral("5,x")), QStringLiteral("15"));
    EXPECT_EQ(deck.Run.ResolveRange(QStringLiteral("3-1")), QStringLiteral("13,12,11"));
    EXPECT_EQ(deck.Run.ResolveRange(QString()), QString());
}

TEST_F(DeckBraces, RangeMaxCard)
{
    // A part such as 7#3 means three cards from 7 on, so it ends at 9. A falling range counts by
    // its higher end, and the pattern after $ adds nothing.
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("1-5,7#3")), 9);
    EXPECT_EQ(deck.Run.RangeMaxCard(QString()), 0);
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("a,4")), 4);
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("12-3")), 12);
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("x#3, 2")), 2);
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("{\u00A7*2}")), 10);
    EXPECT_EQ(deck.Run.RangeMaxCard(QStringLiteral("1-4$AB>BA")), 4);
}

TEST_F(DeckBraces, RangeMaxCardReadsEveryPart)
{
    struct Case {
        const char* range;
        int most;
    };
    // Blanks and empty parts are skipped, and a half-written range counts by the end it has, so -9
    // gives 9. A count with no start or no number gives 0. A run that would pass the largest int
    // stays at 2147483647 instead of overflowing.
    const Case cases[] = {
        {" 3 , 8 ", 8}, {"5#2-1", 6},  {",,7,", 7},      {"-9", 9},     {"2147483647#2", 2147483647},
        {"4 - 6", 6},   {"3#", 0},     {"#3", 0},        {"1,,x-20", 20}, {"-", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deck.Run.RangeMaxCard(QString::fromLatin1(c.range)), c.most) << c.range;
}

TEST_F(DeckBraces, ExpandNowOrWaitForTheCard)
{
    // Card 0 stands for no card yet. Sums can be done at once, but an empty index or the card sign
    // needs a card number and has to wait.
    deck.Run.Counters.CardNumber = 0;
    EXPECT_TRUE(deck.Run.CanExpandNow(QStringLiteral("{1+1}")));
    EXPECT_FALSE(deck.Run.CanExpandNow(QStringLiteral("{colors?}")));
    EXPECT_FALSE(deck.Run.CanExpandNow(QString::fromUtf8("{\u00A7}")));
    deck.Run.Counters.CardNumber = 3;
    EXPECT_TRUE(deck.Run.CanExpandNow(QStringLiteral("{colors?}")));
}

TEST_F(DeckBraces, SizePairs)
{
    EXPECT_EQ(deck.Run.ParseSizePair(QStringLiteral("300x200")), std::make_pair(300, 200));
    // Either case of x separates the pair, and braces are expanded first: card 5 times 10 is 50. A
    // missing or unreadable part becomes 0 without spoiling the other.
    EXPECT_EQ(deck.Run.ParseSizePair(QStringLiteral("300X{\u00A7*10}")), std::make_pair(300, 50));
    EXPECT_EQ(deck.Run.ParseSizePair(QStringLiteral("300")), std::make_pair(300, 0));
    EXPECT_EQ(deck.Run.ParseSizePair(QStringLiteral("ax7")), std::make_pair(0, 7));
    EXPECT_EQ(deck.Run.ParseSizePair(QString()), std::make_pair(0, 0));
}

TEST_F(DeckBraces, FrameNameCharacter)
{
    // The key found in the text picks the row, and the name is what follows the broken bar in its
    // last column: @@2 gives HEX, not HEX2. Without a known key the character stays.
    deck.Run.FrameExpansion.AddRow({QStringLiteral("@@1"), QStringLiteral("5,6,7,8"), QString(), QStringLiteral("BOX2"),
                                QString::fromUtf8("1,2,3,4\u00A6BOX1")});
    deck.Run.FrameExpansion.AddRow({QStringLiteral("@@2"), QStringLiteral("5,6,7,8"), QString(), QStringLiteral("HEX2"),
                                QString::fromUtf8("x\u00A6HEX")});
    EXPECT_EQ(deck.Run.ReplaceFrameNameChar(QString::fromUtf8("TEXT=1,\u00B5,@@2")), QStringLiteral("TEXT=1,HEX,@@2"));
    EXPECT_EQ(deck.Run.ReplaceFrameNameChar(QString::fromUtf8("\u00B5 \u00B5 @@1")), QStringLiteral("BOX1 BOX1 @@1"));
    EXPECT_EQ(deck.Run.ReplaceFrameNameChar(QString::fromUtf8("\u00B5")), QString::fromUtf8("\u00B5"));
}

TEST(DeckLineHelpersOfLines, FunctionsAndBaseRange)
{
    TDeck deck;
    // A function is a known name directly before its bracket, in either case; comment lines do not
    // count. The second argument decides whether LABELRANGE counts as well.
    EXPECT_TRUE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,join(a,b)"), false));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,JOINX (a)"), false));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral(";TEXT=1,JOIN(a)"), true));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("[L]=LABELRANGE(1|2)"), false));
    EXPECT_TRUE(deck.Script().ContainsFunction(QStringLiteral("[L]=LABELRANGE(1|2)"), true));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,(a)"), true));

    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("TEXT=1,x"));
    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("TEXT=1,LABELRANGE(a|b)"));
    EXPECT_FALSE(deck.Script().LineHasLabelRange(0));
    EXPECT_TRUE(deck.Script().LineHasLabelRange(1));
    // The index is one past the last line, which must give false and not fail.
    EXPECT_FALSE(deck.Script().LineHasLabelRange(2));
    // On and off override what the line holds; only the automatic mode looks for LABELRANGE in it.
    deck.Run.BaseRangeMode = kBaseRangeOn;
    EXPECT_TRUE(deck.Run.UsesBaseRange(0));
    deck.Run.BaseRangeMode = kBaseRangeOff;
    EXPECT_FALSE(deck.Run.UsesBaseRange(1));
    deck.Run.BaseRangeMode = kBaseRangeAuto;
    EXPECT_FALSE(deck.Run.UsesBaseRange(0));
    EXPECT_TRUE(deck.Run.UsesBaseRange(1));
}

} // namespace
