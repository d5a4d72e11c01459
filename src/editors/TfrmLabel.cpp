/*
 * Shows a sorted list of names with the value of the selected one, and hands back either a name or
 * a SEQUENCE block through m_result. SetItems fills two parallel lists, and a selection change
 * leads through ShowValue, which looks the value up by name and sets the buttons. Each way of
 * accepting stores its result before it calls accept, and the tag actions first ask a small option
 * dialog and also set a flag that tells the caller which line to write. The option dialogs load
 * their texts from the ini settings when built and save them when destroyed.
 */
#include "editors/TfrmLabel.h"

#include "editors/EditorWidgets.h"

#include "editors/FormPlacementIO.h"
#include "platform/IniAccess.h"
#include "visual/LabelPickText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kLabelMain = QStringLiteral("main");
// Used by both option dialogs, so a width left in one of them is what the other starts with next
// time.
const QString kWidthKey = QStringLiteral("hti_htmiwid");

// "Insert" (Enter) and "Cancel" (Esc) of an option dialog.
QHBoxLayout* ConfirmButtons(QDialog* dialog, const std::function<void()>& insert)
{
    // The row has no parent yet; the caller has to add it to the dialog's layout, which then takes
    // ownership.
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* cancel = NamedButton(dialog, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    QPushButton* confirm = NamedButton(dialog, QStringLiteral("btnConfirm"), QStringLiteral("Insert"));
    confirm->setDefault(true);
    confirm->setAutoDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // insert is captured by value because the caller passes a temporary. It runs before accept, so
    // whatever it sets is in place when exec returns; Cancel and Esc never reach it.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, insert] {
        insert();
        dialog->accept();
    });
    return row;
}

} // namespace

TfrmLabel::TfrmLabel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLabel"));
    setWindowTitle(QStringLiteral("Insert label"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(500, 300);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    lboLabels = new QListWidget(splitter);
    lboLabels->setObjectName(QStringLiteral("lboLabels"));
    // Sorting means that a row number is no index into m_names: for the names "b", "a", row 0
    // shows "a", whose value is m_values[1]. Values are therefore looked up through ValueOf.
    lboLabels->setSortingEnabled(true);
    memValue = new QPlainTextEdit(splitter);
    memValue->setObjectName(QStringLiteral("memValue"));
    memValue->setReadOnly(true);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);

    bntCancel = NamedButton(this, QStringLiteral("bntCancel"), QStringLiteral("Cancel"));
    chkList = new QCheckBox(QStringLiteral("Show as list"), this);
    chkList->setObjectName(QStringLiteral("chkList"));
    chkConvSeq = new QCheckBox(QStringLiteral("Convert to SEQUENCE"), this);
    chkConvSeq->setObjectName(QStringLiteral("chkConvSeq"));
    btnInsertTags = NamedButton(this, QStringLiteral("btnInsertTags"), QStringLiteral("Insert tags"));
    // Both insert buttons stay off until ShowValue finds a selection.
    btnInsertTags->setEnabled(false);
    btnInsert = NamedButton(this, QStringLiteral("btnInsert"), QStringLiteral("Insert"));
    btnInsert->setEnabled(false);
    btnInsert->setDefault(true);
    btnInsert->setAutoDefault(true);
    popInsert = new QMenu(this);
    popInsert->setObjectName(QStringLiteral("popInsert"));
    QAction* actIcon = popInsert->addAction(QStringLiteral("ICON"));
    actIcon->setObjectName(QStringLiteral("actICON"));
    QAction* actHtml = popInsert->addAction(QStringLiteral("HTMLIMAGE"));
    actHtml->setObjectName(QStringLiteral("actHTMLIMAGE"));

    // The two boxes above the buttons, so that every caption shows whole at
    // the window's smallest width.
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkList);
    boxes->addWidget(chkConvSeq);
    boxes->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(bntCancel);
    bottom->addStretch();
    bottom->addWidget(btnInsertTags);
    bottom->addWidget(btnInsert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(boxes);
    layout->addLayout(bottom);

    // Restored before the toggled connection is made, so loading the setting does not run
    // ShowValue.
    chkList->setChecked(IniReadBool(kLabelMain, QStringLiteral("label_show_list"), false));

    connect(lboLabels, &QListWidget::itemSelectionChanged, this, &TfrmLabel::ShowValue);
    // A double click returns the plain name at once, without passing through Insert, whatever the
    // state of the SEQUENCE box.
    connect(lboLabels, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_result = item->text();
        accept();
    });
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there and not
    // on the widget itself.
    lboLabels->viewport()->installEventFilter(this);
    memValue->viewport()->installEventFilter(this);
    connect(chkList, &QCheckBox::toggled, this, &TfrmLabel::ShowValue);
    connect(chkConvSeq, &QCheckBox::toggled, this, &TfrmLabel::ConvertToggled);
    connect(bntCancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
    connect(btnInsert, &QPushButton::clicked, this, &TfrmLabel::Insert);
    // Opens the menu at the lower left corner of the button. popup returns at once; the chosen
    // action does the rest through its triggered signal.
    connect(btnInsertTags, &QPushButton::clicked, this,
            [this] { popInsert->popup(btnInsertTags->mapToGlobal(QPoint(0, btnInsertTags->height()))); });
    connect(actIcon, &QAction::triggered, this, &TfrmLabel::ChooseIcon);
    connect(actHtml, &QAction::triggered, this, &TfrmLabel::ChooseHtmlImage);

    // The text is copied out even after a cancel, and the return value tells the caller whether to
    // use it. Leaving the lambda destroys the dialog, which saves its field.
    AskIconOptions = [this](QString& width) {
        TfrmInsertICONimg dialog(this);
        dialog.exec();
        width = dialog.IconWidth();
        return dialog.Inserted();
    };
    AskHtmlImageOptions = [this](THtmlImageOptions& options) {
        TfrmInsertHTMLimg dialog(this);
        dialog.exec();
        options = dialog.Options();
        return dialog.Inserted();
    };
    LoadFormPlacement(*this, QStringLiteral("form_lab"), 500, 375, false);
}

TfrmLabel::~TfrmLabel()
{
    // The key has to match the one given to LoadFormPlacement in the constructor.
    SaveFormPlacement(*this, QStringLiteral("form_lab"));
    // The child widgets are deleted later, by the base class destructor, so chkList can still be
    // read here. The setting is saved however the dialog was closed.
    IniWriteBool(kLabelMain, QStringLiteral("label_show_list"), chkList->isChecked());
}

void TfrmLabel::SetItems(const QStringList& names, const QStringList& values, bool showTagsButton, bool skipRepeated)
{
    m_names.clear();
    m_values.clear();
    lboLabels->clear();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // The first of several equal names wins: "Intro", "INTRO" with the values "1", "2" leaves
        // only "Intro" with "1".
        if (skipRepeated && m_names.contains(name, Qt::CaseInsensitive))
            continue;
        m_names.append(name);
        // A name without a value gets an empty one, so that m_names and m_values keep the same
        // length. The index i counts the incoming lists, which run ahead of the stored ones once a
        // name is skipped.
        m_values.append(i < values.size() ? values.at(i) : QString());
        lboLabels->addItem(name);
    }
    btnInsertTags->setVisible(showTagsButton);
    // Nothing is selected in the refilled list, so this empties the memo and turns the buttons
    // off.
    ShowValue();
}

void TfrmLabel::SelectItem(const QString& name)
{
    lboLabels->clearSelection();
    // The current item is dropped as well, since ShowValue and ConvertToggled look at it; an
    // absent name then leaves no trace of the old selection.
    lboLabels->setCurrentItem(nullptr);
    const QList<QListWidgetItem*> found = lboLabels->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        lboLabels->setCurrentItem(found.constFirst());
    ShowValue();
}

QString TfrmLabel::ValueOf(const QString& name) const
{
    // Takes the first match, ignoring case. An unknown name and an empty value both give an empty
    // string.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    return QString();
}

QStringList TfrmLabel::SelectedNames() const
{
    QStringList names;
    // Walks the rows from the top so that the names come in list order and not in the order they
    // were clicked; a SEQUENCE block gets its labels in this order.
    for (int row = 0; row < lboLabels->count(); ++row)
        if (lboLabels->item(row)->isSelected())
            names.append(lboLabels->item(row)->text());
    return names;
}

QString TfrmLabel::ShownValue() const
{
    return memValue->toPlainText();
}

void TfrmLabel::ShowValue()
{
    const QStringList selected = SelectedNames();
    if (selected.isEmpty()) {
        memValue->clear();
        btnInsert->setEnabled(false);
        btnInsertTags->setEnabled(false);
        return;
    }
    QListWidgetItem* current = lboLabels->currentItem();
    // With several rows selected the memo shows the current one. A Ctrl+click can leave the
    // current row unselected, and then the topmost selected row is shown instead.
    const QString name = current && current->isSelected() ? current->text() : selected.constFirst();
    const QString value = ValueOf(name);
    if (chkList->isChecked())
        setWindowTitle(LabelCaptionWithCount(windowTitle(), value));
    memValue->setPlainText(LabelMemoText(value, chkList->isChecked()));
    btnInsert->setEnabled(true);
    // Tags are written for a single label, so they are not offered while several can be selected
    // for a SEQUENCE.
    btnInsertTags->setEnabled(!chkConvSeq->isChecked());
}

void TfrmLabel::Insert()
{
    const QStringList selected = SelectedNames();
    if (chkConvSeq->isChecked()) {
        QList<QPair<QString, QString>> labels;
        for (const QString& name : selected)
            labels.append({name, ValueOf(name)});
        m_result = LabelSequenceBlock(labels);
    } else {
        // The check for an empty selection is needed because constFirst must not be called on an
        // empty list.
        m_result = selected.isEmpty() ? QString() : selected.constFirst();
    }
    accept();
}

void TfrmLabel::ConvertToggled(bool on)
{
    QListWidgetItem* current = lboLabels->currentItem();
    lboLabels->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (current) {
        // Reduces the selection to the current row. This matters most when the box is cleared, as
        // the rows selected for a SEQUENCE would otherwise stay selected in single mode.
        lboLabels->clearSelection();
        current->setSelected(true);
    }
    btnInsertTags->setEnabled(!on && !SelectedNames().isEmpty());
}

void TfrmLabel::SelectAllForSequence()
{
    // Has to come before selectAll: the toggled handler switches the list to ExtendedSelection,
    // without which the rows cannot all be selected.
    chkConvSeq->setChecked(true);
    lboLabels->selectAll();
    btnInsert->setEnabled(true);
    btnInsertTags->setEnabled(false);
}

bool TfrmLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == lboLabels->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            SelectAllForSequence();
            // Returning true keeps the press from the list, which would otherwise change the
            // selection just made.
            return true;
        }
        if (mouse->button() == Qt::MiddleButton) {
            // The position is already in viewport coordinates, as itemAt expects. A click below
            // the last row finds no item but is swallowed all the same.
            if (QListWidgetItem* item = lboLabels->itemAt(mouse->position().toPoint())) {
                // Cleared first because in extended mode other rows may be selected, and only the
                // clicked one should remain.
                lboLabels->clearSelection();
                lboLabels->setCurrentItem(item);
                item->setSelected(true);
                if (FindNextInEditor)
                    FindNextInEditor(item->text());
                ShowValue();
            }
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == memValue->viewport()) {
        // A double click in the memo copies its whole text; the event is consumed, so the usual
        // word selection does not happen.
        QApplication::clipboard()->setText(memValue->toPlainText());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLabel::ChooseIcon()
{
    const QStringList selected = SelectedNames();
    if (selected.isEmpty() || !AskIconOptions)
        return;
    // Filled in a local first, so a cancelled option dialog leaves m_iconWidth as it was.
    QString width;
    if (!AskIconOptions(width))
        return; // the picker stays open with its selection
    m_iconWidth = width;
    m_result = selected.constFirst();
    // m_result holds just the name, as it does after a plain insert, so this flag is what tells
    // the caller to write an ICON line.
    m_iconChosen = true;
    accept();
}

void TfrmLabel::ChooseHtmlImage()
{
    const QStringList selected = SelectedNames();
    if (selected.isEmpty() || !AskHtmlImageOptions)
        return;
    // Works as in ChooseIcon: nothing is stored until the options are confirmed, and the flag
    // separates this result from a plain name.
    THtmlImageOptions options;
    if (!AskHtmlImageOptions(options))
        return;
    m_html = options;
    m_result = selected.constFirst();
    m_htmlImageChosen = true;
    accept();
}

// ---- The option dialogs ----

TfrmInsertICONimg::TfrmInsertICONimg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertICONimg"));
    setWindowTitle(QStringLiteral("Insert ICON"));
    edtWidth = NamedEdit(this, QStringLiteral("edtWidth"), IniReadStr(kLabelMain, kWidthKey, QStringLiteral("1")));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Width"), edtWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ConfirmButtons(this, [this] { m_inserted = true; }));
    LoadFormPlacement(*this, QStringLiteral("form_ico"), 392, 72, false);
    // Comes last so that it settles the size: a hint of 300 by 110 gives 392 by 110, because each
    // side takes the larger number.
    setFixedSize(qMax(392, sizeHint().width()), qMax(72, sizeHint().height()));
}

TfrmInsertICONimg::~TfrmInsertICONimg()
{
    SaveFormPlacement(*this, QStringLiteral("form_ico"));
    // Saved without looking at m_inserted, so a width typed before Cancel is kept too.
    IniWriteStr(kLabelMain, kWidthKey, edtWidth->text());
}

QString TfrmInsertICONimg::IconWidth() const
{
    return edtWidth->text();
}

TfrmInsertHTMLimg::TfrmInsertHTMLimg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsertHTMLimg"));
    setWindowTitle(QStringLiteral("Insert HTMLIMAGE"));
    // The third argument of each IniReadStr is the text shown while the setting does not exist;
    // the keys have to match those written in the destructor.
    edtTagIni = NamedEdit(this, QStringLiteral("edtTagIni"), IniReadStr(kLabelMain, QStringLiteral("hti_htmitagini"), QStringLiteral("(")));
    edtTagEnd = NamedEdit(this, QStringLiteral("edtTagEnd"), IniReadStr(kLabelMain, QStringLiteral("hti_htmitagend"), QStringLiteral(")")));
    edtWidth = NamedEdit(this, QStringLiteral("edtWidth"), IniReadStr(kLabelMain, kWidthKey, QStringLiteral("10%")));
    edtHeight = NamedEdit(this, QStringLiteral("edtHeight"), IniReadStr(kLabelMain, QStringLiteral("hti_htmihei"), QStringLiteral("10%")));
    edtFlags = NamedEdit(this, QStringLiteral("edtFlags"), IniReadStr(kLabelMain, QStringLiteral("hti_htmiflags"), QStringLiteral("P")));
    auto* delimiters = new QHBoxLayout;
    delimiters->addWidget(edtTagIni);
    delimiters->addWidget(edtTagEnd);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tag delimiters"), delimiters);
    form->addRow(QStringLiteral("Width"), edtWidth);
    form->addRow(QStringLiteral("Height"), edtHeight);
    form->addRow(QStringLiteral("Flags"), edtFlags);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ConfirmButtons(this, [this] { m_inserted = true; }));
    LoadFormPlacement(*this, QStringLiteral("form_hti"), 392, 143, false);
    setFixedSize(qMax(392, sizeHint().width()), qMax(143, sizeHint().height()));
}

TfrmInsertHTMLimg::~TfrmInsertHTMLimg()
{
    SaveFormPlacement(*this, QStringLiteral("form_hti"));
    // Kept whether or not "Insert" was pressed.
    IniWriteStr(kLabelMain, QStringLiteral("hti_htmitagini"), edtTagIni->text());
    IniWriteStr(kLabelMain, QStringLiteral("hti_htmitagend"), edtTagEnd->text());
    IniWriteStr(kLabelMain, kWidthKey, edtWidth->text());
    IniWriteStr(kLabelMain, QStringLiteral("hti_htmihei"), edtHeight->text());
    IniWriteStr(kLabelMain, QStringLiteral("hti_htmiflags"), edtFlags->text());
}

TfrmLabel::THtmlImageOptions TfrmInsertHTMLimg::Options() const
{
    // The order has to follow the members of THtmlImageOptions. All five are QString, so two
    // swapped entries would still compile.
    return {edtTagIni->text(), edtTagEnd->text(), edtWidth->text(), edtHeight->text(), edtFlags->text()};
}
