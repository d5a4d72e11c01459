// The gradient builder driven through its controls: an expression loaded,
// changed with the buttons and built back, the random options, the preview.
#include "editors/TfrmGradient.h"
#include "support/TextHelpers.h"
#include "toolkit/ColorTimeGeometry.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test opens its own window, works the controls found by object name and compares the
// expression text that comes back from GetGradient or Result. An expression lists its colours from
// the end colour to the start colour, then an optional @ with a number, so the expected strings
// are read right to left to follow the window from start to end. The picker callback stands in for
// the colour dialog, which lets the tests run without a user.
template <typename T>
T* Child(QWidget& window, const char* name)
{
    // The ASSERT macros need a void function, so a wrong name or type is recorded here, with the
    // name, and the test goes on.
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget& window, const char* name)
{
    QTest::mouseClick(Child<QPushButton>(window, name), Qt::LeftButton);
}

TEST(GradientBuilder, LoadsBuildsAndReverses)
{
    TfrmGradient builder;
    // It opens on red to blue, so the preview is never empty.
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#FF0000@0"));
    // The last colour, #FF0000, becomes the start and the first, #0000FF, the end; the list holds
    // the two between them in start-to-end order, #00FF00 then #FFFF00.
    builder.SetGradient(QStringLiteral("#0000FF#FFFF00#00FF00#FF0000@90"));
    EXPECT_EQ(Child<QPushButton>(builder, "btnPickStart")->text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(Child<QPushButton>(builder, "btnPickEnd")->text(), QStringLiteral("#0000FF"));
    QListWidget* list = Child<QListWidget>(builder, "lbColors");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("#00FF00"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("#FFFF00"));
    EXPECT_EQ(Child<QSpinBox>(builder, "speAngle")->value(), 90);
    // Loaded back equal.
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#FFFF00#00FF00#FF0000@90"));
    // Reversing swaps the ends and turns the list round too, so row 1 is now #00FF00; the angle
    // stays 90.
    Click(builder, "btnReverse");
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#FF0000#00FF00#FFFF00#0000FF@90"));
    // Up and Down move the selected colour, which stays selected.
    list->setCurrentRow(1);
    Click(builder, "btnMoveUp");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#FF0000#FFFF00#00FF00#0000FF@90"));
    Click(builder, "btnMoveUp"); // at the top: nothing
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#FF0000#FFFF00#00FF00#0000FF@90"));
    // Removes the row the move left selected, #00FF00, so this step relies on the selection having
    // followed the colour.
    Click(builder, "btnRemove");
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#FF0000#FFFF00#0000FF@90"));
    // The conic shape is written in the angle's place: 364 replaces 90 after the @.
    Click(builder, "btnGradConic");
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#FF0000#FFFF00#0000FF@364"));
}

TEST(GradientBuilder, ColoursComeFromThePicker)
{
    TfrmGradient builder;
    QStringList starts;
    // Records the colour each button offers the picker as its starting point; the list is captured
    // by reference and must outlive the clicks.
    builder.PickColor = [&starts](const QString& start) {
        starts << start;
        return QStringLiteral("#123456");
    };
    Click(builder, "btnPickStart");
    Click(builder, "btnAdd");
    EXPECT_EQ(starts, (QStringList{"#FF0000", "#000000"}));
    // The first #123456 is the added colour and the second the new start; the blue end is
    // untouched.
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#123456#123456@0"));
    // A cancelled picker changes nothing.
    builder.PickColor = [](const QString&) { return QString(); };
    Click(builder, "btnPickEnd");
    EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#123456#123456@0"));
}

TEST(GradientBuilder, RandomOptionsRoundTrip)
{
    TfrmGradient builder;
    // Without an @ part the expression loads as random, which turns the angle off and the stripes
    // on.
    builder.SetGradient(QStringLiteral("#0000FF#FF0000"));
    EXPECT_TRUE(Child<QRadioButton>(builder, "rbRandom")->isChecked());
    EXPECT_FALSE(Child<QSpinBox>(builder, "speAngle")->isEnabled());
    EXPECT_TRUE(Child<QSpinBox>(builder, "speStripes")->isEnabled());
    Child<QSpinBox>(builder, "speStripes")->setValue(3);
    Child<QCheckBox>(builder, "cboNoCont")->setChecked(true);
    Child<QSpinBox>(builder, "spePerc")->setValue(50);
    Child<QSpinBox>(builder, "speAnt")->setValue(4);
    Child<QSpinBox>(builder, "speNoise")->setValue(10);
    const QString text = builder.GetGradient();
    // A fresh window holds none of the values set above, so whatever it shows came from the text
    // alone.
    TfrmGradient again;
    again.SetGradient(text);
    EXPECT_EQ(again.GetGradient(), text);
    // Equal texts would also result if an option were dropped on writing, so two controls are
    // checked directly.
    EXPECT_EQ(Child<QSpinBox>(again, "speNoise")->value(), 10);
    EXPECT_TRUE(Child<QCheckBox>(again, "cboNoCont")->isChecked());
}

TEST(GradientBuilder, ConfirmGivesTheExpressionAndCloseGivesNothing)
{
    TfrmGradient builder;
    builder.show();
    Click(builder, "btnConfirm");
    EXPECT_EQ(builder.Result(), QStringLiteral("#0000FF#FF0000@0"));
    TfrmGradient closed;
    closed.show();
    closed.close();
    EXPECT_TRUE(closed.Result().isEmpty());
    TfrmGradient escaped;
    escaped.show();
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_TRUE(escaped.Result().isEmpty());
}

TEST(GradientBuilder, PreviewPaintsTheExpression)
{
    TfrmGradient builder;
    builder.SetGradient(QStringLiteral("#0000FF#FF0000@0"));
    const QImage horizontal = builder.Preview();
    ASSERT_FALSE(horizontal.isNull());
    // From one end colour to the other across the picture.
    const QColor left = horizontal.pixelColor(0, horizontal.height() / 2);
    const QColor right = horizontal.pixelColor(horizontal.width() - 1, horizontal.height() / 2);
    EXPECT_NE(left, right);
    // Either direction passes, and the limit of 200 leaves room for blending at the edges.
    EXPECT_TRUE((left.red() > 200 && right.blue() > 200) || (left.blue() > 200 && right.red() > 200));
    // With both ends equal every blend is the same green, so one pixel can be compared exactly.
    builder.SetGradient(QStringLiteral("#00FF00#00FF00@0"));
    EXPECT_EQ(builder.Preview().pixelColor(5, 5), QColor(0, 255, 0));
}

} // namespace
