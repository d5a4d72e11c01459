// The editing commands of the script editor as plain text work: comments,
// duplicating and deleting lines, case change, re-indentation, parameter
// defaults, font cycling, the help topic and the line wizard's refusals. The
// editor widget applies the results as single undo steps; nothing here knows
// about widgets. Positions are 0-based character indices into the text, lines
// end with "\n".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One replacement of the editor's text.
struct TTextEdit {
    int Start = 0;  // first character replaced
    int Length = 0; // characters replaced
    QString Text;   // text put in their place
    bool operator==(const TTextEdit&) const = default;
};

// The text of the editor as the commands see it.
struct TEditorText {
    QString Text;
    int SelStart = 0;  // the selection, or the caret when SelLength is 0
    int SelLength = 0;
};

// What a command does: edits in ascending, non-overlapping order (apply them
// from the last so earlier positions stay valid) and the selection afterwards.
struct TEditOutcome {
    QList<TTextEdit> Edits;
    int SelStart = 0;
    int SelLength = 0;
    bool Changed() const { return !Edits.isEmpty(); }
};

// The edits applied to a text (for callers without an editor, and tests).
QString ApplyEdits(const QString& text, const QList<TTextEdit>& edits);

// Offsets within a selected text where its lines start: the first character
// and every character after a line feed, the last character never counting.
QList<int> SelectionLineStarts(const QString& selected);

// Whether a line is commented: it starts with "'", ";" or the deck's comment
// text.
bool IsCommentedLine(const QString& line, const QString& commentText);

TEditOutcome CommentAdd(const TEditorText& editor, const QString& prefix);
TEditOutcome CommentRemove(const TEditorText& editor, const QString& prefix);
TEditOutcome CommentToggle(const TEditorText& editor, const QString& prefix);
// Every line whose trimmed text starts (in any case) with the caret line's
// text before "=" gains the prefix (add) or, when commented, loses it.
TEditOutcome CommentMatchingLines(const TEditorText& editor, const QString& prefix, bool add);

// The selected text inserted at the start of the caret's line, or the caret
// line with a line break when nothing is selected.
TEditOutcome DuplicateLines(const TEditorText& editor);
// Lines a to b - 1 of a selection from line a to line b (the last line stays),
// or the caret line when nothing is selected.
TEditOutcome DeleteLines(const TEditorText& editor);
// Upper case, or lower case when the text already is upper case.
QString ChangeCase(const QString& text);

// The script re-indented by its blocks, spacesPerLevel blanks a level.
QString ReIndent(const QString& text, int spacesPerLevel);
// Every line without its leading blanks; changed says whether one had any.
QString RemoveIndent(const QString& text, bool* changed = nullptr);

// The text Ctrl+F12 (one item) or Shift+Ctrl+F12 (every item) appends to a
// directive line, given the directive's default values; empty when the line
// has them all.
QString ParameterDefaultsToAppend(const QString& line, const QStringList& defaults, bool every);

// The caret line with the font name under the caret (a 0-based column)
// replaced by the next (or previous) of the installed families; nothing when
// the parameter there is no installed family.
std::optional<QString> CycleFontName(const QString& line, int column, const QStringList& families,
                                     bool next);

// The help topic of a line: the directive's name, "MACRO", "END", the name of
// the function the line calls (functionName, found by the editor), or
// "editor".
QString HelpTopicOfLine(const QString& line, const QString& functionName);

// Why the line wizard refuses a line ("Unrecognized keyword", the inline
// function and frame messages), or nothing when it may open.
std::optional<QString> WizardRefusal(const QString& line, bool isDirective, bool callsInlineFunction);

// A line split for the wizard: its parameters after "=", the inline comment
// after the doubled comment prefix, and the blanks removed at both ends.
struct TWizardLine {
    QString Parameters;
    QString Comment;
    int LeadingBlanks = 0;
    int TrailingBlanks = 0;
    int FocusParameter = 1; // the parameter holding the caret, from 1
};
TWizardLine SplitWizardLine(const QString& line, const QString& doubleCommentPrefix, int caretColumn);
