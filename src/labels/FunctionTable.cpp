/*
 * Holds the fixed description of the inline functions and finds a row by number or by name. A name
 * is first turned into a number by FunctionNumberOf, and FunctionRowOf turns that number into the
 * row with the argument rules and the handler to call. The number is nothing but the position in
 * the table, so the order of the rows is part of the contract with FunctionPrefixes. A field that
 * a row leaves out takes its default from TFunctionRow: CONCAT names no MaxArgs and therefore
 * accepts any count from 1 upwards. The table is constant, so lookups may come in any order.
 */
#include "labels/FunctionTable.h"

#include "labels/FunctionHandlers.h"
#include "toolkit/CatalogueTables.h"

namespace {

using E = TArgExpansion;
using Q = TResultQuoting;
using F = TFailureResult;
constexpr int kAny = -1;

// In the order of FunctionPrefixes.
const TFunctionRow kRows[kInlineFunctionCount] = {
    {.Name = u"AUTOLABEL", .Syntax = u"AUTOLABEL(start, end{, step, separator, padding})", .MinArgs = 2,
     .MaxArgs = 5, .Handler = AutoLabelFunction},
    {.Name = u"AUTORANGE", .Expansion = E::Whole0, .Handler = AutoRangeFunction},
    {.Name = u"CALC", .Syntax = u"CALC(flags SCTROGYVWPMNAIHEFDX123456JKLUB{, value1, value2})", .MinArgs = 1,
     .MaxArgs = 3, .Handler = CalcFunction},
    {.Name = u"CASESTRING", .Syntax = u"CASESTRING(string{, flags ULF})", .MinArgs = 1, .MaxArgs = 2,
     .Handler = CaseStringFunction},
    {.Name = u"COLHSB", .Syntax = u"COLHSB(hue, saturation, brightness)", .MinArgs = 3, .MaxArgs = 3,
     .Expansion = E::None, .Handler = ColHsbFunction},
    {.Name = u"COLRGB", .Syntax = u"COLRGB(red, green, blue)", .MinArgs = 3, .MaxArgs = 3, .Expansion = E::None,
     .Handler = ColRgbFunction},
    {.Name = u"CONCAT", .Syntax = u"CONCAT(param1, repeat1, param2, repeat2, \u2026paramN, repeatN)", .MinArgs = 1,
     .Handler = ConcatFunction},
    {.Name = u"CONCAT1", .Syntax = u"CONCAT1(param1, param2, \u2026paramN)", .MinArgs = 1, .Handler = Concat1Function},
    {.Name = u"COOFRAME", .Syntax = u"COOFRAME(frame)", .MinArgs = 1, .Expansion = E::AfterCheck, .Quoting = Q::AsIs,
     .Failure = F::Empty, .Handler = CooFrameFunction},
    {.Name = u"COOFRAMES", .Syntax = u"COOFRAMES(number, frame)", .MinArgs = 2, .Expansion = E::AfterCheck,
     .Quoting = Q::AsIs, .Failure = F::Empty, .Handler = CooFramesFunction},
    {.Name = u"COOICON", .Syntax = u"COOICON(key{, type, width, height, index})", .MinArgs = 1, .MaxArgs = 5,
     .Expansion = E::AfterCheck, .Quoting = Q::AsIs, .Failure = F::Commas, .Handler = CooIconFunction},
    {.Name = u"DIRFILES", .Syntax = u"DIRFILES(path, extension)", .MinArgs = 1, .MaxArgs = 2,
     .Handler = DirFilesFunction},
    {.Name = u"ENVIRONMENT", .Syntax = u"ENVIRONMENT(variable)", .MinArgs = 1, .MaxArgs = 1, .Expansion = E::None,
     .Failure = F::Empty, .Handler = EnvironmentFunction},
    {.Name = u"EVAL", .Syntax = u"EVAL(sequence)", .MinArgs = 1, .MaxArgs = 1, .Handler = EvalFunction},
    {.Name = u"EXPAND", .Syntax = u"EXPAND(sequence, numseq{, numele})", .MinArgs = 2, .MaxArgs = 3,
     .Handler = ExpandFunction},
    {.Name = u"FILEREAD", .Syntax = u"FILEREAD(filename)", .MinArgs = 1, .MaxArgs = 2,
     .Handler = FileReadFunction},
    {.Name = u"FILTER", .HasNoArgsResult = true, .Handler = FilterFunction},
    {.Name = u"FONTNAME", .Syntax = u"FONTNAME(number)", .MinArgs = 1, .MaxArgs = 1,
     .Handler = FontNameFunction},
    {.Name = u"GAMEICONS",
     .Syntax = u"GAMEICONS(\"code\"{, color, size, offset, outline color, outline steps})", .MinArgs = 1,
     .MaxArgs = 6, .Handler = GameIconsFunction},
    {.Name = u"GRADIENTSEQ", .Syntax = u"GRADIENTSEQ(gradient, number{, element})", .MinArgs = 2, .MaxArgs = 3,
     .Handler = GradientSeqFunction},
    {.Name = u"GROUP", .Syntax = u"GROUP(sequence{, function})", .MinArgs = 1, .MaxArgs = 2, .Handler = GroupFunction},
    {.Name = u"HTMLTOANSI", .Syntax = u"HTMLTOANSI(string)", .MinArgs = 1, .MaxArgs = 1, .Expansion = E::Each1,
     .Handler = HtmlToAnsiFunction},
    {.Name = u"IMAGECREATE",
     .Syntax = u"IMAGECREATE(\"script\", \"param1\", \"param2\", \"param3\", \"param4\", \"param5\")",
     .MinArgs = 1, .MaxArgs = 6, .Handler = ImageCreateFunction},
    {.Name = u"INDEX", .Syntax = u"INDEX(substring, string{, number})", .MinArgs = 2, .MaxArgs = 3,
     .Handler = IndexFunction},
    {.Name = u"INFO", .Syntax = u"INFO(flags SFPCNRWHDUYMAOIEXLGBZT)", .MinArgs = 1, .MaxArgs = 1,
     .Handler = InfoFunction},
    {.Name = u"INFOFIELDS", .Syntax = u"INFOFIELDS(filename1{, filename2, ...filenameN})", .MinArgs = 1,
     .Handler = InfoFieldsFunction},
    {.Name = u"INFOFILE", .Syntax = u"INFOFILE(flag, filename)", .MinArgs = 2, .MaxArgs = 2,
     .Handler = InfoFileFunction},
    {.Name = u"INFOSHEETS", .Syntax = u"INFOSHEETS(filename)", .MinArgs = 1, .MaxArgs = 1,
     .Handler = InfoSheetsFunction},
    {.Name = u"JOIN", .Handler = JoinFunction},
    {.Name = u"JOINIF",
     .Syntax = u"JOINIF(sequence, value1, condition, value2, sequence true{, sequence false, flags MSN})",
     .MinArgs = 5, .MaxArgs = 7, .Handler = JoinIfFunction},
    {.Name = u"LABELRANGE", .Syntax = u"LABELRANGE(sequence{, value, offset})", .MinArgs = 1, .MaxArgs = 3,
     .Handler = LabelRangeFunction},
    {.Name = u"LABELSTRING", .Syntax = u"LABELSTRING(sequence{, number})", .MinArgs = 1, .MaxArgs = 2,
     .Handler = LabelStringFunction},
    {.Name = u"LABELSUB", .Syntax = u"LABELSUB(sequence , \"range\")", .MinArgs = 2, .MaxArgs = 2,
     .Handler = LabelSubFunction},
    {.Name = u"LENGTH", .Syntax = u"LENGTH(sequence)", .MinArgs = 0, .MaxArgs = 1, .HasNoArgsResult = true,
     .NoArgsResult = u"0", .Expansion = E::Trimmed0, .Handler = LengthFunction},
    {.Name = u"LOOKUP", .Syntax = u"LOOKUP(value, list)", .MinArgs = 2, .MaxArgs = 2, .Handler = LookupFunction},
    {.Name = u"MAPICONS", .Syntax = u"MAPICONS(icons, flags{, width, height})", .MinArgs = 2, .MaxArgs = 4,
     .Expansion = E::AfterCheck, .Quoting = Q::Always, .Failure = F::Commas, .Handler = MapIconsFunction},
    {.Name = u"MEASURE", .Syntax = u"MEASURE(pos x, pos y, direction)", .MinArgs = 3, .MaxArgs = 3,
     .Expansion = E::Trimmed0, .Quoting = Q::AsIs, .Handler = MeasureFunction},
    {.Name = u"PDFMERGE", .Syntax = u"PDFMERGE(pdf_result, pdf_source{, pdf_range, pdf_rotation})", .MinArgs = 2,
     .MaxArgs = 4, .Expansion = E::All1, .Handler = PdfMergeFunction},
    {.Name = u"PDFMODULE",
     .Syntax = u"PDFMODULE(pdf_result, pdf_source, page, pos x, pos y, width, height{, text, alignment, "
               u"multiline, transparent, type})",
     .MinArgs = 7, .MaxArgs = 12, .Expansion = E::All1, .Handler = PdfModuleFunction},
    {.Name = u"PDFPAGES", .Syntax = u"PDFPAGES(pdf_file)", .MinArgs = 1, .MaxArgs = 1,
     .Handler = PdfPagesFunction},
    {.Name = u"PRODUCT", .Handler = ProductFunction},
    {.Name = u"RANGEADD", .Syntax = u"RANGEADD(\"range1\", \"range2\", \u2026\"rangeN\")", .MinArgs = 1,
     .Handler = RangeAddFunction},
    {.Name = u"RANGECOUNT", .Syntax = u"RANGECOUNT(\"range\")", .MinArgs = 0, .MaxArgs = 1,
     .HasNoArgsResult = true, .NoArgsResult = u"0", .Expansion = E::None, .Handler = RangeCountFunction},
    {.Name = u"RANGEINS", .Syntax = u"RANGEINS(\"range\", position, \"range\"{, times, offset})", .MinArgs = 3,
     .MaxArgs = 5, .Handler = RangeInsFunction},
    {.Name = u"RANGEINT", .Syntax = u"RANGEINT(\"range1\", \"range2\", \u2026rangeN)", .MinArgs = 2,
     .Handler = RangeIntFunction},
    {.Name = u"RANGELABEL", .Syntax = u"RANGELABEL(sequence)", .MinArgs = 0, .MaxArgs = 1,
     .HasNoArgsResult = true, .Handler = RangeLabelFunction},
    {.Name = u"RANGEMERGE", .Syntax = u"RANGEMERGE(\"range1\", \"range2\", \u2026\"rangeN\")", .MinArgs = 2,
     .Handler = RangeMergeFunction},
    {.Name = u"RANGEMUL", .Syntax = u"RANGEMUL(\"range1\", num1, \"range2\", num2, \u2026\"rangeN\", numN)",
     .MinArgs = 0, .EvenCount = true, .HasNoArgsResult = true, .Handler = RangeMulFunction},
    {.Name = u"RANGEREM", .Syntax = u"RANGEREM(\"range1\", \"range2\", \u2026rangeN)", .MinArgs = 1,
     .Handler = RangeRemFunction},
    {.Name = u"RANGEREP", .Syntax = u"RANGEREP(\"range1\", \"range2\", \u2026\"rangeN\")", .MinArgs = 1,
     .Handler = RangeRepFunction},
    {.Name = u"RANGEREV", .Syntax = u"RANGEREV(\"range\")", .MinArgs = 1, .MaxArgs = 1, .Handler = RangeRevFunction},
    {.Name = u"RANGESUB", .Syntax = u"RANGESUB(\"range\", start{, number})", .MinArgs = 2, .MaxArgs = 3,
     .Handler = RangeSubFunction},
    {.Name = u"RANGETRANS", .Syntax = u"RANGETRANS(\"range\", offset)", .MinArgs = 2, .MaxArgs = 2,
     .Handler = RangeTransFunction},
    {.Name = u"REPEAT", .Syntax = u"REPEAT(\"string\", number)", .MinArgs = 2, .MaxArgs = 2, .Expansion = E::None,
     .Handler = RepeatFunction},
    {.Name = u"REPLACE", .Syntax = u"REPLACE(\"string\", \"from\", \"to\"{, flags CIMSQ})", .MinArgs = 3,
     .MaxArgs = 4, .Handler = ReplaceFunction},
    {.Name = u"ROUND", .Syntax = u"ROUND(value{, precision, keyword})", .MinArgs = 1, .MaxArgs = 3,
     .Handler = RoundFunction},
    {.Name = u"SAVELABEL", .Syntax = u"SAVELABEL(\"filename\", label1{, label2, \u2026labelN})", .MinArgs = 2,
     .Failure = F::Empty, .Handler = SaveLabelFunction},
    {.Name = u"SCHEMA", .Syntax = u"SCHEMA(sequence, number, header, footer, body)", .MinArgs = 5,
     .Failure = F::Empty, .Handler = SchemaFunction},
    {.Name = u"STRINGLABEL", .Syntax = u"STRINGLABEL(\"string\"{, length})", .MinArgs = 1, .MaxArgs = 2,
     .Handler = StringLabelFunction},
    {.Name = u"STRINGSUB", .Syntax = u"STRINGSUB(\"string\", start{, length})", .MinArgs = 2, .MaxArgs = 3,
     .Handler = StringSubFunction},
    {.Name = u"TAGFRAME", .Syntax = u"TAGFRAME(frame{, tag})", .MinArgs = 1, .MaxArgs = 2,
     .Expansion = E::AfterCheck, .Failure = F::Empty, .Handler = TagFrameFunction},
    {.Name = u"TOKENIZE", .Syntax = u"TOKENIZE(\"string\", number{, separator, default})", .MinArgs = 2,
     .MaxArgs = 4, .Expansion = E::Each1, .Handler = TokenizeFunction},
    {.Name = u"TOKENIZESEQ", .Syntax = u"TOKENIZESEQ(\"string\", number, separator{, default})", .MinArgs = 3,
     .MaxArgs = 4, .Handler = TokenizeSeqFunction},
    {.Name = u"TRANSLATE", .Syntax = u"TRANSLATE(sequence, sequence key, sequence value)", .MinArgs = 3,
     .MaxArgs = 3, .Handler = TranslateFunction},
    {.Name = u"TRIMSTRING", .Syntax = u"TRIMSTRING(string{, flags RL})", .MinArgs = 2, .MaxArgs = 2,
     .Handler = TrimStringFunction},
};

// Ties the table's size to the list of prefixes, so that adding a function to just one of them
// stops the build. It compares the counts alone: two rows in the wrong order, or a row left out
// while both counts were raised, still compile, and the missing row would show up as an empty one
// at the end. A new function therefore needs its row at the same position as its prefix, and the
// numbers of the rows behind it go up by one.
static_assert(kInlineFunctionCount == FunctionPrefixCount);

// The row handed out for a number outside the table. It has the defaults of TFunctionRow: no name,
// no syntax, and a null handler. Its argument limits are the defaults too, 0 and -1, so Accepts
// returns true for any count from 0 upwards and Checked returns false. A caller thus has to test
// the handler to recognise this row, since the argument check does not reject it. It is a static
// object because FunctionRowOf returns a reference to it.
const TFunctionRow kNoRow{};

} // namespace

// Gives a reference into static storage in every case, so the caller may keep it for as long as
// the program runs and must not free anything. Numbers count from 1: 1 is AUTOLABEL, 8 is CONCAT1
// and 65 is TRIMSTRING, while 0, 66 and negative numbers all give the empty row.
const TFunctionRow& FunctionRowOf(int number)
{
    // Both bounds are tested before the array is touched, and the subtraction turns the number
    // into the index, so 65 reads kRows[64], the last element.
    return number >= 1 && number <= kInlineFunctionCount ? kRows[number - 1] : kNoRow;
}

// Searches the rows from the first and compares whole names, not beginnings. This keeps names
// apart where one starts with the other: "concat" gives 7 and "concat1" gives 8, whatever their
// order in the table. The text has to be the bare name, since a blank or a parenthesis left on it
// makes every comparison fail.
int FunctionNumberOf(QStringView name)
{
    // Runs over function numbers instead of indexes, so the value found can be returned as it is
    // and 0 stays free to mean that nothing matched.
    for (int n = 1; n <= kInlineFunctionCount; ++n)
        if (kRows[n - 1].Name.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    // This result can be passed on to FunctionRowOf without a check, which answers 0 with the
    // empty row. An unknown name therefore ends in a row whose handler is null, and that is the
    // one thing a caller has to test before calling it.
    return 0;
}
