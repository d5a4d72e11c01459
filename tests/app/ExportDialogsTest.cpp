// The Tabletop Simulator and Screentop dialogs as a user reaches them: the
// main window's actions open them on the built deck; the export tab puts
// the table's decks into a save file and shows the report; the duplicate
// tab checks its four inputs in order and copies a token; the Screentop
// dialog makes its maps, says when no frame matches and copies the text;
// both keep their choices in the script's settings files. Each export takes
// the decks of the tab it is opened on, whichever tab was validated last.
#include "app/TfrmMain.h"
#include "app/modules/TfrmModSGG.h"
#include "app/modules/TfrmModTGC.h"
#include "app/modules/TfrmModTTS.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/TgcServer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExportDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        main.Settings().Main.AutoSave = false;
        script = folder.filePath(QStringLiteral("deck.qlr"));
        // Later expectations rest on these numbers. The deck Heroes takes cards 1 to 3 as fronts
        // and card 4 as their back, suit gives heart to both card 1 and card 3, and the two frames
        // have names that box* matches.
        ASSERT_TRUE(WriteTestFile(script, "CARDS=4\nCARDSIZE=6,9\nDPI=20\nDECK=1-3,Heroes,#FF0000,1,N,4\n"
                                          "[suit]=heart|spade|heart\n<box>=1,1,2,2\n<box2>=4,7,2,2\n"));
        main.OpenScript(script);
        main.Action(QStringLiteral("actValidate"))->trigger();
        main.Action(QStringLiteral("actBuild"))->trigger();
        save = folder.filePath(QStringLiteral("game.json"));
    }
    // The action's modal dialog, found once it shows and handed to work,
    // which closes it.
    template <class TDialog>
    void WithDialog(const char* action, const std::function<void(TDialog&)>& work)
    {
        bool seen = false;
        // Queued before the action is triggered, because trigger does not return while a modal
        // dialog runs. The zero timeout is then served by the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The active modal widget is tried first; if it is not of the wanted type, the dialog
            // is looked for among the main window's children.
            auto* dialog = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                dialog = main.template findChild<TDialog*>();
            // A failure here leaves only this lambda. The flag seen then stays false, and the
            // check after the trigger reports it as well.
            ASSERT_NE(dialog, nullptr);
            seen = true;
            work(*dialog);
            // An ASSERT that fails inside work returns from work alone, so the dialog is still
            // closed here and the trigger can come back.
            dialog->template findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        });
        main.Action(QLatin1String(action))->trigger();
        EXPECT_TRUE(seen);
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        // Cleared first because a field may already hold a default or a kept choice, to which the
        // typed keys would be added.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    ProgramFolderScope program;
    QTemporaryDir folder;
    QString script;
    QString save;
    // Declared after the program scope and the temporary folder, so the window is made inside them
    // and destroyed before they go. Each test gets its own fixture object and thus its own window.
    TfrmMain main{false};
    QStringList messages;
};

TEST_F(ExportDialogs, TheTabletopDialogExportsTheTablesDecks)
{
    // The save starts with a single token whose image name ends in 1, the number that the
    // duplicate tab counts up from.
    ASSERT_TRUE(WriteTestFile(save, R"({"ObjectStates": [ { "GUID": "abc123", "Name": "Custom_Token",
        "Transform": { "posX": 0, "posY": 1, "posZ": 0 },
        "CustomImage": { "ImageURL": "file:///pics/token1.png" } } ]})"));
    WithDialog<TfrmModTTS>("actModTTS", [&](TfrmModTTS& dialog) {
        dialog.Dialogs().Message = [&](const QString& text) { messages << text; };
        EXPECT_EQ(dialog.windowTitle(), "TableTop Simulator - JSON file edit");
        EXPECT_EQ(dialog.findChild<QTabWidget*>("pcoTTS")->currentWidget()->objectName(), "tasExport");
        Type(dialog.findChild<QLineEdit*>("edtTTSfile"), save);
        Type(dialog.findChild<QLineEdit*>("edtTTSFolder"), folder.filePath(QStringLiteral("pics")));
        // The second position choice; it comes back as expposition=1 in the settings file checked
        // at the end.
        dialog.findChild<QRadioButton*>("rgoPosition1")->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnExport"), Qt::LeftButton);
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memLog")->toPlainText(), "Added deck Heroes in TTS file.");

        // The duplicate tab: each input checked in turn, then three copies.
        dialog.findChild<QTabWidget*>("pcoTTS")->setCurrentIndex(1);
        QPushButton* generate = dialog.findChild<QPushButton*>("btnGenerate");
        auto* name = dialog.findChild<QLineEdit*>("edtImagefile");
        auto* current = dialog.findChild<QLineEdit*>("edtCurrN");
        auto* max = dialog.findChild<QLineEdit*>("edtMaxN");
        // Generate is clicked four times with one more input filled in each time, so each click
        // gets past one check and stops at the next. The save file, typed on the export tab,
        // already satisfies the first check.
        QTest::mouseClick(generate, Qt::LeftButton);
        Type(name, QStringLiteral("token1.png"));
        QTest::mouseClick(generate, Qt::LeftButton);
        Type(current, QStringLiteral("1"));
        QTest::mouseClick(generate, Qt::LeftButton);
        // From current number 1 up to 4 there are three new tokens, numbers 2, 3 and 4, hence the
        // count in the last message.
        Type(max, QStringLiteral("4"));
        QTest::mouseClick(generate, Qt::LeftButton);
        EXPECT_EQ(messages, (QStringList{"You must specify an image filename", "Current number not valid",
                                         "Max number not valid", "Operation complete, objects added: 3"}));
    });
    const QJsonArray states = QJsonDocument::fromJson(ReadTestFile(save)).object().value("ObjectStates").toArray();
    // One original token, three copies and one deck. The deck was exported before the copies were
    // made, yet it stands last at index 4 with token4 at index 3, so the copies go in ahead of it.
    ASSERT_EQ(states.size(), 5);
    EXPECT_EQ(states[3].toObject().value("CustomImage").toObject().value("ImageURL").toString(),
              "file:///pics/token4.png");
    EXPECT_EQ(states[4].toObject().value("Nickname").toString(), "Heroes");
    // The choices are kept for the script, where /EXPORTTTS= reads them too.
    const QString ini = folder.filePath(QStringLiteral("deck_tabletop.ini"));
    EXPECT_EQ(IniFileReadStr(ini, "main", "ttsfile", QString()), save);
    EXPECT_EQ(IniFileReadStr(ini, "main", "expposition", QString()), "1");
    EXPECT_EQ(IniFileReadStr(ini, "main", "maxnumber", QString()), "4");
}

TEST_F(ExportDialogs, TheTabletopDialogSaysWhenTheSaveFileIsMissing)
{
    WithDialog<TfrmModTTS>("actModTTS", [&](TfrmModTTS& dialog) {
        dialog.Dialogs().Message = [&](const QString& text) { messages << text; };
        // The file name is the only input typed. The duplicate tab complains about the file and
        // not about the empty image name, which shows that the file is checked first.
        Type(dialog.findChild<QLineEdit*>("edtTTSfile"), folder.filePath(QStringLiteral("none.json")));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnExport"), Qt::LeftButton);
        // The same problem is reported in two ways: the export tab writes it in its log, the
        // duplicate tab shows a message.
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memLog")->toPlainText(), "TTS file not found.");
        dialog.findChild<QTabWidget*>("pcoTTS")->setCurrentIndex(1);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnGenerate"), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{"TTS file not found"});
    });
}

TEST_F(ExportDialogs, TheScreentopDialogMakesItsMaps)
{
    WithDialog<TfrmModSGG>("actModSGG", [&](TfrmModSGG& dialog) {
        dialog.Message = [&](const QString& text) { messages << text; };
        EXPECT_EQ(dialog.windowTitle(), "Screentop - JSON creation");
        auto* memo = dialog.findChild<QPlainTextEdit*>("memWork");
        auto* names = dialog.findChild<QComboBox*>("cboNameVar");
        // MatchFixedString ignores case by default, so the variable is found however the list
        // spells it.
        EXPECT_GE(names->findText(QStringLiteral("[SUIT]"), Qt::MatchFixedString), 0);
        names->setEditText(QStringLiteral("[suit]"));
        Type(dialog.findChild<QLineEdit*>("edtFrontRange"), QStringLiteral("1-3"));
        Type(dialog.findChild<QLineEdit*>("edtBackRange"), QStringLiteral("4"));
        Type(dialog.findChild<QLineEdit*>("edtFrontAsset"), QStringLiteral("sheet.png"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCreate"), Qt::LeftButton);
        const QJsonObject variants = QJsonDocument::fromJson(memo->toPlainText().toUtf8()).object();
        ASSERT_EQ(variants.size(), 3);
        // The suits are heart, spade, heart. Card 3 repeats the name of card 1 and gets a number
        // to keep the two apart.
        EXPECT_EQ(variants.value("3").toObject().value("name").toString(), "heart (1)");
        // The back range holds a single card, 4, which serves the third front as well.
        EXPECT_EQ(variants.value("3").toObject().value("backAssetIndex").toInt(), 4);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCopy"), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), memo->toPlainText());

        dialog.findChild<QTabWidget*>("pcoSGG")->setCurrentIndex(1);
        Type(dialog.findChild<QLineEdit*>("edtFrames"), QStringLiteral("nothing*"));
        // Kept to show that a pattern without a match leaves the variants made earlier in the
        // memo.
        const QString before = memo->toPlainText();
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCreate"), Qt::LeftButton);
        EXPECT_EQ(messages, QStringList{"Frames not found <nothing*>"});
        EXPECT_EQ(memo->toPlainText(), before);
        Type(dialog.findChild<QLineEdit*>("edtFrames"), QStringLiteral("box*"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCreate"), Qt::LeftButton);
        const QJsonObject anchors = QJsonDocument::fromJson(memo->toPlainText().toUtf8()).object();
        ASSERT_EQ(anchors.size(), 2);
        EXPECT_EQ(anchors.value("1").toObject().value("name").toString(), "Anchor 1");
        // The figure fits the frame's centre measured from the card's centre, in thousandths of
        // the width: box2 starts at 4 and is 2 wide, so its centre is at 5, which is 2 to the
        // right of 3, and 2/6 gives 333.
        EXPECT_EQ(anchors.value("2").toObject().value("x").toInt(), 333);
        EXPECT_EQ(dialog.findChild<QLabel*>("lblFrames")->text(), "Frames (num. 2)");
    });
    // The last pattern typed is the one kept, not the earlier one that found nothing.
    EXPECT_EQ(IniFileReadStr(folder.filePath(QStringLiteral("deck_screentop.ini")), "main", "frames_anc", QString()),
              "box*");
}

TEST_F(ExportDialogs, TheScreentopDialogReadsTheTablesDecks)
{
    WithDialog<TfrmModSGG>("actModSGG", [&](TfrmModSGG& dialog) {
        auto* backOffset = dialog.findChild<QLineEdit*>("edtBackOffset");
        Type(backOffset, QStringLiteral("2"));
        // A range the deck does not have, so the 1-3 expected below can only come from reading the
        // table.
        Type(dialog.findChild<QLineEdit*>("edtFrontRange"), QStringLiteral("9"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnTableRead"), Qt::LeftButton);
        const QStringList edits{"edtFrontAsset", "edtBackAsset", "edtFrontRange", "edtBackRange", "edtFrontOffset"};
        QStringList texts;
        for (const QString& name : edits)
            texts << dialog.findChild<QLineEdit*>(name)->text();
        EXPECT_EQ(texts, (QStringList{"Heroes", "Heroes", "1-3", "4", "0"}));
        // No DISPLAY sheet is named after the deck: the typed offset stays.
        EXPECT_EQ(backOffset->text(), "2");
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCreate"), Qt::LeftButton);
        const QJsonObject variants =
            QJsonDocument::fromJson(dialog.findChild<QPlainTextEdit*>("memWork")->toPlainText().toUtf8()).object();
        ASSERT_EQ(variants.size(), 3);
        EXPECT_EQ(variants.value("2").toObject().value("frontAsset").toString(), "Heroes");
        // Card numbers are moved by their side's offset. The front offset was read as 0, so
        // variant 2 keeps index 2; the back is card 4 plus the typed offset 2, which makes 6.
        EXPECT_EQ(variants.value("2").toObject().value("frontAssetIndex").toInt(), 2);
        EXPECT_EQ(variants.value("2").toObject().value("backAssetIndex").toInt(), 6);
    });
}

TEST_F(ExportDialogs, TheGameCrafterDialogLogsInUploadsAndKeepsNoSecretInTheClear)
{
    TgcServer server;
    if (!server.Running())
        GTEST_SKIP() << "python3 could not start the stand-in server";
    // Written before the dialog opens, so that its requests go to the local server through the
    // curl given here.
    IniWriteStr(QStringLiteral("tgc"), QStringLiteral("api_base"), server.ApiBase());
    IniWriteStr(QStringLiteral("tgc"), QStringLiteral("curl"), server.Curl());
    // The space and the quote need care wherever the password passes through a command line or a
    // form. The searches below use the part before the quote, which reads the same however the
    // quote is escaped.
    const QString password = QStringLiteral("pass word\"1");
    WithDialog<TfrmModTGC>("actModTGC", [&](TfrmModTGC& dialog) {
        dialog.Dialogs().Message = [&](const QString& text) { messages << text; };
        EXPECT_EQ(dialog.windowTitle(), "The Game Crafter");
        auto* log = dialog.findChild<QPlainTextEdit*>("meLog");
        // Logged out, only the log-in works.
        EXPECT_FALSE(dialog.findChild<QPushButton*>("btnUploadFiles")->isEnabled());
        Type(dialog.findChild<QLineEdit*>("edtUsername"), QStringLiteral("ann"));
        Type(dialog.findChild<QLineEdit*>("edtPassword"), password);
        Type(dialog.findChild<QLineEdit*>("edtAPIKey"), QStringLiteral("KEY-42"));
        // Switched on before the log-in, so the search for secrets further down covers the log
        // with debugging on.
        dialog.findChild<QCheckBox*>("cbDebug")->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnLogin"), Qt::LeftButton);
        EXPECT_TRUE(log->toPlainText().contains("Logged in")) << log->toPlainText().toStdString();
        auto* folders = dialog.findChild<QComboBox*>("cboFolder");
        ASSERT_EQ(folders->count(), 2);
        EXPECT_EQ(folders->itemText(0), "/");
        // The second folder is picked, not the root that stands first.
        folders->setCurrentIndex(1);
        EXPECT_EQ(dialog.findChild<QComboBox*>("cboDesigner")->currentText(), "Me");
        // The games are fetched after the log-in and before the upload, which needs one selected.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnGetGames"), Qt::LeftButton);
        EXPECT_EQ(dialog.findChild<QComboBox*>("cboGame")->currentText(), "Game");
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnUploadFiles"), Qt::LeftButton);
        const QString text = log->toPlainText();
        EXPECT_TRUE(text.contains("Deck <Heroes> created: ID K2")) << text.toStdString();
        EXPECT_TRUE(text.contains("Upload complete"));
        // The session number comes from the server and not from the user, but it must stay out of
        // the log as well.
        for (const char* secret : {"pass word", "KEY-42", "SESSION-77"})
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret;
    });
    // Method and path are joined in order of arrival, so the counts and the final request can be
    // checked as plain text.
    QStringList seen;
    for (const QJsonObject& request : server.Requests())
        seen << request.value("method").toString() + QLatin1Char(' ') + request.value("path").toString();
    // The deck's cards 1 to 3 and its back 4, each once; the log-out when
    // the dialog closed.
    EXPECT_EQ(seen.filter("POST /api/file").size(), 4);
    EXPECT_EQ(seen.filter("POST /api/card").size(), 3);
    // WithDialog clicks the close button after the steps, so the log-out has to be the last thing
    // the server saw.
    EXPECT_EQ(seen.last(), "DELETE /api/session/SESSION-77");
    // The settings file keeps the user's name; the key went to a file only
    // the user reads (no keyring here), the password nowhere.
    const QString ini = program.FilePath(QStringLiteral("mod_TGC.ini"));
    EXPECT_TRUE(ReadTestFile(ini).contains("username=ann"));
    // The whole program folder is searched, subfolders included, so a secret written under an
    // unexpected file name is found too.
    QDirIterator files(program.FilePath(QString()), QDir::Files, QDirIterator::Subdirectories);
    bool keyKept = false;
    while (files.hasNext()) {
        const QString file = files.next();
        const QByteArray bytes = ReadTestFile(file);
        EXPECT_FALSE(bytes.contains("pass word")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("SESSION-77")) << file.toStdString();
        if (bytes.contains("KEY-42")) {
            // Remembered because the loop would also pass if the key had been saved nowhere.
            keyKept = true;
            // The mask leaves only the read bits of group and others. A file with mode 0600 gives
            // 0 and passes, one with 0644 does not.
            EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
                << file.toStdString();
        }
    }
    EXPECT_TRUE(keyKept);
}

// Tab A is validated and built, then tab B validated; back on tab A every
// export takes A's decks: its names, ranges and card pictures.
TEST_F(ExportDialogs, EachExportTakesTheDecksOfItsOwnTab)
{
    // Started here but asked about only before the last dialog, so the Tabletop and Screentop
    // parts run even where the server cannot.
    TgcServer server;
    main.Action(QStringLiteral("actTabAdd"))->trigger();
    // The second tab's deck differs in name, range and back: card 2 is the front and card 1 the
    // back, so a mix-up shows in the checks below.
    main.SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=6,9\nDPI=20\nDECK=2,Villains,#0000FF,1,N,1\n"));
    main.Action(QStringLiteral("actValidate"))->trigger();
    // Without a validated second tab the test would not reach the state it is about, so it ends
    // here.
    ASSERT_TRUE(main.Session().Deck().Window.Validated);
    main.Action(QStringLiteral("actTabPrev"))->trigger();
    // Proves that the session's current deck is the first tab's again before any dialog opens.
    ASSERT_EQ(main.Session().Deck().Script().FileName, script);

    // An empty list of objects, so whatever is found afterwards was added by this export.
    ASSERT_TRUE(WriteTestFile(save, R"({"ObjectStates": []})"));
    WithDialog<TfrmModTTS>("actModTTS", [&](TfrmModTTS& dialog) {
        Type(dialog.findChild<QLineEdit*>("edtTTSfile"), save);
        Type(dialog.findChild<QLineEdit*>("edtTTSFolder"), folder.filePath(QStringLiteral("pics")));
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnExport"), Qt::LeftButton);
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memLog")->toPlainText(), "Added deck Heroes in TTS file.");
    });
    const QJsonArray states = QJsonDocument::fromJson(ReadTestFile(save)).object().value("ObjectStates").toArray();
    ASSERT_EQ(states.size(), 1);
    EXPECT_EQ(states[0].toObject().value("Nickname").toString(), "Heroes");
    // The three fronts are the deck's contents; the back, card 4, is not counted as a card of its
    // own.
    EXPECT_EQ(states[0].toObject().value("ContainedObjects").toArray().size(), 3);
    // At 20 dots per inch, 6 cm is 6 / 2.54 * 20 = 47.2 and 9 cm is 70.9, which round to 47 and 71
    // pixels.
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("pics/card1.png"))).size(), QSize(47, 71)) << "A's 6 x 9 cm cards";

    WithDialog<TfrmModSGG>("actModSGG", [&](TfrmModSGG& dialog) {
        // Nothing is typed here: the asset and both ranges have to come from the table.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnTableRead"), Qt::LeftButton);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtFrontAsset")->text(), "Heroes");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtFrontRange")->text(), "1-3");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtBackRange")->text(), "4");
    });

    if (!server.Running())
        GTEST_SKIP() << "python3 could not start the stand-in server";
    IniWriteStr(QStringLiteral("tgc"), QStringLiteral("api_base"), server.ApiBase());
    IniWriteStr(QStringLiteral("tgc"), QStringLiteral("curl"), server.Curl());
    WithDialog<TfrmModTGC>("actModTGC", [&](TfrmModTGC& dialog) {
        dialog.Dialogs().Message = [&](const QString& text) { messages << text; };
        auto* decks = dialog.findChild<QListWidget*>("clbDecks");
        // One entry only, so the second tab's deck is not listed beside the first's.
        ASSERT_EQ(decks->count(), 1);
        EXPECT_EQ(decks->item(0)->text(), "Heroes");
        Type(dialog.findChild<QLineEdit*>("edtUsername"), QStringLiteral("ann"));
        Type(dialog.findChild<QLineEdit*>("edtPassword"), QStringLiteral("pass word\"1"));
        Type(dialog.findChild<QLineEdit*>("edtAPIKey"), QStringLiteral("KEY-42"));
        // The order matters: the log-in opens the session, the games give the upload its target,
        // and the upload comes last.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnLogin"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnGetGames"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnUploadFiles"), Qt::LeftButton);
        const QString text = dialog.findChild<QPlainTextEdit*>("meLog")->toPlainText();
        EXPECT_TRUE(text.contains("Deck <Heroes> created")) << text.toStdString();
    });
    // Names are kept in order of arrival, so the comparison also fails on a picture sent twice or
    // out of turn.
    QStringList uploaded;
    for (const QJsonObject& request : server.Requests())
        if (request.value("path").toString() == "/api/file")
            uploaded << request.value("form").toObject().value("name").toString();
    // Cards 1 to 3 and the back, 4: A's cards at the type's size.
    EXPECT_EQ(uploaded, (QStringList{"Cardpkr00000001.jpg", "Cardpkr00000002.jpg", "Cardpkr00000003.jpg",
                                     "Cardpkr00000004.jpg"}));
}

} // namespace
