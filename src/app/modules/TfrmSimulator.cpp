/*
 * Runs draw simulations of a deck's cards and of dice expressions, and shows the outcome as bars
 * in a chart and lines in a memo. A card run works on its own threads while the window only
 * watches it; a dice run is worked off in slices on the window's own thread. Both start with a
 * short wait that lets quick runs end at once, and longer ones are handed to a timer that polls
 * them until they end. The session may go away at nearly any point where events run, so the code
 * tests m_session again after each such point. Whichever way a run ends, its runner is released
 * before the results or a message are shown.
 */
#include "app/modules/TfrmSimulator.h"

#include "app/FormPlacementIO.h"
#include "platform/IniAccess.h"
#include "table/TTableRunService.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TRandom.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <set>

namespace {

// The same section holds the window's placement and the sim_ keys, so the names of the two must
// not clash.
const QString kSection = QStringLiteral("form_sim");
// A run shorter than this ends before the window's events run again.
constexpr int kQuietRunMs = 500;
// A slice of a dice run between two of the window's events.
constexpr int kSliceMs = 30;

// The elapsed time of a run as the memo shows it.
QString TimeLine(const QElapsedTimer& timer)
{
    // ElapsedText is given a fraction of a day: there are 86,400,000 milliseconds in one, so
    // 43,200,000 ms would be passed as 0.5.
    return QStringLiteral("Time ") + ElapsedText(double(timer.elapsed()) / 86400000.0);
}

} // namespace

// Qt::Window keeps this a window of its own even when it has a parent. The stored settings are
// read only at the end, once every control they fill exists.
TfrmSimulator::TfrmSimulator(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSimulator"));
    setWindowTitle(QStringLiteral("Simulator"));

    spnSamples = new QSpinBox(this);
    spnSamples->setObjectName(QStringLiteral("spnSamples"));
    // The upper limit stays below 2,147,483,647, the largest value an int spin box can hold.
    spnSamples->setRange(1, 2000000000);
    spnSamples->setSingleStep(1000);
    spnSamples->setGroupSeparatorShown(true);

    pcoSim = new QTabWidget(this);
    pcoSim->setObjectName(QStringLiteral("pcoSim"));
    pcoSim->setDocumentMode(true);

    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("tasCards"));
    auto* cardsLayout = new QGridLayout(cards);
    spnHandSize = new QSpinBox(cards);
    spnHandSize->setObjectName(QStringLiteral("spnHandSize"));
    spnHandSize->setRange(1, 10000);
    spnNumHands = new QSpinBox(cards);
    spnNumHands->setObjectName(QStringLiteral("spnNumHands"));
    spnNumHands->setRange(1, 10000);
    chkReinsert = new QCheckBox(QStringLiteral("Reinsert cards"), cards);
    chkReinsert->setObjectName(QStringLiteral("chkReinsert"));
    chkReinsert->setToolTip(QStringLiteral("Reinsert at every draw"));
    auto* threads = new QGroupBox(QStringLiteral("Threads"), cards);
    threads->setObjectName(QStringLiteral("rgoThreads"));
    auto* threadsLayout = new QHBoxLayout(threads);
    rgoThreads = new QButtonGroup(this);
    int item = 0;
    // A button's id is its place in kSimThreadChoices, not the number of threads it shows.
    // RunCardSimulation uses the id as an index into that array, and the settings store it too.
    for (const int count : kSimThreadChoices) {
        auto* button = new QRadioButton(QString::number(count), threads);
        button->setObjectName(QStringLiteral("rbThreads%1").arg(count));
        rgoThreads->addButton(button, item++);
        threadsLayout->addWidget(button);
    }
    cardsLayout->addWidget(new QLabel(QStringLiteral("Hand size"), cards), 0, 0);
    cardsLayout->addWidget(spnHandSize, 0, 1);
    cardsLayout->addWidget(new QLabel(QStringLiteral("Number of hands"), cards), 0, 2);
    cardsLayout->addWidget(spnNumHands, 0, 3);
    cardsLayout->addWidget(chkReinsert, 0, 4);
    cardsLayout->addWidget(threads, 1, 0, 1, 5);
    pcoSim->addTab(cards, QStringLiteral("Cards"));

    auto* dice = new QWidget;
    dice->setObjectName(QStringLiteral("tasDice"));
    auto* diceLayout = new QGridLayout(dice);
    auto* letters = new QHBoxLayout;
    for (char c = 'A'; c <= 'J'; ++c) {
        const QChar letter = QLatin1Char(c);
        auto* button = new QPushButton(QString(letter), dice);
        button->setObjectName(QStringLiteral("btn") + letter);
        button->setMaximumWidth(32);
        connect(button, &QPushButton::clicked, this, [this, letter] { AddLetter(letter); });
        letters->addWidget(button);
    }
    edtExpression = new QLineEdit(dice);
    edtExpression->setObjectName(QStringLiteral("edtExpression"));
    // Double clicks on the field are caught in eventFilter, which empties it.
    edtExpression->installEventFilter(this);
    chkRunScript = new QCheckBox(QStringLiteral("Run script"), dice);
    chkRunScript->setObjectName(QStringLiteral("chkRunScript"));
    diceLayout->addLayout(letters, 0, 0, 1, 3);
    auto* expressionLabel = new QLabel(QStringLiteral("Expression:"), dice);
    expressionLabel->setBuddy(edtExpression);
    diceLayout->addWidget(expressionLabel, 1, 0);
    diceLayout->addWidget(edtExpression, 1, 1);
    diceLayout->addWidget(chkRunScript, 1, 2);
    pcoSim->addTab(dice, QStringLiteral("Dice"));

    auto* chart = new QChart;
    chart->legend()->hide();
    chtSim = new QChartView(chart, this);
    chtSim->setObjectName(QStringLiteral("chtSim"));
    chtSim->setRenderHint(QPainter::Antialiasing);
    memSim = new QPlainTextEdit(this);
    memSim->setObjectName(QStringLiteral("memSim"));
    memSim->setReadOnly(true);
    memSim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(chtSim);
    splitter->addWidget(memSim);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // The chart takes the room; the memo keeps a column of text.
    splitter->setSizes({660, 240});

    btnRun = new QPushButton(QStringLiteral("Run"), this);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    prgSim = new QProgressBar(this);
    prgSim->setObjectName(QStringLiteral("prgSim"));
    // Progress is counted in thousandths, the scale PollRun computes.
    prgSim->setRange(0, 1000);
    prgSim->setTextVisible(true);
    prgSim->hide();
    m_poll = new QTimer(this);
    // With an interval of 0 the timer fires each time the event loop has dealt with its pending
    // events. PollRun changes the interval to suit the kind of run.
    m_poll->setInterval(0);
    connect(m_poll, &QTimer::timeout, this, &TfrmSimulator::PollRun);
    // One button starts and cancels: while a run is under way a click ends it, whatever tab is in
    // front. Otherwise the tab decides, with index 0 for the cards.
    connect(btnRun, &QPushButton::clicked, this, [this] {
        if (Running())
            CancelRun();
        else if (pcoSim->currentIndex() == 0)
            RunCardSimulation();
        else
            RunExpressionSimulation();
    });
    // Close only hides the window, which keeps its fields, chart and memo for the next showing;
    // hideEvent ends a run still under way.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

    auto* top = new QHBoxLayout;
    top->addWidget(pcoSim, 1);
    auto* samplesLabel = new QLabel(QStringLiteral("Samples"), this);
    samplesLabel->setBuddy(spnSamples);
    top->addWidget(samplesLabel, 0, Qt::AlignTop);
    top->addWidget(spnSamples, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(prgSim, 1);
    bottom->addWidget(btnRun);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    ReadSettings();
    LoadFormPlacement(*this, kSection, 900, 600, true);
}

TfrmSimulator::~TfrmSimulator()
{
    // Settings and placement are saved first, while the child controls still exist. The runs go
    // before the session is detached, as the dice run's callbacks use this window and its session.
    WriteSettings();
    SaveFormPlacement(*this, kSection);
    // A card run's threads are waited for with it; nothing else runs.
    m_cardRun.reset();
    m_diceRun.reset();
    if (m_session)
        m_session->Detach(*this);
}

// A run under way is cancelled while m_session still points to the old deck, so its end is
// reported against the deck it ran on. Setting the same session again changes nothing and doesn't
// disturb a run; null just detaches.
void TfrmSimulator::SetSession(TTableSession* session)
{
    if (session == m_session)
        return;
    if (Running())
        CancelRun();
    if (m_session)
        m_session->Detach(*this);
    m_session = session;
    if (m_session)
        m_session->Attach(*this);
}

void TfrmSimulator::SessionClosing(TTableSession& session)
{
    if (&session != m_session)
        return;
    // The deck goes: what runs on it stops (a card run on its own copy of
    // the tags stops too: its counts would be of a deck no longer there),
    // and the chart of its last run empties.
    session.Detach(*this);
    // With the pointer cleared, a dice run needs no cancel here: PollRun cancels one without a
    // script, and the Stopped test of a scripted one now answers true. The card run is only told
    // to cancel, and PollRun collects it once its threads are done.
    m_session = nullptr;
    if (m_cardRun)
        m_cardRun->Cancel();
    ShowSeries({});
}

// Qt marks events that come from the window system as spontaneous, minimising among them; a hide()
// from the program is not. Only the latter cancels the run.
void TfrmSimulator::hideEvent(QHideEvent* event)
{
    // Closed, not minimised with the main window: the run ends.
    if (!event->spontaneous() && Running())
        CancelRun();
    QWidget::hideEvent(event);
}

// Message, when set, takes the place of the modal box, so a caller can receive the text without
// anyone having to close a window.
void TfrmSimulator::Say(const QString& text)
{
    if (Message)
        Message(text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

void TfrmSimulator::NoDeck()
{
    Say(QStringLiteral("There is no deck to simulate: its tab was closed"));
}

void TfrmSimulator::ReadSettings()
{
    // The stored value is a button id. If no button has that id, button() returns null and the
    // first choice is checked, so the group is never left without a selection.
    const int threads = IniReadInt(kSection, QStringLiteral("sim_threads"), 0);
    if (QAbstractButton* button = rgoThreads->button(threads))
        button->setChecked(true);
    else
        rgoThreads->button(0)->setChecked(true);
    spnSamples->setValue(IniReadInt(kSection, QStringLiteral("sim_samples"), 1000000));
    // Any stored page but 0 opens the dice tab, so a stray number can't name a tab that doesn't
    // exist.
    pcoSim->setCurrentIndex(IniReadInt(kSection, QStringLiteral("sim_page"), 0) == 0 ? 0 : 1);
    spnHandSize->setValue(IniReadInt(kSection, QStringLiteral("sim_handsize"), 5));
    spnNumHands->setValue(IniReadInt(kSection, QStringLiteral("sim_numhands"), 1));
    chkReinsert->setChecked(IniReadBool(kSection, QStringLiteral("sim_reinsert"), false));
    edtExpression->setText(IniReadStr(kSection, QStringLiteral("sim_expression"), QStringLiteral("D")));
    chkRunScript->setChecked(IniReadBool(kSection, QStringLiteral("sim_runscript"), false));
}

// The keys must match those of ReadSettings. For the threads the id of the button is written, so
// changing the order of kSimThreadChoices would change what a stored setting means.
void TfrmSimulator::WriteSettings() const
{
    IniWriteInt(kSection, QStringLiteral("sim_threads"), rgoThreads->checkedId());
    IniWriteInt(kSection, QStringLiteral("sim_samples"), spnSamples->value());
    IniWriteInt(kSection, QStringLiteral("sim_page"), pcoSim->currentIndex() == 0 ? 0 : 1);
    IniWriteInt(kSection, QStringLiteral("sim_handsize"), spnHandSize->value());
    IniWriteInt(kSection, QStringLiteral("sim_numhands"), spnNumHands->value());
    IniWriteBool(kSection, QStringLiteral("sim_reinsert"), chkReinsert->isChecked());
    IniWriteStr(kSection, QStringLiteral("sim_expression"), edtExpression->text());
    IniWriteBool(kSection, QStringLiteral("sim_runscript"), chkRunScript->isChecked());
}

bool TfrmSimulator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtExpression && event->type() == QEvent::MouseButtonDblClick) {
        edtExpression->clear();
        // Returning true keeps the double click from the line edit, which would otherwise go on to
        // select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the expression by clicks, with a bar between the letters: A, then B, then A again gives
// "A|B|A".
void TfrmSimulator::AddLetter(QChar letter)
{
    const QString text = edtExpression->text();
    edtExpression->setText(text.isEmpty() ? QString(letter) : text + QLatin1Char('|') + letter);
}

QChart& TfrmSimulator::Chart() const
{
    return *chtSim->chart();
}

QString TfrmSimulator::MemoText() const
{
    return memSim->toPlainText();
}

void TfrmSimulator::AddLines(const QStringList& lines)
{
    for (const QString& line : lines)
        memSim->appendPlainText(line);
}

// Rebuilds the chart from nothing each time. An empty list clears it, leaving an axis without
// categories and a value axis from 0 to 1; the runs use this to empty the chart before they start.
void TfrmSimulator::ShowSeries(const std::vector<std::pair<QString, std::vector<TSimBar>>>& series)
{
    QChart& chart = Chart();
    chart.removeAllSeries();
    // A removed axis is the caller's to delete.
    for (QAbstractAxis* axis : chart.axes()) {
        // axes() returns a list of its own, so taking axes off the chart doesn't upset the loop
        // over it.
        chart.removeAxis(axis);
        delete axis;
    }
    // One axis of categories for every series: the labels of all bars in
    // the order of their numbers.
    std::vector<std::pair<double, QString>> labels;
    // Series can share labels, so each label enters the list once, at its first appearance.
    std::set<QString> seen;
    for (const auto& [title, bars] : series)
        for (const TSimBar& bar : bars)
            if (seen.insert(bar.Label).second)
                labels.emplace_back(bar.Label.toDouble(), bar.Label);
    // Sorting goes by number, so "2" comes before "10", which plain text order would reverse. A
    // label that isn't a number converts to 0, and the stable sort keeps such labels in the order
    // they were met.
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList categories;
    for (const auto& label : labels)
        categories << label.second;

    auto* bars = new QBarSeries;
    double top = 0;
    for (const auto& [title, values] : series) {
        auto* set = new QBarSet(title);
        // A bar set is matched to the categories by position alone, so each set needs a value for
        // every category. With labels 0 and 1 in one series and 1 and 2 in another, the first set
        // gets a 0 for category 2 and the second a 0 for category 0.
        for (const QString& category : categories) {
            const auto found = std::find_if(values.begin(), values.end(),
                                            [&](const TSimBar& bar) { return bar.Label == category; });
            const double value = found == values.end() ? 0 : found->Value;
            top = std::max(top, value);
            *set << value;
        }
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsPrecision(4);
    chart.addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart.addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    auto* y = new QValueAxis;
    // The tenth added on top leaves room for the labels above the bars: a highest value of 40
    // gives an axis up to 44. When all values are 0 the axis ends at 1, as it would otherwise have
    // no height.
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    chart.addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    chart.legend()->setVisible(series.size() > 1);
}

// Gathers the options, starts the run and waits briefly for it. A run done within that time is
// shown at once; a longer one goes to PollRun. The seed is drawn from the deck's generator, so
// each run also advances that generator.
void TfrmSimulator::RunCardSimulation()
{
    if (Running())
        return;
    m_runTimer.start();
    ShowSeries({});
    // Lets the emptied chart be painted before the wait below blocks the window.
    QCoreApplication::processEvents();
    // The pending events may have closed the tab.
    if (!m_session)
        return NoDeck();
    TSimOptions options;
    options.Samples = spnSamples->value();
    options.HandSize = spnHandSize->value();
    options.Hands = spnNumHands->value();
    options.Reinsert = chkReinsert->isChecked();
    // With no button checked the id is -1, and the max makes that the first choice instead of an
    // index before the array.
    options.Threads = kSimThreadChoices[std::max(0, rgoThreads->checkedId())];
    // The deck's generator: a run follows the script's random seed.
    options.Seed = quint32(m_session->Run().Random().Below64(quint64(1) << 32));
    // The run deals from its own copy of the tags: the deck may go meanwhile.
    m_cardRun = std::make_unique<TCardDrawRun>(m_session->Run().SimulationData(), options);
    BeginRun();
    // The limit counts from the start of m_runTimer, so time spent on the events above shortens
    // the wait. Sleeping a millisecond per turn leaves the processor to the run's threads; the
    // window doesn't respond meanwhile.
    while (!m_cardRun->Done() && m_runTimer.elapsed() < kQuietRunMs)
        QThread::msleep(1);
    if (m_cardRun->Done())
        EndCardRun();
    else
        GoOnLater();
}

// Prepares the callbacks the runner works with, does a first slice, then either ends the run or
// leaves the rest to PollRun. All callbacks look at m_session when called, since the tab can close
// between two slices or during a build.
void TfrmSimulator::RunExpressionSimulation()
{
    if (Running())
        return;
    m_runTimer.start();
    ShowSeries({});
    QCoreApplication::processEvents();
    const QString expression = edtExpression->text();
    if (expression.isEmpty())
        return Say(QStringLiteral("You must specify an expression"));
    if (!m_session)
        return NoDeck();
    TDiceRun run;
    run.Samples = spnSamples->value();
    run.Items = DiceExpressionItems(expression);
    run.Evaluate = [this](const QString& item) { return m_session ? m_session->Run().EvaluateDice(item) : QString(); };
    // The choice is fixed for the whole run, so changing the check box meanwhile has no effect on
    // it. Without a BuildScript function the run goes on as an unscripted one.
    m_scripted = chkRunScript->isChecked() && BuildScript;
    // Names left from an earlier run would stop this one at once, as the Stopped test looks at
    // this list.
    m_undefined.clear();
    // A scripted run can't know its dice until the script has been built, so the search for
    // undefined ones waits for the first sample; an unscripted run looks them up right away below.
    // The lambda is mutable so that its own flag first can turn false after that sample.
    if (m_scripted) {
        // The dice are those of the first build of the run.
        run.BeforeSample = [this, items = run.Items, first = true]() mutable {
            // The build may let the tab close, hence the test of m_session after it and not
            // before.
            BuildScript();
            if (first && m_session)
                m_undefined = m_session->Run().UndefinedCounters(items);
            first = false;
        };
        run.Stopped = [this] { return !m_session || !m_undefined.isEmpty(); };
    } else {
        m_undefined = m_session->Run().UndefinedCounters(run.Items);
    }
    m_expression = expression;
    // The runner is made even when dice are undefined and is then cancelled, so this case too ends
    // through EndDiceRun, which names the dice and resets the window.
    m_diceRun = std::make_unique<TDiceRunner>(run);
    if (!m_undefined.isEmpty())
        m_diceRun->Cancel();
    // Announces the start of a scripted run; EndDiceRun makes the matching call with false, before
    // it can return early.
    if (m_scripted && ScriptRun)
        ScriptRun(true);
    BeginRun();
    // The first slice gets what is left of the quiet time: after 120 ms of preparation that is 380
    // ms. The max matters because a QDeadlineTimer of -1 never expires.
    if (StepDice(int(std::max<qint64>(0, kQuietRunMs - m_runTimer.elapsed()))))
        GoOnLater();
    else
        EndDiceRun();
}

// Returns true while there is more to do. The flag marks that Step is on the call stack: events
// handled during a slice can reach PollRun or CancelRun, and neither may start a second slice or
// destroy the runner then.
bool TfrmSimulator::StepDice(int milliseconds)
{
    m_stepping = true;
    m_diceRun->Step(QDeadlineTimer(milliseconds));
    m_stepping = false;
    return !m_diceRun->Over();
}

// A card run is collected at once. A dice run in the middle of a slice is only marked as
// cancelled, since EndDiceRun would delete the runner whose Step is still executing; the caller of
// StepDice then sees that it is over and ends it.
void TfrmSimulator::CancelRun()
{
    if (m_cardRun) {
        m_cardRun->Cancel();
        EndCardRun();
    } else if (m_diceRun) {
        m_diceRun->Cancel();
        // A slice under way ends the run when it returns.
        if (!m_stepping)
            EndDiceRun();
    }
}

// The progress bar stays hidden here; GoOnLater shows it, so a quick run never makes it flash up.
void TfrmSimulator::BeginRun()
{
    btnRun->setText(QStringLiteral("Cancel"));
    prgSim->setValue(0);
}

// The timer starts with the interval the last run left, and PollRun sets the right one on its
// first turn.
void TfrmSimulator::GoOnLater()
{
    prgSim->show();
    m_poll->start();
}

void TfrmSimulator::PollRun()
{
    // A timer event that arrives while a slice is still running is ignored; the next one carries
    // on.
    if (m_stepping)
        return;
    qint64 done = 0;
    qint64 total = 0;
    if (m_cardRun) {
        if (m_cardRun->Done())
            return EndCardRun();
        done = m_cardRun->SamplesRun();
        total = m_cardRun->Samples();
        // Nothing to do here until the threads end: the window sleeps.
        m_poll->setInterval(50);
    } else if (m_diceRun) {
        // A run with nothing left to evaluate goes: its tab was closed.
        if (!m_session && !m_scripted)
            m_diceRun->Cancel();
        // One slice per timer event, so clicks and painting get their turn about every 30 ms
        // unless a single sample takes longer.
        if (!StepDice(kSliceMs))
            return EndDiceRun();
        // Undoes the 50 ms an earlier card run may have left, which would add an idle pause after
        // every slice.
        m_poll->setInterval(0);
        done = m_diceRun->SamplesRun();
        total = m_diceRun->Samples();
    } else {
        // With no run left to watch, the timer would keep firing for nothing, so it is stopped and
        // the button reset.
        return EndRun();
    }
    // Thousandths of the samples: 250,000 of 1,000,000 give 250. The product is computed in 64
    // bits, since 1000 times the largest sample count is far beyond an int. A total of 0 shows no
    // progress instead of dividing by it.
    prgSim->setValue(total > 0 ? int(1000 * done / total) : 0);
}

// Resets the controls only; the callers release their runner first, so a click on the button
// starts a new run from here on.
void TfrmSimulator::EndRun()
{
    m_poll->stop();
    prgSim->hide();
    btnRun->setText(QStringLiteral("Run"));
}

// The result is taken before the runner is released, and the timer is stopped before anything is
// said: a message box runs its own event loop, in which a poll could otherwise come back here.
void TfrmSimulator::EndCardRun()
{
    const TSimResult result = m_cardRun->Finish();
    m_cardRun.reset();
    EndRun();
    if (!m_session)
        return NoDeck();
    std::vector<std::pair<QString, std::vector<TSimBar>>> series;
    // A cancelled run or one with a message draws no bars, so partial counts never look like a
    // finished chart. Its lines and its time still go to the memo.
    if (result.Message.isEmpty() && !result.Cancelled)
        for (const QString& tag : result.TagNames)
            series.emplace_back(tag, CardSimulationBars(result, tag));
    ShowSeries(series);
    AddLines(CardSimulationLines(result));
    AddLines({TimeLine(m_runTimer), QStringLiteral("===")});
}

// Copies what it needs from the runner, releases it and resets the window before it reports.
// Undefined dice are reported ahead of a closed deck, because they also make the Stopped test true
// and would otherwise be taken for one.
void TfrmSimulator::EndDiceRun()
{
    const TDiceResult result = m_diceRun->Result();
    const bool stopped = m_diceRun->Stopped();
    m_diceRun.reset();
    EndRun();
    if (m_scripted && ScriptRun)
        ScriptRun(false);
    if (!m_undefined.isEmpty()) {
        // Each name is put in angle brackets, so two dice A and B read as "Undefined dice <A>,
        // <B>".
        QStringList named;
        for (const QString& die : m_undefined)
            named << QLatin1Char('<') + die + QLatin1Char('>');
        return Say((named.size() == 1 ? QStringLiteral("Undefined die ") : QStringLiteral("Undefined dice "))
                   + named.join(QStringLiteral(", "))
                   + QStringLiteral(": no DICE or COUNTER line of the last build sets it"));
    }
    if (stopped || !m_session)
        return NoDeck();
    // The title is the expression as it stood when the run began, since the field can be edited
    // while the run goes on.
    ShowSeries({{m_expression, DiceSimulationBars(result)}});
    Chart().legend()->hide();
    AddLines(DiceSimulationLines(result));
    AddLines({TimeLine(m_runTimer), QStringLiteral("===")});
}
