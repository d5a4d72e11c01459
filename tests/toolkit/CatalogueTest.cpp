/*
 * Tests the lookups and text builders that work on the catalogue's rows: names to ids, ids to
 * syntax lines, slots to value positions, and the rewriting of a directive's range. Hand-written
 * cases fix exact results, while loops over all directives check one function against another or
 * against the row itself. Directive ids count from 1, and 0 is the answer for a name that is not
 * found. Several tests use CommandId to reach a row, so a fault there also shows up in the tests
 * of syntax lines and legends.
 */
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// The whole text must match: a shortened or lengthened name, a blank at either end or a trailing
// "=" gives 0. QUILLOR is in the list because row 134 stands outside the alphabetical order and
// must still be found.
TEST(Catalogue, CommandIdIgnoresCaseAndNothingElse)
{
    const struct {
        QString name;
        int id;
    } cases[] = {
        {"BACKGROUND", 1}, {"background", 1}, {"BackGround", 1},
        {"TEXT", 179}, {"TEXTX", 0}, {"TEX", 0},
        {"QUILLOR", 134}, {"Quillor", 134}, {"NEXT", 135}, {"ZOOM", 192},
        {"PAGE", 138}, {"PAGEBREAK", 139}, {"IF", 83},
        {"", 0}, {" TEXT", 0}, {"TEXT ", 0}, {"TEXT=", 0}, {"[TEXT]", 0},
        // Only ASCII letters fold: a dotless i does not make IF.
        {QStringLiteral("\u0131f"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandId(c.name), c.id) << Str(c.name);
}

// Goes from row to name and back, in capitals and in small letters, so a directive that the
// case-folding lookup cannot reach is caught. FindKeyword has to agree on the exact name.
TEST(Catalogue, CommandIdFindsEveryDirectiveByItsRow)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString name = KeywordRow(id).Name.toString();
        EXPECT_EQ(CommandId(name), id) << Str(name);
        EXPECT_EQ(CommandId(name.toLower()), id) << Str(name);
        EXPECT_EQ(FindKeyword(name), id) << Str(name);
    }
}

// Unlike CommandId, these lookups do not fold case: "background" gives 0 here but 1 there. A
// function name is looked up without its bracket, so "CALC(" is unknown.
TEST(Catalogue, LinearLookupsCompareExactly)
{
    EXPECT_EQ(FindKeyword("background"), 0);
    EXPECT_EQ(FindKeyword("BACKGROUND"), 1);
    EXPECT_EQ(FindKeyword("QUILLOR"), 134);
    EXPECT_EQ(FindKeyword(""), 0);
    EXPECT_EQ(FindFunction("CALC"), 3);
    EXPECT_EQ(FindFunction("calc"), 0);
    EXPECT_EQ(FindFunction("FRAMEBAR"), 19);
    EXPECT_EQ(FindFunction("TRIMSTRING"), 87);
    EXPECT_EQ(FindFunction("CALC("), 0);
}

// A line is the name, "=", and the template descriptions joined by ", ", with a brace opening
// before the first optional one. SECTION has two mandatory templates, so its third and fourth
// stand in the braces. Without templates even the "=" is left out.
TEST(Catalogue, SyntaxLinesPutOptionalTemplatesInBraces)
{
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"CIRCLE", "CIRCLE=\"range\", pos x, pos y, width, height, html color | html gradient, "
                   "{html color | EMPTY, thickness}"},
        {"NEXT", "NEXT"},
        {"ELSE", "ELSE"},
        {"CARDS", "CARDS=number"},
        {"CANVASWORK", "CANVASWORK=\"range\""},
        // Nothing mandatory: the brace opens right after "=".
        {"DISPLAY", "DISPLAY={\"image file\", first card, last card, width x height, \"range\", "
                    "transparent color, \"mask file\", bitplanes, pos x, pos y, width, height, "
                    "resize wid., resize hei.}"},
        // More mandatory templates than templates: no brace at all.
        {"TABLE", "TABLE=num draw, flag RLUBOPNACISTFMH"},
        {"HTMLFONTSTEP", "HTMLFONTSTEP=\"range\", font size step, width min, adjust multi"},
        {"INPUTNUMBER", "INPUTNUMBER=label, \"description\", \"default\", min, max"},
        {"SECTION", "SECTION=\"text\", section ON/OFF, {flag NOA, loop}"},
        {"MARGINS", "MARGINS=left margin, right margin, top margin, bottom margin, "
                    "{odd horiz., odd vert., even horiz., even vert.}"},
        {"QUILLOR", "QUILLOR=\"source\", {output, \"path\", dpi number, oversample, \"range\", "
                    "parameters, sections, \"range\"}"},
        {"COLORS", "COLORS=\"range\", html color, {html color, html color, html color, html color, "
                   "color rule, color rule, color rule, color rule, color rule}"},
        {"FONT", "FONT=\"font name\", font size, {style B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L, "
                 "html color | html gradient, html color | html gradient, outline x, outline y, "
                 "step x, step y, char space, angle}"},
        {"BEZIER", "BEZIER=\"range\", pos x1, pos y1, handle x1, handle y1, handle x2, handle y2, "
                   "pos x2, pos y2, html color | html gradient, {thickness, end arrow, start arrow, "
                   "end angle, start angle}"},
        {"TEXTLIMIT", "TEXTLIMIT=\"range\", {text ON/OFF, HTML ON/OFF, label left, label right, "
                      "label top, label bottom}"},
        {"SPECIAL", "SPECIAL=char cardnum, {char framenum, char framename, char newline}"},
        {"DICE", QStringLiteral("DICE=\"range\", counter name, \"dice range\", {dice number, "
                                "flag +*-#\u00A3^, default1, default2, reroll}")},
    };
    for (const auto& c : cases) {
        const int id = CommandId(c.name);
        // Stops on a mistyped name in the table above, which would otherwise be compared as the
        // empty syntax line of id 0.
        ASSERT_GT(id, 0) << c.name;
        EXPECT_EQ(CommandSyntax(id), c.line) << Str(CommandSyntax(id));
    }
    EXPECT_EQ(DirectiveSyntaxMsg(CommandSyntax(CommandId("SECTION"))),
              "Incorrect directive syntax <SECTION=\"text\", section ON/OFF, {flag NOA, loop}> : ");
    // Ids just outside the table on either side give an empty text.
    EXPECT_EQ(CommandSyntax(0), QString());
    EXPECT_EQ(CommandSyntax(KeywordCount + 1), QString());
}

// Checks the same layout for the whole table, working out from each row whether a brace is due and
// where.
TEST(Catalogue, EverySyntaxLineShowsItsTemplatesInOrder)
{
    for (int id = 1; id <= KeywordCount; ++id) {
        const TKeyword& keyword = KeywordRow(id);
        const QString line = CommandSyntax(id);
        const QString name = keyword.Name.toString();
        QStringList descriptions;
        for (quint16 templ : keyword.Templates) {
            if (templ != 0)
                descriptions.append(ParaDefaultRow(templ).Description.toString());
        }
        if (descriptions.isEmpty()) {
            EXPECT_EQ(line, name);
            continue;
        }
        ASSERT_TRUE(line.startsWith(name + QLatin1Char('='))) << Str(line);
        // False for rows that ask for more templates than they have, as TABLE and HTMLFONTSTEP do,
        // so these must show no brace.
        const bool optional = keyword.MandatoryCount < descriptions.size();
        EXPECT_EQ(line.count(QLatin1Char('{')), optional ? 1 : 0) << Str(line);
        EXPECT_EQ(line.count(QLatin1Char('}')), optional ? 1 : 0) << Str(line);
        if (optional) {
            EXPECT_TRUE(line.endsWith(QLatin1Char('}'))) << Str(line);
            const qsizetype brace = line.indexOf(QLatin1Char('{'));
            const QString before = line.left(brace);
            // "=" comes directly before the brace when nothing is mandatory, as in DISPLAY;
            // otherwise the separator after the last mandatory template does.
            EXPECT_TRUE(before.endsWith(QLatin1Char('=')) || before.endsWith(QStringLiteral(", ")))
                << Str(line);
            // The brace stands before the first optional template.
            const QString firstOptional = descriptions.at(qMax(keyword.MandatoryCount, 0));
            EXPECT_TRUE(QStringView(line).mid(brace + 1).startsWith(firstOptional)) << Str(line);
        }
        // Starts behind the name and its "=". Moving past each match makes repeated descriptions
        // count one by one, such as the "html color" entries of COLORS, and enforces their order.
        // A missing text gives -1, which is below `from`.
        qsizetype from = name.size() + 1;
        for (const QString& description : descriptions) {
            const qsizetype at = line.indexOf(description, from);
            ASSERT_GE(at, from) << Str(line) << " lacks " << Str(description);
            from = at + description.size();
        }
    }
}

// The position is 1 plus the values of all slots before n. In row 1 the first slot holds one value
// and the second four, so slot 3 begins at 1 + 1 + 4 = 6. All its slots hold 11 values, hence 12
// for an n beyond them. An n below 1 or an unknown id gives 1.
TEST(Catalogue, ParamValueIndexCountsTheValuesOfEarlierSlots)
{
    const struct {
        int id, n, position;
    } cases[] = {
        {1, 3, 6}, {1, 2, 2}, {1, 1, 1}, {1, 0, 1}, {1, -5, 1},
        {1, 9, 12}, {1, 40, 12}, // beyond the used slots nothing more is counted
        {142, 4, 7},             // PAGESHAPE's range follows position, flags and colour
        {0, 5, 1}, {193, 5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamValueIndex(c.id, c.n), c.position) << c.id << "/" << c.n;
    for (int id = 1; id <= KeywordCount; ++id)
        EXPECT_EQ(ParamValueIndex(id, 1), 1);
}

// Each slot adds as many entries as its template has values. Empty defaults stay in the list as
// empty texts; dropping them would shift the later values out of place.
TEST(Catalogue, DefaultValuesFollowTheSlots)
{
    EXPECT_TRUE(CommandDefaultValues(41).isEmpty()); // ELSE
    EXPECT_EQ(CommandDefaultValues(153),
              QStringList({"", "0", "0", "100%", "100%", "#000000", "#000000", "5%"}));
    EXPECT_EQ(CommandDefaultValues(1),
              QStringList({"", "0", "0", "100%", "100%", "", "", "0", "0", "0", "0"}));
    // MARGINS' templates store four defaults each but stand for one value.
    EXPECT_EQ(CommandDefaultValues(130), QStringList({"1", "0"}));
    EXPECT_TRUE(CommandDefaultValues(0).isEmpty());
    // One slot past the last gives the position after the final value, so less 1 it is the number
    // of values. For row 1 that is 12 - 1 = 11, the length of the list above.
    for (int id = 1; id <= KeywordCount; ++id)
        EXPECT_EQ(CommandDefaultValues(id).size(), ParamValueIndex(id, KeywordSlots + 1) - 1) << id;
}

// The legend comes back only when the second argument is the template that carries the directive's
// flags: 120 works for row 1, 121 gives an empty text.
TEST(Catalogue, FlagLegendNeedsTheFlagsTemplate)
{
    EXPECT_EQ(KeywordFlagLegend(1, 120), "E) Euclidean|M) Manhattan|K) Minkowski|S) Bound. sup.|"
                                         "I) Bound. inf.|N) Bound. even|O) Bound. odd");
    EXPECT_EQ(KeywordFlagLegend(1, 121), QString());
    EXPECT_EQ(KeywordFlagLegend(2, 33), QString());
    EXPECT_EQ(KeywordFlagLegend(0, 0), QString());
    // Sections count from 0, so this picks the sixth legend entry, one with a character outside
    // ASCII.
    EXPECT_EQ(KeywordFlagLegend(CommandId("SAVE"), 119).section('|', 5, 5),
              QStringLiteral("R) Rotate 90\u00B0"));
}

// LINE and TRACK give 0 while LINERECT and TRACKRECT have a row. The comparison is exact, so
// "rectangle" in small letters is not found.
TEST(Catalogue, BoxToolsAreBoxesOrLinesWithABox)
{
    const struct {
        QString directive;
        int row;
    } cases[] = {
        {"LINE", 0}, {"LINERECT", 25}, {"RECTANGLE", 29}, {"CIRCLE", 4}, {"TRACK", 0},
        {"TRACKRECT", 39}, {"BRUSH", 0}, {"rectangle", 0}, {"", 0}, {"COMMENT", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindBoxTool(c.directive), c.row) << Str(c.directive);
}

// The number of pieces after splitting shows that there is no trailing comma and that no code
// contains one.
TEST(Catalogue, AnchorCodeListJoinsAllCodes)
{
    const QString list = AnchorCodeList();
    EXPECT_TRUE(list.startsWith("TL,TC,TR,CL,CC,CR,BL,BC,BR,TW,"));
    EXPECT_TRUE(list.endsWith(",ET,EB,EL,ER,ED,EG"));
    EXPECT_EQ(list.split(',').size(), FrameInfoCount);
}

// The range value is replaced only if the line is long enough to hold it: PAGESHAPE with six
// values stays as it is, with seven the last becomes the card. The name is put in capitals and "="
// is written even without parameters, so "ELSE" becomes "ELSE=". Quotes stay where the text
// contains a comma. Directives without a range and unknown names keep their parameters unchanged.
TEST(Catalogue, SetLineRangeWritesTheCardIntoTheRangeParameter)
{
    const struct {
        QString line;
        int card;
        QString result;
    } cases[] = {
        // PAGESHAPE's range is the seventh value.
        {"pageshape = 0,0,5,5,EO,#FF0000", 7, "PAGESHAPE=0,0,5,5,EO,#FF0000"},
        {"pageshape = 0,0,5,5,EO,#FF0000,1-10", 7, "PAGESHAPE=0,0,5,5,EO,#FF0000,7"},
        {"TEXT=1-3,\"Hello, you\",0,0,6,2", 2, "TEXT=2,\"Hello, you\",0,0,6,2"},
        // The list is written again as a comma text: needless quotes go.
        {"TEXT=1,\"a\"", 5, "TEXT=5,a"},
        // The last of two range templates counts.
        {"QUILLOR=a,b,c,300,1,1-5,p,s,1-9", 4, "QUILLOR=a,b,c,300,1,1-5,p,s,4"},
        {"QUILLOR=a,b,c", 4, "QUILLOR=a,b,c"},
        {"[label] = x , y", 3, "[LABEL]=x , y"},
        {"CARDS=54", 3, "CARDS=54"},
        {"COPYCARD=1,2", 3, "COPYCARD=1,2"},
        {"ELSE", 3, "ELSE="},
        {"rectangle", 3, "RECTANGLE="},
        {"", 3, "="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetLineRange(c.line, c.card), c.result) << Str(c.line);
}

} // namespace
