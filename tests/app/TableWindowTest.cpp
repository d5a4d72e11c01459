// The virtual table window as a user plays it: opened by the main window's
// Table action after a build, driven with the mouse and the keys through
// Qt Test, its message boxes and its card list answered as a user does.
#include "app/TableWindow.h"
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "editors/TSelectionFrame.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/THost.h"
#include "support/ProgramFolderScope.h"
#include "table/ui/TTableGraphicsView.h"
#include "table/ui/TTableScene.h"
#include "table/ui/TfrmCardList.h"
#include "table/ui/TfrmTable.h"
#include "toolkit/TFrameHandles.h"
#include "toolkit/TextFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Three frames in a row at the top of the table and two below.
const char* const kFrames = "<s1>=0%,0%,10%,10%\n<s2>=20%,0%,10%,10%\n<s3>=40%,0%,10%,10%\n";

class TableWindow : public ::testing::Test {
protected:
    TableWindow() { window.Settings().Main.RandomSeed = 9; }

    // Validates and builds the script in the main window, then its Table
    // action opens the table.
    TfrmTable& Open(const QString& script)
    {
        window.SetEditorText(QStringLiteral("CARDSIZE=2.54,3.81\nDPI=20\n") + script);
        window.Session().Deck().SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        window.Action(QStringLiteral("actValidate"))->trigger();
        window.Action(QStringLiteral("actBuild"))->trigger();
        EXPECT_TRUE(window.Session().Deck().Run.BuildComplete);
        table = TableWindowOf(CurrentHost());
        EXPECT_NE(table, nullptr);
        table->resize(1000, 800);
        window.Action(QStringLiteral("actTable"))->trigger();
        EXPECT_TRUE(table->isVisible());
        table->activateWindow();
        QApplication::processEvents();
        return *table;
    }

    TTableModel& Model() { return table->Model(); }
    QWidget* Viewport() { return table->View().viewport(); }
    QPoint At(QPointF scene) { return table->View().mapFromScene(scene); }
    QPointF Center(const TTableObject* object) { return object->Center(); }
    std::vector<const TTableObject*> Of(TTableKind kind) { return Model().ObjectsOf(kind); }

    void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Viewport(), button, keys, At(from));
        QTest::mouseMove(Viewport(), At((from + to) / 2));
        QTest::mouseMove(Viewport(), At(to));
        QTest::mouseRelease(Viewport(), button, keys, At(to));
    }

    // A double click as the system delivers it: a click, then the second
    // press as a double click.
    void DoubleClick(QPointF at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(Viewport(), Qt::LeftButton, keys, At(at));
        QTest::mouseDClick(Viewport(), Qt::LeftButton, keys, At(at));
    }

    // A key pressed in the table window, which a message box may have left
    // inactive.
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = {})
    {
        if (!table->isActiveWindow()) {
            table->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(table));
        }
        QTest::keyClick(table, key, keys);
    }

    void Wheel(QPointF at, int delta, Qt::KeyboardModifiers keys = {})
    {
        const QPoint point = At(at);
        QWheelEvent event(point, Viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &event);
    }

    // Once a modal window opens, it is handed to act (which closes it).
    void WhenModal(std::function<void(QWidget*)> act)
    {
        auto* poll = new QTimer(table);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                poll->stop();
                poll->deleteLater();
                act(modal);
            }
        });
        poll->start();
    }

    // The next message box is answered with the button, its text kept.
    void Answer(QMessageBox::StandardButton button)
    {
        WhenModal([this, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            boxText = box->text();
            box->button(button)->click();
        });
    }

    ProgramFolderScope program;
    QTemporaryDir folder;
    TfrmMain window{false};
    TfrmTable* table = nullptr;
    QString boxText;
};

TEST_F(TableWindow, TheTableActionOpensTheTableOfTheBuiltDeck)
{
    TfrmTable& frm = Open(QStringLiteral("CARDS=8\nDECK=1-4|5-8,a|b,#FF0000,90,N,,200|400,300\nDRAW=a,hand,2\n"
                                         "DRAW=b,,1,U,600,300\nTOKEN=t,40,40,,,2\n"));
    EXPECT_EQ(frm.windowTitle(), "Virtual Table");
    const auto decks = Of(TTableKind::Deck);
    ASSERT_EQ(decks.size(), 3u) << "two decks and the hand";
    EXPECT_EQ(decks[2]->Label, "hand");
    EXPECT_EQ(decks[2]->StackCount(), 2);
    EXPECT_EQ(Of(TTableKind::Card).size(), 1u);
    EXPECT_EQ(Of(TTableKind::Token).size(), 2u);
    // Every object has its picture in the scene.
    for (int i = 0; i < Model().ObjectCount(); ++i)
        EXPECT_NE(frm.Scene().ItemOf(Model().Object(i).Id), nullptr);

    // A click selects and says what it is.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(Center(decks[0])));
    EXPECT_EQ(frm.StatusText(), "a - This deck has 2 cards");
    // Ctrl+T lays the table out again; Close hides it; Tile windows puts it
    // beside the main window.
    Drag(Center(decks[0]), QPointF(100, 500));
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Of(TTableKind::Deck)[0]->Center(), QPointF(200, 300));
    window.Action(QStringLiteral("actTileWindows"))->trigger();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(frm.geometry().left(), (area.right() + 1) / 2) << "the table on the right half";
    EXPECT_EQ(window.geometry().left(), area.left());
    frm.Action(QStringLiteral("actClose"))->trigger();
    EXPECT_FALSE(frm.isVisible());
}

// Draw to the table, flip, roll a token and turn with the right button.
TEST_F(TableWindow, DrawFlipRollAndTurn)
{
    TfrmTable& frm = Open(QStringLiteral("CARDS=4\nRECTANGLE=1-4,0,0,3,4,#00FF00,#00FF00\n"
                                         "DECK=1-4,a,#0000FF,90,N,,300,300\nTOKEN={1D6},40,40,,,1,600,100\n"));
    frm.findChild<QSpinBox*>(QStringLiteral("spnDraw"))->setValue(2);
    DoubleClick(QPointF(300, 300));
    auto cards = Of(TTableKind::Card);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0]->CardFaceUp);
    EXPECT_EQ(frm.StatusText(), "a - This deck has 2 cards");
    // Shift at the click: face down.
    frm.findChild<QSpinBox*>(QStringLiteral("spnDraw"))->setValue(1);
    DoubleClick(QPointF(300, 300), Qt::ShiftModifier);
    cards = Of(TTableKind::Card);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_FALSE(cards[2]->CardFaceUp);
    // A double click flips it: green face.
    DoubleClick(Center(cards[2]));
    EXPECT_TRUE(Of(TTableKind::Card)[2]->CardFaceUp);
    EXPECT_EQ(QColor(Of(TTableKind::Card)[2]->Picture.pixel(10, 10)), QColor(0, 255, 0));

    // The token rolls on a double click and on Insert.
    const QPointF token = Center(Of(TTableKind::Token)[0]);
    QStringList rolls;
    for (int k = 0; k < 6; ++k) {
        DoubleClick(token);
        Key(Qt::Key_Insert);
        rolls.append(Of(TTableKind::Token)[0]->ShownText);
    }
    for (const QString& roll : rolls)
        EXPECT_TRUE(roll.toInt() >= 1 && roll.toInt() <= 6) << roll.toStdString();
    rolls.removeDuplicates();
    EXPECT_GT(rolls.size(), 1) << "six rolls of a die are not all one face";
    // The wheel steps its value.
    const int value = Of(TTableKind::Token)[0]->Value;
    Wheel(token, -120);
    EXPECT_EQ(Of(TTableKind::Token)[0]->Value, value + 1);

    // A right click turns the card a quarter.
    const QSizeF size = Of(TTableKind::Card)[2]->Location.size();
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, At(Center(Of(TTableKind::Card)[2])));
    EXPECT_EQ(Of(TTableKind::Card)[2]->Location.size(), size.transposed());
}

// Ctrl held when a card is let go on a deck gathers what lies there into a
// shuffled discard deck.
TEST_F(TableWindow, GatherTheDiscard)
{
    Open(QStringLiteral("CARDS=7\nDECK=1-5,a,#FF0000,90,N,,300,300\nDECK=6-7,b,#00FF00,90,N,,600,600\n"
                        "DRAW=b,,2,U,700,200\n"));
    const auto cards = Of(TTableKind::Card);
    ASSERT_EQ(cards.size(), 2u);
    // The two cards lie on one spot: the top one, then the other.
    Drag(QPointF(700, 200), QPointF(300, 300));
    Drag(QPointF(700, 200), QPointF(300, 300), Qt::ControlModifier);
    EXPECT_EQ(table->StatusText(), "Created discard deck with 7 cards");
    const auto decks = Of(TTableKind::Deck);
    ASSERT_EQ(decks.size(), 1u) << "a joined the discard; b, its cards gathered, is gone";
    EXPECT_TRUE(decks.back()->Discard);
    EXPECT_EQ(decks.back()->StackCount(), 7);
    EXPECT_TRUE(Of(TTableKind::Card).empty());
}

// A token dropped onto an occupied frame under each rule.
TEST_F(TableWindow, MovesOntoFramesUnderTheirRules)
{
    struct Case {
        const char* Rules;
        QPointF Other;     // where the other token ends
        QPointF Moved;     // where the moved one ends
    };
    const QPointF s1(50, 50), s2(250, 50), s3(450, 50);
    const Case cases[] = {
        {"MAX1->BLOCK", s1, s2},
        {"MAX1->PUSHF", s2, s1},
        {"MAX1->JUMPB", s1, s3},
        {"MAX1->DELET", QPointF(-1, -1), s1},
    };
    for (const Case& c : cases) {
        Open(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames)
             + QStringLiteral("TOKEN=a,40,40,,,1,50,50,,,s*,%1\nTOKEN=b,40,40,,,1,250,50,,,s*,%1\n")
                   .arg(QString::fromLatin1(c.Rules)));
        // Frames as fractions of the view: put the frames where the case says.
        TTableGeometry geometry = Model().Geometry();
        geometry.ViewWidth = geometry.ViewHeight = 1000 + geometry.ScrollBar;
        Model().SetGeometry(geometry);
        Key(Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(Of(TTableKind::Token).size(), 2u) << c.Rules;
        Drag(s2, s1);
        const auto tokens = Of(TTableKind::Token);
        if (c.Other.x() < 0) {
            ASSERT_EQ(tokens.size(), 1u) << c.Rules;
            EXPECT_EQ(tokens[0]->Center(), c.Moved) << c.Rules;
            continue;
        }
        EXPECT_EQ(tokens[0]->Center(), c.Other) << c.Rules;
        EXPECT_EQ(tokens[1]->Center(), c.Moved) << c.Rules;
    }
}

TEST_F(TableWindow, AJumpWithEveryFrameOccupiedSaysSo)
{
    Open(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("TOKEN=x,40,40,,,3,,,,s*,s*,MAX1->JUMPF\nTOKEN=y,40,40,,,1,700,700,,,s*,MAX1->JUMPF\n"));
    TTableGeometry geometry = Model().Geometry();
    geometry.ViewWidth = geometry.ViewHeight = 1000 + geometry.ScrollBar;
    Model().SetGeometry(geometry);
    Key(Qt::Key_T, Qt::ControlModifier);
    const auto tokens = Of(TTableKind::Token);
    ASSERT_EQ(tokens.size(), 4u);
    const QPointF start = tokens[3]->Center();
    Drag(start, QPointF(250, 50));
    EXPECT_EQ(Of(TTableKind::Token)[3]->Center(), start);
    EXPECT_EQ(table->StatusText(), "Every frame of <s*> is occupied");
}

// "Save token map" writes the map beside the script; a TOKEN line reading
// it lays the tokens where they were.
TEST_F(TableWindow, ATokenMapSavedAndReadBack)
{
    const QString tokens = QStringLiteral("TOKEN=1,30,30,,,1,,,a.png|b.png|c.png,,s*,,,,%1\n");
    Open(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames) + tokens.arg(QStringLiteral("12")));
    TTableGeometry geometry = Model().Geometry();
    geometry.ViewWidth = geometry.ViewHeight = 1000 + geometry.ScrollBar;
    Model().SetGeometry(geometry);
    Key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(Of(TTableKind::Token).size(), 2u);
    Drag(QPointF(250, 50), QPointF(450, 50));
    Wheel(QPointF(450, 50), -120);
    Answer(QMessageBox::Ok);
    table->findChild<QPushButton*>(QStringLiteral("btnTokenMapSave"))->click();
    EXPECT_EQ(boxText, "Map saved: s.txt");
    QString map;
    ASSERT_TRUE(ReadTextFile(folder.filePath(QStringLiteral("s.txt")), map));
    EXPECT_EQ(map, "103");

    Open(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("[map]=FILEREAD(s.txt)\n") + tokens.arg(QStringLiteral("[map]")));
    Model().SetGeometry(geometry);
    Key(Qt::Key_T, Qt::ControlModifier);
    const auto placed = Of(TTableKind::Token);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->Center(), QPointF(50, 50));
    EXPECT_EQ(placed[0]->Value, 1);
    EXPECT_EQ(placed[1]->Center(), QPointF(450, 50));
    EXPECT_EQ(placed[1]->Value, 3);
}

// The card list: a deck's cards as pictures; a double click takes one.
TEST_F(TableWindow, SelectACardFromTheList)
{
    TfrmTable& frm = Open(QStringLiteral("CARDS=12\nDECK=1-12,a,#FF0000,90,,,300,300\n"));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frm.StatusText(), "You must select a deck");
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(300, 300)));
    QString caption;
    QStringList items;
    WhenModal([&](QWidget* modal) {
        auto* list = qobject_cast<TfrmCardList*>(modal);
        ASSERT_NE(list, nullptr);
        caption = list->windowTitle();
        for (int i = 0; i < list->List().count(); ++i)
            items.append(list->List().item(i)->text());
        QListWidgetItem* seven = list->List().findItems(QStringLiteral("Card 07"), Qt::MatchExactly).value(0);
        if (!seven) {
            list->reject();
            FAIL() << "no item Card 07";
        }
        list->List().scrollToItem(seven);
        const QPoint at = list->List().visualItemRect(seven).center();
        QTest::mouseClick(list->List().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->List().viewport(), Qt::LeftButton, {}, at);
        if (list->isVisible()) {
            list->reject();
            ADD_FAILURE() << "a double click on Card 07 did not choose it";
        }
    });
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(caption, "Select a card (12)");
    EXPECT_EQ(items.first(), "Card 01");
    EXPECT_EQ(items.last(), "Card 12");
    ASSERT_EQ(Of(TTableKind::Card).size(), 1u);
    EXPECT_EQ(Of(TTableKind::Card)[0]->CardNumber, 7);
    EXPECT_EQ(Of(TTableKind::Deck)[0]->StackCount(), 11);
    EXPECT_EQ(frm.StatusText(), "a - This deck has 11 cards");
}

// The frame's handles are as large as the settings' handle_size_tb says (a
// handle of size n reaches n pixels each way of its point), and the mouse
// takes them there; the tag sums lie in the corners under the cards.
TEST_F(TableWindow, HandlesOfTheSetSizeAndTagsUnderTheCards)
{
    window.Settings().Main.HandleSizeTb = 12;
    TfrmTable& frm = Open(QStringLiteral("CARDS=4\nTAG=1-4,gold,1|2|3|4\nDECK=1-4,a,#FF0000,90,N,,300,300\n"
                                         "DRAW=a,,4\nTABLE=1,T\n"));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(300, 300)));
    ASSERT_EQ(Model().Selected(), table->Scene().ObjectAt(QPointF(300, 300)));
    const QRectF deck = Of(TTableKind::Deck)[0]->Location;
    TSelectionFrame& frame = frm.Scene().Frame();
    EXPECT_EQ(frame.HandleAt(QPointF(deck.right() + 12, deck.center().y()), 1), TFrameHandles::Right);
    EXPECT_EQ(frame.HandleAt(QPointF(deck.right() + 13, deck.center().y()), 1), TFrameHandles::None);
    EXPECT_EQ(frame.HandleAt(QPointF(deck.right() - 11, deck.bottom() + 11), 1),
              TFrameHandles::Right | TFrameHandles::Bottom);
    Drag(QPointF(deck.right() + 10, deck.center().y()), QPointF(deck.right() + 60, deck.center().y()));
    EXPECT_EQ(Of(TTableKind::Deck)[0]->Location.width(), deck.width() + 50);

    frm.UpdateTags();
    EXPECT_EQ(frm.Scene().CornerText(0), "GOLD: 10");
    double lowestCard = 1e300;
    for (const TTableObject* card : Of(TTableKind::Card))
        lowestCard = std::min(lowestCard, frm.Scene().ItemOf(card->Id)->zValue());
    int corners = 0;
    for (QGraphicsItem* item : frm.Scene().items()) {
        if (item->type() != QGraphicsSimpleTextItem::Type)
            continue;
        ++corners;
        EXPECT_LT(item->zValue(), lowestCard) << "a corner's text lies under the cards";
    }
    EXPECT_EQ(corners, 4);
}

// "Hide handles" leaves the selection's outline and a mark at its centre,
// at once: what was a handle neither shows nor sizes; unchecked, the
// handles are back. Over the handles the pointer shows how they size.
TEST_F(TableWindow, HideHandlesLeavesTheOutlineAndItsCentreMark)
{
    window.Settings().Main.HandleSizeTb = 12;
    TfrmTable& frm = Open(QStringLiteral("CARDS=4\nDECK=1-4,a,#FF0000,90,N,,300,300\n"));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(300, 300)));
    ASSERT_GE(Model().Selected(), 0);
    const QRectF deck = Of(TTableKind::Deck)[0]->Location;
    const QPointF handle(deck.right() + 8, deck.center().y());
    const auto shown = [&](QPointF at) {
        const QImage picture = Viewport()->grab().toImage();
        return picture.pixelColor(At(at));
    };
    QTest::mouseMove(Viewport(), At(handle));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(Viewport(), At(QPointF(deck.right() - 8, deck.bottom() + 8)));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(shown(handle), QColor(Qt::white)) << "a handle 25 pixels square on the green table";

    auto* hide = frm.findChild<QCheckBox*>(QStringLiteral("chkHideHandles"));
    ASSERT_NE(hide, nullptr);
    QTest::mouseClick(hide, Qt::LeftButton);
    ASSERT_TRUE(hide->isChecked());
    TSelectionFrame& frame = frm.Scene().Frame();
    EXPECT_EQ(frame.HandleAt(handle, 1), TFrameHandles::None);
    EXPECT_NE(shown(handle), QColor(Qt::white));
    EXPECT_EQ(shown(deck.center() + QPointF(0, 4)), QColor(Qt::white)) << "the centre mark";
    QTest::mouseMove(Viewport(), At(handle));
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
    // A press there is on the table, not on a handle: the selection goes
    // and nothing is sized.
    Drag(handle, handle + QPointF(60, 0));
    EXPECT_EQ(Of(TTableKind::Deck)[0]->Location, deck);
    EXPECT_LT(Model().Selected(), 0);

    QTest::mouseClick(hide, Qt::LeftButton);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(300, 300)));
    EXPECT_EQ(frame.HandleAt(handle, 1), TFrameHandles::Right);
    Drag(handle, handle + QPointF(60, 0));
    EXPECT_EQ(Of(TTableKind::Deck)[0]->Location.width(), deck.width() + 60);
}

// Every key the window shows does what it says.
TEST_F(TableWindow, KeysOfTheActions)
{
    TfrmTable& frm = Open(QStringLiteral("CARDS=6\nDECK=1-3,a,#FF0000,90,N,,300,300\nTOKEN=t,40,40,,,1,600,100\n"));
    const struct {
        const char* Name;
        const char* Caption;
        const char* Key;
    } actions[] = {{"actResetTable", "Reset table", "Ctrl+T"}, {"actResetDecks", "Reset all decks", "Ctrl+A"},
                   {"actResetDeck", "Reset deck", "Ctrl+R"},   {"actDisplayDeck", "Display deck", "Ctrl+V"},
                   {"actSelectCard", "Select a card", "Ctrl+S"}, {"actDuplicateToken", "Duplicate token", "Ctrl+D"},
                   {"actDelete", "Delete", "Del"},             {"actViewAll", "1:1", ""},
                   {"actSaveImage", "Save image", "Ctrl+I"},   {"actTokenMapSave", "Save token map", ""},
                   {"actTokenMapAdd", "Add token map", ""},    {"actClose", "Close", ""},
                   {"actDblClick", "Double click", "Ins"}};
    for (const auto& a : actions) {
        QAction* action = frm.Action(QLatin1String(a.Name));
        ASSERT_NE(action, nullptr) << a.Name;
        EXPECT_EQ(action->text(), QLatin1String(a.Caption));
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(a.Key)) << a.Name;
    }
    EXPECT_EQ(frm.Action(QStringLiteral("actResetTable"))->toolTip(), "Reset all the objects on the table");

    // Ctrl+D copies the selected token.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(600, 100)));
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Of(TTableKind::Token).size(), 2u);
    // Del asks first: No keeps it, Yes deletes it.
    Answer(QMessageBox::No);
    Key(Qt::Key_Delete);
    EXPECT_EQ(boxText, "Do you want to delete this object?");
    EXPECT_EQ(Of(TTableKind::Token).size(), 2u);
    Answer(QMessageBox::Yes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Of(TTableKind::Token).size(), 1u);
    EXPECT_EQ(frm.StatusText(), "Token deleted");
    Key(Qt::Key_Delete);
    EXPECT_EQ(frm.StatusText(), "You must select an object");

    // Ctrl+V lays the deck out; Ctrl+R brings its cards back.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(300, 300)));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Of(TTableKind::Card).size(), 3u);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(Center(Of(TTableKind::Deck)[0])));
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(Of(TTableKind::Card).empty());
    EXPECT_EQ(Of(TTableKind::Deck)[0]->StackCount(), 3);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(frm.StatusText(), "You must select a deck");
    // Ctrl+A resets every deck.
    DoubleClick(Center(Of(TTableKind::Deck)[0]));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Of(TTableKind::Card).empty());

    // Ctrl+I saves the view as a PNG.
    const QString picture = folder.filePath(QStringLiteral("table.png"));
    frm.AskImageFile = [&](QWidget*) { return picture; };
    Key(Qt::Key_I, Qt::ControlModifier);
    const QImage saved(picture);
    EXPECT_EQ(saved.size(), frm.View().viewport()->size());

    // The wheel over empty table zooms; 1:1 puts the zoom back.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(QPointF(700, 600)));
    Wheel(QPointF(700, 600), 120);
    EXPECT_NEAR(frm.View().Scale(), 1.1, 1e-9);
    EXPECT_EQ(frm.findChild<QSlider*>(QStringLiteral("trkZoom"))->value(), 11);
    frm.findChild<QPushButton*>(QStringLiteral("btnViewAll"))->click();
    EXPECT_EQ(frm.View().Scale(), 1);
}

TEST_F(TableWindow, OptionsAreKeptInTheSettings)
{
    {
        TfrmTable frm;
        EXPECT_TRUE(frm.Model().Options().BringToFront) << "the defaults";
        frm.show();
        frm.findChild<QCheckBox*>(QStringLiteral("chkStacks"))->click();
        frm.findChild<QCheckBox*>(QStringLiteral("chkFront"))->click();
        frm.findChild<QSpinBox*>(QStringLiteral("spnDraw"))->setValue(4);
        EXPECT_TRUE(frm.Model().Options().MoveStacks);
        EXPECT_FALSE(frm.Model().Options().BringToFront);
        EXPECT_EQ(frm.Model().Options().CardsPerDoubleClick, 4);
        // "Position+-" enables its track bar; "Proportional" waits for "Show canvas".
        auto* jitter = frm.findChild<QSlider*>(QStringLiteral("trkPosRnd"));
        EXPECT_FALSE(jitter->isEnabled());
        frm.findChild<QCheckBox*>(QStringLiteral("chkPosRnd"))->click();
        EXPECT_TRUE(jitter->isEnabled());
        jitter->setValue(30);
        EXPECT_FALSE(frm.findChild<QCheckBox*>(QStringLiteral("chkCanvasProp"))->isEnabled());
        frm.findChild<QCheckBox*>(QStringLiteral("chkCanvas"))->click();
        EXPECT_TRUE(frm.findChild<QCheckBox*>(QStringLiteral("chkCanvasProp"))->isEnabled());
    }
    EXPECT_EQ(IniReadInt(QStringLiteral("form_tab"), QStringLiteral("table_ndr"), 0), 4);
    EXPECT_TRUE(IniReadBool(QStringLiteral("form_tab"), QStringLiteral("table_stk"), false));
    EXPECT_FALSE(IniReadBool(QStringLiteral("form_tab"), QStringLiteral("table_brf"), true));
    TfrmTable again;
    EXPECT_TRUE(again.Model().Options().MoveStacks);
    EXPECT_TRUE(again.Model().Options().RandomPosition);
    EXPECT_EQ(again.Model().Jitter(), 30);
    EXPECT_EQ(again.findChild<QSpinBox*>(QStringLiteral("spnDraw"))->value(), 4);
}

} // namespace
