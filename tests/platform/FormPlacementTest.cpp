/*
 * Checks where a form opens, given what was saved for it and which monitors exist now. Tests store
 * a placement under one section name and read it back with a default size, a default maximized
 * flag, the primary screen and a list of monitor areas. The areas are passed in, so no real screen
 * is needed.
 */
#include "platform/FormPlacement.h"
#include "platform/IniAccess.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>

namespace {

const QRect primary(0, 0, 1920, 1080);

class FormPlacementTest : public ::testing::Test {
protected:
    void store(int left, int top, int width, int height, bool maximized = false)
    {
        SaveFormPlacementKeys("form_hlp", TFormPlacement{QRect(left, top, width, height), maximized});
    }

    ProgramFolderScope m_folder;
};

TEST_F(FormPlacementTest, NothingStoredOpensCentredWithTheDefaultSize)
{
    const TFormPlacement p = StoredFormPlacement("form_hlp", 800, 400, true, primary, {primary});
    // Centred on the primary screen: (1920 - 800) / 2 = 560 and (1080 - 400) / 2 = 340.
    EXPECT_EQ(p.Bounds, QRect(560, 340, 800, 400));
    EXPECT_TRUE(p.Maximized);
}

TEST_F(FormPlacementTest, AStoredPlacementOnAMonitorIsKept)
{
    store(100, 50, 640, 480, true);
    EXPECT_EQ(IniReadInt("form_hlp", "win_left", 0), 100);
    const TFormPlacement p = StoredFormPlacement("form_hlp", 800, 400, false, primary, {primary});
    EXPECT_EQ(p.Bounds, QRect(100, 50, 640, 480));
    EXPECT_TRUE(p.Maximized);
}

TEST_F(FormPlacementTest, APlacementOnAMonitorThatIsGoneIsCentredWithItsSize)
{
    // Stored while a second monitor stood to the left of the primary one.
    store(-1500, 100, 640, 480);
    const TFormPlacement p = StoredFormPlacement("form_hlp", 800, 400, false, primary, {primary});
    // The size is the stored one, while the corner is that of the default size, 560 and 340 as
    // above.
    EXPECT_EQ(p.Bounds, QRect(560, 340, 640, 480));
    // Within the primary screen's size but where no monitor is now.
    store(1200, 100, 640, 480);
    // Left 1200 fits the primary width of 1920, but the only monitor ends at 1000.
    EXPECT_EQ(StoredFormPlacement("form_hlp", 800, 400, false, primary, {QRect(0, 0, 1000, 1000)}).Bounds,
        QRect(560, 340, 640, 480));
}

TEST_F(FormPlacementTest, APlacementOffThePrimaryScreenIsRefused)
{
    const QRect right(1920, 0, 1920, 1080);
    store(2500, 100, 640, 480);
    // Beyond the primary screen's width, even on a monitor.
    EXPECT_EQ(StoredFormPlacement("form_hlp", 800, 400, false, primary, {primary, right}).Bounds,
        QRect(560, 340, 640, 480));
    // Top 1200 lies below the primary height of 1080.
    store(100, 1200, 640, 480);
    EXPECT_EQ(StoredFormPlacement("form_hlp", 800, 400, false, primary, {primary}).Bounds.topLeft(), QPoint(560, 340));
}

} // namespace
