#include "run/BatchRun.h"

#include "deck/TDeck.h"
#include "deck/TSectionsView.h"
#include "engine/ChildRuns.h"
#include "output/AnimatedGif.h"
#include "output/CardImageFiles.h"
#include "output/DeckPdfOutput.h"
#include "output/PagePrinter.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "output/TtsExport.h"
#include "platform/BitmapLimits.h"
#include "platform/FileHelpers.h"
#include "platform/ParallelJobs.h"
#include "run/AutoLayout.h"
#include "run/ScriptList.h"
#include "run/ScriptListView.h"
#include "run/ScriptSession.h"
#include "platform/IniAccess.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/NumberText.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

TBatchOutcome Failed(const QString& error, bool close)
{
    TBatchOutcome outcome;
    outcome.Close = close;
    outcome.ExitStatus = 1;
    outcome.Error = error;
    return outcome;
}

// The validation refuses a card or canvas past the largest bitmap before
// /DPI= and /OVERSAMPLE= take the place of the script's values: the same
// bound on the sizes they give, naming the switches.
QString SwitchedSizeRefusal(const TDeck& deck, const TCommandLine& line)
{
    if (line.Dpi == 0 && line.Oversample == 1.0)
        return QString();
    QStringList switches;
    if (line.Dpi != 0)
        switches << QStringLiteral("/DPI=") + QString::number(line.Dpi);
    if (line.Oversample != 1.0)
        switches << QStringLiteral("/OVERSAMPLE=") + FloatToStr(line.Oversample);
    const struct {
        const char* What;
        int Width;
        int Height;
    } surfaces[] = {{"card", deck.Script().OversampledCardWidth(), deck.Script().OversampledCardHeight()},
                    {"canvas", deck.Script().OversampledCanvasWidth(), deck.Script().OversampledCanvasHeight()}};
    for (const auto& surface : surfaces) {
        if (BitmapTooLarge(surface.Width, surface.Height))
            return QStringLiteral("With %1 the %2 is too large: %3 x %4 pixels, more than the program can hold")
                .arg(switches.join(QLatin1Char(' ')), QLatin1String(surface.What))
                .arg(surface.Width)
                .arg(surface.Height);
    }
    return QString();
}

QString ScriptBase(const TCommandLine& line)
{
    return QFileInfo(line.ScriptFile).completeBaseName();
}

// The card files of an image switch: in the output folder, named by the
// label /NAMELABEL= names, with the transparency of /PNGTRANS=.
TCardImageOptions SwitchImageOptions(TImageType type, const TCommandLine& line)
{
    TCardImageOptions options;
    options.Type = type;
    options.OutputFolder = line.OutputFolder;
    options.Target = options.OutputFolder;
    options.NameLabel = line.NameLabel;
    options.PngTransparency = line.PngTransparency;
    return options;
}

// The image type of an image switch; none for another action.
std::optional<TImageType> SwitchImageType(TCommandAction action)
{
    switch (action) {
    case TCommandAction::CreateBmp: return TImageType::Bmp;
    case TCommandAction::CreateJpg: return TImageType::Jpg;
    case TCommandAction::CreatePng: return TImageType::Png;
    case TCommandAction::CreateGif: return TImageType::Gif;
    case TCommandAction::CreateTif: return TImageType::TiffRgb;
    case TCommandAction::CreateTifCmyk: return TImageType::TiffCmyk;
    default: return std::nullopt;
    }
}

bool SaveImages(TImageType type, const TCommandLine& line, TScriptSession& session, QString& error,
                TCardImageWriter* drawn)
{
    // A child of a build over several processes hands its cards back where
    // its parent waits for them: its store's table file, which the parent
    // takes without decoding; nothing when the parent keeps no cards.
    const TChildOrders orders = session.Settings().InstanceId.isEmpty() ? TChildOrders() : ChildOrders();
    if (!orders.CardFolder.isEmpty()) {
        if (!orders.CardsWanted)
            return true;
        const TDMData& store = session.Deck().CardStore;
        return store.SaveTableToFile(ChildCardsFile(orders.CardFolder, session.Settings().InstanceId), &error,
                                     TWriteSync::NoSync);
    }
    // The files the build wrote as it drew the cards.
    if (drawn) {
        const TCardImageResult result = drawn->Finish(session.Log());
        if (result.Failed.isEmpty())
            return true;
        error = result.Errors.value(0, UnableToCreate(result.Failed.first(), QString()));
        return false;
    }
    return WriteCardImages(session, SwitchImageOptions(type, line), error);
}

bool SavePdf(bool pdfA, const TCommandLine& line, TScriptSession& session, QString& error)
{
    QStringList created;
    QString reason;
    if (!MakeFolderPath(line.OutputFolder, created, &reason)) {
        error = UnableToCreate(line.OutputFolder, reason);
        return false;
    }
    const QString name = line.OutputFileName.isEmpty() ? ScriptBase(line) : QFileInfo(line.OutputFileName).completeBaseName();
    return WriteDeckPdf(session, line.OutputFolder + name + QStringLiteral(".pdf"), ScriptBase(line), pdfA, error);
}

bool SaveGifAnimation(const TCommandLine& line, TScriptSession& session, QString& error)
{
    // Beside the script, whatever the output folder.
    const QFileInfo script(line.ScriptFile);
    const QString file = script.absolutePath() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral(".gif");
    return SaveAnimatedGif(session.Deck(), file, StoredAnimatedGifOptions(), &error);
}

// The canvas as SAVE writes card 0: beside the script, its name followed by
// "_0.png".
bool SaveCanvas(const TCommandLine& line, TScriptSession& session, QString& error)
{
    const QImage canvas = session.Engine().LastBuild().Canvas;
    const QFileInfo script(line.ScriptFile);
    const QString file = script.absolutePath() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral("_0.png");
    if (canvas.isNull()) {
        error = UnableToCreate(file, QStringLiteral("No canvas was drawn"));
        return false;
    }
    // SAVE logs its own failures and counts them with the build's.
    QStringList& failed = session.Deck().Run.FailedOutputs;
    const qsizetype before = failed.size();
    session.Engine().CmdSave(canvas, session.Deck(), QStringLiteral("0,") + file, 0, true, 0);
    if (failed.size() == before)
        return true;
    error = failed.last();
    return false;
}

// /EXPORTTTS=: the script's decks into the save file, with the settings the
// export dialog last kept for the script and the cards beside the script.
bool ExportToTabletop(const TCommandLine& line, TScriptSession& session, QString& error)
{
    TTtsExportOptions options;
    options.SaveFile = line.TtsFile;
    ReadTtsExportSettings(TabletopIniFile(session.Deck().Script().FileName), options);
    const TExportResult result = TTtsExport(options).Run({session.Deck(), session.Log()});
    if (!result.Failed())
        return true;
    error = QStringLiteral("Tabletop Simulator export failed: ") + result.Failure;
    return false;
}

// /LIST: the script is a list of scripts, each written to the output of the
// last output switch, through the script list window when one is shown; the
// window closes after the list ran.
TBatchOutcome RunScriptList(const TCommandLine& line, TScriptSession& session)
{
    // The numbering that the script list window keeps: 1 numbers the files
    // by their position among the cards written.
    const bool byCount = IniReadInt(QStringLiteral("main"), QStringLiteral("output_scriptcount"), 0) == 1;
    const TListOutput output = ListOutputOfCode(line.ListFormat);
    std::optional<TScriptListRun> shown;
    if (!line.Hide)
        shown = session.Host().Window<TScriptListView>().RunShown(line.ScriptFile, output, byCount);
    const TScriptListRun run = shown ? *shown : RunListFile(line.ScriptFile, output, session, byCount);
    // Hidden, the log (on standard error) is where it is read; no message
    // box may wait for a user who is not there.
    if (!line.Hide && !shown)
        session.Host().ShowMessage(run.Message);
    if (run.Stopped)
        return Failed(QStringLiteral("The build did not complete: ") + session.Deck().Script().FileName, true);
    if (!run.Failed.isEmpty())
        return Failed(run.Failed.first(), true);
    TBatchOutcome outcome;
    outcome.Close = true;
    return outcome;
}

// /AUTOMONO, /AUTOCOLOR, /AUTOINV (the first of them given, in that order):
// the automatic layout appended to the script, which is validated again and
// saved; the window closes. The script is saved only when it validates with
// its layout: otherwise the file keeps every byte, the run ends with status
// 1 and the window stays open on the script as it was.
TBatchOutcome AppendAutoLayout(const TCommandLine& line, TScriptSession& session)
{
    TAutoLayoutOptions options;
    options.Color = !line.AutoMono && line.AutoColor;
    options.Inverted = !line.AutoMono && !line.AutoColor;
    options.VisualOptions = TDMBase::VisualOptionsText();
    // The layout is made of the labels the validation finds: a script that
    // does not validate has none to lay out.
    if (!session.Validate())
        return Failed(QStringLiteral("Deck not valid, no layout written: ") + line.ScriptFile, false);
    QString refusal;
    const QStringList layout = BuildAutoLayout(session.Deck(), options, &refusal);
    if (!refusal.isEmpty())
        return Failed(refusal + QStringLiteral(": no layout written to ") + line.ScriptFile, false);
    const QString text = session.ScriptText();
    session.EditText(text + AutoLayoutAppendix(text, layout));
    if (!session.Validate()) {
        session.EditText(text);
        session.Deck().SetModified(false);
        return Failed(QStringLiteral("Deck not valid with its layout, no layout written: ") + line.ScriptFile, false);
    }
    if (!session.SaveScript())
        return Failed(QStringLiteral("Unable to save <") + line.ScriptFile + QLatin1Char('>'), true);
    TBatchOutcome outcome;
    outcome.Close = true;
    return outcome;
}

} // namespace

bool WriteCardImages(TScriptSession& session, const TCardImageOptions& options, QString& error)
{
    const TCardImageResult result = SaveCardImageFiles(session.Deck(), session.Log(), options);
    if (result.Failed.isEmpty())
        return true;
    error = result.Errors.value(0, UnableToCreate(result.Failed.first(), QString()));
    return false;
}

bool WriteDeckPdf(TScriptSession& session, const QString& file, const QString& title, bool pdfA, QString& error)
{
    TPdfOptions options = MainWindowPdfOptions(session.Deck());
    options.Title = title;
    options.PdfA = pdfA;
    options.OpenAfter = false;
    const TPageReport report(session.Deck());
    return ExportPdf(report, file, options, &error);
}

bool PrintDeck(TScriptSession& session, QString& error)
{
    const TPageReport report(session.Deck());
    if (PrintOnPrinter(report))
        return true;
    error = QStringLiteral("The deck was not printed");
    return false;
}

// Whether an action after the build reads the cards back from the store
// (a child of a build over several processes hands them back only when its
// parent keeps them).
bool ReadsStoredCards(TCommandAction action, const TChildOrders& orders)
{
    switch (action) {
    case TCommandAction::None:
    case TCommandAction::Exec:
    case TCommandAction::Canvas:
        return false;
    case TCommandAction::CreateBmp:
    case TCommandAction::CreateJpg:
    case TCommandAction::CreatePng:
    case TCommandAction::CreateGif:
    case TCommandAction::CreateTif:
    case TCommandAction::CreateTifCmyk:
        return orders.CardFolder.isEmpty() || orders.CardsWanted;
    default:
        return true;
    }
}

bool RunQueuedAction(TCommandAction action, const TCommandLine& line, TScriptSession& session, QString& error,
                     TCardImageWriter* drawn)
{
    if (const std::optional<TImageType> type = SwitchImageType(action))
        return SaveImages(*type, line, session, error, drawn);
    switch (action) {
    case TCommandAction::None:
    case TCommandAction::Exec:
        return true;
    case TCommandAction::Print: return PrintDeck(session, error);
    case TCommandAction::CreateBmp:
    case TCommandAction::CreateJpg:
    case TCommandAction::CreatePng:
    case TCommandAction::CreateGif:
    case TCommandAction::CreateTif:
    case TCommandAction::CreateTifCmyk: return true;
    case TCommandAction::CreatePdf: return SavePdf(false, line, session, error);
    case TCommandAction::CreatePdfA: return SavePdf(true, line, session, error);
    case TCommandAction::CreateGifA: return SaveGifAnimation(line, session, error);
    case TCommandAction::Canvas: return SaveCanvas(line, session, error);
    case TCommandAction::ExportTts: return ExportToTabletop(line, session, error);
    }
    return true;
}

TBatchOutcome RunCommandLine(const TCommandLine& given, TScriptSession& session)
{
    TCommandLine line = given;
    // A switch whose value does not read would build something other than
    // what was asked for (or nothing): the run ends before it starts.
    if (!line.Errors.isEmpty())
        return Failed(line.Errors.join(QLatin1Char('\n')), false);
    for (const QString& note : line.Notes)
        session.Log().Add(note);
    ApplyCommandLineSettings(line, session.Settings());
    // A child of a build over several processes shares the processors with
    // its brothers: its cards' parts run on its own thread.
    std::optional<TSerialParts> serial;
    if (!session.Settings().InstanceId.isEmpty())
        serial.emplace();
    TDeck& deck = session.Deck();
    // What the switches change in the script, the validation writes.
    if (line.OutputGiven)
        session.SetOutputFolder(line.OutputFolder);
    if (line.ScriptFile.isEmpty())
        return Failed(QStringLiteral("No script: name an existing script file"), false);
    if (line.OutputFolder.isEmpty())
        line.OutputFolder = WithTrailingSlash(QFileInfo(line.ScriptFile).absolutePath());

    if (line.List)
        return RunScriptList(line, session);
    const TChildOrders orders = session.Settings().InstanceId.isEmpty() ? TChildOrders() : ChildOrders();
    if (!session.LoadScript(line.ScriptFile, orders.LinesFile))
        return Failed(QStringLiteral("I can't load the deck file <") + line.ScriptFile + QLatin1Char('>'), false);
    if (line.AutoMono || line.AutoColor || line.AutoInv)
        return AppendAutoLayout(line, session);
    if (!line.Batch)
        return {};

    // An invalid deck is not built: what it would draw is not what the
    // script says.
    TValidateOptions sizes;
    sizes.Dpi = line.Dpi;
    sizes.Oversample = line.Oversample;
    sizes.RenderRange = line.Range;
    sizes.LinkedRows = orders.LinkedRows;
    if (!session.Validate(sizes))
        return Failed(QStringLiteral("Deck not valid: ") + line.ScriptFile, false);
    if (!line.Range.isEmpty())
        deck.CardStore.SetFilterRange(line.Range);
    const QString tooLarge = SwitchedSizeRefusal(deck, line);
    if (!tooLarge.isEmpty())
        return Failed(tooLarge, false);
    // A run whose cards nothing reads back after the build does not keep
    // them (the build keeps them still when its own lines read them). One
    // whose only reader is an image switch writes its files as the build
    // draws the cards, when the build reads none back.
    TBuildRequest modes;
    std::optional<TCardImageWriter> drawn;
    const auto readers = std::count_if(line.Actions.begin(), line.Actions.end(),
                                       [&orders](TCommandAction action) { return ReadsStoredCards(action, orders); });
    const auto imageSwitch = std::find_if(line.Actions.begin(), line.Actions.end(), [&orders](TCommandAction action) {
        return SwitchImageType(action) && ReadsStoredCards(action, orders);
    });
    if (readers == 1 && imageSwitch != line.Actions.end() && orders.CardFolder.isEmpty() && line.Range.isEmpty()) {
        const TCardImageOptions options = SwitchImageOptions(*SwitchImageType(*imageSwitch), line);
        if (TCardImageWriter::Serves(options)) {
            drawn.emplace(deck, options);
            modes.DrawnCards = &*drawn;
        }
    }
    modes.CardsDropped = std::none_of(line.Actions.begin(), line.Actions.end(), [&](TCommandAction action) {
        return ReadsStoredCards(action, orders) && !(drawn && SwitchImageType(action));
    });
    modes.CardsSideBySide = true;
    // /CYCLEBUILD: the sections window, when shown, builds each section
    // alone in place of the one build.
    TSectionsView& sections = session.Host().Window<TSectionsView>();
    if (!line.Cycle || !sections.Visible() || !sections.RunCycleBuild()) {
        // Beside its brothers, a child draws on a thread whose painting Qt
        // does not split over its pool.
        if (serial)
            RunOnDrawingThread([&] { session.BuildDeck(modes); });
        else
            session.BuildDeck(modes);
    }
    if (!deck.Run.BuildComplete)
        return Failed(QStringLiteral("The build did not complete: ") + line.ScriptFile, false);
    // The build starts from an unfiltered store; the outputs see the range.
    if (!line.Range.isEmpty())
        deck.CardStore.SetFilterRange(line.Range);

    // Outputs the script's own lines could not write end the run with
    // status 1 as the queued ones do.
    TBatchOutcome outcome;
    if (!deck.Run.FailedOutputs.isEmpty()) {
        outcome.Error = deck.Run.FailedOutputs.first();
        outcome.ExitStatus = 1;
    }
    // The build wrote the switch's files as it drew the cards, unless its
    // own lines read the cards back (then they come from the store).
    TCardImageWriter* written = drawn && session.Engine().LastBuild().CardsTaken ? &*drawn : nullptr;
    for (const TCommandAction action : line.Actions) {
        QString error;
        if (!RunQueuedAction(action, line, session, error, SwitchImageType(action) ? written : nullptr)) {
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
