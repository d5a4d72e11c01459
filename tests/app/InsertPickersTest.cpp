// The colour picker (components, saturation and brightness by the HSB
// formulas, named colours and their filter, live writing into an editor,
// cancel) and the game-icons picker (its list, filter, preview, the
// HTMLKEY and GAMEICONS texts, the download on request).
#include "app/insert/TfrmColor.h"
#include "app/insert/TfrmGameIcons.h"
#include "platform/AppPaths.h"
#include "platform/IniAccess.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/ZipEntries.h"
#include "toolkit/NamedColors.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The name must be the object name of a slider in the dialog, because the pointer from findChild
// is used at once. PickerEdit needs the same for its line edits.
int PickerBar(const TfrmColor& dialog, const char* name)
{
    return dialog.findChild<QSlider*>(QLatin1String(name))->value();
}

QString PickerEdit(const TfrmColor& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
}

// Worked for #804020: the channels are 128, 64 and 32, so saturation is (128 - 32) / 128 = 75
// percent and brightness 128 / 255 = 50.2, shown as 50. For #0a0B0c they are 2 / 12 = 16.7, shown
// as 17, and 12 / 255 = 4.7, shown as 5. Black has max 0 and must give saturation 0 without a
// division by zero.
TEST(ColorPicker, SaturationAndBrightnessFollowTheHsbFormulas)
{
    ProgramFolderScope program;
    TfrmColor dialog;
    // Saturation (max - min) / max and brightness max / 255, in percent,
    // rounded; worked by hand.
    const struct {
        const char* Text;
        int Red, Green, Blue, Saturation, Brightness;
    } cases[] = {
        {"#FF8000", 255, 128, 0, 100, 100}, {"#804020", 128, 64, 32, 75, 50}, {"#336699", 51, 102, 153, 67, 60},
        {"#FFFFFF", 255, 255, 255, 0, 100}, {"#000000", 0, 0, 0, 0, 0},       {"#0a0B0c", 10, 11, 12, 17, 5},
        // Not hexadecimal counts 0; too short is black.
        {"#GG8000", 0, 128, 0, 100, 50},    {"#FFF", 0, 0, 0, 0, 0},
    };
    // One dialog serves all cases, so each text must replace the whole colour before it: #FFF
    // follows #GG8000, whose green is 128, and still reads as black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        dialog.SetColorText(QLatin1String(c.Text));
        EXPECT_EQ(PickerBar(dialog, "trbRed"), c.Red);
        EXPECT_EQ(PickerBar(dialog, "trbGreen"), c.Green);
        EXPECT_EQ(PickerBar(dialog, "trbBlue"), c.Blue);
        EXPECT_EQ(PickerEdit(dialog, "edtRed"), QString::number(c.Red));
        EXPECT_EQ(PickerBar(dialog, "trbSaturation"), c.Saturation);
        EXPECT_EQ(PickerBar(dialog, "trbBrightness"), c.Brightness);
    }
}

TEST(ColorPicker, BarsMoveTheColourWithoutFeedback)
{
    ProgramFolderScope program;
    TfrmColor dialog;
    dialog.SetColorText(QStringLiteral("#FF8000"));
    // Brightness 0 is black; the bars stay where they are.
    dialog.findChild<QSlider*>(QStringLiteral("trbBrightness"))->setValue(0);
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("#000000"));
    EXPECT_EQ(PickerBar(dialog, "trbBrightness"), 0);
    // Saturation stood at 100 for #FF8000 and reads 0 now, since black has no channel above 0.
    EXPECT_EQ(PickerBar(dialog, "trbSaturation"), 0);
    // Half saturation keeps the hue's strongest channel and the brightness.
    dialog.SetColorText(QStringLiteral("#FF0000"));
    // Brightness stays at 100 percent, so red keeps 255 and the other two channels rise to 255 *
    // (1 - 0.5) = 127.5, rounded to 128, hexadecimal 80. Back again, (255 - 128) / 255 = 49.8
    // rounds to 50, so the bar and the colour agree.
    dialog.findChild<QSlider*>(QStringLiteral("trbSaturation"))->setValue(50);
    EXPECT_EQ(PickerBar(dialog, "trbSaturation"), 50);
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("#FF8080"));
    // An edit holding a whole number sets its bar; anything else is ignored.
    QLineEdit* green = dialog.findChild<QLineEdit*>(QStringLiteral("edtGreen"));
    green->setText(QString());
    // setText does not emit textEdited, so the signal is sent by hand. The edit itself is empty,
    // so the 300 can come only from the signal's argument; the bar, at 128 before, stops at its
    // upper end.
    emit green->textEdited(QStringLiteral("300"));
    EXPECT_EQ(PickerBar(dialog, "trbGreen"), 255);
    emit green->textEdited(QStringLiteral("abc"));
    EXPECT_EQ(PickerBar(dialog, "trbGreen"), 255);
}

TEST(ColorPicker, NamedColoursAndTheirFilter)
{
    ProgramFolderScope program;
    TfrmColor dialog;
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lboColor"));
    EXPECT_EQ(list->count(), 1106);
    dialog.SetColorText(QStringLiteral("#0048BA"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Absolute Zero"));
    dialog.ChooseName(QStringLiteral("Zomp"));
    EXPECT_EQ(dialog.ColorText(), QStringLiteral("#39A78E"));

    dialog.findChild<QLineEdit*>(QStringLiteral("edtFilter"))->setText(QStringLiteral("ZOM"));
    // Without a hit the loop below would run zero times and prove nothing.
    ASSERT_GE(list->count(), 1);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_TRUE(list->item(i)->text().contains(QLatin1String("zom"), Qt::CaseInsensitive));
    dialog.findChild<QLineEdit*>(QStringLiteral("edtFilter"))->setText(QStringLiteral("no such colour"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // Without a display the screen cannot be read: Pick is off and says why.
    QAction* pick = dialog.findChild<QAction*>(QStringLiteral("actPicker"));
    EXPECT_FALSE(pick->isEnabled());
    EXPECT_FALSE(pick->toolTip().isEmpty());
}

// PickColor runs the dialog modally and returns when it closes. The user's actions are therefore
// queued with a zero timer first; they run inside the dialog's event loop and must close it, or
// PickColor would not return.
TEST(ColorPicker, WritesIntoTheEditorSelectionAndCancelGivesNothing)
{
    ProgramFolderScope program;
    QsciScintilla editor;
    editor.setText(QStringLiteral("COLOR=#000000,x"));
    editor.setSelection(0, 6, 0, 13);
    // Opening on the start colour changes nothing; each change is written.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmColor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(editor.text(), QStringLiteral("COLOR=#000000,x"));
        dialog->SetComponent(0, 255);
        EXPECT_EQ(editor.text(), QStringLiteral("COLOR=#FF0000,x"));
        // The new text stays selected, so that the next change replaces it instead of landing
        // beside it.
        EXPECT_EQ(editor.selectedText(), QStringLiteral("#FF0000"));
        dialog->reject();
    });
    // Cancel gives an empty string, not the start colour, even though the dialog had already
    // written into the editor.
    EXPECT_EQ(PickColor(QStringLiteral("#000000"), &editor, nullptr), QString());
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmColor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Component 2 is blue: 16 is hexadecimal 10, so #102030 becomes #102010.
        dialog->SetComponent(2, 16);
        dialog->findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    });
    EXPECT_EQ(PickColor(QStringLiteral("#102030"), nullptr, nullptr), QStringLiteral("#102010"));
}

// Records the picker's questions and messages instead of showing them, so no box waits for a user.
// A test sets answer before a call that may ask; it is read when the question comes.
class GameIconsPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        picker.AskYesNo = [this](const QString& question) {
            questions << question;
            return answer;
        };
        picker.Message = [this](const QString& text) { messages << text; };
    }
    // Puts a list of three icons where the picker looks for it; the line without the HTMLKEY form
    // is there to be skipped.
    void WriteList()
    {
        ASSERT_TRUE(WriteTestFile(AppPaths::FileToWrite(QStringLiteral("gameicons.txt")),
                                  "HTMLKEY=,(dice-six),\"&#xe000;\",gameicons\n"
                                  "HTMLKEY=,(ring),\"&#xe001;\",gameicons\n"
                                  "not an icon line\n"
                                  "HTMLKEY=,(broken-heart),\"&#xe003;\",gameicons\n"));
    }

    // Declared before the picker, so it is set up first and taken down last; the picker lives
    // wholly inside it.
    ProgramFolderScope program;
    TfrmGameIcons picker;
    QStringList questions;
    QStringList messages;
    bool answer = false;
};

TEST_F(GameIconsPicker, ListFilterPreviewAndTheInsertedTexts)
{
    WriteList();
    ASSERT_TRUE(picker.EnsureIconList(QStringLiteral("game-icons-net"), true));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(picker.IconNames(), (QStringList{"dice-six", "ring", "broken-heart"}));
    // A key is found in round or square brackets alike, and an unknown one gives an empty string.
    EXPECT_EQ(picker.IconCharOfKey(QStringLiteral("(ring)")), QStringLiteral("&#xe001;"));
    EXPECT_EQ(picker.IconCharOfKey(QStringLiteral("[ring]")), QStringLiteral("&#xe001;"));
    EXPECT_EQ(picker.IconCharOfKey(QStringLiteral("(none)")), QString());
    picker.SetFilter(QStringLiteral("I"));
    EXPECT_EQ(picker.ShownNames(), (QStringList{"dice-six", "ring"}));
    picker.SetFilter(QString());
    picker.SelectNames({QStringLiteral("ring")});
    EXPECT_TRUE(picker.PreviewHtml().contains(QLatin1String("game-icons-net")));

    // Nothing selected: the message, and no result.
    picker.SelectNames({});
    picker.InsertGameIcons();
    EXPECT_EQ(messages, QStringList{QStringLiteral("You must select one or more icons.")});
    EXPECT_TRUE(picker.Result().isEmpty());

    // Three names give three lines in list order, whatever the order chosen.
    picker.SelectNames({QStringLiteral("broken-heart"), QStringLiteral("dice-six"), QStringLiteral("ring")});
    picker.InsertGameIcons();
    // The key is the name in upper case inside square brackets, while the argument keeps the name
    // as listed.
    EXPECT_EQ(picker.Result(), QStringLiteral("[DICE-SIX]=GAMEICONS(\"dice-six\")\n[RING]=GAMEICONS(\"ring\")\n"
                                              "[BROKEN-HEART]=GAMEICONS(\"broken-heart\")\n"));

    picker.SelectNames({QStringLiteral("broken-heart"), QStringLiteral("dice-six")});
    picker.InsertHtmlKey();
    EXPECT_EQ(picker.Result(), QStringLiteral("HTMLKEY=,(dice-six),\"&#xe000;\",gameicons\n"
                                              "HTMLKEY=,(broken-heart),\"&#xe003;\",gameicons\n"));
    // With both boxes checked, gameicons_auto stands in place of each character code, and one
    // HTMLFONT line ending in the chosen colour comes ahead of the keys.
    picker.findChild<QCheckBox*>(QStringLiteral("cboUseAuto"))->setChecked(true);
    picker.findChild<QCheckBox*>(QStringLiteral("cboAddFont"))->setChecked(true);
    picker.SetFontColor(QStringLiteral("#123456"));
    picker.InsertHtmlKey();
    EXPECT_EQ(picker.Result(), QStringLiteral("HTMLFONT=gameicons,game-icons-net,16,,#123456\n"
                                              "HTMLKEY=,(dice-six),gameicons_auto,gameicons\n"
                                              "HTMLKEY=,(broken-heart),gameicons_auto,gameicons\n"));
}

// WriteList is not called, so there is no icon list at the start. Each step relies on the state
// the one before left in the same picker and folder.
TEST_F(GameIconsPicker, WithoutTheListTheDownloadIsAskedFor)
{
    // No: nothing is fetched and the picker is not ready.
    EXPECT_FALSE(picker.EnsureIconList(QString(), true));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().startsWith(QLatin1String("GameIcons Font file not found")));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(picker.Ready());

    // Yes: the archive comes from the address of the settings.
    LocalHttpServer server;
    QTemporaryDir work;
    QFile font(QStringLiteral(QUILLOR_FIXTURES_DIR "/fonts/game-icons-fixture.ttf"));
    QFile page(QStringLiteral(QUILLOR_FIXTURES_DIR "/gameicons/game-icons-net-test-preview.html"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly) && page.open(QIODevice::ReadOnly));
    const QString archive = work.filePath(QStringLiteral("a.zip"));
    ASSERT_TRUE(WriteZipEntries(archive, {{QStringLiteral("game-icons-net-t.ttf"), font.readAll()},
                                          {QStringLiteral("../x.ttf"), QByteArray("x")},
                                          {QStringLiteral("game-icons-net-t-preview.html"), page.readAll()}}));
    server.Set(QStringLiteral("/icons.zip"), {200, ReadTestFile(archive), {}});
    IniWriteStr(QStringLiteral("main"), QStringLiteral("gameicons_url"), server.Url(QStringLiteral("/icons.zip")));
    answer = true;
    // Only https unless allowed for a local test server.
    EXPECT_FALSE(picker.EnsureIconList(QString(), true));
    picker.AllowPlainHttp = true;
    ASSERT_TRUE(picker.EnsureIconList(QString(), true));
    // The test wrote no list itself, so these names come out of the downloaded archive.
    EXPECT_EQ(picker.IconNames(), (QStringList{"dice-six", "ring", "broken-heart"}));
    EXPECT_TRUE(QFileInfo::exists(AppPaths::FileToRead(QStringLiteral("game-icons-net-t.ttf"))));
    // The archive entry with a parent folder in its name must not turn up among the program's
    // files.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::FileToRead(QStringLiteral("x.ttf"))));

    // Deleting asks, then removes the font and the list.
    picker.EraseFont();
    EXPECT_EQ(questions.last(), QStringLiteral("Are you sure?"));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::FileToRead(QStringLiteral("game-icons-net-t.ttf"))));
    EXPECT_FALSE(QFileInfo::exists(AppPaths::FileToRead(QStringLiteral("gameicons.txt"))));
    picker.EraseFont();
    EXPECT_EQ(messages.last(), QStringLiteral("The GameIcons font was not found."));
}

} // namespace
