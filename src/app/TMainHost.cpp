/*
 * Passes the program's output and questions on to the main window's widgets and to modal dialogs.
 * The widgets are not owned: they are held through QPointer, which turns null when a widget is
 * destroyed, so the calls that use the log panel, status line or progress bar test the pointer
 * first and otherwise do nothing. The dialog calls return once the user has answered.
 */
#include "app/TMainHost.h"

#include "app/TfrmMain.h"
#include "shell/TLog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>

TMainHost::TMainHost(TfrmMain* window, QPlainTextEdit* log, QLabel* status, QProgressBar* progress)
    : m_window(window), m_log(log), m_status(status), m_progress(progress)
{
}

bool TMainHost::Silent() const
{
    return m_window && m_window->Silent();
}

bool TMainHost::SingleCardMode() const
{
    return m_window && m_window->SingleCard();
}

void TMainHost::AppendLogLine(const QString& line)
{
    if (m_log)
        m_log->appendPlainText(TLog::PanelCopy(line));
}

void TMainHost::ClearLogLines()
{
    if (m_log)
        m_log->clear();
}

void TMainHost::ShowStatus(const QString& text, const QString& hint)
{
    if (!m_status)
        return;
    m_status->setText(text);
    m_status->setToolTip(hint);
}

void TMainHost::ProcessEvents()
{
    QApplication::processEvents();
}

void TMainHost::ShowProgress(int position, int maximum)
{
    if (!m_progress)
        return;
    // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy indicator instead of
    // a value. ShowProgress(5, 0) gives a maximum of 1 and a value cut down to 1.
    m_progress->setMaximum(qMax(maximum, 1));
    m_progress->setValue(qBound(0, position, qMax(maximum, 1)));
    // The status bar follows while the window's build shows its progress.
    if (m_window && m_window->Taskbar().State() != 0)
        m_window->Taskbar().SetTaskbarProgress(maximum, position);
}

bool TMainHost::AskYesNo(const QString& question, bool defaultAnswer)
{
    const auto choice = QMessageBox::question(m_window, QStringLiteral("Quillor"), question,
                                              QMessageBox::Yes | QMessageBox::No,
                                              defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
    return choice == QMessageBox::Yes;
}

void TMainHost::ShowMessage(const QString& text)
{
    QMessageBox::information(m_window, QStringLiteral("Quillor"), text);
}

bool TMainHost::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    // The answer goes into a copy first, so value keeps the caller's text when the user cancels.
    const QString answer = QInputDialog::getText(m_window, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}
