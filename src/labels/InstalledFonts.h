// The font families installed in the system, as fontconfig lists them (the
// fonts the program added itself included): each family once, sorted
// without regard to case. FONTNAME and INFO(T) number them from 1.
#pragma once

#include <QStringList>

QStringList InstalledFontFamilies();
