// The foot of the small one-question dialogs: the default button and
// "Cancel", which clears the dialog's confirmed flag and closes it.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

// The row added to layout; the default button is returned for its caller to
// connect.
QPushButton* AddConfirmRow(QDialog& dialog, QBoxLayout& layout, const QString& caption, const QString& name,
                           bool& confirmed);
