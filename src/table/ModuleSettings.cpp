/*
 * Names a module's ini file beside its script; completeBaseName drops only the last extension, so
 * "deck.v2.txt" with suffix "_screentop" gives "deck.v2_screentop.ini".
 */
#include "table/ModuleSettings.h"

#include "platform/AppPaths.h"

#include <QFileInfo>

QString ModuleIniFile(const QString& scriptFile, const QString& suffix, const QString& programFile)
{
    if (scriptFile.isEmpty())
        return AppPaths::FileToRead(programFile);
    const QFileInfo script(scriptFile);
    return script.absolutePath() + QLatin1Char('/') + script.completeBaseName() + suffix + QStringLiteral(".ini");
}

QString ScreentopIniFile(const QString& scriptFile)
{
    return ModuleIniFile(scriptFile, QStringLiteral("_screentop"), QStringLiteral("mod_SGG.ini"));
}
