// The symbol picker: the grid's characters, the preview and its steps, the
// text it inserts in each form, the remembered font, and its keys.
#include "editors/TfrmSymbol.h"
#include "toolkit/SymbolCodes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QTableWidget& Grid(TfrmSymbol& picker)
{
    return *picker.findChild<QTableWidget*>(QStringLiteral("stgSymbol"));
}

TEST(SymbolPicker, TheGridHoldsTheCodes32To255)
{
    TfrmSymbol picker(QStringLiteral("Arial"), 0);
    QTableWidget& grid = Grid(picker);
    ASSERT_EQ(grid.rowCount(), 14);
    ASSERT_EQ(grid.columnCount(), 16);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral(" "));
    EXPECT_EQ(grid.item(2, 1)->text(), QStringLiteral("A"));
    EXPECT_EQ(grid.item(6, 0)->text(), QStringLiteral("\u20AC"));  // 128
    EXPECT_EQ(grid.item(13, 15)->text(), QStringLiteral("\u00FF")); // 255
    // It opens on "A", with no result yet.
    EXPECT_EQ(picker.Preview(), QStringLiteral("A"));
    EXPECT_EQ(picker.SelectedCode(), 65);
    EXPECT_TRUE(picker.Result().isEmpty());
}

TEST(SymbolPicker, EachCellInsertsItsCharacterOrCode)
{
    const struct {
        int Row, Column;
        const char* Preview;
        const char* Symbol;
        const char* Code;
    } cases[] = {
        {2, 1, "A", "A", "\\65\\"},
        // "&" is one character in the preview and in the result.
        {0, 6, "&", "&", "\\38\\"},
        {0, 2, "\"", "\"", "\\34\\"},
        {0, 12, ",", ",", "\\44\\"},
        {1, 11, ";", ";", "\\59\\"},
        {6, 0, "\u20AC", "\u20AC", "\u20AC"},
        {7, 6, "\u2013", "\u2013", "\u2013"},
        {8, 7, "\u00A7", "\u00A7", "\\167\\"},
        {13, 15, "\u00FF", "\u00FF", "\\255\\"},
    };
    for (const auto& c : cases) {
        for (const int form : {0, 1}) {
            SCOPED_TRACE(std::string(c.Preview) + (form ? " code" : " symbol"));
            TfrmSymbol picker(QStringLiteral("Arial"), form);
            picker.SelectCell(c.Row, c.Column);
            EXPECT_EQ(picker.Preview(), QString::fromUtf8(c.Preview));
            picker.Insert();
            EXPECT_EQ(picker.result(), QDialog::Accepted);
            EXPECT_EQ(picker.Result(), QString::fromUtf8(form ? c.Code : c.Symbol));
            EXPECT_EQ(picker.Form(), form);
        }
    }
}

TEST(SymbolPicker, UpAndDownStepThroughTheCodesWithinTheGrid)
{
    TfrmSymbol picker(QString(), 0);
    picker.CharUp();
    EXPECT_EQ(picker.Preview(), QStringLiteral("B"));
    EXPECT_EQ(picker.SelectedCode(), 66);
    picker.CharDown();
    picker.CharDown();
    EXPECT_EQ(picker.Preview(), QStringLiteral("@"));
    // Not past the last code, nor below the space.
    picker.SelectCell(13, 15);
    picker.CharUp();
    EXPECT_EQ(picker.SelectedCode(), 255);
    picker.SelectCell(0, 0);
    picker.CharDown();
    EXPECT_EQ(picker.Preview(), QStringLiteral(" "));
    EXPECT_EQ(picker.SelectedCode(), 32);
    // Through the Windows-1252 characters by their codes.
    picker.SelectCell(5, 15); // 127
    picker.CharUp();
    EXPECT_EQ(picker.Preview(), QStringLiteral("\u20AC"));
    picker.CharUp();
    EXPECT_EQ(picker.Preview(), QStringLiteral("\u0081"));
}

TEST(SymbolPicker, TheFontIsTheRememberedOneWhenInstalled)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString installed = families.last();
    TfrmSymbol remembered(installed, 1);
    EXPECT_EQ(remembered.FontName(), installed);
    EXPECT_EQ(remembered.Form(), 1);
    // A font no longer installed: the first of the list.
    TfrmSymbol gone(QStringLiteral("No Such Font Qx"), 0);
    EXPECT_EQ(gone.FontName(), gone.findChild<QComboBox*>(QStringLiteral("edFont"))->itemText(0));
    // A choice of font goes to the grid and the preview.
    gone.SetFontName(installed);
    EXPECT_EQ(Grid(gone).font().family(), installed);
}

TEST(SymbolPicker, KeysMoveThroughTheGridAndInsert)
{
    TfrmSymbol picker(QStringLiteral("Arial"), 0);
    picker.show();
    picker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QTableWidget& grid = Grid(picker);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(picker.Preview(), QStringLiteral("R")); // 66 + 16
    // The form by its key, then Enter inserts.
    QTest::keyClick(picker.windowHandle(), Qt::Key_A, Qt::AltModifier);
    // A mnemonic clicks its button as an animated click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker.Form() == 1; }, 2000));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.Result(), QStringLiteral("\\82\\"));

    // Esc cancels: no result.
    TfrmSymbol cancelled(QStringLiteral("Arial"), 0);
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled.Result().isEmpty());
}

} // namespace
