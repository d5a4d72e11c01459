/*
 * Builds a form of edits and picker buttons from the templates of one directive and joins the
 * edits back into its parameter text. BuildParameterPanels creates the rows and spreads the given
 * parameters over them; from then on each change passes through EditChanged, which refreshes the
 * result and hands it to the script line or to the visual object. Pickers only set an edit's text
 * and so take the same path. The directive, parameters, deck and visual object must be set before
 * BuildParameterPanels, because the rows are made from them. Confirm sends the final text, Cancel
 * sends the original parameters again.
 */
#include "editors/TfrmWizKey.h"

#include "deck/TDeck.h"
#include "editors/FormPlacementIO.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmWizRange.h"
#include "editors/TfrmWizRect.h"
#include "platform/IniAccess.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"
#include "toolkit/Quoting.h"
#include "toolkit/SyntaxHint.h"
#include "visual/CardPick.h"
#include "visual/WizardRows.h"
#include "visual/WizardText.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QString kWizSection = QStringLiteral("form_wiz");
constexpr int kRowHeight = 50;
constexpr int kColumn = 160;

// Holds the row number, or for a coordinate of a point or rectangle the row and its place within
// it in one number; WizardEdits passes it on to the text helpers.
const char* const kTagProperty = "wizTag";
const char* const kRowProperty = "wizRow";

// The six vertical places of a picker button in its row.
constexpr struct {
    int Top;
    int Height;
} kButtonSlots[6] = {{12, 25}, {0, 25}, {25, 25}, {0, 16}, {16, 16}, {32, 16}};

QString HtmlOfRuns(const QList<TSyntaxRun>& runs)
{
    QString html;
    for (const TSyntaxRun& run : runs) {
        QString text = run.Text.toHtmlEscaped();
        if (run.Bold)
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        if (run.Italic)
            text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
        html += text;
    }
    return html;
}

QString ScriptFilter()
{
    return QStringLiteral("Scripts (*.qlr *.txt);;All files (*)");
}

} // namespace

// One line of the form with the widgets that belong to it. The widgets are owned by Panel through
// Qt's parent chain, so the pointers here never delete. Rows live behind unique_ptr in m_rows
// because signal handlers hold a TRow*, which must stay valid while the vector grows.
struct TfrmWizKey::TRow {
    int Number = 0;
    int Template = 0;
    TWizRowKind Kind;
    QWidget* Panel = nullptr;
    QList<QLineEdit*> Edits;
    QButtonGroup* Options = nullptr;
    QStringList OptionTexts;
    QList<QCheckBox*> Flags;
    QListWidget* List = nullptr;
};

TWizardServices DefaultWizardServices(QWidget* parent)
{
    TWizardServices services;
    services.PickColor = [parent](const QString& start) {
        const QColor chosen = QColorDialog::getColor(QColor(start), parent);
        // A cancelled dialog gives an invalid color, turned here into the empty text that
        // PickColor reads as no choice; a chosen one comes back in the form #RRGGBB.
        return chosen.isValid() ? chosen.name(QColor::HexRgb).toUpper() : QString();
    };
    services.OpenFile = [parent](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, start, filter);
    };
    services.SaveFile = [parent](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, start, filter);
    };
    services.ChooseFolder = [parent](const QString& caption, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, caption, start);
    };
    services.ChooseFont = [parent](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    };
    return services;
}

TfrmWizKey::TfrmWizKey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizKey"));
    setMinimumSize(400, 400);
    m_services = DefaultWizardServices(this);

    sbWork = new QScrollArea(this);
    sbWork->setObjectName(QStringLiteral("sbWork"));
    m_rowsHost = new QWidget;
    m_rowsHost->setObjectName(QStringLiteral("pnRows"));
    sbWork->setWidget(m_rowsHost);

    auto* syntax = new QWidget(this);
    syntax->setObjectName(QStringLiteral("pnSyntax"));
    auto* btnHelp = new QPushButton(QStringLiteral("Help (F1)"), syntax);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    rieHint = new QTextEdit(syntax);
    rieHint->setObjectName(QStringLiteral("rieHint"));
    rieHint->setReadOnly(true);
    rieHint->setFocusPolicy(Qt::NoFocus);
    rieHint->setFixedHeight(48);
    auto* syntaxLayout = new QHBoxLayout(syntax);
    syntaxLayout->setContentsMargins(0, 0, 0, 0);
    syntaxLayout->addWidget(btnHelp);
    syntaxLayout->addWidget(rieHint, 1);

    auto* bottom = new QHBoxLayout;
    cbUppercase = new QCheckBox(QStringLiteral("Uppercase keyword"), this);
    cbUppercase->setObjectName(QStringLiteral("cbUppercase"));
    cbUppercase->setChecked(IniReadBool(kWizSection, QStringLiteral("uppercase"), true));
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto* btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    bottom->addWidget(cbUppercase);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnConfirm);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbWork, 1);
    layout->addWidget(syntax);
    layout->addLayout(bottom);

    auto* actHelp = new QAction(QStringLiteral("Help (F1)"), this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(actHelp);
    connect(actHelp, &QAction::triggered, this, [this] {
        if (m_services.ShowHelp)
            m_services.ShowHelp(KeywordRow(m_directive).Name.toString());
    });
    connect(btnHelp, &QPushButton::clicked, actHelp, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWizKey::Cancel);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmWizKey::Confirm);

    // Started by the rectangle picker's ConfirmAll, which runs while PickRect is still waiting for
    // that window. The 100 ms delay gives the picker time to close and PickRect time to write the
    // coordinates before Confirm reads the edits.
    timClose = new QTimer(this);
    timClose->setObjectName(QStringLiteral("timClose"));
    timClose->setSingleShot(true);
    timClose->setInterval(100);
    connect(timClose, &QTimer::timeout, this, &TfrmWizKey::Confirm);

    LoadFormPlacement(*this, kWizSection, 1000, 560, false);
    // Every wheel turn in the wizard is its own while it is open.
    qApp->installEventFilter(this);
}

TfrmWizKey::~TfrmWizKey()
{
    // The filter sits on the application, which outlives the wizard, so it is taken off before the
    // members it uses go away.
    qApp->removeEventFilter(this);
    SaveFormPlacement(*this, kWizSection);
    IniWriteBool(kWizSection, QStringLiteral("uppercase"), cbUppercase->isChecked());
}

// Must be called before BuildParameterPanels, which leaves out the percent button of rectangle
// rows when a render function is set. rangeValue is the part of LABELRANGE missing from the
// parameters; UpdateVisualObject puts it back.
void TfrmWizKey::SetVisualObject(std::function<void(const QString&)> render, const QString& rangeValue)
{
    m_renderObject = std::move(render);
    m_rangeValue = rangeValue;
}

bool TfrmWizKey::IsUppercase() const
{
    return cbUppercase->isChecked();
}

QWidget* TfrmWizKey::RowPanel(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->Panel : nullptr;
}

QString TfrmWizKey::HintText() const
{
    return rieHint->toPlainText();
}

QString TfrmWizKey::HintHtml() const
{
    return rieHint->toHtml();
}

// ---- Building the rows ----

void TfrmWizKey::BuildParameterPanels()
{
    if (m_directive < 1 || m_directive > KeywordCount)
        return;
    // Holds EditChanged back from writing or drawing while the edits are filled, so opening the
    // wizard does not yet touch the line or the object.
    m_building = true;
    const TKeyword& keyword = KeywordRow(m_directive);
    setWindowTitle(keyword.Name.toString());
    m_mandatory = keyword.MandatoryCount;
    ShowHint(-1);
    int rowNumber = 0;
    // Slots count from 1 and unused ones hold 0. Row numbers stay dense while the optional test
    // uses the slot: with slots 1 and 3 used and one mandatory slot, the rows are 0 and 1, and
    // only row 1 is italic.
    for (int slot = 1; slot <= KeywordSlots; ++slot) {
        const int templ = keyword.Templates[slot - 1];
        if (templ == 0)
            continue;
        AddRow(rowNumber++, templ, slot > m_mandatory);
    }
    int width = 0;
    for (const auto& row : m_rows)
        width = qMax(width, row->Panel->childrenRect().right() + 10);
    for (const auto& row : m_rows)
        row->Panel->resize(width, kRowHeight);
    m_rowsHost->resize(width, kRowHeight * int(m_rows.size()));
    FillEdits();
    m_building = false;
}

// Makes the panel of one template: a caption and edit for each value, then the picker its kind
// asks for. The row joins m_rows last, so m_rows.size() is still its own index when the panel's
// position is computed.
void TfrmWizKey::AddRow(int rowNumber, int templateId, bool optional)
{
    const std::optional<TWizRowKind> kind = WizardRowKind(templateId);
    if (!kind)
        return; // every template of the catalogue has a kind (a test holds it)
    auto row = std::make_unique<TRow>();
    row->Number = rowNumber;
    row->Template = templateId;
    row->Kind = *kind;
    row->Panel = new QWidget(m_rowsHost);
    row->Panel->setObjectName(QStringLiteral("pnRow") + QString::number(rowNumber));
    row->Panel->setGeometry(0, int(m_rows.size()) * kRowHeight, 100, kRowHeight);
    row->Panel->setProperty(kTagProperty, rowNumber);
    const QStringList captions = WizardRowCaptions(templateId);
    const bool several = captions.size() > 1;
    for (int i = 0; i < captions.size(); ++i) {
        QLineEdit* edit = AddEdit(*row, several ? i + 1 : 1, kind->Width, optional, captions.at(i),
                                  int(m_edits.size()) + 1);
        // Coordinates carry row and place together: the third value of row 2 gets 2 * 100 + 100 +
        // 2 = 302. The added 100 keeps even row 0 at 100 and above, apart from the plain row
        // numbers of other edits.
        if (kind->Picker == TWizPicker::Point || kind->Picker == TWizPicker::Rectangle)
            edit->setProperty(kTagProperty, rowNumber * 100 + 100 + i);
    }
    QLineEdit* edit = row->Edits.constFirst();
    TRow& r = *row;
    switch (kind->Picker) {
    case TWizPicker::None: break;
    case TWizPicker::Options: AddOptions(r, kind->PickerColumn, edit, WizardOptions(*kind), kind->OptionColumns); break;
    case TWizPicker::Flags: AddFlagBoxes(r, 2, edit, KeywordFlagLegend(m_directive, quint16(templateId))); break;
    case TWizPicker::Color:
        AddButton(r, 2, 0, QStringLiteral("Pick a color"), edit, [this, edit] { PickColor(edit); });
        break;
    case TWizPicker::ColorGradient:
        AddButton(r, 2, 1, QStringLiteral("Pick a color"), edit, [this, edit] { PickColor(edit); });
        AddButton(r, 2, 2, QStringLiteral("Pick a gradient"), edit, [this, edit] { PickGradient(edit); });
        break;
    case TWizPicker::ColorGradientEmpty:
        AddButton(r, 2, 3, QStringLiteral("Pick a color"), edit, [this, edit] { PickColor(edit); });
        AddButton(r, 2, 4, QStringLiteral("Pick a gradient"), edit, [this, edit] { PickGradient(edit); });
        AddButton(r, 2, 5, QStringLiteral("EMPTY"), edit, [edit] { edit->setText(QStringLiteral("EMPTY")); });
        break;
    case TWizPicker::ColorOptions:
        AddButton(r, 2, 0, QStringLiteral("Pick a color"), edit, [this, edit] { PickColor(edit); });
        AddOptions(r, kind->PickerColumn, edit, WizardOptions(*kind), kind->OptionColumns);
        break;
    case TWizPicker::Font:
        AddButton(r, 2, 0, QStringLiteral("Choose font"), edit, [this, edit] { ChooseFont(edit); });
        break;
    case TWizPicker::HtmlFonts: AddHtmlFontList(r, edit); break;
    case TWizPicker::Point:
        AddButton(r, 3, 0, QStringLiteral("Pick point"), edit, [this, rowNumber] { PickRect(rowNumber); });
        break;
    case TWizPicker::Rectangle: {
        // The name is more than a label: WizardEdits reports an edit whose name starts with
        // "frame" to the text helpers as the start of a rectangle. The counter runs over the rows,
        // giving frame1, frame2.
        edit->setObjectName(QStringLiteral("frame") + QString::number(++m_frameCounter));
        edit->clear();
        QWidget* pick = AddButton(r, 5, 0, QStringLiteral("Pick rect."), edit, [this, rowNumber] { PickRect(rowNumber); });
        if (!m_firstRectButton)
            m_firstRectButton = pick;
        // An object of the visual editor keeps the form its values have.
        if (!m_renderObject)
            AddButton(r, 6, 0, QStringLiteral("Switch %"), edit, [this, rowNumber] { SwitchPercent(rowNumber); });
        break;
    }
    case TWizPicker::Browse:
        AddButton(r, 3, 0, QStringLiteral("Browse"), edit, [this, edit, templateId] { Browse(edit, templateId); });
        break;
    case TWizPicker::Range:
        AddButton(r, 3, 0, QStringLiteral("Set range"), edit, [this, edit] { PickRange(edit); });
        break;
    }
    m_rows.push_back(std::move(row));
}

QLineEdit* TfrmWizKey::AddEdit(TRow& row, int column, int width, bool italic, const QString& caption, int position)
{
    auto* label = new QLabel(caption, row.Panel);
    QFont font = label->font();
    font.setItalic(italic);
    label->setFont(font);
    auto* edit = new QLineEdit(row.Panel);
    edit->setObjectName(QStringLiteral("edtParam") + QString::number(position));
    edit->setProperty(kTagProperty, row.Number);
    edit->setProperty(kRowProperty, row.Number);
    const int editHeight = edit->sizeHint().height();
    // Columns are 160 apart: in column 2 the caption starts at 170 and the edit at 250, and a
    // width of 1 ends it at 250 + 64 = 314, short of column 3 at 320.
    label->setGeometry((column - 1) * kColumn + 10, (kRowHeight - editHeight) / 2, 80, editHeight);
    label->setBuddy(edit);
    // A long caption is cut by the edit beside it: the whole one shows on hover.
    label->setToolTip(caption);
    edit->setToolTip(caption);
    edit->setGeometry((column - 1) * kColumn + 90, (kRowHeight - editHeight) / 2, width * 64, editHeight);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChanged(edit); });
    row.Edits.append(edit);
    m_edits.append(edit);
    return edit;
}

QWidget* TfrmWizKey::AddButton(TRow& row, int column, int slot, const QString& caption, QLineEdit* edit,
                               const std::function<void()>& run)
{
    auto* button = new QPushButton(caption, row.Panel);
    // Named by its caption's letters and its row: "btnPickrect1".
    QString letters;
    for (QChar c : caption)
        if (c.isLetter())
            letters += c;
    button->setObjectName(QStringLiteral("btn") + letters + QString::number(row.Number));
    button->setAutoDefault(false);
    button->setProperty(kTagProperty, edit->property(kTagProperty));
    // Slot 0 is a single button centered in the 50 pixels of the row; slots 1 and 2 split them in
    // halves of 25 and slots 3 to 5 in thirds of 16.
    button->setGeometry((column - 1) * kColumn + 10, kButtonSlots[slot].Top, 80, kButtonSlots[slot].Height);
    // Two or three buttons share the row's height: their captions get a
    // smaller font so they fit.
    if (slot > 0) {
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        button->setFont(small);
    }
    connect(button, &QPushButton::clicked, this, run);
    return button;
}

void TfrmWizKey::AddOptions(TRow& row, int column, QLineEdit* edit, const QStringList& options, int columns)
{
    auto* box = new QWidget(row.Panel);
    box->setObjectName(QStringLiteral("rgOptions") + QString::number(row.Number));
    const int lines = int((options.size() + columns - 1) / qMax(1, columns));
    box->setGeometry((column - 1) * kColumn + 10, 0, columns * 90, kRowHeight);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    row.Options = new QButtonGroup(box);
    row.OptionTexts = options;
    QFont small = box->font();
    if (lines > 2)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    for (int i = 0; i < options.size(); ++i) {
        // Filled column by column, as a group of options lays itself out.
        auto* option = new QRadioButton(options.at(i), box);
        option->setFont(small);
        option->setFocusPolicy(Qt::TabFocus);
        grid->addWidget(option, i % qMax(1, lines), i / qMax(1, lines));
        row.Options->addButton(option, i);
    }
    TRow* target = &row;
    // idClicked comes from user clicks only, not from setChecked, so marking a button from the
    // edit's text does not write the text again.
    connect(row.Options, &QButtonGroup::idClicked, this,
            [target, edit](int id) { edit->setText(target->OptionTexts.value(id)); });
    connect(edit, &QLineEdit::textChanged, this, [target](const QString& text) {
        // The text is raised to upper case for the lookup, so lower-case typing still finds an
        // option listed in capitals; a text that matches none gives -1, which is no button's id,
        // and clears the group.
        const int index = target->OptionTexts.indexOf(text.toUpper());
        // An exclusive group refuses to uncheck its last checked button, so exclusiveness is
        // lifted while the marks are set.
        target->Options->setExclusive(false);
        for (QAbstractButton* option : target->Options->buttons())
            option->setChecked(target->Options->id(option) == index);
        target->Options->setExclusive(true);
    });
}

void TfrmWizKey::AddFlagBoxes(TRow& row, int column, QLineEdit* edit, const QString& legend)
{
    if (legend.isEmpty())
        return; // every flags template has its legend (a test holds it)
    const QStringList items = legend.split(QLatin1Char('|'));
    for (int k = 0; k < items.size(); ++k) {
        auto* box = new QCheckBox(items.at(k), row.Panel);
        box->setObjectName(QStringLiteral("chkFlag") + QString::number(row.Number) + QLatin1Char('_') + QString::number(k));
        box->setGeometry((column - 1) * kColumn + (k / 3) * kColumn + 10, (k % 3) * 16, 135, 16);
        QFont small = box->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        box->setFont(small);
        box->setFocusPolicy(Qt::TabFocus);
        const QChar letter = items.at(k).isEmpty() ? QChar() : items.at(k).at(0).toUpper();
        // A tick appends the letter to the end and an untick takes out its first occurrence,
        // leaving the other letters in their order: "AB" without A becomes "B". Only clicks arrive
        // here, so the setChecked calls below do not loop back.
        connect(box, &QCheckBox::clicked, this, [edit, letter](bool on) {
            QString text = edit->text();
            const qsizetype at = text.toUpper().indexOf(letter);
            if (on && at < 0)
                text += letter;
            else if (!on && at >= 0)
                text.remove(at, 1);
            edit->setText(text);
        });
        row.Flags.append(box);
    }
    TRow* target = &row;
    connect(edit, &QLineEdit::textChanged, this, [target](const QString& text) {
        const QString upper = text.toUpper();
        for (QCheckBox* box : target->Flags)
            box->setChecked(!box->text().isEmpty() && upper.contains(box->text().at(0).toUpper()));
    });
}

void TfrmWizKey::AddHtmlFontList(TRow& row, QLineEdit* edit)
{
    const int c = 3;
    const int n = 2;
    row.List = new QListWidget(row.Panel);
    row.List->setObjectName(QStringLiteral("lstHtmlFonts") + QString::number(row.Number));
    row.List->setGeometry(c * 90 - 80, 0, n * 90, kRowHeight);
    if (m_deck)
        for (int i = 0; i < m_deck->Run.HtmlFonts.Count(); ++i)
            row.List->addItem(m_deck->Run.HtmlFonts.Name(i));
    QListWidget* list = row.List;
    connect(list, &QListWidget::itemClicked, this, [edit](QListWidgetItem* item) { edit->setText(item->text()); });
    connect(edit, &QLineEdit::textChanged, this, [list](const QString& text) {
        // The old mark goes first, so a name not in the list leaves nothing selected. Whole names
        // are compared without regard to case.
        list->setCurrentItem(nullptr);
        list->clearSelection();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().toUpper() == text.toUpper()) {
                list->setCurrentRow(i);
                break;
            }
    });
}

// ---- Values ----

QList<TWizardEdit> TfrmWizKey::WizardEdits() const
{
    // Snapshot of the edits in form order, the shape in which the text helpers see the form. The
    // order matters: FillEdits matches the helper's answer to m_edits by index.
    QList<TWizardEdit> edits;
    edits.reserve(m_edits.size());
    for (QLineEdit* edit : m_edits)
        edits.append({edit->text(), edit->property(kTagProperty).toInt(), edit->objectName().startsWith(QLatin1String("frame"))});
    return edits;
}

void TfrmWizKey::FillEdits()
{
    if (m_parameters.isEmpty())
        return;
    const QStringList texts = DistributeParameters(m_parameters, WizardEdits());
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(texts.at(i));
    // setText emits no signal when the text stays the same, so the result is worked out once more
    // for a fill that changed nothing.
    m_result = WizardResult(m_directive, WizardEdits());
}

// Runs for typing, pickers and boxes alike. The result is refreshed even while the form is being
// built; passing it on waits until that is over. A script line, when there is one, takes
// precedence over the visual object, which is redrawn here only with real-time update on.
void TfrmWizKey::EditChanged(QLineEdit* edit)
{
    m_result = WizardResult(m_directive, WizardEdits());
    if (m_building)
        return;
    bool updated = false;
    if (m_writeLine) {
        WriteEditorLine(m_result);
        updated = true;
    } else if (m_renderObject && m_realTime) {
        UpdateVisualObject(m_result);
        updated = true;
    }
    // A change made by a button or box leaves the focus there; it returns to the edit, with the
    // caret where it was, so typing can go on.
    if (updated && isVisible() && !edit->hasFocus()) {
        const int caret = edit->cursorPosition();
        edit->setFocus();
        edit->setCursorPosition(caret);
    }
}

void TfrmWizKey::WriteEditorLine(const QString& text)
{
    if (!m_writeLine)
        return;
    m_writeLine(WizardEditorLine(m_leadingBlanks, KeywordRow(m_directive).Name.toString(), IsUppercase(), text));
    if (m_services.LineWritten)
        m_services.LineWritten();
}

void TfrmWizKey::UpdateVisualObject(const QString& text)
{
    if (!m_renderObject || text.isEmpty())
        return;
    QString parameters = text;
    if (!m_rangeValue.isEmpty()) {
        // Only into the range's own LABELRANGE(...): a range changed to
        // something else must not put the value into the first ")" of a
        // text further on.
        const QString head = parameters.section(QLatin1Char(','), 0, 0);
        // Positions found in head hold for parameters too, since head is its beginning. With the
        // range value 1-5, "LABELRANGE(cards)",2 becomes "LABELRANGE(cards,1-5)",2: only a quote
        // stands before the name, so the test below lets the insert through.
        const qsizetype open = head.indexOf(QLatin1String("LABELRANGE("), 0, Qt::CaseInsensitive);
        const qsizetype close = open >= 0 ? parameters.indexOf(QLatin1Char(')'), open) : -1;
        if (close >= 0 && head.left(open).remove(QLatin1Char('"')).trimmed().isEmpty())
            parameters.insert(close, QLatin1Char(',') + m_rangeValue);
    }
    m_renderObject(parameters);
}

QString TfrmWizKey::CommentPrefix() const
{
    return m_deck ? m_deck->Script().GetDoubleCommentPrefix() : QStringLiteral("''");
}

// Takes the final values, sends them with the inline comment and closes. It draws the object even
// when real-time update is off. m_closing lets only one of Confirm and Cancel run, once, since the
// button, the timer and a close can meet. m_result keeps the text without the comment.
void TfrmWizKey::Confirm()
{
    if (m_closing)
        return;
    m_closing = true;
    timClose->stop();
    m_result = WizardResult(m_directive, WizardEdits());
    const QString text = AddInlineComment(m_result, m_trailingBlanks, CommentPrefix(), m_comment);
    if (m_writeLine)
        WriteEditorLine(text);
    else
        UpdateVisualObject(text);
    accept();
}

// Undoes live changes by sending the parameters the wizard was opened with. m_result is emptied,
// so nothing of the edits is left to be read as a result.
void TfrmWizKey::Cancel()
{
    if (m_closing)
        return;
    m_closing = true;
    timClose->stop();
    const QString text = AddInlineComment(m_parameters, m_trailingBlanks, CommentPrefix(), m_comment);
    if (m_writeLine)
        WriteEditorLine(text);
    else
        UpdateVisualObject(text);
    m_result.clear();
    // The base class is called directly: this class's own reject() leads back to Cancel, where
    // m_closing would return at once and the window would stay open.
    QDialog::reject();
}

void TfrmWizKey::reject()
{
    // Esc and the close box cancel: the line goes back to what it was.
    Cancel();
}

// ---- Focus, hint, wheel ----

void TfrmWizKey::ShowHint(int boldValue)
{
    // boldValue is the index of the focused edit in m_edits, counted from 0; the build passes -1,
    // as no edit has the focus yet.
    const QString syntax = CommandSyntax(m_directive);
    rieHint->setHtml(HtmlOfRuns(SyntaxRuns(syntax, boldValue, boldValue)));
}

void TfrmWizKey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // Only the first show starts Activate, and a zero timer puts it after this event, because it
    // may open a picker window on top of a wizard that must be on screen first.
    if (!m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, &TfrmWizKey::Activate);
    }
}

void TfrmWizKey::Activate()
{
    if (m_autoPick && m_firstRectButton) {
        static_cast<QPushButton*>(m_firstRectButton)->click();
        return;
    }
    if (m_edits.isEmpty())
        return;
    // m_focusParameter counts from 1; with four edits, 0 or 7 falls back to the first.
    const int n = m_focusParameter >= 1 && m_focusParameter <= m_edits.size() ? m_focusParameter : 1;
    m_edits[n - 1]->setFocus();
}

// Sees the events of the whole application, since the constructor installs it there, and also
// those of each edit. Returning true stops an event, so only wheel turns and double clicks in an
// edit are held back.
bool TfrmWizKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        // The wizard's wheel, whatever is under the mouse, while it is the
        // window in front; other windows keep theirs.
        if (QApplication::activeModalWidget() != this)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (wheel->modifiers() & Qt::ControlModifier) {
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (edit && m_edits.contains(edit))
                if (const std::optional<QString> stepped = WheelStepText(edit->text(), delta))
                    edit->setText(*stepped);
        } else {
            // The raw delta is used as pixels: a common notch of 120 moves the rows by 120, more
            // than two of them, and setValue stops at the ends.
            QScrollBar* bar = sbWork->verticalScrollBar();
            bar->setValue(bar->value() - delta);
        }
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && m_edits.contains(edit)) {
        if (event->type() == QEvent::FocusIn)
            ShowHint(int(m_edits.indexOf(edit)));
        else if (event->type() == QEvent::MouseButtonDblClick) {
            // The double click opens the label picker in place of the edit's usual word selection,
            // which is why it is not passed on.
            PickLabel(edit);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Pickers ----

int TfrmWizKey::RunWindow(QDialog& window)
{
    return m_services.RunWindow ? m_services.RunWindow(window) : window.exec();
}

void TfrmWizKey::PickColor(QLineEdit* edit)
{
    if (!m_services.PickColor)
        return;
    const QString chosen = m_services.PickColor(edit->text());
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

void TfrmWizKey::PickGradient(QLineEdit* edit)
{
    TfrmGradient builder(m_deck ? static_cast<const TDeckGradients&>(m_deck->Run) : TDeckGradients(), this);
    builder.PickColor = m_services.PickColor;
    if (!edit->text().isEmpty())
        builder.SetGradient(edit->text());
    RunWindow(builder);
    if (!builder.Result().isEmpty())
        edit->setText(builder.Result());
}

void TfrmWizKey::PickLabel(QLineEdit* edit)
{
    TfrmLabel picker(this);
    QStringList names;
    QStringList values;
    if (m_deck)
        for (int i = 0; i < m_deck->Run.Labels.Count(); ++i) {
            names.append(m_deck->Run.Labels.Name(i));
            values.append(m_deck->Run.Labels.Value(i));
        }
    picker.SetItems(names, values, false, false);
    picker.FindNextInEditor = m_services.FindNextInEditor;
    RunWindow(picker);
    if (!picker.Result().isEmpty())
        edit->setText(picker.Result());
}

void TfrmWizKey::PickRange(QLineEdit* edit)
{
    TfrmWizRange editor(this);
    editor.SetRange(edit->text());
    RunWindow(editor);
    // Confirmed() is tested rather than an empty range, so clearing the range is a valid answer.
    // Quoting matters because the edit's text goes back into a comma-separated parameter line.
    if (editor.Confirmed())
        edit->setText(QuoteIfNeeded(editor.Range()));
}

void TfrmWizKey::ChooseFont(QLineEdit* edit)
{
    if (!m_services.ChooseFont)
        return;
    // Only the family is read from the edit and written back; size and style chosen in the dialog
    // are dropped.
    QFont font(Unquote(edit->text()));
    if (m_services.ChooseFont(font))
        edit->setText(font.family());
}

void TfrmWizKey::Browse(QLineEdit* edit, int templateId)
{
    const std::optional<TWizRowKind> kind = WizardRowKind(templateId);
    if (!kind)
        return;
    const QString pictures = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff *.webp *.svg);;All files (*)");
    const QString pdf = QStringLiteral("PDF files (*.pdf);;All files (*)");
    QString chosen;
    // Set for the script, RTF and HTML cases: a chosen name without a file behind it is then
    // dropped instead of written.
    bool mustExist = false;
    const auto open = [this](const QString& caption, const QString& start, const QString& filter) {
        return m_services.OpenFile ? m_services.OpenFile(caption, start, filter) : QString();
    };
    const auto save = [this](const QString& caption, const QString& start, const QString& filter) {
        return m_services.SaveFile ? m_services.SaveFile(caption, start, filter) : QString();
    };
    switch (kind->Browse) {
    case TWizBrowse::Script: chosen = open(QStringLiteral("Open script"), QString(), ScriptFilter()); mustExist = true; break;
    case TWizBrowse::Folder:
        chosen = m_services.ChooseFolder ? m_services.ChooseFolder(QStringLiteral("Select path"), edit->text()) : QString();
        break;
    case TWizBrowse::Rtf:
        chosen = open(QStringLiteral("Open RTF file"), QString(), QStringLiteral("RTF files (*.rtf);;All files (*)"));
        mustExist = true;
        break;
    case TWizBrowse::Html:
        chosen = open(QStringLiteral("Open HTML file"), QString(), QStringLiteral("HTML files (*.htm *.html);;All files (*)"));
        mustExist = true;
        break;
    case TWizBrowse::PictureOpen: chosen = open(QStringLiteral("Open picture"), edit->text(), pictures); break;
    case TWizBrowse::PictureSave: chosen = save(QStringLiteral("Save picture"), edit->text(), pictures); break;
    case TWizBrowse::PdfOpen: chosen = open(QStringLiteral("Open PDF"), QString(), pdf); break;
    case TWizBrowse::PdfSave: chosen = save(QStringLiteral("Save PDF"), QString(), pdf); break;
    case TWizBrowse::None: return;
    }
    if (chosen.isEmpty() || (mustExist && !QFileInfo::exists(chosen)))
        return;
    // A file in the script's own folder is named without its folder.
    const QFileInfo file(chosen);
    // With the script in /cards, /cards/a.png becomes a.png, while /cards/img/a.png keeps its full
    // path. Both folders are made absolute and cleaned before the comparison, so ".." or a closing
    // slash makes no difference. A picked folder directly inside the script's folder is shortened
    // the same way.
    const QString folder = m_deck ? m_deck->Script().Folder : QString();
    if (!folder.isEmpty() && QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath()))
        chosen = file.fileName();
    edit->setText(kind->QuoteFile ? QLatin1Char('"') + chosen + QLatin1Char('"') : chosen);
}

// ---- Points and rectangles ----

const TfrmWizKey::TRow* TfrmWizKey::CardRow(int rowNumber, double& cardWidth, double& cardHeight, int& unit) const
{
    // Serves both PickRect and SwitchPercent. A null answer means the caller must do nothing: the
    // row does not exist, has no coordinates, or the card has no usable size.
    if (rowNumber < 0 || rowNumber >= int(m_rows.size()))
        return nullptr;
    const TRow& row = *m_rows[size_t(rowNumber)];
    const bool rectangle = row.Kind.Picker == TWizPicker::Rectangle;
    if (!rectangle && row.Kind.Picker != TWizPicker::Point)
        return nullptr;
    if (row.Edits.size() < (rectangle ? 4 : 2))
        return nullptr;
    // Called before the sizes are read, so a host that updates the card size here does it in time.
    if (m_services.PrepareCard)
        m_services.PrepareCard();
    cardWidth = m_deck ? m_deck->Script().CardWidth : 6;
    cardHeight = m_deck ? m_deck->Script().CardHeight : 9;
    unit = m_deck ? m_deck->Script().Unit : 0;
    return cardWidth > 0 && cardHeight > 0 ? &row : nullptr;
}

void TfrmWizKey::PickRect(int rowNumber)
{
    double cardWidth = 0;
    double cardHeight = 0;
    int unit = 0;
    const TRow* found = CardRow(rowNumber, cardWidth, cardHeight, unit);
    if (!found)
        return;
    const TRow& row = *found;
    const bool rectangle = row.Kind.Picker == TWizPicker::Rectangle;
    const int count = rectangle ? 4 : 2;
    // A text that does not read as a number leaves its entry empty; the picker then keeps its own
    // start value for that coordinate.
    std::optional<TPickValue> values[4];
    bool percent = false;
    for (int i = 0; i < count; ++i) {
        values[i] = ReadPickValue(row.Edits.at(i)->text());
        percent = percent || (values[i] && values[i]->Percent);
    }
    // X and width go against the card's width, Y and height its height.
    const auto side = [&](int i) { return i % 2 == 0 ? cardWidth : cardHeight; };
    TfrmWizRect picker(this);
    // One percent value puts the whole pick in percent: with X "3" and Y "10%", X is converted
    // first and the picker works on a card of 100 by 100. Otherwise coordinates of two kinds would
    // share one picture.
    if (percent) {
        for (int i = 0; i < count; ++i)
            if (values[i] && !values[i]->Percent)
                values[i] = TPickValue{UnitToPercent(unit, values[i]->Value, side(i)), true};
        picker.SetCardWidth(100);
        picker.SetCardHeight(100);
        picker.SetUnit(0);
    } else {
        picker.SetCardWidth(cardWidth);
        picker.SetCardHeight(cardHeight);
        picker.SetUnit(unit);
    }
    picker.SetMode(rectangle ? TfrmWizRect::RectangleMode : TfrmWizRect::PointMode);
    picker.CardPicture = m_services.CardPicture;
    picker.LayoutCard();
    if (values[0])
        picker.SetX(values[0]->Value);
    if (values[1])
        picker.SetY(values[1]->Value);
    if (rectangle) {
        if (values[2])
            picker.SetWidth(values[2]->Value);
        if (values[3])
            picker.SetHeight(values[3]->Value);
        picker.PlaceRectangle();
    }
    // Only starts the timer, because a direct Confirm would close the wizard while this function
    // still waits for the picker.
    picker.ConfirmAll = [this] { timClose->start(); };
    RunWindow(picker);
    if (!picker.Confirmed())
        return;
    const double picked[4] = {picker.X(), picker.Y(), picker.Width(), picker.Height()};
    // Each setText that changes a text runs EditChanged, so with live output the line or object
    // follows coordinate by coordinate. The values are written in percent if one of the old ones
    // was.
    for (int i = 0; i < count; ++i)
        row.Edits.at(i)->setText(PickValueText(picked[i], picker.Decimals(), percent));
}

// Turns the four values of a rectangle between card units and percent. Each value is judged on its
// own, so one that cannot be read is skipped and the rest still switch.
void TfrmWizKey::SwitchPercent(int rowNumber)
{
    double cardWidth = 0;
    double cardHeight = 0;
    int unit = 0;
    const TRow* found = CardRow(rowNumber, cardWidth, cardHeight, unit);
    if (!found || found->Kind.Picker != TWizPicker::Rectangle)
        return;
    const TRow& row = *found;
    for (int i = 0; i < 4; ++i) {
        // Unlike PickRect, this passes ExpandBraces, so a value in braces can be worked out before
        // it is converted.
        const std::optional<TPickValue> value = ReadPickValue(row.Edits.at(i)->text(), m_services.ExpandBraces);
        if (value)
            row.Edits.at(i)->setText(SwitchPercentText(*value, unit, i % 2 == 0 ? cardWidth : cardHeight));
    }
}
