// The simulator window: card-draw runs (hands dealt in worker threads) and
// dice runs (the items of an expression evaluated many times) on the deck
// it was given, the distribution of the last run as a bar chart and the
// text of every run in the memo at its right. One window for the program's
// run, made on first use and hidden by "Close".
#pragma once

#include "table/CardDrawSimulation.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDeck;

class TfrmSimulator : public QWidget {
public:
    explicit TfrmSimulator(QWidget* parent = nullptr);
    ~TfrmSimulator() override;

    // The deck to simulate (none: Run does nothing).
    void SetDeck(TDeck* deck) { m_deck = deck; }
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
    // A button A to J: "|" and its letter appended to the expression, or the
    // letter alone when the expression is empty.
    void AddLetter(QChar letter);

    QChart& Chart() const;
    QString MemoText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadSettings();
    void WriteSettings() const;
    // The chart emptied, then one bar series per titled list of bars.
    void ShowSeries(const std::vector<std::pair<QString, std::vector<TSimBar>>>& series);
    void AddLines(const QStringList& lines);

    TDeck* m_deck = nullptr;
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
