/*
 * Converts INPUT answers between their dialog and stored forms and writes them to an ini file.
 * WriteAnswers stores values as given, so callers pass them through StoredAnswer first. It asks
 * AnswersFileRefusal before opening the file, which keeps answers out of the program's settings.
 */
#include "deck/InputAnswers.h"

#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"

#include <QFileInfo>

namespace {

// The same file however it is named: links and "." or ".." resolved where
// the file exists, the absolute path otherwise.
QString SameFileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(info.absoluteFilePath()).absoluteFilePath() : canonical;
}

} // namespace

const QString& AnswersSection()
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString section = QStringLiteral("Parameters");
    return section;
}

QString InputItemValue(const QString& item)
{
    const qsizetype open = item.indexOf(QLatin1Char('('));
    const qsizetype close = item.indexOf(QLatin1Char(')'));
    // "Red (r1)" gives "r1", while "Red (r1" lacks a bracket and is returned whole.
    if (open < 0 || close < 0)
        return item;
    // ")" before "(": nothing lies between them.
    return close > open ? item.mid(open + 1, close - open - 1) : QString();
}

QString StoredAnswer(const QString& text)
{
    // Only a space brings quotes, and a quoted text holding one would gain a second pair, so pass
    // the edited form.
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

QString EditedAnswer(const QString& stored)
{
    // A single quote character both starts and ends the text; the size check keeps it as it is.
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('"')) && stored.endsWith(QLatin1Char('"')))
        return stored.mid(1, stored.size() - 2);
    return stored;
}

bool IsProgramSettingsFile(const QString& file)
{
    if (file.isEmpty())
        return false;
    const QString key = SameFileKey(file);
    const QString name = QFileInfo(SettingsFileName()).fileName();
    // The settings file name is also tried in the other two places, so a file there is refused
    // too.
    for (const QString& settings : {SettingsFileName(), AppPaths::FileToWrite(name),
                                    AppPaths::ProgramFolder() + QLatin1Char('/') + name})
        if (SameFileKey(settings) == key)
            return true;
    return false;
}

QString AnswersFileRefusal(const QString& file)
{
    if (!IsProgramSettingsFile(file))
        return {};
    return QStringLiteral("The answers cannot be kept in <") + file
        + QStringLiteral(">: it is the program's settings file");
}

bool WriteAnswers(const QString& file, const QStringList& names, const QStringList& values, QString* error)
{
    const QString refusal = AnswersFileRefusal(file);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    TIniFile ini(file);
    // Stops at the shorter list, so a name without a value is not written.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
        ini.WriteString(AnswersSection(), names[i], values[i]);
    return ini.UpdateFile(error);
}
