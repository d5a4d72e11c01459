// One evaluation of an expression: the context it reads and advances, and
// the limits that stop hostile input. Shared by the evaluator and the dice;
// not for use outside them.
#pragma once

#include "toolkit/Expression.h"

#include <new>

class ExpressionEvaluation {
public:
    // Thrown inside one evaluation only; the public entry points catch it.
    struct Failure {
        QString message;
    };

    ExpressionEvaluation(TarCounters& counters, QChar cardChar, QChar frameChar, TRandom& random)
        : m_counters(counters), m_cardChar(cardChar), m_frameChar(frameChar), m_random(random)
    {
    }

    double Calc(const QString& text);
    // Braces as parentheses, then Calc.
    double Eval(const QString& text);
    QString Roll(int counter, int x, int y);

    // Runs one public operation on subject: a failure gives fallback and,
    // in error, the message quoting the subject.
    template <class Result, class Body>
    static Result Guarded(QString* error, const QString& subject, Result fallback, Body body)
    {
        QString message;
        try {
            return body();
        } catch (const Failure& f) {
            message = f.message;
        } catch (const std::bad_alloc&) {
            message = QStringLiteral("Expression too large");
        }
        if (error)
            *error = message + QStringLiteral(" in <") + Abbreviated(subject) + QLatin1Char('>');
        return fallback;
    }

    // The text as a message quotes it: its first 80 characters.
    static QString Abbreviated(const QString& text);

private:
    class DepthGuard;
    void Spend(qint64 chars);
    double Operand(const QString& text);
    // The variables TL, TR, ... IW, IH replaced by their values.
    QString ApplyVariables(QString s) const;
    QString ApplyCounters(QString s, const QString& given);
    QString ApplyOperators(QString s);

    TarCounters& m_counters;
    QChar m_cardChar;
    QChar m_frameChar;
    TRandom& m_random;
    int m_depth = 0;
    qint64 m_budget = 4000000; // characters rewritten before the evaluation gives up
};

// Numbers written back into an expression: the standard form, but never in
// exponent form, so that they read back as the same number (the "E" of an
// exponent would be read as counter E). Non-finite values are written as 0.
QString ExpressionNumberText(double x);
