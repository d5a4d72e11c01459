// A deck, a log and one evaluation of inline functions, for the function
// tests; messages carry the prefix "7" as if they came from line 7.
#pragma once

#include "deck/TDeck.h"
#include "labels/InlineFunctions.h"
#include "shell/TLog.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

struct FunctionBench {
    TDeck Deck;
    TLog Log;
    bool Ok = true;

    QString Eval(const QString& text)
    {
        TLineContext context{Deck, Log, QStringLiteral("7")};
        const QString result = EvalFunctions(context, text);
        Ok = context.Ok;
        return result;
    }
    QStringList Messages() const { return Log.History(); }
    void Label(const QString& name, const QString& value) { Deck.Run.SetLabelValue(name, value); }
};

// A case of a table: the text evaluated and what it becomes.
struct EvalCase {
    const char16_t* text;
    const char16_t* result;
};
