/*
 * Tests free text functions with fixed inputs and results, from searching, padding and file names
 * to keys, rectangles, number texts, spreadsheet columns and block wrapping. The tests do not
 * build on one another. Where number formats matter, a CommaLocaleScope makes the comma the
 * decimal sign for the rest of the test, which tells functions that follow the locale from those
 * that must use the point.
 */
#include "toolkit/TextOps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TextOps, SearchingAndCounting)
{
    // Positions count from 1, so 0 is free to mean not found; an empty pattern also gives 0.
    EXPECT_EQ(LastPos(QStringLiteral("ab"), QStringLiteral("abcab")), 4);
    EXPECT_EQ(LastPos(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(LastPos(QString(), QStringLiteral("abc")), 0);
    EXPECT_EQ(CountPattern(QStringLiteral("abab"), QStringLiteral("ab")), 2);
    EXPECT_EQ(CountPattern(QStringLiteral("banana"), QStringLiteral("a")), 3);
    EXPECT_EQ(CountPattern(QStringLiteral("banana"), QString()), 0);
    // CountOccurrences takes the pattern first, like LastPos; CountPattern and
    // CountSubstrOverlapping take the text first. Without overlap "aa" fits into "aaaa" 2 times,
    // with overlap 3 times.
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(CountSubstrOverlapping(QStringLiteral("aaaa"), QStringLiteral("aa")), 3);
    EXPECT_EQ(CountSubstrOverlapping(QStringLiteral("xxx"), QStringLiteral("xx")), 2);
    EXPECT_EQ(CountChar(QString(), QLatin1Char('a')), 0);
    EXPECT_EQ(CountChar(QStringLiteral("a#b#"), QLatin1Char('#')), 2);
    EXPECT_TRUE(HasManyHashes(QStringLiteral("#FF0000#00FF00")));
    EXPECT_FALSE(HasManyHashes(QStringLiteral("#FF0000")));
    EXPECT_EQ(SecondOccurrenceGap(QStringLiteral("x-ab--ab"), QStringLiteral("ab")), 4);
    EXPECT_EQ(SecondOccurrenceGap(QStringLiteral("x-ab"), QStringLiteral("ab")), 0);
}

TEST(TextOps, PaddingAndFilters)
{
    EXPECT_EQ(PadLeft(QStringLiteral("123"), 2, QLatin1Char('0')), QStringLiteral("123"));
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(PadRight(QStringLiteral("ab"), 4, QLatin1Char('.')), QStringLiteral("ab.."));
    EXPECT_EQ(KeepChars(QStringLiteral("a1b2c3"), QStringLiteral("0123456789")), QStringLiteral("123"));
    EXPECT_EQ(DropChars(QStringLiteral("a1b2c3"), QStringLiteral("0123456789")), QStringLiteral("abc"));
    EXPECT_EQ(StripCRLF(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("abc"));
    // Only a CR LF pair gets the HTML break, set before it; a lone LF is left as it is.
    EXPECT_EQ(LineBreaksToHtml(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<br>\r\nb\nc"));
}

TEST(TextOps, FileNamesAndSlashes)
{
    EXPECT_EQ(StripExt(QStringLiteral("dir/deck.v2.qlr")), QStringLiteral("dir/deck.v2"));
    // A dot counts only after the last slash of either kind, so a folder's dot is left alone.
    EXPECT_EQ(StripExt(QStringLiteral("my.dir/deck")), QStringLiteral("my.dir/deck"));
    EXPECT_EQ(StripExt(QStringLiteral("my.dir\\deck")), QStringLiteral("my.dir\\deck"));
    EXPECT_EQ(PrefixBeforeSlash(QStringLiteral("front/title/x")), QStringLiteral("front"));
    EXPECT_EQ(SuffixAfterSlash(QStringLiteral("front/title/x")), QStringLiteral("title/x"));
    EXPECT_EQ(PrefixBeforeSlash(QStringLiteral("title")), QString());
    EXPECT_EQ(SuffixAfterSlash(QStringLiteral("title")), QString());
}

TEST(TextOps, SymbolPattern)
{
    EXPECT_EQ(SymbolPattern(QStringLiteral("ABA")), SymbolPattern(QStringLiteral("XYX")));
    EXPECT_NE(SymbolPattern(QStringLiteral("ABA")), SymbolPattern(QStringLiteral("ABB")));
    // A new character gets the next code from 0x7F on: A is 0x7F, B is 0x80. Texts with the same
    // pattern of repeats thus compare equal, whatever their letters.
    EXPECT_EQ(SymbolPattern(QStringLiteral("ABA")), QString::fromUtf16(u"\u007F\u0080\u007F"));
}

TEST(TextOps, DisabledRows)
{
    EXPECT_TRUE(IsDisabledRow(QStringLiteral(";x")));
    EXPECT_TRUE(IsDisabledRow(QStringLiteral("\";x")));
    EXPECT_FALSE(IsDisabledRow(QStringLiteral("x;y")));
    EXPECT_FALSE(IsDisabledRow(QStringLiteral("\"")));
    EXPECT_FALSE(IsDisabledRow(QString()));
}

TEST(TextOps, NextKey)
{
    // The arguments are the key, the key length and a run of keys written without separators.
    EXPECT_EQ(NextKey(QStringLiteral("AA"), 2, QString()), QStringLiteral("AB"));
    // The run holds AC, AA, AF: after AA in sorted order comes AC.
    EXPECT_EQ(NextKey(QStringLiteral("AA"), 2, QStringLiteral("ACAAAF")), QStringLiteral("AC"));
    EXPECT_EQ(NextKey(QStringLiteral("AC"), 2, QStringLiteral("ACAAAF")), QStringLiteral("AF"));
    // The last key of the run, or a key not in it, is increased.
    EXPECT_EQ(NextKey(QStringLiteral("AF"), 2, QStringLiteral("ACAAAF")), QStringLiteral("AG"));
    EXPECT_EQ(NextKey(QStringLiteral("AB"), 2, QStringLiteral("ACAAAF")), QStringLiteral("AC"));
    EXPECT_EQ(NextKey(QStringLiteral("AB"), 5, QString()), QStringLiteral("AB"));
}

TEST(TextOps, ListCommaText)
{
    // A blank, comma or quote puts an item in quotes, with inner quotes doubled. An empty item
    // stays bare unless it is the only one, where it would read as an empty list.
    EXPECT_EQ(ListCommaText({"a", "b c", "d,e", "f\"g", ""}),
              QStringLiteral("a,\"b c\",\"d,e\",\"f\"\"g\","));
    EXPECT_EQ(ListCommaText({""}), QStringLiteral("\"\""));
    EXPECT_EQ(ListCommaText({}), QString());
}

TEST(TextOps, Rectangles)
{
    // A part that is no number becomes 0, and too few parts make the whole rectangle 0. A fifth
    // part is ignored here, but makes ParseFloatRect give four zeros.
    EXPECT_EQ(ParseIntRect(QStringLiteral("1, 2,3 ,4,5")), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(ParseIntRect(QStringLiteral("1,x,3,4")), (std::array<int, 4>{1, 0, 3, 4}));
    EXPECT_EQ(ParseIntRect(QStringLiteral("1,2,3")), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(IntRectText(1, -2, 3, 4), QStringLiteral("1,-2,3,4"));
    EXPECT_EQ(ParseFloatRect(QStringLiteral("1.5,2,x,4")), (std::array<double, 4>{1.5, 2, 0, 4}));
    EXPECT_EQ(ParseFloatRect(QStringLiteral("1,2,3,4,5")), (std::array<double, 4>{0, 0, 0, 0}));
    CommaLocaleScope comma;
    EXPECT_EQ(ParseFloatRect(QStringLiteral("0.25,1,1,1"))[0], 0.25);
}

TEST(TextOps, NumberTexts)
{
    struct Case {
        int width;
        double value;
        const char* text;
    };
    // The width pads only the digits before the point, without the sign: -4.25 at 3 is "-004.25".
    // A third shows 15 digits, and neither 1e16 nor 3e-7 falls into exponent form.
    const Case cases[] = {
        {3, -4.25, "-004.25"}, {3, 4.0, "004"},       {1, 1234.5, "1234.5"}, {2, 0.1, "00.1"},
        {4, 1.0 / 3, "0000.333333333333333"},           {0, 0.0, "0"},        {2, -0.0, "00"},
        {1, 1e16, "10000000000000000"},                  {1, 3e-7, "0.0000003"},
    };
    CommaLocaleScope comma;
    for (const Case& c : cases)
        EXPECT_EQ(PadNumber(c.width, c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(ByteToBits(5), QStringLiteral("00000101"));
    EXPECT_EQ(ByteToBits(0x1FF), QStringLiteral("11111111"));
    EXPECT_EQ(BitsToInt(QStringLiteral("101")), 5);
    EXPECT_EQ(BitsToInt(QStringLiteral("1x1")), 5);
    EXPECT_EQ(BitsToInt(QString()), 0);
    EXPECT_TRUE(HasUtf8Bom(QByteArray("\xEF\xBB\xBFtext")));
    EXPECT_FALSE(HasUtf8Bom(QByteArray("\xEF\xBB")));
}

TEST(TextOps, ThousandsFollowTheLocale)
{
    CommaLocaleScope comma;
    EXPECT_EQ(FormatThousands(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(FormatThousandsF(1234.5), QStringLiteral("1.234"));  // ties to even
    EXPECT_EQ(FormatThousandsF(-2500.5), QStringLiteral("-2.500"));
    EXPECT_EQ(DecimalSepStr(), QStringLiteral(","));
}

TEST(TextOps, SpreadsheetColumns)
{
    struct Case {
        int number;
        const char* letters;
    };
    // The letters are digits from 1 to 26 with no zero: AA is 26 + 1 = 27, ZZ is 26 * 26 + 26 =
    // 702, and 703 needs a third letter.
    const Case cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {702, "ZZ"},
                          {703, "AAA"}, {18278, "ZZZ"}, {18279, "AAAA"}, {475254, "ZZZZ"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnLetters(c.number), QString::fromLatin1(c.letters)) << c.number;
        EXPECT_EQ(ColumnNumber(QString::fromLatin1(c.letters)), c.number) << c.letters;
    }
    EXPECT_EQ(ColumnNumber(QStringLiteral("ab")), 28);
    EXPECT_EQ(ColumnNumber(QStringLiteral("A1")), 0);
    EXPECT_EQ(ColumnNumber(QString()), 0);
    EXPECT_EQ(ColumnNumber(QString(20, QLatin1Char('Z'))), 0); // too large for an int
    EXPECT_EQ(ColumnLetters(0), QString());
}

TEST(TextOps, NearSquareBlocks)
{
    // The result is the closest pair of factors, larger first; a prime leaves only itself and 1,
    // and -5 gives 1 and 1.
    EXPECT_EQ(NearSquareFactors(12), std::make_pair(4, 3));
    EXPECT_EQ(NearSquareFactors(16), std::make_pair(4, 4));
    EXPECT_EQ(NearSquareFactors(7), std::make_pair(7, 1));
    EXPECT_EQ(NearSquareFactors(1), std::make_pair(1, 1));
    EXPECT_EQ(NearSquareFactors(-5), std::make_pair(1, 1));
    EXPECT_EQ(NearSquareFactors(99991 * 2), std::make_pair(99991, 2));

    const QString text = QStringLiteral("ABCDEFGHIJKL");
    // Twelve characters make a 4 by 3 block: the first flag picks the longer lines, the second the
    // HTML break instead of CR LF.
    EXPECT_EQ(SquareWrapText(text, false, true), QStringLiteral("ABC<br>DEF<br>GHI<br>JKL"));
    EXPECT_EQ(SquareWrapText(text, true, false), QStringLiteral("ABCD\r\nEFGH\r\nIJKL"));
    // Seven is prime, yet no line of seven comes out: both results fit a block of eight places, 4
    // by 2, with the fourth left empty.
    EXPECT_EQ(SquareWrapText(QStringLiteral("ABCDEFG"), true, true), QStringLiteral("ABC<br>DEFG"));
    EXPECT_EQ(SquareWrapText(QStringLiteral("ABCDEFG"), false, true),
              QStringLiteral("AB<br>C<br>DE<br>FG"));
    EXPECT_EQ(SquareWrapText(QStringLiteral("ABC"), true, true), QStringLiteral("ABC"));
    EXPECT_EQ(SquareWrapText(QString(), true, true), QString());
}

TEST(TextOps, FrameCodeGroup)
{
    EXPECT_EQ(FrameCodeGroup(QStringLiteral("TL")), 1);
    EXPECT_EQ(FrameCodeGroup(QStringLiteral("HL")), 2);
    EXPECT_EQ(FrameCodeGroup(QStringLiteral("TW")), 3);
    // 0 stands for a code that belongs to no group.
    EXPECT_EQ(FrameCodeGroup(QStringLiteral("tl")), 0); // exact comparison
    EXPECT_EQ(FrameCodeGroup(QStringLiteral("QQ")), 0);
    EXPECT_EQ(FrameCodeGroup(QString()), 0);
}

} // namespace
