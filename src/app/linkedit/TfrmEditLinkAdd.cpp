/*
 * Asks for the name and size of a new column and closes as accepted only when both pass the
 * checks. A refusal leaves the dialog open with the input intact, so the user can correct it. The
 * confirmed flag is kept apart from the dialog's result, and callers read it after the dialog has
 * closed.
 */
#include "app/linkedit/TfrmEditLinkAdd.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

TfrmEditLinkAdd::TfrmEditLinkAdd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Column parameters"));
    m_name = new QLineEdit(this);
    m_size = new QSpinBox(this);
    // Zero is in the range and is where the box starts, so a size that was never set is caught on
    // Confirm.
    m_size->setRange(0, 1000000);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Column name"), m_name);
    form->addRow(QStringLiteral("Column size (char)"), m_size);
    auto* buttons = new QHBoxLayout;
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    confirm->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(confirm, &QPushButton::clicked, this, &TfrmEditLinkAdd::btnConfirmClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmEditLinkAdd::btnCancelClick);
    ShowRefusal = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

QString TfrmEditLinkAdd::ColumnName() const { return m_name->text(); }
int TfrmEditLinkAdd::ColumnSize() const { return m_size->value(); }

// Only the first failed check is reported: an empty name with size 0 shows just the message about
// the name.
void TfrmEditLinkAdd::btnConfirmClick()
{
    QString refusal;
    if (ColumnName().isEmpty())
        refusal = QStringLiteral("The name is empty");
    else if (ColumnName().contains(QLatin1Char(' ')))
        refusal = QStringLiteral("There is a space in the name");
    else if (ColumnSize() == 0)
        refusal = QStringLiteral("The size is zero");
    if (!refusal.isEmpty()) {
        // An empty function object silences the message, but the dialog still stays open.
        if (ShowRefusal)
            ShowRefusal(refusal);
        return;
    }
    // Set before accept(), so that the flag already holds when the accepted signal goes out.
    m_confirmed = true;
    accept();
}

void TfrmEditLinkAdd::btnCancelClick()
{
    m_confirmed = false;
    reject();
}
