// The rules the catalogue's rows obey; a transcription slip in a table breaks
// one of them.
#include "toolkit/Catalogue.h"
#include "toolkit/CardRange.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

#include <QSet>

namespace {

// Counts the filled slots wherever they stand instead of stopping at the first 0, so the result is
// right even for a row that breaks the no-gap rule tested below.
int TemplateCount(const TKeyword& keyword)
{
    int count = 0;
    for (quint16 templ : keyword.Templates)
        count += templ != 0 ? 1 : 0;
    return count;
}

// Accepts ASCII capitals only, so accented letters, digits and blanks fail. An empty text fails
// too; without that check the loop would pass a row that has lost its name.
bool IsUpperLetters(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return false;
    }
    return true;
}

// Failure messages go through a standard stream, so Qt text is turned into a std::string first.
std::string Str(QStringView text)
{
    return text.toString().toStdString();
}

// Each name is compared with the last one kept. Row 134 is left out without updating `previous`,
// so row 135 (NEXT) is measured against row 133 and the order must hold across the exception.
TEST(CatalogueTables, DirectiveNamesAreSortedButForQuillor)
{
    EXPECT_EQ(KeywordRow(1).Name, u"BACKGROUND");
    EXPECT_EQ(KeywordRow(134).Name, u"QUILLOR");
    EXPECT_EQ(KeywordRow(KeywordCount).Name, u"ZOOM");
    // Starts as a null view, which sorts before a name with letters, so row 1 needs no special
    // case.
    QStringView previous;
    for (int id = 1; id <= KeywordCount; ++id) {
        const QStringView name = KeywordRow(id).Name;
        EXPECT_TRUE(IsUpperLetters(name)) << id;
        EXPECT_LE(name.size(), 32) << id; // the longest name CommandId folds
        if (id == 134)
            continue;
        // Strictly less, so a name entered twice fails as well as one out of order.
        EXPECT_LT(previous.compare(name), 0) << Str(previous) << " before " << Str(name);
        previous = name;
    }
}

// Slots must be filled from the left: {5, 7, 0} passes, while {5, 0, 7} fails at the 7 because
// `gap` was set by the 0 before it. Code that treats the first slots as the mandatory ones relies
// on this.
TEST(CatalogueTables, TemplateSlotsAreFilledFromTheFirstAndInRange)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const TKeyword& keyword = KeywordRow(id);
        bool gap = false;
        for (quint16 templ : keyword.Templates) {
            if (templ == 0) {
                gap = true;
                continue;
            }
            EXPECT_FALSE(gap) << Str(keyword.Name) << ": template after an empty slot";
            EXPECT_GE(templ, 1) << Str(keyword.Name);
            EXPECT_LT(templ, ParaDefaultCount) << Str(keyword.Name);
        }
        EXPECT_GE(keyword.MandatoryCount, 0) << Str(keyword.Name);
        // Checks characters only; an empty text passes, and whether the ranges make sense is
        // tested separately below.
        for (QChar c : keyword.AllowedCounts)
            EXPECT_TRUE(QStringLiteral("0123456789,-").contains(c)) << Str(keyword.Name);
    }
}

// Gathers the ids in a list instead of failing row by row, so both a new offender and a vanished
// exception show up, with the whole list in the message.
TEST(CatalogueTables, OnlyHtmlFontStepAndTableAskForMoreTemplatesThanTheyHave)
{
    QList<int> over;
    for (int id = 1; id <= KeywordCount; ++id) {
        if (KeywordRow(id).MandatoryCount > TemplateCount(KeywordRow(id)))
            over.append(id);
    }
    EXPECT_EQ(over, QList<int>({74, 175}));
}

// An empty text must pass both range checks in the loop, since CARDS has no allowed counts and is
// visited like the other rows.
TEST(CatalogueTables, AllowedCountsAreCountRanges)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString counts = KeywordRow(id).AllowedCounts.toString();
        EXPECT_TRUE(IsValidRange(counts)) << Str(KeywordRow(id).Name);
        QString error;
        ExpandRange(counts, true, &error);
        EXPECT_TRUE(error.isEmpty()) << Str(KeywordRow(id).Name) << ": " << error.toStdString();
    }
    // NEXT takes no parameters: 0 is in its range and 1 is not.
    const int next = CommandId("NEXT");
    EXPECT_TRUE(InExpandedRange(KeywordRow(next).AllowedCounts.toString(), 0));
    EXPECT_FALSE(InExpandedRange(KeywordRow(next).AllowedCounts.toString(), 1));
    const QString display = KeywordRow(CommandId("DISPLAY")).AllowedCounts.toString();
    QList<int> allowed;
    // Running on to 20, well past the highest allowed count of 14, also catches a range that
    // reaches too far. The gaps at 2 and 9 to 11 belong to the expected result.
    for (int count = 0; count <= 20; ++count) {
        if (InExpandedRange(display, count))
            allowed.append(count);
    }
    EXPECT_EQ(allowed, QList<int>({0, 1, 3, 4, 5, 6, 7, 8, 12, 13, 14}));
    EXPECT_TRUE(KeywordRow(CommandId("CARDS")).AllowedCounts.isEmpty());
}

// The counts a directive allows should run from the values of its mandatory
// templates to the values of all of them. Six rows of the catalogue do not
// add up; they are kept as they are, and this list makes any other slip show.
TEST(CatalogueTables, ValueCountsAgreeWithAllowedCountsButForKnownRows)
{
    QList<int> disagreeing;
    for (int id = 1; id <= KeywordCount; ++id) {
        const TKeyword& keyword = KeywordRow(id);
        // Without allowed counts there is nothing to compare, and `first()` and `last()` below
        // need a list that is not empty.
        if (keyword.AllowedCounts.isEmpty())
            continue;
        int mandatoryValues = 0;
        int allValues = 0;
        // Slots are numbered from 1 here, hence the - 1 on the index. Empty slots point to
        // template 0, which has no values and adds nothing. A mandatory count above the number of
        // filled slots therefore does no harm to the sums.
        for (int slot = 1; slot <= KeywordSlots; ++slot) {
            const int values = ParaDefaultRow(keyword.Templates[slot - 1]).ValueCount;
            allValues += values;
            if (slot <= keyword.MandatoryCount)
                mandatoryValues += values;
        }
        QList<int> allowed;
        for (const QString& count : ExpandRange(keyword.AllowedCounts.toString(), true))
            allowed.append(count.toInt());
        // A range text may list its counts in another order; after sorting, the first and last
        // entries are the smallest and largest.
        std::sort(allowed.begin(), allowed.end());
        // Both sums must be allowed and nothing may lie outside them. With mandatory slots worth 1
        // and 4 values and an optional one worth 2, the sums are 5 and 7: "5-7" and "5,7" agree,
        // "4-7" does not.
        const bool agrees = allowed.contains(mandatoryValues) && allowed.contains(allValues)
            && allowed.first() >= mandatoryValues && allowed.last() <= allValues;
        if (!agrees)
            disagreeing.append(id);
    }
    // COLORS, DISPLAY, HTMLFONTSTEP, MARGINS, RENDER, TABLE
    EXPECT_EQ(disagreeing, QList<int>({23, 34, 74, 130, 154, 175}));
}

// The flag table runs parallel to the directive table by id. A row has either a parameter number,
// its template and a legend, or none of the three.
TEST(CatalogueTables, FlagRowsMatchTheirDirectives)
{
    int withFlags = 0;
    for (int id = 1; id <= KeywordCount; ++id) {
        const TKeyword& keyword = KeywordRow(id);
        const TKeyword_flags& flags = KeywordFlagsRow(id);
        EXPECT_EQ(flags.Name, keyword.Name) << id;
        EXPECT_EQ(flags.FlagsParam != 0, !flags.Legend.isEmpty()) << Str(flags.Name);
        if (flags.FlagsParam == 0) {
            EXPECT_EQ(flags.FlagsTemplate, 0) << Str(flags.Name);
            continue;
        }
        ++withFlags;
        // These two stop the test instead of going on, because the number is used as an index into
        // `Templates` right after.
        ASSERT_GE(flags.FlagsParam, 1);
        ASSERT_LE(flags.FlagsParam, KeywordSlots);
        EXPECT_EQ(flags.FlagsTemplate, keyword.Templates[flags.FlagsParam - 1]) << Str(flags.Name);
        // Every legend entry is one letter, ")" and a blank, then its meaning.
        for (QStringView entry : flags.Legend.split(u'|')) {
            EXPECT_GE(entry.size(), 4) << Str(flags.Name);
            EXPECT_EQ(entry.mid(1, 2), u") ") << Str(flags.Name) << ": " << Str(entry);
        }
    }
    // A row that lost its parameter, template and legend together would pass the checks in the
    // loop; the total makes it show.
    EXPECT_EQ(withFlags, 54);
    EXPECT_TRUE(KeywordFlagErrors().isEmpty()) << KeywordFlagErrors().join(' ').toStdString();
}

// Row 0 stands for an empty slot and must count no values, so sums over all slots can include it
// unchecked. From row 1 on, the stored id must equal the index, which reveals a row that was
// dropped or inserted.
TEST(CatalogueTables, TemplateRowsCarryTheirOwnNumbers)
{
    EXPECT_EQ(ParaDefaultRow(0).Description, u"null");
    EXPECT_EQ(ParaDefaultRow(0).ValueCount, 0);
    for (int t = 0; t < ParaDefaultCount; ++t) {
        const TParaDefault& row = ParaDefaultRow(t);
        EXPECT_EQ(row.Id, t);
        EXPECT_TRUE(row.Numeric == 0 || row.Numeric == 1) << t;
        if (t == 0)
            continue;
        EXPECT_TRUE(row.ValueCount == 1 || row.ValueCount == 2 || row.ValueCount == 4) << t;
        // Only MARGINS' two templates store defaults beyond their value count.
        if (t != 153 && t != 154) {
            // With a value count of 2, Defaults[2] and Defaults[3] must be empty.
            for (int v = row.ValueCount; v < 4; ++v)
                EXPECT_TRUE(row.Defaults[v].isEmpty()) << t;
        }
    }
    EXPECT_EQ(ParaDefaultRow(307).Description, u"pos x, pos y, width, height");
    EXPECT_EQ(ParaDefaultRow(415).Description, u"zoom");
    // Numbers past either end give a row with id 0 instead of reading outside the table.
    EXPECT_EQ(ParaDefaultRow(416).Id, 0);
    EXPECT_EQ(ParaDefaultRow(-1).Id, 0);
}

TEST(CatalogueTables, FunctionsAreSortedWithTheirSyntax)
{
    QStringView previous;
    for (int id = 1; id <= FunctionCount; ++id) {
        const TFunction& function = FunctionRow(id);
        EXPECT_LT(previous.compare(function.Name), 0) << Str(function.Name);
        previous = function.Name;
        // For CALC the syntax has to begin with "[label]=CALC(", which ties the text to the name
        // in the same row.
        const QString head = QStringLiteral("[label]=") + function.Name.toString() + QLatin1Char('(');
        EXPECT_TRUE(function.Syntax.startsWith(head)) << Str(function.Syntax);
        EXPECT_TRUE(function.Syntax.endsWith(u')')) << Str(function.Syntax);
        // Tested both ways: rows 19 to 40 must begin with FRAME and no other row may. The prefix
        // test below leaves out rows by these same bounds, so the numbers must change together.
        EXPECT_EQ(function.Name.startsWith(u"FRAME"), id >= 19 && id <= 40)
            << Str(function.Name);
    }
    EXPECT_EQ(FunctionRow(1).Name, u"AUTOLABEL");
    EXPECT_EQ(FunctionRow(FunctionCount).Name, u"TRIMSTRING");
}

// The expected list is built from the function table, so a new function needs its prefix at the
// same place. The 87 functions less the 22 in rows 19 to 40 leave 65 prefixes, each ending in "(".
TEST(CatalogueTables, PrefixesAreTheFunctionsButTheFrameGenerators)
{
    QStringList expected;
    for (int id = 1; id <= FunctionCount; ++id) {
        if (id < 19 || id > 40)
            expected.append(FunctionRow(id).Name.toString() + QLatin1Char('('));
    }
    QStringList prefixes;
    for (QStringView prefix : FunctionPrefixes)
        prefixes.append(prefix.toString());
    EXPECT_EQ(prefixes, expected);
}

TEST(CatalogueTables, VisualToolsNameDirectivesInCaptionOrder)
{
    // The first two rows have no caption, so they are checked here and kept out of the caption
    // order below.
    for (int row : {0, 1}) {
        EXPECT_EQ(VisualToolRow(row).Directive, u"COMMENT");
        EXPECT_TRUE(VisualToolRow(row).Caption.isEmpty());
    }
    QStringView previous;
    for (int row = 2; row < VisualToolCount; ++row) {
        const TVisualTools& tool = VisualToolRow(row);
        const int id = CommandId(tool.Directive.toString());
        // Stops here on an unknown directive, since the id is used to fetch a directive row
        // further down.
        ASSERT_GT(id, 0) << Str(tool.Directive);
        EXPECT_EQ(tool.Caption.compare(tool.Directive, Qt::CaseInsensitive), 0) << row;
        EXPECT_LT(previous.compare(tool.Caption, Qt::CaseInsensitive), 0) << Str(tool.Caption);
        previous = tool.Caption;
        EXPECT_LE(tool.PreviewMode, 4) << row;
        EXPECT_LE(tool.Rerender, 1) << row;
        EXPECT_LE(tool.Geometry, 3) << row;
        // The range controls are offered exactly where the first parameter is a range.
        EXPECT_EQ(tool.RangeFirst == 1, KeywordRow(id).Templates[0] == RangeTemplate) << Str(tool.Directive);
    }
}

TEST(CatalogueTables, AnchorCodesAreUniqueInSixGroups)
{
    QSet<QString> codes;
    // Seven counters let groups 1 to 6 be used directly as indexes; element 0 stays unused. The
    // range checks in the loop must come before the increment.
    int perGroup[7] = {};
    for (int row = 1; row <= FrameInfoCount; ++row) {
        const TFrameInfo& info = FrameInfoRow(row);
        codes.insert(info.Code.toString());
        ASSERT_GE(info.Group, 1);
        ASSERT_LE(info.Group, 6);
        ++perGroup[info.Group];
    }
    // A set drops duplicates, so a repeated code would make it smaller than the table. The group
    // sizes below add up to the same number, 66.
    EXPECT_EQ(codes.size(), FrameInfoCount);
    EXPECT_EQ(QList<int>(perGroup + 1, perGroup + 7), QList<int>({9, 5, 5, 29, 12, 6}));
    EXPECT_EQ(FrameInfoRow(1).Code, u"TL");
    EXPECT_EQ(FrameInfoRow(FrameInfoCount).Code, u"EG");
    EXPECT_TRUE(FrameInfoRow(0).Code.isEmpty());
}

TEST(CatalogueTables, WordListsHoldTheirTexts)
{
    const QRegularExpression colour(QStringLiteral("^#[0-9A-F]{6}$"));
    for (QStringView text : ColorPairTable)
        EXPECT_TRUE(colour.match(text).hasMatch()) << Str(text);
    // Pairs count from 1 and take two entries each: pair n is at 2n - 2 and 2n - 1, so pair 7 is
    // at 12 and 13.
    EXPECT_EQ(ColorPairTable[2 * 7 - 2], u"#FFFF00");
    EXPECT_EQ(ColorPairTable[2 * 7 - 1], u"#000000");
    // Reading the last entry through its count constant shows that table and constant still fit
    // each other.
    EXPECT_EQ(HtmlTagTable[HtmlTagCount - 1], u"</sub>");
    EXPECT_EQ(BlockKeywords[BlockKeywordCount - 1], u"IMAGEENC");
    EXPECT_EQ(BlockOpeners[0], u"IF=");
    EXPECT_EQ(BlockMiddles[BlockMiddleCount - 1], u"CASE=");
    EXPECT_EQ(BlockClosers[BlockCloserCount - 1], u"ENDIMAGEENC");
    for (QStringView tip : TipTexts)
        EXPECT_FALSE(tip.isEmpty());
    EXPECT_TRUE(TipTexts[18].contains(u"\"newScriptTemplate.txt\""));
}

// Written as escapes, so the expected values do not depend on how this source is encoded. A table
// text read in the wrong encoding would hold, say, two characters in place of the single U+00A7.
TEST(CatalogueTables, SpecialCharactersAreTheirCodePoints)
{
    EXPECT_EQ(ParaDefaultRow(354).Defaults[0], QStringView(u"\u00A7"));
    EXPECT_EQ(ParaDefaultRow(355).Defaults[0], QStringView(u"\u00B0"));
    EXPECT_EQ(ParaDefaultRow(356).Defaults[0], QStringView(u"\u00B5"));
    EXPECT_EQ(ParaDefaultRow(385).Defaults[0], QStringView(u"\u00B6"));
    EXPECT_EQ(ParaDefaultRow(81).Description, QStringView(u"flag +*-#\u00A3^"));
    EXPECT_TRUE(FunctionRow(8).Syntax.contains(u'\u2026'));
}

} // namespace
