// Alt and a button's letter in a window test: Qt presses the button and
// clicks it when a short timer lets it go, which a loaded machine delays
// past any fixed wait.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QTest>
#include <QWidget>

#include <algorithm>

// Sends Alt+key to target (the window when none) and waits until no button
// of window is held down: the click, and whatever it opened and closed, has
// run by then. False when one was still down after ten seconds.
[[nodiscard]] inline bool PressButtonLetter(QWidget& window, QWidget* target, Qt::Key key)
{
    QTest::keyClick(target ? target : &window, key, Qt::AltModifier);
    return QTest::qWaitFor(
        [&window] {
            const QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
        },
        10000);
}
