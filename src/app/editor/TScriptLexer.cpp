#include "app/editor/TScriptLexer.h"

#include "toolkit/Utf8Positions.h"

#include <Qsci/qsciscintilla.h>

TScriptLexer::TScriptLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TScriptLexer::description(int style) const
{
    switch (TEditorToken(style)) {
    case TEditorToken::Default: return QStringLiteral("Default");
    case TEditorToken::Comment: return QStringLiteral("Comment");
    case TEditorToken::Keyword: return QStringLiteral("Keyword");
    case TEditorToken::String: return QStringLiteral("String");
    case TEditorToken::Number: return QStringLiteral("Number");
    case TEditorToken::Identifier: return QStringLiteral("Identifier");
    case TEditorToken::Symbol: return QStringLiteral("Symbol");
    case TEditorToken::Space: return QStringLiteral("Space");
    }
    return {};
}

const char* TScriptLexer::wordCharacters() const
{
    return "#%.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_abcdefghijklmnopqrstuvwxyz";
}

QColor TScriptLexer::defaultColor(int style) const
{
    switch (TEditorToken(style)) {
    case TEditorToken::Comment: return m_comments;
    case TEditorToken::Keyword: return m_keywordColour;
    case TEditorToken::String: return m_strings;
    case TEditorToken::Number: return m_numbers;
    default: return m_text;
    }
}

QColor TScriptLexer::defaultPaper(int /*style*/) const
{
    return m_paper;
}

QFont TScriptLexer::defaultFont(int style) const
{
    QFont font = m_font;
    // Keywords are bold, as in the general highlighter.
    font.setBold(TEditorToken(style) == TEditorToken::Keyword);
    return font;
}

void TScriptLexer::SetColours(const QColor& text, const QColor& paper, const QColor& strings, const QColor& numbers,
                              const QColor& keywords, const QColor& comments)
{
    m_text = text;
    m_paper = paper;
    m_strings = strings;
    m_numbers = numbers;
    m_keywordColour = keywords;
    m_comments = comments;
    for (int style = 0; style < StyleCount; ++style) {
        setColor(defaultColor(style), style);
        setPaper(m_paper, style);
    }
}

void TScriptLexer::SetEditorFont(const QFont& font)
{
    m_font = font;
    for (int style = 0; style < StyleCount; ++style)
        setFont(defaultFont(style), style);
}

void TScriptLexer::styleText(int start, int end)
{
    QsciScintilla* scintilla = editor();
    if (!scintilla || end <= start)
        return;
    // Whole lines: from the start of start's line to the end of end's line.
    const int firstLine = int(scintilla->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(scintilla->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
    start = int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    end = int(scintilla->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine));
    const int length = int(scintilla->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const int lastEnd = lastLine + 1 < scintilla->lines()
        ? int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1))
        : length;
    const QByteArray bytes = scintilla->bytes(start, lastEnd);
    startStyling(start);
    int position = start;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int lineEnd = int(scintilla->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        const int nextStart = line + 1 < scintilla->lines()
            ? int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
            : length;
        const int lineBytes = lineEnd - position;
        const QString text = QString::fromUtf8(bytes.constData() + (position - start), lineBytes);
        TokenizeScriptLine(text, m_commentPrefix, m_keywords, m_runs);
        // Bytes of each run; a line that was not valid UTF-8 still gets
        // exactly its own bytes styled.
        int styled = 0;
        for (const TTokenRun& run : m_runs) {
            const int runBytes = qMin(Utf8Length(QStringView(text).mid(run.Start, run.Length)), lineBytes - styled);
            if (runBytes > 0)
                setStyling(runBytes, int(run.Kind));
            styled += qMax(runBytes, 0);
        }
        if (styled < lineBytes)
            setStyling(lineBytes - styled, int(TEditorToken::Default));
        if (nextStart > lineEnd)
            setStyling(nextStart - lineEnd, int(TEditorToken::Default));
        if (m_lineStyled)
            m_lineStyled(line, position, text);
        position = nextStart;
    }
}
