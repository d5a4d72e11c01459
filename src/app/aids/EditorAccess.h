// The whole text of a script editor in character positions, as the text
// commands of the toolkit count them, and the one way their results go back
// into the control: every command is a single undo step.
#pragma once

#include "toolkit/ScriptCommands.h"

class QsciScintilla;

// The editor's text with its selection (or caret) in character positions.
TEditorText ReadEditorText(const QsciScintilla& editor);
// The edits applied from the last to the first as one undo step, then the
// selection set; nothing happens for an outcome without edits unless
// selectAnyway is set.
void ApplyEditorOutcome(QsciScintilla& editor, const TEditorText& before, const TEditOutcome& outcome,
                        bool selectAnyway = false);
// Selects a character range of the whole text (caret at its end).
void SelectCharacters(QsciScintilla& editor, const QString& text, int start, int length);
// The caret line (from 0) and its text, the caret's column in characters.
struct TCaretLineText {
    int Line = 0;
    int Column = 0;
    QString Text;
};
TCaretLineText CaretLineText(const QsciScintilla& editor);
// Replaces one line's text (without its line end) as one undo step.
void ReplaceEditorLine(QsciScintilla& editor, int line, const QString& text);
