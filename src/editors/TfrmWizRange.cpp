/*
 * Builds a card range as plain text in a modal-style dialog. The add buttons turn the "From", "To"
 * and "Single" fields into parts, and Append joins those onto edtReturn. That field holds the
 * whole result: SetRange fills it, the user may also type in it, and Range reads it back. The
 * caller is expected to set the range first, then look at Confirmed before using Range, because
 * cancelling leaves the edited text in place.
 */
#include "editors/TfrmWizRange.h"

#include "editors/EditorWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmWizRange::TfrmWizRange(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizRange"));
    setWindowTitle(QStringLiteral("Edit range"));
    edtFrom = NamedEdit(this, QStringLiteral("edtFrom"));
    edtTo = NamedEdit(this, QStringLiteral("edtTo"));
    edtSingle = NamedEdit(this, QStringLiteral("edtSingle"));
    edtReturn = NamedEdit(this, QStringLiteral("edtReturn"));
    QPushButton* btnAddRange = NamedButton(this, QStringLiteral("btnAddRange"), QStringLiteral("Add range"));
    QPushButton* btnAddSingle = NamedButton(this, QStringLiteral("btnAddSingle"), QStringLiteral("Add single"));
    QPushButton* btnClear = NamedButton(this, QStringLiteral("btnClear"), QStringLiteral("Clear"));
    QPushButton* btnCancel = NamedButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    QPushButton* btnConfirm = NamedButton(this, QStringLiteral("btnConfirm"), QStringLiteral("Confirm"));
    // Makes Enter in one of the edit fields confirm the dialog instead of pressing an add button.
    btnConfirm->setDefault(true);
    btnConfirm->setAutoDefault(true);

    auto* grid = new QGridLayout(this);
    const auto label = [this](const QString& text, QLineEdit* buddy) {
        auto* caption = new QLabel(text, this);
        caption->setBuddy(buddy);
        return caption;
    };
    grid->addWidget(label(QStringLiteral("From"), edtFrom), 0, 0);
    grid->addWidget(edtFrom, 0, 1);
    grid->addWidget(label(QStringLiteral("To"), edtTo), 0, 2);
    grid->addWidget(edtTo, 0, 3);
    grid->addWidget(btnAddRange, 0, 4);
    grid->addWidget(label(QStringLiteral("Single"), edtSingle), 1, 0);
    grid->addWidget(edtSingle, 1, 1);
    grid->addWidget(btnAddSingle, 1, 4);
    grid->addWidget(label(QStringLiteral("Range"), edtReturn), 2, 0);
    grid->addWidget(edtReturn, 2, 1, 1, 3);
    grid->addWidget(btnClear, 2, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnConfirm);
    grid->addLayout(buttons, 3, 0, 1, 5);

    connect(btnAddRange, &QPushButton::clicked, this, &TfrmWizRange::AddRange);
    connect(btnAddSingle, &QPushButton::clicked, this, &TfrmWizRange::AddSingle);
    connect(btnClear, &QPushButton::clicked, this, &TfrmWizRange::Clear);
    // The flag is reset here because a dialog that is shown again may still hold true from an
    // earlier Confirm.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_confirmed = false;
        reject();
    });
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    resize(qMax(428, sizeHint().width()), qMax(100, sizeHint().height()));
}

void TfrmWizRange::SetRange(const QString& range)
{
    edtReturn->setText(range);
}

QString TfrmWizRange::Range() const
{
    return edtReturn->text();
}

// The comma is put in only between parts: an empty field plus "1-5" gives "1-5", and adding "7"
// then gives "1-5,7".
void TfrmWizRange::Append(const QString& part)
{
    edtReturn->setText(edtReturn->text().isEmpty() ? part : edtReturn->text() + QLatin1Char(',') + part);
}

// Needs both ends and otherwise does nothing. The fields keep their text, so a second press
// appends the same range again.
void TfrmWizRange::AddRange()
{
    if (edtFrom->text().isEmpty() || edtTo->text().isEmpty())
        return;
    Append(edtFrom->text() + QLatin1Char('-') + edtTo->text());
    edtFrom->setFocus();
}

// The text goes in as typed, so "3-5" is accepted here as well.
void TfrmWizRange::AddSingle()
{
    if (edtSingle->text().isEmpty())
        return;
    Append(edtSingle->text());
    edtSingle->setFocus();
}

void TfrmWizRange::Clear()
{
    edtReturn->clear();
}
