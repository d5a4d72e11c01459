/*
 * Pins down the edge cases of small text and list operations, mostly through tables of input and
 * expected output. Sequences are items joined by "|", and an item can itself hold tokens split by
 * another delimiter. The numbering base differs between the functions: some count from 0, others
 * from 1 with wrapping, so a caller cannot pass one function's index to another unchanged.
 * Unusable numbers, empty lists and indexes out of range give defined results rather than errors.
 */
#include "toolkit/SequenceOps.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TStringListD List(const QStringList& items)
{
    return TStringListD(items);
}

TEST(SequenceOps, TokenAt)
{
    // The index counts from 0, and -1 means all tokens joined by "|". Other indexes out of range
    // give the default, but an empty text gives an empty result even at index 0.
    const struct {
        QString text;
        int index;
        QChar delimiter;
        QString result;
    } cases[] = {
        {"a,b,c", 0, u',', "a"},
        {"a,b,c", 2, u',', "c"},
        {"a,b,c", -1, u',', "a|b|c"},
        {"a,b,c", 3, u',', "def"},
        {"a,b,c", -2, u',', "def"},
        {"\"x,y\",z", 0, u',', "x,y"}, // the list's quoting rules
        {"a; b ;c", 1, u';', "b "},
        {"", 0, u',', ""},
        {"", -1, u',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenAt(c.text, "def", c.index, c.delimiter), c.result) << Str(c.text) << " " << c.index;
}

TEST(SequenceOps, TokensByNumbers)
{
    // Numbers count from 1 and wrap past the last token. Each number yields one field, so an
    // unreadable one leaves an empty field instead of shifting the rest. An empty text gives no
    // fields, whereas a blank one keeps a field per number.
    const struct {
        QString text, numbers, result;
    } cases[] = {
        {"a,b,c", "2|x|5", "b||b"}, // 5 - 1 = 4, 4 mod 3 = 1
        {"a,b,c", "3", "c"},
        {"a,b,c", "0|-1|1", "||a"}, // no token below 1
        {"a,b,c", "\"1|2\"", "a|b"},
        {"", "1|2", ""},
        {"  ", "1|2", "|"}, // no tokens at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokensByNumbers(c.text, c.numbers, u','), c.result) << Str(c.text) << " " << Str(c.numbers);
}

TEST(SequenceOps, SeqTokens)
{
    EXPECT_EQ(SeqTokenAt("a-b|c-d|e", "?", 1, u'-'), "b|d|?");
    // Unlike in TokenAt, -1 does not mean all tokens here: every item falls back to the default.
    EXPECT_EQ(SeqTokenAt("a-b|c-d", "?", -1, u'-'), "?|?");
    EXPECT_EQ(SeqTokenAt("x y-z|w", "?", 0, u'-'), "\"x y|w\""); // a blank quotes the result
    EXPECT_EQ(SeqTokenAt("a-b", "", 5, u'-'), "");
    EXPECT_EQ(SeqTokenAt("", "?", 0, u'-'), "");
    // A semicolon in the result causes quoting too, not just a blank.
    EXPECT_EQ(SeqTokenAt("a;b|c", "?", 0, u'-'), "\"a;b|c\"");

    // The numbers are dealt out to the items in turn and start over: 2 takes b, 1 takes d, then 2
    // again meets the single token of the third item and wraps to f.
    EXPECT_EQ(SeqTokensByNumbers("a-b-c|d-e|f", "2|1", u'-'), "b|d|f");
    // In the first item 4 - 1 = 3, 3 mod 3 = 0 gives a; in the second 3 - 1 = 2, 2 mod 2 = 0 gives
    // d.
    EXPECT_EQ(SeqTokensByNumbers("a-b-c|d-e", "4|3", u'-'), "a|d"); // items cycle
    EXPECT_EQ(SeqTokensByNumbers("a-b|c-d", "x|0", u'-'), "|");
    EXPECT_EQ(SeqTokensByNumbers("a b-c|d", "1", u'-'), "\"a b|d\"");
    EXPECT_EQ(SeqTokensByNumbers("", "1", u'-'), "");
}

TEST(SequenceOps, SeqDoubleFields)
{
    EXPECT_EQ(SeqDoubleFields("a|b", true, true), "a|a|b|b");
    EXPECT_EQ(SeqDoubleFields("a|b", true, false), "a||b|");
    EXPECT_EQ(SeqDoubleFields("a|b", false, true), "|a||b");
    // Blanks do not split items, and this result is not quoted, unlike those of the token
    // functions.
    EXPECT_EQ(SeqDoubleFields("a b", true, true), "a b|a b");
}

TEST(SequenceOps, RandomLowerLettersFollowTheSeed)
{
    TRandom random(7);
    const QString letters = RandomLowerLetters(200, random);
    ASSERT_EQ(letters.size(), 200);
    for (QChar c : letters)
        EXPECT_TRUE(c >= u'a' && c <= u'z') << Str(letters);
    // A fixed seed makes this spread check repeatable; it would catch a generator stuck on a few
    // letters.
    EXPECT_GT(QSet<QChar>(letters.begin(), letters.end()).size(), 20);
    TRandom again(7);
    EXPECT_EQ(RandomLowerLetters(200, again), letters);
    EXPECT_EQ(RandomLowerLetters(0, random), "");
    EXPECT_EQ(RandomLowerLetters(-3, random), "");
}

TEST(SequenceOps, MaxSeqLength)
{
    // Only the part after "=" counts, so the longer "plain" line is ignored. Empty items count:
    // "a||" has three.
    EXPECT_EQ(MaxSeqLength(List({"[A]=1|2|3", "plain|a|b|c|d", "[B]=x", "[C]=a||"})), 3);
    EXPECT_EQ(MaxSeqLength(List({"[A]=", "[B]=x|y"})), 2);
    EXPECT_EQ(MaxSeqLength(List({"no value"})), 0);
    EXPECT_EQ(MaxSeqLength(TStringListD()), 0);
}

TEST(SequenceOps, TitleCaseAndChunks)
{
    // Both a blank and "|" start a new word, and the other letters are lowered.
    EXPECT_EQ(TitleCase("hELLO wORLD|aGAIN"), "Hello World|Again");
    EXPECT_EQ(TitleCase("  x"), "  X");
    EXPECT_EQ(TitleCase(QStringLiteral("\u00e9t\u00c9")), QStringLiteral("\u00c9t\u00e9"));
    EXPECT_EQ(TitleCase(""), "");

    EXPECT_EQ(ChunkSeq("abcdefg", 3), "abc|def|g");
    EXPECT_EQ(ChunkSeq("abcdef", 3), "abc|def");
    EXPECT_EQ(ChunkSeq("ab", 5), "ab");
    // A chunk size of 0 is taken as 1.
    EXPECT_EQ(ChunkSeq("abc", 0), "a|b|c");
    EXPECT_EQ(ChunkSeq("", 2), "");
}

TEST(SequenceOps, CountsAndPositions)
{
    // Counting moves past each hit, so "aaAA" holds two. NthPos below steps by one character and
    // finds three in "aaaa".
    EXPECT_EQ(CountOccurrencesCI("aA", "aaAA"), 2);
    EXPECT_EQ(CountOccurrencesCI("Ab", "xabyABzaB"), 3);
    EXPECT_EQ(CountOccurrencesCI("", "abc"), 0);
    EXPECT_EQ(CountOccurrencesCI("x", ""), 0);

    // Positions count from 1, and 0 means there is no such occurrence. A negative n counts from
    // the end, -1 being the last.
    const struct {
        QString sub, text;
        int n, position;
    } cases[] = {
        {"aa", "aaaa", 2, 2}, // overlapping
        {"aa", "aaaa", 3, 3},
        {"aa", "aaaa", 4, 0},
        {"b", "abcb", 0, 2}, // 0 counts as 1
        {"b", "abcb", 1, 2},
        {"b", "abcb", 2, 4},
        {"b", "abcb", -1, 4},
        {"b", "abcb", -2, 2},
        {"b", "abcb", -3, 0},
        {"ab", "abxab", -1, 4}, // the start of the last occurrence
        {"aa", "aaaa", -1, 3},
        {"aa", "aaaa", -2, 2},
        {"xyz", "ab", -1, 0},
        {"", "abc", 1, 0},
        {"a", "", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NthPos(c.sub, c.text, c.n), c.position) << Str(c.sub) << " in " << Str(c.text) << " " << c.n;
}

TEST(SequenceOps, MaskedChars)
{
    // Each mask repeats along the text, and its selector decides whether it applies. Selected
    // masks are combined before repeating: "1111" with "11" becomes 1100, which keeps a, b, e and
    // f. Without a usable selected mask the text stays whole, while a selected mask of zeros
    // empties it.
    const struct {
        QString text;
        int index;
        QStringList masks, selectors;
        QString result;
    } cases[] = {
        {"abcdef", 0, {"10"}, {"0"}, "ace"},
        {"abcdef", 1, {"10", "011"}, {"1", "2"}, "bcef"}, // selector 2 = index + 1
        {"abcdef", 0, {"110", "011"}, {"0", "0"}, "be"},  // both selected: "1" only where both
        {"abcdef", 0, {"1111", "11"}, {"0", "0"}, "abef"}, // beyond the shorter mask: "0"
        {"abcdef", 5, {"10"}, {"2"}, "abcdef"},           // nothing selected
        {"abcdef", 0, {"10"}, {"x"}, "abcdef"},           // no number, not selected
        {"abcdef", 0, {}, {}, "abcdef"},
        {"abcdef", 0, {"10", "01"}, {"0"}, "ace"},        // a mask without selector
        {"abcdef", 0, {""}, {"0"}, "abcdef"},             // an empty mask cannot repeat
        {"abc", 0, {"000"}, {"0"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedChars(c.text, c.index, List(c.masks), List(c.selectors)), c.result)
            << Str(c.masks.join(",")) << " / " << Str(c.selectors.join(","));
}

TEST(SequenceOps, PercentSteps)
{
    EXPECT_EQ(PercentSteps(5, ","), "0,25,50,75,100");
    // One step has no interval to divide 100 by, so it gives just the start.
    EXPECT_EQ(PercentSteps(1, ","), "0");
    EXPECT_EQ(PercentSteps(2, "|"), "0|100");
    EXPECT_EQ(PercentSteps(3, ", "), "0, 50, 100");
    // The interval is 100 / 8 = 12.5: 12.5 rounds to 12 and 37.5 to 38, the even neighbour each
    // time.
    EXPECT_EQ(PercentSteps(9, ","), "0,12,25,38,50,62,75,88,100"); // halves to even
    EXPECT_EQ(PercentSteps(0, ","), "");
    EXPECT_EQ(PercentSteps(-3, ","), "");
}

TEST(SequenceOps, CyclicIntItemAndAllDiffer)
{
    const TStringListD list = List({"5", "x", "-2"});
    EXPECT_EQ(CyclicIntItem(list, 1), 5);
    // An item that is no number reads as 1, the same value an empty list gives.
    EXPECT_EQ(CyclicIntItem(list, 2), 1);
    EXPECT_EQ(CyclicIntItem(list, 3), -2);
    EXPECT_EQ(CyclicIntItem(list, 4), 5);
    // Numbers count from 1 and wrap both ways, so 0 is the item before the first, which is the
    // last.
    EXPECT_EQ(CyclicIntItem(list, 0), -2);
    EXPECT_EQ(CyclicIntItem(TStringListD(), 3), 1);

    // Items are compared place by place, with case, up to the end of the shorter list. Shared
    // values at different places do not matter, and an empty list has nothing to clash with.
    EXPECT_TRUE(AllDiffer(List({"a", "b"}), List({"b", "a", "a"})));
    EXPECT_FALSE(AllDiffer(List({"a", "b"}), List({"c", "b"})));
    EXPECT_FALSE(AllDiffer(List({"a"}), List({"a"})));
    EXPECT_TRUE(AllDiffer(List({"A"}), List({"a"})));
    EXPECT_TRUE(AllDiffer(TStringListD(), List({"a"})));
    EXPECT_TRUE(AllDiffer(List({"a"}), TStringListD()));
}

TEST(SequenceOps, DuplicateItemKeepsObjects)
{
    TStringListD list = List({"a", "b", "c"});
    list.SetObject(1, 42);
    // The last argument is the number of extra copies: two more make three "b" in all, each with
    // the object of the original.
    DuplicateItem(list, 1, 2);
    EXPECT_EQ(list.ToStringList(), (QStringList{"a", "b", "b", "b", "c"}));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(list.ObjectAs<int>(i), nullptr) << i;
        EXPECT_EQ(*list.ObjectAs<int>(i), 42);
    }
    EXPECT_EQ(list.ObjectAs<int>(0), nullptr);

    // An index outside the list or a count of 0 changes nothing; the list has 5 items here, so 4
    // is the last valid index.
    DuplicateItem(list, 5, 1);
    DuplicateItem(list, -1, 1);
    DuplicateItem(list, 0, 0);
    EXPECT_EQ(list.Count(), 5);
    DuplicateItem(list, 4, 1);
    EXPECT_EQ(list.ToStringList(), (QStringList{"a", "b", "b", "b", "c", "c"}));
}

TEST(SequenceOps, ExpandNumberedItem)
{
    // A leading zero in either number sets a fixed width: C1..C010 pads to three digits, while
    // B8..B10 has none and stays unpadded. A descending range expands to nothing, so the item
    // disappears. Differing prefixes, trailing text, or an index outside the list leave everything
    // as it was.
    const struct {
        QStringList items;
        int index;
        QStringList result;
    } cases[] = {
        {{"x", "A08..A11", "y"}, 1, {"x", "A08", "A09", "A10", "A11", "y"}},
        {{"B1..B3"}, 0, {"B1", "B2", "B3"}},
        {{"B8..B10"}, 0, {"B8", "B9", "B10"}},
        {{"C1..C010"}, 0, {"C001", "C002", "C003", "C004", "C005", "C006", "C007", "C008", "C009", "C010"}},
        {{"7..9"}, 0, {"7", "8", "9"}},
        {{"A1..B3"}, 0, {"A1..B3"}},
        {{"x", "B3..B1", "y"}, 1, {"x", "y"}},
        {{"B2..B2"}, 0, {"B2"}},
        {{"A..B"}, 0, {"A..B"}},
        {{"A1..A2x"}, 0, {"A1..A2x"}},
        {{"A1-A3"}, 0, {"A1-A3"}},
        {{"A1..A3"}, 1, {"A1..A3"}},
        {{"A1..A99999999"}, 0, {"A1..A99999999"}}, // too many to expand
    };
    for (const auto& c : cases) {
        TStringListD list = List(c.items);
        ExpandNumberedItem(list, c.index);
        EXPECT_EQ(list.ToStringList(), c.result) << Str(c.items.join(","));
    }
}

TEST(SequenceOps, MaxRepeatOK)
{
    // Pieces "ab" and "cd" against the item positions 1, 3, 5, ...
    EXPECT_TRUE(MaxRepeatOK("abxxcd", "abcd", 2, 2));
    // Hits are summed over all pieces: "ab" and "cd" occur once each, which makes 2 and exceeds a
    // limit of 1.
    EXPECT_FALSE(MaxRepeatOK("abxxcd", "abcd", 2, 1));
    EXPECT_FALSE(MaxRepeatOK("ababab", "ab", 2, 2));
    EXPECT_TRUE(MaxRepeatOK("ababab", "ab", 2, 3));
    // Only aligned positions count: "bab" holds "ab" at position 2 only.
    EXPECT_TRUE(MaxRepeatOK("bab", "ab", 2, 0));
    // A pattern piece listed twice counts twice.
    EXPECT_FALSE(MaxRepeatOK("ab", "abab", 2, 1));
    // Every item is checked; blanks split items too.
    EXPECT_FALSE(MaxRepeatOK("xy|abab", "ab", 2, 1));
    EXPECT_FALSE(MaxRepeatOK("xy abab", "ab", 2, 1));
    EXPECT_TRUE(MaxRepeatOK("", "ab", 2, 0));
    EXPECT_TRUE(MaxRepeatOK("abc", "", 2, 0));
    // With a chunk of 1 the three a's all count, and 3 exceeds 2.
    EXPECT_FALSE(MaxRepeatOK("aaa", "a", 0, 2)); // a chunk below 1 counts as 1
}

} // namespace
