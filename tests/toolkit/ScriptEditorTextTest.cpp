#include "toolkit/ScriptEditorText.h"
#include "toolkit/Catalogue.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// One letter a character: the token kind the highlighter gives it.
QString TokenLetters(const QString& line, const QString& comment, const TEditorKeywords& words)
{
    std::vector<TTokenRun> runs;
    TokenizeScriptLine(line, comment, words, runs);
    QString letters;
    const char kLetters[] = "DCKSNIY_";
    for (const TTokenRun& run : runs)
        letters += QString(run.Length, QLatin1Char(kLetters[int(run.Kind)]));
    return letters;
}

TEST(ScriptEditorText, TokensOfEachKindOfLine)
{
    const TEditorKeywords words;
    const struct {
        const char* line;
        const char* comment;
        const char* letters;
    } cases[] = {
        // A directive, its numbers, an option word and a string.
        {"TEXT=1,\"Hi\",0,0,6,2,center", ";", "KKKKYNYSSSSYNYNYNYNYKKKKKK"},
        // A function on a label line; the label name is an identifier.
        {"[n]=CALC(1+2)", ";", "YIYYKKKKYNYNY"},
        // Comment lines, with the character of the settings.
        {"; CARDS=5", ";", "CCCCCCCCC"},
        {"' CARDS=5", "'", "CCCCCCCCC"},
        {"' CARDS=5", ";", "Y_KKKKKYN"},
        // A comment after a directive, but not inside a string.
        {"CARDS=5 ;x", ";", "KKKKKYN_CC"},
        {"TEXT=\"a;b\"", ";", "KKKKYSSSSS"},
        // An open string runs to the line's end.
        {"TEXT=\"abc", ";", "KKKKYSSSS"},
        // Identifier characters: # % . \ _ digits and letters.
        {"BRUSH=#FF00aa", ";", "KKKKKYIIIIIII"},
        {"x=1.5e3", ";", "IYNNNNN"},
        // Other characters are plain text.
        {"[α]=β", ";", "YDYYD"},
        // Lower-case keywords are keywords too.
        {"cards=2", ";", "KKKKKYN"},
        {"", ";", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TokenLetters(S(c.line), S(c.comment), words), S(c.letters));
    }
}

TEST(ScriptEditorText, KeywordsHoldTheCatalogueAndRunTimeWords)
{
    TEditorKeywords words;
    for (const char* word : {"BACKGROUND", "TEXT", "CALC", "LANCZOS", "_TRUE_", "CHECKBOX"})
        EXPECT_TRUE(words.Contains(QLatin1String(word))) << word;
    EXPECT_FALSE(words.Contains(QStringLiteral("MYMACRO")));
    EXPECT_EQ(EditorOptionWords().size(), 108);
    words.Add(QStringLiteral("myMacro"));
    words.Add(QStringLiteral("MYMACRO"));
    EXPECT_TRUE(words.Contains(QStringLiteral("MYMACRO")));
    words.Remove(QStringLiteral("mymacro"));
    EXPECT_TRUE(words.Contains(QStringLiteral("MYMACRO")));
    words.Remove(QStringLiteral("MYMACRO"));
    EXPECT_FALSE(words.Contains(QStringLiteral("MYMACRO")));
    // A macro named like a directive leaves the directive a keyword.
    words.Add(QStringLiteral("TEXT"));
    words.Remove(QStringLiteral("TEXT"));
    EXPECT_TRUE(words.Contains(QStringLiteral("TEXT")));
    words.Remove(QStringLiteral("NOSUCHWORD"));
}

TEST(ScriptEditorText, LineColorRulesFirstRuleWins)
{
    TLineColorRules rules;
    rules.StructureColor = 0x0000FF;
    rules.ErrorFore = 0xFFFFFF;
    rules.ErrorBack = 0x000000;
    rules.SetHighlights({{"TEXT=1,\"A\"", 0x111111, 0x222222}, {"TEXT=1,\"A\"", 0x333333, 0x444444},
                         {"IF=1", 0x555555, 0x666666}});
    rules.SetFaultyLines({"BADLINE=1", "IF=2"});
    rules.SetCurrentHighlight({"CARDS=5", 0x777777, 0x888888});
    const struct {
        const char* line;
        TLineColor colour;
    } cases[] = {
        // Highlight records, keyed without blanks in upper case; the last wins.
        {"  text = 1, \"a\"", {true, true, 0x333333, 0x444444}},
        // A record wins over the block keyword.
        {"IF=1", {true, true, 0x555555, 0x666666}},
        // Faulty lines are compared left-trimmed, as written.
        {"   BADLINE=1", {true, true, 0xFFFFFF, 0x000000}},
        {"badline=1", {}},
        {"IF=2", {true, true, 0xFFFFFF, 0x000000}},
        // The current highlight.
        {"cards = 5", {true, true, 0x777777, 0x888888}},
        // Block keywords: foreground only, at the key's start.
        {"  endif", {true, false, 0x0000FF, 0}},
        {"FOR=x,1,3", {true, false, 0x0000FF, 0}},
        {"FRAME=a,0,0,1,1", {true, false, 0x0000FF, 0}},
        {"TEXT=1,\"B\"", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rules.ColorOf(S(c.line)), c.colour);
    }
    rules.SetCurrentHighlight({});
    EXPECT_EQ(rules.ColorOf(QStringLiteral("CARDS=5")), TLineColor{});
}

TEST(ScriptEditorText, CommandAndFunctionIdOfLine)
{
    const int text = FindKeyword(QStringLiteral("TEXT"));
    const int calc = FindFunction(QStringLiteral("CALC"));
    ASSERT_GT(text, 0);
    ASSERT_GT(calc, 0);
    EXPECT_EQ(FindKeyword(QStringLiteral("BACKGROUND")), 1);
    const struct {
        const char* line;
        bool comment;
        int command;
        int function;
    } cases[] = {
        {"TEXT=1,\"a\"", false, text, 0},
        {"  TEXT  =1", false, text, 0},
        {"BACKGROUND", false, 1, 0},
        // The caller upper-cases: the names are compared exactly.
        {"text=1", false, 0, 0},
        {"TEXT=1", true, 0, 0},
        {"[X]=CALC(1+2)", false, 0, calc},
        {"[X]= calc (1+2)", false, 0, calc},
        {"[X]=CALC", false, 0, calc},
        {"[X]=CALC(1+2)", true, 0, 0},
        {"CALC(1)", false, 0, 0},
        {"[X]=NOFUNCTION(1)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CommandIdOfLine(S(c.line), c.comment), c.command);
        EXPECT_EQ(FunctionIdOfLine(S(c.line), c.comment), c.function);
    }
    EXPECT_TRUE(StartsWithCommentChar(u";x", u";"));
    EXPECT_FALSE(StartsWithCommentChar(u" ;x", u";"));
    EXPECT_FALSE(StartsWithCommentChar(u"//x", u"//"));
    EXPECT_FALSE(StartsWithCommentChar(u"", u";"));
}

TEST(ScriptEditorText, LineCompletionFromTheNearestLineAbove)
{
    const QStringList script = {"TEXT=1,\"first\",0,0,1,1", "CARDS=9", "text=2,\"second\"", "", "T", "TEX"};
    const TLineSource lineAt = [&script](int n) { return script.at(n); };
    const struct {
        int line;
        const char* typed;
        int caret;
        std::optional<QString> rest;
    } cases[] = {
        // Case does not matter for the comparison; the line above's own
        // text is inserted.
        {4, "T", 1, QString("ext=2,\"second\"")},
        {5, "TEX", 3, QString("t=2,\"second\"")},
        {3, "C", 1, QString("ARDS=9")},
        {3, "TEXT=1", 6, QString(",\"first\",0,0,1,1")},
        // Nothing above matches, or there is nothing above.
        {3, "Q", 1, std::nullopt},
        {0, "T", 1, std::nullopt},
        // An equal line above completes with nothing.
        {3, "CARDS=9", 7, QString("")},
        // Typed text must match the whole caret line.
        {3, "TEXT=9", 6, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LineCompletion(lineAt, c.line, S(c.typed), c.caret), c.rest);
    }
}

TEST(ScriptEditorText, CompletionWordBeforeTheCaret)
{
    const struct {
        const char* line;
        int caret;
        TCompletionKind kind;
        int start;
        const char* word;
    } cases[] = {
        {"TEXT=1,[na", 10, TCompletionKind::Label, 7, "[NA"},
        {"TEXT=1,[", 8, TCompletionKind::Label, 7, ""},
        {"RECT=<fr", 8, TCompletionKind::Frame, 5, "<FR"},
        {"TEXT=[a],x", 10, TCompletionKind::None, 8, ",X"},
        {"TEXT=[a]", 8, TCompletionKind::None, 8, ""},
        {"TEXT=1", 6, TCompletionKind::None, -1, ""},
        {"", 0, TCompletionKind::None, -1, ""},
        // Only what lies before the caret counts.
        {"[ab]=[cd", 3, TCompletionKind::Label, 0, "[AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TCompletionWord word = CompletionWordAt(S(c.line), c.caret);
        EXPECT_EQ(word.Kind, c.kind);
        EXPECT_EQ(word.Start, c.start);
        EXPECT_EQ(word.Word, S(c.word));
    }
}

TEST(ScriptEditorText, CompletionItemsForLabelsAndFrames)
{
    TCompletionSources sources;
    sources.LabelNames = {"[NAME]", "[NUMBER]", "[COLOR]"};
    sources.LabelValues = {"Werewolf", "1|2|3", QString(40, QLatin1Char('x'))};
    sources.FrameNames = {"FA", "<FB>", "GRID1"};
    sources.FrameCoords = {"0,0,1,1", "1,1,2,2", "0,0,6,9"};
    const QString longValue = QString(32, QLatin1Char('x')) + QStringLiteral("...");
    const QStringList allLabels = {"[COLOR]\t" + longValue, "[NAME]\tWerewolf", "[NUMBER]\t1|2|3"};
    const struct {
        const char* line;
        QStringList items;
    } cases[] = {
        {"TEXT=1,[n", {"[NAME]\tWerewolf", "[NUMBER]\t1|2|3"}},
        {"TEXT=1,[na", {"[NAME]\tWerewolf"}},
        {"RECT=<f", {"<FA>\t0,0,1,1", "<FB>\t1,1,2,2"}},
        {"RECT=<g", {"<GRID1>\t0,0,6,9"}},
        // Nothing typed after the bracket, nothing matching, no word: all labels.
        {"TEXT=1,[", allLabels},
        {"TEXT=1,[zz", allLabels},
        {"RECT=<zz", allLabels},
        {"TEXT=1,", allLabels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = S(c.line);
        EXPECT_EQ(CompletionItems(CompletionWordAt(line, int(line.size())), sources), c.items);
    }
    EXPECT_EQ(CompletionItemText(QStringLiteral("[NAME]\tWerewolf")), QStringLiteral("[NAME]"));
    // No labels: no menu at all, frames or not.
    TCompletionSources framesOnly;
    framesOnly.FrameNames = {"FA"};
    EXPECT_TRUE(CompletionItems(CompletionWordAt(QStringLiteral("<F"), 2), framesOnly).isEmpty());
}

TEST(ScriptEditorText, ParameterHopping)
{
    const QStringList script = {"TEXT=1,\"a,b\",f(1,2),[x,y]", "CARDS=9", "plain,words", "LAST="};
    const TLineSource lineAt = [&script](int n) { return script.at(n); };
    const int count = int(script.size());
    const struct {
        int line;
        int caret;
        bool forward;
        TParamSelection selection;
    } cases[] = {
        // From the name to the first parameter; commas in quotes and brackets
        // do not count.
        {0, 0, true, {0, 5, 6}},
        {0, 6, true, {0, 7, 12}},
        {0, 12, true, {0, 13, 19}},
        {0, 19, true, {0, 20, 25}},
        // After the last parameter: the next line's name.
        {0, 25, true, {1, 0, 5}},
        // A line without "=": the text up to its first outer comma.
        {1, 7, true, {2, 0, 5}},
        {2, 3, true, {3, 0, 4}},
        // The last parameter of the last line: nothing.
        {3, 5, true, {}},
        // Backwards.
        {0, 12, false, {0, 5, 6}},
        {0, 6, false, {0, 0, 4}},
        {1, 3, false, {0, 20, 25}},
        {3, 2, false, {2, 0, 11}},
        {0, 3, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.caret));
        const TParamSelection got = NextParameter(lineAt, count, c.line, c.caret, c.forward);
        EXPECT_EQ(got.Line, c.selection.Line);
        if (c.selection.Line >= 0) {
            EXPECT_EQ(got.Start, c.selection.Start);
            EXPECT_EQ(got.End, c.selection.End);
        }
    }
}

TEST(ScriptEditorText, BracketAtTheCaret)
{
    const struct {
        const char* line;
        int caret;
        int bracket;
    } cases[] = {
        {"f(a)", 1, 1},   // after the caret
        {"f(a)", 2, 1},   // before the caret
        {"f(a)", 4, 3},
        {"(a)", 3, 2},
        {"()", 1, 1},     // both: the one after wins
        {"<a>", 0, 0},
        {"{[x]}", 5, 4},
        {"abc", 1, -1},
        {"", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.caret));
        EXPECT_EQ(BracketAtCaret(S(c.line), c.caret), c.bracket);
    }
}

TEST(ScriptEditorText, RightClickChoosesTheMenu)
{
    const struct {
        const char* line;
        bool ctrl;
        bool alt;
        TEditorRightClick action;
    } cases[] = {
        {"[name]=", false, false, TEditorRightClick::FunctionMenu},
        {"[name]=", true, true, TEditorRightClick::FunctionMenu},
        {"", false, false, TEditorRightClick::DirectiveMenu},
        {"TEXT=1", false, false, TEditorRightClick::Wizard},
        {"TEXT=1", true, false, TEditorRightClick::DirectiveMenu},
        {"TEXT=1", true, true, TEditorRightClick::Wizard},
        {"TEXT=1", false, true, TEditorRightClick::DirectiveMenu},
        {"[name]=CALC(1)", false, false, TEditorRightClick::Wizard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RightClickActionOf(S(c.line), c.ctrl, c.alt), c.action);
    }
}

} // namespace
