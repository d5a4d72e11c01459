// The arithmetic of deck scripts: expressions in braces, labels, COUNTER and
// FOR lines, conditions and measures. The evaluator rewrites the text:
// groups in parentheses first, then the card and frame characters, the
// variables and the counters (reading a counter advances it, a die rolls),
// then "^", then "*" "/" "#" "£", then "+" "-", each result written back as
// a number until one number remains. A text that is no number counts as 0.
//
// Evaluation never throws. Input the evaluator refuses to finish (nesting
// too deep, too much work, a die result that is no number) gives 0 and, when
// error is given, its message.
#pragma once

#include "toolkit/TRandom.h"
#include "toolkit/TarCounters.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Deepest nesting of groups and operands the evaluator follows.
inline constexpr int kMaxExpressionDepth = 200;
// Most dice one roll may throw.
inline constexpr int kMaxDice = 10000;
// Most open faces (">>", "<<") one die may chain.
inline constexpr int kMaxOpenFaces = 64;
// The pound sign: an operator of expressions and of dice rolls.
inline constexpr QChar kPound(0x00A3);

// Braces become parentheses, then CalcExpression. "." is the decimal point
// whatever the locale.
double EvalExpr(const QString& text, QChar cardChar, QChar frameChar, TarCounters& counters, TRandom& random,
                QString* error = nullptr);

double CalcExpression(const QString& text, QChar cardChar, QChar frameChar, TarCounters& counters,
                      TRandom& random, QString* error = nullptr);

// Empty when the brace groups of a line, with the parentheses inside them,
// nest at most kMaxExpressionDepth deep; otherwise the message the
// evaluator gives for deeper ones, quoting the line. One scan: a line past
// the bound is refused once by the validation, instead of every card's
// expansion working on it until a bound stops it.
QString ExpressionNestingRefusal(const QString& line);

// Unit codes: 0 centimetres, 1 millimetres, 2 inches.
double UnitToCm(int unit, double value);
double CmToUnit(int unit, double value);

struct LeftOperand {
    QString prefix;
    QString operand;
};
struct RightOperand {
    QString operand;
    QString suffix;
};

// The operand that ends the text before an operator: its longest tail of
// digits, ".", "%" and the letters A to J; a "-" before it joins it as its
// sign. In counter mode with the no-adjacent-operands flag the operand stays
// in the prefix.
LeftOperand SplitLeftOperand(const QString& text, const TarCounters& counters, bool counterMode);
// The operand that starts the text after an operator, with its "-" sign.
RightOperand SplitRightOperand(const QString& text, const TarCounters& counters, bool counterMode);

struct GroupPosition {
    int opening = 0; // 1-based; 0 when missing
    int closing = 0;
};
// The last top-level group in parentheses.
GroupPosition FindLastTopLevelGroup(const QString& text);

// Every "X" replaced by x and every "Y" by y.
QString SubstituteXY(const QString& text, int x, int y);

// One face of the list, chosen uniformly; a face ending in ">>" (or "<<")
// adds (or subtracts) a further roll, written as a braced expression.
QString PickRandomFace(const QStringList& faces, TRandom& random);

// Rolls the die counter (0 = A) with x and y put into its faces, count and
// flags, and combines the dice as its flags say.
QString RollDice(int counter, int x, int y, TarCounters& counters, QChar cardChar, QChar frameChar,
                 TRandom& random, QString* error = nullptr);
