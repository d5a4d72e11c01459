// Where an export module keeps its choices for a script.
#pragma once

#include <QString>

// The script's name without extension followed by suffix and ".ini" beside
// it, or programFile among the program's files for a script without a name.
QString ModuleIniFile(const QString& scriptFile, const QString& suffix, const QString& programFile);

// The Screentop module's file: "_screentop.ini", or "mod_SGG.ini".
QString ScreentopIniFile(const QString& scriptFile);
