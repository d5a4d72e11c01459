// A script validated through the engine, for the label tests: its log, its
// working lines with their source line numbers and its labels.
#pragma once

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "labels/FunctionTestSupport.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/Sequence.h"

#include <QString>
#include <QStringList>

struct ScriptRun {
    TDMBase Settings;
    THeadlessHost Host{nullptr};
    TLog Log;
    TDeck Deck;

    ScriptRun& Validate(const QString& script)
    {
        TEngine engine(Log, Host, Settings);
        engine.Validate(Deck, script);
        return *this;
    }
    QString Label(const QString& name) const { return Deck.Run.GetLabelValue(name); }
    QStringList Lines() const { return Deck.Script().Lines.ToStringList(); }
    QStringList Numbers() const { return Deck.Script().SourceLineNumbers.ToStringList(); }
    QStringList Messages() const { return Log.History(); }
    // The working line with the segment marks written as { and }.
    QString Line(int i) const
    {
        QString line = Deck.Script().Lines[i];
        return line.replace(kSegmentStart, QLatin1Char('{')).replace(kSegmentEnd, QLatin1Char('}'));
    }
};

// One line of a table: a script, the label read after it and its value.
struct LabelCase {
    const char16_t* script;
    const char16_t* label;
    const char16_t* value;
};
