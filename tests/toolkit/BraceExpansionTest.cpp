/*
 * Runs texts with brace groups, label references and number masks through the expansion and
 * compares the results. Most tests go through a Deck, which owns the counters, random generator
 * and label table that the expansion works on, so whatever one call changes there is seen by the
 * next call on the same Deck. Table-driven cases build a new Deck for each row to stay
 * independent. The later tests feed growing, unbalanced and random texts, where the point is that
 * the expansion ends, stays within its bound and reports an error by an empty result.
 */
#include "toolkit/BraceExpansion.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>


namespace {

const QChar kCard(0xA7);  // §
const QChar kFrame(0xB0); // °
const QString kSpecial = QString(kCard) + kFrame + QChar(0xB5) + QChar(0xB6);
const QString kOpenLabel(QChar(0xAB));
const QString kCloseLabel(QChar(0xBB));

// What the deck hands the expansion: its special characters, counters,
// generator and label table.
struct Deck {
    // Values are lists separated by "|". Names are stored in square brackets and upper case, while
    // the texts refer to them without brackets and in any case, as in "{colors?2}". [REF] holds
    // the name of another label, and [EMPTY] holds nothing; both have counting rules of their own.
    Deck()
    {
        counters.CardNumber = 7;
        counters.FrameNumber = 2;
        AddLabel("[COL]", "red|green|blue");
        AddLabel("[COLORS]", "red|green|blue");
        AddLabel("[REF]", "[OTHER]");
        AddLabel("[AB]", "a|b");
        AddLabel("[ONE]", "solo");
        AddLabel("[EMPTY]", "");
    }
    void AddLabel(const QString& name, const QString& value)
    {
        labels.Set(name, value);
    }
    QString Expand(const QString& text, bool decode = false, QString* error = nullptr)
    {
        return ExpandBracesWith(text, kSpecial, kCard, kFrame, counters, random, &labels, decode, error);
    }
    // A null label table turns off the label forms; plain expressions are still evaluated.
    QString ExpandWithoutLabels(const QString& text, bool decode = false)
    {
        return ExpandBracesWith(text, kSpecial, kCard, kFrame, counters, random, nullptr, decode);
    }

    TarCounters counters;
    TRandom random{1};
    TLabelList labels;
};

struct Case {
    int card;
    QString text;
    QString result;
};

void ExpectCases(const std::initializer_list<Case>& cases, bool decode)
{
    for (const Case& c : cases) {
        // A new Deck for each row, since reading a counter moves it and would change the rows
        // after it.
        Deck deck;
        deck.counters.CardNumber = c.card;
        QString error;
        EXPECT_EQ(deck.Expand(c.text, decode, &error), c.result) << Str(c.text) << " card " << c.card;
        EXPECT_EQ(error, "") << Str(c.text);
    }
}

TEST(BraceExpansion, ExpressionsAndSpecialCharacters)
{
    // Groups are replaced from the inside out: for card 4 the inner group gives "4", the text
    // becomes "{4+1}", and that gives "5". An entity such as "&#xA7;" is decoded before the
    // expression is read, so it works like the character itself.
    ExpectCases({
                    {7, QString("{") + kCard + "*2}", "14"},
                    {5, QString("{") + kCard + "*2}", "10"},
                    {5, QString("{") + kFrame + "}", "2"},
                    {5, "{&#xA7;+1}", "6"},
                    {1, "{10/4}", "2.5"},
                    {1, "{ 1+2 }", "3"},
                    {4, QString("{{") + kCard + "}+1}", "5"}, // innermost first
                    {1, "a{1+1}b{2*3}c", "a2b6c"},
                    {1, "no braces", "no braces"},
                    {1, "{1/3}", "0.333333333333333"},
                },
                false);
}

TEST(BraceExpansion, NumbersUseAPointUnderACommaLocale)
{
    // Has to stay alive for the whole test, as both expansions must write a decimal point whatever
    // the locale says.
    CommaLocaleScope comma;
    Deck deck;
    EXPECT_EQ(deck.Expand("{10/4}"), "2.5");
    EXPECT_EQ(deck.Expand("{3.14159Z0.00}"), "3.14");
}

TEST(BraceExpansion, LabelItems)
{
    // Items count from 1 and wrap round: with three items, 4 gives the first again, and -4 gives
    // the last just as -1 does. Index 0 gives nothing. An empty index stands for the card number,
    // so card 4 gets "red". The index may be an expression, so card 2 plus 1 picks "blue".
    ExpectCases({
                    {1, "{COL?2}", "green"},
                    {1, "{colors?2}", "green"},
                    {1, "{colors?4}", "red"},
                    {1, "{COL?-1}", "blue"},
                    {1, "{COL?-4}", "blue"},
                    {1, "{COL?0}", ""},
                    {3, "{colors?}", "blue"},
                    {4, "COL{?}", "red"},   // the text before the brace names the label
                    {1, "COL{?1}x", "redx"},  // and is consumed
                    {1, "x COL{?1}", "x COL"}, // the whole text before the brace
                    {1, "{nothing?1}", "nothing"},
                    {1, "{COL?name}", "COL"}, // an index that is no expression
                    {1, "{ONE?5}", "solo"},
                    {1, "{EMPTY?1}", ""},
                    {1, "{COL?1+1}", "green"},
                    {2, QString("{COL?") + kCard + "+1}", "blue"},
                },
                false);
}

TEST(BraceExpansion, SubstringsMasksAndRepeats)
{
    // Substring positions start at 1, and a missing length means one character; a length past the
    // end is cut, so "5,100" gives "ef". With X the text before it is repeated, and if nothing
    // stands before it inside the group, the text before the brace is used instead: "-{X3}" gives
    // "---". Since "ß" upper-cases to "SS", a position found in an upper-cased copy would not fit
    // the original text.
    ExpectCases({
                    {1, "{abcdef:2,3}", "bcd"},
                    {1, "{abcdef:3}", "c"},
                    {1, "{abcdef:4}", "d"},
                    {1, "{abcdef:9,2}", ""},
                    {1, "{abcdef:0,2}", "ab"},  // a start below 1 counts as 1
                    {1, "{abcdef:2,-1}", ""},   // a negative length gives nothing
                    {1, "{abcdef:5,100}", "ef"},
                    {1, "{3.14159Z0.00}", "3.14"},
                    {1, "{5Z000}", "005"},
                    {1, "{7Z000}", "007"},
                    {1, "{12.5Z#.##}", "2.5 "}, // one integer place; an empty place becomes a blank
                    {1, "{nameZ00}", ""},       // no expression before the Z: removed
                    {1, "{abX3}", "ababab"},
                    {1, "{-X3}", "---"},
                    {1, "-{X3}", "---"},
                    {1, "{[ab]X2}", "[ab][ab]"},
                    {1, "{abX0}", ""},
                    {1, "{abXq}", "ab"}, // a count that is no expression keeps the text
                    {1, "{abx2}", "abab"},
                    {1, QStringLiteral("{\u00dfx2}"), QStringLiteral("\u00df\u00df")}, // upper-cased it is longer
                },
                false);
}

TEST(BraceExpansion, LabelCounts)
{
    // A label name in parentheses becomes its number of items before the expression is evaluated:
    // "(AB)+(COL)" turns into "2+3", giving 5.
    ExpectCases({
                    {1, "{(COL)}", "3"},
                    {1, "{(col)*2}", "6"},
                    {1, "{(REF)}", "0"}, // a label naming another label is not counted: (REF) reads as counters
                    {1, "{(AB)+(COL)}", "5"},
                },
                false);
}

TEST(BraceExpansion, NoExpressionKeepsTheBraces)
{
    ExpectCases({
                    {1, "{name}", "\\123\\name\\125\\"},
                    {1, "{[xyz]}", "\\123\\[xyz]\\125\\"},
                    {1, "{}", "\\123\\\\125\\"},
                },
                false);
    // With decoding on, the codes are turned back into characters at the end, so the reader sees
    // the braces again. Codes written in the text itself are decoded as well, and a doubled
    // backslash gives one.
    ExpectCases({
                    {1, "{name}", "{name}"},
                    {1, "{[xyz]}", "{[xyz]}"},
                    {1, "{}", "{}"},
                    {1, "\\65\\", "A"},
                    {1, "a\\\\b", "a\\b"},
                },
                true);
    Deck deck;
    EXPECT_EQ(deck.Expand("\\65\\", false), "\\65\\");
}

TEST(BraceExpansion, WholeLabelValues)
{
    Deck deck;
    // A name between the label marks gives the whole value, not one item. The name is trimmed and
    // its case ignored; an unknown name gives nothing.
    EXPECT_EQ(deck.Expand(kOpenLabel + "ab" + kCloseLabel), "a|b");
    EXPECT_EQ(deck.Expand("x" + kOpenLabel + " Col " + kCloseLabel + "y"), "xred|green|bluey");
    EXPECT_EQ(deck.Expand(kOpenLabel + "unknown" + kCloseLabel), "");
    // The inserted value is expanded in turn, so a label may refer to another one.
    deck.AddLabel("[NEST]", "<" + kOpenLabel + "AB" + kCloseLabel + ">");
    EXPECT_EQ(deck.Expand(kOpenLabel + "nest" + kCloseLabel), "<a|b>");
    // Without labels the label forms are skipped.
    EXPECT_EQ(deck.ExpandWithoutLabels(kOpenLabel + "ab" + kCloseLabel), kOpenLabel + "ab" + kCloseLabel);
    EXPECT_EQ(deck.ExpandWithoutLabels("{COL?2}"), "\\123\\COL?2\\125\\");
    EXPECT_EQ(deck.ExpandWithoutLabels("{(1+2)*3}"), "9");
}

TEST(BraceExpansion, ReplaceLabelCounts)
{
    Deck deck;
    // The last argument limits the replacement to counts inside braces: with true, the "(COL)"
    // outside stays as it is. Unknown names, labels naming other labels and unclosed parentheses
    // are left alone, while an empty value counts as one item. A null table gives an empty text.
    EXPECT_EQ(ReplaceLabelCounts("(COL)+(AB)", &deck.labels, false), "3+2");
    EXPECT_EQ(ReplaceLabelCounts("(COL) {(COL)}", &deck.labels, true), "(COL) {3}");
    EXPECT_EQ(ReplaceLabelCounts("((COL))", &deck.labels, false), "(3)");
    EXPECT_EQ(ReplaceLabelCounts("(REF)(X)(EMPTY)", &deck.labels, false), "(REF)(X)1");
    EXPECT_EQ(ReplaceLabelCounts("(COL", &deck.labels, false), "(COL");
    EXPECT_EQ(ReplaceLabelCounts("(COL)", nullptr, false), "");
}

TEST(BraceExpansion, FormatFloatMask)
{
    // Character 7 marks a "#" place that received no digit. The mask function leaves it in its
    // result, and the expansion later shows it as a blank, as "{12.5Z#.##}" giving "2.5 " shows.
    const QChar gap(7);
    // Digits are filled in from the decimal point outwards. "$#,##0.00" has four integer places,
    // so 1234.5 gives "$1,234.50". Surplus digits are cut on both sides without rounding: "00"
    // turns 123 into "23", and "0.0" turns -0.25 into "-0.2".
    const struct {
        QString mask;
        double x;
        QString result;
    } cases[] = {
        {"0.00", 3.14159, "3.14"},
        {"0.00", 2.999, "2.99"}, // cut, not rounded
        {"000", 5, "005"},
        {"00", 123, "23"}, // integer digits that do not fit are dropped
        {"#.##", 12.5, QString("2.5") + gap},
        {"###", 5, QString(gap) + gap + "5"},
        {"0.##", 7, "7"}, // only empty places after the point: no point
        {"0.00", 7, "7.00"},
        {"$#,##0.00", 1234.5, "$1,234.50"},
        {"0", 0, "0"},
        {"", 42, ""},
        {".00", 0.5, ".50"},
        {"000", -5, "-005"}, // the sign in front of the digits
        {"##0", -5, QString(gap) + gap + "-5"},
        {"$#,##0.00", -1234.5, "$-1,234.50"},
        {"0.0", -0.25, "-0.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatMask(c.mask, c.x), c.result) << Str(c.mask) << " " << c.x;
}

TEST(BraceExpansion, RepeatStr)
{
    // A count of zero or less gives an empty text, and so does a result longer than
    // kMaxBraceGrowth; a length of exactly kMaxBraceGrowth is still allowed.
    EXPECT_EQ(RepeatStr("ab", 3), "ababab");
    EXPECT_EQ(RepeatStr("ab", 0), "");
    EXPECT_EQ(RepeatStr("ab", -2), "");
    EXPECT_EQ(RepeatStr("", 5), "");
    EXPECT_EQ(RepeatStr("ab", 2000000000), ""); // beyond the bound
    EXPECT_EQ(RepeatStr("a", kMaxBraceGrowth).size(), kMaxBraceGrowth);
}

TEST(BraceExpansion, CountersAdvanceWhenRead)
{
    Deck deck;
    // With a step of 1, reading "{A}" moves the counter, so the same text gives another result the
    // second time. This works because the Deck's counters are changed in place.
    deck.counters.IntCounters[0].Value = 1;
    deck.counters.IntCounters[0].Step = 1;
    const QString first = deck.Expand("{A}");
    const QString second = deck.Expand("{A}");
    EXPECT_NE(first, second);
}

TEST(BraceExpansion, HostileInputEndsWithAnErrorValue)
{
    Deck deck;
    // A label that brings back its own group grows the text each pass.
    deck.AddLabel("[SELF]", "x{SELF?1}");
    deck.AddLabel("[LOOP]", kOpenLabel + "LOOP" + kCloseLabel + "y");
    // Growth comes here from labels that bring themselves back, from huge repeat counts and from
    // doubling: forty "{X2}" groups would turn one "a" into 2^40 characters. Each has to end with
    // an empty result and an error, never with a partial text.
    const QString hostile[] = {
        "{SELF?1}",
        kOpenLabel + "LOOP" + kCloseLabel,
        "{abX999999999}",
        "{abcdefghijX600000}",
        "{aX900000}{aX900000}",
        "a" + QString("{X2}").repeated(40), // each group doubles the text before it
    };
    for (const QString& text : hostile) {
        QString error;
        const QString result = deck.Expand(text, true, &error);
        EXPECT_TRUE(result.isEmpty()) << Str(text.left(40));
        EXPECT_FALSE(error.isEmpty()) << Str(text.left(40));
    }
    // A label whose group gives itself back ends at once.
    deck.AddLabel("[SAME]", "{SAME?1}");
    // Unlike "{SELF?1}", this group yields exactly its own text, so nothing grows. The expansion
    // stops with the text unchanged and reports no error.
    QString error;
    EXPECT_EQ(deck.Expand("{SAME?1}", false, &error), "{SAME?1}");
    EXPECT_EQ(error, "");
}

TEST(BraceExpansion, UnbalancedAndDeepTextsAreSafe)
{
    Deck deck;
    // A brace without a partner stays in the text. In "{{2}" the inner pair gives "2", and the
    // outer brace left over gives "{2".
    EXPECT_EQ(deck.Expand("{1+1"), "{1+1");
    EXPECT_EQ(deck.Expand("1+1}"), "1+1}");
    EXPECT_EQ(deck.Expand("}{"), "}{");
    EXPECT_EQ(deck.Expand("{{2}"), "{2");
    // Each level gives "1" to the one around it, so 5000 levels collapse one after the other.
    EXPECT_EQ(deck.Expand(QString("{").repeated(5000) + "1" + QString("}").repeated(5000)), "1");
    // Each level escapes the one inside it: long, but it ends.
    const QString escaped = deck.Expand(QString("{").repeated(300) + "q" + QString("}").repeated(300), true);
    EXPECT_TRUE(escaped.startsWith("{{{") && escaped.endsWith("}}}")) << Str(escaped.left(20));
}

// Random texts from the characters the expansion reacts to: every one ends,
// stays within its bound and leaves no sanitizer report.
TEST(BraceExpansion, FuzzedTextsEndCleanly)
{
    // Contains the letters a and b, which reach the labels below because names ignore case, and
    // characters 7, 1 and 2, so that control characters also occur in the input.
    const QString alphabet = QString("{}{}()?:ZXzx0123456789.+-*/^#|[]\\ ab") + kCard + kFrame + kOpenLabel
        + kCloseLabel + QChar(7) + QChar(1) + QChar(2);
    TRandom pick(12345);
    Deck deck;
    // The two labels refer to each other, [A] by an item of [B] and [B] by the count of [A], so
    // random texts can also run into nested references.
    deck.AddLabel("[A]", "{B?1}|x");
    deck.AddLabel("[B]", "1|(A)|{2X3}");
    for (int round = 0; round < 3000; ++round) {
        const int length = 1 + pick.Below(48);
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[pick.Below(int(alphabet.size()))];
        QString error;
        // Decoding alternates by round, so both ways of finishing are exercised.
        const QString result = deck.Expand(text, round % 2 == 0, &error);
        // The bound limits what the expansion adds, so the input's own length is allowed on top.
        EXPECT_LE(result.size(), text.size() + kMaxBraceGrowth) << Str(text);
    }
}

} // namespace
