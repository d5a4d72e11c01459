// The simulator window: card-draw runs (hands dealt in worker threads) and
// dice runs (the items of an expression evaluated many times) on the deck
// of the table session it was given, the distribution of the last run as a
// bar chart and the text of every run in the memo at its right. One window
// for the program's run, made on first use and hidden by "Close".
//
// A run that takes more than half a second goes on while the window's
// events run: its progress shows beside the Run button, which then cancels
// it. When the session's tab closes, the window is told, stops what runs and
// has no deck until the Sim action gives it one.
#pragma once

#include "table/CardDrawSimulation.h"
#include "table/DiceSimulation.h"
#include "table/TTableSession.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

class TfrmSimulator : public QWidget, public TTableSessionClient {
public:
    explicit TfrmSimulator(QWidget* parent = nullptr);
    ~TfrmSimulator() override;

    // The table session whose deck the runs simulate (none: Run says there
    // is no deck). A run of another session's deck stops.
    void SetSession(TTableSession* session);
    TTableSession* Session() const { return m_session; }

    // ---- TTableSessionClient ----
    void SessionClosing(TTableSession& session) override;
    // What "Run script" does before each sample of a dice run (the main
    // window validating and building the script silently).
    std::function<void()> BuildScript;
    // Called with true before a dice run with "Run script" and with false
    // after it (the main window silent, its preview off meanwhile).
    std::function<void(bool running)> ScriptRun;
    // Messages; tests put their own here.
    std::function<void(const QString& text)> Message;

    void RunCardSimulation();
    void RunExpressionSimulation();
    // A run goes on (the Run button reads "Cancel").
    bool Running() const { return m_cardRun || m_diceRun; }
    // Ends the run under way; its memo says after how many samples.
    void CancelRun();
    // A button A to J: "|" and its letter appended to the expression, or the
    // letter alone when the expression is empty.
    void AddLetter(QChar letter);

    QChart& Chart() const;
    QString MemoText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // "Close" ends a run.
    void hideEvent(QHideEvent* event) override;

private:
    void ReadSettings();
    void WriteSettings() const;
    // The chart emptied, then one bar series per titled list of bars.
    void ShowSeries(const std::vector<std::pair<QString, std::vector<TSimBar>>>& series);
    void AddLines(const QStringList& lines);
    void Say(const QString& text);
    // The message of a run without a deck.
    void NoDeck();
    // The Run button cancels from now on; after half a second the progress
    // shows and the run goes on between the window's events.
    void BeginRun();
    void GoOnLater();
    void PollRun();
    // A slice of the dice run until the deadline; false once it is over.
    bool StepDice(int milliseconds);
    void EndRun();
    void EndCardRun();
    void EndDiceRun();

    TTableSession* m_session = nullptr;
    std::unique_ptr<TCardDrawRun> m_cardRun;
    std::unique_ptr<TDiceRunner> m_diceRun;
    QElapsedTimer m_runTimer;
    QString m_expression;
    bool m_scripted = false;
    // A slice of the dice run is under way: the events a build lets run
    // meanwhile may cancel it, and it ends once the slice is over.
    bool m_stepping = false;
    // The dice a scripted run found undefined after its first build.
    QStringList m_undefined;
    QTimer* m_poll = nullptr;
    QProgressBar* prgSim = nullptr;
    QSpinBox* spnSamples = nullptr;
    QTabWidget* pcoSim = nullptr;
    QSpinBox* spnHandSize = nullptr;
    QSpinBox* spnNumHands = nullptr;
    QCheckBox* chkReinsert = nullptr;
    QButtonGroup* rgoThreads = nullptr;
    QLineEdit* edtExpression = nullptr;
    QCheckBox* chkRunScript = nullptr;
    QPushButton* btnRun = nullptr;
    QPushButton* btnClose = nullptr;
    QChartView* chtSim = nullptr;
    QPlainTextEdit* memSim = nullptr;
};
