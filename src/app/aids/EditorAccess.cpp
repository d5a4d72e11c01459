/*
 * Converts between Scintilla's positions, which count UTF-8 bytes, and QString indexes, which
 * count UTF-16 units, so that text commands can work on plain strings. ReadEditorText takes the
 * snapshot a command computes its edits from. ApplyEditorOutcome needs that same snapshot back,
 * with the editor unchanged in between, because the edits' byte offsets are worked out from it.
 */
#include "app/aids/EditorAccess.h"

#include "toolkit/Utf8Positions.h"

#include <Qsci/qsciscintilla.h>

namespace {

// The control returns a line with its line end; "\r\n" takes two rounds of the loop.
QString AidsLineWithoutEnd(const QsciScintilla& editor, int line)
{
    QString text = editor.text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

TEditorText ReadEditorText(const QsciScintilla& editor)
{
    TEditorText result;
    result.Text = editor.text();
    const int from = int(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    const int to = int(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    // In "éa" the byte offset 2 is index 1, since "é" takes two bytes.
    result.SelStart = IndexOfUtf8Offset(result.Text, from);
    result.SelLength = IndexOfUtf8Offset(result.Text, to) - result.SelStart;
    return result;
}

// text must equal the editor's present content, or the byte offsets land elsewhere.
void SelectCharacters(QsciScintilla& editor, const QString& text, int start, int length)
{
    const int from = Utf8OffsetOfIndex(text, start);
    const int to = Utf8OffsetOfIndex(text, start + length);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, (unsigned long)from, long(to));
}

void ApplyEditorOutcome(QsciScintilla& editor, const TEditorText& before, const TEditOutcome& outcome,
                        bool selectAnyway)
{
    if (!outcome.Changed() && !selectAnyway)
        return;
    editor.beginUndoAction();
    for (qsizetype k = outcome.Edits.size() - 1; k >= 0; --k) {
        const TTextEdit& edit = outcome.Edits.at(k);
        // Edits come in ascending order: the text before this one is still
        // the original text.
        const int from = Utf8OffsetOfIndex(before.Text, edit.Start);
        const int to = Utf8OffsetOfIndex(before.Text, edit.Start + edit.Length);
        const QByteArray bytes = edit.Text.toUtf8();
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, (unsigned long)from, long(to));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, (unsigned long)bytes.size(), bytes.constData());
    }
    editor.endUndoAction();
    // The new selection is counted in the edited text, so that text is needed for the conversion.
    const QString after = outcome.Changed() ? ApplyEdits(before.Text, outcome.Edits) : before.Text;
    SelectCharacters(editor, after, outcome.SelStart, outcome.SelLength);
}

TCaretLineText CaretLineText(const QsciScintilla& editor)
{
    TCaretLineText caret;
    const long position = long(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    caret.Line = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    caret.Text = AidsLineWithoutEnd(editor, caret.Line);
    const long lineStart = long(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, caret.Line));
    // Converted within the line: the bytes before it are subtracted first.
    caret.Column = IndexOfUtf8Offset(caret.Text, int(position - lineStart));
    return caret;
}

void ReplaceEditorLine(QsciScintilla& editor, int line, const QString& text)
{
    const long start = long(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    // This position lies before the line's end characters, so they survive the replacement.
    const long end = long(editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    const QByteArray bytes = text.toUtf8();
    editor.beginUndoAction();
    editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, (unsigned long)start, end);
    editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, (unsigned long)bytes.size(), bytes.constData());
    editor.endUndoAction();
}
