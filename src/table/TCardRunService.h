// The table's run service over the run of a deck (TCardRun): the run
// outlives it, as a tab's deck outlives the table session beside it.
#pragma once

#include "table/TTableRunService.h"

class TCardRun;

class TCardRunService final : public TTableRunService {
public:
    explicit TCardRunService(TCardRun& run) : m_run(run) {}

    TRandom& Random() override;
    double Evaluate(const QString& expression) override;
    QString ExpandBraces(const QString& text) override;
    QString Folder() const override;
    QString ScriptFolder() const override;
    QSize CardPixels() const override;
    QString DisplayRange(const QString& name) const override;
    QStringList FrameList(const QString& reference) override;
    std::optional<TFrameMeasure> MeasureFrame(const QStringList& items, bool canvas) override;
    double CardTag(int card, const QString& tag) const override;
    QStringList TagNames() const override;
    QStringList MetConditions(const QStringList& cards) const override;
    void ResetCounterValues() override;
    bool RunCounter(const QString& parameters) override;
    TSimDeckData SimulationData() const override;
    QString EvaluateDice(const QString& item) override;
    QStringList UndefinedCounters(const QStringList& items) override;

private:
    TCardRun& m_run;
};
