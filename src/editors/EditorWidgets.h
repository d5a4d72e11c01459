// Small makers of the controls the editors' windows share: a named push
// button that does not take Enter for itself, and a named line edit.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>

inline QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

inline QLineEdit* NamedEdit(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}
