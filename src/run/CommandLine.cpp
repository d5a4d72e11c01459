/*
 * Turns the program's arguments into a TCommandLine record and later carries its settings part
 * over to TDMBase. Each argument is tried as the hide switch, as a row of the switch table, as a
 * bracketed override and last as an existing script file; the first that fits consumes it. Actions
 * are queued in the order given, while for single values a later switch replaces an earlier one.
 * Refused values don't stop the parsing but collect in Errors, which the caller has to look at.
 */
#include "run/CommandLine.h"

#include "platform/FileHelpers.h"
#include "shell/TDMBase.h"
#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// What a switch does with its parameter: the text as written and
// upper-cased.
using TApply = void (*)(TCommandLine& line, const QString& written, const QString& upper);

// One row of the switch table. The parser handles Action and ListFormat itself and then calls
// Apply if there is one, so a row may combine all three.
struct TSwitch {
    const char* Name;     // with its "/"; a name ending in "=" takes a value
    bool Whole;           // the whole parameter, else its first characters
    TCommandAction Action;
    int ListFormat;       // -1: unchanged
    TApply Apply;
};

// Cuts by the length of name without comparing, so the text must already be known to start with
// it. That holds for both the written and the upper-cased form.
QString ValueOf(const QString& text, const char* name)
{
    return text.mid(qsizetype(qstrlen(name)));
}

// Only records the message; the field keeps its default or the value of an earlier, valid switch.
// The written form is used so that the user sees the value as typed.
void RefuseValue(TCommandLine& line, const char* name, const QString& written)
{
    line.Errors << QStringLiteral("Invalid value <") + ValueOf(written, name) + QStringLiteral("> of the switch ")
            + QLatin1String(name);
}

void ApplyRange(TCommandLine& line, const QString& written, const QString& upper)
{
    const QString range = ValueOf(upper, "/RANGE=").trimmed();
    // Braces and "$" are refused separately, even in a range that IsValidRange accepts.
    if (!IsValidRange(range) || HasBraces(range) || range.contains(QLatin1Char('$')))
        RefuseValue(line, "/RANGE=", written);
    else
        line.Range = range;
}

// 0 keeps the deck's own DPI.
void ApplyDpi(TCommandLine& line, const QString& written, const QString& upper)
{
    int dpi = 0;
    if (TryStrToInt(ValueOf(upper, "/DPI=").trimmed(), dpi) && dpi >= 0)
        line.Dpi = dpi;
    else
        RefuseValue(line, "/DPI=", written);
}

void ApplyOversample(TCommandLine& line, const QString& written, const QString& upper)
{
    double factor = 0;
    // Zero and negative factors are refused, and isfinite also keeps out infinity, which would
    // pass the test for greater than 0.
    if (TryDotStrToFloat(ValueOf(upper, "/OVERSAMPLE=").trimmed(), factor) && factor > 0 && std::isfinite(factor))
        line.Oversample = factor;
    else
        RefuseValue(line, "/OVERSAMPLE=", written);
}

// The characters a file name here loses: they are left out of an output
// name.
bool HoldsLostCharacters(const QString& name)
{
    return SafeFileName(name, true) != name.trimmed();
}

// /OUTPUT=: a folder, or a folder and a file name. A path that names a
// folder, ends with "/" or has no extension is a folder.
void ApplyOutput(TCommandLine& line, const QString& written, const QString&)
{
    const QString given = ValueOf(written, "/OUTPUT=");
    const QString path = SafeOutputPath(given);
    // Lost characters are only a note here, since the output can still go to the shortened name;
    // the switch takes effect all the same.
    if (HoldsLostCharacters(given))
        line.Notes << QStringLiteral("The characters * ? \" < > are left out of the output name <") + given
                + QStringLiteral(">: the output goes to <") + path + QLatin1Char('>');
    // Set before the test for an empty path, so that a bare "/OUTPUT=" still counts as given, with
    // folder and file name both empty.
    line.OutputGiven = true;
    if (path.isEmpty()) {
        line.OutputFolder.clear();
        line.OutputFileName.clear();
        return;
    }
    const QString full = FullPath(path);
    const QFileInfo info(full);
    // For a path that doesn't exist yet the extension decides: "out/cards" is a folder,
    // "out/cards.pdf" is the file cards.pdf in the folder out. An existing folder named "v1.2"
    // stays a folder despite its suffix.
    if (path.endsWith(QLatin1Char('/')) || info.isDir() || info.suffix().isEmpty()) {
        line.OutputFolder = WithTrailingSlash(full);
        // Cleared so that no file name of an earlier /OUTPUT= is left combined with this folder.
        line.OutputFileName.clear();
    } else {
        line.OutputFolder = WithTrailingSlash(info.absolutePath());
        line.OutputFileName = info.fileName();
    }
}

// /EXPORTTTS=: a save file that is missing or read-only is the export's
// failure, said when it runs.
void ApplyExportTts(TCommandLine& line, const QString& written, const QString&)
{
    // Without the characters it would lose, the name could be another
    // file, which the export would then rewrite.
    if (HoldsLostCharacters(ValueOf(written, "/EXPORTTTS="))) {
        line.Errors << QStringLiteral("Invalid character (one of * ? \" < >) in the save file name <")
                + ValueOf(written, "/EXPORTTTS=") + QStringLiteral("> of the switch /EXPORTTTS=");
        // Leaves before the action is queued, so a refused name adds no export and doesn't turn on
        // batch mode by itself.
        return;
    }
    const QString file = FullPath(SafeOutputPath(ValueOf(written, "/EXPORTTTS=")));
    line.TtsFile = file;
    // Queued here rather than through the table row, whose action is None, because the parser
    // would queue a row's action even when the name is refused. The export still keeps its place
    // among the other actions.
    line.Actions.push_back(TCommandAction::ExportTts);
    line.Batch = true;
}

// Names must be in upper case, as they are compared with the upper-cased argument. Rows marked
// true need an exact match, which keeps /CREATEPDF from catching /CREATEPDFA. Rows marked false
// match by prefix and the first one wins, so a new prefix must not hide a longer name below it.
const TSwitch kSwitches[] = {
    {"/EXEC", true, TCommandAction::Exec, -1, nullptr},
    {"/CYCLEBUILD", true, TCommandAction::Exec, -1, [](TCommandLine& l, const QString&, const QString&) { l.Cycle = true; }},
    {"/CREATEBMP", true, TCommandAction::CreateBmp, 0, nullptr},
    {"/CREATEJPG", true, TCommandAction::CreateJpg, 1, nullptr},
    {"/CREATEPNG", true, TCommandAction::CreatePng, 2, nullptr},
    {"/CREATEGIF", true, TCommandAction::CreateGif, 3, nullptr},
    {"/CREATEGIFA", true, TCommandAction::CreateGifA, 3, nullptr},
    {"/CREATETIF", true, TCommandAction::CreateTif, 4, nullptr},
    {"/CREATETIFCMYK", true, TCommandAction::CreateTifCmyk, 5, nullptr},
    {"/CREATEPDF", true, TCommandAction::CreatePdf, 6, nullptr},
    {"/CREATEPDFA", true, TCommandAction::CreatePdfA, 7, nullptr},
    {"/PRINT", true, TCommandAction::Print, 8, nullptr},
    {"/SAVECANVAS", true, TCommandAction::Canvas, -1, nullptr},
    {"/LIST", true, TCommandAction::None, -1, [](TCommandLine& l, const QString&, const QString&) { l.List = true; }},
    {"/NOPDFDIAG", true, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString&) { l.NoPdfDialog = true; }},
    {"/NOINISAVE", true, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString&) { l.NoIniSave = true; }},
    {"/RANGE=", false, TCommandAction::None, -1, ApplyRange},
    {"/OUTPUT=", false, TCommandAction::None, -1, ApplyOutput},
    {"/EXPORTTTS=", false, TCommandAction::None, -1, ApplyExportTts},
    {"/DPI=", false, TCommandAction::None, -1, ApplyDpi},
    {"/OVERSAMPLE=", false, TCommandAction::None, -1, ApplyOversample},
    {"/NAME=", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString& u) { l.NameLabel = ValueOf(u, "/NAME="); }},
    {"/ID=", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString& u) {
         // The flag tells "/ID=" with an empty value from a command line without the switch; the
         // text alone could not.
         l.IdGiven = true;
         l.InstanceId = ValueOf(u, "/ID=");
     }},
    {"/AUTOMONO", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString&) { l.AutoMono = true; }},
    {"/AUTOCOLOR", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString&) { l.AutoColor = true; }},
    {"/AUTOINV", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString&) { l.AutoInv = true; }},
    {"/PNGTRANS=", false, TCommandAction::None, -1,
     [](TCommandLine& l, const QString&, const QString& u) { l.PngTransparency = ValueOf(u, "/PNGTRANS="); }},
};

// The result points into the static table, so it stays valid and must not be freed; null means
// that no row matches.
const TSwitch* FindSwitch(const QString& upper)
{
    for (const TSwitch& row : kSwitches) {
        const QLatin1String name(row.Name);
        if (row.Whole ? upper == name : upper.startsWith(name))
            return &row;
    }
    return nullptr;
}

// "/name=value" with the name in square brackets or parentheses.
bool SplitOverride(const QString& argument, TCommandOverride& result)
{
    if (!argument.startsWith(QLatin1Char('/')))
        return false;
    // The first "=" separates, so the value may hold more of them: "/[cards]=a=b" gives the name
    // "[cards]" and the value "a=b".
    const qsizetype equal = argument.indexOf(QLatin1Char('='));
    if (equal < 0)
        return false;
    const QString name = argument.mid(1, equal - 1);
    // An empty name in its brackets names nothing.
    if (name.size() < 3)
        return false;
    // Both brackets must be of the same kind. They stay part of the name, and ParseCommandLine
    // reads the first one to choose between the label and section lists.
    const bool label = name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']');
    const bool section = name.front() == QLatin1Char('(') && name.back() == QLatin1Char(')');
    if (!label && !section)
        return false;
    result = {name, argument.mid(equal + 1)};
    return true;
}

} // namespace

bool IsHideSwitch(const QString& argument)
{
    // Hiding is the only switch also accepted with a leading "-"; it is kept out of the table,
    // whose names all begin with "/".
    return argument.compare(QLatin1String("/HIDE"), Qt::CaseInsensitive) == 0
        || argument.compare(QLatin1String("-HIDE"), Qt::CaseInsensitive) == 0;
}

// Tells whether the parser would take the argument as a switch, not whether its value is valid:
// "/DPI=abc" gives true. A script file gives false.
bool IsCommandSwitch(const QString& argument)
{
    TCommandOverride ignored;
    return IsHideSwitch(argument) || FindSwitch(argument.toUpper()) != nullptr || SplitOverride(argument, ignored);
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    for (const QString& argument : arguments) {
        if (IsHideSwitch(argument)) {
            line.Hide = true;
            continue;
        }
        const QString upper = argument.toUpper();
        // Switches are tried before files because an absolute path starts with "/" too.
        // "/decks/a.txt" matches no row and has no bracketed name, so it falls through to the file
        // test.
        if (const TSwitch* row = FindSwitch(upper)) {
            // Rows with None only set options; any other action also makes this a batch run.
            if (row->Action != TCommandAction::None) {
                line.Actions.push_back(row->Action);
                line.Batch = true;
            }
            // The last switch that has a format wins: "/CREATEPNG /PRINT" queues both actions and
            // leaves ListFormat at 8.
            if (row->ListFormat >= 0)
                line.ListFormat = row->ListFormat;
            // Both forms are passed because paths must keep their case, while values such as the
            // range are read from the upper-cased text.
            if (row->Apply)
                row->Apply(line, argument, upper);
            continue;
        }
        TCommandOverride override;
        if (SplitOverride(argument, override)) {
            (override.Name.front() == QLatin1Char('[') ? line.LabelOverrides : line.SectionOverrides)
                .push_back(override);
            continue;
        }
        // Any other argument naming an existing file is the script.
        const QFileInfo file(argument);
        // Stored as an absolute path, so a later change of the current directory doesn't affect
        // it. With several files the last one counts; an argument that names no file changes
        // nothing.
        if (!argument.isEmpty() && file.isFile())
            line.ScriptFile = QDir::cleanPath(file.absoluteFilePath());
    }
    return line;
}

// Switches that were not given leave their settings untouched, so the values already loaded stay
// in force. It must run before the script is validated or built for the overrides to count there.
void ApplyCommandLineSettings(const TCommandLine& line, TDMBase& settings)
{
    if (line.NoPdfDialog)
        settings.PdfCancelDialog = false;
    if (line.NoIniSave)
        settings.NoIniSave = true;
    // Tested by the flag, not by the text, so an empty identifier is passed on as well.
    if (line.IdGiven)
        settings.SetInstanceId(line.InstanceId);
    // Handed over in the order of the command line, with the brackets still around the names.
    for (const TCommandOverride& entry : line.LabelOverrides)
        settings.AddLabelOverride(entry.Name, entry.Value);
    for (const TCommandOverride& entry : line.SectionOverrides)
        settings.AddSectionOverride(entry.Name, entry.Value);
}
