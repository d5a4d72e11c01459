/*
 * Parses comparison operators and applies one to texts. Both lookups walk the same table, so its
 * order decides which operator a text is read as. TTextComparison prepares its right-hand value
 * once: equality goes through the wildcard mask, containment through the upper-cased copy, and the
 * orderings through the plain value.
 */
#include "labels/ValueComparison.h"

namespace {

constexpr TOperatorName kOperators[] = {
    {u"<>", TCompareOp::NotEqual}, {u">=", TCompareOp::GreaterEqual}, {u"<=", TCompareOp::LessEqual},
    {u"==", TCompareOp::Equal},    {u"=", TCompareOp::Equal},         {u">", TCompareOp::Greater},
    {u"<", TCompareOp::Less},      {u"@", TCompareOp::Contains},      {u"#", TCompareOp::NotContains},
};

} // namespace

std::span<const TOperatorName> CompareOperators()
{
    return kOperators;
}

TLeadingOp LeadingOperator(QStringView text)
{
    for (const TOperatorName& row : kOperators) {
        const QStringView name(row.Text);
        // For the text ">=5" the row of ">=" is reached before that of ">", so the length returned
        // is 2.
        if (text.startsWith(name))
            return {row.Op, int(name.size())};
    }
    return {};
}

TCompareOp OperatorOf(QStringView text)
{
    for (const TOperatorName& row : kOperators)
        if (text == QStringView(row.Text))
            return row.Op;
    return TCompareOp::Equal;
}

TTextComparison::TTextComparison(TCompareOp op, const QString& value)
    : m_op(op), m_value(value), m_upper(value.toUpper()), m_mask(value)
{
}

bool TTextComparison::Holds(const QString& element) const
{
    switch (m_op) {
    case TCompareOp::Equal: return m_mask.Matches(element);
    case TCompareOp::NotEqual: return !m_mask.Matches(element);
    case TCompareOp::Contains: return element.toUpper().contains(m_upper);
    case TCompareOp::NotContains: return !element.toUpper().contains(m_upper);
    default: break;
    }
    return CompareOrdered(m_op, element, m_value);
}
