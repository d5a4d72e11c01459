/*
 * Checks which frames a pattern picks from a list and in what order: wildcards, counts, random
 * picks, consumed frames and values in braces, followed by the name masks on their own.
 * SelectedNames shows the choice by name, whereas Evaluate returns coordinates and takes consumed
 * frames off the list. Tests of consumption therefore repeat a reference on one deck, and the
 * others mostly start from a new one. Random picks are made repeatable by seeding the deck's
 * generator before the selection.
 */
#include "FrameTestSupport.h"
#include "frames/NameMask.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Each frame's x is its place in the list, from tok1 at 0 to x at 6, so coordinates alone identify
// a frame. The names mix upper and lower case on purpose; the tests expect them back in upper
// case.
FrameDeck Tokens()
{
    FrameDeck deck;
    const char* names[] = {"tok1", "tok2", "tok3", "tok10", "tile_a", "TileB", "x"};
    int x = 0;
    for (const char* name : names)
        deck.Define(QLatin1String(name), QString::number(x++), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("1"));
    return deck;
}

TEST(FrameSelect, PatternsAndCounts)
{
    struct Case {
        const char16_t* pattern;
        const char* expected; // names joined by blanks
    };
    // Results come in list order. The ? stands for exactly one character, so tok? leaves out
    // TOK10, whereas tok[1-2]* takes it through the 1 and the star. A set without its closing
    // bracket selects nothing. In tok{{1}+1} the inner braces give 1 and the outer ones 2.
    const Case cases[] = {
        {u"tok1", "TOK1"},
        {u"TOK1", "TOK1"},
        {u"tok*", "TOK1 TOK2 TOK3 TOK10"},
        {u"tok?", "TOK1 TOK2 TOK3"},
        {u"tok[13]", "TOK1 TOK3"},
        {u"tok[1-2]*", "TOK1 TOK2 TOK10"},
        {u"*b", "TILEB"},
        {u"t*_?", "TILE_A"},
        {u"*", "TOK1 TOK2 TOK3 TOK10 TILE_A TILEB X"},
        {u"tok[1", ""},
        {u"", ""},
        {u"none", ""},
        // "n!" the first n, "!" one.
        {u"!tok*", "TOK1"},
        {u"3!tok*", "TOK1 TOK2 TOK3"},
        {u"9!tok*", "TOK1 TOK2 TOK3 TOK10"},
        {u"0!tok*", ""},
        {u"0~tok*", ""},
        {u"x!tok*", "TOK1"}, // a count that is no integer counts 1
        {u"{1+1}!tok*", "TOK1 TOK2"},
        {u"1+1!tok*", "TOK1 TOK2"},
        // Braces: values, or "*" when they depend on the card.
        {u"tok{1+1}", "TOK2"},
        {u"tok{3*3+1}", "TOK10"},
        {u"tok{\u00A7}", "TOK1 TOK2 TOK3 TOK10"},
        {u"tok{a?}", "TOK1 TOK2 TOK3 TOK10"},
        {u"tok{{1}+1}", "TOK2"},
    };
    for (const Case& c : cases) {
        FrameDeck deck = Tokens();
        EXPECT_EQ(deck.SelectedNames(QString::fromUtf16(c.pattern)).join(QLatin1Char(' ')), QLatin1String(c.expected))
            << QString::fromUtf16(c.pattern).toStdString();
    }
}

// A plain name finds its frames through the name index: every frame of the
// name in list order, also once frames left the list, were consumed and
// came back, or were renamed.
TEST(FrameSelect, APlainNameSelectsEveryFrameOfTheNameInOrder)
{
    FrameDeck deck = Tokens();
    const auto add = [&deck](const char* name, const char* x) {
        deck.Frames.AddFrame(QLatin1String(name), QLatin1String(x), QStringLiteral("0"), QStringLiteral("1"),
                             QStringLiteral("1"), true, QString());
    };
    add("tok2", "20");
    add("Tok2", "21");
    // Lists the x values of the selection, because frames that share a name can't be told apart by
    // it.
    const auto lefts = [&deck](const char* pattern) {
        QStringList xs;
        for (int i : deck.Frames.SelectFrames(QLatin1String(pattern), deck.Context()))
            xs.append(deck.Frames.Get(i)->X);
        return xs.join(QLatin1Char(' '));
    };
    EXPECT_EQ(lefts("tok2"), QStringLiteral("1 20 21"));
    // The set in tok[2] matches the same names but is a mask and no plain name, so both ways of
    // searching must agree.
    EXPECT_EQ(lefts("TOK2"), lefts("tok[2]"));
    // Removing the first frame moves all later ones down by one place. A name index with old
    // positions would now return the wrong frames.
    deck.Frames.Delete(deck.Frames.IndexOfName(QStringLiteral("tok1")));
    EXPECT_EQ(lefts("tok2"), QStringLiteral("1 20 21"));
    EXPECT_EQ(lefts("tok1"), QString());
    // Has to be on before the frame is consumed, so that RestoreConsumed can bring it back.
    deck.Frames.KeepConsumed(true);
    EXPECT_EQ(deck.Evaluate(QStringLiteral("!tok2")).size(), 1);
    EXPECT_EQ(lefts("tok2"), QStringLiteral("20 21"));
    deck.Frames.RestoreConsumed();
    // The restored frame is first again, in its old place and not at the end of the list.
    EXPECT_EQ(lefts("tok2"), QStringLiteral("1 20 21"));
    deck.Frames.RenameFrames(QStringLiteral("tok2"), QStringLiteral("moved"));
    EXPECT_EQ(lefts("tok2"), QString());
    EXPECT_EQ(lefts("MOVED"), QStringLiteral("1 20 21"));
    // A frame added after the renaming must join the renamed ones under the same name.
    add("moved", "22");
    EXPECT_EQ(lefts("moved"), QStringLiteral("1 20 21 22"));
}

TEST(FrameSelect, RandomPicksRepeatWithTheSeed)
{
    // Outcomes keep the order of the two names, whereas picked collects single names over all
    // seeds.
    QSet<QString> outcomes;
    QSet<QString> picked;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        FrameDeck deck = Tokens();
        deck.Random.Seed(seed);
        const QStringList two = deck.SelectedNames(QStringLiteral("2~tok*"));
        ASSERT_EQ(two.size(), 2);
        // One pick never takes the same frame twice.
        EXPECT_NE(two[0], two[1]);
        for (const QString& name : two)
            EXPECT_TRUE(name.startsWith(QLatin1String("TOK")));
        outcomes.insert(two.join(QLatin1Char(' ')));
        picked.unite(QSet<QString>(two.begin(), two.end()));

        // A second deck with the same seed must repeat both the names and their order.
        FrameDeck again = Tokens();
        again.Random.Seed(seed);
        EXPECT_EQ(again.SelectedNames(QStringLiteral("2~tok*")), two) << seed;
    }
    // Every frame can be picked, in either order.
    EXPECT_EQ(picked.size(), 4);
    // Four frames make 6 pairs if the order is ignored and 12 if it counts. More than 6 outcomes
    // therefore prove that some pair came up both ways round.
    EXPECT_GT(outcomes.size(), 6);
}

TEST(FrameSelect, MorePicksThanFramesGivesAllShuffled)
{
    QSet<QString> orders;
    for (quint32 seed = 1; seed <= 30; ++seed) {
        FrameDeck deck = Tokens();
        deck.Random.Seed(seed);
        QStringList all = deck.SelectedNames(QStringLiteral("5~tok?"));
        // The order has to be recorded before the sort below removes it.
        orders.insert(all.join(QLatin1Char(' ')));
        all.sort();
        EXPECT_EQ(all.join(QLatin1Char(' ')), QStringLiteral("TOK1 TOK2 TOK3"));
    }
    EXPECT_GT(orders.size(), 1);
    FrameDeck deck = Tokens();
    // Without a number in front, the random sign picks one frame.
    EXPECT_EQ(deck.SelectedNames(QStringLiteral("~tok*")).size(), 1);
}

TEST(FrameSelect, ConsumedFramesAreTakenOneAfterAnother)
{
    FrameDeck deck = Tokens();
    const char* expected[] = {"0,0,1,1", "1,0,1,1", "2,0,1,1", "3,0,1,1"};
    // Each round removes the frame it returned, so the same reference moves on to the next one.
    // After four rounds no tok is left and the result is empty, with the other frames untouched.
    for (const char* coords : expected)
        EXPECT_EQ(deck.Evaluate(QStringLiteral("!tok*")), QStringList({QLatin1String(coords)}));
    EXPECT_TRUE(deck.Evaluate(QStringLiteral("!tok*")).isEmpty());
    EXPECT_EQ(deck.Names(), QStringList({QStringLiteral("TILE_A"), QStringLiteral("TILEB"), QStringLiteral("X")}));

    FrameDeck twice = Tokens();
    // Both frames of one call are consumed together, so the second call goes on at x = 2. PTL
    // gives just the corner, hence two values per frame. Of the seven frames three remain.
    EXPECT_EQ(twice.Evaluate(QStringLiteral("2!tok*,PTL")), QStringList({QStringLiteral("0,0"), QStringLiteral("1,0")}));
    EXPECT_EQ(twice.Evaluate(QStringLiteral("2!tok*,PTL")), QStringList({QStringLiteral("2,0"), QStringLiteral("3,0")}));
    EXPECT_EQ(twice.Frames.Count(), 3);
}

TEST(FrameSelect, RandomConsumedPicksDeleteWhatTheyUsed)
{
    FrameDeck deck = Tokens();
    // With names requested, each result carries its frame's name behind the separator. The loop
    // cuts that name out to check that exactly the frames picked are gone.
    const QStringList first = deck.Evaluate(QStringLiteral("2~!tok*"), true);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(deck.Frames.Count(), 5);
    for (const QString& result : first)
        EXPECT_EQ(deck.Frames.IndexOfName(result.section(kFrameNameSeparator, 1)), -1);
}

TEST(FrameSelect, TheDecksCountersDoNotMove)
{
    // The evaluation works on a copy of the counters.
    FrameDeck deck = Tokens();
    deck.Counters.IntCounters[0].Value = 5;
    // A step of 1 would turn the deck's own value into 6 if the evaluation moved it. The selection
    // is empty because no tok5 or tok6 exists.
    deck.Counters.IntCounters[0].Step = 1;
    EXPECT_EQ(deck.SelectedNames(QStringLiteral("tok{A}")), QStringList());
    EXPECT_EQ(deck.Counters.IntCounters[0].Value, 5);
}

TEST(FrameSelect, BracesReadLabelsAndReportFailures)
{
    FrameDeck deck = Tokens();
    deck.Labels.Set(QStringLiteral("[N]"), QStringLiteral("2|3"));
    // N?2 reads the second item of the label, which is 3, so the pattern becomes tok3.
    EXPECT_EQ(deck.SelectedNames(QStringLiteral("tok{N?2}")), QStringList({QStringLiteral("TOK3")}));
    EXPECT_EQ(deck.Error, QString());
    // A repeat too long to make.
    EXPECT_EQ(deck.SelectedNames(QStringLiteral("tok{abX999999999}")), QStringList());
    EXPECT_NE(deck.Error, QString());
}

TEST(NameMask, Masks)
{
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // Masks ignore case, for accented letters too, and have to cover the whole name. Dots,
    // brackets and plus signs have no special meaning, so A.B does not match AB. A mask with an
    // unclosed set matches nothing, not even the identical text A[.
    const Case cases[] = {
        {"ABC", "abc", true},      {"abc", "A*", true},      {"ABC", "*C", true},
        {"ABC", "*B*", true},      {"ABC", "A?C", true},     {"AC", "A?C", false},
        {"ABC", "A**C", true},     {"", "*", true},          {"", "", true},
        {"A", "", false},          {"B", "[a-c]", true},     {"D", "[a-c]", false},
        {"D", "[!a-c]", true},     {"B", "[!a-c]", false},   {"-", "[-]", true},
        {"AXXBXXC", "A*B*C", true}, {"AXXBXX", "A*B*C", false}, {"A[", "A[", false},
        {"\u00E9T\u00C9", "\u00C9t\u00E9", true},
        // "/" is a character like any other, in sets too.
        {"A/B/C", "*", true},      {"A/B", "A?B", true},     {"A/B", "a[/]b", true},
        {"A/B", "a[!/]b", false},  {"1/2", "[0-9]/*", true}, {"A.B", "A?B", true},
        {"AB", "A.B", false},      {"A(B)", "A(*)", true},   {"A+", "A+", true},
        {"X", "[a][", false},      {"[", "[[]", true},
    };
    // Decoded as UTF-8 because some names and masks hold accented letters.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.matches)
            << c.name << " " << c.mask;
    EXPECT_FALSE(TNameMask(QStringLiteral("a[b")).IsValid());
}

} // namespace
