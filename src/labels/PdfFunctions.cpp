// PDFMERGE and PDFMODULE: PDF work recorded for the end of the build, as
// the MERGEPDF and MODULEPDF directives record it. Every argument
// arrives expanded with its escape codes decoded; the file names are
// expanded once more. A result name holding linked data stays in the
// deck's working folder.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "shell/TLog.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

namespace {

QString Decoded(TFunctionCall& call, int i)
{
    return call.Run().ExpandBraces(call.Arg(i), true);
}

// A position or size in the script's unit as screen pixels; a text that is
// no number counts as 0.
double ScreenPixels(const TCardRun& run, const QString& text)
{
    double value = 0;
    if (!ReadNumber(text, value))
        value = 0;
    return UnitToCm(run.Script().Unit, value) / 2.54 * kScreenPixelsPerInch;
}

// The index of the upper-cased value among the words; fallback for an empty
// or missing value, or after a message that leaves the ok flag as it is.
int Keyword(TFunctionCall& call, int i, const QString& prefix, std::initializer_list<const char*> words, int fallback)
{
    const QString value = call.Arg(i).trimmed().toUpper();
    if (value.isEmpty())
        return fallback;
    QStringList names;
    for (const char* word : words)
        names << QLatin1String(word);
    const qsizetype found = names.indexOf(value);
    if (found >= 0)
        return int(found);
    call.Context.Log.AddWithPrefix(prefix + call.Arg(i) + QStringLiteral(">, only ") + names.join(u'/')
                                       + QStringLiteral(" are accepted"),
                                   call.Context.LinePrefix);
    return fallback;
}

// The result file's name: a sequence from a label is its text without its
// marks; as every file name, it loses the marks no file name holds.
QString ResultName(TFunctionCall& call)
{
    return SafeOutputPath(StripSegmentMarks(Decoded(call, 0)));
}

// The result file a function records may be written: what came from linked
// data on the call's line stays in the deck's working folder (refused at
// once, on the line, as a failed output); a name the validation records
// keeps its line for the messages of the end of the build.
bool MayWrite(TFunctionCall& call, const QString& result)
{
    TCardRun& run = call.Run();
    const QString& line = call.Context.LinePrefix;
    const TOutputPath output =
        ResolveOutputPath(Unquote(result.trimmed()), run.Folder(), run.Script().LinkedNames.LineDataPart(line));
    QString refusal = RefusedFileNameMessage(result);
    if (refusal.isEmpty())
        refusal = output.Refusal;
    if (!refusal.isEmpty()) {
        run.FailedOutputs.append(refusal);
        call.Fail(refusal);
        return false;
    }
    if (IsLineNumber(line))
        call.Context.Records.RecordResultName(result, line);
    return true;
}

} // namespace

QString PdfMergeFunction(TFunctionCall& call)
{
    const QString result = ResultName(call);
    if (MayWrite(call, result))
        call.Run().AddPdfMerge(result, Decoded(call, 1), Decoded(call, 2), call.Run().ExpandBraces(call.Arg(3), false));
    return result;
}

QString PdfModuleFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    TModulePDF module;
    module.ResultFile = ResultName(call);
    module.SourceFile = Decoded(call, 1);
    if (!ReadInt(Decoded(call, 2), module.Page))
        module.Page = 1;
    module.Left = ScreenPixels(run, call.Arg(3));
    module.Top = ScreenPixels(run, call.Arg(4));
    module.Width = ScreenPixels(run, call.Arg(5));
    module.Height = ScreenPixels(run, call.Arg(6));
    module.DefaultText = call.Count() > 7 ? Decoded(call, 7) : QString();
    static const char* const kAlignments[] = {"LEFT", "CENTER", "RIGHT"};
    module.Alignment = QLatin1String(
        kAlignments[Keyword(call, 8, QStringLiteral("Invalid alignment <"), {"LEFT", "CENTER", "RIGHT"}, 0)]);
    const QString switchMessage = QStringLiteral("Invalid MODULEPDF switch value <");
    module.Multiline = Keyword(call, 9, switchMessage, {"ON", "OFF"}, 1) == 0;
    module.Transparent = Keyword(call, 10, switchMessage, {"ON", "OFF"}, 1) == 0;
    module.FieldType = Keyword(call, 11, QStringLiteral("Invalid type <"), {"TEXT", "CHECKBOX"}, 0);
    // The font of the last FONT line the validation read.
    module.FontName = run.Script().FormFontName;
    module.FontSize = run.Script().FormFontSize;
    module.FontColour = run.Script().FormFontColor;
    module.BackColour = run.Script().FormFontBackColor;
    if (MayWrite(call, module.ResultFile))
        call.Context.Records.AddPdfModule(module);
    return module.ResultFile;
}
