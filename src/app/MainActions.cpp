// The main window's actions: opening and saving the script, Validate and
// Build with their variants, Build max, and the outputs of the built deck.
// The work itself is the core's; these are its entry points.
#include "app/TfrmMain.h"

#include "app/TMainSession.h"
#include "app/TScriptPrinter.h"
#include "app/sections/TfrmSections.h"
#include "deck/TDeck.h"
#include "engine/ChildRuns.h"
#include "output/AnimatedGif.h"
#include "output/BatchFiles.h"
#include "output/CardImageFiles.h"
#include "output/DeckPdfOutput.h"
#include "output/PagePrinter.h"
#include "output/PdfConversion.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "platform/IniAccess.h"
#include "store/StoreTiffPages.h"
#include "run/BuildMax.h"
#include "run/ImageProcesses.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QTimer>

#include <utility>


// The script's name with another extension; empty without a script name.
namespace {

QString ProposedFile(const QString& script, const QString& extension)
{
    return script.isEmpty() ? QString()
                            : QFileInfo(script).path() + QLatin1Char('/') + QFileInfo(script).completeBaseName() + extension;
}

} // namespace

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

void TfrmMain::ValidateDeck(const TValidateOptions& options, const TBuildRequest& modes)
{
    Session().Validate(options);
    CurrentTab().ShowValidation();
    UpdateDeckActions();
    if (m_settings.BuildAfterValidate)
        BuildDeck(modes);
}

void TfrmMain::actBuildExecute()
{
    BuildDeck({});
}

void TfrmMain::BuildDeck(const TBuildRequest& modes)
{
    const int shown = m_shownCard;
    SetBusy(true, true);
    Session().BuildDeck(modes);
    SetBusy(false, false);
    ShowCard(shown);
    UpdateDeckActions();
    if (m_printAfterBuild) {
        m_printAfterBuild = false;
        actPrintExecute();
    }
    if (m_window.BeepBuild)
        QApplication::beep();
}

void TfrmMain::actValBuildExecute()
{
    if (Action(QStringLiteral("actValidate"))->isEnabled())
        actValidateExecute();
    QApplication::processEvents();
    if (Session().Deck().Script().Validated)
        actBuildExecute();
}

void TfrmMain::actBuildCardExecute()
{
    // The window's own state while its card is checked and built; the
    // engine, the settings and the deck are told through the requests.
    const auto singleCard = qScopeGuard([this, was = std::exchange(m_singleCard, true)] { m_singleCard = was; });
    const int card = m_shownCard;
    TValidateOptions check;
    check.SingleCard = true;
    check.HideScript = true;
    TBuildRequest quick;
    quick.SingleCard = true;
    quick.Interactive = false;
    ValidateDeck(check, quick);
    if (Session().Deck().Script().Validated) {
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

void TfrmMain::actStopExecute()
{
    Session().Deck().Run.Building = false;
}

void TfrmMain::actRangeAllExecute()
{
    const TDeck& deck = Session().Deck();
    if (deck.Script().CardCount == 0)
        return;
    m_userRange = false;
    Session().Deck().EditScript().UserRangeStart = 0;
    Session().Deck().EditScript().UserRangeEnd = 0;
    SetRangeBoxes(1, deck.Script().CardCount);
}

void TfrmMain::actBuildMaxExecute()
{
    QAction* action = Action(QStringLiteral("actBuildMax"));
    action->setEnabled(false);
    const TBuildMaxResult result = BuildMax(Session());
    action->setEnabled(true);
    UpdateDeckActions();
    if (result.Valid)
        Session().Host().ShowMessage(result.Message);
}

void TfrmMain::timAutoBuildTimer()
{
    timAutoBuild->stop();
    actBuildCardExecute();
    Editor().setFocus();
}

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

void TfrmMain::timLinkAutoTimer()
{
    timLinkAuto->stop();
    TDeck& deck = Session().Deck();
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

void TfrmMain::actCreatePdfExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    const QString proposed = ProposedFile(deck.Script().FileName, QStringLiteral(".pdf"));
    SetBusy(true, false);
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("PDF"), proposed,
                                                      QStringLiteral("PDF files (*.pdf)"));
    if (!file.isEmpty()) {
        TPdfOptions options = MainWindowPdfOptions(deck);
        const TPageReport report(deck);
        ExportPdf(report, QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName()
                              + QStringLiteral(".pdf"), options);
    }
    SetBusy(false, false);
}

void TfrmMain::actSaveImgExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    static const char* const formats[] = {"BMP", "JPG", "PNG", "GIF", "TIFF", "TIFF CMYK"};
    QStringList items;
    for (const char* format : formats)
        items << QLatin1String(format);
    SetBusy(true, false);
    bool ok = false;
    const int chosen = IniReadInt(QStringLiteral("main"), QStringLiteral("output_images"), 0);
    const QString format = QInputDialog::getItem(this, QStringLiteral("Save images"), QStringLiteral("Format"), items,
                                                 qBound(0, chosen, 5), false, &ok);
    const QString folder = ok ? QFileDialog::getExistingDirectory(this, QStringLiteral("Save images"),
                                                                  QFileInfo(deck.Script().FileName).path())
                              : QString();
    if (!folder.isEmpty()) {
        const int type = int(items.indexOf(format));
        IniWriteInt(QStringLiteral("main"), QStringLiteral("output_images"), type);
        TCardImageOptions options;
        options.Target = folder;
        options.Type = TImageType(type);
        options.StartText = edStart->text();
        options.EndText = edEnd->text();
        SaveCardImageFiles(deck, Session().Log(), options);
    }
    SetBusy(false, false);
    ShowCard(m_shownCard);
}

void TfrmMain::actSaveImgMtExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    if (deck.Script().FileName.isEmpty())
        return;
    bool ok = false;
    const int threads = QInputDialog::getInt(this, QStringLiteral("Save images - multi threaded"),
                                             QStringLiteral("Processes"), 4, 1, 16, 1, &ok);
    const QString folder = ok ? QFileDialog::getExistingDirectory(this, QStringLiteral("Save images"),
                                                                  QFileInfo(deck.Script().FileName).path())
                              : QString();
    if (folder.isEmpty())
        return;
    TImageProcesses request;
    request.Script = deck.Script().FileName;
    request.Format = IniReadInt(QStringLiteral("main"), QStringLiteral("output_images"), 2);
    request.Threads = threads;
    request.CardCount = deck.Script().CardCount;
    request.Path = folder;
    // Started half a second apart; nobody waits for them.
    const std::vector<QStringList> runs = ImageProcessArguments(request);
    for (size_t i = 0; i < runs.size(); ++i) {
        const QStringList arguments = runs[i];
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
    const QString proposed = ProposedFile(deck.Script().FileName, QStringLiteral(".gif"));
    SetBusy(true, false);
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("GIFa"), proposed,
                                                      QStringLiteral("GIF files (*.gif)"));
    if (!file.isEmpty()) {
        if (!SaveAnimatedGif(deck, file, StoredAnimatedGifOptions()))
            Session().Log().Add(QStringLiteral("Unable to create <") + file + QLatin1Char('>'));
    }
    SetBusy(false, false);
}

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
    ShowCard(1);
}

void TfrmMain::actCreateTiffExecute()
{
    if (!StoreHasCards())
        return;
    TDeck& deck = Session().Deck();
    const QString rgb = QStringLiteral("TIFF RGB (*.tiff *.tif)");
    const QString cmyk = QStringLiteral("TIFF CMYK (*.tiff *.tif)");
    QString chosen = rgb;
    SetBusy(true, false);
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("TIFF"),
                                                      ProposedFile(deck.Script().FileName, QStringLiteral(".tiff")),
                                                      rgb + QStringLiteral(";;") + cmyk, &chosen);
    if (!file.isEmpty()) {
        QString error;
        if (!SaveTiffPages(deck.CardStore, file, chosen != cmyk, deck.Script().Dpi, 1, deck.Script().CardCount, &error))
            Session().Log().Add(error);
    }
    SetBusy(false, false);
}

namespace {

// "Convert PDF to images": the choices of the conversion, checked on
// "Convert" (the dialog stays open when a check fails).
class TConvertPdfDialog : public QDialog {
public:
    TConvertPdfDialog(QWidget* parent, const QString& ghostscript, QChar numberCharacter)
        : QDialog(parent), m_number(numberCharacter)
    {
        setWindowTitle(QStringLiteral("Convert PDF to images"));
        auto* form = new QFormLayout(this);
        m_ghostscript.setText(ghostscript);
        m_dpi.setText(StoredConversionDpi());
        form->addRow(QStringLiteral("Gswin32c.exe"), WithBrowse(m_ghostscript, [this] {
                         const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Ghostscript"));
                         if (!file.isEmpty())
                             m_ghostscript.setText(file);
                     }));
        form->addRow(QStringLiteral("PDF filename"), WithBrowse(m_pdf, [this] {
                         const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("PDF"), QString(),
                                                                           QStringLiteral("PDF (*.pdf)"));
                         if (file.isEmpty())
                             return;
                         m_pdf.setText(file);
                         m_pattern.setText(ProposedPagePattern(file, m_number));
                     }));
        form->addRow(QStringLiteral("Image file(s)"), &m_pattern);
        form->addRow(QString(), new QLabel(QString(m_number) + QStringLiteral(" = page n°")));
        form->addRow(QStringLiteral("DPI:"), &m_dpi);
        auto* buttons = new QDialogButtonBox;
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
        buttons->addButton(QStringLiteral("Convert"), QDialogButtonBox::AcceptRole);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            const QString problem = CheckPdfConversion(Conversion());
            if (problem.isEmpty())
                accept();
            else
                QMessageBox::warning(this, windowTitle(), problem);
        });
        form->addRow(buttons);
    }

    TPdfConversion Conversion() const
    {
        return {m_ghostscript.text(), m_pdf.text(), m_pattern.text(), m_dpi.text()};
    }

private:
    template <class Browse>
    QWidget* WithBrowse(QLineEdit& edit, Browse browse)
    {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&edit);
        auto* button = new QPushButton(QStringLiteral("Browse..."));
        connect(button, &QPushButton::clicked, this, browse);
        layout->addWidget(button);
        return row;
    }

    QChar m_number;
    QLineEdit m_ghostscript;
    QLineEdit m_pdf;
    QLineEdit m_pattern;
    QLineEdit m_dpi;
};

} // namespace

void TfrmMain::actConvertPdfExecute()
{
    const QChar number = Session().Deck().Script().SpecialCardNumber;
    SetBusy(true, false);
    TConvertPdfDialog dialog(this, m_window.PdfConvertExe, number);
    if (dialog.exec() == QDialog::Accepted) {
        const TPdfConversion conversion = dialog.Conversion();
        m_window.PdfConvertExe = conversion.Ghostscript;
        QString error;
        if (ConvertPdfPages(conversion, number, error))
            QMessageBox::information(this, QStringLiteral("Quillor"), QStringLiteral("Operation complete"));
        else
            Session().Log().Add(error);
    }
    SetBusy(false, false);
}

void TfrmMain::actPrintScriptExecute()
{
    TScriptPrinter printer(QFileInfo(Session().Deck().Script().FileName).fileName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printer.PrintScript(Editor());
}

void TfrmMain::SelectStorage(int slot)
{
    TDMData& store = Session().Deck().CardStore;
    const QString number = QString::number(slot);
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
