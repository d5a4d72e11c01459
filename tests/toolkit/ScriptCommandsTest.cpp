/*
 * Drives the editor commands that comment, duplicate, delete and re-indent script lines, along
 * with the lookups behind font cycling, default parameters, help and the line wizard. The commands
 * that work on a selection take a TEditorText and return a TEditOutcome with the edits and the new
 * selection. FromMarked builds the input from a picture such as B[=]2, and Marked applies the
 * edits and draws the selection back in, so one string comparison checks text and selection
 * together.
 */
#include "toolkit/ScriptCommands.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// The editor text after a command, with the selection written as [ and ].
QString Marked(const TEditorText& before, const TEditOutcome& outcome)
{
    QString text = ApplyEdits(before.Text, outcome.Edits);
    // The end marker goes in first; inserting [ first would shift the end by one.
    text.insert(outcome.SelStart + outcome.SelLength, u']');
    text.insert(outcome.SelStart, u'[');
    return text;
}

// An editor text from a picture with [ and ] around the selection, or a single
// | for the caret.
TEditorText FromMarked(const QString& picture)
{
    TEditorText editor;
    editor.Text = picture;
    // The caret form is tried first, so a picture with | may hold [ and ] as plain text. Without a
    // | both brackets must be present.
    const qsizetype caret = picture.indexOf(u'|');
    if (caret >= 0) {
        editor.Text.remove(caret, 1);
        editor.SelStart = int(caret);
        return editor;
    }
    const qsizetype open = picture.indexOf(u'[');
    const qsizetype close = picture.indexOf(u']');
    // The later bracket is removed first so that open stays a valid index.
    editor.Text.remove(close, 1);
    editor.Text.remove(open, 1);
    editor.SelStart = int(open);
    // close was measured with [ still in the text, hence the extra one: in B[=]2 open is 1, close
    // is 3 and the length is 1.
    editor.SelLength = int(close - open - 1);
    return editor;
}

struct CommentCase {
    const char* name;
    const char* before; // | caret or [selection]
    // Marked does not draw |, so a caret in an expected picture is an empty pair [].
    const char* add;
    const char* remove;
    const char* toggle;
};

TEST(ScriptCommandsTest, CommentCommandsFollowTheLineStartsOfTheSelection)
{
    // Toggle removes only when every touched line is commented; one plain line makes it add to all
    // of them, so ;A=1 becomes ;;A=1. Removing with ; also takes off a leading '.
    const CommentCase cases[] = {
        {"caret line", "A=1\nB|=2\n", "A=1\n;B[]=2\n", "A=1\nB[]=2\n", "A=1\n;B[]=2\n"},
        {"caret on a commented line", "A=1\n;B|=2\n", "A=1\n;;B[]=2\n", "A=1\nB[]=2\n", "A=1\nB[]=2\n"},
        // The selection ends with the line break: the line after it stays.
        {"selection ending at a line break", "[A=1\nB=2\n]C=3", "[;A=1\n;B=2\n]C=3", "[A=1\nB=2\n]C=3",
         "[;A=1\n;B=2\n]C=3"},
        {"selection with one commented line", "[;A=1\nB=2]", "[;;A=1\n;B=2]", "[A=1\nB=2]", "[;;A=1\n;B=2]"},
        {"every line commented", "[;A=1\n'B=2]", "[;;A=1\n;'B=2]", "[A=1\nB=2]", "[A=1\nB=2]"},
        // One selected character has no line start.
        {"one character", "[A]=1", "[A]=1", "[A]=1", "[A]=1"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three commands start from this same input, not from one another's result.
        const TEditorText editor = FromMarked(S(c.before));
        EXPECT_EQ(Str(Marked(editor, CommentAdd(editor, S(";")))), c.add);
        EXPECT_EQ(Str(Marked(editor, CommentRemove(editor, S(";")))), c.remove);
        EXPECT_EQ(Str(Marked(editor, CommentToggle(editor, S(";")))), c.toggle);
    }
}

TEST(ScriptCommandsTest, ALongerCommentTextIsAddedAndRemovedWhole)
{
    const TEditorText editor = FromMarked(S("[A=1\nB=2\n]"));
    const TEditOutcome added = CommentAdd(editor, S("//"));
    EXPECT_EQ(Str(Marked(editor, added)), "[//A=1\n//B=2\n]");
    // Removing has to see the text and selection that adding left behind, so both are rebuilt from
    // the outcome before the second command runs.
    const TEditorText commented{ApplyEdits(editor.Text, added.Edits), added.SelStart, added.SelLength};
    EXPECT_EQ(Str(Marked(commented, CommentRemove(commented, S("//")))), "[A=1\nB=2\n]");
    EXPECT_TRUE(IsCommentedLine(S("//x"), S("//")));
    // The ' marks a comment even when the comment text is two slashes.
    EXPECT_TRUE(IsCommentedLine(S("'x"), S("//")));
    EXPECT_FALSE(IsCommentedLine(S("/x"), S("//")));
}

TEST(ScriptCommandsTest, CommentMatchingLinesComparesTheNameBeforeTheEqualsSign)
{
    const TEditorText onText = FromMarked(S("TE|XT=1,a\nRECTANGLE=1\n  text=2,b\n;TEXT=3\n"));
    // The caret line's name is matched without regard to case or leading blanks. The mark goes at
    // column 0, before the blanks, and ;TEXT=3 does not get a second one.
    EXPECT_EQ(Str(ApplyEdits(onText.Text, CommentMatchingLines(onText, S(";"), true).Edits)),
              ";TEXT=1,a\nRECTANGLE=1\n;  text=2,b\n;TEXT=3\n");
    // Removing reaches the commented lines from a commented caret line.
    const TEditorText onComment = FromMarked(S("TEXT=1,a\n;TEXT=3|\n;text=4\n"));
    EXPECT_EQ(Str(ApplyEdits(onComment.Text, CommentMatchingLines(onComment, S(";"), false).Edits)),
              "TEXT=1,a\nTEXT=3\ntext=4\n");
}

TEST(ScriptCommandsTest, DuplicateAndDeleteWorkOnWholeLines)
{
    // A caret copies its whole line and moves into the copy at the same column. A selection is
    // copied as it stands to the start of the line where it ends, so B[=]2 gives =B=2. Deleting
    // the last line also takes the line break before it, leaving no empty line.
    struct Case {
        const char* before;
        const char* duplicated;
        const char* deleted;
    } const cases[] = {
        {"A=1\nB|=2\nC=3", "A=1\nB=2\nB[]=2\nC=3", "A=1\n[]C=3"},
        {"A=1\nB=2\nC|=3", "A=1\nB=2\nC=3\nC[]=3", "A=1\nB=2[]"},
        // Lines a to b - 1 go; the line where the selection ends stays.
        {"A=1\n[B=2\nC]=3\nD=4", "A=1\nB=2\n[B=2\nC]C=3\nD=4", "A=1\nC[]=3\nD=4"},
        // A selection inside one line deletes nothing.
        {"A=1\nB[=]2", "A=1\n[=]B=2", "A=1\nB[=]2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const TEditorText editor = FromMarked(S(c.before));
        EXPECT_EQ(Str(Marked(editor, DuplicateLines(editor))), c.duplicated);
        EXPECT_EQ(Str(Marked(editor, DeleteLines(editor))), c.deleted);
    }
}

TEST(ScriptCommandsTest, CaseChangeLowersOnlyUpperCaseText)
{
    // One lower-case letter is enough to raise the whole text; only text without any is lowered.
    EXPECT_EQ(Str(ChangeCase(S("Text=a"))), "TEXT=A");
    EXPECT_EQ(Str(ChangeCase(S("TEXT=A"))), "text=a");
    EXPECT_EQ(Str(ChangeCase(S("Äb"))), "ÄB");
}

TEST(ScriptCommandsTest, ReIndentFollowsTheBlockWords)
{
    // The two ENDIF lines after ENDSELECT close nothing. They must not push the level below zero,
    // or the body of the last IF would lose its indent.
    const QString script = S("IF=[A]=1\n"
                             "  TEXT=1,a\n"
                             "ELSEIF=[A]=2\n"
                             "FOR=I,1,3\n"
                             "TEXT=1,b\n"
                             "NEXT\n"
                             "ELSE\n"
                             "FRAMEREC=2\n"
                             "LAYERDRAW=1,x\n"
                             "ENDIF\n"
                             "\n"
                             "SELECT=[B]\n"
                             "CASE=1\n"
                             "TEXT=1,c\n"
                             "CASEELSE\n"
                             "TEXT=1,d\n"
                             "ENDSELECT\n"
                             "ENDIF   \n"
                             "ENDIF\n"
                             "IF=1\n"
                             "TEXT=1,e\n"
                             "ENDIF");
    // ELSEIF and ELSE step back one level for their own line and indent what follows: FOR sits at
    // 2 blanks, its body at 4 and NEXT at 2 again. CASE stands level with SELECT. Blanks after
    // ENDIF are dropped, and no line break is added at the end.
    EXPECT_EQ(Str(ReIndent(script, 2)), "IF=[A]=1\n"
                                        "  TEXT=1,a\n"
                                        "ELSEIF=[A]=2\n"
                                        "  FOR=I,1,3\n"
                                        "    TEXT=1,b\n"
                                        "  NEXT\n"
                                        "ELSE\n"
                                        "  FRAMEREC=2\n"
                                        "  LAYERDRAW=1,x\n"
                                        "ENDIF\n"
                                        "\n"
                                        "SELECT=[B]\n"
                                        "CASE=1\n"
                                        "  TEXT=1,c\n"
                                        "CASEELSE\n"
                                        "  TEXT=1,d\n"
                                        "ENDSELECT\n"
                                        "ENDIF\n"
                                        "ENDIF\n"
                                        "IF=1\n"
                                        "  TEXT=1,e\n"
                                        "ENDIF");
}

TEST(ScriptCommandsTest, RemoveIndentReportsWhetherALineChanged)
{
    // Starts as true so that the first call has to write false itself.
    bool changed = true;
    EXPECT_EQ(Str(RemoveIndent(S("A=1\nB=2\n"), &changed)), "A=1\nB=2\n");
    EXPECT_FALSE(changed);
    // Only leading blanks and tabs go; the blank after B=2 stays, unlike in ReIndent.
    EXPECT_EQ(Str(RemoveIndent(S("  A=1\n\t B=2 \n"), &changed)), "A=1\nB=2 \n");
    EXPECT_TRUE(changed);
}

TEST(ScriptCommandsTest, ParameterDefaultsAppendOneOrEveryMissingItem)
{
    // The result is only the text to append. RECT without = gets the sign but an empty first item,
    // so the default 1 is not used there. Commas inside quotes and parentheses do not separate:
    // 1-3,"a,b",(2,3) is three items, which leaves just the fourth default.
    const QStringList defaults{S("1"), S("0"), S("0"), S("#000000")};
    struct Case {
        const char* line;
        const char* one;
        const char* every;
    } const cases[] = {
        {"RECT", "=", "=,0,0,#000000"},
        {"RECT=1-3", ",0", ",0,0,#000000"},
        {"RECT=1-3,\"a,b\",(2,3)", ",#000000", ",#000000"},
        {"RECT=1,2,3,#FF0000", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Str(ParameterDefaultsToAppend(S(c.line), defaults, false)), c.one);
        EXPECT_EQ(Str(ParameterDefaultsToAppend(S(c.line), defaults, true)), c.every);
    }
}

TEST(ScriptCommandsTest, FontCyclingReplacesAnInstalledFamilyUnderTheCaret)
{
    // The list is a ring: next after Liberation Serif is Arial, and the one before Arial is
    // Liberation Serif. The column is a caret position, so 24, the full length of the third line,
    // still touches its last name.
    const QStringList families{S("Arial"), S("DejaVu Sans"), S("Liberation Serif")};
    struct Case {
        const char* line;
        int column;
        bool next;
        const char* result; // "" when nothing changes
    } const cases[] = {
        {"FONT=Arial,12", 7, true, "FONT=DejaVu Sans,12"},
        {"FONT=Arial,12", 7, false, "FONT=Liberation Serif,12"},
        {"FONT=12,Liberation Serif", 24, true, "FONT=12,Arial"}, // ends the line
        {"FONT=\"Arial\",12", 8, true, ""},                     // quoted names do not match
        {"FONT=Arial,12", 2, true, ""},                         // the directive's name
        {"FONT=Arial,12", 12, true, ""},                        // not a family
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<QString> cycled = CycleFontName(S(c.line), c.column, families, c.next);
        // No change comes back as an empty optional, which the table writes as "".
        EXPECT_EQ(cycled ? Str(*cycled) : std::string(), c.result);
    }
}

TEST(ScriptCommandsTest, HelpTopicOfALine)
{
    EXPECT_EQ(Str(HelpTopicOfLine(S("  text=1,a"), QString())), "TEXT");
    EXPECT_EQ(Str(HelpTopicOfLine(S("endif"), QString())), "ENDIF");
    EXPECT_EQ(Str(HelpTopicOfLine(S("MACRO=X"), QString())), "MACRO");
    EXPECT_EQ(Str(HelpTopicOfLine(S("END"), QString())), "END");
    EXPECT_EQ(Str(HelpTopicOfLine(S("[A]=JOIN(a,b)"), S("JOIN"))), "JOIN");
    // A line with neither a directive nor a function falls back to this general topic.
    EXPECT_EQ(Str(HelpTopicOfLine(S("[A]=1"), QString())), "editor");
}

TEST(ScriptCommandsTest, TheLineWizardRefusesWithItsMessages)
{
    // A refusal is the message itself; an empty optional lets the wizard go on.
    EXPECT_EQ(WizardRefusal(S("[A]=1"), false, false), S("Unrecognized keyword"));
    EXPECT_EQ(WizardRefusal(S("TEXT=1,JOIN(a,b)"), true, true),
              S("This feature is not supported if inline functions are present"));
    EXPECT_EQ(WizardRefusal(S("TEXT=1,a,<F1>,1,1"), true, false),
              S("This feature is not supported if frames are present"));
    EXPECT_EQ(WizardRefusal(S("TEXT=1,a,0,0,1,1"), true, false), std::nullopt);

    // Caret 16 lies just after the 0. The commas before it outside quotes are at 8 and 14, so it
    // is in the third parameter. The trailing blanks are the two between the 0 and the comment
    // mark.
    const TWizardLine split = SplitWizardLine(S("  TEXT=1,\"a,b\",0  ;;note"), S(";;"), 16);
    EXPECT_EQ(Str(split.Parameters), "1,\"a,b\",0");
    EXPECT_EQ(Str(split.Comment), "note");
    EXPECT_EQ(split.LeadingBlanks, 2);
    EXPECT_EQ(split.TrailingBlanks, 2);
    EXPECT_EQ(split.FocusParameter, 3); // the comma inside the quotes does not count
}

} // namespace
