/*
 * Colours script text for QScintilla: a requested byte range is widened to whole lines, each line
 * is tokenized, and the runs become one style byte per document byte, sent back in a single call.
 * The same pass hands each line to the callback set with SetLineStyled. Colours and font live in
 * members that the default queries read, so the setters store them first and then push them into
 * every style.
 */
#include "app/editor/TScriptLexer.h"

#include "toolkit/Utf8Positions.h"

#include <Qsci/qsciscintilla.h>

TScriptLexer::TScriptLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TScriptLexer::description(int style) const
{
    // The style number is the token kind cast to int. A number outside the enumeration reaches the
    // final return, and an empty description tells QScintilla that the style does not exist.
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
    // With "#", "%", ".", "\" and "_" in the set, "1.5" or "#name" counts as one word.
    return "#%.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_abcdefghijklmnopqrstuvwxyz";
}

QColor TScriptLexer::defaultColor(int style) const
{
    // Default, Identifier, Symbol and Space share the plain text colour.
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
    // The members must be set before the loop, because defaultColor reads them.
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
    // Whole lines: from the start of start's line to the end of end's line,
    // read once; the styles go back in one call.
    const int firstLine = int(scintilla->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    // The range excludes end, hence end - 1: with "ab\n" before "cd", the range 0 to 3 stays on
    // the first line, while position 3 already belongs to the second.
    const int lastLine = int(scintilla->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
    start = int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
    const int stop = lastLine + 1 < scintilla->lines()
        ? int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1))
        : int(scintilla->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const QByteArray bytes = scintilla->bytes(start, stop);
    const int total = stop - start;
    // Bytes that no run covers, line ends among them, keep the Default style.
    m_styles.fill(char(TEditorToken::Default), total);
    const char* data = bytes.constData();
    int offset = 0;
    for (int line = firstLine; line <= lastLine && offset <= total; ++line) {
        // The line's text ends at its line end ("\r\n", "\n" or "\r").
        int lineEnd = offset;
        while (lineEnd < total && data[lineEnd] != '\n' && data[lineEnd] != '\r')
            ++lineEnd;
        int next = lineEnd;
        if (next < total && data[next] == '\r')
            ++next;
        // For "ab\r\ncd" lineEnd is 2 and next goes to 3, then 4, so the pair counts as one line
        // end.
        if (next < total && data[next] == '\n' && (next == lineEnd || data[lineEnd] == '\r'))
            ++next;
        const int lineBytes = lineEnd - offset;
        m_lineText = QString::fromUtf8(data + offset, lineBytes);
        TokenizeScriptLine(m_lineText, m_commentPrefix, m_keywords, m_runs);
        // Bytes of each run; a line that was not valid UTF-8 still gets
        // exactly its own bytes styled.
        int styled = offset;
        for (const TTokenRun& run : m_runs) {
            // Runs count QString units but styles count bytes: "é" is one unit and two bytes. An
            // invalid byte decodes to a replacement character that is longer in UTF-8, so the
            // count is capped at the bytes left in the line.
            const int runBytes =
                qMin(Utf8Length(QStringView(m_lineText).mid(run.Start, run.Length)), lineEnd - styled);
            if (runBytes <= 0)
                break;
            std::fill(m_styles.data() + styled, m_styles.data() + styled + runBytes, char(run.Kind));
            styled += runBytes;
        }
        if (m_lineStyled)
            m_lineStyled(line, start + offset, m_lineText);
        // Nothing was consumed: this is an empty last line, which the callback has still received.
        if (next == offset)
            break;
        offset = next;
    }
    startStyling(start);
    scintilla->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, (unsigned long)total, m_styles.constData());
}
