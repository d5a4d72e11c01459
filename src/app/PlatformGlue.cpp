/*
 * Stands in for desktop services and draws the small progress windows. The browser-emulation calls
 * work on a fixed answer and store nothing. Build progress goes to a progress bar owned elsewhere:
 * SetTaskbarState picks its look and visibility, SetTaskbarProgress its range and value. The wait
 * and message windows are plain labels, and a caller about to hold the thread uses event
 * processing or ShowPainted to get them on screen first.
 */
#include "app/PlatformGlue.h"

#include "shell/THost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

int BrowserEmulationMode(const QString&)
{
    return 5;
}

bool SetBrowserEmulationMode(int mode, const QString&)
{
    return mode > 0;
}

bool IsIe11Enabled()
{
    return BrowserEmulationMode() == 5;
}

void EnableIe11(THost& host)
{
    SetBrowserEmulationMode(5);
    host.ShowMessage(IsIe11Enabled() ? QStringLiteral("IE11 enabled (you must restart the program).")
                                     : QStringLiteral("IE11 not enabled, try again with administrator privileges."));
}

int TaskbarStateFlag(int state)
{
    switch (state) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
    }
}

bool TTaskbarProgress::SetTaskbarState(int state)
{
    if (!m_bar)
        return false;
    // An unknown state such as 7 has flag 0 and is stored as 0, which also keeps the index into
    // the five style sheets below in range.
    m_state = TaskbarStateFlag(state) == 0 ? 0 : state;
    m_bar->setVisible(m_state != 0);
    // Qt shows a range of 0 to 0 as a busy bar. On leaving that state the range must change, or
    // the bar would stay busy; a real range is kept.
    if (m_state == 1)
        m_bar->setRange(0, 0);
    else if (m_bar->maximum() == 0)
        m_bar->setRange(0, 1);
    // Error and paused show in the bar's colour, as a taskbar button would.
    static const char* const colours[] = {"", "", "", "QProgressBar::chunk { background: #d03030; }",
                                          "QProgressBar::chunk { background: #d0b000; }"};
    m_bar->setStyleSheet(QLatin1String(colours[m_state]));
    return true;
}

bool TTaskbarProgress::SetTaskbarProgress(qint64 total, qint64 completed)
{
    if (!m_bar)
        return false;
    // The bar counts in int: large totals are scaled down alike.
    int shift = 0;
    // Both numbers are shifted alike, so the ratio holds: a total of 5000000000 is shifted by 3 to
    // 625000000, and 2500000000 completed becomes 312500000, still half.
    while ((total >> shift) > 1000000000)
        ++shift;
    // At least 1, since a total of 0 would turn the bar into the busy one.
    const int maximum = int(qMax<qint64>(total >> shift, 1));
    m_bar->setRange(0, maximum);
    m_bar->setValue(int(qBound(qint64(0), completed >> shift, qint64(maximum))));
    return true;
}

void ShowPainted(QWidget& window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    do {
        // User input is held back, so a click cannot start other work from inside this wait. Each
        // pass takes about 20 ms at most, and the loop gives up after 300 ms.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    } while (window.windowHandle() && !window.windowHandle()->isExposed() && waited.elapsed() < 300);
    window.repaint();
}

TfrmWait::TfrmWait(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Please wait..."));
    setFixedSize(251, 101);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    m_label->setFont(font);
    layout->addWidget(m_label);
}

void TfrmWait::SetMessage(const QString& text)
{
    m_label->setText(text);
}

QString TfrmWait::Message() const
{
    return m_label->text();
}

TfrmMessage::TfrmMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setFixedSize(409, 27);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    m_label->setFont(font);
    layout->addWidget(m_label);
}

void TfrmMessage::SetCaption(const QString& text)
{
    setWindowTitle(text);
    QApplication::processEvents();
}

void TfrmMessage::ShowText(const QString& text, bool centred)
{
    m_label->setAlignment(Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignLeft));
    m_label->setText(centred ? text : QLatin1Char(' ') + text);
    QApplication::processEvents();
}

QString TfrmMessage::Text() const
{
    return m_label->text();
}
