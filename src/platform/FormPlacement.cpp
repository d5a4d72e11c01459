/*
 * Restores and saves a window's bounds and maximized flag through the settings.
 * StoredFormPlacement reads five keys of a section, with defaults for those missing, and tests the
 * position against the primary screen and the monitors. SaveFormPlacementKeys writes the same five
 * keys, so a key renamed in one must be renamed in the other.
 */
#include "platform/FormPlacement.h"

#include "platform/IniAccess.h"
#include "platform/TIniFile.h"

namespace {

bool onSomeMonitor(const QRect& bounds, const QList<QRect>& monitors)
{
    for (const QRect& monitor : monitors) {
        if (monitor.intersects(bounds))
            return true;
    }
    return false;
}

} // namespace

TFormPlacement StoredFormPlacement(const QString& section, int defaultWidth, int defaultHeight,
    bool defaultMaximized, const QRect& primaryScreen, const QList<QRect>& monitors)
{
    const TIniFile ini = OpenSettings();
    const int screenWidth = primaryScreen.width();
    const int screenHeight = primaryScreen.height();
    const int centredLeft = (screenWidth - defaultWidth) / 2;
    const int centredTop = (screenHeight - defaultHeight) / 2;
    const int width = ini.ReadInteger(section, QStringLiteral("win_width"), defaultWidth);
    const int height = ini.ReadInteger(section, QStringLiteral("win_height"), defaultHeight);
    int left = ini.ReadInteger(section, QStringLiteral("win_left"), centredLeft);
    int top = ini.ReadInteger(section, QStringLiteral("win_top"), centredTop);
    // Summed in 64 bits, since stored values near the int limit would overflow. On a screen 1920
    // wide, left -900 with width 800 gives -100 and is refused even if a monitor lies there. A
    // size of zero or less counts as 1 for the monitor test only; Bounds keeps the stored one.
    const bool refused = qint64(left) + width < 0 || left > screenWidth || qint64(top) + height < 0
        || top > screenHeight || !onSomeMonitor(QRect(left, top, qMax(width, 1), qMax(height, 1)), monitors);
    if (refused) {
        left = centredLeft;
        top = centredTop;
    }
    TFormPlacement placement;
    placement.Bounds = QRect(left, top, width, height);
    placement.Maximized = ini.ReadBool(section, QStringLiteral("maximized"), defaultMaximized);
    return placement;
}

bool SaveFormPlacementKeys(const QString& section, const TFormPlacement& placement)
{
    TIniFile ini = OpenSettings();
    ini.WriteInteger(section, QStringLiteral("win_width"), placement.Bounds.width());
    ini.WriteInteger(section, QStringLiteral("win_height"), placement.Bounds.height());
    ini.WriteInteger(section, QStringLiteral("win_left"), placement.Bounds.left());
    ini.WriteInteger(section, QStringLiteral("win_top"), placement.Bounds.top());
    ini.WriteBool(section, QStringLiteral("maximized"), placement.Maximized);
    return SaveSettings(ini);
}
