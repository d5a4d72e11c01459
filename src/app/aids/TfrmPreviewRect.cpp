/*
 * Builds a small tool window whose buttons each trigger one of the actions handed in, so the pad
 * itself knows nothing of the rectangle. An action's place in the list decides its button's symbol
 * and grid cell, and the window's placement is loaded at construction and saved at destruction
 * under the same key.
 */
#include "app/aids/TfrmPreviewRect.h"

#include "app/FormPlacementIO.h"

#include <QAction>
#include <QGridLayout>
#include <QToolButton>

TfrmPreviewRect::TfrmPreviewRect(const QList<QAction*>& actions, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPreviewRect"));
    setWindowTitle(QStringLiteral("Preview rectangle"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // Arrows round the unit switch, the size buttons in the corners.
    struct TPadButton {
        const char* Symbol;
        int Row;
        int Column;
    };
    const TPadButton pad[] = {
        {"\u2191", 0, 1}, {"\u2193", 2, 1}, {"\u2190", 1, 0}, {"\u2192", 1, 2},
        {"W+", 0, 2},     {"H+", 2, 2},     {"W-", 0, 0},     {"H-", 2, 0},     {"%", 1, 1},
    };
    // A list shorter than the table leaves cells empty, and actions past the ninth get no button.
    // Index 4 gives "W+" in row 0, column 2.
    for (int k = 0; k < actions.size() && k < 9; ++k) {
        auto* button = new QToolButton(this);
        // mid(3) drops the action name's three-letter prefix: "actAbc" becomes "btnAbc".
        button->setObjectName(QStringLiteral("btn") + actions[k]->objectName().mid(3));
        button->setFixedSize(32, 32);
        button->setText(QString::fromUtf8(pad[k].Symbol));
        button->setToolTip(actions[k]->text());
        connect(button, &QToolButton::clicked, actions[k], &QAction::trigger);
        layout->addWidget(button, pad[k].Row, pad[k].Column);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LoadFormPlacement(*this, QStringLiteral("form_prr"), 110, 110, false);
}

TfrmPreviewRect::~TfrmPreviewRect()
{
    SaveFormPlacement(*this, QStringLiteral("form_prr"));
}
