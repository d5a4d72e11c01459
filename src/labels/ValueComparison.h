// The comparisons of LABELRANGE and JOINIF: an operator ("<>", ">=", "<=",
// "==", "=", ">", "<", "@", "#") applied to two values as integers, as
// decimals or as texts. As texts "=" is a wildcard match ("*", "?" and
// "[...]" sets, any case), "<>" its opposite, the orderings compare character
// codes (case-sensitive) and "@" / "#" test containment in any case.
#pragma once

#include "frames/NameMask.h"

#include <QString>
#include <QStringView>

#include <span>

enum class TCompareOp : quint8 { Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual, Contains, NotContains };

struct TOperatorName {
    const char16_t* Text;
    TCompareOp Op;
};

// The operators, longest first: looked for in this order, "<>" is found
// before "<" and "==" before "=".
std::span<const TOperatorName> CompareOperators();

// The operator at the start of text, tried longest first; Equal with a length
// of 0 when there is none.
struct TLeadingOp {
    TCompareOp Op = TCompareOp::Equal;
    int Length = 0;
};
TLeadingOp LeadingOperator(QStringView text);

// A whole text naming an operator; anything else is Equal.
TCompareOp OperatorOf(QStringView text);

// "@" and "#" always compare texts.
inline bool IsTextOnly(TCompareOp op)
{
    return op == TCompareOp::Contains || op == TCompareOp::NotContains;
}

template <class T>
bool CompareOrdered(TCompareOp op, const T& a, const T& b)
{
    switch (op) {
    case TCompareOp::Equal: return a == b;
    case TCompareOp::NotEqual: return a != b;
    case TCompareOp::Greater: return a > b;
    case TCompareOp::Less: return a < b;
    case TCompareOp::GreaterEqual: return a >= b;
    case TCompareOp::LessEqual: return a <= b;
    case TCompareOp::Contains:
    case TCompareOp::NotContains: break;
    }
    return false;
}

// One right-hand value read once, so that many left-hand values compare
// against it quickly.
class TTextComparison {
public:
    TTextComparison(TCompareOp op, const QString& value);
    bool Holds(const QString& element) const;

private:
    TCompareOp m_op;
    QString m_value;
    QString m_upper;
    TNameMask m_mask;
};
