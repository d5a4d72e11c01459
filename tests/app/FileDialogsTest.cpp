// The shared open and save dialogs: their filters as Qt filter texts, what
// each keeps between calls and the extension a saved name gets.
#include "app/setup/TFileDialogs.h"
#include "platform/IniAccess.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>

namespace {

// A filter string alternates captions and patterns, split at the | signs. Each expected text keeps
// the caption up to its opening parenthesis and takes the bracketed list from the pattern half,
// with semicolons turned into spaces. So the "*..xlsx" in the second caption has no effect, and
// *.xls and *.ods appear though the caption lacks them. The pattern *.* becomes a bare *, and an
// empty filter gives an empty list.
TEST(FileDialogFilters, FiltersBecomeQtFilterTexts)
{
    const struct {
        const char* Filter;
        QStringList Texts;
    } cases[] = {
        {"All deck files (*.txt, *.qlr)|*.txt;*.qlr|Zip files (*.zip)|*.zip|All files (*.*)|*.*",
         {"All deck files (*.txt *.qlr)", "Zip files (*.zip)", "All files (*)"}},
        {"Link files (*.txt, *.csv, *..xlsx)|*.txt;*.csv;*.xls;*.xlsx;*.xlsm;*.ods",
         {"Link files (*.txt *.csv *.xls *.xlsx *.xlsm *.ods)"}},
        // A caption whose parenthesis is not closed.
        {"All (*.bmp; *.png|*.bmp;*.png|Bitmaps (*.bmp)|*.bmp", {"All (*.bmp *.png)", "Bitmaps (*.bmp)"}},
        {"Plain|*.txt", {"Plain (*.txt)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFilterTexts(QString::fromUtf8(c.Filter)), c.Texts) << c.Filter;
}

// The runner stands in for the real dialog: it stores the request it is given and hands back the
// prepared answer, so a test checks both what was asked and what was made of the reply.
class FileDialogs : public ::testing::Test {
protected:
    FileDialogs()
    {
        // The lambda reads answer when it is called, not when it is set, so a test changes the
        // reply by assigning answer before the next call.
        dialogs.SetRunner([this](const TFileDialogRequest& request) {
            requests << request;
            return answer;
        });
    }
    // Declared before dialogs, so it is constructed first and destroyed last.
    ProgramFolderScope program;
    TFileDialogs dialogs;
    QList<TFileDialogRequest> requests;
    TFileDialogAnswer answer;
};

TEST_F(FileDialogs, SavedNamesWithoutExtensionAreCompleted)
{
    // FilterIndex counts from 0 in the list the dialog offers. At index 0 the extension follows
    // def_ext, at 1 it is .zip, and at 2, the filter for all files, it is .txt here. A name that
    // already has an extension keeps it, even under the zip filter.
    const struct {
        int DefExt;
        int FilterIndex;
        const char* Chosen;
        const char* Result;
    } scripts[] = {
        {0, 0, "/w/deck", "/w/deck.txt"}, {1, 0, "/w/deck", "/w/deck.qlr"}, {1, 1, "/w/deck", "/w/deck.zip"},
        {1, 1, "/w/deck.txt", "/w/deck.txt"}, {0, 2, "/w/deck", "/w/deck.txt"},
    };
    for (const auto& c : scripts) {
        // Written before each call on the same dialogs object, which shows that the setting is
        // looked up per call and not kept from construction.
        IniWriteInt(QStringLiteral("main"), QStringLiteral("def_ext"), c.DefExt);
        answer = {{QLatin1String(c.Chosen)}, c.FilterIndex};
        EXPECT_EQ(dialogs.SaveScriptDialog(QString(), QString()), QLatin1String(c.Result)) << c.Chosen << c.FilterIndex;
        EXPECT_EQ(requests.last().Mode, TFileDialogRequest::TMode::Save);
    }
    // The script filter follows def_ext.
    EXPECT_EQ(requests.last().Filters.value(0), QStringLiteral("All deck files (*.txt *.qlr)"));
    // The loop ended with def_ext 0, where *.txt comes first. With 1 the two patterns swap places,
    // so index 0 stands for the .qlr extension.
    IniWriteInt(QStringLiteral("main"), QStringLiteral("def_ext"), 1);
    dialogs.SaveScriptDialog(QString(), QString());
    EXPECT_EQ(requests.last().Filters.value(0), QStringLiteral("All deck files (*.qlr *.txt)"));

    // These save methods share one signature, so a pointer to member lets one loop run them all.
    const struct {
        QString (TFileDialogs::*Save)(const QString&);
        const char* Result;
    } others[] = {
        {&TFileDialogs::SavePdfDialog, "/w/out.pdf"}, {&TFileDialogs::SaveGifDialog, "/w/out.gif"},
        {&TFileDialogs::SaveTiffDialog, "/w/out.tiff"}, {&TFileDialogs::SaveIniDialog, "/w/out.ini"},
        {&TFileDialogs::SaveStoreDialog, "/w/out.qls"},
    };
    for (const auto& c : others) {
        answer = {{QStringLiteral("/w/out")}, 0};
        EXPECT_EQ((dialogs.*c.Save)(QStringLiteral("proposed")), QLatin1String(c.Result));
        // The proposed name reaches the dialog as given; the extension is added to the chosen
        // name, not to the proposal.
        EXPECT_EQ(requests.last().FileName, QStringLiteral("proposed"));
    }
    answer = {{QStringLiteral("/w/list")}, 0};
    EXPECT_EQ(dialogs.SaveScriptListDialog(), QStringLiteral("/w/list.txt"));
    // The answer still has index 0, where the offered filter is PNG, and the name is completed
    // with .bmp.
    EXPECT_EQ(dialogs.SavePictureDialog(), QStringLiteral("/w/list.bmp"));
    EXPECT_EQ(requests.last().Filters, QStringList({QStringLiteral("PNG Image File (*.png)"), QStringLiteral("Bitmaps (*.bmp)")}));
    answer = {};
    // An empty answer holds no file. The result must stay empty, because a bare ".pdf" would look
    // like a chosen name to the caller.
    EXPECT_EQ(dialogs.SavePdfDialog(QString()), QString()) << "cancelled";
}

// The steps build on each other: what a call chooses is what the next one proposes, so they cannot
// be reordered.
TEST_F(FileDialogs, ADialogKeepsItsPlaceWhileItsFilterStays)
{
    answer = {{QStringLiteral("/decks/one.qlr")}, 0};
    EXPECT_EQ(dialogs.OpenScriptDialog(true, QStringLiteral("/start")), QStringLiteral("/decks/one.qlr"));
    EXPECT_EQ(requests.last().Folder, QStringLiteral("/start"));
    EXPECT_EQ(requests.last().Filters.size(), 3);
    // The same filter: the folder and the name of the last choice.
    dialogs.OpenScriptDialog(true, QString());
    EXPECT_EQ(requests.last().Folder, QStringLiteral("/decks"));
    // The kept name is the whole path, not just the file name, although the folder is passed as
    // well.
    EXPECT_EQ(requests.last().FileName, QStringLiteral("/decks/one.qlr"));
    // Another filter clears the name of an open dialog.
    answer = {};
    dialogs.OpenRtfDialog();
    EXPECT_EQ(requests.last().FileName, QString());
    EXPECT_EQ(requests.last().Filters, QStringList({QStringLiteral("RTF files (*.rtf)"), QStringLiteral("All files (*)")}));
    // "Open file" sets its proposed name only when it changed the filter.
    dialogs.OpenFileDialog(QStringLiteral("first.txt"));
    // The RTF call before it had another filter, so this call counts as a change and takes the
    // proposal.
    EXPECT_EQ(requests.last().FileName, QStringLiteral("first.txt"));
    answer = {{QStringLiteral("/data/chosen.csv")}, 0};
    dialogs.OpenFileDialog(QStringLiteral("second.txt"));
    // The filter is unchanged, so "second.txt" is ignored. The kept name is still "first.txt",
    // because the call before was cancelled and chose nothing.
    EXPECT_EQ(requests.last().FileName, QStringLiteral("first.txt"));
    answer = {};
    dialogs.OpenFileDialog(QStringLiteral("third.txt"));
    // The choice made in the second call has replaced the kept name, and a third proposal under
    // the same filter does not displace it.
    EXPECT_EQ(requests.last().FileName, QStringLiteral("/data/chosen.csv"));
    // Several scripts at once.
    answer = {{QStringLiteral("/a/1.txt"), QStringLiteral("/a/2.txt")}, 0};
    EXPECT_EQ(dialogs.OpenScriptsDialog().size(), 2);
    EXPECT_EQ(requests.last().Mode, TFileDialogRequest::TMode::OpenMany);
    EXPECT_EQ(requests.last().Filters.size(), 2);
}

} // namespace
