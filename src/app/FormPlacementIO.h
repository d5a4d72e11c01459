// Restoring and keeping a window's size, position and state in its section
// of the settings file.
#pragma once

#include <QString>

class QWidget;

void LoadFormPlacement(QWidget& window, const QString& section, int defaultWidth, int defaultHeight,
    bool defaultMaximized);
void SaveFormPlacement(const QWidget& window, const QString& section);
