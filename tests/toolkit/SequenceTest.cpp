#include "toolkit/Sequence.h"

#include <gtest/gtest.h>

namespace {

QString Seq(const char* text)
{
    QString s = QString::fromUtf8(text);
    // "<" and ">" stand for the segment marks #1 and #2 in these tables.
    s.replace(u'<', kSegmentStart).replace(u'>', kSegmentEnd);
    return s;
}

QStringList Items(const TStringListD& list)
{
    return list.ToStringList();
}

TEST(PickSeqValue, CardsTakeValuesByTheirPlaceInTheRange)
{
    const struct {
        const char* range;
        const char* sequence;
        int card;
        bool base;
        const char* value;
    } cases[] = {
        {"5-7", "a|b", 5, false, "a"},
        {"5-7", "a|b", 6, false, "b"},
        {"5-7", "a|b", 7, false, "a"}, // the values cycle
        {"5-7", "a|b", 4, false, ""},  // outside the range
        {"7-5", "a|b", 5, false, "a"}, // the smallest card comes first
        {"1-3,2", "a|b|c|d", 3, false, "d"},
        {"5-7", "a|b", 5, true, "a"}, // the card number itself
        {"5-7", "a|b", 6, true, "b"},
        {"", "a|b", 3, false, "a"},
        {"  ", "a|b", 4, false, "b"},
        {" 5 - 7 ", "a|b", 6, false, "b"},
        {"a-3", "a|b|c", 2, false, "b"}, // a part that does not read counts as 1
        {"1-6$AB>BA", "a|b|c", 3, false, "c"},
        {"5-7", "", 5, false, ""},
        {"", "a|b", -1, true, ""}, // no card (validation)
        {"", "a|b", 0, false, ""},
        {"1-3", "a|<x|y>|c", 2, false, "y"},
        {"1-3", "a|<x|y>|c", 3, false, "c"},
        {"1-4", "<p|<q|r>>|s", 2, false, "s"}, // r, then r of p|r, then s of r|s
        {"1-4", "<p|<q|r>>|s", 3, false, "p"},
        {"1-3", "<x>", 2, false, "<x>"}, // no "|": unchanged, marks and all
        {"1-3", "< x |y>|z", 1, false, "x "}, // the segment is trimmed, its values are not
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickSeqValue(Seq(c.range), Seq(c.sequence), c.card, c.base), Seq(c.value))
            << c.range << " / " << c.sequence << " card " << c.card;
    }
    EXPECT_EQ(PickByRange(Seq("5-7"), Seq("a|b"), 6, false), Seq("b"));
}

// The prepared pick gives, at every place, what picking the whole text
// gives; the forms it indexes split nothing per pick.
TEST(PreparedPick, GivesThePickOfTheWholeTextAtEveryPlace)
{
    const struct {
        const char* sequence;
        bool indexed;     // prepared: the long parts are split once
        bool splitsAgain; // a pick splits what it joined (short: no segment's values)
    } cases[] = {
        {"", true, false},
        {"plain", true, false},
        {"<x>", true, false},                 // no "|": as written, marks and all
        {"a|b|c", true, false},
        {"a||c", true, false},                // an empty value
        {"\"a|b\"", true, false},             // quotes around the whole sequence
        {"\"a b\"|\"c\"", true, false},       // quotes around each value are kept
        {" a | b ", true, false},
        {"<x|y>", true, false},
        {"pre <x|y|z> post", true, false},
        {"< x |y>|z", true, true},            // a segment beside a top-level "|"
        {"<a|b><c|d|e>", true, false},        // segments one after the other
        {"<\"p q|r\">", true, false},
        {"<>|a", true, true},                 // an empty segment
        {"<p|<q|r>>|s", false, true},         // nested: picked whole
        {"a>|<b", false, true},               // a closing mark before the opening one
        {"<a|b", false, true},                // no closing mark
    };
    for (const auto& c : cases) {
        const QString sequence = Seq(c.sequence);
        const TPreparedPick pick(sequence);
        EXPECT_EQ(pick.Indexed(), c.indexed) << c.sequence;
        for (int position = -1; position <= 7; ++position) {
            const qint64 before = SequenceValuesSplit();
            const QString value = pick.At(position);
            if (!c.splitsAgain) {
                EXPECT_EQ(SequenceValuesSplit(), before) << c.sequence << " at " << position;
            }
            EXPECT_EQ(value, PickSeqValueAt(sequence, position)) << c.sequence << " at " << position;
        }
    }
    EXPECT_EQ(TPreparedPick(Seq("pre <x|y|z> post")).At(2), Seq("pre y post"));
    EXPECT_EQ(TPreparedPick(Seq("<a|b><c|d|e>")).At(3), Seq("ae"));
}

TEST(SplitParams, QuotesAndBlanks)
{
    EXPECT_EQ(Items(SplitParams(Seq("\"a|b\""))), QStringList({"a", "b"}));
    EXPECT_EQ(Items(SplitParams(Seq("\"a\"|\"b\""))), QStringList({"\"a\"", "\"b\""}));
    EXPECT_EQ(Items(SplitParams(Seq("\"x\""))), QStringList({"\"x\""}));
    EXPECT_EQ(Items(SplitParams(Seq(" a | b "))), QStringList({" a ", " b "}));
    EXPECT_EQ(Items(SplitParams(Seq("a||b"))), QStringList({"a", "", "b"}));
    EXPECT_EQ(Items(SplitParams(Seq("<a|b>"))), QStringList({"a", "b"}));
    EXPECT_EQ(Items(SplitParams(Seq(""))), QStringList({""}));
    const QString nbsp = QString(u'a') + QChar(160) + u'b' + u'|' + u'c';
    EXPECT_EQ(Items(SplitParams(nbsp)), QStringList({"a b", "c"}));
    EXPECT_EQ(Items(SplitByExclamation(Seq("a!\"b!c\"!d"))), QStringList({"a", "b!c", "d"}));
}

TEST(SequenceCounts, ItemsAndSegments)
{
    EXPECT_EQ(CountItems(Seq("")), 1);
    EXPECT_EQ(CountItems(Seq("a||b")), 3);
    EXPECT_EQ(SeqItemCount(Seq("a|b|c")), 3);
    EXPECT_EQ(SeqItemCount(Seq("a|<x|y|z>")), 3);
    EXPECT_EQ(SeqItemCount(Seq("a|b|c|<x|y>")), 4);
    EXPECT_EQ(SeqItemCount(Seq("<x>")), 1);
}

TEST(SequenceMarkers, InnermostPairs)
{
    MarkerPair p = FindInnermostPair(Seq("a{b{c}d}"), Seq("{"), Seq("}"));
    EXPECT_EQ(p.opening, 4);
    EXPECT_EQ(p.closing, 6);
    p = FindInnermostPair(Seq("}a{b"), Seq("{"), Seq("}"));
    EXPECT_EQ(p.opening, 3);
    EXPECT_EQ(p.closing, 0);
    p = FindInnermostPair(Seq("<<x>>"), Seq("<<"), Seq(">>"));
    EXPECT_EQ(p.opening, 1);
    EXPECT_EQ(p.closing, 4);
    p = FindInnermostPair(Seq("abc"), Seq(""), Seq(""));
    EXPECT_EQ(p.opening, 0);

    p = FindInnermostPairOutside(Seq("(a\"(\"b)"), u'(', u')', u'"', u'"');
    EXPECT_EQ(p.opening, 1);
    EXPECT_EQ(p.closing, 7);
    p = FindInnermostPairOutside(Seq("\"(\"x"), u'(', u')', u'"', u'"');
    EXPECT_EQ(p.opening, 0);
}

TEST(SequenceMarkers, SegmentTexts)
{
    EXPECT_EQ(StripSegmentMarks(Seq("<a<b>>c")), Seq("abc"));
    EXPECT_EQ(StripSegmentEnds(Seq("<<a>b>>")), Seq("a>b"));
    EXPECT_TRUE(IsQuotedSegment(Seq("<\"a\">")));
    EXPECT_FALSE(IsQuotedSegment(Seq("<\"a>")));
    EXPECT_FALSE(IsQuotedSegment(Seq("<a>")));
    EXPECT_EQ(UnquoteSegment(Seq("<\"a\">")), Seq("<a>"));
    EXPECT_EQ(UnquoteSegment(Seq("x\"a")), Seq("<a"));
    EXPECT_EQ(UnquoteSegment(Seq("a\"y")), Seq("<y")); // the shared quote goes with the start
    EXPECT_EQ(UnquoteSegment(Seq("\"\"")), Seq("\"\""));
}

TEST(SequenceTexts, BracesQuotesAndCoordinates)
{
    EXPECT_EQ(BraceItems(Seq("a|b")), Seq("{a}|{b}"));
    EXPECT_EQ(BraceItems(Seq("x")), Seq("{x}"));
    EXPECT_EQ(UnquoteSeqItems(Seq("\"a\"|\"b c\"| d")), Seq("a|b c| d"));
    EXPECT_TRUE(IsCoordSequence(Seq("1,2|3.5, 4")));
    EXPECT_FALSE(IsCoordSequence(Seq("1,2")));
    EXPECT_FALSE(IsCoordSequence(Seq("1;2|3,4")));
}

TEST(ExpandCopyMarks, NumbersEachCopy)
{
    EXPECT_EQ(ExpandCopyMarks(Seq("§/§§"), 3), Seq("1/3|2/3|3/3"));
    EXPECT_EQ(ExpandCopyMarks(Seq("§§§"), 1), Seq(""));
    EXPECT_EQ(ExpandCopyMarks(Seq("§§§"), 2), Seq("1/2|2/2"));
    EXPECT_EQ(ExpandCopyMarks(Seq("a§|b§§§"), 3), Seq("a1|b2/3|a3"));
    EXPECT_EQ(ExpandCopyMarks(Seq("&#xA7\\59\\-&#xA7\\59\\&#xA7\\59\\"), 2), Seq("1-2|2-2"));
    EXPECT_EQ(ExpandCopyMarks(Seq("x"), 0), Seq(""));
    QString error;
    EXPECT_EQ(ExpandCopyMarks(Seq("x"), 2000000000, &error), Seq(""));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
