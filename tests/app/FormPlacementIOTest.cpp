/*
 * Checks that SaveFormPlacement stores a window's geometry in the named ini section, that
 * LoadFormPlacement gives it to another window, and that the passed size and maximized state apply
 * when that section holds nothing.
 */
#include "app/FormPlacementIO.h"
#include "platform/IniAccess.h"
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>
#include <QWidget>

namespace {

TEST(FormPlacementIO, AWindowOpensWhereItWasClosed)
{
    ProgramFolderScope folder;
    QWidget closed;
    closed.setGeometry(120, 80, 500, 300);
    SaveFormPlacement(closed, "form_log");
    EXPECT_EQ(IniReadInt("form_log", "win_width", 0), 500);
    // The fallback is true, so reading false proves that the value was written.
    EXPECT_FALSE(IniReadBool("form_log", "maximized", true));

    QWidget opened;
    LoadFormPlacement(opened, "form_log", 800, 400, false);
    EXPECT_EQ(opened.geometry(), QRect(120, 80, 500, 300));
    EXPECT_FALSE(opened.windowState() & Qt::WindowMaximized);
}

TEST(FormPlacementIO, DefaultsWhenNothingIsStored)
{
    ProgramFolderScope folder;
    QWidget window;
    LoadFormPlacement(window, "form_new", 800, 400, true);
    EXPECT_EQ(window.size(), QSize(800, 400));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

} // namespace
