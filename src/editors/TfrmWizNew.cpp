/*
 * Builds the four tabs of the wizard in code and moves values between their controls and a
 * TNewDeckChoices. The constructor creates the controls, connects them and then shows the stored
 * choices; Choices() and ShowChoices() are the two directions of that exchange, so a new control
 * has to be added to both, or to the EditFields() table when it is a plain edit. Confirming reads
 * the controls, hands the values to ConfirmNewDeck, and closes the window only when the outcome is
 * valid. Pickers, sub-dialogs and messages go through m_services, whose entries may be empty: some
 * then have a fallback, others make the button do nothing.
 */
#include "editors/TfrmWizNew.h"

#include "deck/TDeck.h"
#include "editors/EditorWidgets.h"
#include "shell/VisualOptions.h"
#include "toolkit/Catalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives the decimal separator of the default locale, for instance a comma under a German one. Only
// the first character is kept because the result is a single QChar, and an empty string falls back
// to a point.
QChar LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// A radio group's checked item; the first when none is.
int Checked(const QButtonGroup* group)
{
    // checkedId() is -1 while no button is checked, and the maximum turns that into 0, the id of
    // the first button.
    return qMax(0, group->checkedId());
}

// Checks the button with this id. An id without a button leaves the group as it was, so an
// out-of-range value cannot clear a selection. Checking in code does not emit idClicked, so a
// caller has to run UpdateEnabling() itself.
void Check(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index))
        button->setChecked(true);
}

// Puts the rows into a titled box. The form layout makes the box the parent of each widget, so
// edits created on the page move into it, and enabling or disabling the box later covers them too.
// A row with an empty label gets no label at all, as for the number of cards.
QGroupBox* FormGroup(QWidget* parent, const QString& name, const QString& caption,
                     const QList<std::pair<QString, QWidget*>>& rows)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* form = new QFormLayout(group);
    for (const auto& [label, widget] : rows)
        form->addRow(label, widget);
    return group;
}

} // namespace

// The tabs come first because building them fills the member pointers that the connections and the
// settings use below.
TfrmWizNew::TfrmWizNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizNew"));
    setWindowTitle(QStringLiteral("New deck wizard"));
    // Only the directive wizard's services get defaults here. NewDirectiveLine stays empty, so the
    // three add buttons do nothing until SetServices() provides it. SetServices() replaces the
    // whole structure, these defaults included.
    m_services.Wizard = DefaultWizardServices(this);

    pcWizard = new QTabWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    pcWizard->addTab(CreatePageTab(), QStringLiteral("&Page setup"));

    // The list buttons start as children of the dialog; CreateListTab() moves them onto its page.
    auto* btnAddImage = NamedButton(this, QStringLiteral("btnAddImage"), QStringLiteral("&Add"));
    auto* btnModifyImage = NamedButton(this, QStringLiteral("btnModifyImage"), QStringLiteral("&Modify"));
    auto* btnDelImage = NamedButton(this, QStringLiteral("btnDelImage"), QStringLiteral("&Delete"));
    pcWizard->addTab(CreateListTab(QStringLiteral("tsImage"), lbImages, {btnAddImage, btnModifyImage, btnDelImage}),
                     QStringLiteral("&Image"));
    // The list exists only after CreateListTab() has stored it through its reference parameter, so
    // it can't be named earlier.
    lbImages->setObjectName(QStringLiteral("lbImages"));

    auto* btnAddFont = NamedButton(this, QStringLiteral("btnAddFont"), QStringLiteral("Add &font"));
    auto* btnAddText = NamedButton(this, QStringLiteral("btnAddText"), QStringLiteral("Add te&xt"));
    auto* btnModifyText = NamedButton(this, QStringLiteral("btnModifyText"), QStringLiteral("&Modify"));
    auto* btnDelText = NamedButton(this, QStringLiteral("btnDelText"), QStringLiteral("&Delete"));
    pcWizard->addTab(
        CreateListTab(QStringLiteral("tsText"), lbText, {btnAddFont, btnAddText, btnModifyText, btnDelText}),
        QStringLiteral("&Text"));
    lbText->setObjectName(QStringLiteral("lbText"));
    pcWizard->addTab(CreateMiscTab(), QStringLiteral("Mi&scellaneous"));

    auto* btnCancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    auto* btnConfirmVisual = NamedButton(this, QStringLiteral("btnConfirmVisual"), QStringLiteral("Confirm + &Visual"));
    auto* btnConfirm = new QPushButton(QStringLiteral("&Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnConfirmVisual);
    buttons->addWidget(btnConfirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcWizard, 1);
    layout->addLayout(buttons);

    connect(btnConfirm, &QPushButton::clicked, this, [this] { ConfirmWizard(false); });
    connect(btnConfirmVisual, &QPushButton::clicked, this, [this] { ConfirmWizard(true); });
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWizNew::reject);
    connect(btnAddImage, &QPushButton::clicked, this, [this] { AddLine(lbImages, "IMAGE"); });
    connect(btnModifyImage, &QPushButton::clicked, this, [this] { ModifyLine(lbImages, true); });
    connect(btnDelImage, &QPushButton::clicked, this, [this] { DeleteLine(lbImages); });
    connect(lbImages, &QListWidget::itemDoubleClicked, this, [this] { ModifyLine(lbImages, true); });
    connect(btnAddFont, &QPushButton::clicked, this, [this] { AddLine(lbText, "FONT"); });
    connect(btnAddText, &QPushButton::clicked, this, [this] { AddLine(lbText, "TEXT"); });
    connect(btnModifyText, &QPushButton::clicked, this, [this] { ModifyLine(lbText, false); });
    connect(btnDelText, &QPushButton::clicked, this, [this] { DeleteLine(lbText); });
    connect(lbText, &QListWidget::itemDoubleClicked, this, [this] { ModifyLine(lbText, false); });
    // The braces copy the pointers at this moment, so the page tab must already exist. idClicked
    // fires only for clicks by the user, which is why ShowChoices() refreshes the enabled state on
    // its own.
    for (QButtonGroup* group : {rgBorder, rgPageSize, rgDPI})
        connect(group, &QButtonGroup::idClicked, this, &TfrmWizNew::UpdateEnabling);
    // Unlike idClicked, toggled also fires when code changes the box, so UpdateEnabling() can run
    // in the middle of ShowChoices(). That is harmless, since it only reads the controls and the
    // last call there sees the final values.
    for (QCheckBox* box : {cbCenterPage, cbLabGrid})
        connect(box, &QCheckBox::toggled, this, &TfrmWizNew::UpdateEnabling);

    // This writes to controls on all the tabs, so it has to follow their creation.
    LoadSaveSettings(true);
    pcWizard->setCurrentIndex(0);
    resize(920, 600);
}

// Makes a titled column of radio buttons and returns the box, while the button group that holds
// the state comes back through the reference. A button's id is its position in items, and
// Choices() casts that id straight to an enum. The order of the texts must therefore match the
// order of the enum's values: inserting or moving one alone would change what the buttons mean.
QGroupBox* TfrmWizNew::RadioGroup(const QString& name, const QString& caption, const QStringList& items,
                                  QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(name);
    // The box owns the group, so the member pointer is valid only as long as the box lives.
    // Nothing is checked yet, which Checked() reads as the first item.
    group = new QButtonGroup(box);
    group->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    for (int k = 0; k < items.size(); ++k) {
        auto* button = new QRadioButton(items[k], box);
        // The name carries the id, so the third border button, "Mark", is found as rgBorder_2.
        button->setObjectName(name + QLatin1Char('_') + QString::number(k));
        group->addButton(button, k);
        column->addWidget(button);
    }
    return box;
}

// Lays the groups out in a grid of four columns. Boxes created without a parent become children of
// the page when they are added to its grid.
QWidget* TfrmWizNew::CreatePageTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsPage"));
    auto* grid = new QGridLayout(page);

    // Border, card size, number of cards.
    QGroupBox* border = RadioGroup(QStringLiteral("rgBorder"), QStringLiteral("Border"),
                                   {QStringLiteral("Rectangle"), QStringLiteral("Rounded"), QStringLiteral("Mark"),
                                    QStringLiteral("None")},
                                   rgBorder);
    // A group title treats "&" as a shortcut mark, so it is doubled to show one.
    gbBorderCol = new QGroupBox(QStringLiteral("Border color && Thickness"));
    gbBorderCol->setObjectName(QStringLiteral("gbBorderCol"));
    edBorderCol = NamedEdit(gbBorderCol, QStringLiteral("edBorderCol"));
    btnBorderCol = NamedButton(gbBorderCol, QStringLiteral("btnBorderCol"), QStringLiteral("C&hoose"));
    labBorderThi = new QLabel(QStringLiteral("Thickness (cm):"), gbBorderCol);
    edBorderThi = NamedEdit(gbBorderCol, QStringLiteral("edBorderThi"));
    auto* borderForm = new QGridLayout(gbBorderCol);
    borderForm->addWidget(edBorderCol, 0, 0);
    borderForm->addWidget(btnBorderCol, 0, 1);
    borderForm->addWidget(labBorderThi, 1, 0);
    borderForm->addWidget(edBorderThi, 1, 1);
    connect(btnBorderCol, &QPushButton::clicked, this, &TfrmWizNew::PickBorderColor);
    edCardW = NamedEdit(page, QStringLiteral("edCardW"));
    edCardH = NamedEdit(page, QStringLiteral("edCardH"));
    QGroupBox* cardSize = FormGroup(page, QStringLiteral("gbCardSize"), QStringLiteral("Card size"),
                                    {{QStringLiteral("Width:"), edCardW}, {QStringLiteral("Height:"), edCardH}});
    edCardNumber = NamedEdit(page, QStringLiteral("edCardNumber"));
    auto* cardNumber = FormGroup(page, QStringLiteral("gbCardNumber"), QStringLiteral("Number of cards"),
                                 {{QString(), edCardNumber}});
    grid->addWidget(border, 0, 0);
    grid->addWidget(gbBorderCol, 1, 0);
    grid->addWidget(cardSize, 2, 0);
    grid->addWidget(cardNumber, 3, 0);

    // Page size, orientation, units.
    QGroupBox* pageSize = RadioGroup(QStringLiteral("rgPageSize"), QStringLiteral("Page size"),
                                     {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("Letter"),
                                      QStringLiteral("Custom")},
                                     rgPageSize);
    edWidth = NamedEdit(page, QStringLiteral("edWidth"));
    edHeight = NamedEdit(page, QStringLiteral("edHeight"));
    // Kept in a member, unlike the card size box, because UpdateEnabling() switches it with the
    // "Custom" page size.
    gbCustomSize = FormGroup(page, QStringLiteral("gbCustomSize"), QStringLiteral("Custom size"),
                             {{QStringLiteral("Width:"), edWidth}, {QStringLiteral("Height:"), edHeight}});
    grid->addWidget(pageSize, 0, 1);
    grid->addWidget(gbCustomSize, 1, 1);
    grid->addWidget(RadioGroup(QStringLiteral("rgOrientation"), QStringLiteral("Page orientation"),
                               {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, rgOrientation),
                    2, 1);
    grid->addWidget(RadioGroup(QStringLiteral("rgUnits"), QStringLiteral("Units"),
                               {QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("inch")}, rgUnits),
                    3, 1);

    // Centring and margins, DPI.
    cbCenterPage = new QCheckBox(QStringLiteral("Center page"), page);
    cbCenterPage->setObjectName(QStringLiteral("cbCenterPage"));
    edLeft = NamedEdit(page, QStringLiteral("edLeft"));
    edRight = NamedEdit(page, QStringLiteral("edRight"));
    edTop = NamedEdit(page, QStringLiteral("edTop"));
    edBottom = NamedEdit(page, QStringLiteral("edBottom"));
    gbMargins = FormGroup(page, QStringLiteral("gbMargins"), QStringLiteral("Page Margins"),
                          {{QStringLiteral("Left:"), edLeft},
                           {QStringLiteral("Right:"), edRight},
                           {QStringLiteral("Top:"), edTop},
                           {QStringLiteral("Bottom:"), edBottom}});
    QGroupBox* dpi = RadioGroup(QStringLiteral("rgDPI"), QStringLiteral("Page DPI"),
                                {QStringLiteral("600"), QStringLiteral("300"), QStringLiteral("150"),
                                 QStringLiteral("Custom")},
                                rgDPI);
    edCustDPI = NamedEdit(page, QStringLiteral("edCustDPI"));
    gbCustomDpi = FormGroup(page, QStringLiteral("gbCustomDpi"), QStringLiteral("Custom DPI"), {{QString(), edCustDPI}});
    grid->addWidget(cbCenterPage, 0, 2, Qt::AlignTop);
    grid->addWidget(gbMargins, 1, 2);
    grid->addWidget(dpi, 2, 2);
    grid->addWidget(gbCustomDpi, 3, 2);

    // Gaps, base range, the linked file.
    edGapH = NamedEdit(page, QStringLiteral("edGapH"));
    edGapV = NamedEdit(page, QStringLiteral("edGapV"));
    grid->addWidget(FormGroup(page, QStringLiteral("gbGap"), QStringLiteral("Gap between cards"),
                              {{QStringLiteral("Horizontal (cm):"), edGapH}, {QStringLiteral("Vertical (cm):"), edGapV}}),
                    0, 3);
    grid->addWidget(RadioGroup(QStringLiteral("rgBaseRange"), QStringLiteral("BASERANGE"),
                               {QStringLiteral("ON (Nth sequence / Nth card)"),
                                QStringLiteral("OFF (Nth sequence / Nth range)")},
                               rgBaseRange),
                    1, 3);
    auto* link = new QGroupBox(QStringLiteral("Link data file"), page);
    link->setObjectName(QStringLiteral("gbLinkFile"));
    edLinkFile = NamedEdit(link, QStringLiteral("edLinkFile"));
    auto* btnBrowseLinkFile = NamedButton(link, QStringLiteral("btnBrowseLinkFile"), QStringLiteral("&Browse..."));
    cbAutoLink = new QCheckBox(QStringLiteral("Automatic layout from linked file"), link);
    cbAutoLink->setObjectName(QStringLiteral("cbAutoLink"));
    cbGridLink = new QCheckBox(QStringLiteral("Visible grid"), link);
    cbGridLink->setObjectName(QStringLiteral("cbGridLink"));
    cbFrames = new QCheckBox(QStringLiteral("Use frames"), link);
    cbFrames->setObjectName(QStringLiteral("cbFrames"));
    auto* linkLayout = new QGridLayout(link);
    linkLayout->addWidget(edLinkFile, 0, 0);
    linkLayout->addWidget(btnBrowseLinkFile, 0, 1);
    linkLayout->addWidget(cbAutoLink, 1, 0, 1, 2);
    linkLayout->addWidget(cbGridLink, 2, 0, 1, 2);
    linkLayout->addWidget(cbFrames, 3, 0, 1, 2);
    connect(btnBrowseLinkFile, &QPushButton::clicked, this, &TfrmWizNew::BrowseLinkFile);
    // Spans rows 2 and 3 of the last column, and the top alignment keeps the box at its natural
    // height instead of stretching it over both.
    grid->addWidget(link, 2, 3, 2, 1, Qt::AlignTop);
    // Row 4 is empty and takes the spare height, so the groups stay together at the top when the
    // window grows.
    grid->setRowStretch(4, 1);
    return page;
}

// Builds a page with a list on the left and the buttons in a column beside it. The new list is
// returned through the reference, so the member passed in is valid only after the call.
QWidget* TfrmWizNew::CreateListTab(const QString& name, QListWidget*& list, const QList<QPushButton*>& buttons)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    list = new QListWidget(page);
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons) {
        button->setParent(page);
        column->addWidget(button);
    }
    // The stretch below the last button keeps the buttons at the top of the column.
    column->addStretch(1);
    auto* row = new QHBoxLayout(page);
    row->addWidget(list, 1);
    row->addLayout(column);
    return page;
}

QWidget* TfrmWizNew::CreateMiscTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsMisc"));
    cbLabColor = new QCheckBox(QStringLiteral("Include labels for HTML colors"), page);
    cbLabColor->setObjectName(QStringLiteral("cbLabColor"));
    cbLabGrid = new QCheckBox(QStringLiteral("Include labels for a grid"), page);
    cbLabGrid->setObjectName(QStringLiteral("cbLabGrid"));
    // The row, column and visibility controls share this panel so that UpdateEnabling() can switch
    // them with a single call.
    pnGridOptions = new QWidget(page);
    pnGridOptions->setObjectName(QStringLiteral("pnGridOptions"));
    edGridRow = NamedEdit(pnGridOptions, QStringLiteral("edGridRow"));
    edGridCol = NamedEdit(pnGridOptions, QStringLiteral("edGridCol"));
    cbGridVis = new QCheckBox(QStringLiteral("Visible grid"), pnGridOptions);
    cbGridVis->setObjectName(QStringLiteral("cbGridVis"));
    auto* gridRow = new QHBoxLayout(pnGridOptions);
    // The left margin indents the panel under the "Include labels for a grid" box it depends on.
    gridRow->setContentsMargins(20, 0, 0, 0);
    gridRow->addWidget(new QLabel(QStringLiteral("Rows"), pnGridOptions));
    gridRow->addWidget(edGridRow);
    gridRow->addWidget(new QLabel(QStringLiteral("Columns"), pnGridOptions));
    gridRow->addWidget(edGridCol);
    gridRow->addWidget(cbGridVis);
    gridRow->addStretch(1);

    edPathImageDir = NamedEdit(page, QStringLiteral("edPathImageDir"));
    auto* btnBrowseImageDir = NamedButton(page, QStringLiteral("btnBrowseImageDir"), QStringLiteral("&Browse..."));
    connect(btnBrowseImageDir, &QPushButton::clicked, this, &TfrmWizNew::BrowseImageFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("From images:"), page));
    folderRow->addWidget(edPathImageDir, 1);
    folderRow->addWidget(btnBrowseImageDir);
    QGroupBox* names = RadioGroup(QStringLiteral("rgImageName"), QString(),
                                  {QStringLiteral("Use DIRFILES"), QStringLiteral("Use filenames")}, rgImageName);

    // The print shops, each with "None" and its templates.
    auto* shops = new QGroupBox(page);
    shops->setObjectName(QStringLiteral("gbTemplates"));
    auto* shopForm = new QFormLayout(shops);
    // The position in this table ties a shop to its slot in cboTemplates and so to the same slot
    // of Templates in the choices. Reordering the rows would make a chosen index apply to another
    // shop. The loop below runs over cboTemplates, so the table needs a row for each of its four
    // slots.
    const struct {
        const char* Name;
        const char* Caption;
        TPrintShop Shop;
    } kShops[] = {{"cboACOtemp", "Artscow", TPrintShop::Artscow},
                  {"cboPAPtemp", "Print && Play", TPrintShop::PrintAndPlay},
                  {"cboPSTtemp", "Printer's Studio", TPrintShop::PrintersStudio},
                  {"cboTGCtemp", "The Game Crafter", TPrintShop::GameCrafter}};
    for (size_t k = 0; k < cboTemplates.size(); ++k) {
        auto* box = new QComboBox(shops);
        box->setObjectName(QLatin1String(kShops[k].Name));
        // "None" takes index 0, so a shop's names start at 1: picking the second template gives
        // index 2. Code that looks up a name by this index has to subtract one.
        box->addItem(QStringLiteral("None"));
        box->addItems(PrintShopTemplateNames(kShops[k].Shop));
        auto* label = new QLabel(QLatin1String(kShops[k].Caption), shops);
        label->setBuddy(box); // "&&" then shows one "&"
        shopForm->addRow(label, box);
        cboTemplates[k] = box;
    }

    auto* column = new QVBoxLayout(page);
    column->addWidget(cbLabColor);
    column->addWidget(cbLabGrid);
    column->addWidget(pnGridOptions);
    column->addSpacing(8);
    column->addLayout(folderRow);
    column->addWidget(names);
    column->addSpacing(8);
    column->addWidget(shops);
    column->addStretch(1);
    return page;
}

// ---- Values ----

namespace {

QStringList ListLines(const QListWidget* list)
{
    QStringList lines;
    for (int k = 0; k < list->count(); ++k)
        lines << list->item(k)->text();
    return lines;
}

} // namespace

// Pairs each edit with the text it stands for, through member pointers. Choices() reads along this
// table and ShowTexts() writes along it, so one new row covers both directions. The array is
// static, which keeps the returned span valid after the function ends.
std::span<const TfrmWizNew::TEditField> TfrmWizNew::EditFields()
{
    static constexpr TEditField kEditFields[] = {
        {&TfrmWizNew::edBorderCol, &TNewDeckChoices::BorderColor},
        {&TfrmWizNew::edBorderThi, &TNewDeckChoices::BorderThickness},
        {&TfrmWizNew::edCardW, &TNewDeckChoices::CardWidth},
        {&TfrmWizNew::edCardH, &TNewDeckChoices::CardHeight},
        {&TfrmWizNew::edWidth, &TNewDeckChoices::PageWidth},
        {&TfrmWizNew::edHeight, &TNewDeckChoices::PageHeight},
        {&TfrmWizNew::edLeft, &TNewDeckChoices::MarginLeft},
        {&TfrmWizNew::edRight, &TNewDeckChoices::MarginRight},
        {&TfrmWizNew::edTop, &TNewDeckChoices::MarginTop},
        {&TfrmWizNew::edBottom, &TNewDeckChoices::MarginBottom},
        {&TfrmWizNew::edCustDPI, &TNewDeckChoices::CustomDpi},
        {&TfrmWizNew::edCardNumber, &TNewDeckChoices::CardNumber},
        {&TfrmWizNew::edGapH, &TNewDeckChoices::GapHorizontal},
        {&TfrmWizNew::edGapV, &TNewDeckChoices::GapVertical},
        {&TfrmWizNew::edLinkFile, &TNewDeckChoices::LinkFile},
        {&TfrmWizNew::edGridRow, &TNewDeckChoices::GridRows},
        {&TfrmWizNew::edGridCol, &TNewDeckChoices::GridColumns},
        {&TfrmWizNew::edPathImageDir, &TNewDeckChoices::ImageFolder},
    };
    return kEditFields;
}

// Takes a snapshot of the controls without checking anything. Disabled controls are read as well,
// so a custom page size is passed on even while "A4" is selected, and the receiver has to decide
// by the choice itself.
TNewDeckChoices TfrmWizNew::Choices() const
{
    TNewDeckChoices choices;
    // The dot in field.Text binds tighter than the member pointer operator, so this reads the
    // pointer from the row first and then applies it to choices.
    for (const TEditField& field : EditFields())
        choices.*field.Text = (this->*field.Edit)->text();
    choices.Border = TWizBorder(Checked(rgBorder));
    choices.PageSize = TWizPageSize(Checked(rgPageSize));
    choices.Orientation = TWizOrientation(Checked(rgOrientation));
    choices.Units = TWizUnits(Checked(rgUnits));
    choices.CenterPage = cbCenterPage->isChecked();
    choices.Dpi = TWizDpi(Checked(rgDPI));
    choices.BaseRange = TWizBaseRange(Checked(rgBaseRange));
    choices.AutoLayout = cbAutoLink->isChecked();
    choices.LinkVisibleGrid = cbGridLink->isChecked();
    choices.UseFrames = cbFrames->isChecked();
    choices.ImageLines = ListLines(lbImages);
    choices.TextLines = ListLines(lbText);
    choices.ColorLabels = cbLabColor->isChecked();
    choices.GridLabels = cbLabGrid->isChecked();
    choices.GridVisible = cbGridVis->isChecked();
    choices.ImageNames = TWizImageNames(Checked(rgImageName));
    // A combo box without a selection reports -1, which becomes 0, the "None" entry.
    for (size_t k = 0; k < cboTemplates.size(); ++k)
        choices.Templates[k] = qMax(0, cboTemplates[k]->currentIndex());
    return choices;
}

// Writes the edits alone. ConfirmWizard() uses it to show the checked texts without rebuilding the
// lists or touching the selections.
void TfrmWizNew::ShowTexts(const TNewDeckChoices& choices)
{
    for (const TEditField& field : EditFields())
        (this->*field.Edit)->setText(choices.*field.Text);
}

// Overwrites the controls with the given values, including both lists, whose present lines are
// lost.
void TfrmWizNew::ShowChoices(const TNewDeckChoices& choices)
{
    ShowTexts(choices);
    Check(rgBorder, int(choices.Border));
    Check(rgPageSize, int(choices.PageSize));
    Check(rgOrientation, int(choices.Orientation));
    Check(rgUnits, int(choices.Units));
    cbCenterPage->setChecked(choices.CenterPage);
    Check(rgDPI, int(choices.Dpi));
    Check(rgBaseRange, int(choices.BaseRange));
    cbAutoLink->setChecked(choices.AutoLayout);
    cbGridLink->setChecked(choices.LinkVisibleGrid);
    cbFrames->setChecked(choices.UseFrames);
    // addItems() appends, so without clearing first a second call would show the lines twice.
    lbImages->clear();
    lbImages->addItems(choices.ImageLines);
    lbText->clear();
    lbText->addItems(choices.TextLines);
    cbLabColor->setChecked(choices.ColorLabels);
    cbLabGrid->setChecked(choices.GridLabels);
    cbGridVis->setChecked(choices.GridVisible);
    Check(rgImageName, int(choices.ImageNames));
    // Keeps a stored index inside the box in case its template list is now shorter: with five
    // entries, 7 selects entry 4 and -1 selects "None". The upper bound is never below 0, as
    // "None" is always there.
    for (size_t k = 0; k < cboTemplates.size(); ++k)
        cboTemplates[k]->setCurrentIndex(qBound(0, choices.Templates[k], cboTemplates[k]->count() - 1));
    // Needed because checking radio buttons in code emits no idClicked, and a box set to the state
    // it already has emits no toggled.
    UpdateEnabling();
}

void TfrmWizNew::LoadSaveSettings(bool load)
{
    if (load) {
        // Loading starts from fresh default choices rather than from the controls, so a value the
        // settings do not fill in returns to its default.
        TNewDeckChoices choices;
        LoadNewDeckSettings(choices);
        ShowChoices(choices);
    } else {
        SaveNewDeckSettings(Choices());
    }
}

// Derives the enabled state afresh from the current selections, so it can be called at any time
// and in any order. It only disables controls; their contents stay and reappear usable when the
// selection changes back.
void TfrmWizNew::UpdateEnabling()
{
    gbBorderCol->setEnabled(Checked(rgBorder) != int(TWizBorder::None));
    gbCustomSize->setEnabled(Checked(rgPageSize) == int(TWizPageSize::Custom));
    gbCustomDpi->setEnabled(Checked(rgDPI) == int(TWizDpi::Custom));
    gbMargins->setEnabled(!cbCenterPage->isChecked());
    pnGridOptions->setEnabled(cbLabGrid->isChecked());
}

// Gathers what the generated lines need from outside the controls. Without a deck the comment
// prefix keeps its initial value. It is built anew at each confirmation, so it follows a deck set
// in the meantime.
TNewDeckEnvironment TfrmWizNew::Environment() const
{
    TNewDeckEnvironment environment;
    if (m_deck)
        environment.CommentPrefix = m_deck->Script().GetCommentPrefix();
    environment.VisualOptions = VisualOptionsText();
    return environment;
}

// ---- Confirm and Cancel ----

void TfrmWizNew::ConfirmWizard(bool openVisualEditor)
{
    // Saving comes before the checks, so the settings receive the texts as typed, even when a
    // check then fails and the window stays open.
    LoadSaveSettings(false);
    m_openVisual = openVisualEditor;
    // Dropping the lines of an earlier attempt means a failed one leaves nothing behind in
    // GeneratedLines().
    m_lines.clear();
    TNewDeckChoices choices = Choices();
    // The choices are a local, changeable copy: the checks may normalise its texts, and
    // ShowTexts() puts them back into the edits. This happens for an invalid outcome too, so the
    // user goes on from the normalised texts.
    const TNewDeckOutcome outcome = ConfirmNewDeck(choices, Environment(), LocaleDecimalPoint());
    ShowTexts(choices);
    for (const QString& message : outcome.Messages)
        Tell(message);
    // Leaving here without accept() keeps the window open for corrections, after the messages have
    // been shown.
    if (!outcome.Valid)
        return;
    m_lines = outcome.Lines;
    // The notes belong to a successful outcome and are shown before accept(), while the window can
    // still be the parent of the message box.
    for (const QString& note : outcome.Notes)
        Tell(note);
    m_confirmed = true;
    accept();
}

// Escape and closing the window end here as well as "Cancel", so each of these ways out clears
// both flags. The lines are left alone, so a caller should ask Confirmed() before using them.
void TfrmWizNew::reject()
{
    m_confirmed = false;
    m_openVisual = false;
    QDialog::reject();
}

// ---- The lists ----

void TfrmWizNew::AddLine(QListWidget* list, const char* directive)
{
    if (!m_services.NewDirectiveLine)
        return;
    // The service works with keyword ids, so the directive's name is looked up first.
    const QString line = m_services.NewDirectiveLine(FindKeyword(QLatin1String(directive)));
    if (line.isEmpty())
        return;
    list->addItem(line);
    // Selecting the new line lets "Modify" and "Delete" act on it straight away.
    list->setCurrentRow(list->count() - 1);
}

// Splits the selected line at its first "=", lets the directive wizard edit the parameters, and
// writes the line back. For " Font = Arial" the name becomes FONT and the parameters " Arial".
// With images set, the name is IMAGE whatever the line begins with.
void TfrmWizNew::ModifyLine(QListWidget* list, bool images)
{
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString line = item->text();
    // Only the first "=" separates, so later ones stay part of the parameters. Without any, the
    // position is -1: left() then returns the whole line as the name, and the parameters are
    // passed as empty.
    const qsizetype equals = line.indexOf(u'=');
    const QString name = images ? QStringLiteral("IMAGE") : line.left(equals).trimmed().toUpper();
    const int id = FindKeyword(name);
    // A name that is no known keyword has no wizard to edit it, so the line stays as it is.
    if (id <= 0)
        return;
    TfrmWizKey wizard(this);
    wizard.SetServices(m_services.Wizard);
    wizard.SetKeyword(id);
    wizard.SetDeck(m_deck);
    wizard.SetParameters(equals < 0 ? QString() : line.mid(equals + 1));
    wizard.BuildParameterPanels();
    wizard.SetAutoPick(false);
    RunWindow(wizard);
    // The window's return code is not used; the result decides. An empty one leaves the line
    // untouched, otherwise name and parameters are joined again, with the name in capitals or
    // small letters as set in the wizard.
    const QString result = wizard.Result();
    if (!result.isEmpty())
        item->setText((wizard.IsUppercase() ? name : name.toLower()) + QLatin1Char('=') + result);
}

void TfrmWizNew::DeleteLine(QListWidget* list)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    // takeItem() removes the item from the list and hands over its ownership, so it has to be
    // deleted here.
    delete list->takeItem(row);
    // Selects the line above the deleted one: after deleting row 2, row 1 is current. After
    // deleting row 0 the new first line is, so repeated deleting keeps working until the list is
    // empty.
    if (list->count() > 0)
        list->setCurrentRow(qMax(0, row - 1));
}

// ---- Pickers ----

void TfrmWizNew::PickBorderColor()
{
    if (!m_services.Wizard.PickColor)
        return;
    // The picker starts from the colour in the edit, and an empty answer leaves that text alone.
    const QString colour = m_services.Wizard.PickColor(edBorderCol->text());
    if (!colour.isEmpty())
        edBorderCol->setText(colour);
}

void TfrmWizNew::BrowseLinkFile()
{
    // OpenLinkFile takes precedence; without it the directive wizard's open dialog is used,
    // starting from the present text. With neither, the path is empty and nothing changes.
    const QString file = m_services.OpenLinkFile
        ? m_services.OpenLinkFile()
        : (m_services.Wizard.OpenFile
               ? m_services.Wizard.OpenFile(QStringLiteral("Link data file"), edLinkFile->text(),
                                            QStringLiteral("Link files (*.txt *.csv *.xls *.xlsx *.xlsm *.ods);;"
                                                           "All files (*)"))
               : QString());
    // A path that does not exist is dropped silently and the edit keeps its old text. A path typed
    // by hand does not pass this test.
    if (!file.isEmpty() && QFileInfo::exists(file))
        edLinkFile->setText(file);
}

void TfrmWizNew::BrowseImageFolder()
{
    if (!m_services.Wizard.ChooseFolder)
        return;
    const QString folder
        = m_services.Wizard.ChooseFolder(QStringLiteral("Select images' directory"), edPathImageDir->text());
    if (!folder.isEmpty())
        edPathImageDir->setText(folder);
}

// Without a message service a box is shown and waits for the user. A window that is not on screen
// is a poor parent for it, so its own parent is used then.
void TfrmWizNew::Tell(const QString& text)
{
    if (m_services.Message)
        m_services.Message(text);
    else
        QMessageBox::information(isVisible() ? this : parentWidget(), QStringLiteral("Quillor"), text);
}

// The service can replace the modal loop, so a test can drive the window without a user. Either
// way the caller reads the window's state after this returns, so a runner must not return before
// the window is finished.
int TfrmWizNew::RunWindow(QDialog& window)
{
    return m_services.Wizard.RunWindow ? m_services.Wizard.RunWindow(window) : window.exec();
}
