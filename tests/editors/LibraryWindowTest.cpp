// The script library window: its sorted list and the script it shows, the
// download it asks before, Update with the backup put back on failure, and
// Confirm by button, double click and key.
#include "editors/TfrmWizLib.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The entries stand out of order so that sorting shows, and they carry the cases the tests need: a
// blank line inside a script, a name with no lines under it, and two names that differ in case
// alone but hold different scripts.
const QByteArray kLibrary("###LIBRARY=tarot spread\n"
                          "CARDS=78\n"
                          "\n"
                          "TEXT=1-78,\"Tarot\",0,0,100%,100%\n"
                          "###LIBRARY=Poker deck\n"
                          "CARDS=54\n"
                          "###LIBRARY=Empty\n"
                          "###LIBRARY=Alpha\n"
                          "CARDS=1\n"
                          "###LIBRARY=POKER DECK\n"
                          "CARDS=2\n");

// The program folder is declared first, so it exists before the window is built and is removed
// after the window is gone.
class LibraryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, which would otherwise wait on a server that
        // isn't there.
        ASSERT_TRUE(server.Running());
        window.AskYesNo = [this](const QString& question) {
            questions << question;
            return answer;
        };
        window.Message = [this](const QString& text) { messages << text; };
        window.Address = server.Url(QStringLiteral("/lib.txt"));
    }
    QString File(const char* name) const { return program.FilePath(QLatin1String(name)); }
    QListWidget& List() { return *window.findChild<QListWidget*>(QStringLiteral("lboList")); }

    ProgramFolderScope program;
    LocalHttpServer server;
    TfrmWizLib window;
    QStringList questions;
    QStringList messages;
    // No is the default, so a test has to set this before a missing library can be downloaded.
    bool answer = false;
};

TEST_F(LibraryWindow, NamesAreSortedAndTheScriptShownAsStored)
{
    ASSERT_TRUE(WriteTestFile(File("lib.txt"), kLibrary));
    window.LoadLibrary();
    EXPECT_TRUE(questions.isEmpty());
    // Without regard to case; a name without lines is not listed; the name
    // twice shows the first script twice.
    EXPECT_EQ(window.ListedNames(), (QStringList{"Alpha", "Poker deck", "POKER DECK", "tarot spread"}));
    window.SelectRow(3);
    EXPECT_EQ(window.ShownScript(), QStringLiteral("CARDS=78\n\nTEXT=1-78,\"Tarot\",0,0,100%,100%"));
    // Row 2 is listed as POKER DECK, whose own lines are CARDS=2, yet CARDS=54 is expected,
    // because names are matched without regard to case and the first match counts.
    window.SelectRow(2);
    EXPECT_EQ(window.ShownScript(), QStringLiteral("CARDS=54"));
    window.Confirm();
    EXPECT_TRUE(window.Confirmed());
    EXPECT_EQ(window.Result(), QStringList{"CARDS=54"});
    // Nothing was fetched.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(LibraryWindow, AMissingLibraryIsDownloadedOnlyWhenTheUserSaysYes)
{
    // The page is ready before the first load, so the empty request list below comes from the
    // user's No and not from a missing page.
    server.Set(QStringLiteral("/lib.txt"), {200, kLibrary, {}});
    window.LoadLibrary();
    EXPECT_EQ(questions, QStringList{"Library not found, do you want to download it?"});
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(window.ListedNames().isEmpty());
    // Nothing to confirm.
    window.Confirm();
    EXPECT_EQ(messages, QStringList{"You must select a script"});
    EXPECT_FALSE(window.Confirmed());

    answer = true;
    window.LoadLibrary();
    EXPECT_EQ(server.Requests(), QStringList{"/lib.txt"});
    EXPECT_EQ(ReadTestFile(File("lib.txt")), kLibrary);
    // Five names are in the data and four are listed, as Empty has no lines.
    EXPECT_EQ(window.ListedNames().size(), 4);

    // A failed download says so and lists nothing.
    QFile::remove(File("lib.txt"));
    // The answer is still Yes, so this load goes on to fetch, now from a path the server was given
    // no content for.
    window.Address = server.Url(QStringLiteral("/gone.txt"));
    window.LoadLibrary();
    EXPECT_TRUE(messages.last().startsWith(QLatin1String("Download failed"))) << messages.last().toStdString();
    EXPECT_TRUE(window.ListedNames().isEmpty());
    // A file left behind would count as a library next time, and the download would no longer be
    // offered.
    EXPECT_FALSE(QFileInfo::exists(File("lib.txt")));
}

TEST_F(LibraryWindow, UpdateReplacesTheListOrKeepsThePreviousLibrary)
{
    ASSERT_TRUE(WriteTestFile(File("lib.txt"), kLibrary));
    window.LoadLibrary();
    window.SelectRow(0);
    const QByteArray next("###LIBRARY=Hex map\nCARDS=1\n");
    server.Set(QStringLiteral("/lib.txt"), {200, next, {}});
    auto* update = window.findChild<QPushButton*>(QStringLiteral("btnUpdate"));
    ASSERT_NE(update, nullptr);
    update->click();
    // The answer is still No at this point, so Update goes ahead without needing a Yes.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(window.ListedNames(), QStringList{"Hex map"});
    EXPECT_EQ(ReadTestFile(File("lib.bak")), kLibrary);
    EXPECT_EQ(ReadTestFile(File("lib.txt")), next);

    // The server fails: the message, the list as it was, the file back.
    server.Set(QStringLiteral("/lib.txt"), {503, QByteArray("busy"), {}});
    update->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QLatin1String("Download failed")));
    EXPECT_EQ(window.ListedNames(), QStringList{"Hex map"});
    EXPECT_EQ(ReadTestFile(File("lib.txt")), next);
    // The backup is taken anew by each Update: the second one overwrote the first library with the
    // then current file, so both files now hold the same bytes.
    EXPECT_EQ(ReadTestFile(File("lib.bak")), next);
}

TEST_F(LibraryWindow, DoubleClickAndEnterConfirmEscCancels)
{
    ASSERT_TRUE(WriteTestFile(File("lib.txt"), kLibrary));
    window.LoadLibrary();
    window.show();
    QListWidget& list = List();
    list.setFocus();
    // The shown script has to follow the current row as the keys move it, since SelectRow is not
    // called here.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(window.ShownScript(), QStringLiteral("CARDS=54"));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(window.Confirmed());
    EXPECT_EQ(window.Result(), QStringList{"CARDS=54"});

    TfrmWizLib again;
    again.Message = [](const QString&) {};
    again.LoadLibrary();
    again.show();
    auto& list2 = *again.findChild<QListWidget*>(QStringLiteral("lboList"));
    // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the
    // list widget around it.
    const QRect alpha = list2.visualItemRect(list2.item(0));
    QTest::mouseClick(list2.viewport(), Qt::LeftButton, {}, alpha.center());
    QTest::mouseDClick(list2.viewport(), Qt::LeftButton, {}, alpha.center());
    EXPECT_TRUE(again.Confirmed());
    EXPECT_EQ(again.Result(), QStringList{"CARDS=1"});

    TfrmWizLib cancelled;
    cancelled.LoadLibrary();
    cancelled.show();
    // With a row chosen there is something to confirm, so the refusal below is due to Escape
    // alone.
    cancelled.findChild<QListWidget*>(QStringLiteral("lboList"))->setCurrentRow(0);
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_FALSE(cancelled.Confirmed());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

} // namespace
