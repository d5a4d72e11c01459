/*
 * Builds the Screentop JSON from the texts typed in two tabs and shows it in a memo. The
 * constructor lays out the edits, ties each to a key of the script's settings file and loads the
 * saved values; the destructor writes them back. Create picks the builder by the active tab, the
 * builder copies the edits into a fresh TScreentopOptions, and TScreentopExport runs them on the
 * session's deck and log. The memo is shared by both tabs and holds the last map made, which Copy
 * puts on the clipboard. ReadTableData and SetDefaults only refill edits, so Create must follow to
 * see their effect.
 */
#include "app/modules/TfrmModSGG.h"

#include "app/modules/ModuleWidgets.h"
#include "deck/TDeck.h"
#include "output/ScreentopExport.h"
#include "run/ScriptSession.h"
#include "table/ModuleSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kCounterHint = QStringLiteral("This is the symbol that indicates the counter used in the next field");

// A name template's edit with its counter symbol's edit before it.
QHBoxLayout* NameRow(QLineEdit* counter, QWidget* name)
{
    // The row is returned without a parent; addRow of the caller's form takes it over. The stretch
    // of 1 gives all spare width to the name, while the counter stays at 40 pixels or less.
    counter->setMaximumWidth(40);
    counter->setToolTip(kCounterHint);
    auto* row = new QHBoxLayout;
    row->addWidget(counter);
    row->addWidget(name, 1);
    return row;
}

} // namespace

// The session is kept by reference, so it must outlive the dialog. The settings file is chosen
// here, from the script's file name at this moment; a later change of that name does not move it.
TfrmModSGG::TfrmModSGG(TScriptSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_settings(ScreentopIniFile(session.Deck().Script().FileName))
{
    setObjectName(QStringLiteral("frmModSGG"));
    setWindowTitle(QStringLiteral("Screentop - JSON creation"));

    pcoSGG = new QTabWidget(this);
    pcoSGG->setObjectName(QStringLiteral("pcoSGG"));

    // The page has no parent yet: addTab below hands it to the tab widget, which then owns it with
    // its edits.
    auto* variants = new QWidget;
    variants->setObjectName(QStringLiteral("tasVariants"));
    edtKindVar = ModuleEdit(variants, "edtKindVar");
    edtCntSymVar = ModuleEdit(variants, "edtCntSymVar");
    cboNameVar = new QComboBox(variants);
    cboNameVar->setObjectName(QStringLiteral("cboNameVar"));
    cboNameVar->setEditable(true);
    // Editable with NoInsert: the user may type a free template such as "Card #", and pressing
    // Enter does not add it to the list of labels.
    cboNameVar->setInsertPolicy(QComboBox::NoInsert);
    // The deck's labels ("[NAME]"): a template that names one takes its values.
    cboNameVar->addItems(m_session.Deck().Run.Labels.Names());
    edtFrontAsset = ModuleEdit(variants, "edtFrontAsset");
    edtFrontRange = ModuleEdit(variants, "edtFrontRange");
    edtFrontOffset = ModuleEdit(variants, "edtFrontOffset");
    edtBackAsset = ModuleEdit(variants, "edtBackAsset");
    edtBackRange = ModuleEdit(variants, "edtBackRange");
    edtBackOffset = ModuleEdit(variants, "edtBackOffset");
    auto* variantsForm = new QFormLayout(variants);
    variantsForm->addRow(QStringLiteral("Kind"), edtKindVar);
    variantsForm->addRow(QStringLiteral("Name"), NameRow(edtCntSymVar, cboNameVar));
    variantsForm->addRow(QStringLiteral("Front asset"), edtFrontAsset);
    variantsForm->addRow(QStringLiteral("Front range"), edtFrontRange);
    variantsForm->addRow(QStringLiteral("Front offset"), edtFrontOffset);
    variantsForm->addRow(QStringLiteral("Back asset"), edtBackAsset);
    variantsForm->addRow(QStringLiteral("Back range"), edtBackRange);
    variantsForm->addRow(QStringLiteral("Back offset"), edtBackOffset);
    QPushButton* tableRead = ModuleButton(variants, QStringLiteral("Read data from the script"), "btnTableRead");
    connect(tableRead, &QPushButton::clicked, this, &TfrmModSGG::ReadTableData);
    variantsForm->addRow(QString(), tableRead);
    // The first tab added has index 0, and Create and SetDefaults take index 0 for Variants and
    // anything else for Anchors. A tab put before this one, or a third tab, needs both of them
    // changed.
    pcoSGG->addTab(variants, QStringLiteral("Variants"));

    auto* anchors = new QWidget;
    anchors->setObjectName(QStringLiteral("tasAnchors"));
    edtKindAnc = ModuleEdit(anchors, "edtKindAnc");
    edtNameAnc = ModuleEdit(anchors, "edtNameAnc");
    edtCntSymAnc = ModuleEdit(anchors, "edtCntSymAnc");
    edtCap = ModuleEdit(anchors, "edtCap");
    edtRot = ModuleEdit(anchors, "edtRot");
    edtCon = ModuleEdit(anchors, "edtCon");
    edtTil = ModuleEdit(anchors, "edtTil");
    edtFrames = ModuleEdit(anchors, "edtFrames");
    lblFrames = new QLabel(QStringLiteral("Frames"), anchors);
    lblFrames->setObjectName(QStringLiteral("lblFrames"));
    edtContW = ModuleEdit(anchors, "edtContW");
    edtContH = ModuleEdit(anchors, "edtContH");
    edtOffX = ModuleEdit(anchors, "edtOffX");
    edtOffY = ModuleEdit(anchors, "edtOffY");
    chkRelative = new QCheckBox(QStringLiteral("Relative"), anchors);
    chkRelative->setObjectName(QStringLiteral("chkRelative"));
    chkRatio = new QCheckBox(QStringLiteral("Ratio"), anchors);
    chkRatio->setObjectName(QStringLiteral("chkRatio"));
    auto* anchorsForm = new QFormLayout(anchors);
    anchorsForm->addRow(QStringLiteral("Kind"), edtKindAnc);
    anchorsForm->addRow(QStringLiteral("Name"), NameRow(edtCntSymAnc, edtNameAnc));
    anchorsForm->addRow(QStringLiteral("Capacity"), edtCap);
    anchorsForm->addRow(QStringLiteral("AutoRotate"), edtRot);
    anchorsForm->addRow(QStringLiteral("SetContainer"), edtCon);
    anchorsForm->addRow(QStringLiteral("SetTile"), edtTil);
    anchorsForm->addRow(lblFrames, edtFrames);
    anchorsForm->addRow(QStringLiteral("Container width"), edtContW);
    anchorsForm->addRow(QStringLiteral("Container height"), edtContH);
    anchorsForm->addRow(QStringLiteral("Horizontal offset"), edtOffX);
    anchorsForm->addRow(QStringLiteral("Vertical offset"), edtOffY);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkRelative);
    boxes->addWidget(chkRatio);
    anchorsForm->addRow(QString(), boxes);
    pcoSGG->addTab(anchors, QStringLiteral("Anchors"));

    // Left editable, so the JSON can be touched up by hand before Copy; the next successful Create
    // replaces such changes.
    memWork = new QPlainTextEdit(this);
    memWork->setObjectName(QStringLiteral("memWork"));
    memWork->setLineWrapMode(QPlainTextEdit::NoWrap);

    QPushButton* defaults = ModuleButton(this, QStringLiteral("Default"), "btnDefault");
    QPushButton* create = ModuleButton(this, QStringLiteral("Create"), "btnCreate");
    QPushButton* copy = ModuleButton(this, QStringLiteral("Copy to clipboard"), "btnCopy");
    QPushButton* close = ModuleButton(this, QStringLiteral("Close"), "btnClose");
    connect(defaults, &QPushButton::clicked, this, &TfrmModSGG::SetDefaults);
    connect(create, &QPushButton::clicked, this, &TfrmModSGG::Create);
    connect(copy, &QPushButton::clicked, this, &TfrmModSGG::Copy);
    // Close only hides the dialog through reject. The settings are written when the dialog is
    // destroyed, not here.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addWidget(create);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* top = new QHBoxLayout;
    top->addWidget(pcoSGG, 1);
    top->addWidget(memWork, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(860, 520);

    // The export's own defaults (ReadScreentopOptions reads the same keys).
    const TScreentopOptions fallback;
    const TScreentopVariants& v = fallback.Variants;
    const TScreentopAnchors& a = fallback.Anchors;
    // Each widget is tied to its key and its default first, and Read comes last, because it can
    // fill only the widgets it has been told of. A new edit needs its line before Read, and its
    // copy in EditedVariants or BuildAnchorsJson.
    m_settings.Text("kind_var", edtKindVar, v.Kind);
    m_settings.Text("cntsym_var", edtCntSymVar, v.CounterSymbol);
    m_settings.Text("name_var", cboNameVar, v.NameTemplate);
    m_settings.Text("front_asset", edtFrontAsset, v.FrontAssets);
    m_settings.Text("front_range", edtFrontRange, v.FrontRanges);
    m_settings.Text("front_offset", edtFrontOffset, v.FrontOffsets);
    m_settings.Text("back_asset", edtBackAsset, v.BackAssets);
    m_settings.Text("back_range", edtBackRange, v.BackRanges);
    m_settings.Text("back_offset", edtBackOffset, v.BackOffsets);
    m_settings.Text("kind_anc", edtKindAnc, a.Kind);
    m_settings.Text("name_anc", edtNameAnc, a.NameTemplate);
    m_settings.Text("cntsym_anc", edtCntSymAnc, a.CounterSymbol);
    m_settings.Text("cap_anc", edtCap, a.Capacity);
    m_settings.Text("rot_anc", edtRot, a.AutoRotate);
    m_settings.Text("con_anc", edtCon, a.SetContainer);
    m_settings.Text("til_anc", edtTil, a.SetTile);
    m_settings.Text("frames_anc", edtFrames, fallback.Frames);
    m_settings.Text("cont_w", edtContW, a.ContainerWidth);
    m_settings.Text("cont_h", edtContH, a.ContainerHeight);
    m_settings.Text("off_x", edtOffX, a.OffsetX);
    m_settings.Text("off_y", edtOffY, a.OffsetY);
    m_settings.Flag("relative_anc", chkRelative, a.Relative);
    m_settings.Flag("ratio_anc", chkRatio, a.Ratio);
    m_settings.Read();
    // The active tab is not among the settings, so the dialog opens on Variants each time.
    pcoSGG->setCurrentIndex(0);
}

// The edits still exist while this body runs, since the base class deletes the child widgets
// afterwards; that is why the settings can be written from them here.
TfrmModSGG::~TfrmModSGG()
{
    m_settings.Write();
}

void TfrmModSGG::Create()
{
    if (pcoSGG->currentIndex() == 0)
        BuildVariantsJson();
    else
        BuildAnchorsJson();
}

// Starts from a default TScreentopVariants and overwrites it with the texts as typed, with no
// trimming or checking. The name is the combo's current text, not its index, so a typed template
// counts as much as a chosen label.
TScreentopVariants TfrmModSGG::EditedVariants() const
{
    TScreentopVariants variants;
    variants.Kind = edtKindVar->text();
    variants.CounterSymbol = edtCntSymVar->text();
    variants.NameTemplate = cboNameVar->currentText();
    variants.FrontAssets = edtFrontAsset->text();
    variants.FrontRanges = edtFrontRange->text();
    variants.FrontOffsets = edtFrontOffset->text();
    variants.BackAssets = edtBackAsset->text();
    variants.BackRanges = edtBackRange->text();
    variants.BackOffsets = edtBackOffset->text();
    return variants;
}

// Only the Variants half of the options is filled; Map tells the export which half to use, and the
// Anchors half keeps its defaults.
void TfrmModSGG::BuildVariantsJson()
{
    TScreentopOptions options;
    options.Map = TScreentopOptions::TMap::Variants;
    options.Variants = EditedVariants();
    memWork->setPlainText(TScreentopExport(options).Run({m_session.Deck(), m_session.Log()}).Text);
}

// Fills the options in place through a reference to their Anchors part. Frames is set on the
// options themselves, outside the anchors, just as its default is taken in the constructor.
// Numbers travel as text, so reading them is left to the export.
void TfrmModSGG::BuildAnchorsJson()
{
    TScreentopOptions options;
    options.Map = TScreentopOptions::TMap::Anchors;
    options.Frames = edtFrames->text();
    TScreentopAnchors& anchors = options.Anchors;
    anchors.Kind = edtKindAnc->text();
    anchors.NameTemplate = edtNameAnc->text();
    anchors.CounterSymbol = edtCntSymAnc->text();
    anchors.Capacity = edtCap->text();
    anchors.AutoRotate = edtRot->text();
    anchors.SetContainer = edtCon->text();
    anchors.SetTile = edtTil->text();
    anchors.ContainerWidth = edtContW->text();
    anchors.ContainerHeight = edtContH->text();
    anchors.OffsetX = edtOffX->text();
    anchors.OffsetY = edtOffY->text();
    anchors.Relative = chkRelative->isChecked();
    anchors.Ratio = chkRatio->isChecked();
    const TExportResult result = TScreentopExport(options).Run({m_session.Deck(), m_session.Log()});
    // A failed run returns before the memo and the label are touched, so the previous JSON and
    // frame count stay on show. The text goes to the Message hook when one is set, which avoids a
    // modal box, and to a box otherwise.
    if (result.Failed()) {
        if (Message)
            Message(result.Failure);
        else
            QMessageBox::information(this, windowTitle(), result.Failure);
        return;
    }
    memWork->setPlainText(result.Text);
    // The count comes from the export's result, not from the edit: with Added at 12 the label
    // reads "Frames (num. 12)". It changes only after a successful run.
    lblFrames->setText(QStringLiteral("Frames (num. %1)").arg(result.Added));
}

void TfrmModSGG::ReadTableData()
{
    // The reader is given the current edits, so a field it does not set goes back into its edit as
    // it was typed. Kind, counter symbol and name are not written back.
    TScreentopVariants variants = EditedVariants();
    ReadVariantsFromScript(variants, m_session.Deck().Script());
    edtFrontAsset->setText(variants.FrontAssets);
    edtFrontRange->setText(variants.FrontRanges);
    edtFrontOffset->setText(variants.FrontOffsets);
    edtBackAsset->setText(variants.BackAssets);
    edtBackRange->setText(variants.BackRanges);
    edtBackOffset->setText(variants.BackOffsets);
}

// Resets only part of a tab: on Variants the kind and name, on Anchors also the container size and
// the offsets. The counter symbol is read, not reset, so with "#" the name becomes "Variant #".
// These literals are separate from the TScreentopOptions defaults used in the constructor, and
// changing one does not change the other.
void TfrmModSGG::SetDefaults()
{
    if (pcoSGG->currentIndex() == 0) {
        edtKindVar->setText(QStringLiteral("TILE"));
        cboNameVar->setEditText(QStringLiteral("Variant ") + edtCntSymVar->text());
        return;
    }
    edtKindAnc->setText(QStringLiteral("POINT"));
    edtNameAnc->setText(QStringLiteral("Anchor ") + edtCntSymAnc->text());
    edtContW->setText(QStringLiteral("1000"));
    edtContH->setText(QStringLiteral("1000"));
    edtOffX->setText(QStringLiteral("0"));
    edtOffY->setText(QStringLiteral("0"));
}

// Takes the memo as it stands, hand edits included, whichever tab is active now.
void TfrmModSGG::Copy()
{
    QGuiApplication::clipboard()->setText(memWork->toPlainText());
}
