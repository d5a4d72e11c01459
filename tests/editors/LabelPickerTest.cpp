// The label and frame picker: the list and the memo, "Show as list", the
// SEQUENCE block, the ICON and HTMLIMAGE options.
#include "editors/TfrmLabel.h"
#include "support/TextHelpers.h"
#include "support/ProgramFolderScope.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests fill a picker with names and values paired by position, select or click a row, then
// read back the shown value, the result and the chosen options. The two flags of SetItems are true
// and false for labels, false and true for frames. Callbacks answer for the option dialogs in the
// picker tests, so no dialog waits for input; the last test works those dialogs themselves.
QListWidget& List(TfrmLabel& picker)
{
    return *picker.findChild<QListWidget*>(QStringLiteral("lboLabels"));
}

// Gives the first row whose text matches exactly, case included, so "[b]" does not find "[B]";
// null when there is none.
QListWidgetItem* Item(TfrmLabel& picker, const QString& text)
{
    const QList<QListWidgetItem*> found = List(picker).findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.constFirst();
}

TEST(LabelPicker, ListsNamesAndShowsValues)
{
    TfrmLabel picker;
    // Four names but three values: [b] repeats [B] in another case and [C] is left without a
    // value. Labels keep a row for each name, duplicates included.
    picker.SetItems({"[B]", "[A]", "[b]", "[C]"}, {"two", "a|b|c|d|e", "three"}, true, false);
    EXPECT_EQ(List(picker).count(), 4);
    // Frames list each name once.
    TfrmLabel frames;
    frames.SetItems({"<F1>", "<f1>", "<F2>"}, {"0,0,1,1", "2,2,1,1", "3,3,1,1"}, false, true);
    EXPECT_EQ(List(frames).count(), 2);
    // The window was never shown, so isVisible would be false for every button; isVisibleTo tells
    // whether this one would appear with its window.
    EXPECT_FALSE(frames.findChild<QPushButton*>(QStringLiteral("btnInsertTags"))->isVisibleTo(&frames));

    auto* insert = picker.findChild<QPushButton*>(QStringLiteral("btnInsert"));
    EXPECT_FALSE(insert->isEnabled());
    picker.SelectItem(QStringLiteral("[A]"));
    EXPECT_EQ(picker.ShownValue(), QStringLiteral("a|b|c|d|e"));
    EXPECT_TRUE(insert->isEnabled());
    // A name's value is the first of that name in any case; a name
    // without a value shows nothing.
    picker.SelectItem(QStringLiteral("[b]"));
    // "three" stands at the position of [b], yet the value of [B] wins because it comes first.
    EXPECT_EQ(picker.ShownValue(), QStringLiteral("two"));
    picker.SelectItem(QStringLiteral("[C]"));
    EXPECT_TRUE(picker.ShownValue().isEmpty());
    // An unknown name leaves nothing selected, which disables Insert again.
    picker.SelectItem(QStringLiteral("[none]"));
    EXPECT_FALSE(insert->isEnabled());
}

TEST(LabelPicker, ShowAsListCountsTheItems)
{
    TfrmLabel picker;
    auto* asList = picker.findChild<QCheckBox*>(QStringLiteral("chkList"));
    // Starts from a known state, so the click below surely turns the option on.
    asList->setChecked(false);
    picker.SetItems({"[A]", "[B]"}, {"a|b|c|d|e", "x|y"}, true, false);
    picker.SelectItem(QStringLiteral("[A]"));
    asList->click();
    EXPECT_EQ(picker.ShownValue(), QStringLiteral("a\nb\nc\nd\ne"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Insert label (5)"));
    // The count in the title follows the selection while the option stays on: x|y gives 2.
    picker.SelectItem(QStringLiteral("[B]"));
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Insert label (2)"));
    asList->click();
    picker.SetItems({"[L]"}, {QString(10000, QLatin1Char('v'))}, true, false);
    picker.SelectItem(QStringLiteral("[L]"));
    // A value of 10000 characters is shown as 8197, so long values are cut and not shown whole.
    EXPECT_EQ(picker.ShownValue().size(), 8192 + 5);
}

TEST(LabelPicker, ChoosingANameOrASequence)
{
    TfrmLabel picker;
    picker.SetItems({"[A]", "[LONGNAME]"}, {"1|2|3", "x|y"}, true, false);
    picker.show();
    // The row's rectangle is only dependable once the window is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QListWidgetItem* a = Item(picker, QStringLiteral("[A]"));
    ASSERT_NE(a, nullptr);
    // A double click chooses the name.
    const QRect place = List(picker).visualItemRect(a);
    // An item view takes a double click only on the row pressed before it, so a single click goes
    // first. Both go to the viewport, whose coordinates visualItemRect uses.
    QTest::mouseClick(List(picker).viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(List(picker).viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(picker.Result(), QStringLiteral("[A]"));

    TfrmLabel sequence;
    sequence.SetItems({"[A]", "[LONGNAME]"}, {"1|2|3", "x|y"}, true, false);
    sequence.show();
    // A right click ticks "Convert to SEQUENCE" and selects every label.
    QTest::mouseClick(List(sequence).viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(sequence.findChild<QCheckBox*>(QStringLiteral("chkConvSeq"))->isChecked());
    EXPECT_FALSE(sequence.findChild<QPushButton*>(QStringLiteral("btnInsertTags"))->isEnabled());
    sequence.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
    // Names lose their brackets and are padded to the longest: LONGNAME has 8 characters, so A
    // gets 7 spaces. The first block takes the first item of each label, 1 and x, and a blank line
    // ends it.
    EXPECT_TRUE(sequence.Result().startsWith(QStringLiteral("SEQUENCE\r\nA       |1\r\nLONGNAME|x\r\n\r\n")));
    EXPECT_TRUE(sequence.Result().endsWith(QStringLiteral("ENDSEQUENCE\r\n")));
}

TEST(LabelPicker, IconAndHtmlImageOptions)
{
    TfrmLabel picker;
    picker.SetItems({"[COST]"}, {"WWR"}, true, false);
    picker.SelectItem(QStringLiteral("[COST]"));
    picker.show();
    // Cancelled options leave the picker open with its selection.
    picker.AskIconOptions = [](QString&) { return false; };
    // ChooseIcon asks the callback first and goes no further when it returns false.
    picker.ChooseIcon();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.IconChosen());
    EXPECT_EQ(picker.ShownValue(), QStringLiteral("WWR"));
    // The width comes back through the reference; returning true accepts it.
    picker.AskIconOptions = [](QString& width) {
        width = QStringLiteral("2");
        return true;
    };
    picker.ChooseIcon();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(picker.IconChosen());
    EXPECT_EQ(picker.IconWidth(), QStringLiteral("2"));
    // The result is still the plain label name; the icon choice and its width are read separately.
    EXPECT_EQ(picker.Result(), QStringLiteral("[COST]"));

    TfrmLabel html;
    html.SetItems({"[T]"}, {"(G)"}, true, false);
    html.SelectItem(QStringLiteral("[T]"));
    html.AskHtmlImageOptions = [](TfrmLabel::THtmlImageOptions& options) {
        options = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral("10%"), QStringLiteral("12%"),
                   QStringLiteral("P")};
        return true;
    };
    html.ChooseHtmlImage();
    EXPECT_TRUE(html.HtmlImageChosen());
    // The height is the fourth option given; the third differs from it, 10% against 12%, so mixing
    // up the two would show.
    EXPECT_EQ(html.ImageHeight(), QStringLiteral("12%"));
}

TEST(LabelPicker, OptionDialogsKeepTheirTexts)
{
    // Declared first, so it is destroyed last, after every dialog in the test.
    ProgramFolderScope program;
    {
        // The inner block destroys this dialog before the next one is created, so the texts read
        // below cannot come from a living window.
        TfrmInsertHTMLimg dialog;
        dialog.findChild<QLineEdit*>(QStringLiteral("edtFlags"))->setText(QStringLiteral("PX"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edtWidth"))->setText(QStringLiteral("7%"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        EXPECT_FALSE(dialog.Inserted());
    }
    // Kept whether or not "Insert" was pressed; the width is shared with ICON.
    TfrmInsertHTMLimg again;
    EXPECT_EQ(again.Options().Flags, QStringLiteral("PX"));
    TfrmInsertICONimg icon;
    // The 7% was typed in the other dialog, and that one was cancelled.
    EXPECT_EQ(icon.IconWidth(), QStringLiteral("7%"));
    icon.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
    EXPECT_TRUE(icon.Inserted());
}

} // namespace
