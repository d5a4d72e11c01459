// The visual editor's window on a validated deck, driven by its buttons,
// keys and mouse as a user drives it: the work area's scale, the grid, the
// objects' layers and rows, the tool palette, the cards, Confirm, Cancel,
// closing and the keys file.
#include "VisualEditorFixture.h"

#include "editors/TLayeredView.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/IniAccess.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "shell/VisualOptions.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"
#include "toolkit/TextFile.h"
#include "visual/VisualKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

TEST_F(VisualEditorWindow, ShowsTheSectionAsLayersOverTheCard)
{
    auto window = Open(S("; The title\n"
                         "RECTANGLE=1-3,10%,10%,80%,20%,#FF0000,#00FF00\n"
                         "EDGE=1-3,DASH\n"
                         "ELLIPSE=LABELRANGE([KIND],A),10%,40%,80%,30%,#0000FF,#FFFF00\n"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowTitle(), S("Visual editor"));
    // 6 x 9 units do not fit at 100 pixels a unit: the height is fitted to
    // whole hundreds, the width follows.
    const QSizeF work = window->WorkSize();
    EXPECT_EQ(int(work.height()) % 100, 0);
    EXPECT_NEAR(work.width(), work.height() * 6 / 9, 0.5);
    // One row per directive, checked when the object shows on the card.
    QListWidget& rows = window->CommandList();
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.item(0)->text(), S(" The title"));
    EXPECT_EQ(rows.item(1)->text(), S("Edge"));
    EXPECT_EQ(rows.item(2)->checkState(), Qt::Checked);
    // What the view shows is what the build draws, over a white card.
    const QImage picture = window->WorkView().Picture();
    const double s = work.width() / 600;
    EXPECT_EQ(picture.pixel(int(300 * s), int(120 * s)) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(int(300 * s), int(495 * s)) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(picture.pixel(int(20 * s), int(20 * s)) & 0xFFFFFF, 0xFFFFFFu);
    // Card 2: the label's value is B, the ellipse is not on it.
    window->findChild<QToolButton*>(S("btnNext"))->click();
    EXPECT_EQ(window->findChild<QLabel*>(S("labCard"))->text(), S("2 / 3"));
    EXPECT_EQ(rows.item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->WorkView().Picture().pixel(int(300 * s), int(495 * s)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(window->Action(S("actFirst"))->isEnabled() == false);
    window->findChild<QToolButton*>(S("btnLast"))->click();
    EXPECT_EQ(window->CurrentCard(), 3);
    EXPECT_FALSE(window->Action(S("actNext"))->isEnabled());
    EXPECT_FALSE(window->Action(S("actLast"))->isEnabled());
    window->findChild<QToolButton*>(S("btnFirst"))->click();
    EXPECT_EQ(window->CurrentCard(), 1);
    EXPECT_FALSE(window->Action(S("actPrior"))->isEnabled());
}

// Laid out before it shows, the window is scaled for its view at once: the
// layers drawn as the section is read are the ones it shows.
TEST_F(VisualEditorWindow, AWindowLaidOutBeforeItShowsDrawsItsObjectsOnce)
{
    auto window = Open(S("RECTANGLE=1-3,10%,10%,80%,20%,#FF0000,#00FF00\n"
                         "ELLIPSE=1-3,10%,40%,80%,30%,#0000FF,#FFFF00\n"),
                       QSize(1600, 1400), kHeader, true);
    EXPECT_EQ(window->WorkSize(), QSizeF(600, 900));
    const auto pictures = [&window] {
        QList<qint64> keys;
        for (QGraphicsItem* item : window->WorkView().scene()->items())
            if (const auto* layer = qgraphicsitem_cast<QGraphicsPixmapItem*>(item))
                keys << layer->pixmap().cacheKey();
        return keys;
    };
    const QList<qint64> drawn = pictures();
    EXPECT_EQ(drawn.size(), 2);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->WorkSize(), QSizeF(600, 900));
    EXPECT_EQ(pictures(), drawn) << "drawn again as it showed";
    const QImage picture = window->WorkView().Picture();
    EXPECT_EQ(picture.pixel(300, 120) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(picture.pixel(300, 495) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(VisualEditorWindow, TheGridTheStepsAndConfirmStoreTheOptions)
{
    // Snap grid on in the settings: the box shows it.
    IniWriteBool(QStringLiteral("form_vis"), QStringLiteral("vis_snap_posi"), true);
    // A card that fits at 100 pixels a unit: 6 x 9 units in a large view.
    auto window = Open(S("RECTANGLE=1-3,0%,0%,50%,50%,#000000\n"), QSize(1600, 1400));
    EXPECT_TRUE(window->findChild<QCheckBox*>(S("cboSnapPosi"))->isChecked());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->WorkSize(), QSizeF(600, 900));
    auto* grid = window->findChild<QCheckBox*>(S("cboShowGrid"));
    auto* hSteps = window->findChild<QLineEdit*>(S("edtStepHGrid"));
    auto* vSteps = window->findChild<QLineEdit*>(S("edtStepVGrid"));
    EXPECT_FALSE(grid->isChecked());
    EXPECT_EQ(hSteps->text(), S("100"));
    QTest::mouseClick(grid, Qt::LeftButton);
    // Three steps each way: four red crosses at the inner points.
    for (QLineEdit* steps : {hSteps, vSteps}) {
        steps->selectAll();
        QTest::keyClicks(steps, S("3"));
        QTest::keyClick(steps, Qt::Key_Return);
    }
    const QImage picture = window->WorkView().Picture();
    int crosses = 0;
    for (const QPoint& p : {QPoint(200, 300), QPoint(400, 300), QPoint(200, 600), QPoint(400, 600)})
        crosses += (picture.pixel(p) & 0xFFFFFF) == 0xFF0000u && (picture.pixel(p + QPoint(6, 0)) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_EQ(crosses, 4);
    EXPECT_EQ(picture.pixel(450, 450) & 0xFFFFFF, 0xFFFFFFu) << "no cross between them";
    // 3.5 steps: the crosses of three inner verticals.
    hSteps->selectAll();
    QTest::keyClicks(hSteps, S("3.5"));
    QTest::keyClick(hSteps, Qt::Key_Return);
    const QImage half = window->WorkView().Picture();
    EXPECT_EQ(half.pixel(514, 300) & 0xFFFFFF, 0xFF0000u);
    // A step box that holds no number stores 100.
    vSteps->selectAll();
    QTest::keyClicks(vSteps, S("abc"));
    QTest::mouseClick(window->findChild<QCheckBox*>(S("cboHRuler")), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton*>(S("btnConfirm")), Qt::LeftButton);
    EXPECT_TRUE(window->Confirmed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(VisualOptionsText(), S("HGP, 3.5, 100"));
}

TEST_F(VisualEditorWindow, ThePaletteAddsObjectsInRowsAndTheMouseMovesThem)
{
    auto window = Open(S(""), QSize(1600, 1400));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The window shows every tool of the palette, two to a row.
    const auto* rhombus = window->findChild<QToolButton*>(S("btnToolRHOMBUS"));
    const auto* roundRect = window->findChild<QToolButton*>(S("btnToolROUNDRECT"));
    ASSERT_TRUE(rhombus && roundRect);
    EXPECT_TRUE(rhombus->isVisible());
    EXPECT_TRUE(roundRect->isVisible());
    EXPECT_EQ(rhombus->y(), roundRect->y());
    EXPECT_LT(rhombus->x(), roundRect->x());
    for (int k = 0; k < 2; ++k)
        QTest::mouseClick(window->ToolButton(kToolRectangle), Qt::LeftButton);
    QTest::mouseClick(window->ToolButton(kToolLine), Qt::LeftButton);
    QTest::mouseClick(window->ToolButton(kToolFont), Qt::LeftButton);
    EXPECT_EQ(window->CommandList().count(), 4);
    EXPECT_EQ(window->CommandList().item(3)->text(), S("Font"));
    EXPECT_EQ(window->SaveVisualSection(), S("RECTANGLE=1-3,0%,0%,20%,20%,#000000\n"
                                             "RECTANGLE=1-3,20%,0%,20%,20%,#000000\n"
                                             "LINE=1-3,0%,20%,100%,100%,#000000\n"
                                             "FONT=Arial,32,,#000000\n"));
    // The second rectangle dragged 60 pixels right and 90 down: a tenth of
    // the card each way.
    TLayeredView& view = window->WorkView();
    const QPoint from = view.mapFromScene(QPointF(180, 90));
    const QPoint to = view.mapFromScene(QPointF(240, 180));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    EXPECT_EQ(window->CommandList().currentRow(), 1);
    QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(window->SaveVisualSection().contains(S("\nRECTANGLE=1-3,30%,10%,20%,20%,#000000\n")))
        << Str(window->SaveVisualSection());
    // A press on the card outside every object drops the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(500, 100)));
    EXPECT_EQ(window->CommandList().currentRow(), -1);
    EXPECT_FALSE(view.SelectionShown());
}

TEST_F(VisualEditorWindow, ClosingTheWindowAsksWhetherToKeepTheChanges)
{
    const struct {
        QMessageBox::StandardButton Answer;
        bool Open;
        bool Confirmed;
    } cases[] = {{QMessageBox::Cancel, true, false}, {QMessageBox::No, false, false}, {QMessageBox::Yes, false, true}};
    for (const auto& c : cases) {
        auto window = Open(S(""));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        asked.clear();
        answer = c.Answer;
        window->close();
        EXPECT_EQ(asked, QStringList{S("Do you want to save changes?")});
        EXPECT_EQ(window->isVisible(), c.Open);
        EXPECT_EQ(window->Confirmed(), c.Confirmed);
    }
}

TEST_F(VisualEditorWindow, TheKeysFileChangesTheShortcutsAndIsWrittenBack)
{
    ASSERT_TRUE(WriteTextFile(program.FilePath(kVisualKeysFileName), S("actConfirm,F9\nactNext,Ctrl+N\nactNone,F1\n")));
    auto window = Open(S("RECTANGLE=1-3,0%,0%,50%,50%,#000000\n"));
    EXPECT_EQ(window->Action(S("actConfirm"))->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(window->Action(S("actRedo"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    auto* problems = window->findChild<QLabel*>(S("labKeys"));
    EXPECT_EQ(problems->text(), S("keys_ve.txt line 3: no action <actNone>"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The keys work as the file says: Ctrl+N steps to the next card.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentCard(), 2);
    QTest::keyClick(window.get(), Qt::Key_F4);
    EXPECT_TRUE(window->isVisible()) << "F4 is no longer Confirm";

    // SK writes every shortcut back, asking first since the file exists.
    answer = QMessageBox::No;
    QTest::mouseClick(window->findChild<QPushButton*>(S("btnSaveKeys")), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{S("Do you want to overwrite the keys' file?")});
    EXPECT_TRUE(said.isEmpty());
    answer = QMessageBox::Yes;
    QTest::mouseClick(window->findChild<QPushButton*>(S("btnSaveKeys")), Qt::LeftButton);
    EXPECT_EQ(said, QStringList{S("File saved <keys_ve.txt>")});
    QString text;
    ASSERT_TRUE(ReadTextFile(program.FilePath(kVisualKeysFileName), text));
    EXPECT_TRUE(text.startsWith(S("actConfirm,F9\nactObjectDel,Del\n")));
    EXPECT_TRUE(text.contains(S("\nactRedo,Shift+Ctrl+Z\n")));
    EXPECT_TRUE(text.endsWith(S("actNext,Ctrl+N\n")));
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_TRUE(window->Confirmed());
}

TEST_F(VisualEditorWindow, ACardWithoutASizeOpensAsSixByNineUnits)
{
    auto window = Open(S(""), QSize(1600, 1400));
    window->SetCardWidth(0);
    window->SetCardHeight(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->PrepareWorkArea();
    EXPECT_EQ(window->WorkSize(), QSizeF(600, 900));
}

TEST_F(VisualEditorWindow, ThePaletteAndTheRowsCarryTheToolsPicturesAsImgButtonsSays)
{
    for (const bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "img_buttons on" : "img_buttons off");
        IniWriteBool(QStringLiteral("main"), QStringLiteral("img_buttons"), pictures);
        auto window = Open(S("RECTANGLE=1-3,10%,10%,20%,20%,#FF0000\nFONT=Arial,12,,#000000\n"));
        for (int row : {int(kToolRectangle), int(kToolFont), int(kToolText), int(kToolVector)}) {
            QToolButton* button = window->ToolButton(row);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(!button->icon().isNull(), pictures) << row;
            EXPECT_EQ(button->toolButtonStyle(), pictures ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        }
        for (int k = 0; k < window->CommandList().count(); ++k)
            EXPECT_EQ(!window->CommandList().item(k)->icon().isNull(), pictures) << k;
        // Every row is 24 pixels high.
        EXPECT_EQ(window->CommandList().visualItemRect(window->CommandList().item(0)).height(), 24);
    }
}
