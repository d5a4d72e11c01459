/*
 * Puts the two buttons in one row, both owned by the dialog, and connects only Cancel; what the
 * default button does is left to the caller.
 */
#include "app/aids/ConfirmRow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QPushButton* AddConfirmRow(QDialog& dialog, QBoxLayout& layout, const QString& caption, const QString& name,
                           bool& confirmed)
{
    auto* buttons = new QHBoxLayout();
    auto* go = new QPushButton(caption, &dialog);
    go->setObjectName(name);
    go->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, &confirmed] {
        // The flag is held by reference, so the caller's variable must outlive the dialog.
        confirmed = false;
        dialog.reject();
    });
    return go;
}
