// The answers of INPUT lines: item values, the stored and edited forms of
// an answer, and the answers file that keeps what is not its own.
#include "deck/InputAnswers.h"
#include "platform/IniAccess.h"
#include "platform/TIniFile.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The value runs from the first opening to the first closing parenthesis, so "a (b) (c)" gives
// "b". Without a complete pair the whole item is the value, but a pair in the wrong order, as in
// "x) (y", gives an empty one.
TEST(InputAnswers, ItemValueIsWhatTheParenthesesHold)
{
    const struct {
        const char* Item;
        const char* Value;
    } cases[] = {
        {"Red (#FF0000)", "#FF0000"},
        {"Blue", "Blue"},
        {"only (open", "only (open"},
        {"a (b) (c)", "b"},
        {"x) (y", ""},
        {"()", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputItemValue(QString::fromUtf8(c.Item)), QString::fromUtf8(c.Value)) << c.Item;
}

// StoredAnswer adds quotes when the text holds a blank, and EditedAnswer takes them off for the
// dialog. Without that second step each round would add another pair of quotes.
TEST(InputAnswers, AnAnswerWithABlankIsQuotedOnceWhateverTheRoundTrips)
{
    const struct {
        const char* Edited;
        const char* Stored;
    } cases[] = {
        {"John", "John"},
        {"John Smith", "\"John Smith\""},
        {"", ""},
        {"40%", "40%"},
    };
    for (const auto& c : cases) {
        const QString edited = QString::fromUtf8(c.Edited);
        QString stored = StoredAnswer(edited);
        EXPECT_EQ(stored, QString::fromUtf8(c.Stored)) << c.Edited;
        // Read back into the dialog and stored again, twice.
        for (int round = 0; round < 2; ++round)
            stored = StoredAnswer(EditedAnswer(stored));
        EXPECT_EQ(stored, QString::fromUtf8(c.Stored)) << c.Edited;
    }
    // A lone quote is both the first and the last character, yet it is no pair and must not be
    // stripped.
    EXPECT_EQ(EditedAnswer(QStringLiteral("\"")), QStringLiteral("\""));
}

TEST(InputAnswers, WritingKeepsTheFilesOtherSectionsAndKeys)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("game.ini"));
    // The file has a foreign section, a key that is not written (old) and one that is (name). Only
    // name may change, and size has to be added.
    ASSERT_TRUE(WriteTextFile(file, QStringLiteral("[Window]\nleft=4\n[Parameters]\nold=1\nname=Ann\n")));
    // Names and values are matched by position. The quotes belong to the stored value and come
    // back when it is read.
    ASSERT_TRUE(WriteAnswers(file, {QStringLiteral("name"), QStringLiteral("size")},
                             {QStringLiteral("\"Bo Lee\""), QStringLiteral("3")}));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window"), QStringLiteral("left"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Parameters"), QStringLiteral("old"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Parameters"), QStringLiteral("name"), QString()),
              QStringLiteral("\"Bo Lee\""));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Parameters"), QStringLiteral("size"), QString()), QStringLiteral("3"));
}

TEST(InputAnswers, TheProgramsSettingsFileIsRefused)
{
    ProgramFolderScope program;
    // Puts a known value into the settings, so that the checks after the loop can show the refused
    // writes left it alone.
    ASSERT_TRUE(IniWriteStr(QStringLiteral("main"), QStringLiteral("key"), QStringLiteral("kept")));
    const QString settings = program.FilePath(QStringLiteral("Quillor.ini"));
    // However it is named.
    for (const QString& name : {settings, program.Path() + QStringLiteral("/./Quillor.ini")}) {
        EXPECT_TRUE(IsProgramSettingsFile(name)) << name.toStdString();
        QString error;
        // The refusal comes as false with a message that names the reason. The section Parameters
        // must not appear either, as the check after the loop shows.
        EXPECT_FALSE(WriteAnswers(name, {QStringLiteral("key")}, {QStringLiteral("x")}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("settings file"))) << error.toStdString();
    }
    EXPECT_EQ(IniReadStr(QStringLiteral("main"), QStringLiteral("key"), QString()), QStringLiteral("kept"));
    EXPECT_FALSE(TIniFile(settings).SectionExists(QStringLiteral("Parameters")));
    // Another file in the same folder is accepted, so the folder alone does not decide; an empty
    // name is not the settings file either.
    EXPECT_FALSE(IsProgramSettingsFile(program.FilePath(QStringLiteral("game.ini"))));
    EXPECT_FALSE(IsProgramSettingsFile(QString()));
}
