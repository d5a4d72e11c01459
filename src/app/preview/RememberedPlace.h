// Where a tool window reappears: the place it had when it was last hidden,
// and whether it was ever shown (only then is its placement kept in the
// settings, so a hidden batch run writes none).
#pragma once

#include <QPoint>
#include <QWidget>

class TRememberedPlace {
public:
    void Shown(QWidget& window)
    {
        m_everShown = true;
        if (m_placed)
            window.move(m_position);
    }
    void Hidden(const QWidget& window)
    {
        m_position = window.pos();
        m_placed = true;
    }
    bool EverShown() const { return m_everShown; }

private:
    QPoint m_position;
    bool m_placed = false;
    bool m_everShown = false;
};
