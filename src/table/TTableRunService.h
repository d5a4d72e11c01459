// What the table and the simulator ask of the run of their script: the
// run's generator and counters, its frames, card tags and brace expansions,
// the folders its files are found in and the size of its cards. A table
// session serves them from the run of its tab's deck; a model without one
// plays with a generator of its own and knows no frame, tag or folder.
#pragma once

#include "table/CardDrawSimulation.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class TRandom;

// A frame measured in the script's unit (centimetres) and the size it lies
// on: the card's, or the canvas's.
struct TFrameMeasure {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    double AreaWidth = 0;
    double AreaHeight = 0;
};

class TTableRunService {
public:
    virtual ~TTableRunService() = default;

    virtual TRandom& Random() = 0;
    // An expression of a size or a place, read with the run's counters.
    virtual double Evaluate(const QString& expression) = 0;
    virtual QString ExpandBraces(const QString& text) = 0;
    // Where the script's relative file names lead, and where its own
    // files (the token maps) go.
    virtual QString Folder() const = 0;
    virtual QString ScriptFolder() const = 0;
    // The pixels of a built card; empty before a validation.
    virtual QSize CardPixels() const = 0;
    // The cards of the DISPLAY sheet whose file is named so; empty for none.
    virtual QString DisplayRange(const QString& name) const = 0;

    // The frame texts a reference names.
    virtual QStringList FrameList(const QString& reference) = 0;
    // A frame's "x,y,w,h" items measured on a card or on the canvas; none
    // when that area has no size.
    virtual std::optional<TFrameMeasure> MeasureFrame(const QStringList& items, bool canvas) = 0;

    // The tags of the last build.
    virtual double CardTag(int card, const QString& tag) const = 0;
    virtual QStringList TagNames() const = 0;
    // The names of the TAGS conditions the cards meet.
    virtual QStringList MetConditions(const QStringList& cards) const = 0;

    // The ten counters' values back to 0 (a die stays a die).
    virtual void ResetCounterValues() = 0;
    // COUNTER run with the parameters, whatever their range; false when it
    // did not apply.
    virtual bool RunCounter(const QString& parameters) = 0;

    // ---- The simulator ----
    // A copy of the tags, TAGS conditions and TAGF filters of the last build.
    virtual TSimDeckData SimulationData() const = 0;
    // An item of a dice expression evaluated once ("{" + item + "}").
    virtual QString EvaluateDice(const QString& item) = 0;
    // The counters the items read that no DICE or COUNTER line set (as they
    // are written: "E", "EE"), in the order of the letters; the run's
    // counters and generator are left as they were.
    virtual QStringList UndefinedCounters(const QStringList& items) = 0;
};
