/*
 * Keeps the loaded game-icons family in one string, which a mutex guards because setting and
 * asking may come from different threads.
 */
#include "platform/GameIconsFamily.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex gGameIconsFamilyMutex;
QString gGameIconsFamily; // under the mutex; empty: kGameIconsFamily

} // namespace

QString GameIconsFamily()
{
    QMutexLocker lock(&gGameIconsFamilyMutex);
    return gGameIconsFamily.isEmpty() ? QString::fromLatin1(kGameIconsFamily) : gGameIconsFamily;
}

void SetGameIconsFamily(const QString& family)
{
    QMutexLocker lock(&gGameIconsFamilyMutex);
    gGameIconsFamily = family;
}

bool GameIconsFamilyLoaded()
{
    QMutexLocker lock(&gGameIconsFamilyMutex);
    // "Game-Icons-Net" gives false: it differs from the default only in case.
    return !gGameIconsFamily.isEmpty() && gGameIconsFamily.compare(QLatin1String(kGameIconsFamily), Qt::CaseInsensitive) != 0;
}
