// The main window's ways into the new-deck wizard, used as a user uses
// them: Alt+W opens it, its script becomes a new, unbuilt script (a poker
// deck from a CSV file, then validated and built), "Confirm + Visual" goes
// on into the visual editor, Cancel changes nothing, Add fills its lists
// through the directive wizard, and a folder dropped on the window gets the
// stored choices and a card per picture.
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "editors/TfrmVisual.h"
#include "editors/TfrmWizKey.h"
#include "editors/TfrmWizNew.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "support/ButtonLetters.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class NewDeckWizardCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        window.Dialogs().Message = [this](const QString& text) { messages << text; };
        window.Dialogs().AskSave = [this](const QString&) {
            ++saveQuestions;
            return saveAnswer;
        };
        window.Settings().Main.AutoSave = false;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QString Path(const QString& name) const { return work.filePath(name); }
    // Runs handle on the first modal window of that class once it shows.
    void WhenModal(const char* className, std::function<void(QDialog&)> handle)
    {
        auto* poll = new QTimer(&window);
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, &window, [poll, started, className, handle] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && modal->inherits(className)) {
                poll->deleteLater();
                poll->stop();
                handle(*modal);
            } else if (started->elapsed() > 10000) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
    // Alt+W in the editor, with the wizard handled by drive once it shows.
    void OpenWizard(const std::function<void(TfrmWizNew&)>& drive)
    {
        bool shown = false;
        QTimer::singleShot(0, &window, [&] {
            auto* wizard = qobject_cast<TfrmWizNew*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            shown = true;
            // Without a window manager the new window is not made active
            // by itself.
            QApplication::setActiveWindow(wizard);
            drive(*wizard);
            if (wizard->isVisible())
                wizard->reject();
        });
        window.Editor().setFocus();
        QTest::keyClick(&window.Editor(), Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(shown);
    }
    static void Type(TfrmWizNew& wizard, const char* name, const QString& text)
    {
        auto* edit = wizard.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Click(TfrmWizNew& wizard, const char* name)
    {
        auto* button = wizard.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // Near the left end: a radio button's or check box's text may end
        // before the middle of its row.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    static void Alt(TfrmWizNew& wizard, Qt::Key key)
    {
        // The keys go to the active window, which the main window may
        // have taken back (no window manager keeps it with the dialog).
        QApplication::setActiveWindow(&wizard);
        EXPECT_EQ(QApplication::activeWindow(), &wizard);
        EXPECT_TRUE(PressButtonLetter(wizard, wizard.focusWidget(), key));
    }
    // The poker deck: 6.35 x 8.89 cm, 100 DPI, its cards from a CSV file
    // laid out on their own.
    void MakePokerDeck(TfrmWizNew& wizard, const QString& data, Qt::Key confirm)
    {
        Type(wizard, "edCardW", QStringLiteral("6.35"));
        Type(wizard, "edCardH", QStringLiteral("8.89"));
        Click(wizard, "rgDPI_3");
        Type(wizard, "edCustDPI", QStringLiteral("100"));
        Type(wizard, "edLinkFile", data);
        Click(wizard, "cbAutoLink");
        Alt(wizard, confirm);
    }
    QString WriteCards()
    {
        const QString data = Path(QStringLiteral("poker.csv"));
        EXPECT_TRUE(WriteTestFile(data, "Name,Suit,Back\nAce,Spades,#FF0000\nKing,Hearts,#0000FF\nQueen,Clubs,#00FF00\n"));
        return data;
    }

    ProgramFolderScope program;
    QTemporaryDir work;
    TfrmMain window{false};
    QStringList messages;
    int saveQuestions = 0;
    QMessageBox::StandardButton saveAnswer = QMessageBox::No;
};

TEST_F(NewDeckWizardCalls, APokerDeckFromACsvFileIsANewScriptThatBuilds)
{
    const QString data = WriteCards();
    window.Editor().setText(QStringLiteral("CARDS=3\n"));
    window.Session().Deck().SetFileName(Path(QStringLiteral("old.qlr")));
    window.Session().Deck().SetModified(false);
    OpenWizard([&](TfrmWizNew& wizard) { MakePokerDeck(wizard, data, Qt::Key_C); });
    EXPECT_EQ(saveQuestions, 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const QString text = window.EditorText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("BORDER=RECTANGLE\nUNIT=CM\nPAGE=21,29.7,PORTRAIT,HV\nDPI=100\n"
                                               "CARDSIZE=6.35,8.89\nBASERANGE=,ON\n\nLINK=")
                                + data + QStringLiteral("\nVISUAL=")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("ENDVISUAL\n"))) << text.toStdString();
    // A new script: no file, changed, neither validated nor built.
    TDeck& deck = window.Session().Deck();
    EXPECT_TRUE(deck.Script().FileName.isEmpty());
    EXPECT_TRUE(deck.Window.Modified);
    EXPECT_FALSE(deck.Window.Validated);
    EXPECT_EQ(deck.CardStore.CardCount(), 0);

    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_TRUE(deck.Window.Validated) << window.Log().History().join('\n').toStdString();
    window.Action(QStringLiteral("actBuild"))->trigger();
    ASSERT_EQ(deck.CardStore.CardCount(), 3) << window.Log().History().join('\n').toStdString();
    const QImage ace = deck.CardStore.Card(1);
    EXPECT_EQ(ace.size(), QSize(250, 350));
    // Three cells from top to bottom: the name and the suit as texts, the
    // colour column filling the last, red on the first card, blue on the
    // second.
    EXPECT_EQ(QColor(ace.pixel(125, 300)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(deck.CardStore.Card(2).pixel(125, 300)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(ace.pixel(10, 40)), QColor(255, 255, 255));
}

TEST_F(NewDeckWizardCalls, ConfirmAndVisualGoesOnIntoTheVisualEditor)
{
    const QString data = WriteCards();
    bool opened = false;
    // After the wizard: the visual editor on the new script's block.
    WhenModal("TfrmVisual", [&](QDialog& editor) {
        opened = true;
        static_cast<TfrmVisual&>(editor).Action(QStringLiteral("actCancel"))->trigger();
    });
    OpenWizard([&](TfrmWizNew& wizard) { MakePokerDeck(wizard, data, Qt::Key_V); });
    EXPECT_TRUE(opened) << messages.join('\n').toStdString() << window.Log().History().join('\n').toStdString();
    EXPECT_TRUE(window.EditorText().contains(QStringLiteral("\nVISUAL=")));
}

TEST_F(NewDeckWizardCalls, CancelLeavesTheScriptAndTheSaveQuestionComesFirst)
{
    window.Editor().setText(QStringLiteral("CARDS=3\n"));
    window.Session().Deck().SetModified(true);
    saveAnswer = QMessageBox::Cancel;
    QTest::keyClick(&window.Editor(), Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(saveQuestions, 1);
    saveAnswer = QMessageBox::No;
    OpenWizard([](TfrmWizNew& wizard) {
        Type(wizard, "edCardW", QStringLiteral("2"));
        QTest::keyClick(wizard.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(saveQuestions, 2);
    EXPECT_EQ(window.EditorText(), QStringLiteral("CARDS=3\n"));
}

TEST_F(NewDeckWizardCalls, AddFillsTheListThroughTheDirectiveWizard)
{
    OpenWizard([&](TfrmWizNew& wizard) {
        Alt(wizard, Qt::Key_I);
        WhenModal("TfrmWizKey", [&](QDialog& dialog) {
            auto* directive = static_cast<TfrmWizKey*>(&dialog);
            QApplication::setActiveWindow(directive);
            EXPECT_EQ(directive->windowTitle(), QStringLiteral("IMAGE"));
            QLineEdit* range = directive->Edits().value(0);
            range->setFocus();
            QTest::keyClicks(range, QStringLiteral("1-2"));
            QLineEdit* file = directive->Edits().value(1);
            file->setFocus();
            QTest::keyClicks(file, QStringLiteral("face.png"));
            directive->Confirm();
        });
        Alt(wizard, Qt::Key_A);
        auto* images = wizard.findChild<QListWidget*>(QStringLiteral("lbImages"));
        ASSERT_EQ(images->count(), 1);
        EXPECT_EQ(images->item(0)->text(), QStringLiteral("IMAGE=1-2,face.png,0,0,100%,100%"));
        Alt(wizard, Qt::Key_C);
    });
    EXPECT_TRUE(window.EditorText().endsWith(QStringLiteral("BASERANGE=,ON\n\nIMAGE=1-2,face.png,0,0,100%,100%\n")))
        << window.EditorText().toStdString();
}

TEST_F(NewDeckWizardCalls, ADroppedFolderGetsTheStoredChoicesAndACardPerPicture)
{
    const QString pictures = Path(QStringLiteral("pics"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    for (const char* name : {"fire.png", "water.png"})
        ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("layout/") + name), pictures + '/' + name));
    IniWriteStr(QStringLiteral("wizard"), QStringLiteral("wiz_card_w"), QStringLiteral("2"));
    IniWriteStr(QStringLiteral("wizard"), QStringLiteral("wiz_card_h"), QStringLiteral("3"));
    IniWriteInt(QStringLiteral("wizard"), QStringLiteral("wiz_dpi"), 3);
    IniWriteStr(QStringLiteral("wizard"), QStringLiteral("wiz_cust_dpi"), QStringLiteral("50"));
    window.Editor().setText(QStringLiteral("; my deck"));

    auto drop = [this](const QString& folder) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(folder)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    drop(pictures);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(window.EditorText(), QStringLiteral("; my deck\nBORDER=RECTANGLE\nUNIT=CM\nPAGE=21,29.7,PORTRAIT,HV\n"
                                                  "DPI=50\nCARDSIZE=2,3\nBASERANGE=,ON\n[img]=DIRFILES(\"")
                                      + pictures + QStringLiteral("/*.*\")\nIMAGE=1-{(img)},[img],0,0,100%,100%\n"));
    TDeck& deck = window.Session().Deck();
    EXPECT_TRUE(deck.Window.Modified);
    window.Action(QStringLiteral("actValidate"))->trigger();
    ASSERT_TRUE(deck.Window.Validated) << window.Log().History().join('\n').toStdString();
    window.Action(QStringLiteral("actBuild"))->trigger();
    ASSERT_EQ(deck.CardStore.CardCount(), 2);
    EXPECT_EQ(deck.CardStore.Card(1).size(), QSize(39, 59));

    // A stored choice that fails its check is named; the pictures come alone.
    IniWriteStr(QStringLiteral("wizard"), QStringLiteral("wiz_card_w"), QStringLiteral("wide"));
    window.Editor().setText(QString());
    drop(pictures);
    EXPECT_EQ(messages, QStringList{"<wide> is not a valid card width."});
    EXPECT_EQ(window.EditorText(), QStringLiteral("[img]=DIRFILES(\"") + pictures
                                       + QStringLiteral("/*.*\")\nIMAGE=1-{(img)},[img],0,0,100%,100%\n"));
}

} // namespace
