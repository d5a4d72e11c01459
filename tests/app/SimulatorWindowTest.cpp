// The simulator window as a user reaches it: the main window's Sim action
// shows it on the built deck; a card run gives a bar series per tag (the
// legend shown for two) and its lines in the memo; the dice page's letter
// buttons, the double click that empties the expression, a dice run's bars
// and lines, the message for an empty expression or a die no line defines;
// a long run's progress and its cancel; a window whose tab is closed; the
// settings kept.
#include "app/TfrmMain.h"
#include "app/modules/TfrmSimulator.h"
#include "platform/IniAccess.h"
#include "run/ScriptSession.h"
#include "shell/TLog.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QLegend>
#include <QMessageBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SimulatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.findChild<QTimer*>(QStringLiteral("timStart"))->stop();
        main.Settings().Main.AutoSave = false;
        main.Dialogs().AskSave = [](const QString&) { return QMessageBox::No; };
    }
    TfrmSimulator& Open(const QString& script)
    {
        main.SetEditorText(script);
        main.Action(QStringLiteral("actValidate"))->trigger();
        main.Action(QStringLiteral("actBuild"))->trigger();
        main.Action(QStringLiteral("actSimulator"))->trigger();
        auto* window = main.findChild<TfrmSimulator*>(QStringLiteral("frmSimulator"));
        EXPECT_NE(window, nullptr);
        window->Message = [this](const QString& text) { messages << text; };
        return *window;
    }
    template <class T>
    T* Child(TfrmSimulator& window, const char* name)
    {
        return window.findChild<T*>(QLatin1String(name));
    }
    static QList<QBarSet*> Sets(TfrmSimulator& window)
    {
        QList<QBarSet*> sets;
        for (QAbstractSeries* series : window.Chart().series())
            sets << static_cast<QAbstractBarSeries*>(series)->barSets();
        return sets;
    }

    ProgramFolderScope program;
    TfrmMain main{false};
    QStringList messages;
};

TEST_F(SimulatorWindow, ACardRunShowsASeriesPerTagAndItsLines)
{
    // Four cards: gold 1, 1, 2, 3 and a second tag; hands of all four.
    TfrmSimulator& window = Open(QStringLiteral("CARDS=4\nCARDSIZE=2,3\nDPI=20\nTAG=1-4,gold,1|1|2|3\n"
                                                "TAG=1-4,armour,0|0|0|1\nTAGS=gold,$aa,pair\n"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Simulator");
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(0);
    Child<QSpinBox>(window, "spnSamples")->setValue(1000);
    Child<QSpinBox>(window, "spnHandSize")->setValue(4);
    Child<QRadioButton>(window, "rbThreads4")->click();
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    const QStringList lines = window.MemoText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"ARMOUR = 1.0000", "GOLD = 7.0000", "pair = 100.0000%"}));
    EXPECT_TRUE(lines[3].startsWith("Time 00:00:")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "===");
    const QList<QBarSet*> sets = Sets(window);
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->label(), "ARMOUR");
    EXPECT_EQ(sets[1]->label(), "GOLD");
    EXPECT_TRUE(window.Chart().legend()->isVisible());
    // Every hand holds the four cards: armour sums to 1, gold to 7.
    double total = 0;
    for (int i = 0; i < sets[1]->count(); ++i)
        total += sets[1]->at(i);
    EXPECT_DOUBLE_EQ(total, 1.0);
}

TEST_F(SimulatorWindow, TheDicePage)
{
    TfrmSimulator& window = Open(QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=20\n"));
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(1);
    auto* expression = Child<QLineEdit>(window, "edtExpression");
    QTest::mouseDClick(expression, Qt::LeftButton);
    EXPECT_EQ(expression->text(), "");
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"You must specify an expression"});
    QTest::mouseClick(Child<QPushButton>(window, "btnA"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(window, "btnC"), Qt::LeftButton);
    EXPECT_EQ(expression->text(), "A|C");

    // Two items whose results are fixed: each is met in every sample.
    expression->setText(QStringLiteral("1+1 | 3"));
    Child<QSpinBox>(window, "spnSamples")->setValue(50);
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    const QStringList lines = window.MemoText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"2 = 100.0000%", "3 = 100.0000%"}));
    const QList<QBarSet*> sets = Sets(window);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0]->label(), "1+1 | 3");
    EXPECT_FALSE(window.Chart().legend()->isVisible());

    // With "Run script" the script is validated and built before every
    // sample, silently, with the card preview off meanwhile.
    auto* preview = main.findChild<QCheckBox*>(QStringLiteral("chkPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isChecked());
    bool previewDuringRun = true;
    QObject::connect(preview, &QCheckBox::toggled, [&](bool on) {
        if (!on)
            previewDuringRun = false;
    });
    const qsizetype logged = main.Log().History().size();
    Child<QCheckBox>(window, "chkRunScript")->setChecked(true);
    Child<QSpinBox>(window, "spnSamples")->setValue(3);
    expression->setText(QStringLiteral("7"));
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    // A run longer than half a second goes on between the window's events.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.Running(); }, 60000));
    EXPECT_TRUE(window.MemoText().contains(QStringLiteral("7 = 100.0000%")));
    EXPECT_EQ(main.Log().History().size(), logged);
    EXPECT_FALSE(previewDuringRun);
    EXPECT_TRUE(preview->isChecked());
    expression->setText(QStringLiteral("1+1 | 3"));
    Child<QSpinBox>(window, "spnSamples")->setValue(50);

    // Close hides the window; its choices are kept for the next run.
    QTest::mouseClick(Child<QPushButton>(window, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    delete &window;
    EXPECT_EQ(IniReadInt(QStringLiteral("form_sim"), QStringLiteral("sim_page"), 0), 1);
    EXPECT_EQ(IniReadInt(QStringLiteral("form_sim"), QStringLiteral("sim_samples"), 0), 50);
    EXPECT_EQ(IniReadStr(QStringLiteral("form_sim"), QStringLiteral("sim_expression"), QString()), "1+1 | 3");
}

// A die that no line of the script defines is named, and nothing runs.
TEST_F(SimulatorWindow, ADieNoLineDefinesIsNamedAndNothingRuns)
{
    TfrmSimulator& window = Open(QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=20\nDICE=1,F,1-4\n"));
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(1);
    Child<QSpinBox>(window, "spnSamples")->setValue(20);
    auto* expression = Child<QLineEdit>(window, "edtExpression");
    expression->setText(QStringLiteral("2D6 | 3E6"));
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"Undefined die <E>: no DICE or COUNTER line of the last build sets it"});
    EXPECT_EQ(window.MemoText(), "");
    // The dice the build defined run.
    messages.clear();
    expression->setText(QStringLiteral("F | D"));
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window.MemoText().startsWith(QStringLiteral("1 = "))) << window.MemoText().toStdString();
}

// A run of ten million hands whose sums all differ: after half a second
// its progress shows, and the button that started it cancels it.
TEST_F(SimulatorWindow, ALongRunShowsItsProgressAndIsCancelled)
{
    TfrmSimulator& window = Open(QStringLiteral("CARDS=1000\nCARDSIZE=1,1\nDPI=10\n"
                                                "TAG=1-1000,v,{\u00a7*\u00a7*\u00a7/1000+\u00a7/7}\n"));
    auto* progress = Child<QProgressBar>(window, "prgSim");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisible());
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(0);
    Child<QSpinBox>(window, "spnSamples")->setValue(10000000);
    Child<QSpinBox>(window, "spnHandSize")->setValue(3);
    Child<QRadioButton>(window, "rbThreads1")->click();
    auto* run = Child<QPushButton>(window, "btnRun");
    QTest::mouseClick(run, Qt::LeftButton);
    ASSERT_TRUE(ProcessEventsUntil([&] { return progress->isVisible(); }, 20000));
    EXPECT_EQ(run->text(), "Cancel");
    QTest::mouseClick(run, Qt::LeftButton);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !progress->isVisible(); }, 20000));
    EXPECT_EQ(run->text(), "Run");
    const QStringList lines = window.MemoText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[lines.size() - 3].startsWith(QStringLiteral("Cancelled after "))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.last(), "===");
}

// The simulator shows the deck of the tab it was opened on; closing that
// tab takes the deck away, and Run then says there is none.
TEST_F(SimulatorWindow, ClosingTheTabOfItsDeckLeavesTheWindowWithoutADeck)
{
    main.SetEditorText(QStringLiteral("CARDS=2\nCARDSIZE=2,3\nDPI=20\nTAG=1-2,gold,1|2\n"));
    main.Action(QStringLiteral("actTabAdd"))->trigger();
    ASSERT_EQ(main.TabCount(), 2);
    TfrmSimulator& window = Open(QStringLiteral("CARDS=4\nCARDSIZE=2,3\nDPI=20\nTAG=1-4,gold,1|1|2|3\n"));
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(0);
    Child<QSpinBox>(window, "spnSamples")->setValue(100);
    main.Action(QStringLiteral("actTabDel"))->trigger();
    ASSERT_EQ(main.TabCount(), 1);
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"There is no deck to simulate: its tab was closed"});
    EXPECT_FALSE(window.MemoText().contains(QStringLiteral("GOLD")));
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(1);
    Child<QLineEdit>(window, "edtExpression")->setText(QStringLiteral("D"));
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(window.MemoText(), "");
    // The Sim action gives it the current tab's deck, once built.
    main.Action(QStringLiteral("actValidate"))->trigger();
    main.Action(QStringLiteral("actBuild"))->trigger();
    main.Action(QStringLiteral("actSimulator"))->trigger();
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(0);
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(window.MemoText().startsWith(QStringLiteral("GOLD = "))) << window.MemoText().toStdString();
}

// A dice run with "Run script" lets the window's events run between its
// samples: a tab closed meanwhile ends the run there.
TEST_F(SimulatorWindow, ATabClosedDuringADiceRunEndsTheRun)
{
    main.SetEditorText(QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=20\n"));
    main.Action(QStringLiteral("actTabAdd"))->trigger();
    TfrmSimulator& window = Open(QStringLiteral("CARDS=1\nCARDSIZE=2,3\nDPI=20\nDICE=1,F,1-4\n"));
    Child<QTabWidget>(window, "pcoSim")->setCurrentIndex(1);
    Child<QSpinBox>(window, "spnSamples")->setValue(50);
    Child<QLineEdit>(window, "edtExpression")->setText(QStringLiteral("F"));
    Child<QCheckBox>(window, "chkRunScript")->setChecked(true);
    int samples = 0;
    window.BuildScript = [&] {
        if (++samples == 3)
            main.Action(QStringLiteral("actTabDel"))->trigger();
    };
    QTest::mouseClick(Child<QPushButton>(window, "btnRun"), Qt::LeftButton);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Child<QPushButton>(window, "btnRun")->text() == "Run"; }, 20000));
    EXPECT_EQ(main.TabCount(), 1);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(messages, QStringList{"There is no deck to simulate: its tab was closed"});
    EXPECT_FALSE(window.MemoText().contains(QStringLiteral(" = "))) << window.MemoText().toStdString();
}

} // namespace
