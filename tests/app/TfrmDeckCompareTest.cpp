// The deck comparison window: its columns' places and sizes, zooming, linked
// and single navigation, and how the main window switches it on and off.
#include "app/TfrmDeckCompare.h"
#include "app/TfrmMain.h"
#include "deck/TDeck.h"
#include "run/ScriptSession.h"
#include "shell/THeadlessHost.h"
#include "shell/THost.h"
#include "store/TDMData.h"
#include "support/ProgramFolderScope.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using TMove = TfrmDeckCompare::TMove;

// Two stores of three cards each, whose colours tell them apart: red is 60 times the card number,
// blue is 0 in the first store and 255 in the second. A pixel such as (120, 0, 255) thus proves
// that card 2 of the second store is shown.
class DeckCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentHost(&host);
        for (TDMData* store : {&first, &second}) {
            for (int num = 1; num <= 3; ++num) {
                QImage card(20, 30, QImage::Format_RGB32);
                card.fill(qRgb(num * 60, 0, store == &first ? 0 : 255));
                ASSERT_TRUE(store->StoreCard(num, card));
            }
            // Both stores start from card 1, which the navigation test counts from.
            store->FirstCard();
        }
    }
    // The host is a member of the fixture, so the global pointer to it is cleared before it is
    // destroyed.
    void TearDown() override { SetCurrentHost(nullptr); }

    ProgramFolderScope program;
    THeadlessHost host{nullptr};
    TDMData first;
    TDMData second;
};

TEST_F(DeckCompare, ColumnsStandSideBySideAtTheirCardsShape)
{
    TfrmDeckCompare window;
    EXPECT_EQ(window.windowTitle(), "Compare decks");
    window.AddView(first, 2.0);
    window.AddView(second, 1.5);
    ASSERT_EQ(window.ViewCount(), 2);
    // The second argument of AddView is height over width: a column 200 wide gets a picture 200 *
    // 2.0 = 400 high, the other one 200 * 1.5 = 300. The number line (17 high) and the button bar
    // (30 high) follow below, at 400 and 417.
    EXPECT_EQ(window.Picture(0)->geometry(), QRect(0, 0, 200, 400));
    EXPECT_EQ(window.Number(0)->geometry(), QRect(0, 400, 200, 17));
    EXPECT_EQ(window.Button(0, TMove::First)->parentWidget()->geometry(), QRect(0, 417, 200, 30));
    EXPECT_EQ(window.Picture(1)->geometry(), QRect(200, 0, 200, 300));
    EXPECT_EQ(window.Number(1)->text(), "1");
    EXPECT_EQ(window.Picture(1)->pixmap().toImage().pixel(5, 5), qRgb(60, 0, 255));
    window.ClearViews();
    EXPECT_EQ(window.ViewCount(), 0);
}

TEST_F(DeckCompare, ZoomingInAndOutComesBackAndMovesTheLaterColumns)
{
    TfrmDeckCompare window;
    window.AddView(first, 1.0);
    window.AddView(second, 1.0);
    // Each step is a factor of 1.1 from the starting width of 200: 220, 242, then back through 220
    // to exactly 200, with no rounding left over.
    const int widths[] = {220, 242, 220, 200};
    int step = 0;
    for (const bool in : {true, true, false, false}) {
        in ? window.ZoomIn() : window.ZoomOut();
        // The index is raised here, so the failure messages count the steps from 1.
        const int width = widths[step++];
        EXPECT_EQ(window.Picture(0)->size(), QSize(width, width)) << step;
        EXPECT_EQ(window.Number(0)->geometry(), QRect(0, width, width, 17)) << step;
        // The second column begins where the first one ends, so it has to shift with every zoom
        // step.
        EXPECT_EQ(window.Picture(1)->geometry(), QRect(width, 0, width, width)) << step;
        EXPECT_EQ(window.Button(1, TMove::Next)->parentWidget()->geometry(), QRect(width, width + 17, width, 30));
    }
}

TEST_F(DeckCompare, LinkedColumnsMoveTogetherAndSingleOnesAlone)
{
    TfrmDeckCompare window;
    window.AddView(first, 1.5);
    window.AddView(second, 1.5);
    EXPECT_TRUE(window.Linked());
    window.Button(0, TMove::Next)->click();
    EXPECT_EQ(first.CardNumber(), 2);
    EXPECT_EQ(second.CardNumber(), 2);
    EXPECT_EQ(window.Number(1)->text(), "2");
    // The link works from either column: Last in the second one takes the first store to card 3 as
    // well.
    window.Button(1, TMove::Last)->click();
    EXPECT_EQ(first.CardNumber(), 3);
    EXPECT_EQ(window.Number(0)->text(), "3");

    window.SetLinked(false);
    // Unlinked, both stores stand at card 3 from the step before; First moves only its own store,
    // to 1, and Prior then takes only the second from 3 to 2.
    window.Button(0, TMove::First)->click();
    EXPECT_EQ(first.CardNumber(), 1);
    EXPECT_EQ(second.CardNumber(), 3);
    window.Button(1, TMove::Prior)->click();
    EXPECT_EQ(first.CardNumber(), 1);
    EXPECT_EQ(second.CardNumber(), 2);
    EXPECT_EQ(window.Picture(1)->pixmap().toImage().pixel(5, 5), qRgb(120, 0, 255));
}

TEST_F(DeckCompare, ClosingTellsTheOwner)
{
    TfrmDeckCompare window;
    int closed = 0;
    window.SetOnClosed([&closed] { ++closed; });
    window.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_EQ(closed, 1);
}

// The deck comes from a script built in the main window, not from the fixture's stores. The folder
// scope is declared first so that it outlives the window.
TEST(MainWindowDeckCompare, CompSwitchesTheWindowAndStorageSlotsNameTheView)
{
    ProgramFolderScope program;
    TfrmMain window(true);
    window.SetEditorText(QStringLiteral("CARDS=3\nCARDSIZE=2.54,5.08\nDPI=30\n"));
    window.Action(QStringLiteral("actValidate"))->trigger();
    window.Action(QStringLiteral("actBuild"))->trigger();

    auto* comp = window.findChild<QPushButton*>(QStringLiteral("btnComp"));
    ASSERT_NE(comp, nullptr);
    comp->click();
    EXPECT_TRUE(window.DeckCompare());
    TfrmDeckCompare& compare = window.DeckCompareWindow();
    ASSERT_EQ(compare.ViewCount(), 1);
    // Cards twice as high as wide.
    EXPECT_EQ(compare.Picture(0)->size(), QSize(200, 400));
    EXPECT_EQ(compare.Number(0)->text(), "1");
    // Switching on again does not add a second column for the same deck.
    window.SetDeckCompare(true);
    EXPECT_EQ(compare.ViewCount(), 1);
    // Closing the window switches the comparison off.
    compare.reject();
    // The main window's state, its button and the columns must all follow when the comparison
    // window is closed from its own side.
    EXPECT_FALSE(window.DeckCompare());
    EXPECT_FALSE(comp->isChecked());
    EXPECT_EQ(compare.ViewCount(), 0);

    QCheckBox* view = nullptr;
    // The box is found by the start of its caption, because the number after it changes with the
    // selected storage.
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text().startsWith(QLatin1String("View ")))
            view = box;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), "View 1");
    window.SelectStorage(2);
    EXPECT_EQ(view->text(), "View 2");
    window.SelectStorage(1);
    EXPECT_EQ(view->text(), "View 1");
}

} // namespace
