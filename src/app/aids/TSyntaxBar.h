// The syntax bar under the script editor: a read-only line with the caret
// line's syntax (the parameter under the caret in bold, optional ones in
// italics) and, on its right, the "Log" button; other buttons of the bar
// are added by their own parts of the window.
#pragma once

#include "toolkit/SyntaxHint.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QTextEdit;

class TSyntaxBar : public QWidget {
    Q_OBJECT
public:
    explicit TSyntaxBar(QWidget* parent = nullptr);

    // Writes the syntax with its styles; an empty syntax empties the line.
    void ShowSyntax(const QString& syntax, const TBoldSpan& bold);
    // The written line as plain text, and its runs as written.
    QString Text() const;
    const QList<TSyntaxRun>& Runs() const { return m_runs; }

    QTextEdit& Edit() { return *rieHint; }
    QPushButton& LogButton() { return *m_log; }
    // Where further buttons of the bar go (before "Log" from the right).
    QHBoxLayout& Buttons() { return *m_buttons; }

private:
    QTextEdit* rieHint = nullptr;
    QPushButton* m_log = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QList<TSyntaxRun> m_runs;
};
