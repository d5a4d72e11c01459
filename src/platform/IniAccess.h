// The program's settings file "Quillor.ini". Every call opens the file, does
// one read or write and lets it go again, so each call sees what any other
// window, module or process wrote last; nothing is cached.
#pragma once

#include <QString>

class TIniFile;

// Full name of the settings file to read (see AppPaths for where it lives).
QString SettingsFileName();

// For many keys at once: the settings file as it is now, and writing it back
// (to the writable folder) in one atomic step.
TIniFile OpenSettings();
bool SaveSettings(const TIniFile& ini, QString* error = nullptr);

bool IniExists();
bool IniEraseSection(const QString& section);

int IniReadInt(const QString& section, const QString& key, int defaultValue);
bool IniWriteInt(const QString& section, const QString& key, int value);
bool IniReadBool(const QString& section, const QString& key, bool defaultValue);
bool IniWriteBool(const QString& section, const QString& key, bool value);
QString IniReadStr(const QString& section, const QString& key, const QString& defaultValue);
bool IniWriteStr(const QString& section, const QString& key, const QString& value);
double IniReadFloat(const QString& section, const QString& key, double defaultValue);
bool IniWriteFloat(const QString& section, const QString& key, double value);

// The same on any ini file (the answers file of a script's inputs).
QString IniFileReadStr(const QString& fileName, const QString& section, const QString& key,
    const QString& defaultValue);
bool IniFileWriteStr(const QString& fileName, const QString& section, const QString& key, const QString& value);
