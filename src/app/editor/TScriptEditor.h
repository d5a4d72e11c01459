// The script editor of a tab: QScintilla with the script language's
// highlighter, the line colour rules (faulty lines, the F7 highlight, block
// keywords, highlight records), bracket matching and closing, parameter
// hopping, line moves, line completion and label/frame completion. The text
// work is in toolkit/ScriptEditorText; this class only moves it between the
// control and the text. QScintilla counts positions in UTF-8 bytes: they are
// turned into character positions only through toolkit/Utf8Positions.
#pragma once

#include "app/MainWindowSettings.h"
#include "toolkit/Color.h"
#include "toolkit/ScriptEditorText.h"

#include <Qsci/qsciscintilla.h>

#include <QHash>

#include <array>

class QMenu;
class TScriptLexer;

class TScriptEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TScriptEditor(QWidget* parent = nullptr);
    ~TScriptEditor() override;

    // ---- Settings ----

    // Colours, font size, tab keys and the switches of section "main".
    void ApplyWindowSettings(const TMainWindowSettings& settings);
    // The comment character (or text) of the settings, as the deck gives it.
    void SetCommentPrefix(const QString& prefix);
    QString CommentPrefix() const;
    void SetAutoComplete(bool on) { m_autoComplete = on; }
    void SetAutoClosing(bool on) { m_autoClosing = on; }
    void SetRightClickAlt(bool on) { m_rightClickAlt = on; }
    // The control's own bindings of these keys removed: they are the main
    // window's actions' keys, which the actions get wherever the keyboard is.
    void ReleaseKeys(const QList<QKeySequence>& keys);

    // ---- Highlighter words and line colours ----

    void AddHighlighterWord(const QString& word);
    void RemoveHighlighterWord(const QString& word);
    // MACRO names coloured as keywords while the deck's macros are defined;
    // removing takes away only the names added.
    void AddMacroWords(const QStringList& names);
    void RemoveMacroWords(const QStringList& names);
    // The deck's highlight records, faulty lines (left-trimmed texts) and
    // F7 highlight; each call colours the lines again.
    void SetHighlights(const QList<THighlight>& records);
    void SetFaultyLines(const QStringList& lines);
    void SetCurrentHighlight(const THighlight& current);
    const TLineColorRules& LineColorRules() const { return m_rules; }
    // The colours the control shows for a line (read back from its markers
    // and indicators).
    TLineColor LineColorAt(int line) const;
    // The token kind the highlighter gave the character at index of line.
    TEditorToken TokenAt(int line, int index);

    // ---- Bookmarks 0..9: a line and a column each, the digit in the margin ----

    static constexpr int BookmarkCount = 10;
    bool HasBookmark(int n) const;
    // The bookmark's line (0-based) as the text moved it; -1 when not set.
    int BookmarkLine(int n) const;
    // Set on line at index (0-based), moved from where it was; a line
    // beyond the text sets nothing.
    void SetBookmark(int n, int line, int index);
    void ClearBookmarks();
    // Ctrl+Shift+digit: set on the caret, or removed when it is on the
    // caret's line.
    void ToggleBookmark(int n);
    // Ctrl+digit: the caret to the bookmark; false when it is not set.
    bool GoToBookmark(int n);

    // ---- Text in character positions ----

    QString LineText(int line) const; // without its line end
    // Caret as (line, character index).
    void CaretAt(int& line, int& index) const;
    void SetCaretAt(int line, int index);
    // Selects from (line, start) to (line, end), the caret at end.
    void SelectInLine(int line, int start, int end);

    // ---- Operations ----

    // Inserts the texts one after the other at the caret, replacing the
    // selection, as one undo step; never through the clipboard.
    void InsertText(const QString& text);
    void InsertText(const QString& first, const QString& second);
    void InsertText(const QString& first, const QString& second, const QString& third);

    int CommandIdOfLine(const QString& line) const;
    int FunctionIdOfLine(const QString& line) const;

    // Ctrl+Tab / Ctrl+Shift+Tab; false when there is nothing to select.
    bool SelectNextParameter(bool forward);
    // Shift+Alt+Down / Shift+Alt+Up.
    void MoveLines(bool down);
    // The bracket pair typed with auto_closing, around the selection unless
    // told not to (the selection then goes).
    void InsertBracketPair(QChar open, bool aroundSelection = true);
    // A closer typed where the editor put that same closer for its opener:
    // the caret steps over it (true) instead of typing a second one.
    bool StepOverInsertedCloser(QChar close);
    // Completion of the caret line from the lines above (after a plain key,
    // with the caret at the line's end); the offer is left selected.
    bool CompleteLine();

    // Label and frame completion (Ctrl+Space).
    void SetCompletionSources(const TCompletionSources& sources) { m_sources = sources; }
    QStringList CompletionItemsAtCaret() const;
    // Replaces the typed word with the item's text before its tab.
    void ApplyCompletionItem(const QString& item);
    void ShowLabelCompletion();

    // Paints the bracket at the caret and its match (after every caret
    // move; nothing while text is selected).
    void MatchBracketAtCaret();
    // The brackets painted now, as (index, line) points.
    QList<QPoint> HighlightedBrackets() const;

    // Shows a popup menu at the caret.
    void PopupAtCaret(QMenu* menu);

    // Colours every line again (after the rules changed).
    void RefreshLineColors();
    // A faulty line's mark in the margin.
    bool FaultMarked(int line) const;
    // The caret line's band is painted (not on a line with a colour of its own).
    bool CaretLineBandShown() const;

    // The editor font: "Courier New" through fontconfig, DejaVu Sans Mono
    // when there is no stand-in, the system's fixed font at last.
    static QString EditorFontFamily();

signals:
    // Key-up and left click: the hint line and data preview.
    void hintRefreshNeeded();
    // A caret-movement key was released (Partial + Auto build).
    void caretKeyReleased();
    // Ctrl+Alt(+Shift)+letter: a snippet of the lower or upper bank.
    void snippetRequested(QChar letter, bool upperBank);
    // Right click on the caret line.
    void directiveMenuRequested();
    void functionMenuRequested();
    void wizardRequested();
    // Middle click.
    void visualEditorRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int PositionOf(int line, int index) const;
    void EnsureStyledTo(int position);
    void ColourLine(int line, int position, const QString& text);
    int BackgroundMarker(TColor colour);
    void ShowCaretLineBand();
    void HighlightBrackets(long first, long second);
    void PositionToLineIndex(long position, int& line, int& index) const;
    void ApplyColours(const int colors[16], int fontSize, int tabWidth, bool wantTabs);
    void RightClickAt(bool ctrlHeld);
    QString EolText() const;
    bool SelectionIsLineOffer() const;

    TScriptLexer* m_lexer = nullptr;
    TLineColorRules m_rules;
    TCompletionSources m_sources;
    QHash<TColor, int> m_backgroundMarkers; // colour -> marker number
    QStringList m_macroWords;
    bool m_autoComplete = true;
    bool m_autoClosing = true;
    bool m_rightClickAlt = false;
    bool m_lineColoursUsed = false; // some line got a marker or an indicator
    bool m_caretBandHidden = false;
    bool m_wantTabs = true;
    bool m_plainKey = false;        // from a key-down to its key-up
    QString m_pressedText;          // the text of that key
    long m_brackets[2] = {-1, -1};  // byte positions of the painted brackets
    long m_offer[2] = {-1, -1};     // the line completion's selection, in bytes
    std::array<int, BookmarkCount> m_bookmarkIndex{}; // each bookmark's column
};

// The text at the caret of a tab's editor, replacing the selection, as one
// step to undo (never through the clipboard); the editor takes the focus.
void InsertAtCaret(QsciScintilla& editor, const QString& text);
