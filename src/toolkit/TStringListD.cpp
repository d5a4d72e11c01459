/*
 * Keeps an ordered list of texts with attached objects and converts it to and from delimited text,
 * lines and name=value entries. Add and AddStrings go through AddObject, which appends or, in a
 * sorted list, asks Find for the place. Find's binary search holds only while the items stay in
 * Compare order, so SetSorted and SetCaseSensitive sort when they change that order. splitInto and
 * joinItems do the delimited work for the class and for the free functions; SplitStandardDelimited
 * has its own loop, since a blank ends its unquoted items.
 */
#include "toolkit/TStringListD.h"

#include <algorithm>

namespace {

const QChar kSegmentOpen(1);
const QChar kSegmentClose(2);
const QChar kPipe(QLatin1Char('|'));

// The delimiter is tested first, so a tab-delimited list keeps its empty cells although tab is a
// control character.
inline bool isSkipChar(QChar c, QChar delimiter, bool skipBlanks)
{
    if (c == delimiter)
        return false;
    return c.unicode() <= (skipBlanks ? 32 : 31);
}

// The quoted item starting at p (on its opening quote): doubled quotes give
// one, the item ends at a single quote or at the end of the text. p moves past
// the closing quote.
QString readQuoted(const QChar* s, qsizetype n, qsizetype& p, QChar quote)
{
    ++p; // opening quote
    QString item;
    while (p < n) {
        if (s[p] == quote) {
            if (p + 1 < n && s[p + 1] == quote) {
                item.append(quote);
                p += 2;
                continue;
            }
            ++p; // closing quote
            break;
        }
        item.append(s[p++]);
    }
    return item;
}

// Each round steps over the delimiter that ended the item before, skips blanks and reads one item.
// Blanks at the end of an unquoted item stay: "a, b ,c" gives "a", "b " and "c".
void splitInto(const QString& text, QChar delimiter, QChar quote, bool skipBlanks, QStringList& out)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    qsizetype p = 0;
    bool first = true;
    auto skip = [&] {
        while (p < n && isSkipChar(s[p], delimiter, skipBlanks))
            ++p;
    };
    while (p < n) {
        if (!first && s[p] == delimiter)
            ++p;
        skip();
        // A delimiter at the end of the text is followed by one more empty item, so "a," gives
        // two; text of skip characters alone gives none, as first is still set.
        if (p >= n) {
            if (!first)
                out.append(QString());
            break;
        }
        if (s[p] != quote || delimiter == kPipe) {
            qsizetype start = p;
            while (p < n && s[p] != delimiter)
                ++p;
            qsizetype end = p;
            while (start < end && s[start] == kSegmentOpen)
                ++start;
            while (end > start && s[end - 1] == kSegmentClose)
                --end;
            out.append(QString(s + start, end - start));
        } else {
            out.append(readQuoted(s, n, p, quote));
        }
        skip();
        first = false;
    }
}

bool needsQuotes(const QString& item, QChar delimiter, QChar quote)
{
    return item.contains(quote) || item.contains(delimiter);
}

// Besides quotes and delimiters, the split drops leading skip characters and
// the segment marks at the ends of unquoted items; the lossless form quotes
// such items too and doubles inner quotes so that the split restores them.
bool needsQuotesLossless(const QString& item, QChar delimiter, QChar quote, bool skipBlanks)
{
    if (needsQuotes(item, delimiter, quote))
        return true;
    // The opening mark needs no test of its own: its code 1 already counts as a skip character at
    // the front.
    return !item.isEmpty()
        && (isSkipChar(item.front(), delimiter, skipBlanks) || item.back() == kSegmentClose);
}

inline const QString& textOf(const TStringListD::Item& item) { return item.text; }
inline const QString& textOf(const QString& item) { return item; }

// In a comma list the item a"b becomes "a""b" in the lossless form, which the split restores, and
// "a"b" in the plain form, which it does not.
template <class Items>
QString joinItems(const Items& items, QChar delimiter, QChar quote, bool skipBlanks, bool lossless)
{
    // "|" lists are never unquoted by the split, so quoting them changes the items.
    const bool canQuote = !(lossless && delimiter == kPipe);
    QString out;
    bool firstItem = true;
    for (const auto& entry : items) {
        if (!firstItem)
            out += delimiter;
        firstItem = false;
        const QString& item = textOf(entry);
        const bool quoted = canQuote
            && (lossless ? needsQuotesLossless(item, delimiter, quote, skipBlanks)
                         : needsQuotes(item, delimiter, quote));
        if (!quoted) {
            out += item;
            continue;
        }
        out += quote;
        if (lossless) {
            for (QChar c : item) {
                out += c;
                if (c == quote)
                    out += quote;
            }
        } else {
            out += item;
        }
        out += quote;
    }
    // Empty text splits into no items, so a single empty item needs a visible form; a comma list
    // reads the two quotes back as that item.
    if (out.isEmpty() && items.size() == 1)
        return QString(2, quote);
    return out;
}

// Room for more items at once, growing geometrically so that many small
// additions stay linear.
void growFor(std::vector<TStringListD::Item>& items, size_t more)
{
    const size_t needed = items.size() + more;
    // Reserving only what is needed could reallocate on every call: with 8 items in a capacity of
    // 8, one more asks for 16, not 9.
    if (needed > items.capacity())
        items.reserve(std::max(needed, 2 * items.capacity()));
}

} // namespace

QStringList SplitDelimited(const QString& text, QChar delimiter)
{
    QStringList out;
    splitInto(text, delimiter, QLatin1Char('"'), true, out);
    return out;
}

QStringList SplitStandardDelimited(const QString& text, QChar delimiter)
{
    const QChar quote(QLatin1Char('"'));
    // Such lists end at a NUL character.
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype n = nul < 0 ? text.size() : nul;
    const QChar* s = text.constData();
    auto isSpace = [&](qsizetype p) { return s[p] != delimiter && s[p].unicode() <= 32; };
    QStringList out;
    qsizetype p = 0;
    while (p < n && isSpace(p))
        ++p;
    while (p < n) {
        QString item;
        if (s[p] == quote) {
            item = readQuoted(s, n, p, quote);
        } else {
            const qsizetype start = p;
            while (p < n && s[p] != delimiter && s[p].unicode() > 32)
                ++p;
            item = QString(s + start, p - start);
        }
        out.append(item);
        while (p < n && isSpace(p))
            ++p;
        // One delimiter is taken per item, so two tabs in a row leave an empty item between them.
        // A delimiter as the very last character adds its empty item here, since the loop ends
        // before it could read one.
        if (p < n && s[p] == delimiter) {
            if (p + 1 >= n)
                out.append(QString());
            ++p;
            while (p < n && isSpace(p))
                ++p;
        }
    }
    return out;
}

QString JoinDelimited(const QStringList& items, QChar delimiter)
{
    return joinItems(items, delimiter, QLatin1Char('"'), true, false);
}

TStringListD::TStringListD(const QStringList& items)
{
    m_items.reserve(size_t(items.size()));
    for (const QString& s : items)
        m_items.push_back(Item{s, {}});
}

// The index is not checked. Object and position stay, also in a sorted list, where the caller must
// keep the order Find relies on.
void TStringListD::Put(int i, const QString& text)
{
    m_items[size_t(i)].text = text;
}

int TStringListD::Add(const QString& text)
{
    return AddObject(text, std::any());
}

// When a sorted list ignores or refuses a duplicate, the object passed in is dropped and the
// existing item keeps its own. Unless the list is case-sensitive, texts differing only in case are
// duplicates.
int TStringListD::AddObject(const QString& text, std::any object)
{
    if (!m_sorted) {
        m_items.push_back(Item{text, std::move(object)});
        return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
        if (m_duplicates == Duplicates::Ignore)
            return index;
        if (m_duplicates == Duplicates::Error)
            return -1;
        // Accept: after the equal ones, so equal items keep their order of arrival.
        while (index < Count() && Compare(m_items[size_t(index)].text, text) == 0)
            ++index;
    }
    // index is the place Find reported, moved past equal items if there were any: in a, b, b, c an
    // accepted b goes from 1 to 3.
    m_items.insert(m_items.begin() + index, Item{text, std::move(object)});
    return index;
}

void TStringListD::AddStrings(const TStringListD& other)
{
    if (!m_sorted)
        growFor(m_items, other.m_items.size());
    for (const Item& item : other.m_items)
        AddObject(item.text, item.object);
}

void TStringListD::AddStrings(const QStringList& other)
{
    if (!m_sorted)
        growFor(m_items, size_t(other.size()));
    for (const QString& s : other)
        Add(s);
}

void TStringListD::Insert(int i, const QString& text)
{
    InsertObject(i, text, std::any());
}

// An index out of range goes to the nearer end. The sorted flag is not consulted, so the caller
// has to pick a place that keeps the order.
void TStringListD::InsertObject(int i, const QString& text, std::any object)
{
    i = std::clamp(i, 0, Count());
    m_items.insert(m_items.begin() + i, Item{text, std::move(object)});
}

// An index out of range is ignored; SetValue counts on this when it passes the -1 of a name not
// found.
void TStringListD::Delete(int i)
{
    if (i >= 0 && i < Count())
        m_items.erase(m_items.begin() + i);
}

void TStringListD::Exchange(int i, int j)
{
    std::swap(m_items[size_t(i)], m_items[size_t(j)]);
}

// The item ends up at index to, counted after its removal: in a, b, c, d, Move(0, 2) gives b, c,
// a, d.
void TStringListD::Move(int from, int to)
{
    if (from == to || from < 0 || from >= Count() || to < 0 || to >= Count())
        return;
    Item item = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
}

int TStringListD::Compare(const QString& a, const QString& b) const
{
    return a.compare(b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringListD::IndexOf(const QString& text) const
{
    if (m_sorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(m_items[size_t(i)].text, text) == 0)
            return i;
    return -1;
}

// lower_bound stops at the first item not less than text, and one more comparison tells a match
// from an insertion place. index is set either way and can equal Count().
bool TStringListD::Find(const QString& text, int& index) const
{
    auto it = std::lower_bound(m_items.begin(), m_items.end(), text,
        [this](const Item& item, const QString& t) { return Compare(item.text, t) < 0; });
    index = int(it - m_items.begin());
    return it != m_items.end() && Compare(it->text, text) == 0;
}

void TStringListD::Sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
        [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
}

// less must be a strict ordering. The sorted flag stays as it was, so if it is set the result must
// still agree with Compare.
void TStringListD::CustomSort(const std::function<bool(const Item&, const Item&)>& less)
{
    std::stable_sort(m_items.begin(), m_items.end(), less);
}

// Sorts only when the flag goes from off to on; duplicates already present stay, and switching off
// leaves the order alone.
void TStringListD::SetSorted(bool sorted)
{
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TStringListD::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    if (m_sorted)
        Sort();
}

// The first "=" divides an entry: a=b=c has the name a and the value b=c. Text without "=" has
// neither.
QString TStringListD::Name(int i) const
{
    const QString& s = m_items[size_t(i)].text;
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : s.left(eq);
}

QString TStringListD::ValueFromIndex(int i) const
{
    const QString& s = m_items[size_t(i)].text;
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : s.mid(eq + 1);
}

int TStringListD::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = m_items[size_t(i)].text;
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(s).left(eq).compare(name, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TStringListD::Value(const QString& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TStringListD::SetValue(const QString& name, const QString& value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        Delete(i);
        return;
    }
    const QString entry = name + QLatin1Char('=') + value;
    // An existing entry is rewritten where it stands and keeps its object; a new one follows the
    // sorting and duplicate rules of Add.
    if (i < 0)
        Add(entry);
    else
        Put(i, entry);
}

QString TStringListD::Text() const
{
    QString out;
    for (const Item& item : m_items) {
        out += item.text;
        out += QLatin1Char('\n');
    }
    return out;
}

// Each break closes a line, even an empty one. Text after the last break becomes a final item, but
// a break at the very end adds none, so the closing "\n" of Text() brings no extra item.
void TStringListD::SetText(const QString& text)
{
    m_items.clear();
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    if (!m_sorted)
        m_items.reserve(size_t(text.count(QLatin1Char('\n')) + 1));
    qsizetype start = 0;
    qsizetype p = 0;
    while (p < n) {
        if (s[p] == QLatin1Char('\r') || s[p] == QLatin1Char('\n')) {
            Add(QString(s + start, p - start));
            if (s[p] == QLatin1Char('\r') && p + 1 < n && s[p + 1] == QLatin1Char('\n'))
                ++p;
            start = p + 1;
        }
        ++p;
    }
    if (start < n)
        Add(QString(s + start, n - start));
}

QStringList TStringListD::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (const Item& item : m_items)
        out.append(item.text);
    return out;
}

// The split comes before the clearing, so text may even refer to an item of this list. A sorted
// list takes the parts through Add, for order and duplicates.
void TStringListD::SetDelimitedText(const QString& text)
{
    QStringList parts;
    splitInto(text, m_delimiter, m_quote, m_skipBlanks, parts);
    m_items.clear();
    if (m_sorted) {
        for (const QString& s : parts)
            Add(s);
        return;
    }
    m_items.reserve(size_t(parts.size()));
    for (QString& s : parts)
        m_items.push_back(Item{std::move(s), {}});
}

QString TStringListD::GetDelimitedText() const
{
    return joinItems(m_items, m_delimiter, m_quote, m_skipBlanks, false);
}

QString TStringListD::GetDelimitedTextLossless() const
{
    return joinItems(m_items, m_delimiter, m_quote, m_skipBlanks, true);
}

// SetDelimitedText reads the member delimiter, so the comma stands there during the call and the
// list's own delimiter is put back afterwards.
void TStringListD::SetCommaText(const QString& text)
{
    const QChar saved = m_delimiter;
    m_delimiter = QLatin1Char(',');
    SetDelimitedText(text);
    m_delimiter = saved;
}

QString TStringListD::GetCommaText() const
{
    return joinItems(m_items, QLatin1Char(','), m_quote, m_skipBlanks, false);
}
