// Editing in the visual editor's window as a user edits: the mouse with the
// grid and Shift, the nudge keys, the wheel's zoom, undo and redo keys, the
// command list's buttons, groups, cards, frames and the properties dialog;
// after each, the section the window gives back.
#include "VisualEditorFixture.h"

#include "editors/TLayeredView.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmVisualData.h"
#include "editors/TfrmVisualWizard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// At the size Show insists on, one percent is 6 work pixels across and 9 down. The mouse positions
// and the expected percentages in the tests below are worked out from these two figures.
class VisualEditing : public VisualEditorWindow {
protected:
    // The window shown at 600 x 900 work pixels (a card of 6 x 9 units
    // fits at 100 pixels a unit), active for its keys.
    std::unique_ptr<TfrmVisual> Show(const QString& section, const QString& header = kHeader)
    {
        auto window = Open(section, QSize(1600, 1400), header);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Positions in the tests are plain work pixels, so a different size would make later
        // failures hard to explain. This one names the cause.
        EXPECT_EQ(window->WorkSize(), QSizeF(600, 900));
        return window;
    }

    static void SetSteps(TfrmVisual& window, const char* name, const QString& steps)
    {
        auto* box = window.findChild<QLineEdit*>(QLatin1String(name));
        box->selectAll();
        QTest::keyClicks(box, steps);
        // Return makes the window take the typed value; the tests read the model and the messages
        // right after it.
        QTest::keyClick(box, Qt::Key_Return);
    }

    // A press at from, the mouse moved to to with the button held (and the
    // modifiers), and the release: work pixels.
    static void Drag(TfrmVisual& window, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        TLayeredView& view = window.WorkView();
        // The tests speak in work pixels, while mouse events need viewport positions, so both ends
        // are converted before the press can change anything in the view.
        const QPoint a = view.mapFromScene(from);
        const QPoint b = view.mapFromScene(to);
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, a);
        for (int step = 1; step <= 4; ++step) {
            // The multiplication comes before the division, so the fourth step lands exactly on
            // the end point. The steps in between let the view see a movement and not one jump.
            const QPoint at = a + (b - a) * step / 4;
            // The event is built by hand to carry the held left button and the modifiers. The
            // button that changed is given as none, as Qt expects for a move.
            QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            QApplication::sendEvent(view.viewport(), &move);
        }
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, b);
    }

    static void Wheel(TfrmVisual& window, int delta, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* viewport = window.WorkView().viewport();
        const QPointF at(50, 50);
        // A delta of 120 is one notch of an ordinary wheel, positive when turned away from the
        // user.
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    static void Click(TfrmVisual& window, const char* name)
    {
        auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
        // The check leaves this helper alone, so the calling test goes on after a missing button,
        // without the click.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

TEST_F(VisualEditing, ADragSnapsToTheGridStepAndShiftMakesASquare)
{
    auto window = Show(S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"));
    // The value is the number of steps across the card, not their size: 600 / 10 gives 60 pixels,
    // and 900 / 10 gives 90 pixels down.
    SetSteps(*window, "edtStepHGrid", S("10"));
    SetSteps(*window, "edtStepVGrid", S("10"));
    QTest::mouseClick(window->findChild<QCheckBox*>(S("cboSnapPosiAll")), Qt::LeftButton);
    // From 60,90 by 47,38 pixels: left 107 lies between the steps 60 and
    // 120 and lands on 120; top 128 lands on 90.
    Drag(*window, QPointF(100, 120), QPointF(147, 158));
    // Left 120 of 600 is 20% and top 90 of 900 is 10%. The snap setting is kept in the section as
    // a mark in the comment line above the object.
    EXPECT_EQ(window->SaveVisualSection(), S(";Rectangle(snap)\nRECTANGLE=1-3,20%,10%,20%,10%,#FF0000\n"));
    // Shift while the bottom-right handle is dragged to 80 x 50 pixels more
    // than the place: the width is taken for the height too.
    Drag(*window, QPointF(240, 180), QPointF(300, 190), Qt::ShiftModifier);
    // The rectangle is 120 pixels wide and the pointer goes 60 further right, which makes 180, or
    // 30% of 600. Shift sets the height to the same 180 pixels, which is 20% of 900, whatever the
    // 10 pixels of downward movement would have given.
    EXPECT_EQ(window->SaveVisualSection(), S(";Rectangle(snap)\nRECTANGLE=1-3,20%,10%,30%,20%,#FF0000\n"));
}

TEST_F(VisualEditing, ASizeGridDragSnapsTheSizeAndAStepOfZeroIsRefused)
{
    auto window = Show(S("ELLIPSE=1-3,0%,0%,{37/6}%,10%,#0000FF\n"));
    // Here 600 / 60 and 900 / 90 both give a step of 10 pixels.
    SetSteps(*window, "edtStepHGrid", S("60"));
    SetSteps(*window, "edtStepVGrid", S("90"));
    QTest::mouseClick(window->findChild<QCheckBox*>(S("cboSnapSize")), Qt::LeftButton);
    // 37 pixels wide on a 10-pixel grid: 40 at the first step of a move.
    Drag(*window, QPointF(18, 45), QPointF(118, 45));
    // The pointer moves 100 pixels, and 100 of 600 is 50/3 percent; the left edge isn't snapped.
    // The width goes from 37 to 40 pixels, which is 400/60 percent. Values that don't come out
    // even are written as expressions, so nothing is lost by rounding.
    EXPECT_EQ(window->SaveVisualSection(), S(";Ellipse(size)\nELLIPSE=1-3,{50/3}%,0%,{400/60}%,10%,#0000FF\n"));
    SetSteps(*window, "edtStepHGrid", S("0"));
    EXPECT_EQ(said, QStringList{S("The grid's steps must be greater than 0 and at most 1000 <0>")});
    // The edit goes back to the last accepted value, so what is shown and what is used stay the
    // same.
    EXPECT_EQ(window->findChild<QLineEdit*>(S("edtStepHGrid"))->text(), S("60"));
    // A grid too fine is refused alike, and the shown grid stays as it was.
    window->findChild<QCheckBox*>(S("cboShowGrid"))->setChecked(true);
    SetSteps(*window, "edtStepVGrid", S("1e9"));
    // Messages add up over the test, so this is the second. Reading it with value gives an empty
    // string if it is missing, where an index would run past the end.
    EXPECT_EQ(said.value(1), S("The grid's steps must be greater than 0 and at most 1000 <1e9>"));
    EXPECT_EQ(window->findChild<QLineEdit*>(S("edtStepVGrid"))->text(), S("90"));
    EXPECT_EQ(window->Model().Card().VSteps, 90);
}

TEST_F(VisualEditing, NudgeKeysMoveTheFrameAndItsObjectsAndUndoTakesADragBack)
{
    auto window = Show(S("<BOX>=10%,10%,20%,10%\n"
                         "RECTANGLE=1-3,<BOX>,#FF0000\n"
                         "ELLIPSE=1-3,<BOX>,#0000FF\n"
                         "LINE=1-3,50%,50%,90%,90%,#000000\n"));
    TLayeredView& view = window->WorkView();
    // The ellipse lies on top: a click selects it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(100, 120)));
    // The steps below rely on the ellipse being the selected object, so there is no point in going
    // on without it.
    ASSERT_EQ(window->CommandList().currentRow(), 1);
    // The rectangle is measured because it isn't the selected object: it can move only through the
    // frame it shares with the ellipse.
    const QRectF before = view.LayerPlace(window->Model().Objects()[0].Id);
    for (int k = 0; k < 6; ++k)
        QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Down);
    // A key press moves by one pixel. Six to the right are 6 / 600 = 1%, so 10% becomes 11%. One
    // down is 1 / 900 = 1/9 of a percent, so 10% becomes 91/9. The change is written to the
    // frame's definition, not to the objects that use it.
    EXPECT_EQ(window->SaveVisualSection().section(u'\n', 0, 0), S("<BOX>=11%,{91/9}%,20%,10%"));
    EXPECT_NEAR(view.LayerPlace(window->Model().Objects()[0].Id).left(), before.left() + 6, 1e-6)
        << "the rectangle on the same frame moved with it";
    // Undo knows no nudge; a drag of the line is a step.
    const QString nudged = window->SaveVisualSection();
    // The line runs from 300,450 to 540,810, so the press at 420,630 hits its middle. The 60
    // pixels to the right are 10%, which moves both ends, from 50% to 60% and from 90% to 100%.
    Drag(*window, QPointF(420, 630), QPointF(480, 630));
    EXPECT_NE(window->SaveVisualSection(), nudged);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->SaveVisualSection(), nudged);
    // Redo puts the drag back on top of the nudges.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(window->SaveVisualSection().contains(S("LINE=1-3,60%,50%,100%,90%,#000000")))
        << Str(window->SaveVisualSection());
}

TEST_F(VisualEditing, TheWheelZoomsByATenthBetweenItsLimitsAndCtrlStepsTheCards)
{
    auto window = Show(S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"));
    EXPECT_EQ(window->Zoom(), 1);
    Wheel(*window, 120);
    EXPECT_NEAR(window->Zoom(), 1.1, 1e-12);
    // The bar counts in tenths, so a scale of 1.1 is position 11.
    EXPECT_EQ(window->ZoomPosition(), 11);
    // Far more notches than needed, so that the lower limit of 0.2 is what stops the zoom.
    for (int k = 0; k < 40; ++k)
        Wheel(*window, -120);
    EXPECT_NEAR(window->Zoom(), 0.2, 1e-12);
    EXPECT_EQ(window->ZoomPosition(), 2);
    Wheel(*window, 120);
    EXPECT_NEAR(window->Zoom(), 0.22, 1e-12) << "the scale snaps to tenths only when the bar moves";
    // The scale of 0.22 would be 2.2 on the bar, which holds whole tenths and stays at 2.
    EXPECT_EQ(window->ZoomPosition(), 2);
    // From 0.22 it takes about 41 notches of a tenth to pass 10, so 60 are sure to meet the upper
    // limit.
    for (int k = 0; k < 60; ++k)
        Wheel(*window, 120);
    EXPECT_NEAR(window->Zoom(), 10, 1e-12);
    EXPECT_EQ(window->ZoomPosition(), 100);
    Click(*window, "btnViewAll");
    EXPECT_EQ(window->Zoom(), 1);
    // With Ctrl the wheel turns cards instead of zooming: towards the user is the next card, away
    // is the one before.
    Wheel(*window, -120, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentCard(), 2);
    Wheel(*window, 120, Qt::ControlModifier);
    Wheel(*window, 120, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentCard(), 1) << "no card before the first";
}

TEST_F(VisualEditing, CardsAddedAndDeletedByTheirButtonsCarryTheVisibilityStrings)
{
    auto window = Show(S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"
                         "ELLIPSE=2,10%,30%,20%,10%,#0000FF\n"));
    Click(*window, "btnCardAdd");
    EXPECT_EQ(window->CardCount(), 4);
    EXPECT_EQ(window->findChild<QLabel*>(S("labCard"))->text(), S("1 / 4"));
    // The new card shows both objects, though the ellipse was on card 2 alone and is not on card
    // 1, the current one. Its cards now have a gap, so the range is written as a quoted list.
    EXPECT_EQ(window->SaveVisualSection(), S("RECTANGLE=1-4,10%,10%,20%,10%,#FF0000\n"
                                             "ELLIPSE=\"2,4\",10%,30%,20%,10%,#0000FF\n"));
    // Card 2 of 4: the ellipse unchecked there.
    Click(*window, "btnNext");
    QListWidget& rows = window->CommandList();
    ASSERT_EQ(rows.item(1)->checkState(), Qt::Checked);
    const QRect mark = rows.visualItemRect(rows.item(1));
    // The check mark sits at the left end of the row, so the click goes 10 pixels in and not to
    // the middle, which would hit the text.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, QPoint(mark.left() + 10, mark.center().y()));
    EXPECT_EQ(rows.item(1)->checkState(), Qt::Unchecked);
    // The mask has one character for each card. It stood at 0101 for cards 2 and 4, and unchecking
    // the ellipse on card 2 clears the second character.
    EXPECT_EQ(window->Model().Objects()[1].CardMask, S("0001"));
    Click(*window, "btnLast");
    Click(*window, "btnCardDel");
    EXPECT_EQ(window->CurrentCard(), 3);
    // Deleting card 4 drops the last character of 0001. The ellipse is then on no card, which is
    // written as the range -1 so that the object itself stays in the section.
    EXPECT_EQ(window->SaveVisualSection(), S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"
                                             "ELLIPSE=-1,10%,30%,20%,10%,#0000FF\n"));
    Click(*window, "btnCardDel");
    Click(*window, "btnCardDel");
    EXPECT_EQ(window->CardCount(), 1);
    // This deletion finds one card left and is refused with a message, so the deck can't become
    // empty.
    Click(*window, "btnCardDel");
    EXPECT_EQ(said, QStringList{S("You can't delete the last card")});
}

TEST_F(VisualEditing, ALabelsRangeKeepsItsMarkWithAMessage)
{
    auto window = Show(S("ELLIPSE=LABELRANGE([KIND],A),10%,30%,20%,10%,#0000FF\n"));
    QListWidget& rows = window->CommandList();
    const QRect mark = rows.visualItemRect(rows.item(0));
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, QPoint(mark.left() + 10, mark.center().y()));
    // The label's values decide where this object is shown, so there is no card mask for the click
    // to change and the mark stays as it was.
    EXPECT_EQ(rows.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(said, QStringList{S("There is a LABELRANGE function that defines if a directive is visible or not.")});
}

TEST_F(VisualEditing, RowButtonsReorderDuplicateAndDelete)
{
    // The label has three values, so the range 1-{(PIC)} in the section works out as 1-3.
    const QString header = S("CARDS=3\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\n[PIC]=a.png|b.png|c.png\n");
    auto window = Show(S("IMAGE=\"1-{(PIC)}\",[PIC],10%,10%,20%,20%\n"
                         "RECTANGLE=1-3,50%,10%,20%,10%,#FF0000\n"
                         "ELLIPSE=1-3,50%,30%,20%,10%,#0000FF\n"),
                       header);
    QListWidget& rows = window->CommandList();
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.item(0)).center());
    Click(*window, "btnObjectDup");
    EXPECT_EQ(rows.count(), 4);
    // The copy is put last and has its range written out as 1-3, while its file name still refers
    // to the label.
    EXPECT_TRUE(window->SaveVisualSection().endsWith(S("IMAGE=1-3,[PIC],10%,10%,20%,20%\n")))
        << Str(window->SaveVisualSection());
    // The ellipse first, then dropped to the end again.
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.item(2)).center());
    Click(*window, "btnCmdMoveFirst");
    EXPECT_EQ(rows.currentRow(), 0);
    EXPECT_TRUE(window->SaveVisualSection().startsWith(S("ELLIPSE=")));
    // The rows are now ellipse, image, rectangle and the image's copy, so the move to the end
    // takes the ellipse from row 0 to row 3.
    Click(*window, "btnCmdMovePDown");
    EXPECT_EQ(rows.currentRow(), 3);
    EXPECT_TRUE(window->SaveVisualSection().endsWith(S("ELLIPSE=1-3,50%,30%,20%,10%,#0000FF\n")));
    // The answer has to be set before the click, because the question is asked while the click is
    // being handled.
    answer = QMessageBox::Yes;
    Click(*window, "btnObjectDel");
    EXPECT_EQ(asked, QStringList{S("Are you sure?")});
    EXPECT_EQ(rows.count(), 3);
    EXPECT_FALSE(window->SaveVisualSection().contains(S("ELLIPSE")));
}

TEST_F(VisualEditing, GroupsByTheirKeysAlignAndOneUndoTakesTheAlignmentBack)
{
    auto window = Show(S("RECTANGLE=1-3,10%,10%,10%,10%,#FF0000\n"
                         "RECTANGLE=1-3,30%,20%,10%,10%,#00FF00\n"
                         "RECTANGLE=1-3,50%,30%,10%,10%,#0000FF\n"));
    // G1a puts all three in group "One".
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(window->CommandList().item(0)->text(), S("[One]Rectangle"));
    TLayeredView& view = window->WorkView();
    // The third rectangle covers 300 to 360 across and 270 to 360 down, so this point selects it
    // and neither of the others.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(330, 300)));
    ASSERT_NE(window->SelectedObject(), 0);
    // The tops stand at 10%, 20% and 30%. Aligning the group upwards takes them all to the
    // highest, so the first stays and the other two move, while the left edges are left alone.
    QTest::keyClick(window.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(window->SaveVisualSection(), S(";[One]Rectangle\nRECTANGLE=1-3,10%,10%,10%,10%,#FF0000\n"
                                             ";[One]Rectangle\nRECTANGLE=1-3,30%,10%,10%,10%,#00FF00\n"
                                             ";[One]Rectangle\nRECTANGLE=1-3,50%,10%,10%,10%,#0000FF\n"));
    EXPECT_EQ(window->SelectedObject(), window->Model().Objects()[2].Id) << "selected again";
    // Two moved, one step: one click of Undo puts both back.
    Click(*window, "btnUndo");
    EXPECT_TRUE(window->SaveVisualSection().contains(S("50%,30%")));
    EXPECT_TRUE(window->SaveVisualSection().contains(S("30%,20%")));
    // G1 on the selected object takes it out of the group.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(QPointF(70, 100)));
    // The click just before lies in the first rectangle, which covers 60 to 120 across and 90 to
    // 180 down, so it is that object which leaves the group.
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(window->CommandList().item(0)->text(), S("Rectangle"));
}

TEST_F(VisualEditing, ThePropertiesDialogSetsTheCommentGroupAndLock)
{
    auto window = Show(S(";kept note\n;Title\nTEXT=1-3,\"Hi\",10%,10%,50%,10%\n"));
    bool shown = false;
    // This function runs in place of showing the dialog, so the test fills in the fields and
    // nothing waits for a user.
    window->SetRunDialog([&](QDialog& dialog) {
        auto& data = static_cast<TfrmVisualData&>(dialog);
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), S("Object properties"));
        // Of the two comment lines above the object, the one directly before it is its caption;
        // the other is kept as a note.
        EXPECT_EQ(data.Comment(), S("Title"));
        dialog.findChild<QLineEdit*>(S("edtComment"))->setText(S("Name"));
        dialog.findChild<QComboBox*>(S("cboGroup"))->setCurrentText(S("Top"));
        dialog.findChild<QCheckBox*>(S("chkLocked"))->setChecked(true);
        // Pressing the real button runs the dialog's own handling of the fields. The value
        // returned after it tells the editor that the user confirmed.
        QTest::mouseClick(dialog.findChild<QPushButton*>(S("bntConfirm")), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    QListWidget& rows = window->CommandList();
    const QPoint row = rows.visualItemRect(rows.item(0)).center();
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(rows.viewport(), Qt::LeftButton, {}, row);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows.item(0)->text(), S("[Top]Name(locked)"));
    // The marks are split over the two comment lines: the group goes in front of the first, and
    // the lock goes behind the caption.
    EXPECT_EQ(window->SaveVisualSection(), S(";[Top]kept note\n;Name(locked)\nTEXT=1-3,\"Hi\",10%,10%,50%,10%\n"));
    EXPECT_EQ(window->SelectedObject(), 0) << "a locked object is not selected";
}

TEST_F(VisualEditing, TheFramesTabAddsAFrameAndDraggingItMovesItsObjects)
{
    auto window = Show(S("<BOX>=10%,10%,20%,10%\nRECTANGLE=1-3,<BOX>,#FF0000\n"));
    window->findChild<QTabWidget*>()->setCurrentIndex(1);
    QListWidget& frames = window->FrameList();
    ASSERT_EQ(frames.count(), 1);
    Click(*window, "btnFrameAdd");
    EXPECT_EQ(frames.item(1)->text(), S("FRAME1"));
    QTest::mouseClick(frames.viewport(), Qt::LeftButton, {}, frames.visualItemRect(frames.item(0)).center());
    EXPECT_EQ(window->SelectedFrame(), 0);
    // The frame covers 60 to 180 across and 90 to 180 down, so the press falls inside it. Moving
    // 60 right and 90 down adds 10% each way, giving 20%,20%.
    Drag(*window, QPointF(100, 120), QPointF(160, 210));
    // The new frame covers the whole card and is written ahead of BOX, although it is listed after
    // it. The rectangle's line is unchanged, since it names the frame and doesn't hold a place of
    // its own.
    EXPECT_EQ(window->SaveVisualSection(), S("<FRAME1>=0%,0%,100%,100%\n<BOX>=20%,20%,20%,10%\nRECTANGLE=1-3,<BOX>,#FF0000\n"));
}

TEST_F(VisualEditing, ModifyObjectOpensTheWizardOnTheRightClickedObject)
{
    auto window = Show(S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"));
    TLayeredView& view = window->WorkView();
    // A right click selects the object; without a wizard nothing opens.
    const QPoint at = view.mapFromScene(QPointF(100, 120));
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_EQ(window->SelectedObject(), 1);
    // With a wizard: its text is the object's, one undo step.
    window->SetObjectWizard([](TfrmVisual& editor, int id) {
        // The text is the object's parameters without the directive's name, and it differs from
        // the old one in the colour alone.
        editor.RenderObjectFromParameters(id, S("1-3,10%,10%,20%,10%,#00FF00"));
    });
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->SaveVisualSection(), S("RECTANGLE=1-3,10%,10%,20%,10%,#00FF00\n"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->SaveVisualSection(), S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n"));
}

namespace {

// The directive wizard run on the object by "Modify object": drive plays the
// user in it once it is up.
class VisualWizard : public VisualEditing {
protected:
    void Install(TfrmVisual& window, std::function<void(TfrmWizKey&)> drive)
    {
        // Unlike the dialogs answered by SetRunDialog, the wizard is really shown and run here, so
        // its keys and buttons work as they do for a user.
        services.RunWindow = [this, drive](QDialog& dialog) {
            auto* wizard = dynamic_cast<TfrmWizKey*>(&dialog);
            if (!wizard) {
                ADD_FAILURE() << "only the wizard opens";
                return int(QDialog::Rejected);
            }
            // The timer is set before exec starts the wizard's event loop and fires inside it,
            // which is the one time the test can act on an open modal dialog. With the wizard as
            // its context, it is dropped if the wizard goes first.
            QTimer::singleShot(0, wizard, [this, wizard, drive] {
                opened = wizard->windowTitle();
                for (const QLineEdit* edit : wizard->Edits())
                    edits << edit->text();
                drive(*wizard);
                // exec returns only when the wizard closes, so closing it here makes a forgotten
                // Confirm or Cancel a failure and not a test that hangs.
                if (wizard->isVisible()) {
                    ADD_FAILURE() << "the wizard stayed open";
                    wizard->Cancel();
                }
            });
            return wizard->exec();
        };
        window.SetObjectWizard([this](TfrmVisual& editor, int id) { ModifyVisualObjectInWizard(editor, id, services); });
    }

    // The edit holding text, typed over key by key.
    static void TypeOver(TfrmWizKey& wizard, const QString& text, const QString& typed)
    {
        for (QLineEdit* edit : wizard.Edits())
            if (edit->text() == text) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, typed);
                return;
            }
        // Without this a wrong text would type nothing, and the test would fail later for no
        // visible reason.
        ADD_FAILURE() << "no edit holds " << text.toStdString();
    }

    TWizardServices services;
    QString opened;
    // The texts are added on each run of the wizard, so a test that runs it more than once has to
    // clear the list in between.
    QStringList edits;
};

} // namespace

TEST_F(VisualWizard, ModifyObjectEditsTheObjectsLineInTheWizard)
{
    const QString before = S("RECTANGLE=1-3,10%,10%,20%,10%,#FF0000\n");
    const QString after = S("RECTANGLE=1-3,10%,10%,20%,10%,#00FF00\n");
    // Real-time update, and how the wizard ends: what the section holds
    // while the new colour is typed, and after.
    const struct {
        bool RealTime;
        bool Confirm;
        // These refer to the two strings above, which outlive the table.
        const QString& Live;
        const QString& Final;
    } cases[] = {
        {true, true, after, after},
        {true, false, after, before},
        {false, true, before, after},
        {false, false, before, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "real time " << c.RealTime << ", confirm " << c.Confirm);
        auto window = Show(before);
        auto* realTime = window->findChild<QCheckBox*>(QStringLiteral("cboVisualUpdate"));
        // A click toggles the box, so it is made only when the box doesn't already have the state
        // this case needs.
        if (realTime->isChecked() != c.RealTime)
            QTest::mouseClick(realTime, Qt::LeftButton);
        QString live;
        edits.clear();
        Install(*window, [&](TfrmWizKey& wizard) {
            TypeOver(wizard, S("#FF0000"), S("#00FF00"));
            // The section is read while the wizard is still open, so it shows whether typing alone
            // reaches the object.
            live = window->SaveVisualSection();
            QTest::keyClick(&wizard, c.Confirm ? Qt::Key_Return : Qt::Key_Escape);
        });
        window->CommandList().setCurrentRow(0);
        // The click returns only after the wizard has closed, so the variables filled in by the
        // driver are ready to be checked.
        Click(*window, "btnObjectMod");
        EXPECT_EQ(opened, S("RECTANGLE"));
        EXPECT_EQ(edits.mid(0, 6), (QStringList{"1-3", "10%", "10%", "20%", "10%", "#FF0000"}));
        EXPECT_EQ(live, c.Live);
        EXPECT_EQ(window->SaveVisualSection(), c.Final);
        // The whole session is one step to undo.
        window->activateWindow();
        // The wizard was the active window until it closed, and the editor has to be active again
        // before it gets the undo key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        // After a confirmed change the undo has to take back everything typed in one go. After a
        // cancelled one the section is already as before and must stay so.
        EXPECT_EQ(window->SaveVisualSection(), before);
    }
}

TEST_F(VisualWizard, AnObjectsLabelRangeKeepsItsValueThroughTheWizard)
{
    auto window = Show(S("; a blue leaf\nELLIPSE=LABELRANGE([KIND],A),10%,30%,20%,10%,#0000FF  ;; kept\n"));
    Install(*window, [](TfrmWizKey& wizard) {
        TypeOver(wizard, S("#0000FF"), S("#FFFF00"));
        QTest::keyClick(&wizard, Qt::Key_Return);
    });
    window->CommandList().setCurrentRow(0);
    Click(*window, "btnObjectMod");
    // The wizard edits the range without its value; the object keeps it,
    // its caption and its inline comment.
    EXPECT_EQ(edits.value(0), S("LABELRANGE([KIND])"));
    // The whole section is compared, down to the two spaces before the inline comment: the colour
    // is the single difference, and the value A is back in its place behind the label.
    EXPECT_EQ(window->SaveVisualSection(),
              S("; a blue leaf\nELLIPSE=LABELRANGE([KIND],A),10%,30%,20%,10%,#FFFF00  ;; kept\n"));
}

TEST_F(VisualEditing, TheLabelAndFrameButtonsOpenTheirPickers)
{
    auto window = Show(S("<BOX>=10%,10%,20%,10%\n<TOP>=0%,0%,100%,20%\nIMAGE=1-3,\"a.png\",<BOX>\n"),
                       kHeader + S("[PIC]=a.png|b.png|c.png\n"));
    QListWidget& rows = window->CommandList();
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, rows.visualItemRect(rows.item(0)).center());
    auto* labelButton = window->findChild<QPushButton*>(QStringLiteral("btnLabNam"));
    ASSERT_TRUE(labelButton->isVisible());
    EXPECT_EQ(labelButton->text(), S("Image"));

    // What each picker showed, and the name the user picks in it (none:
    // Cancel).
    QString title;
    QStringList items;
    QString shown;
    // It starts as true so that the checks for false below can pass only if a picker was opened
    // and hid the button.
    bool tags = true;
    QString pick;
    window->SetRunDialog([&](QDialog& dialog) {
        auto* picker = dynamic_cast<TfrmLabel*>(&dialog);
        if (!picker) {
            ADD_FAILURE() << "only the picker opens";
            return int(QDialog::Rejected);
        }
        title = picker->windowTitle();
        auto* list = picker->findChild<QListWidget*>(QStringLiteral("lboLabels"));
        items.clear();
        for (int k = 0; k < list->count(); ++k)
            items << list->item(k)->text();
        shown = picker->ShownValue();
        // This asks whether the button would be seen if the picker were shown. isVisible would be
        // false for any button of a dialog that isn't on screen.
        tags = picker->findChild<QPushButton*>(QStringLiteral("btnInsertTags"))->isVisibleTo(picker);
        // The same function answers both pickers, and an empty name makes it play the user who
        // cancels.
        if (pick.isEmpty()) {
            picker->findChild<QPushButton*>(QStringLiteral("bntCancel"))->click();
            return int(QDialog::Rejected);
        }
        picker->SelectItem(pick);
        picker->findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
        return int(QDialog::Accepted);
    });
    const QString section = window->SaveVisualSection();
    QTest::mouseClick(labelButton, Qt::LeftButton);
    EXPECT_EQ(title, S("Insert label"));
    // This test adds [PIC] to the header, so [KIND] comes from the fixture's own.
    EXPECT_EQ(items, (QStringList{"[KIND]", "[PIC]"}));
    EXPECT_FALSE(tags);
    EXPECT_EQ(window->SaveVisualSection(), section) << "Cancel changes nothing";
    pick = S("[PIC]");
    QTest::mouseClick(labelButton, Qt::LeftButton);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboLabNam"))->currentText(), S("[PIC]"));
    const QString labelled = window->SaveVisualSection();
    // The label takes the place of the quoted file name, and the frame behind it is untouched.
    EXPECT_TRUE(labelled.contains(S(",[PIC],<BOX>\n"))) << labelled.toStdString();
    // The frame picker lists the deck's frames with their places, the
    // object's own chosen.
    pick = S("<TOP>");
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnFrame")), Qt::LeftButton);
    EXPECT_EQ(title, S("Insert frame"));
    EXPECT_EQ(items, (QStringList{"<BOX>", "<TOP>"}));
    EXPECT_FALSE(shown.isEmpty()) << "<BOX> is preselected with its place";
    EXPECT_FALSE(tags);
    QString framed = labelled;
    // The line end in the searched text matters: BOX also opens its own definition, where an
    // equals sign follows, so only the object's reference is replaced.
    framed.replace(S("<BOX>\n"), S("<TOP>\n"));
    EXPECT_EQ(window->SaveVisualSection(), framed);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("cboFrame"))->currentText(), S("TOP"));
}
