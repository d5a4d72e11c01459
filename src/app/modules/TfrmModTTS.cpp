/*
 * Builds the Tabletop Simulator dialog and turns what its fields hold into requests for the export
 * and the duplication code. The constructor lays out the two tabs under a shared save file row,
 * ties the controls to their settings keys and reads the stored values; the destructor writes them
 * back. Export and Generate each gather the fields afresh on a click, so nothing is kept between
 * runs but the controls themselves. The deck, its log and its random generator come from the
 * session passed in, which is held by reference and must outlive the dialog.
 */
#include "app/modules/TfrmModTTS.h"

#include "app/modules/ModuleWidgets.h"
#include "deck/TDeck.h"
#include "output/TtsExport.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "toolkit/NumberRead.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


// A radio group of captions in a box, its buttons numbered from 0.
QButtonGroup* RadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& captions,
                         QBoxLayout* into)
{
    // Both the box and the button group end up owned by the parent widget, so callers keep the
    // returned pointer without deleting it. The object names are derived from the group's: the
    // third button of rgoFormat is rgoFormat2.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], box);
        button->setObjectName(name + QString::number(i));
        // The id is given explicitly because checkedId() is later read as the position of the
        // caption; the order of the captions is therefore part of the meaning of a stored choice.
        group->addButton(button, int(i));
        layout->addWidget(button);
    }
    into->addWidget(box);
    return group;
}

} // namespace

// The settings file is worked out once, from the script's file name at the time the dialog opens.
// The values read at the end of the constructor and those written by the destructor go through
// this same object.
TfrmModTTS::TfrmModTTS(TScriptSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_settings(TabletopIniFile(session.Deck().Script().FileName))
{
    setObjectName(QStringLiteral("frmModTTS"));
    setWindowTitle(QStringLiteral("TableTop Simulator - JSON file edit"));
    // Only the two file pickers get a default here. Message stays empty, and Say then falls back
    // to a message box.
    m_dialogs.OpenSaveFile = [this](const QString& start) {
        return QFileDialog::getOpenFileName(this, QString(), start,
                                            QStringLiteral("TableTop Simulator file (*.json)"));
    };
    m_dialogs.BrowseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Select a folder for the images"), start);
    };

    // The save file, shared by both tabs.
    edtTTSfile = ModuleEdit(this, "edtTTSfile");
    QPushButton* browseFile = BrowseButton(this, "btnBrowseTTSfile");
    // The picker is looked up in m_dialogs at the click, not captured now, so a function put there
    // after construction is the one used. An empty answer, as after a cancel, or a file that
    // doesn't exist leaves the field as it was.
    connect(browseFile, &QPushButton::clicked, this, [this] {
        const QString file = m_dialogs.OpenSaveFile(edtTTSfile->text());
        if (!file.isEmpty() && QFileInfo::exists(file))
            edtTTSfile->setText(file);
    });
    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(QStringLiteral("TTS file"), this);
    fileLabel->setBuddy(edtTTSfile);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(edtTTSfile, 1);
    fileRow->addWidget(browseFile);

    pcoTTS = new QTabWidget(this);
    pcoTTS->setObjectName(QStringLiteral("pcoTTS"));

    // Created without a parent: addTab below hands the page to the tab widget, which then owns it
    // with all its controls.
    auto* exportTab = new QWidget;
    exportTab->setObjectName(QStringLiteral("tasExport"));
    edtTTSFolder = ModuleEdit(exportTab, "edtTTSFolder");
    QPushButton* browseFolder = BrowseButton(exportTab, "btnBrowseTTSFolder");
    connect(browseFolder, &QPushButton::clicked, this, [this] {
        const QString folder = m_dialogs.BrowseFolder(edtTTSFolder->text());
        if (!folder.isEmpty())
            edtTTSFolder->setText(folder);
    });
    edtScale = ModuleEdit(exportTab, "edtScale");
    edtPScale = ModuleEdit(exportTab, "edtPScale");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtTTSFolder, 1);
    folderRow->addWidget(browseFolder);
    auto* exportForm = new QFormLayout;
    exportForm->addRow(QStringLiteral("Images folder"), folderRow);
    exportForm->addRow(QStringLiteral("Scale"), edtScale);
    exportForm->addRow(QStringLiteral("P. Scale"), edtPScale);
    auto* radios = new QHBoxLayout;
    // Export casts the id of the checked button straight to TTtsImageFormat, so these captions
    // must stay in the order of that enum's values.
    rgoFormat = RadioGroup(exportTab, QStringLiteral("rgoFormat"), QStringLiteral("File format"),
                           {QStringLiteral(".png"), QStringLiteral(".jpg"), QStringLiteral(".jpg (alt)")}, radios);
    // Export tests for id 1 to choose the grid; a caption put before "Grid" would shift that
    // number.
    rgoPosition = RadioGroup(exportTab, QStringLiteral("rgoPosition"), QStringLiteral("Positions"),
                             {QStringLiteral("Line"), QStringLiteral("Grid")}, radios);
    QPushButton* execute = ModuleButton(exportTab, QStringLiteral("Execute"), "btnExport");
    connect(execute, &QPushButton::clicked, this, &TfrmModTTS::Export);
    radios->addWidget(execute, 0, Qt::AlignBottom);
    memLog = new QPlainTextEdit(exportTab);
    memLog->setObjectName(QStringLiteral("memLog"));
    memLog->setReadOnly(true);
    auto* exportLayout = new QVBoxLayout(exportTab);
    exportLayout->addLayout(exportForm);
    exportLayout->addLayout(radios);
    exportLayout->addWidget(memLog, 1);
    pcoTTS->addTab(exportTab, QStringLiteral("Export decks"));

    auto* duplicateTab = new QWidget;
    duplicateTab->setObjectName(QStringLiteral("tasDuplicate"));
    edtImagefile = ModuleEdit(duplicateTab, "edtImagefile");
    edtCurrN = ModuleEdit(duplicateTab, "edtCurrN");
    edtMaxN = ModuleEdit(duplicateTab, "edtMaxN");
    chkRandom = new QCheckBox(QStringLiteral("Random position"), duplicateTab);
    chkRandom->setObjectName(QStringLiteral("chkRandom"));
    auto* duplicateForm = new QFormLayout;
    duplicateForm->addRow(QStringLiteral("Filename"), edtImagefile);
    duplicateForm->addRow(QStringLiteral("Current n°"), edtCurrN);
    duplicateForm->addRow(QStringLiteral("Max n°"), edtMaxN);
    duplicateForm->addRow(QString(), chkRandom);
    auto* objectRow = new QHBoxLayout;
    rgoObject = RadioGroup(duplicateTab, QStringLiteral("rgoObject"), QStringLiteral("Object"),
                           {QStringLiteral("Tile/Token"), QStringLiteral("Card")}, objectRow);
    QPushButton* generate = ModuleButton(duplicateTab, QStringLiteral("Generate"), "btnGenerate");
    connect(generate, &QPushButton::clicked, this, &TfrmModTTS::Generate);
    objectRow->addWidget(generate, 0, Qt::AlignBottom);
    auto* duplicateLayout = new QVBoxLayout(duplicateTab);
    duplicateLayout->addLayout(duplicateForm);
    duplicateLayout->addLayout(objectRow);
    duplicateLayout->addStretch();
    pcoTTS->addTab(duplicateTab, QStringLiteral("Duplicate objects"));

    QPushButton* close = ModuleButton(this, QStringLiteral("Close"), "btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(pcoTTS, 1);
    layout->addLayout(bottom);
    resize(620, 460);

    // The export's own defaults (ReadTtsExportSettings reads the same keys).
    const TTtsExportOptions defaults;
    // Each call ties a key to a control, some with a default, so all the controls must exist by
    // now. The radio groups are tied by button number, which is why the defaults of the enums are
    // cast to int. Read comes after the last of them.
    m_settings.Text("ttsfile", edtTTSfile);
    m_settings.Text("ttsfolder", edtTTSFolder);
    m_settings.Text("scale", edtScale, defaults.Scale);
    m_settings.Text("pscale", edtPScale, defaults.PositionScale);
    m_settings.Choice("expformat", rgoFormat, int(defaults.Format));
    m_settings.Choice("expposition", rgoPosition, int(defaults.Positions));
    m_settings.Text("imagefile", edtImagefile);
    m_settings.Text("currnumber", edtCurrN);
    m_settings.Text("maxnumber", edtMaxN);
    m_settings.Flag("randompos", chkRandom, true);
    m_settings.Choice("object", rgoObject, 0);
    m_settings.Read();
    pcoTTS->setCurrentIndex(0);
}

TfrmModTTS::~TfrmModTTS()
{
    // The body of the destructor runs before QWidget deletes its children, so the controls that
    // the settings refer to are still alive here. Moving this write any later would reach deleted
    // widgets.
    m_settings.Write();
}

void TfrmModTTS::Say(const QString& text)
{
    if (m_dialogs.Message)
        m_dialogs.Message(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

// Passes the fields on unchecked: the scales go as the text typed, and whatever the export has to
// say comes back in its result. The report replaces the memo's text, so only the last run is
// shown.
void TfrmModTTS::Export()
{
    TTtsExportOptions options;
    options.SaveFile = edtTTSfile->text();
    options.ImageFolder = edtTTSFolder->text();
    options.Scale = edtScale->text();
    options.PositionScale = edtPScale->text();
    // checkedId() is -1 when no button is checked; the max turns that into 0, the first format,
    // instead of casting -1 to the enum.
    options.Format = TTtsImageFormat(std::max(0, rgoFormat->checkedId()));
    options.Positions = rgoPosition->checkedId() == 1 ? TTtsPositions::Grid : TTtsPositions::Line;
    const TExportResult result = TTtsExport(options).Run({m_session.Deck(), m_session.Log()});
    memLog->setPlainText(result.Report());
}

// Checks the fields in turn and stops at the first that fails, with one message for it; the save
// file is not handed on until all have passed. The script's own deck supplies the random generator
// for the copies.
void TfrmModTTS::Generate()
{
    TTtsDuplicate request;
    request.SaveFile = edtTTSfile->text();
    // isFile() is false for an empty path and for a folder too, so both end here along with a
    // missing file.
    if (!QFileInfo(request.SaveFile).isFile())
        return Say(QStringLiteral("TTS file not found"));
    request.Names = edtImagefile->text();
    if (request.Names.isEmpty())
        return Say(QStringLiteral("You must specify an image filename"));
    // The number is parsed straight into the request. Spaces around it are accepted, so " 12 "
    // gives 12, but an empty field is refused.
    if (!TryStrToInt(edtCurrN->text().trimmed(), request.CurrentNumber))
        return Say(QStringLiteral("Current number not valid"));
    if (!TryStrToInt(edtMaxN->text().trimmed(), request.MaxNumber))
        return Say(QStringLiteral("Max number not valid"));
    request.RandomPositions = chkRandom->isChecked();
    // Anything but id 1 counts as a tile or token, including the -1 of a group with no button
    // checked.
    request.Kind = rgoObject->checkedId() == 1 ? TTtsObjectKind::Card : TTtsObjectKind::TileOrToken;
    QString error;
    // The error text decides which message appears: the count is shown only when that text stays
    // empty.
    const int added = DuplicateTtsObject(request, m_session.Deck().Run.Random, &error);
    Say(error.isEmpty() ? QStringLiteral("Operation complete, objects added: ") + QString::number(added) : error);
}
