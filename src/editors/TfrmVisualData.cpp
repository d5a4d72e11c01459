/*
 * Shows a small fixed-size dialog with a few object fields and keeps the entered values in its own
 * widgets. A caller fills it through the setters, runs it, and reads the getters once Confirmed()
 * is true; nothing is written back to the object from here. The window position outlives the
 * dialog in the form_vdt section of the ini file, read by the constructor and written by the
 * destructor.
 */
#include "editors/TfrmVisualData.h"

#include "platform/IniAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kDataSection = QStringLiteral("form_vdt");

} // namespace

TfrmVisualData::TfrmVisualData(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisualData"));
    setWindowTitle(QStringLiteral("Object properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Takes the member pointer by reference, so creating the edit also fills the field that the
    // getters and setters use later.
    const auto edit = [this](QLineEdit*& field, const char* name) {
        field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setMinimumWidth(280);
        return field;
    };
    form->addRow(QStringLiteral("Comment"), edit(edtComment, "edtComment"));
    form->addRow(QStringLiteral("Inline"), edit(edtInlineC, "edtInlineC"));
    const auto check = [this, form](QCheckBox*& box, const char* name, const char* caption) {
        box = new QCheckBox(this);
        box->setObjectName(QLatin1String(name));
        // The caption stands left of the box.
        form->addRow(QLatin1String(caption), box);
    };
    check(chkLocked, "chkLocked", "Locked");
    check(chkSnapToGrid, "chkSnapToGrid", "Snap to grid");
    check(chkSnapToSize, "chkSnapToSize", "Size to grid");
    cboGroup = new QComboBox(this);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setEditable(true);
    // Typed text stays in the edit line only: Enter does not add it to the list, which comes from
    // SetGroupList alone.
    cboGroup->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Group"), cboGroup);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    confirm->setObjectName(QStringLiteral("bntConfirm"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    // The flag is set before accept() ends the dialog, so it is already right when the caller's
    // exec() returns.
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
    // With no stored position both reads give -1, and the dialog stays where Qt puts it; move()
    // needs both values at zero or more.
    const int left = IniReadInt(kDataSection, QStringLiteral("win_left"), -1);
    const int top = IniReadInt(kDataSection, QStringLiteral("win_top"), -1);
    if (left >= 0 && top >= 0)
        move(left, top);
}

TfrmVisualData::~TfrmVisualData()
{
    IniWriteInt(kDataSection, QStringLiteral("win_left"), x());
    IniWriteInt(kDataSection, QStringLiteral("win_top"), y());
}

void TfrmVisualData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // Focus with the whole comment selected lets typing replace it at once.
    edtComment->setFocus();
    edtComment->selectAll();
}

QString TfrmVisualData::Comment() const { return edtComment->text(); }
void TfrmVisualData::SetComment(const QString& text) { edtComment->setText(text); }
QString TfrmVisualData::Inline() const { return edtInlineC->text(); }
void TfrmVisualData::SetInline(const QString& text) { edtInlineC->setText(text); }
// Trimmed, so a group typed as blanks reads as no group.
QString TfrmVisualData::Group() const { return cboGroup->currentText().trimmed(); }
void TfrmVisualData::SetGroup(const QString& text) { cboGroup->setCurrentText(text); }

void TfrmVisualData::SetGroupList(const QStringList& names)
{
    // clear() also empties the edit line, so the current group is kept aside and put back; being
    // editable, the box accepts it even when names lacks it.
    const QString text = cboGroup->currentText();
    cboGroup->clear();
    cboGroup->addItems(names);
    cboGroup->setCurrentText(text);
}

bool TfrmVisualData::Locked() const { return chkLocked->isChecked(); }
void TfrmVisualData::SetLocked(bool locked) { chkLocked->setChecked(locked); }
void TfrmVisualData::DisableLocked() { chkLocked->setEnabled(false); }
bool TfrmVisualData::SnapToGrid() const { return chkSnapToGrid->isChecked(); }
void TfrmVisualData::SetSnapToGrid(bool on) { chkSnapToGrid->setChecked(on); }
bool TfrmVisualData::SnapToSize() const { return chkSnapToSize->isChecked(); }
void TfrmVisualData::SetSnapToSize(bool on) { chkSnapToSize->setChecked(on); }
