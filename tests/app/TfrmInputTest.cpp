// The input dialog: a row per INPUT kind with its controls in place, the
// edits and their controls following each other, Ctrl + wheel steps, the
// answers file, Confirm and Cancel, and the dialog the main window's
// validation opens with its card preview.
#include "app/TfrmMain.h"
#include "app/input/TfrmInput.h"
#include "deck/TDeck.h"
#include "editors/TfrmGradient.h"
#include "editors/TfrmLabel.h"
#include "engine/TEngine.h"
#include "platform/TIniFile.h"
#include "platform/TempFiles.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"
#include "toolkit/TextFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Builds input rows in memory, hands them to the dialog and checks the geometry, texts and stored
// values that come out. The row builders differ in which optional field they fill, and that field
// decides which controls stand beside the edit. A test calls SetRows, then BuildControls, and only
// then reaches edits, radio groups, lists or track bars by row index from 0. Pickers() takes
// callbacks in place of the file, colour and message windows a test reaches. The last fixture goes
// through the main window instead, where validating a script opens the dialog and a queued timer
// answers it.
TInputRow InputRow(const char* label, const char* value)
{
    TInputRow row;
    row.Label = QString::fromUtf8(label);
    row.Prompt = QStringLiteral("Give ") + row.Label;
    row.Value = QString::fromUtf8(value);
    return row;
}

// The choices stay one string with | between them. "Red|Blue" becomes two radio buttons with ids 0
// and 1, the numbers CheckedRadio returns.
TInputRow InputChoice(const char* label, const char* value, const char* choices)
{
    TInputRow row = InputRow(label, value);
    row.Choices = QString::fromUtf8(choices);
    return row;
}

TInputRow InputList(const char* label, const char* value, const char* items)
{
    TInputRow row = InputRow(label, value);
    row.List = QString::fromUtf8(items);
    return row;
}

// Limits are passed as text, so a test can also give one that is no number, such as "a" in the
// track bar test.
TInputRow InputNumber(const char* label, const char* value, const char* minimum, const char* maximum)
{
    TInputRow row = InputRow(label, value);
    row.Minimum = QString::fromUtf8(minimum);
    row.Maximum = QString::fromUtf8(maximum);
    return row;
}

// Flags holds one letter per button: C asks for a colour, R for a gradient, F for a file and G for
// a picture. A letter such as x adds no button.
TInputRow InputText(const char* label, const char* value, const char* flags)
{
    TInputRow row = InputRow(label, value);
    row.Flags = QString::fromUtf8(flags);
    return row;
}

// Captions come in the order findChildren walks the panel, which the tests compare with the order
// of the flag letters. places is appended to and not cleared; it gets one rectangle per caption,
// at the same index if it was empty.
QStringList InputButtons(const TfrmInput& dialog, int row, QList<QRect>* places = nullptr)
{
    QStringList captions;
    for (const QPushButton* button : dialog.Panel(row)->findChildren<QPushButton*>()) {
        captions << button->text();
        if (places)
            *places << button->geometry();
    }
    return captions;
}

// Gives -1 when no button is checked, the same answer a combo box's currentIndex gives for no
// selection, so one table of expected items can serve a radio row and a list row.
int CheckedRadio(const TfrmInput& dialog, int row)
{
    for (QAbstractButton* radio : dialog.RadioGroup(row)->buttons())
        if (radio->isChecked())
            return dialog.RadioGroup(row)->id(radio);
    return -1;
}

class InputDialogTest : public ::testing::Test {
protected:
    ProgramFolderScope program;
    QTemporaryDir folder;
};

TEST_F(InputDialogTest, EachKindOfInputGetsItsRowAndControls)
{
    TfrmInput dialog;
    dialog.SetRows({InputText("name", "Bob", "CFC"), InputChoice("colour", "Green", "Red|Green|Blue|Cyan"),
                    InputChoice("size", "M", "S|M|L"), InputList("shape", "round", "square|round"),
                    InputNumber("count", "5", "1", "10"), InputText("note", "n", "x"),
                    InputText("files", "", "GRFRG")});
    dialog.BuildControls();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input data"));
    ASSERT_EQ(dialog.RowCount(), 7);
    for (int row = 0; row < dialog.RowCount(); ++row) {
        EXPECT_EQ(dialog.Panel(row)->height(), 50) << row;
        EXPECT_EQ(dialog.Edit(row)->geometry().left(), 160) << row;
        EXPECT_EQ(dialog.Edit(row)->width(), 160) << row;
        const QLabel* label = dialog.Panel(row)->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x(), 10);
        EXPECT_TRUE(label->text().startsWith(QStringLiteral("Give ")));
    }
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("Bob"));

    // Four choices take two columns of 80, three one column.
    EXPECT_EQ(dialog.RadioBox(1)->geometry(), QRect(360, 0, 160, 50));
    EXPECT_EQ(dialog.RadioBox(2)->geometry(), QRect(360, 0, 80, 50));
    EXPECT_EQ(CheckedRadio(dialog, 1), 1);
    EXPECT_EQ(CheckedRadio(dialog, 2), 1);
    EXPECT_EQ(dialog.List(3)->geometry().left(), 360);
    EXPECT_EQ(dialog.List(3)->width(), 160);
    EXPECT_EQ(dialog.List(3)->currentIndex(), 1);
    EXPECT_EQ(dialog.TrackBar(4)->geometry(), QRect(360, 0, 192, 50));
    EXPECT_EQ(dialog.TrackBar(4)->minimum(), 1);
    EXPECT_EQ(dialog.TrackBar(4)->maximum(), 10);
    EXPECT_EQ(dialog.TrackBar(4)->value(), 5);

    // Each flag letter once, in the order given; other letters nothing.
    QList<QRect> places;
    EXPECT_EQ(InputButtons(dialog, 0, &places), (QStringList{"Pick a color", "Browse..."}));
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0].left(), 360);
    EXPECT_EQ(places[1].left(), 480);
    EXPECT_EQ(places[0].width(), 100);
    EXPECT_EQ(places[0].height(), dialog.Edit(0)->height());
    EXPECT_EQ(places[0].top(), dialog.Edit(0)->y());
    EXPECT_TRUE(InputButtons(dialog, 5).isEmpty());
    // G and F carry the same caption, so the two Browse... entries are different buttons. The
    // closing R and G of "GRFRG" repeat earlier letters and add none.
    EXPECT_EQ(InputButtons(dialog, 6), (QStringList{"Browse...", "Pick a gradient", "Browse..."}));
}

// An item written as "Red (#FF0000)" has a full text and a value in brackets. Typing either one
// selects it, in any letter case, while choosing the item puts only the value into the edit.
TEST_F(InputDialogTest, ChoicesAndListsFollowTheEditAndSetItToTheirValue)
{
    TfrmInput dialog;
    dialog.SetRows({InputChoice("colour", "#0000FF", "Red (#FF0000)|Blue (#0000FF)"),
                    InputList("tone", "#0000FF", "Red (#FF0000)|Blue (#0000FF)|Blue (#0000FF)")});
    dialog.BuildControls();
    EXPECT_EQ(CheckedRadio(dialog, 0), 1);
    // Several items match the starting value: the last one is chosen.
    EXPECT_EQ(dialog.List(1)->currentIndex(), 2);

    dialog.RadioGroup(0)->button(0)->click();
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("#FF0000"));
    EXPECT_EQ(CheckedRadio(dialog, 0), 0);
    const struct {
        const char* Typed;
        int Item;
    } typed[] = {{"red (#ff0000)", 0}, {"#0000ff", 1}, {"Green", -1}, {"Blue (#0000FF)", 1}};
    // The passes run in order on the same dialog. "Green" matches nothing and has to clear the
    // choice that "#0000ff" made just before it, giving -1.
    for (const auto& t : typed) {
        dialog.Edit(0)->setText(QString::fromUtf8(t.Typed));
        EXPECT_EQ(CheckedRadio(dialog, 0), t.Item) << t.Typed;
        dialog.Edit(1)->setText(QString::fromUtf8(t.Typed));
        // Typing "#0000ff" selects item 1, the first of the two equal Blue items, although the
        // same value gave item 2 when the controls were built.
        EXPECT_EQ(dialog.List(1)->currentIndex(), t.Item) << t.Typed;
    }
    // QComboBox sends activated for a user's choice and not for setCurrentIndex, so the signal is
    // emitted by hand. The current index is still 1 at this moment; "#FF0000" shows that the
    // handler takes the item from the signal's argument.
    emit dialog.List(1)->activated(0);
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("#FF0000"));
}

TEST_F(InputDialogTest, TheTrackBarMovesOnlyForAnIntegerWithinItsRange)
{
    TfrmInput dialog;
    dialog.SetRows({InputNumber("count", "5", "1", "10"), InputNumber("odd", "x", "a", "7")});
    dialog.BuildControls();
    QSlider& bar = *dialog.TrackBar(0);
    // Order matters, because a text that is refused leaves the bar where the previous one put it:
    // "12" is past the maximum and keeps the starting 5, while "abc" and "0" keep the 7 set by
    // "7".
    const struct {
        const char* Typed;
        int Position;
    } typed[] = {{"12", 5}, {"7", 7}, {"abc", 7}, {"0", 7}, {"1", 1}, {" 10", 10}};
    for (const auto& t : typed) {
        dialog.Edit(0)->setText(QString::fromUtf8(t.Typed));
        EXPECT_EQ(bar.value(), t.Position) << t.Typed;
        // Moving the bar could write its number back into the edit. With " 10" that would drop the
        // leading blank while the user is still typing.
        EXPECT_EQ(dialog.Edit(0)->text(), QString::fromUtf8(t.Typed)) << "the text stays as typed";
    }
    bar.setValue(3);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("3"));
    // Limits that are no numbers leave the bar's own.
    EXPECT_EQ(dialog.TrackBar(1)->minimum(), 0);
    // Each limit is taken on its own: "7" is used though "a" is not, and 0 is the minimum a
    // QSlider starts with.
    EXPECT_EQ(dialog.TrackBar(1)->maximum(), 7);
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("x"));
}

TEST_F(InputDialogTest, CtrlWheelStepsANumberAndAPlainWheelScrollsTheRows)
{
    TfrmInput dialog;
    std::vector<TInputRow> rows = {InputRow("zoom", "40%"), InputRow("word", "abc"), InputRow("n", "-1")};
    // With these there are 23 rows; at 50 pixels each they need about 1150, enough to overflow the
    // scroll box.
    for (int i = 0; i < 20; ++i)
        rows.push_back(InputRow("more", "x"));
    dialog.SetRows(rows);
    dialog.BuildControls();
    dialog.show();
    QApplication::processEvents();

    // 120 is one notch of a common wheel. The number goes up by one and the % after it stays.
    dialog.WheelTurn(dialog.Edit(0), 120, true);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("41%"));
    // Two notches still make one step, from 41% to 40%: only the direction of the turn counts.
    dialog.WheelTurn(dialog.Edit(0), -240, true);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("40%"));
    dialog.WheelTurn(dialog.Edit(2), 120, true);
    EXPECT_EQ(dialog.Edit(2)->text(), QStringLiteral("0"));
    QScrollBar& bar = *dialog.ScrollBox()->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 240);
    // Ctrl over a text without a number has nothing to step, so the turn scrolls as a plain one
    // does.
    dialog.WheelTurn(dialog.Edit(1), -120, true);
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("abc"));
    EXPECT_EQ(bar.value(), 120) << "a backward turn scrolls down";
    dialog.WheelTurn(dialog.Edit(0), -120, false);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("40%"));
    EXPECT_EQ(bar.value(), 240);
    dialog.WheelTurn(nullptr, 120, false);
    EXPECT_EQ(bar.value(), 120);

    // A wheel event of any widget is the dialog's while it exists.
    QWidget elsewhere;
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(&elsewhere, &wheel));
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(InputDialogTest, ConfirmStoresQuotedValuesAndCancelNothing)
{
    for (const bool build : {false, true}) {
        TfrmInput dialog;
        dialog.SetRows({InputRow("name", "Bob"), InputChoice("colour", "Red", "Red|Blue")});
        dialog.BuildControls();
        dialog.Edit(0)->setText(QStringLiteral("John Smith"));
        dialog.Confirm(build);
        EXPECT_TRUE(dialog.Confirmed());
        EXPECT_EQ(dialog.BuildAfter(), build);
        // The blank in John Smith brings the quotes; Red has none and is stored bare.
        EXPECT_EQ(dialog.Values(), (QStringList{"\"John Smith\"", "Red"}));
    }
    TfrmInput dialog;
    dialog.SetRows({InputRow("name", "Bob")});
    dialog.BuildControls();
    dialog.Edit(0)->setText(QStringLiteral("Al"));
    dialog.CancelInput();
    EXPECT_FALSE(dialog.Confirmed());
    EXPECT_FALSE(dialog.BuildAfter());
    // Values keeps the starting "Bob" until Confirm copies the edits over, so the typed "Al" is
    // lost.
    EXPECT_EQ(dialog.Values(), QStringList{"Bob"});
}

TEST_F(InputDialogTest, AnswersSavedAndLoadedKeepAValueWithABlankAsTyped)
{
    const QString file = folder.filePath(QStringLiteral("answers.ini"));
    ASSERT_TRUE(WriteTextFile(file, QStringLiteral("[Other]\nkeep=1\n")));
    TfrmInput dialog;
    // A stored answer comes in its quotes and is edited without them.
    dialog.SetRows({InputRow("name", "\"Ann Lee\""), InputRow("zoom", "40%"), InputRow("extra", "e")});
    dialog.BuildControls();
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("Ann Lee"));
    dialog.Edit(0)->setText(QStringLiteral("John Smith"));
    QStringList messages;
    dialog.Pickers().Message = [&](const QString& text) { messages << text; };
    dialog.Pickers().SaveIni = [&](const QString& proposed) {
        // Empty because no answers file has been saved or loaded yet. After the save below, the
        // same file is proposed when loading.
        EXPECT_EQ(proposed, QString());
        return file;
    };
    dialog.SaveClick();
    EXPECT_EQ(dialog.AnswersFile(), file);
    const TIniFile saved(file);
    EXPECT_EQ(saved.ReadString(QStringLiteral("Parameters"), QStringLiteral("name"), QString()),
              QStringLiteral("\"John Smith\""));
    EXPECT_EQ(saved.ReadString(QStringLiteral("Other"), QStringLiteral("keep"), QString()), QStringLiteral("1"));

    // Loaded back over other texts; a name the file lacks empties its edit.
    TIniFile edited(file);
    edited.DeleteKey(QStringLiteral("Parameters"), QStringLiteral("extra"));
    ASSERT_TRUE(edited.UpdateFile());
    // Overwriting every edit first means that whatever stands there after the load came from the
    // file.
    for (int row = 0; row < 3; ++row)
        dialog.Edit(row)->setText(QStringLiteral("changed"));
    dialog.Pickers().OpenIni = [&](const QString& proposed) {
        EXPECT_EQ(proposed, file);
        return file;
    };
    dialog.LoadClick();
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("40%"));
    EXPECT_EQ(dialog.Edit(2)->text(), QString());
    dialog.Confirm(false);
    EXPECT_EQ(dialog.Values()[0], QStringLiteral("\"John Smith\""));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(InputDialogTest, TheProgramsSettingsFileTakesNoAnswers)
{
    const QString settings = program.FilePath(QStringLiteral("Quillor.ini"));
    // The file holds an answer for this very row, so a load that was not refused would show up as
    // Zed in the edit.
    ASSERT_TRUE(WriteTextFile(settings, QStringLiteral("[main]\nkey=1\n[Parameters]\nname=Zed\n")));
    TfrmInput dialog;
    dialog.SetRows({InputRow("name", "Bob")});
    dialog.BuildControls();
    QStringList messages;
    dialog.Pickers().Message = [&](const QString& text) { messages << text; };
    dialog.Pickers().SaveIni = [&](const QString&) { return settings; };
    dialog.Pickers().OpenIni = [&](const QString&) { return settings; };
    dialog.SaveClick();
    dialog.LoadClick();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("settings file")));
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("Bob"));
    EXPECT_TRUE(dialog.AnswersFile().isEmpty());
    QString text;
    ASSERT_TRUE(ReadTextFile(settings, text));
    EXPECT_EQ(text, QStringLiteral("[main]\nkey=1\n[Parameters]\nname=Zed\n"));
}

TEST_F(InputDialogTest, TheFlagButtonsReplaceTheTextOnlyWithAChoice)
{
    TfrmInput dialog;
    dialog.SetRows({InputText("look", "#000000", "CRFG")});
    dialog.BuildControls();
    QStringList asked;
    QString answer;
    // Makes a callback that logs its kind and the text it was started with, then returns answer.
    // answer is captured by reference, so changing it later steers callbacks already installed;
    // kind is copied because the parameter is gone by the time they run.
    auto picker = [&](const char* kind) {
        return [&, kind](const QString& start) {
            asked << QString::fromUtf8(kind) + QLatin1Char(':') + start;
            return answer;
        };
    };
    dialog.Pickers().PickColor = picker("colour");
    dialog.Pickers().PickGradient = picker("gradient");
    dialog.Pickers().OpenFile = picker("file");
    dialog.Pickers().OpenPicture = picker("picture");
    const QList<QPushButton*> buttons = dialog.Panel(0)->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 4);
    answer = QStringLiteral("#112233");
    buttons[0]->click();
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("#112233"));
    // An empty result stands for a picker that was cancelled, and must leave the edit alone.
    answer.clear();
    for (QPushButton* button : buttons)
        button->click();
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("#112233"));
    EXPECT_EQ(asked, (QStringList{"colour:#000000", "colour:#112233", "gradient:#112233", "file:#112233",
                                  "picture:#112233"}));
}

TEST_F(InputDialogTest, TheLabelPickerAndTheGradientBuilderFillTheEdit)
{
    THeadlessHost host{nullptr};
    TDMBase settings;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment::Of(host, settings)};
    ASSERT_TRUE(engine.Validate(deck, QStringLiteral("CARDS=1\n[HERO]=Ann|Bob\n[TONE]=#FF0000\n")));
    TfrmInput dialog;
    dialog.SetRows({InputText("look", "#0000FF#FF0000@45", "R")});
    dialog.SetDeck(&deck);
    dialog.BuildControls();
    dialog.Pickers().PickColor = [](const QString&) { return QStringLiteral("#123456"); };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // The window the dialog opens, played by next once it is up.
    std::function<void(QDialog&)> next;
    QTimer poll;
    poll.setInterval(20);
    // A click that opens a modal window does not return until that window closes, so the steps run
    // from this timer inside the window's own event loop. exchange empties next before calling it,
    // so a later tick cannot play the same step twice.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (window && window != &dialog && window->isVisible() && next)
            std::exchange(next, nullptr)(*window);
    });
    poll.start();
    QStringList listed;
    QString loaded;
    // Returns a step for next, which runs after this call has ended, so name is captured by value.
    // An empty name means leaving the picker with Escape.
    const auto pickLabel = [&](const QString& name) {
        return [&, name](QDialog& window) {
            auto* picker = dynamic_cast<TfrmLabel*>(&window);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Insert label"));
            auto* list = picker->findChild<QListWidget*>(QStringLiteral("lboLabels"));
            listed.clear();
            for (int k = 0; k < list->count(); ++k)
                listed << list->item(k)->text();
            if (name.isEmpty()) {
                QTest::keyClick(picker, Qt::Key_Escape);
                return;
            }
            picker->SelectItem(name);
            QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("btnInsert")), Qt::LeftButton);
        };
    };
    const auto buildGradient = [&](bool confirm) {
        return [&, confirm](QDialog& window) {
            auto* builder = dynamic_cast<TfrmGradient*>(&window);
            ASSERT_NE(builder, nullptr);
            loaded = builder->GetGradient();
            QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("btnReverse")), Qt::LeftButton);
            // Its colour buttons ask the dialog's colour picker.
            QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("btnPickEnd")), Qt::LeftButton);
            QTest::mouseClick(builder->findChild<QPushButton*>(QLatin1String(confirm ? "btnConfirm" : "btnCancel")),
                              Qt::LeftButton);
        };
    };
    QLineEdit* edit = dialog.Edit(0);
    auto* gradientButton = dialog.Panel(0)->findChild<QPushButton*>();
    ASSERT_EQ(gradientButton->text(), QStringLiteral("Pick a gradient"));

    // The gradient builder starts from the edit's expression; Cancel leaves it.
    next = buildGradient(false);
    QTest::mouseClick(gradientButton, Qt::LeftButton);
    EXPECT_EQ(loaded, QStringLiteral("#0000FF#FF0000@45"));
    EXPECT_EQ(edit->text(), QStringLiteral("#0000FF#FF0000@45"));
    next = buildGradient(true);
    QTest::mouseClick(gradientButton, Qt::LeftButton);
    // Reversing turns #0000FF#FF0000@45 into #FF0000#0000FF@45, and the picked #123456 then
    // replaces the first colour. The @45 is kept.
    EXPECT_EQ(edit->text(), QStringLiteral("#123456#0000FF@45"));

    // A double click on the value offers the deck's labels.
    next = pickLabel(QString());
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(listed, (QStringList{"[HERO]", "[TONE]"}));
    EXPECT_EQ(edit->text(), QStringLiteral("#123456#0000FF@45"));
    next = pickLabel(QStringLiteral("[TONE]"));
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("[TONE]"));
    EXPECT_FALSE(next) << "every window came up";
}

// Adds a script on disk to the dialog fixture, because the main window keeps the answers in a file
// beside the script.
class InputDialogInMainWindow : public InputDialogTest {
protected:
    QString Script(const QString& text)
    {
        const QString path = folder.filePath(QStringLiteral("deck.qlr"));
        EXPECT_TRUE(WriteTextFile(path, text));
        return path;
    }
};

TEST_F(InputDialogInMainWindow, ValidateAsksWithPreviewsAndKeepsTheAnswers)
{
    TfrmMain window(false);
    window.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
    window.OpenScript(Script(QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\n"
                                            "INPUTCHOICE=tone,\"Tone\",Red,\"Red|Blue\"\n"
                                            "CARDS=2\nCARDSIZE=2,3\nDPI=30\n")));
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == QLatin1String("Auto build"))
            box->setChecked(true);
    // A file left by an earlier run is removed, so the later check reads what this run wrote.
    const QString previewFile = TempPath(QStringLiteral("deck.ini"));
    QFile::remove(previewFile);
    int rows = 0;
    // Queued before the action is triggered: validation blocks in the dialog, and the zero timer
    // fires inside that loop.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = window.findChild<TfrmInput*>();
        ASSERT_NE(dialog, nullptr);
        rows = dialog->RowCount();
        // Each change builds the card shown with the values being edited.
        dialog->Edit(0)->setText(QStringLiteral("John Smith"));
        dialog->RadioGroup(1)->button(1)->click();
        dialog->Confirm(false);
    });
    window.Action(QStringLiteral("actValidate"))->trigger();
    // Still 0 if the dialog never opened, as the lambda would not have run to its count.
    EXPECT_EQ(rows, 2);
    const TDeck& deck = window.Session().Deck();
    ASSERT_TRUE(deck.Window.Validated) << window.Session().Log().History().join(QLatin1Char('\n')).toStdString();
    // The INPUT line becomes the definition of a label named in capitals, with the confirmed value
    // in quotes because of its blank.
    EXPECT_EQ(deck.Script().Lines[0], QStringLiteral("[NAME]=\"John Smith\""));
    EXPECT_EQ(deck.Script().Lines[1], QStringLiteral("[TONE]=Blue"));
    EXPECT_TRUE(deck.Window.InputIniFile.isEmpty());
    // The confirmed answers go to deck.ini beside deck.qlr; the preview's file of the same name
    // lies in the temporary path.
    const TIniFile answers(folder.filePath(QStringLiteral("deck.ini")));
    EXPECT_EQ(answers.ReadString(QStringLiteral("Parameters"), QStringLiteral("name"), QString()),
              QStringLiteral("\"John Smith\""));
    EXPECT_EQ(answers.ReadString(QStringLiteral("Parameters"), QStringLiteral("tone"), QString()), QStringLiteral("Blue"));
    EXPECT_EQ(TIniFile(previewFile).ReadString(QStringLiteral("Parameters"), QStringLiteral("tone"), QString()),
              QStringLiteral("Blue"));

    // Cancelled: the deck is not valid.
    QTimer::singleShot(0, &window, [&] { window.findChild<TfrmInput*>()->CancelInput(); });
    window.Action(QStringLiteral("actValidate"))->trigger();
    // The deck was valid after the first pass, so the cancel has to take that back.
    EXPECT_FALSE(window.Session().Deck().Window.Validated);
    EXPECT_TRUE(window.Session().Log().History().contains(QStringLiteral("Input dialog canceled")));
}

} // namespace
