/*
 * Checks the numeric codes of shortcuts and the key files that hold one action name and its
 * shortcut per line. ShortcutFromCode and ShortcutCode translate between a number and a key.
 * ReadKeyFile accepts a shortcut as a number or as text and collects what it cannot read, and
 * WriteKeyFile writes text that ReadKeyFile must take back.
 */
#include "toolkit/KeyFiles.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyFilesTest, ShortcutCodesTranslateBothWays)
{
    // The low byte of a code is the key, and the bits above it are the modifiers: 0x2000 Shift,
    // 0x4000 Ctrl, 0x8000 Alt. So 0x4052 is 0x4000 + 0x52, Ctrl+R, and 0xC000 stands for Ctrl and
    // Alt together.
    struct Case {
        int code;
        const char* portable;
    } const cases[] = {
        {0x4052, "Ctrl+R"},          {0x6000 | 0x7B, "Ctrl+Shift+F12"}, {0x72, "F3"},
        {0x8000 | 0x30, "Alt+0"},    {0x2000 | 0x2E, "Shift+Del"},      {0x4000 | 0xBD, "Ctrl+-"},
        {0xC000 | 0x4D, "Ctrl+Alt+M"}, {0x0D, "Return"},                {0x4000 | 0xDB, "Ctrl+["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portable);
        const QKeySequence sequence = ShortcutFromCode(c.code);
        EXPECT_EQ(Str(sequence.toString(QKeySequence::PortableText)), c.portable);
        EXPECT_EQ(ShortcutCode(sequence[0]), c.code);
    }
    // The number pad's minus reads as the minus key and is written with the main keyboard's code.
    EXPECT_EQ(ShortcutCode(ShortcutFromCode(0x4000 | 0x6D)[0]), 0x4000 | 0xBD);
    EXPECT_TRUE(ShortcutFromCode(0x4000 | 0xFF).isEmpty()); // no such key
    EXPECT_TRUE(ShortcutFromCode(0x10000).isEmpty());
    // A key that has no code gives 0, the number that means no shortcut in a key file.
    EXPECT_EQ(ShortcutCode(QKeyCombination(Qt::ControlModifier, Qt::Key_Eacute)), 0);
}

TEST(KeyFilesTest, ReadingTakesTheFirstLineOfANameAndReportsWhatItCannotRead)
{
    QStringList problems;
    // Seven lines give four entries. The repeated name, which differs only in case, and the line
    // without a comma are passed over silently; only the unreadable shortcut is reported, and it
    // leaves no entry.
    const QList<TKeyFileEntry> entries = ReadKeyFile(S("actCommentAdd,Ctrl+R\r\n"
                                                       "actcommentadd,Ctrl+T\r\n"
                                                       "no comma here\r\n"
                                                       "actFind,16454\r\n"
                                                       "actBuild,\r\n"
                                                       "actOdd,Ctrl+Banana\r\n"
                                                       "actZero,0\r\n"),
                                                     &problems);
    // The checks below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(Str(entries[0].Name), "ACTCOMMENTADD");
    EXPECT_EQ(Str(entries[0].Shortcut.toString(QKeySequence::PortableText)), "Ctrl+R");
    EXPECT_EQ(Str(entries[1].Name), "ACTFIND");
    EXPECT_EQ(Str(entries[1].Shortcut.toString(QKeySequence::PortableText)), "Ctrl+F"); // 0x4046
    EXPECT_EQ(entries[1].Line, 4);
    EXPECT_TRUE(entries[2].Shortcut.isEmpty()); // an empty text removes the shortcut
    EXPECT_TRUE(entries[3].Shortcut.isEmpty()); // code 0: none
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(Str(problems[0]), "Line 6: cannot read shortcut <Ctrl+Banana>");
}

TEST(KeyFilesTest, AWrittenFileReadsBackUnchanged)
{
    // The action without a shortcut must survive as well: it is written as a name and a comma, and
    // reads back as an empty sequence.
    const QList<QPair<QString, QKeySequence>> written{
        {S("actCommentAdd"), QKeySequence(S("Ctrl+R"))},
        {S("actBuild"), QKeySequence()},
        {S("actAutoParaFull"), QKeySequence(S("Ctrl+Shift+F12"))},
        {S("actSearch"), QKeySequence(S("Ctrl+Alt+/"))},
    };
    const QString text = WriteKeyFile(written);
    EXPECT_EQ(Str(text), "actCommentAdd,Ctrl+R\nactBuild,\nactAutoParaFull,Ctrl+Shift+F12\nactSearch,Ctrl+Alt+/\n");
    QStringList problems;
    const QList<TKeyFileEntry> read = ReadKeyFile(text, &problems);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(read.size(), written.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        // Reading puts names in upper case, so only the shortcuts come back exactly as given.
        EXPECT_EQ(read[i].Name, written[i].first.toUpper());
        EXPECT_EQ(read[i].Shortcut, written[i].second);
    }
}

} // namespace
