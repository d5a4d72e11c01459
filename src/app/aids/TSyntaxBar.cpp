/*
 * Lays out the syntax line with its buttons and rewrites that line from styled runs. ShowSyntax
 * turns the syntax and the bold span into runs, compares them with those in m_runs and rewrites
 * the document when they differ. Runs() therefore tells what was last written, while Text() reads
 * the document itself.
 */
#include "app/aids/TSyntaxBar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

TSyntaxBar::TSyntaxBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnHint"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    rieHint = new QTextEdit(this);
    rieHint->setObjectName(QStringLiteral("rieHint"));
    rieHint->setReadOnly(true);
    // The program rewrites this text again and again; an undo history of it would only grow.
    rieHint->setUndoRedoEnabled(false);
    rieHint->setLineWrapMode(QTextEdit::NoWrap);
    rieHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rieHint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rieHint->setFocusPolicy(Qt::ClickFocus);
    const int height = rieHint->fontMetrics().height() + 10;
    rieHint->setFixedHeight(height);
    layout->addWidget(rieHint, 1);
    m_buttons = new QHBoxLayout();
    m_buttons->setSpacing(2);
    layout->addLayout(m_buttons);
    m_log = new QPushButton(QStringLiteral("Log"), this);
    m_log->setObjectName(QStringLiteral("btnHintLog"));
    m_log->setFixedHeight(height);
    layout->addWidget(m_log);
}

void TSyntaxBar::ShowSyntax(const QString& syntax, const TBoldSpan& bold)
{
    // An empty syntax skips SyntaxRuns and gives no runs. That equals the initial m_runs, so the
    // test below also looks at the document: leftover text is still cleared when there are no
    // runs.
    QList<TSyntaxRun> runs = syntax.isEmpty() ? QList<TSyntaxRun>() : SyntaxRuns(syntax, bold.From, bold.To);
    // Caret moves within one parameter write the same line: the document
    // is left alone then.
    if (runs == m_runs && !(runs.isEmpty() && !rieHint->document()->isEmpty()))
        return;
    m_runs = std::move(runs);
    // One edit block: the line is laid out once, not once a run.
    QTextCursor cursor(rieHint->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    for (const TSyntaxRun& run : m_runs) {
        QTextCharFormat format;
        format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.Italic);
        cursor.insertText(run.Text, format);
    }
    cursor.endEditBlock();
}

QString TSyntaxBar::Text() const
{
    return rieHint->toPlainText();
}
