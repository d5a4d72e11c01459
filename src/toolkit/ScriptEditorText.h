// What the script editor knows of the language, as pure text work so that it
// is tested without a window: the highlighter's words and tokens, the line
// colour rules, the directive and function of a line, completion of a line
// from the lines above and of labels and frames, parameter hopping and the
// bracket under the caret. Positions are 0-based QString indices.
#pragma once

#include "toolkit/Color.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// ---- Highlighter ----

enum class TEditorToken : quint8 { Default, Comment, Keyword, String, Number, Identifier, Symbol, Space };

struct TTokenRun {
    int Start = 0;
    int Length = 0;
    TEditorToken Kind = TEditorToken::Default;
};

// The highlighter's keywords: the directive and function names of the
// catalogue and the option words, plus the words added at run time (macro
// names). A word added twice must be removed twice.
class TEditorKeywords {
public:
    TEditorKeywords();
    // The word upper-cased joins the list.
    void Add(const QString& word);
    // One copy of the upper-cased word leaves the list, when there is one.
    void Remove(const QString& word);
    bool Contains(const QString& upperWord) const { return m_words.contains(upperWord); }

private:
    QHash<QString, int> m_words; // word -> copies
};

// The option words the highlighter knows besides directives and functions.
QStringList EditorOptionWords();

// Splits one line into runs: line comments from the comment prefix on
// (outside strings), double-quoted strings ending at the line's end at the
// latest, numbers, identifiers ("#", "%", ".", digits, ASCII letters, "\" and
// "_") that are keywords when their upper case is in words, blanks, ASCII
// symbols; other characters are Default. The runs cover the line.
void TokenizeScriptLine(QStringView line, QStringView commentPrefix, const TEditorKeywords& words,
                        std::vector<TTokenRun>& runs);

// ---- Line colours ----

// A line key with its colours (colour values with red in the low byte).
struct THighlight {
    QString Text;
    TColor Fore = 0;
    TColor Back = 0;
};

struct TLineColor {
    bool HasFore = false;
    bool HasBack = false;
    TColor Fore = 0;
    TColor Back = 0;
    friend bool operator==(const TLineColor&, const TLineColor&) = default;
};

// The rules that colour whole lines; the first that applies wins: a
// highlight record of the line's key (the last of equal ones), a faulty
// line, the current (F7) highlight, a block keyword at the key's start
// (foreground only).
class TLineColorRules {
public:
    TColor StructureColor = 0xFF0000;
    TColor ErrorFore = 0xFFFFFF;
    TColor ErrorBack = 0;

    void SetHighlights(const QList<THighlight>& records);
    // Lines as the validation keeps them (left-trimmed texts).
    void SetFaultyLines(const QStringList& lines);
    // An empty text: no current highlight.
    void SetCurrentHighlight(const THighlight& current) { m_current = current; }
    const THighlight& CurrentHighlight() const { return m_current; }

    TLineColor ColorOf(const QString& line) const;
    // The line (as the editor holds it) is one of the faulty lines.
    bool IsFaulty(const QString& line) const;

private:
    QHash<QString, THighlight> m_highlights; // key -> last record of that key
    QSet<QString> m_faulty;
    THighlight m_current;
};

// ---- Directive and function of a line ----

// 0 for a comment line; else the 1-based directive id of the trimmed text
// before the first "=" (the whole line without one), compared exactly; 0
// when none matches. The caller passes the line upper-cased.
int CommandIdOfLine(const QString& line, bool commentLine);
// 0 for a comment line or a line without "="; else the 1-based function id of
// the trimmed, upper-cased text between the first "=" and the next "(" (or
// the line's end); 0 when none matches.
int FunctionIdOfLine(const QString& line, bool commentLine);
// The line starts with the comment character (a one-character prefix).
bool StartsWithCommentChar(QStringView line, QStringView commentPrefix);

// ---- Completion ----

using TLineSource = std::function<QString(int)>;

// Completion of the caret line from the lines above: the nearest line above
// whose beginning, upper-cased, equals the whole caret line upper-cased;
// its text from the caret on. None when no line matches.
std::optional<QString> LineCompletion(const TLineSource& lineAt, int lineIndex, const QString& line, int caret);

enum class TCompletionKind { None, Label, Frame };

struct TCompletionWord {
    TCompletionKind Kind = TCompletionKind::None;
    int Start = -1;  // first character of the word (its bracket); -1: no word
    QString Word;    // upper-cased; empty when nothing follows the bracket
};

// The label ("[") or frame ("<") word that ends at the caret.
TCompletionWord CompletionWordAt(const QString& line, int caret);

struct TCompletionSources {
    QStringList LabelNames;  // "[NAME]"
    QStringList LabelValues; // parallel to LabelNames
    QStringList FrameNames;  // with or without the angle brackets
    QStringList FrameCoords; // "x,y,w,h", parallel to FrameNames
};

// Sorted items "name" + tab + value for the word; all labels when the word
// is empty or nothing matches; nothing when there are no labels.
QStringList CompletionItems(const TCompletionWord& word, const TCompletionSources& sources);
// The text an item inserts: the part before its tab.
QString CompletionItemText(const QString& item);

// ---- Parameters and brackets ----

struct TParamSelection {
    int Line = -1; // -1: nothing to select
    int Start = 0;
    int End = 0;   // exclusive
};

// The next (forward) or previous parameter from the caret: on the same line,
// else the first parameter of the next line (its name, or the text up to
// its first outer comma on a line without "="), or the last parameter of
// the previous line.
TParamSelection NextParameter(const TLineSource& lineAt, int lineCount, int lineIndex, int caret, bool forward);

// The bracket the editor matches at the caret: the character after the caret
// when it is one of ( ) < > [ ] { }, else the one before it; -1 when neither.
int BracketAtCaret(QStringView line, int caret);

// ---- Mouse ----

enum class TEditorRightClick { DirectiveMenu, FunctionMenu, Wizard };

// What a right click on the caret line opens: the function menu on a label
// line being written ("[" first, an "=", "]" next to last), the directive
// menu on an empty line, else the line's wizard when Ctrl is held exactly
// when the right_click_alt switch asks for it, the directive menu otherwise.
TEditorRightClick RightClickActionOf(const QString& line, bool ctrlHeld, bool rightClickAlt);
