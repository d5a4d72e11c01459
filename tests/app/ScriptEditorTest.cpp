// The script editor on the real control: what the highlighter and the line
// colour rules leave in it, completion, brackets, line moves, insertion.
#include "app/editor/TScriptEditor.h"
#include "support/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Both events go through sendEvent(), which delivers them before it returns, so a test can check
// the editor right after the call. It does not take ownership either, so the events may live on
// the stack. The text is what the key would type; keys such as Tab or the arrows leave it empty.
void SendEditorKey(TScriptEditor& editor, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                   const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(&editor, &release);
}

QPoint EditorCaret(const TScriptEditor& editor)
{
    int line = 0;
    int index = 0;
    editor.CaretAt(line, index);
    return {index, line};
}

TEST(ScriptEditor, LexerStylesOfEachKindOfLine)
{
    TScriptEditor editor(nullptr);
    editor.SetCommentPrefix(QStringLiteral(";"));
    editor.setText(S("TEXT=1,\"Hi\",0,0,6,2,center\n"
                     "[αβ😀]=CALC(1+2)\n"
                     "[name]=Werewolf\n"
                     "; a comment\n"
                     "BADLINE=1\n"
                     "IF=[name]=Werewolf\n"));
    const struct {
        int line;
        int index;
        TEditorToken kind;
    } cases[] = {
        {0, 0, TEditorToken::Keyword},  {0, 4, TEditorToken::Symbol},  {0, 5, TEditorToken::Number},
        {0, 7, TEditorToken::String},   {0, 20, TEditorToken::Keyword},
        // Behind Greek letters and an emoji the function name is found by
        // its character position.
        {1, 0, TEditorToken::Symbol},   {1, 1, TEditorToken::Default}, {1, 7, TEditorToken::Keyword},
        {1, 10, TEditorToken::Keyword}, {1, 11, TEditorToken::Symbol}, {1, 12, TEditorToken::Number},
        {2, 0, TEditorToken::Symbol},   {2, 1, TEditorToken::Identifier}, {2, 7, TEditorToken::Identifier},
        {3, 0, TEditorToken::Comment},  {3, 10, TEditorToken::Comment},
        {4, 0, TEditorToken::Identifier},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(editor.TokenAt(c.line, c.index)), int(c.kind)) << c.line << ":" << c.index;

    // Line colours: the faulty line, the block keyword, the F7 highlight.
    TMainWindowSettings settings;
    // The expected colours are read from the same settings object, so the checks hold whatever its
    // default colours are, as long as the editor gets the settings first.
    editor.ApplyWindowSettings(settings);
    editor.SetFaultyLines({QStringLiteral("BADLINE=1")});
    const TLineColor faulty{true, true, TColor(settings.Colors[4]), TColor(settings.Colors[5])};
    // The block rule sets only the first of the two colours, so the second flag stays false and
    // the second colour 0. The faulty rule above sets both.
    const TLineColor block{true, false, TColor(settings.Colors[3]), 0};
    EXPECT_EQ(editor.LineColorAt(4), faulty);
    EXPECT_EQ(editor.LineColorAt(5), block);
    EXPECT_EQ(editor.LineColorAt(0), TLineColor{});
    editor.SetCurrentHighlight({QStringLiteral("[NAME]=WEREWOLF"), 0x00FF00, 0x0000FF});
    EXPECT_EQ(editor.LineColorAt(2), (TLineColor{true, true, 0x00FF00, 0x0000FF}));

    // An edit above moves the marks with their lines; mending the faulty
    // line clears its colour once the control colours it again.
    editor.insertAt(QStringLiteral("CARDS=2\n"), 0, 0);
    editor.recolor();
    EXPECT_EQ(editor.LineColorAt(5), faulty);
    EXPECT_EQ(editor.LineColorAt(3), (TLineColor{true, true, 0x00FF00, 0x0000FF}));
    editor.setSelection(5, 0, 5, 3);
    editor.replaceSelectedText(QStringLiteral("GOOD"));
    editor.recolor();
    EXPECT_EQ(editor.LineColorAt(5), TLineColor{});
    // No recolor() follows these two calls: emptying the list and the highlight has to take effect
    // by itself.
    editor.SetFaultyLines({});
    editor.SetCurrentHighlight({});
    EXPECT_EQ(editor.LineColorAt(3), TLineColor{});
}

TEST(ScriptEditor, LexerKeepsToItsLinesWhateverTheLineEnds)
{
    TScriptEditor editor(nullptr);
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(eol == std::string("\n") ? "LF" : eol == std::string("\r") ? "CR" : "CRLF");
        const QString end = QLatin1String(eol);
        editor.setText(QStringLiteral("; TEXT=1") + end + end + S("[α]=1") + end + QStringLiteral("CARDS=2"));
        EXPECT_EQ(editor.TokenAt(0, 2), TEditorToken::Comment);
        EXPECT_EQ(editor.TokenAt(2, 1), TEditorToken::Default);
        // The Greek letter counts as one column here: "[" 0, the letter 1, "]" 2, "=" 3 and the
        // number 4.
        EXPECT_EQ(editor.TokenAt(2, 4), TEditorToken::Number);
        EXPECT_EQ(editor.TokenAt(3, 0), TEditorToken::Keyword);
        EXPECT_EQ(editor.TokenAt(3, 6), TEditorToken::Number);
        EXPECT_EQ(editor.LineColorAt(3), TLineColor{});
    }
}

TEST(ScriptEditor, HighlighterWordsComeAndGo)
{
    TScriptEditor editor(nullptr);
    editor.setText(QStringLiteral("MYMACRO=1"));
    EXPECT_EQ(editor.TokenAt(0, 0), TEditorToken::Identifier);
    // The word is added in small letters and removed in capitals, while the text has capitals
    // throughout, so both calls must ignore case. Both also restyle the text already in the
    // editor, as it is not set again in between.
    editor.AddHighlighterWord(QStringLiteral("mymacro"));
    EXPECT_EQ(editor.TokenAt(0, 0), TEditorToken::Keyword);
    editor.RemoveHighlighterWord(QStringLiteral("MYMACRO"));
    EXPECT_EQ(editor.TokenAt(0, 0), TEditorToken::Identifier);
    // Another comment character turns other lines into comments.
    editor.setText(QStringLiteral("' x\n; y"));
    // The prefix changes after the text was set, so the lines present must be styled anew: the
    // first becomes a comment and the second stops being one.
    editor.SetCommentPrefix(QStringLiteral("'"));
    EXPECT_EQ(editor.TokenAt(0, 2), TEditorToken::Comment);
    EXPECT_EQ(editor.TokenAt(1, 2), TEditorToken::Identifier);
    // A line that is a comment under the current prefix gives id 0, even with a known command
    // behind the prefix. Known commands and functions give ids above 0.
    EXPECT_EQ(editor.CommandIdOfLine(QStringLiteral("'TEXT=1")), 0);
    EXPECT_GT(editor.CommandIdOfLine(QStringLiteral(";TEXT=1")), -1);
    EXPECT_GT(editor.CommandIdOfLine(QStringLiteral("TEXT=1")), 0);
    EXPECT_GT(editor.FunctionIdOfLine(QStringLiteral("[A]=CALC(1)")), 0);
    EXPECT_EQ(editor.FunctionIdOfLine(QStringLiteral("'[A]=CALC(1)")), 0);
}

TEST(ScriptEditor, CompletionOfLabelsAndFrames)
{
    TScriptEditor editor(nullptr);
    TCompletionSources sources;
    // Names and values belong together by position: "[NAME]" goes with "Werewolf", and the menu
    // entry is the two joined by a tab. Labels are stored with their brackets, whereas the frame
    // names below come without and get their "<" and ">" in the entry.
    sources.LabelNames = {"[NAME]", "[NUMBER]", "[ΑΛΦΑ]"};
    sources.LabelValues = {"Werewolf", "1|2|3", "α"};
    sources.FrameNames = {"FA", "FB"};
    sources.FrameCoords = {"0,0,1,1", "1,1,2,2"};
    editor.SetCompletionSources(sources);
    // Each row sets a line with the caret at its end, then gives the entries offered, the one
    // chosen and the line it leaves. "[na" matches only "[NAME]" and ignores case, also for Greek
    // letters. Choosing replaces the part already typed and inserts the entry only up to its tab.
    const struct {
        const char* line;
        QStringList items;
        const char* chosen;
        const char* result;
    } cases[] = {
        {"TEXT=\"😀\",[na", {"[NAME]\tWerewolf"}, "[NAME]\tWerewolf", "TEXT=\"😀\",[NAME]"},
        {"RECT=<f", {"<FA>\t0,0,1,1", "<FB>\t1,1,2,2"}, "<FB>\t1,1,2,2", "RECT=<FB>"},
        {"x=[α", {"[ΑΛΦΑ]\tα"}, "[ΑΛΦΑ]\tα", "x=[ΑΛΦΑ]"},
        // After a lone "[" every label is offered; choosing one does not
        // double the bracket.
        {"TEXT=1,[", {"[NAME]\tWerewolf", "[NUMBER]\t1|2|3", "[ΑΛΦΑ]\tα"}, "[NUMBER]\t1|2|3", "TEXT=1,[NUMBER]"},
        {"TEXT=1,", {"[NAME]\tWerewolf", "[NUMBER]\t1|2|3", "[ΑΛΦΑ]\tα"}, "[NAME]\tWerewolf", "TEXT=1,[NAME]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        editor.setText(S(c.line));
        editor.SetCaretAt(0, int(S(c.line).size()));
        EXPECT_EQ(editor.CompletionItemsAtCaret(), c.items);
        editor.ApplyCompletionItem(S(c.chosen));
        EXPECT_EQ(editor.text(), S(c.result));
    }
    // No labels: nothing is offered.
    editor.SetCompletionSources({});
    editor.setText(QStringLiteral("TEXT=1,["));
    // Column 8 is the end of the line, right behind the "[", where every label was offered while
    // there were sources.
    editor.SetCaretAt(0, 8);
    EXPECT_TRUE(editor.CompletionItemsAtCaret().isEmpty());
}

TEST(ScriptEditor, BracketMatching)
{
    TScriptEditor editor(nullptr);
    // The first point expected is the bracket at the caret and the second its partner. In
    // "IF=(a(b)c)" the brackets stand at 3, 5, 7 and 9. Caret 3 has its bracket on the right and
    // pairs 3 with 9; caret 8 has one only on its left, at 7, and pairs it with 5. A partner may
    // stand on another line, as {1, 1} does.
    const struct {
        const char* text;
        QPoint caret;
        QList<QPoint> brackets;
    } cases[] = {
        {"IF=(a(b)c)", {3, 0}, {{3, 0}, {9, 0}}},
        {"IF=(a(b)c)", {8, 0}, {{7, 0}, {5, 0}}},
        {"x=α(😀)", {3, 0}, {{3, 0}, {6, 0}}},
        {"F=[a\nb]", {2, 0}, {{2, 0}, {1, 1}}},
        // Brackets in strings and comments are text.
        {"TEXT=\"(x)\"", {6, 0}, {}},
        {"; (x)", {2, 0}, {}},
        // A bracket without its match is painted alone.
        {"f=(a", {2, 0}, {{2, 0}}},
        {"abc", {1, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor.setText(S(c.text));
        // The point holds the column first and SetCaretAt() takes the line first, hence y before
        // x.
        editor.SetCaretAt(c.caret.y(), c.caret.x());
        editor.MatchBracketAtCaret();
        EXPECT_EQ(editor.HighlightedBrackets(), c.brackets);
    }
    // Nothing while text is selected.
    editor.setText(QStringLiteral("f(a)"));
    // Selects "(a", so a bracket touches either end of the selection. The empty result thus comes
    // from the selection and not from a lack of brackets.
    editor.SelectInLine(0, 1, 3);
    editor.MatchBracketAtCaret();
    EXPECT_TRUE(editor.HighlightedBrackets().isEmpty());
}

TEST(ScriptEditor, LineMoves)
{
    TScriptEditor editor(nullptr);
    // Points are column, then line. A selection of whole lines ends at column 0 of the line after
    // them, and that line does not move: from {0, 0} to {0, 2} takes "a" and "b" only. Moving the
    // last line down adds an empty line above it, or, for a selected block, a line end behind it
    // so that the selection can still end at a line start. The first line cannot move up.
    const struct {
        const char* text;
        QPoint from; // selection anchor (or the caret when equal to caret)
        QPoint caret;
        bool down;
        const char* result;
        QPoint resultFrom;
        QPoint resultCaret;
    } cases[] = {
        // Without a selection the caret's line changes place with its
        // neighbour and the caret follows it.
        {"a\nb\nc", {1, 0}, {1, 0}, true, "b\na\nc", {1, 1}, {1, 1}},
        {"a\nb\nc", {0, 2}, {0, 2}, false, "a\nc\nb", {0, 1}, {0, 1}},
        {"a\nb", {0, 1}, {0, 1}, true, "a\n\nb", {0, 2}, {0, 2}},
        {"a\nb", {0, 0}, {0, 0}, false, "a\nb", {0, 0}, {0, 0}},
        {"αβ\n😀x", {2, 0}, {2, 0}, true, "😀x\nαβ", {2, 1}, {2, 1}},
        // Whole selected lines move as a block and stay selected.
        {"a\nb\nc\nd", {0, 0}, {0, 2}, true, "c\na\nb\nd", {0, 1}, {0, 3}},
        {"a\nb\nc\nd", {0, 2}, {0, 3}, false, "a\nc\nb\nd", {0, 1}, {0, 2}},
        {"a\nb\nc", {0, 1}, {0, 2}, true, "a\nc\nb\n", {0, 2}, {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor.setText(S(c.text));
        // With both ends equal this only places the caret, so one call serves both kinds of row.
        editor.setSelection(c.from.y(), c.from.x(), c.caret.y(), c.caret.x());
        SendEditorKey(editor, c.down ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_EQ(editor.text(), S(c.result));
        int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
        editor.getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
        if (c.resultFrom == c.resultCaret) {
            EXPECT_FALSE(editor.hasSelectedText());
            EXPECT_EQ(EditorCaret(editor), c.resultCaret);
        } else {
            EXPECT_EQ(QPoint(fromIndex, fromLine), c.resultFrom);
            EXPECT_EQ(QPoint(toIndex, toLine), c.resultCaret);
        }
        // One undo step brings the lines back.
        editor.undo();
        // This also holds for the row where nothing moved: there the undo has no move to take back
        // and must not take back setText().
        EXPECT_EQ(editor.text(), S(c.text));
    }
}

TEST(ScriptEditor, InsertTextIsOneUndoStepAndLeavesTheClipboard)
{
    TScriptEditor editor(nullptr);
    // A known text is put on the clipboard first, so that an insertion by way of copy and paste
    // would show in the check below.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    editor.setText(S("TEXT=1,αβ,2"));
    // Columns 7 to 9 are the two Greek letters between the commas. The three pieces replace them
    // together, and the caret ends behind the closing quote: quote 7, the two characters 8 and 9,
    // quote 10, caret 11.
    editor.SelectInLine(0, 7, 9);
    editor.InsertText(QStringLiteral("\""), S("名字"), QStringLiteral("\""));
    EXPECT_EQ(editor.text(), S("TEXT=1,\"名字\",2"));
    EXPECT_EQ(EditorCaret(editor), QPoint(11, 0));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    editor.undo();
    EXPECT_EQ(editor.text(), S("TEXT=1,αβ,2"));
    // After the undo the line is 11 units long, so this is its end.
    editor.SetCaretAt(0, 11);
    editor.InsertText(S("😀"));
    editor.InsertText(QStringLiteral("("), QStringLiteral(")"));
    EXPECT_EQ(editor.text(), S("TEXT=1,αβ,2😀()"));
    // Takes back the pair of parentheses but not the emoji: the pieces of one call share an undo
    // step, while two calls have one each.
    editor.undo();
    EXPECT_EQ(editor.text(), S("TEXT=1,αβ,2😀"));
}

TEST(ScriptEditor, TypedBracketsCloseThemselves)
{
    TScriptEditor editor(nullptr);
    editor.setText(QStringLiteral("x=abc"));
    // Selects "abc". An opening bracket typed over a selection wraps it instead of replacing it,
    // and the caret stops in front of the closer, at 6 in "x=(abc)". Both brackets go with one
    // undo.
    editor.SelectInLine(0, 2, 5);
    SendEditorKey(editor, Qt::Key_ParenLeft, Qt::ShiftModifier, QStringLiteral("("));
    EXPECT_EQ(editor.text(), QStringLiteral("x=(abc)"));
    EXPECT_EQ(EditorCaret(editor), QPoint(6, 0));
    editor.undo();
    EXPECT_EQ(editor.text(), QStringLiteral("x=abc"));
    // With nothing selected the pair is inserted at the caret, which lands between the two, again
    // at 6.
    editor.SetCaretAt(0, 5);
    SendEditorKey(editor, Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("["));
    EXPECT_EQ(editor.text(), QStringLiteral("x=abc[]"));
    EXPECT_EQ(EditorCaret(editor), QPoint(6, 0));
    editor.SetAutoClosing(false);
    editor.setText(QStringLiteral("x="));
    editor.SetCaretAt(0, 2);
    SendEditorKey(editor, Qt::Key_BraceLeft, Qt::ShiftModifier, QStringLiteral("{"));
    EXPECT_EQ(editor.text(), QStringLiteral("x={"));
}

TEST(ScriptEditor, PlainKeysCompleteTheLine)
{
    TScriptEditor editor(nullptr);
    editor.setText(S("TEXT=1,\"αβ\",0\nCARDS=9\n"));
    editor.SetCaretAt(2, 0);
    SendEditorKey(editor, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    EXPECT_EQ(editor.LineText(2), S("tEXT=1,\"αβ\",0"));
    // The typed letter keeps its own case, and the proposed rest is selected so that the next key
    // overwrites it.
    EXPECT_EQ(editor.selectedText(), S("EXT=1,\"αβ\",0"));
    // Typing on replaces the proposal and proposes again.
    SendEditorKey(editor, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    EXPECT_EQ(editor.LineText(2), S("teXT=1,\"αβ\",0"));
    // Shifted letters, Backspace and Delete never complete.
    editor.setText(QStringLiteral("CARDS=9\n"));
    editor.SetCaretAt(1, 0);
    SendEditorKey(editor, Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"));
    EXPECT_EQ(editor.LineText(1), QStringLiteral("C"));
    SendEditorKey(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.LineText(1), QString());
    // The same letter without Shift would now have "CARDS=9" to propose, so the lone "c" shows
    // that the switch turns completion off.
    editor.SetAutoComplete(false);
    SendEditorKey(editor, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    EXPECT_EQ(editor.LineText(1), QStringLiteral("c"));
}

TEST(ScriptEditor, CtrlTabHopsBetweenParameters)
{
    TScriptEditor editor(nullptr);
    editor.setText(S("TEXT=\"😀,α\",2\nCARDS=9"));
    editor.SetCaretAt(0, 0);
    // The caret stands at TEXT, so the first hop goes to the parameter after it. The comma inside
    // the quotes does not part two parameters, and behind the last one of a line the hop goes on
    // to the next line.
    const char* const forward[] = {"\"😀,α\"", "2", "CARDS", "9"};
    for (const char* expected : forward) {
        SendEditorKey(editor, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(editor.selectedText(), S(expected));
    }
    // The last parameter of the last line: nothing changes.
    SendEditorKey(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("9"));
    // Starts from the "9" that the extra hop left selected, so the first hop back lands on CARDS.
    // Qt reports Tab with Shift as Key_Backtab.
    const char* const backward[] = {"CARDS", "2", "\"😀,α\"", "TEXT"};
    for (const char* expected : backward) {
        SendEditorKey(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.selectedText(), S(expected));
    }
}

TEST(ScriptEditor, FontComesFromFontconfig)
{
    // The answer depends on the fonts installed, so this test can fail on another machine without
    // any change to the editor.
    const QString family = TScriptEditor::EditorFontFamily();
    EXPECT_FALSE(family.isEmpty());
    // The test machine has the Liberation and DejaVu fonts.
    EXPECT_TRUE(family == QStringLiteral("Liberation Mono") || family == QStringLiteral("DejaVu Sans Mono"))
        << family.toStdString();
}

// Text typed key by key as a keyboard sends it: capitals and the shifted
// signs with Shift pressed before their key and released after it.
void TypeIntoEditor(TScriptEditor& editor, const QString& text)
{
    // Walks over UTF-16 units, so a character that needs two of them, such as an emoji, would
    // arrive as two broken keys. The texts typed here must not hold one.
    for (const QChar c : text) {
        const bool shifted = c.isUpper() || QStringLiteral("{}()_+:\"<>?~!@#$%^&*|\u00A7").contains(c);
        if (shifted) {
            // Shift comes as a key of its own, so the editor also sees a press without text while
            // an offer is selected, and that press must not disturb the offer.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QApplication::sendEvent(&editor, &press);
        }
        // For the characters used here the Qt key code equals the code of the capital: "n" gives
        // 0x4E, which is Key_N, and "{" gives 0x7B, which is Key_BraceLeft.
        SendEditorKey(editor, c.toUpper().unicode(), shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        if (shifted) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QApplication::sendEvent(&editor, &release);
        }
    }
}

TEST(ScriptEditor, TypingALineGivesThatLine)
{
    TCompletionSources sources;
    sources.LabelNames = {"[NAME]", "[NUMBER]"};
    sources.LabelValues = {"Werewolf", "1|2|3"};
    const struct {
        const char* above;  // the line above the one typed
        const char* typed;
        const char* label;  // a label chosen from Ctrl+Space at the end, if any
        const char* result;
    } cases[] = {
        // The line above is offered at every key; a bracket typed over the
        // offer replaces it, and each typed closer steps over its own.
        {"CIRCLE=1-{(Name)},4.8,0.4,1.2,1.2,#212121,[Colour],0.05", "CIRCLE=1-{(Name)},0.4,", nullptr,
         "CIRCLE=1-{(Name)},0.4,"},
        {"CARDS=2", "ELLIPSE=1,(1+1),{§}", nullptr, "ELLIPSE=1,(1+1),{§}"},
        {"CARDS=2", "TEXT=[[N]]", nullptr, "TEXT=[[N]]"},
        // A label chosen takes the "]" typed with its "[".
        {"CARDS=2", "TEXT=1,[N", "[NAME]\tWerewolf", "TEXT=1,[NAME]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row gets a new editor, so closers and offers left from one row cannot reach the
        // next.
        TScriptEditor editor(nullptr);
        editor.SetCompletionSources(sources);
        editor.setText(S(c.above) + QLatin1Char('\n'));
        editor.SetCaretAt(1, 0);
        TypeIntoEditor(editor, S(c.typed));
        if (c.label) {
            // The key must return with the menu still open and filled; a menu that blocked until
            // it was closed would stop the test here.
            SendEditorKey(editor, Qt::Key_Space, Qt::ControlModifier);
            auto* menu = editor.findChild<QMenu*>(QStringLiteral("popAuto"));
            ASSERT_NE(menu, nullptr);
            // "[N" fits both labels, so the entry is picked by its full text: the name, a tab and
            // the value.
            for (QAction* item : menu->actions())
                if (item->text() == S(c.label))
                    item->trigger();
            // trigger() runs the action but does not hide the menu as a click would.
            menu->close();
        }
        EXPECT_EQ(editor.LineText(1), S(c.result));
        // A closer not inserted by the editor is typed as it is.
        TypeIntoEditor(editor, QStringLiteral(")"));
        EXPECT_EQ(editor.LineText(1), S(c.result) + QLatin1Char(')'));
    }
}

} // namespace
