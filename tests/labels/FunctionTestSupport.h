// A deck, a log and one evaluation of inline functions, for the function
// tests; messages carry the prefix "7" as if they came from line 7.
#pragma once

#include "deck/TDeck.h"
#include "labels/InlineFunctions.h"
#include "shell/TLog.h"
#include "support/TestSupport.h"
#include "support/TextHelpers.h"
#include "support/ScriptKey.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>

struct FunctionBench {
    TDeck Deck;
    TLog Log;
    bool Ok = true;
    // Evaluated as the validation evaluates: what functions record goes
    // into the script; pointed at BuildRecords, as a build evaluates.
    TScriptRecords ScriptRecords{Deck, TestKey()};
    TRunRecords BuildRecords{Deck.Run};
    TFunctionRecords* Records = &ScriptRecords;

    QString Eval(const QString& text)
    {
        TLineContext context{Deck.Run, Log, QStringLiteral("7"), *Records};
        const QString result = EvalFunctions(context, text);
        Ok = context.Ok;
        return result;
    }
    QStringList Messages() const { return Log.History(); }
    void Label(const QString& name, const QString& value) { Deck.Run.SetLabelValue(name, value); }
};

// The body run twice: as the system's locale is (comma false) and with a
// comma decimal separator (comma true).
inline void ForBothLocales(const std::function<void(bool comma)>& body)
{
    for (const bool comma : {false, true}) {
        std::optional<CommaLocaleScope> locale;
        if (comma)
            locale.emplace();
        body(comma);
    }
}

// A case of a table: the text evaluated and what it becomes.
struct EvalCase {
    const char16_t* text;
    const char16_t* result;
};

// Every case of the table evaluated on a fresh bench (prepared by setup),
// once as the system's locale is and once with a comma decimal separator;
// none may write a message.
inline void ExpectEvaluations(std::initializer_list<EvalCase> cases,
                              const std::function<void(FunctionBench&)>& setup = {})
{
    ForBothLocales([&](bool comma) {
        FunctionBench bench;
        if (setup)
            setup(bench);
        for (const EvalCase& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            EXPECT_EQ(bench.Eval(text), QString::fromUtf16(c.result))
                << text.toStdString() << (comma ? " (comma locale)" : "");
        }
        EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(bench.Ok);
    });
}

// A call that must fail: its result (not checked when nullptr) and the one
// message it writes, which starts with message (after the line's "7: "),
// under both locales.
struct RefusalCase {
    const char16_t* call;
    const char16_t* result;
    const char16_t* message;
};

inline void ExpectRefusals(std::initializer_list<RefusalCase> cases)
{
    ForBothLocales([&](bool comma) {
        const char* where = comma ? " (comma locale)" : "";
        for (const RefusalCase& c : cases) {
            FunctionBench bench;
            const QString call = QString::fromUtf16(c.call);
            const QString result = bench.Eval(call);
            if (c.result) {
                EXPECT_EQ(result, QString::fromUtf16(c.result)) << call.toStdString() << where;
            }
            ASSERT_EQ(bench.Messages().size(), 1) << call.toStdString() << where;
            EXPECT_TRUE(bench.Messages().front().startsWith(QStringLiteral("7: ") + QString::fromUtf16(c.message)))
                << bench.Messages().front().toStdString() << where;
            EXPECT_FALSE(bench.Ok) << call.toStdString() << where;
        }
    });
}
