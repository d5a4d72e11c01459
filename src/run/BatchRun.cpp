#include "run/BatchRun.h"

#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "output/AnimatedGif.h"
#include "output/CardImageFiles.h"
#include "output/DeckPdfOutput.h"
#include "output/PagePrinter.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "platform/FileHelpers.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"

#include <QFileInfo>

namespace {

TBatchOutcome Failed(const QString& error, bool close)
{
    TBatchOutcome outcome;
    outcome.Close = close;
    outcome.ExitStatus = 1;
    outcome.Error = error;
    return outcome;
}

QString ScriptBase(const TCommandLine& line)
{
    return QFileInfo(line.ScriptFile).completeBaseName();
}

bool SaveImages(TImageType type, const TCommandLine& line, TScriptSession& session, QString& error)
{
    TCardImageOptions options;
    options.Type = type;
    // A child of a build over several processes writes its card files
    // where its parent waits for them.
    const TChildOrders orders = session.Settings().InstanceId.isEmpty() ? TChildOrders() : ChildOrders();
    options.OutputFolder = orders.CardFolder.isEmpty() ? line.OutputFolder : orders.CardFolder;
    options.Target = options.OutputFolder;
    options.NameLabel = line.NameLabel;
    options.PngTransparency = line.PngTransparency;
    const TCardImageResult result = SaveCardImageFiles(session.Deck(), session.Log(), options);
    if (result.Failed.isEmpty())
        return true;
    error = QStringLiteral("Unable to create <") + result.Failed.first() + QLatin1Char('>');
    return false;
}

bool SavePdf(bool pdfA, const TCommandLine& line, TScriptSession& session, QString& error)
{
    QStringList created;
    if (!MakeFolderPath(line.OutputFolder, created)) {
        error = QStringLiteral("Unable to create <") + line.OutputFolder + QLatin1Char('>');
        return false;
    }
    const QString name = line.OutputFileName.isEmpty() ? ScriptBase(line) : QFileInfo(line.OutputFileName).completeBaseName();
    const QString file = line.OutputFolder + name + QStringLiteral(".pdf");
    TPdfOptions options = MainWindowPdfOptions(session.Deck());
    options.Title = ScriptBase(line);
    options.PdfA = pdfA;
    options.OpenAfter = false;
    const TPageReport report(session.Deck());
    if (ExportPdf(report, file, options))
        return true;
    error = QStringLiteral("Unable to create <") + file + QLatin1Char('>');
    return false;
}

bool SaveGifAnimation(const TCommandLine& line, TScriptSession& session, QString& error)
{
    // Beside the script, whatever the output folder.
    const QFileInfo script(line.ScriptFile);
    const QString file = script.absolutePath() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral(".gif");
    if (SaveAnimatedGif(session.Deck(), file, StoredAnimatedGifOptions()))
        return true;
    error = QStringLiteral("Unable to create <") + file + QLatin1Char('>');
    return false;
}

} // namespace

bool RunQueuedAction(TCommandAction action, const TCommandLine& line, TScriptSession& session, QString& error)
{
    switch (action) {
    case TCommandAction::None:
    case TCommandAction::Exec:
        return true;
    case TCommandAction::Print: {
        const TPageReport report(session.Deck());
        if (PrintOnPrinter(report))
            return true;
        error = QStringLiteral("The deck was not printed");
        return false;
    }
    case TCommandAction::CreateBmp: return SaveImages(TImageType::Bmp, line, session, error);
    case TCommandAction::CreateJpg: return SaveImages(TImageType::Jpg, line, session, error);
    case TCommandAction::CreatePng: return SaveImages(TImageType::Png, line, session, error);
    case TCommandAction::CreateGif: return SaveImages(TImageType::Gif, line, session, error);
    case TCommandAction::CreateTif: return SaveImages(TImageType::TiffRgb, line, session, error);
    case TCommandAction::CreateTifCmyk: return SaveImages(TImageType::TiffCmyk, line, session, error);
    case TCommandAction::CreatePdf: return SavePdf(false, line, session, error);
    case TCommandAction::CreatePdfA: return SavePdf(true, line, session, error);
    case TCommandAction::CreateGifA: return SaveGifAnimation(line, session, error);
    case TCommandAction::Canvas:
        error = QStringLiteral("Saving the canvas is not available yet");
        return false;
    case TCommandAction::ExportTts:
        error = QStringLiteral("The Tabletop Simulator export is not available yet");
        return false;
    }
    return true;
}

TBatchOutcome RunCommandLine(const TCommandLine& given, TScriptSession& session)
{
    TCommandLine line = given;
    ApplyCommandLineSettings(line, session.Settings());
    TDeck& deck = session.Deck();
    if (line.OutputGiven)
        deck.OutputFolder = line.OutputFolder;
    if (line.ScriptFile.isEmpty())
        return Failed(QStringLiteral("No script: name an existing script file"), false);
    if (line.OutputFolder.isEmpty())
        line.OutputFolder = WithTrailingSlash(QFileInfo(line.ScriptFile).absolutePath());

    if (line.List)
        return Failed(QStringLiteral("Script lists are not available yet"), true);
    const TChildOrders orders = session.Settings().InstanceId.isEmpty() ? TChildOrders() : ChildOrders();
    if (!session.LoadScript(line.ScriptFile, orders.LinesFile))
        return Failed(QStringLiteral("I can't load the deck file <") + line.ScriptFile + QLatin1Char('>'), false);
    if (line.AutoMono || line.AutoColor || line.AutoInv)
        return Failed(QStringLiteral("The automatic layout is not available yet"), true);
    if (!line.Batch)
        return {};

    // An invalid deck is not built: what it would draw is not what the
    // script says.
    if (!session.Validate())
        return Failed(QStringLiteral("Deck not valid: ") + line.ScriptFile, false);
    if (!line.Range.isEmpty()) {
        deck.RenderRange = line.Range;
        deck.CardStore.SetFilterRange(line.Range);
    }
    if (line.Dpi != 0)
        deck.Dpi = line.Dpi;
    if (line.Oversample != 1.0)
        deck.Oversample = line.Oversample;
    session.BuildDeck();
    if (!deck.BuildComplete)
        return Failed(QStringLiteral("The build did not complete: ") + line.ScriptFile, false);
    // The build starts from an unfiltered store; the outputs see the range.
    if (!line.Range.isEmpty())
        deck.CardStore.SetFilterRange(line.Range);

    TBatchOutcome outcome;
    for (const TCommandAction action : line.Actions) {
        QString error;
        if (!RunQueuedAction(action, line, session, error)) {
            session.Log().Add(error);
            if (outcome.Error.isEmpty())
                outcome.Error = error;
            outcome.ExitStatus = 1;
        }
    }
    deck.SetModified(false);
    outcome.Close = true;
    return outcome;
}
