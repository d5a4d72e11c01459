// FOLDER, LOG, TAG and QUILLOR: card-level directives that reach outside the
// card. FOLDER moves the deck's working folder, LOG appends a line to a file
// (or to the log) or deletes the file, TAG gives the card a named number,
// and QUILLOR runs another script in a second instance of the program.
#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "engine/handlers/SaveHandlers.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Formatting.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace {

// A QUILLOR instance that is waited for may run this long.
constexpr int kQuillorTimeLimitMs = 60 * 60 * 1000;
constexpr int kQuillorPollMs = 100;

QString ScriptFolder(const TCardContext& context)
{
    const QString script = NormalizeSeparators(context.Script().FileName);
    return script.isEmpty() ? context.Run().Folder() : WithTrailingSlash(QFileInfo(script).absolutePath());
}

// The line's range holds the card; LOG and TAG have no forced mode.
bool CardInLineRange(TCardContext& context, const TDirectiveCall& call)
{
    return CardInRange(context.ResolvedRange(call), context.Card(), context.Run().RangeLimit);
}

// A parameter for the card: its sequence value, braces expanded, and the
// sequence value again of what the braces gave.
QString ValueForCard(TCardContext& context, const TDirectiveCall& call, TSlot n)
{
    return context.Pick(call, context.Value(call, n));
}

// A text for the card: its sequence value, braces expanded with character
// codes decoded, and the sequence value again of what that gave. The quotes
// around it went with the line's split; those left belong to the text.
QString TextForCard(TCardContext& context, const TDirectiveCall& call, TSlot n)
{
    return context.Pick(call, context.Run().ExpandBraces(context.SequenceValue(call, n), true));
}

// The colour text with its letters resolved as the colour parser resolves
// them (L and I of the last colour, Z Y X W V of the registers, H a random
// digit), kept as text; the last colour stays as it is.
QString ResolveColorLetters(TCardContext& context, const QString& text)
{
    TCardRun& run = context.Run();
    const QString* registers[] = {&run.ColorRegisterZ, &run.ColorRegisterY, &run.ColorRegisterX,
                                  &run.ColorRegisterW, &run.ColorRegisterV};
    static const QString letters = QStringLiteral("ZYXWV");
    QString resolved = text;
    for (int i = 1; i <= 6 && i < text.size(); ++i) {
        const QChar letter = text[i];
        QChar digit = letter;
        const qsizetype reg = letters.indexOf(letter);
        if (letter == QLatin1Char('L') || letter == QLatin1Char('I')) {
            if (run.LastColor.size() > i)
                digit = letter == QLatin1Char('L') ? run.LastColor[i] : InvertHexDigit(run.LastColor[i]);
        } else if (reg >= 0 && registers[reg]->size() > i) {
            digit = (*registers[reg])[i];
        }
        if (digit == QLatin1Char('H'))
            digit = RandomHexDigit(run.Random);
        resolved[i] = digit;
    }
    return resolved;
}

// Every "#" and the six characters after it, their colour letters resolved.
QString ExpandColorsInText(TCardContext& context, const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char('#') || i + 7 > text.size()) {
            result += text[i++];
            continue;
        }
        result += ResolveColorLetters(context, text.mid(i, 7));
        i += 7;
    }
    return result;
}

bool CmdFolder(TCardContext& context, const TDirectiveCall& call)
{
    QString folder = NormalizeSeparators(Unquote(context.Param(call, Slot::Folder).trimmed()));
    if (folder.isEmpty())
        return true;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Relative names are taken from the script's folder; the process's
    // current directory is never changed. What came from linked data stays
    // where the line's own text put it.
    const QString refusal
        = ResolveOutputPath(folder, ScriptFolder(context), LinkedDataPart(context, call, Slot::Folder)).Refusal;
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        context.Run().FailedOutputs.append(refusal);
        return true;
    }
    const QFileInfo resolved(ResolveScriptPath(ScriptFolder(context), folder));
    if (resolved.isDir())
        context.Run().FolderOverride = (WithTrailingSlash(QDir::cleanPath(resolved.absoluteFilePath())));
    return true;
}

bool CmdLog(TCardContext& context, const TDirectiveCall& call)
{
    if (context.Run().SingleCardBuild || !CardInLineRange(context, call))
        return true;
    // The name is read as every text of a line: the quotes went with the
    // line's split, codes are decoded and braces expanded.
    const QString name = SafeOutputPath(TextForCard(context, call, Slot::FileName));
    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty()) {
        context.Report(call, refusal);
        context.Run().FailedOutputs.append(refusal);
        return true;
    }
    // A name without folder goes to the deck's working folder; what came
    // from linked data stays where the line's own text put it.
    QString file;
    if (!name.isEmpty()) {
        const TOutputPath output = ResolveOutputPath(name, context.Run().Folder(), LinkedDataPart(context, call, Slot::FileName));
        if (!output.Refusal.isEmpty()) {
            context.Report(call, output.Refusal);
            context.Run().FailedOutputs.append(output.Refusal);
            return true;
        }
        file = output.Path;
    }
    if (!context.Has(call, Slot::String)) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            QFile::remove(file);
        return true;
    }
    QString text = ExpandColorsInText(context, TextForCard(context, call, Slot::String));
    if (text.compare(QLatin1String("Quillor.log"), Qt::CaseInsensitive) == 0)
        text = context.Log().GetText();
    if (file.isEmpty()) {
        context.Log().AddWithPrefix(text, QString());
        return true;
    }
    // The file's lines with the text as a new last line; a file that exists
    // but cannot be read is not replaced.
    QString contents;
    QString reason;
    bool written = !QFileInfo::exists(file) || ReadTextFile(file, contents);
    if (!written)
        reason = QStringLiteral("it cannot be read");
    if (!contents.isEmpty() && !contents.endsWith(QLatin1Char('\n')))
        contents += QLatin1Char('\n');
    contents += text + QLatin1Char('\n');
    QStringList created;
    written = written && MakeFolderPath(QFileInfo(file).absolutePath(), created, &reason);
    if (written) {
        TReplacingFile out(file);
        const QByteArray bytes = contents.toUtf8();
        written = out.Open() && out.Device().write(bytes) == bytes.size() && out.Commit();
        if (!written)
            reason = out.Reason();
    }
    if (!written) {
        // The build ends here, as a failed write of the system would end it.
        const QString message = QStringLiteral("Unable to write the LOG file <") + file + QStringLiteral(">: ") + reason;
        context.Report(call, message);
        context.Run().FailedOutputs.append(message);
        context.Run().Building = false;
    }
    return true;
}

bool CmdTag(TCardContext& context, const TDirectiveCall& call)
{
    if (!CardInLineRange(context, call))
        return false;
    const QString name = Unquote(context.Value(call, Slot::Tag)).trimmed();
    double value = 0;
    if (context.Has(call, Slot::Number) && !TryDotStrToFloat(Unquote(ValueForCard(context, call, Slot::Number)).trimmed(), value))
        value = 0;
    context.Run().SetCardTag(context.Card(), name, value);
    return true;
}

QString QuillorOutputSwitch(const QString& output)
{
    static const std::pair<const char*, const char*> switches[] = {
        {"BMP", "/CREATEBMP"}, {"JPG", "/CREATEJPG"}, {"PNG", "/CREATEPNG"}, {"GIF", "/CREATEGIF"},
        {"GIFA", "/CREATEGIFA"}, {"TIF", "/CREATETIF"}, {"PDF", "/CREATEPDF"},
    };
    const QString key = output.trimmed().toUpper();
    for (const auto& [name, flag] : switches) {
        if (key == QLatin1String(name))
            return QLatin1String(flag);
    }
    return QStringLiteral("/EXEC");
}

// "/[name]=value" or "/(name)=value" for every "|" item holding "=".
void AddOverrides(TCardContext& context, const QString& items, QChar open, QChar close, QStringList& arguments)
{
    for (const QString& raw : items.split(QLatin1Char('|'))) {
        const QString item = context.Run().ExpandBraces(raw, false);
        const qsizetype equal = item.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        arguments << QLatin1Char('/') + open + item.left(equal) + close + QLatin1Char('=') + item.mid(equal + 1);
    }
}

bool CmdQuillor(TCardContext& context, const TDirectiveCall& call)
{
    const QString runRange = context.Has(call, Slot::Range.Nth(2)) ? context.Run().ResolveRange(context.Param(call, Slot::Range.Nth(2))) : QStringLiteral("0");
    if (!CardInRange(runRange, context.Card(), context.Run().RangeLimit))
        return true;

    // The names are read as every text of a line: the quotes went with the
    // line's split, codes are decoded and braces expanded; as file names,
    // they lose their double quotes.
    const auto name = [&](TSlot n) {
        return context.Run().ExpandBraces(context.Param(call, n), true).remove(QLatin1Char('"')).trimmed();
    };
    QString source = name(Slot::Source);
    const bool wait = !source.startsWith(QLatin1Char('*'));
    if (!wait)
        source = source.mid(1).trimmed();
    source = NormalizeSeparators(source);
    const QString current = context.Script().FileName;
    if (source.isEmpty() || QFileInfo(source).fileName() == QFileInfo(current).fileName())
        return true;

    // The second instance takes its script as a path that no switch can be
    // mistaken for, and never one of the scripts it runs inside.
    const QString script = FullPath(source, ScriptFolder(context));
    QStringList chain = QuillorChain();
    if (!current.isEmpty())
        chain << ComparablePath(current);
    if (chain.contains(ComparablePath(script))) {
        context.Report(call, QStringLiteral("QUILLOR: the script <") + script
                                 + QStringLiteral("> already runs in this chain of scripts"));
        return true;
    }
    if (chain.size() >= QuillorChainLimit) {
        context.Report(call, QStringLiteral("QUILLOR: more than ") + QString::number(QuillorChainLimit)
                                 + QStringLiteral(" scripts in a chain <") + script + QLatin1Char('>'));
        return true;
    }
    chain << ComparablePath(script);

    QStringList arguments{script};
    arguments << (context.Has(call, Slot::Output) ? QuillorOutputSwitch(Unquote(context.Param(call, Slot::Output))) : QStringLiteral("/EXEC"));
    if (context.Has(call, Slot::Path))
        arguments << QStringLiteral("/OUTPUT=") + name(Slot::Path);
    if (context.Has(call, Slot::Dpi) && !context.Param(call, Slot::Dpi).trimmed().isEmpty())
        arguments << QStringLiteral("/DPI=") + context.Run().ExpandBraces(Unquote(context.Param(call, Slot::Dpi)), false);
    if (context.Has(call, Slot::Oversample) && !context.Param(call, Slot::Oversample).trimmed().isEmpty())
        arguments << QStringLiteral("/OVERSAMPLE=") + context.Run().ExpandBraces(Unquote(context.Param(call, Slot::Oversample)), false);
    if (context.Has(call, Slot::Range))
        arguments << QStringLiteral("/RANGE=") + context.Run().ExpandBraces(Unquote(context.Param(call, Slot::Range)), false);
    if (context.Has(call, Slot::Parameters))
        AddOverrides(context, Unquote(context.Param(call, Slot::Parameters)), QLatin1Char('['), QLatin1Char(']'), arguments);
    if (context.Has(call, Slot::Sections))
        AddOverrides(context, Unquote(context.Param(call, Slot::Sections)), QLatin1Char('('), QLatin1Char(')'), arguments);
    arguments << QStringLiteral("/HIDE") << QStringLiteral("/NOPDFDIAG") << QStringLiteral("/NOINISAVE");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    SetQuillorChain(environment, chain);
    QProcess process;
    process.setProgram(ProgramExecutable());
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    // Relative output paths are taken from the script's folder.
    process.setWorkingDirectory(ScriptFolder(context));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!wait) {
        if (!process.startDetached())
            context.Report(call, QStringLiteral("QUILLOR: unable to start <") + process.program() + QLatin1Char('>'));
        return true;
    }
    process.start();
    if (!process.waitForStarted()) {
        context.Report(call, QStringLiteral("QUILLOR: unable to start <") + process.program() + QLatin1Char('>'));
        return true;
    }
    // Cancel ends the wait and the second instance with it.
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(kQuillorPollMs)) {
        context.Host().ProcessEvents();
        if (!context.Run().Building || clock.elapsed() > kQuillorTimeLimitMs) {
            process.kill();
            process.waitForFinished();
            context.Report(call, QStringLiteral("QUILLOR: <") + script + QStringLiteral("> stopped"));
            return true;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        context.Report(call, QStringLiteral("QUILLOR: <") + script + QStringLiteral("> ended with status ")
                                 + QString::number(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1));
    return true;
}

} // namespace

void RegisterProgramHandlers(THandlerTable& table)
{
    table.Set(Cmd::FOLDER, CmdFolder, {Slot::Folder});
    table.Set(Cmd::LOG, CmdLog, {Slot::FileName, Slot::String});
    table.Set(Cmd::TAG, CmdTag, {Slot::Tag, Slot::Number});
    table.Set(Cmd::QUILLOR, CmdQuillor,
              {Slot::Source, Slot::Output, Slot::Path, Slot::Dpi, Slot::Oversample, Slot::Range, Slot::Parameters,
               Slot::Sections, Slot::Range.Nth(2)});
}
