// The main window's actions: opening and saving the script, Validate and
// Build with their variants, Build max, and the outputs of the built deck.
// The work itself is the core's; these are its entry points.
#include "app/TfrmMain.h"

#include "app/TMainSession.h"
#include "app/TScriptPrinter.h"
#include "app/output/OutputDialogs.h"
#include "app/sections/TfrmSections.h"
#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "output/AnimatedGif.h"
#include "output/BatchFiles.h"
#include "output/CardImageFiles.h"
#include "output/DeckPdfOutput.h"
#include "output/PageBitmaps.h"
#include "output/PagePrinter.h"
#include "output/PdfConversion.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "platform/Ghostscript.h"
#include "store/StoreTiffPages.h"
#include "run/BuildMax.h"
#include "run/ImageProcesses.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "toolkit/TextOps.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTimer>

#include <utility>


// The script's name with another extension; empty without a script name.
namespace {

QString ProposedFile(const QString& script, const QString& extension)
{
    // Only the last extension is replaced: "deck.v2.txt" with ".pdf" proposes "deck.v2.pdf" in the
    // script's own folder.
    return script.isEmpty() ? QString()
                            : QFileInfo(script).path() + QLatin1Char('/') + QFileInfo(script).completeBaseName() + extension;
}

} // namespace

// Guards the outputs that need built cards: they return at once on false. The user has already
// been told by then, so a caller adds no message of its own.
bool TfrmMain::StoreHasCards()
{
    if (!TPageReport::StoredCards(Session().Deck()).empty())
        return true;
    QMessageBox::information(this, QStringLiteral("Quillor"), QStringLiteral("No cards were created with this script."));
    return false;
}

void TfrmMain::actExitExecute()
{
    close();
}

void TfrmMain::actValidateExecute()
{
    ValidateDeck({}, {});
    CycleAfterValidate(*this);
}

// Checks the deck, then brings the status line, the tab and the actions up to date from the
// result. The modes matter only with BuildAfterValidate on, when they are handed on to the build.
void TfrmMain::ValidateDeck(const TValidateOptions& options, const TBuildRequest& modes)
{
    // The status line says "Deck valid" only when no line has an error: a
    // line with a recoverable error is left out of the build, which the
    // status says beside the error.
    const bool valid = Session().Validate(options);
    const int faulty = Session().Deck().Script().FaultyLines.Count();
    // The status is set here only for a failure or for faulty lines. A valid deck with one faulty
    // line gives "Deck not valid: 1 line with errors is left out"; with three it reads "3 lines
    // with errors are left out".
    if (!valid)
        Log().SetStatus(QStringLiteral("Deck not valid"));
    else if (faulty > 0)
        Log().SetStatus(QStringLiteral("Deck not valid: ") + QString::number(faulty)
                        + (faulty == 1 ? QStringLiteral(" line with errors is") : QStringLiteral(" lines with errors are"))
                        + QStringLiteral(" left out"));
    CurrentTab().ShowValidation();
    UpdateDeckActions();
    if (m_settings.BuildAfterValidate)
        BuildDeck(modes);
}

void TfrmMain::actBuildExecute()
{
    BuildDeck({});
}

// With autosave, changed scripts are saved before a build (every tab with
// autosavetabs); a script without a name asks for one. Nothing is built when
// a save failed or was cancelled.
bool TfrmMain::AutoSaveBeforeBuild()
{
    if (!m_settings.Main.AutoSave)
        return true;
    // An unmodified script counts as saved, so SaveScript runs only where there is something to
    // write.
    const auto saveCurrent = [this] { return !Session().Deck().Window.Modified || SaveScript(); };
    if (TabCount() < 2 || !m_settings.Main.AutoSaveTabs)
        return saveCurrent();
    // saveCurrent knows no tab but the current one, so each tab is brought to the front in turn.
    // The loop stops at the first failed save, and the tab that was active comes back in that case
    // too.
    const int active = pcEdit->currentIndex();
    bool saved = true;
    for (int i = 0; i < TabCount() && saved; ++i) {
        pcEdit->setCurrentIndex(i);
        saved = saveCurrent();
    }
    pcEdit->setCurrentIndex(active);
    return saved;
}

// The way to a build for the full, single-card and previsual actions alike, so autosave, the busy
// state and the display afterwards are the same for them. The modes pass through WithHighlights
// before the session gets them.
void TfrmMain::BuildDeck(const TBuildRequest& modes)
{
    if (!AutoSaveBeforeBuild())
        return;
    // Read before the build so that the same card can be shown again after it.
    const int shown = ShownCard();
    SetBusy(true, true);
    Session().BuildDeck(WithHighlights(modes));
    SetBusy(false, false);
    ShowHighlights();
    ShowCard(shown);
    UpdateDeckActions();
    if (m_printAfterBuild) {
        // Cleared before printing, so one request prints after one build and not after the next
        // ones too.
        m_printAfterBuild = false;
        actPrintExecute();
    }
    if (m_window.BeepBuild)
        QApplication::beep();
}

// Validates, then builds only if the deck is marked as validated. With the Validate action
// disabled the check is skipped, and the mark left by an earlier validation decides.
void TfrmMain::actValBuildExecute()
{
    if (Action(QStringLiteral("actValidate"))->isEnabled())
        actValidateExecute();
    // Lets pending window events run between the two steps, so the validation's results can be
    // painted before the build begins.
    QApplication::processEvents();
    if (Session().Deck().Window.Validated)
        actBuildExecute();
}

// Checks and builds just the card on display. Both requests must carry SingleCard: one steers the
// validation, the other the build.
void TfrmMain::actBuildCardExecute()
{
    // The window's own state while its card is checked and built; the
    // engine, the settings and the deck are told through the requests.
    const auto singleCard = qScopeGuard([this, was = std::exchange(m_singleCard, true)] { m_singleCard = was; });
    // Taken before the validation, which refreshes the tab. Card 7 then gives a range of 7 to 7
    // below.
    const int card = ShownCard();
    TValidateOptions check;
    check.SingleCard = true;
    check.HideScript = true;
    TBuildRequest quick;
    quick.SingleCard = true;
    quick.Interactive = false;
    ValidateDeck(check, quick);
    if (Session().Deck().Window.Validated) {
        SetRangeBoxes(card, card);
        BuildDeck(quick);
    }
}

void TfrmMain::actBuildPreVisualExecute()
{
    TBuildRequest preVisual;
    preVisual.Interactive = false;
    preVisual.StoreOff = true;
    BuildDeck(preVisual);
}

// Only clears the flag and returns; it does not wait for the build to end. timLinkAutoTimer reads
// the same flag before it starts a run of its own.
void TfrmMain::actStopExecute()
{
    Session().Deck().Run.Building = false;
}

void TfrmMain::actRangeAllExecute()
{
    const TDeck& deck = Session().Deck();
    // Without cards the boxes would get the range 1 to 0, so they are left as they are.
    if (deck.Script().CardCount == 0)
        return;
    // The user's own range is reset along with the boxes: with 10 cards they show 1 to 10 while
    // both stored limits are 0.
    Session().Deck().Window.UserRangeStart = 0;
    Session().Deck().Window.UserRangeEnd = 0;
    SetRangeBoxes(1, deck.Script().CardCount);
}

void TfrmMain::actBuildMaxExecute()
{
    QAction* action = Action(QStringLiteral("actBuildMax"));
    // Disabled for the length of the run, so that the action cannot be started again from within
    // it.
    action->setEnabled(false);
    const TBuildMaxResult result = BuildMax(Session());
    action->setEnabled(true);
    UpdateDeckActions();
    if (result.Valid)
        Session().Host().ShowMessage(result.Message);
}

// Suspending also stops a countdown already running, so no build comes from an edit made before.
// Resuming only clears the mark; the timer is not started here.
void TfrmMain::SuspendAutoBuild(bool suspend)
{
    m_autoBuildSuspended = suspend;
    if (suspend)
        timAutoBuild->stop();
}

void TfrmMain::timAutoBuildTimer()
{
    // Stopped first, so that the timer cannot fire again while the card is being built.
    timAutoBuild->stop();
    actBuildCardExecute();
    // The keyboard goes back to the editor, so that typing can go on after a build the user did
    // not start by hand.
    Editor().setFocus();
}

// The wish is kept apart from the timer because timLinkAutoTimer stops the timer for each run and
// starts it again only if m_linkAuto is still set.
void TfrmMain::SetLinkTimer(bool on)
{
    m_linkAuto = on;
    if (on)
        timLinkAuto->start();
    else
        timLinkAuto->stop();
}

void TfrmMain::DeleteAtExit(const QString& file)
{
    if (!m_deleteAtExit.contains(file))
        m_deleteAtExit.append(file);
}

// Validates and builds again when a linked file has changed. The timer rests meanwhile: the events
// processed here could otherwise deliver another tick and start a second run inside the first.
void TfrmMain::timLinkAutoTimer()
{
    timLinkAuto->stop();
    TDeck& deck = Session().Deck();
    // The files are looked at only when no build is running; a tick during a build does nothing
    // but start the timer again.
    if (!deck.Run.Building && deck.Script().LinkFilesChanged()) {
        if (Action(QStringLiteral("actValidate"))->isEnabled())
            actValidateExecute();
        QApplication::processEvents();
        if (Action(QStringLiteral("actBuild"))->isEnabled())
            actBuildExecute();
    }
    QApplication::processEvents();
    // The validation switched the timer off unless the script still says
    // LINKAUTO = ON.
    if (m_linkAuto)
        timLinkAuto->start();
}

void TfrmMain::actPrintExecute()
{
    if (!StoreHasCards())
        return;
    const TPageReport report(Session().Deck());
    PreviewOnScreen(report);
}

// Asks for a file, then writes either bitmaps or a PDF, with a CMYK conversion of the PDF on
// request. An empty file name ends it without output, but still through the last line, which takes
// back the busy state.
void TfrmMain::actCreatePdfExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    SetBusy(true, false);
    TfrmSavePDF dialog(this, ProposedFile(deck.Script().FileName, QStringLiteral(".pdf")), m_window.PdfConvertExe);
    dialog.SetPdfSettings(m_settings.Main);
    dialog.exec();
    const QString file = dialog.FileName();
    if (!file.isEmpty()) {
        // Kept for the next dialog; actConvertPdfExecute proposes and updates the same path.
        m_window.PdfConvertExe = dialog.Ghostscript();
        const TPageReport report(deck);
        if (dialog.SaveAsBitmap()) {
            ExportBmp(report, file, deck.Script().Dpi, true);
        } else {
            dialog.GetPdfSettings(m_settings.Main);
            // The extension is replaced whatever was typed: "deck.out" is written as "deck.pdf".
            const QString pdf = StripExt(file) + QStringLiteral(".pdf");
            QString error;
            // The order counts: the export runs first, and the conversion is tried only if it
            // succeeded, a CMYK copy was asked for and the file is really there.
            if (ExportPdf(report, pdf, MainWindowPdfOptions(deck)) && dialog.CmykCopy() && QFileInfo::exists(pdf)) {
                // A relative profile path is made absolute; an empty one is handed on as empty.
                const QString icc = dialog.IccProfile().isEmpty() ? QString() : QFileInfo(dialog.IccProfile()).absoluteFilePath();
                if (!PdfToCmyk(m_window.GscriptCmd, dialog.Ghostscript(), icc, pdf, &error))
                    Session().Log().Add(error);
            }
        }
    }
    SetBusy(false, false);
}

void TfrmMain::actSaveImgExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    SetBusy(true, false);
    TfrmSaveImg dialog(this, deck.Script().FileName);
    dialog.exec();
    if (!dialog.Path().isEmpty()) {
        TCardImageOptions options;
        options.Target = dialog.Path();
        // The dialog's number is cast straight to the enumeration, so the dialog's choices and
        // TImageType must keep the same order.
        options.Type = TImageType(dialog.ImageType());
        options.NumberByCount = dialog.UseCardCount();
        options.StartText = edStart->text();
        options.EndText = edEnd->text();
        SaveCardImageFiles(deck, Session().Log(), options);
    }
    SetBusy(false, false);
    ShowCard(ShownCard());
}

// Spreads the card images over several processes. They work from the script's file, so a script
// without a name ends the action before the dialog appears.
void TfrmMain::actSaveImgMtExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    if (deck.Script().FileName.isEmpty())
        return;
    TImageProcesses request;
    {
        // The block closes the dialog's life before any process is scheduled; only the copied
        // values are used afterwards.
        TfrmSaveImgMT dialog(this);
        dialog.exec();
        request.Path = dialog.Path();
        request.Format = dialog.Format();
        request.Threads = dialog.Threads();
        request.DpiText = dialog.DpiText();
        request.Oversample = dialog.Oversample();
    }
    if (request.Path.isEmpty())
        return;
    request.Script = deck.Script().FileName;
    request.CardCount = deck.Script().CardCount;
    // Started half a second apart; nobody waits for them.
    const std::vector<QStringList> runs = ImageProcessArguments(request);
    const QString folder = request.Path;
    for (size_t i = 0; i < runs.size(); ++i) {
        const QStringList arguments = runs[i];
        // The first process starts after 500 ms, the third after 1500 ms. The lambda holds copies
        // because this method has returned by then, and with the window as context a start still
        // pending is dropped when the window is destroyed.
        QTimer::singleShot(int(500 * (i + 1)), this, [arguments, folder] {
            StartImageProcess(arguments, folder);
        });
    }
}

void TfrmMain::actCreateGifExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    SetBusy(true, false);
    TfrmSaveGIF dialog(this, ProposedFile(deck.Script().FileName, QStringLiteral(".gif")));
    dialog.exec();
    const QString file = dialog.FileName();
    if (!file.isEmpty()) {
        QString error;
        // The callee's own reason is logged if it gives one, otherwise a general text with the
        // file name.
        if (!SaveAnimatedGif(deck, file, dialog.Options(), &error))
            Session().Log().Add(error.isEmpty() ? QStringLiteral("Unable to create <") + file + QLatin1Char('>') : error);
    }
    SetBusy(false, false);
}

// Shared by the four batch actions, which differ only in the two flags. It ends silently without a
// script name, as the batch file has to name the script.
void TfrmMain::CreateBatchFile(bool pdf, bool asynchronous)
{
    const QString script = Session().Deck().Script().FileName;
    if (script.isEmpty())
        return;
    const QString file = WriteBatchFile(ProgramExecutable(), {script}, pdf, asynchronous);
    if (!file.isEmpty())
        Session().Host().ShowMessage(QStringLiteral("Batch created: ") + file);
}

void TfrmMain::actBatchStdExecute()
{
    CreateBatchFile(false, false);
}

void TfrmMain::actBatchStdAsyncExecute()
{
    CreateBatchFile(false, true);
}

void TfrmMain::actBatchPdfExecute()
{
    CreateBatchFile(true, false);
}

void TfrmMain::actBatchPdfAsyncExecute()
{
    CreateBatchFile(true, true);
}

void TfrmMain::actStoreSaveExecute()
{
    TDeck& deck = Session().Deck();
    const QString proposed = ProposedFile(deck.Script().FileName, QStringLiteral(".qls"));
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save store as..."), proposed,
                                                      QStringLiteral("Card stores (*.qls)"));
    if (!file.isEmpty() && !deck.SaveStore(file, true))
        Session().Log().Add(QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
}

void TfrmMain::actStoreLoadExecute()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Load..."), QString(),
                                                      QStringLiteral("Card stores (*.qls)"));
    QString error;
    if (!file.isEmpty() && !Session().Deck().LoadStore(file, &error))
        Session().Log().Add(error.isEmpty() ? QStringLiteral("Unable to load <") + file + QLatin1Char('>') : error);
    // Card 1 is shown whatever happened before, also after a cancelled dialog.
    ShowCard(1);
}

void TfrmMain::actCreateTiffExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    SetBusy(true, false);
    TfrmSaveTIFF dialog(this, ProposedFile(deck.Script().FileName, QStringLiteral(".tiff")));
    dialog.exec();
    const QString file = dialog.FileName();
    if (!file.isEmpty()) {
        QString error;
        // Passes 1 and the script's card count, so the range boxes have no say here, unlike in
        // actSaveImgExecute.
        if (!SaveTiffPages(deck.CardStore, file, dialog.Rgb(), deck.Script().Dpi, 1, deck.Script().CardCount, &error))
            Session().Log().Add(error);
    }
    SetBusy(false, false);
}

// Works on the file chosen in the dialog and not on the built cards, so there is no StoreHasCards
// check.
void TfrmMain::actConvertPdfExecute()
{
    const QChar number = Session().Deck().Script().SpecialCardNumber;
    SetBusy(true, false);
    TfrmConvertPDF dialog(this, m_window.PdfConvertExe, number);
    dialog.exec();
    if (dialog.Confirmed()) {
        m_window.PdfConvertExe = dialog.Conversion().Ghostscript;
        QString error;
        if (ConvertPdfPages(dialog.Conversion(), number, error))
            QMessageBox::information(this, QStringLiteral("Quillor"), QStringLiteral("Operation complete"));
        else
            Session().Log().Add(error);
    }
    SetBusy(false, false);
}

void TfrmMain::actPrintScriptExecute()
{
    TScriptPrinter printer(QFileInfo(Session().Deck().Script().FileName).fileName());
    // The dialog is given the printer itself, so the user's choices are already set in it when
    // PrintScript runs.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printer.PrintScript(Editor());
}

void TfrmMain::SelectStorage(int slot)
{
    TDMData& store = Session().Deck().CardStore;
    const QString number = QString::number(slot);
    // Choosing the slot in use only logs a line: the preview stays on its card instead of jumping
    // to card 1.
    if (store.StorageSlot() == slot) {
        Session().Log().Add(QStringLiteral("Storage n\u00B0 ") + number + QStringLiteral(" already selected."));
        return;
    }
    store.SelectStorage(slot);
    chkPreview->setText(QStringLiteral("View ") + number);
    Session().Log().Add(QStringLiteral("Selected storage n\u00B0 ") + number + QLatin1Char('.'));
    QApplication::beep();
    ShowCard(1);
}
