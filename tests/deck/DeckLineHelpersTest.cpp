/*
 * Checks how a script recognises and builds comment marks, lists its special characters and looks
 * up source line numbers. The tests change a fresh TDeck through EditScript(TestKey()) and read
 * the outcome through Script(), so both must reach the same script.
 */
#include "DeckTestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

struct CommentCase {
    int mode;
    const char* custom;
    const char* line;
    bool comment;
};

TEST(DeckLineHelpers, CommentLines)
{
    // Mode 1 takes a semicolon, mode 0 an apostrophe and mode 2 the custom mark. The mark must be
    // the very first character, so a leading blank turns " ;TEXT=1" into an ordinary line.
    const CommentCase cases[] = {
        {1, "", ";TEXT=1", true},
        {1, "", " ;TEXT=1", false},
        {1, "", "'TEXT=1", false},
        {1, "", "", false},
        {0, "", "'x", true},
        {0, "", ";x", false},
        {2, "#", "#x", true},
        {2, "#", ";x", false},
        {2, "//", "//x", false}, // only a single character can match
        {2, "", "", true},       // an empty custom mark matches only empty lines
        {2, "", "x", false},
    };
    for (const CommentCase& c : cases) {
        TDeck deck;
        deck.EditScript(TestKey()).CommentMode = c.mode;
        deck.EditScript(TestKey()).CustomComment = QString::fromUtf8(c.custom);
        EXPECT_EQ(deck.Script().IsCommentLine(QString::fromUtf8(c.line)), c.comment)
            << c.mode << " '" << c.custom << "' " << c.line;
    }
}

TEST(DeckLineHelpers, CommentPrefixes)
{
    TDeck deck;
    // No mode is set yet, so this also fixes the default: a fresh deck behaves as in mode 1.
    EXPECT_EQ(deck.Script().GetCommentPrefix(), QStringLiteral(";"));
    EXPECT_EQ(deck.Script().GetDoubleCommentPrefix(), QStringLiteral(";;"));
    deck.EditScript(TestKey()).CommentMode = 0;
    EXPECT_EQ(deck.Script().GetDoubleCommentPrefix(), QStringLiteral("''"));
    deck.EditScript(TestKey()).CommentMode = 2;
    deck.EditScript(TestKey()).CustomComment = QStringLiteral("#");
    EXPECT_EQ(deck.Script().GetCommentPrefix(), QStringLiteral("#"));
    EXPECT_EQ(deck.Script().GetDoubleCommentPrefix(), QStringLiteral("##"));
}

TEST(DeckLineHelpers, SpecialCharsAndSourceLines)
{
    TDeck deck;
    EXPECT_EQ(deck.Script().GetSpecialChars(), QString::fromUtf8("§°µ¶"));
    deck.EditScript(TestKey()).SpecialCardNumber = QLatin1Char('#');
    deck.EditScript(TestKey()).SpecialNewLine = QLatin1Char('~');
    // The order is fixed: the card number sign comes first and the new line sign last.
    EXPECT_EQ(deck.Script().GetSpecialChars(), QString::fromUtf8("#°µ~"));
    deck.EditScript(TestKey()).ResetSpecialChars();
    EXPECT_EQ(deck.Script().GetSpecialChars(), QString::fromUtf8("§°µ¶"));

    deck.EditScript(TestKey()).SourceLineNumbers.Add(QStringLiteral("12"));
    EXPECT_EQ(deck.Script().GetSourceLineNumber(0), QStringLiteral("12"));
    // One entry exists, so index 1 is past the end; like a negative index it yields "0".
    EXPECT_EQ(deck.Script().GetSourceLineNumber(1), QStringLiteral("0"));
    EXPECT_EQ(deck.Script().GetSourceLineNumber(-1), QStringLiteral("0"));
}

} // namespace
