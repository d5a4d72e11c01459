/*
 * Restores a window's bounds and maximized state from a settings section, saves them again, and
 * places one window next to another. Loading and saving translate between Qt's window state and
 * TFormPlacement, and should be given the same section name.
 */
#include "editors/FormPlacementIO.h"

#include "platform/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void LoadFormPlacement(QWidget& window, const QString& section, int defaultWidth, int defaultHeight,
    bool defaultMaximized)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->geometry() : QRect(0, 0, defaultWidth, defaultHeight);
    QList<QRect> monitors;
    for (const QScreen* monitor : QGuiApplication::screens())
        monitors.append(monitor->geometry());
    const TFormPlacement placement
        = StoredFormPlacement(section, defaultWidth, defaultHeight, defaultMaximized, screen, monitors);
    // The bounds are set before the maximized state, so that they become the size the window
    // returns to.
    window.setGeometry(placement.Bounds);
    window.setWindowState(placement.Maximized ? (window.windowState() | Qt::WindowMaximized)
                                              : (window.windowState() & ~Qt::WindowMaximized));
}

void SaveFormPlacement(const QWidget& window, const QString& section)
{
    TFormPlacement placement;
    // A maximized window keeps the size it returns to.
    placement.Bounds = window.isMaximized() ? window.normalGeometry() : window.geometry();
    placement.Maximized = window.isMaximized();
    SaveFormPlacementKeys(section, placement);
}

void PlaceBeside(QWidget& window, const QWidget& beside)
{
    const QRect main = beside.frameGeometry();
    const QScreen* screen = beside.screen() ? beside.screen() : QGuiApplication::primaryScreen();
    const QSize size = window.frameGeometry().size();
    QPoint at(main.right() + 1, main.top());
    if (screen) {
        const QRect area = screen->availableGeometry();
        // With a work area from 0 to 1919 and a width of 400, x is at most 1520. The outer qMax
        // comes last, so a window wider than the area keeps its left edge in view.
        at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
        at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - size.height())));
    }
    window.move(at);
}
