/*
 * Reads and writes settings by loading an ini file afresh for each call. Reads take the file name
 * from AppPaths::FileToRead; writes load that same file, change it in memory and save the whole of
 * it under AppPaths::FileToWrite. The last two functions skip AppPaths and work on a file the
 * caller names.
 */
#include "platform/IniAccess.h"

#include "platform/AppPaths.h"
#include "platform/TIniFile.h"

#include <QFileInfo>

namespace {

const QString& settingsName()
{
    static const QString name = QStringLiteral("Quillor.ini");
    return name;
}

// Loads the whole file, lets change edit it in memory and saves it, so one key costs a full read
// and write. The result is that of the save. For many keys, one OpenSettings and one SaveSettings
// do the same with a single write.
template <class Change>
bool changeSettings(Change change)
{
    TIniFile ini = OpenSettings();
    change(ini);
    return SaveSettings(ini);
}

} // namespace

QString SettingsFileName()
{
    return AppPaths::FileToRead(settingsName());
}

TIniFile OpenSettings()
{
    // The caller gets its own object; changes to it reach the disk only through SaveSettings.
    return TIniFile(SettingsFileName());
}

// A write starts from the file that reads give, so settings found beside a
// read-only program are carried over into the writable copy.
bool SaveSettings(const TIniFile& ini, QString* error)
{
    return ini.SaveTo(AppPaths::FileToWrite(settingsName()), error);
}

bool IniExists()
{
    // Tests the name used for reading, which may differ from the one writes go to.
    return QFileInfo::exists(SettingsFileName());
}

bool IniEraseSection(const QString& section)
{
    return changeSettings([&](TIniFile& ini) { ini.EraseSection(section); });
}

int IniReadInt(const QString& section, const QString& key, int defaultValue)
{
    return OpenSettings().ReadInteger(section, key, defaultValue);
}

bool IniWriteInt(const QString& section, const QString& key, int value)
{
    return changeSettings([&](TIniFile& ini) { ini.WriteInteger(section, key, value); });
}

bool IniReadBool(const QString& section, const QString& key, bool defaultValue)
{
    return OpenSettings().ReadBool(section, key, defaultValue);
}

bool IniWriteBool(const QString& section, const QString& key, bool value)
{
    return changeSettings([&](TIniFile& ini) { ini.WriteBool(section, key, value); });
}

QString IniReadStr(const QString& section, const QString& key, const QString& defaultValue)
{
    return OpenSettings().ReadString(section, key, defaultValue);
}

bool IniWriteStr(const QString& section, const QString& key, const QString& value)
{
    return changeSettings([&](TIniFile& ini) { ini.WriteString(section, key, value); });
}

double IniReadFloat(const QString& section, const QString& key, double defaultValue)
{
    return OpenSettings().ReadFloat(section, key, defaultValue);
}

bool IniWriteFloat(const QString& section, const QString& key, double value)
{
    return changeSettings([&](TIniFile& ini) { ini.WriteFloat(section, key, value); });
}

QString IniFileReadStr(const QString& fileName, const QString& section, const QString& key,
    const QString& defaultValue)
{
    return TIniFile(fileName).ReadString(section, key, defaultValue);
}

bool IniFileWriteStr(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    // The existing content is loaded first, so the other keys are kept when the file is written
    // back.
    TIniFile ini(fileName);
    ini.WriteString(section, key, value);
    return ini.UpdateFile();
}
