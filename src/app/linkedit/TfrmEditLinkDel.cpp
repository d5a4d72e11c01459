/*
 * Lets the user pick one column title from a list. OK and a double click share one handler, which
 * stores the text of the current item before the dialog closes. Callers get the title itself and
 * not its position.
 */
#include "app/linkedit/TfrmEditLinkDel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditLinkDel::TfrmEditLinkDel(const QStringList& columns, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    m_list = new QListWidget(this);
    QStringList once;
    // The first occurrence keeps its place: A, B, A is listed as A, B. The comparison is
    // case-sensitive, so Name and NAME both appear.
    for (const QString& column : columns)
        if (!once.contains(column))
            once << column;
    m_list->addItems(once);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmEditLinkDel::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &TfrmEditLinkDel::btnCancelClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmEditLinkDel::btnOkClick);
    ShowRefusal = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void TfrmEditLinkDel::btnOkClick()
{
    // Without a current item there is nothing to return, so the dialog stays open.
    if (!m_list->currentItem()) {
        if (ShowRefusal)
            ShowRefusal(QStringLiteral("You must choose a column"));
        return;
    }
    m_chosen = m_list->currentItem()->text();
    accept();
}

void TfrmEditLinkDel::btnCancelClick()
{
    // Cleared so that a caller looking only at the chosen text also sees that nothing was picked.
    m_chosen.clear();
    reject();
}
