#include "frames/NameMask.h"

#include <algorithm>

namespace {

char16_t Upper(char16_t ch)
{
    return QChar(ch).toUpper().unicode();
}

} // namespace

TNameMask::TNameMask(const QString& mask)
{
    const qsizetype n = mask.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = mask[i].unicode();
        Element e;
        if (ch == u'*') {
            // Runs of "*" behave as one.
            if (!m_elements.empty() && m_elements.back().kind == Element::AnyRun)
                continue;
            e.kind = Element::AnyRun;
        } else if (ch == u'?') {
            e.kind = Element::AnyOne;
        } else if (ch == u'[') {
            const qsizetype close = mask.indexOf(u']', i + 1);
            if (close < 0) {
                m_valid = false;
                m_elements.clear();
                return;
            }
            e.kind = Element::Set;
            qsizetype j = i + 1;
            if (j < close && mask[j] == u'!') {
                e.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                const char16_t from = Upper(mask[j].unicode());
                if (j + 2 < close && mask[j + 1] == u'-') {
                    const char16_t to = Upper(mask[j + 2].unicode());
                    e.ranges.emplace_back(std::min(from, to), std::max(from, to));
                    j += 2;
                } else {
                    e.ranges.emplace_back(from, from);
                }
            }
            i = close;
        } else {
            e.ch = Upper(ch);
        }
        m_elements.push_back(std::move(e));
    }
}

bool TNameMask::MatchesAt(const Element& element, char16_t ch) const
{
    switch (element.kind) {
    case Element::Literal:
        return element.ch == Upper(ch);
    case Element::AnyOne:
        return true;
    case Element::Set: {
        const char16_t u = Upper(ch);
        bool in = false;
        for (const auto& [from, to] : element.ranges)
            in = in || (from <= u && u <= to);
        return in != element.negated;
    }
    case Element::AnyRun:
        break;
    }
    return false;
}

bool TNameMask::Matches(const QString& name) const
{
    if (!m_valid)
        return false;
    // Greedy walk that backs up to the last "*": linear in practice and
    // never worse than mask length times name length.
    const size_t m = m_elements.size();
    const qsizetype n = name.size();
    size_t e = 0;
    qsizetype c = 0;
    size_t starElement = size_t(-1);
    qsizetype starName = 0;
    while (c < n) {
        if (e < m && m_elements[e].kind == Element::AnyRun) {
            starElement = e++;
            starName = c;
        } else if (e < m && MatchesAt(m_elements[e], name[c].unicode())) {
            ++e;
            ++c;
        } else if (starElement != size_t(-1)) {
            e = starElement + 1;
            c = ++starName;
        } else {
            return false;
        }
    }
    while (e < m && m_elements[e].kind == Element::AnyRun)
        ++e;
    return e == m;
}

bool MatchesMask(const QString& name, const QString& mask)
{
    return TNameMask(mask).Matches(name);
}
