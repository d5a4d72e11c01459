// Restoring and keeping a window's size, position and state in its section
// of the settings file.
#pragma once

#include <QString>

class QWidget;

void LoadFormPlacement(QWidget& window, const QString& section, int defaultWidth, int defaultHeight,
    bool defaultMaximized);
void SaveFormPlacement(const QWidget& window, const QString& section);

// The window moved to the right of beside, level with its top, when it fits
// there on beside's screen; else as far right (and up) as that screen's
// work area lets the whole window show.
void PlaceBeside(QWidget& window, const QWidget& beside);
