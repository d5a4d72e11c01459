#include "DeckTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A deck building card 5 in frame 2, with the label [COLORS] = red|green|blue.
class DeckBraces : public ::testing::Test {
protected:
    TDeck deck;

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
        deck.Run.Counters.CardNumber = c.card;
        Run.EXPECT_EQ(deck.ExpandBraces(QString::fromUtf8(c.text), true), QString::fromUtf8(c.expanded)) << c.text;
    }
}

TEST_F(DeckBraces, ExpansionTable)
{
    CheckExpansionTable(deck);
}

TEST_F(DeckBraces, ExpansionTableUnderACommaLocale)
{
    CommaLocaleScope locale;
    CheckExpansionTable(deck);
}

TEST_F(DeckBraces, EscapesStayWithoutDecoding)
{
    Run.EXPECT_EQ(deck.ExpandBraces(QStringLiteral("\\65\\"), false), QStringLiteral("\\65\\"));
    Run.EXPECT_EQ(deck.ExpandBraces(QStringLiteral("{[xyz]}"), false), QStringLiteral("\\123\\[xyz]\\125\\"));
}

TEST_F(DeckBraces, TheDecksOwnSpecialCharactersCount)
{
    deck.EditScript().SpecialCardNumber = QLatin1Char('!');
    Run.EXPECT_EQ(deck.ExpandBraces(QStringLiteral("{!+1}"), true), QStringLiteral("6"));
}

TEST_F(DeckBraces, SelfReferenceAndHugeRepeatsStopWithAMessage)
{
    deck.Run.AddLabelValue(QStringLiteral("[SELF]"), QString::fromUtf8("x\u00ABself\u00BB\u00ABself\u00BB"));
    QString error;
    Run.EXPECT_EQ(deck.ExpandBraces(QString::fromUtf8("\u00ABself\u00BB"), true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    Run.EXPECT_EQ(deck.ExpandBraces(QStringLiteral("{abcX1000000000}"), true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{abcX1000000000}"), 5, 2, true, &error), QString());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    deck.Run.AddLabelValue(QStringLiteral("[LOOP]"), QStringLiteral("{loop?1}"));
    deck.Run.ExpandBraces(QStringLiteral("{loop?1}"), true, &error); // ends, whatever it gives
}

TEST_F(DeckBraces, HtmlTextExpansion)
{
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("<b>{1+1}</b>"), 5, 2, true), QStringLiteral("<b>2</b>"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QString::fromUtf8("card {\u00A7}, frame {\u00B0}"), 7, 3, true),
              QStringLiteral("card 7, frame 3"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{colors?2}"), 5, 2, true), QStringLiteral("green"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{colors?}"), 3, 2, true), QStringLiteral("blue"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("[{colors?0}]"), 5, 2, true), QStringLiteral("[]"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("[{colors?-1}]"), 5, 2, true), QStringLiteral("[]"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{colors?4}"), 5, 2, true), QStringLiteral("red"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{abcdef:2,3}"), 5, 2, true), QStringLiteral("bcd"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{5Z000}"), 5, 2, true), QStringLiteral("005"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{abX2}"), 5, 2, true), QStringLiteral("abab"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("a {name} d"), 5, 2, true), QStringLiteral("a {name} d"));
}

TEST_F(DeckBraces, HtmlTextStopsAtAMaskWithoutAnExpression)
{
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{1+1} {nameZ00} {2+2}"), 5, 2, true),
              QStringLiteral("2 {nameZ00} {2+2}"));
    // Escape codes are decoded all the same.
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{nameZ00} {2+2} \\65\\"), 5, 2, true),
              QStringLiteral("{nameZ00} {2+2} A"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{1+1} {qqXn} {2+2}"), 5, 2, true),
              QStringLiteral("2 {qqXn} {2+2}"));
}

TEST_F(DeckBraces, RtfTextUsesItsOwnDelimiters)
{
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{\\rtf1 {{1+2}}}"), 5, 2, false), QStringLiteral("{\\rtf1 3}"));
    deck.EditScript().HtmlExprOpen = QStringLiteral("[[");
    deck.EditScript().HtmlExprClose = QStringLiteral("]]");
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{x} [[2*2]]"), 5, 2, true), QStringLiteral("{x} 4"));
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("[[name]]"), 5, 2, true), QStringLiteral("{name}"));
}

TEST_F(DeckBraces, HtmlTextUnderACommaLocale)
{
    CommaLocaleScope locale;
    Run.EXPECT_EQ(deck.ExpandTextBraces(QStringLiteral("{10/4}"), 5, 2, true), QStringLiteral("2.5"));
}

TEST_F(DeckBraces, RangesAreResolved)
{
    Run.EXPECT_EQ(deck.ResolveRange(QString::fromUtf8("\u201C1-3\u201D")), QStringLiteral("\"1-3\""));
    Run.EXPECT_EQ(deck.ResolveRange(QStringLiteral("{\u00A7}-{\u00A7+1}")), QStringLiteral("5-6"));
    deck.Run.RangeOffset = 10;
    Run.EXPECT_EQ(deck.ResolveRange(QStringLiteral("1-3")), QStringLiteral("11,12,13"));
    Run.EXPECT_EQ(deck.ResolveRange(QStringLiteral("5,x")), QStringLiteral("15"));
    Run.EXPECT_EQ(deck.ResolveRange(QStringLiteral("3-1")), QStringLiteral("13,12,11"));
    Run.EXPECT_EQ(deck.ResolveRange(QString()), QString());
}

TEST_F(DeckBraces, RangeMaxCard)
{
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("1-5,7#3")), 9);
    Run.EXPECT_EQ(deck.RangeMaxCard(QString()), 0);
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("a,4")), 4);
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("12-3")), 12);
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("x#3, 2")), 2);
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("{\u00A7*2}")), 10);
    Run.EXPECT_EQ(deck.RangeMaxCard(QStringLiteral("1-4$AB>BA")), 4);
}

TEST_F(DeckBraces, ExpandNowOrWaitForTheCard)
{
    deck.Run.Counters.CardNumber = 0;
    EXPECT_TRUE(deck.Run.CanExpandNow(QStringLiteral("{1+1}")));
    EXPECT_FALSE(deck.Run.CanExpandNow(QStringLiteral("{colors?}")));
    EXPECT_FALSE(deck.Run.CanExpandNow(QString::fromUtf8("{\u00A7}")));
    deck.Run.Counters.CardNumber = 3;
    EXPECT_TRUE(deck.Run.CanExpandNow(QStringLiteral("{colors?}")));
}

TEST_F(DeckBraces, SizePairs)
{
    Run.EXPECT_EQ(deck.ParseSizePair(QStringLiteral("300x200")), std::make_pair(300, 200));
    Run.EXPECT_EQ(deck.ParseSizePair(QStringLiteral("300X{\u00A7*10}")), std::make_pair(300, 50));
    Run.EXPECT_EQ(deck.ParseSizePair(QStringLiteral("300")), std::make_pair(300, 0));
    Run.EXPECT_EQ(deck.ParseSizePair(QStringLiteral("ax7")), std::make_pair(0, 7));
    Run.EXPECT_EQ(deck.ParseSizePair(QString()), std::make_pair(0, 0));
}

TEST_F(DeckBraces, FrameNameCharacter)
{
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
    EXPECT_TRUE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,join(a,b)"), false));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,JOINX (a)"), false));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral(";TEXT=1,JOIN(a)"), true));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("[L]=LABELRANGE(1|2)"), false));
    EXPECT_TRUE(deck.Script().ContainsFunction(QStringLiteral("[L]=LABELRANGE(1|2)"), true));
    EXPECT_FALSE(deck.Script().ContainsFunction(QStringLiteral("TEXT=1,(a)"), true));

    deck.EditScript().Lines.Add(QStringLiteral("TEXT=1,x"));
    deck.EditScript().Lines.Add(QStringLiteral("TEXT=1,LABELRANGE(a|b)"));
    EXPECT_FALSE(deck.Script().LineHasLabelRange(0));
    EXPECT_TRUE(deck.Script().LineHasLabelRange(1));
    EXPECT_FALSE(deck.Script().LineHasLabelRange(2));
    deck.Run.BaseRangeMode = kBaseRangeOn;
    EXPECT_TRUE(deck.Run.UsesBaseRange(0));
    deck.Run.BaseRangeMode = kBaseRangeOff;
    EXPECT_FALSE(deck.Run.UsesBaseRange(1));
    deck.Run.BaseRangeMode = kBaseRangeAuto;
    EXPECT_FALSE(deck.Run.UsesBaseRange(0));
    EXPECT_TRUE(deck.Run.UsesBaseRange(1));
}

} // namespace
