/*
 * Runs a list of deck scripts one after the other and writes one kind of output for each. The list
 * file becomes full paths, and each path that is a file is loaded, validated, built and written
 * through the session the caller's function returns for it. The steps depend on each other: output
 * is written from the session's deck, so it follows a completed build. A failed load or a failed
 * output lets the run go on, while an invalid deck or an incomplete build ends it.
 */
#include "run/ScriptList.h"

#include "deck/TDeck.h"
#include "output/CardImageFiles.h"
#include "platform/FileHelpers.h"
#include "run/BatchRun.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

#include <iterator>

namespace {

// ElapsedText is given the time as a fraction of a day: 43200000 ms become 0.5.
constexpr double kMillisecondsPerDay = 86400000.0;

struct TOutputRow {
    TListOutput Output;
    bool Image;
    TImageType Type;
};

const TOutputRow kImageOutputs[] = {
    {TListOutput::Bmp, true, TImageType::Bmp},      {TListOutput::Jpg, true, TImageType::Jpg},
    {TListOutput::Png, true, TImageType::Png},      {TListOutput::Gif, true, TImageType::Gif},
    {TListOutput::Tif, true, TImageType::TiffRgb},  {TListOutput::TifCmyk, true, TImageType::TiffCmyk},
};

bool WriteOutput(TListOutput output, const QString& script, bool numberByCount, TScriptSession& session,
                 QString& error)
{
    const QFileInfo info(script);
    // Only the last extension is dropped, so "deck.v2.txt" gives "deck.v2.pdf" in the script's own
    // folder.
    const QString withoutExtension = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    switch (output) {
    case TListOutput::None: return true;
    case TListOutput::Printer: return PrintDeck(session, error);
    case TListOutput::Pdf:
    case TListOutput::PdfA:
        return WriteDeckPdf(session, withoutExtension + QStringLiteral(".pdf"), info.completeBaseName(),
                            output == TListOutput::PdfA, error);
    default: break;
    }
    // The image formats differ only in the type handed on, so a table row picks it. An output
    // without a row writes nothing and counts as success.
    for (const TOutputRow& row : kImageOutputs) {
        if (row.Output != output)
            continue;
        TCardImageOptions options;
        options.Type = row.Type;
        options.Target = script;
        options.NumberByCount = numberByCount;
        return WriteCardImages(session, options, error);
    }
    return true;
}

} // namespace

TListOutput ListOutputOfCode(int code)
{
    // The order is that of the command line codes, not of the enum: code 0 is BMP, while the enum
    // value 0 is the printer. A cast would therefore choose wrongly, and codes such as -1 or 9
    // must be caught before indexing.
    static const TListOutput kByCode[] = {TListOutput::Bmp, TListOutput::Jpg, TListOutput::Png,
                                          TListOutput::Gif, TListOutput::Tif, TListOutput::TifCmyk,
                                          TListOutput::Pdf, TListOutput::PdfA, TListOutput::Printer};
    return code >= 0 && code < int(std::size(kByCode)) ? kByCode[code] : TListOutput::None;
}

QStringList ReadScriptList(const QString& listFile)
{
    QString text;
    if (!ReadTextFile(listFile, text))
        return {};
    return ScriptListPaths(text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))),
                           QFileInfo(listFile).absolutePath());
}

QStringList ScriptListPaths(const QStringList& lines, const QString& folder)
{
    QStringList scripts;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A full path passes unchanged through absoluteFilePath, and cleanPath resolves the dots:
        // "../decks/a.txt" in a list in "/home/lists" becomes "/home/decks/a.txt".
        if (!line.isEmpty())
            scripts << QDir::cleanPath(QDir(folder).absoluteFilePath(NormalizeSeparators(line)));
    }
    return scripts;
}

TScriptListRun RunScriptList(const QStringList& scripts, TListOutput output, const TListSessionFor& sessionFor,
                             bool numberByCount)
{
    TScriptListRun run;
    QElapsedTimer clock;
    clock.start();
    for (const QString& script : scripts) {
        if (!QFileInfo(script).isFile())
            continue;
        TScriptSession& session = sessionFor(script);
        if (!session.LoadScript(script))
            continue;
        // An invalid deck is not built, as Build deck stays disabled for it.
        const bool valid = session.Validate();
        if (valid)
            session.BuildDeck();
        // The completion flag is read only after a build in this round; for an invalid deck the
        // first test already ends the run.
        if (!valid || !session.Deck().Run.BuildComplete) {
            run.Stopped = true;
            break;
        }
        // Counted before the output is written, so a script may be among the built ones and still
        // add an entry to Failed.
        ++run.Built;
        // What the script's own output lines could not write counts too.
        run.Failed << session.Deck().Run.FailedOutputs;
        QString error;
        if (!WriteOutput(output, script, numberByCount, session, error)) {
            session.Log().Add(error);
            run.Failed << error;
        }
    }
    run.Message = QStringLiteral("List completed (") + ElapsedText(double(clock.elapsed()) / kMillisecondsPerDay)
        + QLatin1Char(')');
    return run;
}

TScriptListRun RunListFile(const QString& listFile, TListOutput output, TScriptSession& session, bool numberByCount)
{
    const bool exists = QFileInfo(listFile).isFile();
    // A list file that is missing runs as an empty list, so the completion message still appears
    // and ListRead tells the difference. Every script shares the one session, each load replacing
    // the script before it.
    TScriptListRun run = RunScriptList(exists ? ReadScriptList(listFile) : QStringList(), output,
                                       [&session](const QString&) -> TScriptSession& { return session; }, numberByCount);
    run.ListRead = exists;
    session.Log().Add(run.Message);
    return run;
}
