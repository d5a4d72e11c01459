#include "frames/NameMask.h"

namespace {

// Qt reads a mask as a path, where "*" and "?" stop at "/". Names and
// elements are no paths: their "/" is matched as this character, which no
// text of a script holds.
constexpr QChar kSlashStandIn(0xFFFF);

QString WithoutSlashes(const QString& text)
{
    return text.contains(QLatin1Char('/')) ? QString(text).replace(QLatin1Char('/'), kSlashStandIn) : text;
}

} // namespace

TNameMask::TNameMask(const QString& mask)
{
    QString wildcards = WithoutSlashes(mask);
    // Runs of "*" behave as one and cost no backtracking.
    while (wildcards.contains(QLatin1String("**")))
        wildcards.replace(QLatin1String("**"), QLatin1String("*"));
    // An unclosed set would be read as a literal "[" by the conversion.
    const qsizetype open = wildcards.lastIndexOf(QLatin1Char('['));
    if (open >= 0 && wildcards.indexOf(QLatin1Char(']'), open + 1) < 0) {
        m_valid = false;
        return;
    }
    m_expression.setPattern(QRegularExpression::wildcardToRegularExpression(wildcards));
    m_expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    m_valid = m_expression.isValid();
    if (m_valid)
        m_expression.optimize();
}

bool TNameMask::Matches(const QString& name) const
{
    return m_valid && m_expression.match(WithoutSlashes(name)).hasMatch();
}

bool MatchesMask(const QString& name, const QString& mask)
{
    return TNameMask(mask).Matches(name);
}
