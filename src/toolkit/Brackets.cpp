/*
 * Text scans that find a condition's operator and match brackets, without changing the text.
 * FindCompareOperator reads from the right and tracks quotes and braces as it goes. The two
 * bracket walks share balances and a depth that starts at 1, standing for the bracket the caller
 * is already at.
 */
#include "toolkit/Brackets.h"

#include <QStringView>

#include <algorithm>

namespace {

struct OperatorForm {
    const char16_t* text;
    int kind;
};

// Two-character forms are tried before the single character they end with.
constexpr OperatorForm kTwoCharOperators[] = {
    {u"<>", CompareNotEqual},
    {u">=", CompareGreaterEqual},
    {u"<=", CompareLessEqual},
    {u"==", CompareEqual},
};

constexpr OperatorForm kOneCharOperators[] = {
    {u"=", CompareEqual},
    {u">", CompareGreater},
    {u"<", CompareLess},
    {u"@", CompareContains},
    {u"#", CompareHash},
};

// One step of a bracket walk: true when c balances what was met so far.
bool balances(QChar c, QChar target, QChar nested, int& depth)
{
    // Target is tested first, so if both characters are the same it only counts down.
    if (c == target)
        --depth;
    else if (c == nested)
        ++depth;
    return depth == 0;
}

} // namespace

CompareOperator FindCompareOperator(const QString& text)
{
    const QStringView view(text);
    bool quoted = false;
    int depth = 0;
    for (qsizetype p = view.size() - 1; p >= 0; --p) {
        const QChar c = view[p];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'}')
            --depth;
        else if (c == u'{')
            ++depth;
        if (quoted || depth != 0)
            continue;
        // The index p is 0-based and on the operator's second character, which equals the 1-based
        // position of its first: in "a>=b" the match comes at p = 2 and position 2 is returned.
        if (p >= 1) {
            for (const OperatorForm& form : kTwoCharOperators) {
                if (view.mid(p - 1, 2) == QStringView(form.text))
                    return {int(p), form.kind, QString::fromUtf16(form.text)};
            }
        }
        for (const OperatorForm& form : kOneCharOperators) {
            if (c == QChar(form.text[0]))
                return {int(p + 1), form.kind, QString::fromUtf16(form.text)};
        }
    }
    return {};
}

bool HasCompareOperator(const QString& text)
{
    // Quotes and braces are not looked at, so true here does not mean that FindCompareOperator
    // finds an operator.
    for (QChar c : text) {
        if (QStringView(u"=><@#").contains(c))
            return true;
    }
    return false;
}

int FindOpeningBefore(const QString& text, int pos, QChar target, QChar nested)
{
    if (pos <= 1)
        return pos;
    int depth = 1;
    // With "(" as target and ")" as nested, "a(b(c)d)" from 8 meets ")" at 6 (depth 2), "(" at 4
    // (depth 1) and "(" at 2 (depth 0), giving 2. The upper bound keeps the index inside the text
    // when pos lies beyond it.
    for (qsizetype p = std::min<qsizetype>(pos - 1, text.size()); p >= 2; --p) {
        if (balances(text[p - 1], target, nested, depth))
            return int(p);
    }
    return 1;
}

int FindClosingAfter(const QString& text, int pos, QChar target, QChar nested)
{
    const qsizetype length = text.size();
    if (pos >= length)
        return pos;
    int depth = 1;
    // The last character needs no test, since its position is the result either way.
    for (qsizetype p = std::max(pos + 1, 1); p <= length - 1; ++p) {
        if (balances(text[p - 1], target, nested, depth))
            return int(p);
    }
    return int(length);
}

int BalanceCount(const QString& text, QChar a, QChar b)
{
    // Order plays no part: ")(" gives 0 as "()" does.
    return int(text.count(a) - text.count(b));
}

int FirstOfTwoChars(QChar a, QChar b, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == a || text[i] == b)
            return int(i + 1);
    }
    return 0;
}
