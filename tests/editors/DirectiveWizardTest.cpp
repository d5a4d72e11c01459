// The directive wizard: a walk over every directive of the catalogue, and
// its rows, live writing, Confirm, Cancel, the wheel and the pickers of its
// rows driven as a user drives them.
#include "deck/TDeck.h"
#include "support/ScriptKey.h"
#include "support/TextHelpers.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "editors/TfrmWizKey.h"
#include "editors/TfrmWizRange.h"
#include "editors/TfrmWizRect.h"
#include "editors/TzubStandardShape.h"
#include "support/ProgramFolderScope.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"
#include "toolkit/Quoting.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Drives the wizard's form with simulated keys, clicks and wheel turns, then compares its Result()
// or the lines it writes with the directive text expected. Open replaces the dialogs a row can
// call up with lambdas: a picker window is handed to runWindow, which presses its buttons in the
// user's place, and colours and file names come back ready-made. Those lambdas read the fixture
// when a button is pressed, so runWindow and chosenFile may be set after Open, while writeLine
// must be set before it. The two tests of visual objects build the wizard by hand, with a render
// function in place of the line writer.
class DirectiveWizard : public ::testing::Test {
protected:
    // A wizard on directive name opened on parameters, its windows run by
    // the test's function.
    std::unique_ptr<TfrmWizKey> Open(const char* name, const QString& parameters)
    {
        auto wizard = std::make_unique<TfrmWizKey>();
        TWizardServices services;
        // The window is not run here; the handler's return value is the dialog result the wizard
        // sees. With no handler set, a picker counts as cancelled.
        services.RunWindow = [this](QDialog& window) {
            opened << window.objectName();
            return runWindow ? runWindow(window) : int(QDialog::Rejected);
        };
        // The same colour whatever is asked, so a test can recognise it in the edit.
        services.PickColor = [](const QString&) { return QStringLiteral("#102030"); };
        services.OpenFile = [this](const QString&, const QString&, const QString&) { return chosenFile; };
        services.SaveFile = services.OpenFile;
        services.ChooseFolder = [this](const QString&, const QString&) { return chosenFile; };
        wizard->SetServices(services);
        wizard->SetDeck(&deck);
        wizard->SetKeyword(CommandId(QLatin1String(name)));
        wizard->SetParameters(parameters);
        // Without the writer, written stays empty whatever is typed.
        if (writeLine)
            wizard->SetLineWriter([this](const QString& line) { written << line; });
        // Comes after the keyword and the parameters, since the rows and the text in their edits
        // are made from them.
        wizard->BuildParameterPanels();
        return wizard;
    }
    // Values count from 1, as they stand in the directive, but RowPanel counts rows from 0 and a
    // row may hold several values. In RECTANGLE the range is row 0 and value 1, the rectangle is
    // row 1 and values 2 to 5, and the colour after it is row 2 and value 6. A number past the
    // last value gives a null pointer.
    QLineEdit* Edit(TfrmWizKey& wizard, int n) { return wizard.Edits().value(n - 1); }
    template <typename T>
    T* Child(QWidget& parent, const QString& name)
    {
        // The number at the end of a button's name is its row, as in btnSwitch1 on RowPanel(1).
        T* child = parent.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // Typed key by key, as a user types.
    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        // Selecting and deleting first makes an empty text mean "clear the edit", as no key
        // follows the Delete. Each key is a change of its own, so a live line may be written
        // several times for one call; the tests therefore compare the last one.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    ProgramFolderScope program;
    TDeck deck;
    // Read once, in Open; setting it later does not affect a wizard already open.
    bool writeLine = false;
    QStringList written;
    QStringList opened;
    QString chosenFile;
    std::function<int(QDialog&)> runWindow;
};

// Every value of the directive as the walk writes it: its default, or a
// plain "1" where the template has none.
QString FullParameters(int id)
{
    QStringList values;
    // One slot for each value, not for each row, so a template of several values adds several
    // entries here.
    for (const TSlotInfo& slot : DirectiveSlots(id)) {
        const TParaDefault& templ = ParaDefaultRow(slot.Template);
        // Defaults is read for the first four values of a template only; a later one stays empty
        // here and becomes "1" below.
        QString value = slot.ValueIndex < 4 ? templ.Defaults[slot.ValueIndex].toString() : QString();
        if (value.isEmpty())
            value = QStringLiteral("1");
        // Quoted where needed because the walk compares the wizard's result with this text
        // character for character.
        values << (NeedsQuotes(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value);
    }
    return values.join(QLatin1Char(','));
}

TEST_F(DirectiveWizard, EveryDirectiveOpensAndComesBackUnchanged)
{
    // Keyword ids start at 1, and KeywordCount is itself a valid id.
    for (int id = 1; id <= KeywordCount; ++id) {
        const QString name = KeywordRow(id).Name.toString();
        SCOPED_TRACE(name.toStdString());
        int templates = 0;
        // A template number of 0 is an empty place in the keyword's row and gives no row in the
        // wizard.
        for (quint16 t : KeywordRow(id).Templates)
            templates += t != 0;
        const QString parameters = FullParameters(id);
        auto wizard = Open(name.toLatin1().constData(), parameters);
        EXPECT_EQ(wizard->windowTitle(), name);
        // A row for every template: none is missing its kind.
        EXPECT_EQ(wizard->RowCount(), templates);
        EXPECT_EQ(wizard->Edits().size(), qsizetype(DirectiveSlots(id).size()));
        // Nothing was edited and no value was left out, so confirming must neither add a default
        // nor change a quote.
        wizard->Confirm();
        EXPECT_EQ(wizard->Result(), parameters);
    }
}

TEST_F(DirectiveWizard, ImageOnTwoValuesGetsItsMandatoryRectangle)
{
    // Result() is already filled before anything is typed or confirmed. The name gets its quotes
    // for the blank in it, and the missing rectangle is written as 0,0,100%,100%.
    auto wizard = Open("IMAGE", QStringLiteral("1,a b.png"));
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,\"a b.png\",0,0,100%,100%"));
    // The rectangle's x edit is a frame edit; a frame reference fills it alone.
    EXPECT_EQ(Edit(*wizard, 3)->objectName(), QStringLiteral("frame1"));
    // The frame reference stands for all four values of the rectangle, edits 3 to 6. Three of them
    // stay empty and ON, the fourth value written, lands in edit 7.
    auto framed = Open("IMAGE", QStringLiteral("1,x.png,<F1>,ON"));
    EXPECT_EQ(Edit(*framed, 3)->text(), QStringLiteral("<F1>"));
    EXPECT_TRUE(Edit(*framed, 4)->text().isEmpty());
    EXPECT_EQ(Edit(*framed, 7)->text(), QStringLiteral("ON"));
}

TEST_F(DirectiveWizard, TypedValuesJoinWithTheQuoteRules)
{
    auto wizard = Open("TEXT", QStringLiteral("1,Hello"));
    Type(Edit(*wizard, 2), QStringLiteral("Hello there"));
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,\"Hello there\""));
    // Quotes typed by the user are not kept when the text can do without them: "Hi" has no blank,
    // so it is written bare.
    Type(Edit(*wizard, 2), QStringLiteral("\"Hi\""));
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,Hi"));
    // An optional value cleared in the middle comes back as its default.
    Type(Edit(*wizard, 5), QStringLiteral("5"));
    // Edits 3 and 4 are empty, but are written as 0 and 0 so that the 5 keeps its place as the
    // fifth value.
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,Hi,0,0,5"));
    Type(Edit(*wizard, 5), QString());
    // With nothing filled after value 2, the line ends there; the zeros were only place holders
    // for the 5.
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,Hi"));
}

TEST_F(DirectiveWizard, OptionsFlagsAndButtonsOfTheRows)
{
    auto font = Open("FONT", QStringLiteral("Arial,12,iu,#000000"));
    EXPECT_EQ(font->RowCount(), 10);
    // The style row: 22 boxes; ticking B appends it, clearing removes it.
    QCheckBox* bold = nullptr;
    // The box is found by its caption, among all those of the style row.
    for (QCheckBox* box : font->RowPanel(2)->findChildren<QCheckBox*>())
        if (box->text() == QLatin1String("B) Bold"))
            bold = box;
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(font->RowPanel(2)->findChildren<QCheckBox*>().size(), 22);
    bold->click();
    EXPECT_EQ(Edit(*font, 3)->text(), QStringLiteral("iuB"));
    bold->click();
    EXPECT_EQ(Edit(*font, 3)->text(), QStringLiteral("iu"));
    // The link works both ways: the box follows the typed letters too, and a small b counts as B.
    Type(Edit(*font, 3), QStringLiteral("bx"));
    EXPECT_TRUE(bold->isChecked());
    // The two colour rows have a colour and a gradient button.
    EXPECT_NE(font->RowPanel(3)->findChild<QPushButton*>(QStringLiteral("btnPickagradient3")), nullptr);
    // Row 3 holds value 4, as each of the first four rows of FONT holds one value.
    Child<QPushButton>(*font->RowPanel(3), QStringLiteral("btnPickacolor3"))->click();
    EXPECT_EQ(Edit(*font, 4)->text(), QStringLiteral("#102030"));

    // Typing an option in lower case selects it; anything else selects none.
    auto text = Open("TEXT", QStringLiteral("1,a"));
    QList<QRadioButton*> options = text->RowPanel(3)->findChildren<QRadioButton*>();
    ASSERT_EQ(options.size(), 3);
    // Value 7 is in row 3, because the rectangle in row 2 takes values 3 to 6.
    Type(Edit(*text, 7), QStringLiteral("center"));
    EXPECT_TRUE(options.at(1)->isChecked());
    Type(Edit(*text, 7), QStringLiteral("middle"));
    for (QRadioButton* option : options)
        EXPECT_FALSE(option->isChecked());
    // A click writes the option in capitals, though the edit accepts it typed in small letters.
    options.at(2)->click();
    EXPECT_EQ(Edit(*text, 7)->text(), QStringLiteral("RIGHT"));

    // A row of template 47: three stacked buttons, EMPTY among them.
    auto rectangle = Open("RECTANGLE", QStringLiteral("1,0,0,1,1"));
    QWidget* row = rectangle->RowPanel(3);
    EXPECT_EQ(row->findChildren<QPushButton*>().size(), 3);
    Child<QPushButton>(*row, QStringLiteral("btnEMPTY3"))->click();
    // EMPTY is value 7. Value 6 was not given and comes out as its default, #000000, which also
    // keeps EMPTY in its place.
    EXPECT_EQ(rectangle->Result(), QStringLiteral("1,0,0,1,1,#000000,EMPTY"));
}

TEST_F(DirectiveWizard, LiveLinesConfirmAndCancel)
{
    // Must come before Open, which decides there whether to attach the line writer.
    writeLine = true;
    auto wizard = Open("RECTANGLE", QStringLiteral("1,0,0,2,2"));
    wizard->SetLeadingBlanks(2);
    wizard->SetTrailingBlanks(1);
    wizard->SetInlineComment(QStringLiteral("box"));
    EXPECT_TRUE(written.isEmpty()); // filling the rows writes nothing
    Type(Edit(*wizard, 4), QStringLiteral("3"));
    ASSERT_FALSE(written.isEmpty());
    // A live line has the leading blanks, but neither the trailing blank nor the comment; the
    // default colour is already in it.
    EXPECT_EQ(written.constLast(), QStringLiteral("  RECTANGLE=1,0,0,3,2,#000000"));
    const QString mark = deck.Script().GetDoubleCommentPrefix();
    // Cancelling writes the line once more from the parameters as opened: the width is 2 again,
    // the added colour is gone, and the trailing blank and the comment are back. The empty result
    // then tells the caller that nothing was accepted.
    wizard->Cancel();
    EXPECT_EQ(written.constLast(), QStringLiteral("  RECTANGLE=1,0,0,2,2 ") + mark + QStringLiteral("box"));
    EXPECT_TRUE(wizard->Result().isEmpty());

    auto confirmed = Open("RECTANGLE", QStringLiteral("1,0,0,2,2"));
    confirmed->SetTrailingBlanks(2);
    confirmed->SetInlineComment(QStringLiteral("box"));
    // Unticked, the directive's name is written in small letters, while its values keep their
    // case.
    confirmed->findChild<QCheckBox*>(QStringLiteral("cbUppercase"))->setChecked(false);
    Type(Edit(*confirmed, 5), QStringLiteral("4"));
    confirmed->Confirm();
    EXPECT_EQ(written.constLast(), QStringLiteral("rectangle=1,0,0,2,4,#000000  ") + mark + QStringLiteral("box"));
    EXPECT_EQ(confirmed->Result(), QStringLiteral("1,0,0,2,4,#000000"));
    // Destroyed before the next one opens, so the choice found there cannot come from this wizard.
    confirmed.reset();
    // The choice is kept for the next opening.
    auto next = Open("RECTANGLE", QString());
    EXPECT_FALSE(next->IsUppercase());
    // Ticked again at the end, because the choice outlives the wizard it was made in.
    next->findChild<QCheckBox*>(QStringLiteral("cbUppercase"))->setChecked(true);
}

TEST_F(DirectiveWizard, EscapeAndTheCloseBoxCancel)
{
    auto wizard = Open("RECTANGLE", QStringLiteral("1,0,0,2,2"));
    // Shown first, so that being invisible after Escape proves the key closed it.
    wizard->show();
    Type(Edit(*wizard, 4), QStringLiteral("3"));
    QTest::keyClick(Edit(*wizard, 4), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(wizard->Result().isEmpty());
    // All optional and all empty: nothing to insert.
    auto visual = Open("VISUAL", QString());
    // An empty result comes from Confirm as well as from Cancel, so it does not by itself mean
    // that the user cancelled.
    visual->Confirm();
    EXPECT_TRUE(visual->Result().isEmpty());
}

TEST_F(DirectiveWizard, CtrlWheelStepsTheFocusedNumber)
{
    auto wizard = Open("RECTANGLE", QStringLiteral("1,40%,0,abc,2"));
    wizard->setModal(true);
    // The wheel acts on the edit with the focus, and focus arrives only once the window is shown
    // and its events are handled; hence the waits below.
    wizard->show();
    // Opening puts the focus on the first value; then the user clicks x.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Edit(*wizard, 1); }));
    QLineEdit* x = Edit(*wizard, 2);
    x->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == x; }));
    // A delta of 120 is one notch of an ordinary wheel. The event is sent straight to the target,
    // which need not be the focused edit.
    const auto wheel = [&](QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    // One notch up adds 1 and keeps the percent sign.
    wheel(x, 120, Qt::ControlModifier);
    EXPECT_EQ(x->text(), QStringLiteral("41%"));
    wheel(Edit(*wizard, 1), -120, Qt::ControlModifier); // the focused edit steps, wherever the mouse is
    EXPECT_EQ(x->text(), QStringLiteral("40%"));
    Edit(*wizard, 4)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Edit(*wizard, 4); }));
    // A text that is not a number is left as it is.
    wheel(Edit(*wizard, 4), 120, Qt::ControlModifier);
    EXPECT_EQ(Edit(*wizard, 4)->text(), QStringLiteral("abc"));
    wizard->Cancel();
}

TEST_F(DirectiveWizard, FocusGoesToTheValueOfTheCaret)
{
    // LINE: range, then two points of two values each; value 3 is the
    // second value of the first point.
    auto wizard = Open("LINE", QStringLiteral("1,0,0,1,1"));
    // Set before the window is shown, as the focus is given on opening and would otherwise go to
    // the first value.
    wizard->SetFocusParameter(3);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Edit(*wizard, 3); }));
    EXPECT_TRUE(wizard->HintHtml().contains(QStringLiteral("font-weight")));
    wizard->Cancel();
}

TEST_F(DirectiveWizard, LabelRangeAndFilePickers)
{
    // The label must be in the deck before the picker opens, so that it can be selected there.
    deck.Run.Labels.Append(QStringLiteral("[HERO]"), QStringLiteral("Ann|Bob"));
    auto wizard = Open("TEXT", QStringLiteral("1,a"));
    // A double click on an edit picks a label.
    runWindow = [](QDialog& window) {
        // The cast to a reference throws if another kind of window was opened, so it also checks
        // that the right picker came up.
        auto& picker = dynamic_cast<TfrmLabel&>(window);
        picker.SelectItem(QStringLiteral("[HERO]"));
        picker.findChild<QPushButton*>(QStringLiteral("btnInsert"))->click();
        return int(QDialog::Accepted);
    };
    QTest::mouseDClick(Edit(*wizard, 2), Qt::LeftButton);
    EXPECT_EQ(Edit(*wizard, 2)->text(), QStringLiteral("[HERO]"));
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,[HERO]"));

    // The range editor: 1-5 and 9, written in quotes.
    runWindow = [](QDialog& window) {
        auto& range = dynamic_cast<TfrmWizRange&>(window);
        range.findChild<QLineEdit*>(QStringLiteral("edtFrom"))->setText(QStringLiteral("1"));
        range.findChild<QLineEdit*>(QStringLiteral("edtTo"))->setText(QStringLiteral("5"));
        range.findChild<QPushButton*>(QStringLiteral("btnAddRange"))->click();
        range.findChild<QLineEdit*>(QStringLiteral("edtSingle"))->setText(QStringLiteral("9"));
        range.findChild<QPushButton*>(QStringLiteral("btnAddSingle"))->click();
        EXPECT_EQ(range.Range(), QStringLiteral("1-5,9"));
        range.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return int(QDialog::Accepted);
    };
    // Emptied first, so the range is built from nothing and not from the 1 already there.
    Edit(*wizard, 1)->clear();
    Child<QPushButton>(*wizard->RowPanel(0), QStringLiteral("btnSetrange0"))->click();
    // The comma in 1-5,9 would split it into two values, so the picker's range goes into the edit
    // with its quotes.
    EXPECT_EQ(Edit(*wizard, 1)->text(), QStringLiteral("\"1-5,9\""));
    EXPECT_EQ(wizard->Result(), QStringLiteral("\"1-5,9\",[HERO]"));

    // A picture in the script's folder: its bare name, in quotes; one
    // elsewhere: its full path; a LINK file in the folder: bare, unquoted.
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    // The script's folder is what a chosen path is compared with to decide between a bare name and
    // a full path.
    deck.EditScript(TestKey()).Folder = folder.path();
    auto image = Open("IMAGE", QStringLiteral("1,a.png"));
    // Only the path matters here; the test creates no such file.
    chosenFile = folder.filePath(QStringLiteral("pic one.png"));
    Child<QPushButton>(*image->RowPanel(1), QStringLiteral("btnBrowse1"))->click();
    EXPECT_EQ(Edit(*image, 2)->text(), QStringLiteral("\"pic one.png\""));
    chosenFile = elsewhere.filePath(QStringLiteral("b.png"));
    Child<QPushButton>(*image->RowPanel(1), QStringLiteral("btnBrowse1"))->click();
    EXPECT_EQ(Edit(*image, 2)->text(), QLatin1Char('"') + chosenFile + QLatin1Char('"'));
}

TEST_F(DirectiveWizard, GradientButtonLoadsAndTakesTheExpression)
{
    auto wizard = Open("RECTANGLE", QStringLiteral("1,0,0,1,1,#0000FF#FF0000@90"));
    runWindow = [](QDialog& window) {
        auto& builder = dynamic_cast<TfrmGradient&>(window);
        EXPECT_EQ(builder.GetGradient(), QStringLiteral("#0000FF#FF0000@90"));
        // Reversing swaps the two colours and leaves the @90 at the end.
        builder.findChild<QPushButton*>(QStringLiteral("btnReverse"))->click();
        builder.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return int(QDialog::Accepted);
    };
    Child<QPushButton>(*wizard->RowPanel(2), QStringLiteral("btnPickagradient2"))->click();
    EXPECT_EQ(Edit(*wizard, 6)->text(), QStringLiteral("#FF0000#0000FF@90"));
}

TEST_F(DirectiveWizard, RectanglePickerInPercentAndSwitch)
{
    // A 6 x 9 cm card in centimetres: 10%, 10%, 2 and 3 open on a card of
    // 100 x 100 at 10, 10, 33.33 and 33.33.
    auto wizard = Open("RECTANGLE", QStringLiteral("1,10%,10%,2,3"));
    runWindow = [](QDialog& window) {
        auto& picker = dynamic_cast<TfrmWizRect&>(window);
        // The decimals set here shape the label and also the values written on confirming, 33.33%
        // and not 33.333%.
        picker.SetDecimals(2);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Pick a rectangle"));
        EXPECT_DOUBLE_EQ(picker.X(), 10);
        EXPECT_NEAR(picker.Width(), 33.333, 0.001);
        EXPECT_NEAR(picker.Height(), 33.333, 0.001);
        EXPECT_EQ(picker.ValueLabel(2), QStringLiteral("W = 033.33"));
        picker.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return int(QDialog::Accepted);
    };
    Child<QPushButton>(*wizard->RowPanel(1), QStringLiteral("btnPickrect1"))->click();
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,10%,10%,33.33%,33.33%,#000000"));

    // "Switch %" on 0, 1.5, 50% and 100%.
    auto switched = Open("RECTANGLE", QStringLiteral("1,0,1.5,50%,100%"));
    Child<QPushButton>(*switched->RowPanel(1), QStringLiteral("btnSwitch1"))->click();
    // Each value is switched on its own, x and width against 6 cm, y and height against 9 cm: 1.5
    // of 9 is 16.67%, 50% of 6 is 3 and 100% of 9 is 9. Zero stays 0 either way.
    EXPECT_EQ(switched->Result(), QStringLiteral("1,0,16.67%,3,9,#000000"));
}

TEST_F(DirectiveWizard, PickerMovesPresetsAndAll)
{
    auto wizard = Open("RECTANGLE", QStringLiteral("1,0,0,1,1"));
    wizard->show();
    runWindow = [](QDialog& window) {
        auto& picker = dynamic_cast<TfrmWizRect&>(window);
        picker.SetDecimals(0);
        // The rectangle dragged to the card's right half.
        TzubStandardShape* shape = picker.Rectangle();
        const int half = picker.CardShape()->width() / 2;
        // The points are in the shape's own coordinates, so the press falls inside it, a little
        // away from its corner.
        const QPoint from(5, 5);
        const QPoint to(from.x() + half, from.y());
        const auto send = [shape](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), shape->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(shape, &event);
        };
        // Starting from the left edge, a drag by half the card's width must give an X of 3 on a
        // card 6 cm wide. The check allows 0.1 because the drag is in whole pixels.
        shape->move(0, 0);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_NEAR(picker.X(), 3, 0.1);
        EXPECT_EQ(picker.ValueLabel(0), QStringLiteral("X = 003"));
        // One decimal is needed for the preset, whose y and height are 4.5.
        picker.SetDecimals(1);
        // A preset, then "all": the picker closes and the wizard confirms itself.
        picker.findChild<QPushButton*>(QStringLiteral("btnPreset8"))->click(); // Btm rgt
        picker.findChild<QPushButton*>(QStringLiteral("btnConfirmAll"))->click();
        return int(QDialog::Accepted);
    };
    Child<QPushButton>(*wizard->RowPanel(1), QStringLiteral("btnPickrect1"))->click();
    // The lower right quarter of the 6 x 9 card: it starts at 3 and 4.5 and is 3 wide and 4.5
    // high.
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,3,4.5,3,4.5,#000000"));
    EXPECT_TRUE(wizard->isVisible());
    // The rectangle is taken over at once, but the wizard closes itself only later, from the event
    // loop, so the test has to let events run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard->isVisible(); }, 2000));
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
}

TEST_F(DirectiveWizard, VisualObjectsRenderAndKeepTheirForm)
{
    // Declared before the wizard, which holds a function that writes to it, and so destroyed after
    // it.
    QStringList rendered;
    auto wizard = std::make_unique<TfrmWizKey>();
    wizard->SetKeyword(CommandId(QStringLiteral("RECTANGLE")));
    // The "2" is the object's value: it is added to the label range in the text to draw,
    // LABELRANGE(a) becoming LABELRANGE(a,2).
    wizard->SetVisualObject([&rendered](const QString& text) { rendered << text; }, QStringLiteral("2"));
    wizard->SetRealTimeUpdate(true);
    wizard->SetParameters(QStringLiteral("LABELRANGE(a),0,0,1,1"));
    wizard->BuildParameterPanels();
    // No "Switch %" for an object of the visual editor.
    EXPECT_EQ(wizard->RowPanel(1)->findChild<QPushButton*>(QStringLiteral("btnSwitch1")), nullptr);
    Type(wizard->Edits().value(3), QStringLiteral("2"));
    ASSERT_FALSE(rendered.isEmpty());
    EXPECT_EQ(rendered.constLast(), QStringLiteral("LABELRANGE(a,2),0,0,2,1,#000000"));
    wizard->Cancel();
    // Cancel draws the object again as it was opened. The value 2 is still added, but not the
    // default colour.
    EXPECT_EQ(rendered.constLast(), QStringLiteral("LABELRANGE(a,2),0,0,1,1"));
}

TEST_F(DirectiveWizard, TheRangeValueGoesOnlyIntoTheObjectsLabelRange)
{
    // The range typed over LABELRANGE(a) of an object whose value is 2, and
    // the text the object is drawn from: a text's own brackets stay as
    // written.
    const struct {
        const char* Range;
        const char* Drawn;
    } cases[] = {
        {"LABELRANGE(b)", "LABELRANGE(b,2),\"Hi (there)\",0,0,1,1"},
        {"1-3", "1-3,\"Hi (there)\",0,0,1,1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Range);
        QStringList rendered;
        auto wizard = std::make_unique<TfrmWizKey>();
        wizard->SetKeyword(CommandId(QStringLiteral("TEXT")));
        wizard->SetVisualObject([&rendered](const QString& text) { rendered << text; }, QStringLiteral("2"));
        wizard->SetRealTimeUpdate(true);
        wizard->SetParameters(QStringLiteral("LABELRANGE(a),\"Hi (there)\",0,0,1,1"));
        wizard->BuildParameterPanels();
        // The range is typed key by key, so half-written ranges may be drawn on the way; only the
        // last drawing is compared.
        Type(wizard->Edits().value(0), QString::fromUtf8(c.Range));
        ASSERT_FALSE(rendered.isEmpty());
        EXPECT_EQ(rendered.constLast(), QString::fromUtf8(c.Drawn));
    }
}

TEST_F(DirectiveWizard, PointPickerTakesAClickOnTheCard)
{
    // LINE's first point, in centimetres on the 6 x 9 cm card.
    auto wizard = Open("LINE", QStringLiteral("1,0,0,1,1"));
    runWindow = [](QDialog& window) {
        auto& picker = dynamic_cast<TfrmWizRect&>(window);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Pick a point"));
        EXPECT_EQ(picker.Rectangle(), nullptr);
        picker.SetDecimals(1);
        QWidget* card = picker.CardShape();
        // Half the width of 6 cm is 3, and a quarter of the height of 9 cm is 2.25, which comes
        // out as 2.2 with one decimal.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 4));
        EXPECT_EQ(picker.ValueLabel(0), QStringLiteral("X = 003.0"));
        EXPECT_TRUE(picker.ValueLabel(2).isEmpty()); // no width in point mode
        picker.findChild<QPushButton*>(QStringLiteral("btnConfirm"))->click();
        return int(QDialog::Accepted);
    };
    Child<QPushButton>(*wizard->RowPanel(1), QStringLiteral("btnPickpoint1"))->click();
    // Only the first point changes; the second, in the next row, keeps its 1,1.
    EXPECT_EQ(wizard->Result(), QStringLiteral("1,3,2.2,1,1"));
}

TEST_F(DirectiveWizard, FontAndHtmlFontRows)
{
    auto wizard = Open("FONT", QStringLiteral("\"Times New Roman\",12"));
    // The edit shows the name without its quotes; they come back in the result because of the
    // blanks.
    EXPECT_EQ(Edit(*wizard, 1)->text(), QStringLiteral("Times New Roman"));
    TWizardServices services;
    QString asked;
    // The font arrives with the family of the row and is changed in place; returning true accepts
    // it. The size of 12 in the result is left alone.
    services.ChooseFont = [&asked](QFont& font) {
        asked = font.family();
        font.setFamily(QStringLiteral("Liberation Serif"));
        return true;
    };
    wizard->SetServices(services);
    Child<QPushButton>(*wizard->RowPanel(0), QStringLiteral("btnChoosefont0"))->click();
    EXPECT_EQ(asked, QStringLiteral("Times New Roman"));
    EXPECT_EQ(wizard->Result(), QStringLiteral("\"Liberation Serif\",12"));

    // The HTML fonts of the deck, in its order: a click takes one, typing
    // one selects it.
    deck.Run.HtmlFonts.Define(QStringLiteral("title"), {}, {}, {}, {}, {}, 12);
    deck.Run.HtmlFonts.Define(QStringLiteral("body"), {}, {}, {}, {}, {}, 10);
    // The directive is looked up by its template, 410, not by name, and the first one found is
    // enough.
    for (int id = 1; id <= KeywordCount; ++id) {
        const TKeyword& keyword = KeywordRow(id);
        int row = -1;
        for (int slot = 0, rows = 0; slot < KeywordSlots; ++slot) {
            if (keyword.Templates[slot] == 410)
                row = rows;
            // Only places in use count as rows, since RowPanel knows no empty ones: with templates
            // 5, 0, 410 the wanted one is at slot 2 but in row 1.
            rows += keyword.Templates[slot] != 0;
        }
        if (row < 0)
            continue;
        auto html = Open(keyword.Name.toLatin1().constData(), QString());
        auto* list = html->RowPanel(row)->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("title"));
        // A list widget takes its mouse events on the viewport, and the item's rectangle is in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(html->RowPanel(row)->findChild<QLineEdit*>()->text(), QStringLiteral("body"));
        Type(html->RowPanel(row)->findChild<QLineEdit*>(), QStringLiteral("TITLE"));
        // TITLE selects the font named title, so the case of a typed name does not matter.
        EXPECT_EQ(list->currentRow(), 0);
        break;
    }
}

} // namespace
