// Label and frame references of the label pass. A reference [name] is
// replaced by the label's value; a sequence goes into the line as a segment
// between the marks #1 and #2, so that it stays one parameter and each card
// takes its element. [name:from,count] cuts every element, [a|b] joins two
// labels, [pre[name]post] makes names from every element and [[name]]
// takes, for each element, the element of the label it names.
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "shell/TDMBase.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

const QChar kOpenGuillemet(0x00AB);
const QChar kCloseGuillemet(0x00BB);

struct BracketPair {
    qsizetype Open = 0;  // index of "["
    qsizetype Close = 0; // index of "]"
    int Depth = 0;
};

// The pairs that hold no further pair, with the number of pairs around them.
std::vector<BracketPair> InnermostPairs(const QString& text)
{
    struct Open {
        qsizetype At;
        bool HasChild;
    };
    std::vector<Open> stack;
    std::vector<BracketPair> pairs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'[') {
            stack.push_back({i, false});
        } else if (text[i] == u']' && !stack.empty()) {
            const Open open = stack.back();
            stack.pop_back();
            if (!open.HasChild)
                pairs.push_back({open.At, i, int(stack.size())});
            if (!stack.empty())
                stack.back().HasChild = true;
        }
    }
    return pairs;
}

// "NAME:from,count" as its name and its substring part (empty when none).
std::pair<QString, QString> SplitSubstringSuffix(const QString& item)
{
    const qsizetype colon = item.indexOf(u':');
    return colon < 0 ? std::pair{item, QString()} : std::pair{item.left(colon), item.mid(colon + 1)};
}

// The element cut by "from,count": from 0 the whole element, a negative
// from its last -from characters, one character without a count.
QString ApplySubstring(TDeck& deck, const QString& element, const QString& spec)
{
    const auto number = [&](const QString& text) {
        return RoundHalfEven(EvalExpr(text, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters,
                                      deck.Run.Random));
    };
    const qsizetype comma = spec.indexOf(u',');
    const qint64 from = number(comma < 0 ? spec : spec.left(comma));
    const bool hasCount = comma >= 0;
    const qint64 count = hasCount ? number(spec.mid(comma + 1)) : 1;
    const qint64 size = element.size();
    if (from == 0)
        return element;
    if (hasCount && count <= 0)
        return QString();
    if (from < 0) {
        const qint64 start = std::max<qint64>(0, size + from);
        return element.mid(qsizetype(start), qsizetype(hasCount ? std::min(count, size) : size));
    }
    if (from > size)
        return QString();
    return element.mid(qsizetype(from - 1), qsizetype(std::min(count, size)));
}

// Every element of a value cut; an element that is itself a reference takes
// the cut into its brackets for a later round.
QString CutElements(TDeck& deck, const QString& value, const QString& spec)
{
    if (spec.isEmpty())
        return value;
    QStringList elements = Elements(value);
    for (QString& element : elements)
        element = IsBracketed(element) ? element.chopped(1) + u':' + spec + u']' : ApplySubstring(deck, element, spec);
    return elements.join(kBar);
}

// A prefix or suffix of a composite name: what lies between the nearest
// unclosed opener of before (or unopened closer of after) and the reference.
// One holding "," but no ":" is none.
bool FindPrefix(const QString& before, QChar open, QChar close, QString& prefix)
{
    const qsizetype at = before.lastIndexOf(open);
    if (at < 0 || before.indexOf(close, at) >= 0)
        return false;
    prefix = before.mid(at + 1);
    return !(prefix.contains(u',') && !prefix.contains(u':'));
}

bool FindSuffix(const QString& after, QChar open, QChar close, QString& suffix)
{
    const qsizetype at = after.indexOf(close);
    const qsizetype opener = after.indexOf(open);
    if (at < 0 || (opener >= 0 && opener < at))
        return false;
    suffix = after.left(at);
    return !(suffix.contains(u',') && !suffix.contains(u':'));
}

// Elements(list).join("|") gives list back: no quotes (the split unquotes),
// no no-break spaces (it turns them into blanks) and no control characters
// (it drops them, and the segment marks, at the items' ends).
bool SplitsToItself(const QString& list)
{
    return std::all_of(list.begin(), list.end(),
                       [](QChar c) { return c != u'"' && c.unicode() != 0xA0 && c.unicode() >= 32; });
}

} // namespace

QString TLabelPass::SubstituteElements(const QString& element, qsizetype position)
{
    // Each [X] inside the element becomes X's element at this position; an
    // undefined one is removed.
    QString result = element;
    for (qsizetype open = result.indexOf(u'['); open >= 0; open = result.indexOf(u'[', open)) {
        const qsizetype close = result.indexOf(u']', open);
        const qsizetype nested = result.indexOf(u'[', open + 1);
        if (close < 0)
            break;
        if (nested >= 0 && nested < close) {
            open = nested;
            continue;
        }
        const auto [name, spec] = SplitSubstringSuffix(result.mid(open + 1, close - open - 1));
        const QString* value = m_deck.Run.Labels.Find(u'[' + name + u']');
        const QString picked = value ? Cyclic(Elements(CutElements(m_deck, *value, spec)), position) : QString();
        result.replace(open, close - open + 1, picked);
        open += picked.size();
    }
    return result;
}

bool TLabelPass::ClosesNewLoop(const QString& missing)
{
    const qsizetype open = m_namePart.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : m_namePart.indexOf(u']', open);
    if (close < 0)
        return false;
    const QString defined = m_namePart.mid(open, close - open + 1);
    if (!m_labelRefsMade) {
        m_labelRefsMade = true;
        for (int i = 0; i < m_deck.Script().Lines.Count(); ++i) {
            const QString& line = m_deck.Script().Lines[i];
            const qsizetype end = line.indexOf(u']');
            const qsizetype equals = line.indexOf(u'=');
            if (!line.startsWith(u'[') || end < 0 || equals < end)
                continue;
            QStringList& names = m_labelRefs[line.left(end + 1).toUpper()];
            const QString value = line.mid(equals + 1);
            for (qsizetype at = value.indexOf(u'['); at >= 0; at = value.indexOf(u'[', at + 1)) {
                const qsizetype shut = value.indexOf(u']', at);
                if (shut < 0)
                    break;
                names << value.mid(at, shut - at + 1).toUpper();
            }
        }
    }
    if (m_loopLabels.contains(missing))
        return false; // its loop is reported
    // Over the label lines, each once.
    QSet<QString> seen{missing};
    QStringList next{missing};
    bool loop = false;
    while (!next.isEmpty()) {
        const QString name = next.takeLast();
        for (const QString& named : m_labelRefs.value(name)) {
            loop = loop || named == defined;
            if (!seen.contains(named)) {
                seen.insert(named);
                next << named;
            }
        }
    }
    if (loop)
        m_loopLabels.unite(seen);
    return loop;
}

bool TLabelPass::ResolvePlainReference(const QString& input, QString& result)
{
    // One "[" and one "]" after it, an ASCII name between them without "|"
    // or ":", and no brace or quote before or after that the composite,
    // quoted-text and brace rules would read: all in one reading.
    const QChar* s = input.constData();
    const qsizetype n = input.size();
    qsizetype open = -1;
    qsizetype close = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'[') {
            if (open >= 0)
                return false;
            open = i;
        } else if (c == u']') {
            if (close >= 0 || open < 0)
                return false;
            close = i;
        } else if (c == u'"') {
            return false;
        } else if (open < 0) {
            if (c == u'{')
                return false;
        } else if (close < 0) {
            if (c >= 0x80 || c == u'|' || c == u':')
                return false;
        } else if (c == u'}') {
            return false;
        }
    }
    if (close < 0)
        return false;
    const QString* value = m_deck.Run.Labels.Find(QString::fromRawData(s + open, close - open + 1));
    if (!value)
        return false;
    // What the rules ask of the value, in one reading: brackets send it the
    // general way, as does a sequence the split would change.
    bool sequence = false;
    bool splitsToItself = true;
    bool coordChars = true;
    bool comma = false;
    bool needsQuotes = false;
    for (const QChar ch : *value) {
        const char16_t c = ch.unicode();
        if (c == u'[' || c == u']')
            return false;
        sequence = sequence || c == u'|';
        splitsToItself = splitsToItself && c != u'"' && c != 0xA0 && c >= 32;
        coordChars = coordChars && ((c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u' ' || c == u'|');
        comma = comma || c == u',';
        needsQuotes = needsQuotes || c == u' ' || c == u',' || c == u';';
    }
    if (sequence && !splitsToItself)
        return false;
    // As IsCoordSequence and QuoteIfNeeded read it.
    const QString segment = !sequence              ? *value
                            : coordChars && comma ? QString(*value).replace(u',', u';')
                            : needsQuotes         ? AddQuotes(*value)
                                                  : *value;
    const QStringView before(s, open);
    const QStringView after(s + close + 1, n - close - 1);
    result.clear();
    result.reserve(before.size() + segment.size() + after.size() + 2);
    result.append(before);
    if (sequence)
        result.append(kSegmentStart);
    result.append(segment);
    if (sequence)
        result.append(kSegmentEnd);
    result.append(after);
    return true;
}

QString TLabelPass::ResolveLabelRefs(const QString& input)
{
    QString plain;
    if (ResolvePlainReference(input, plain))
        return plain;
    QString text = UpperInBrackets(input);
    const qint64 limit = qint64(text.size()) + kMaxFunctionText;
    for (int round = 0;; ++round) {
        const std::vector<BracketPair> pairs = InnermostPairs(text);
        if (pairs.empty())
            return text;
        if (round >= kMaxReferenceRounds || text.size() > limit) {
            const qsizetype open = m_namePart.indexOf(u'[');
            const qsizetype close = open < 0 ? -1 : m_namePart.indexOf(u']', open);
            const QString name = close > open ? m_namePart.mid(open, close - open + 1)
                                              : text.mid(pairs[0].Open, pairs[0].Close - pairs[0].Open + 1);
            ReportAlways(QStringLiteral("Label definition is recursive: ") + name + u'=' + input.left(200));
            return text;
        }

        // The deepest pair, and among those the first label with the most elements.
        int depth = -1;
        for (const BracketPair& p : pairs)
            depth = std::max(depth, p.Depth);
        // A single pair at that depth is chosen without counting its elements.
        const bool single = std::count_if(pairs.begin(), pairs.end(), [depth](const BracketPair& p) {
                                return p.Depth == depth;
                            }) == 1;
        const BracketPair* chosen = nullptr;
        int most = 0;
        for (const BracketPair& p : pairs) {
            if (p.Depth != depth)
                continue;
            if (single) {
                chosen = &p;
                break;
            }
            const QString inner = text.mid(p.Open + 1, p.Close - p.Open - 1);
            const QString* value = m_deck.Run.Labels.Find(u'[' + SplitSubstringSuffix(inner).first + u']');
            const int elements = value ? CountItems(*value) : 1;
            if (!chosen || elements > most) {
                chosen = &p;
                most = elements;
            }
        }
        const QString inner = text.mid(chosen->Open + 1, chosen->Close - chosen->Open - 1);
        QString before = text.left(chosen->Open);
        QString after = text.mid(chosen->Close + 1);

        // The pair's labels.
        const QStringList items = Elements(inner);
        const bool lastHasColon = items.last().contains(u':');
        QStringList contributions;
        for (const QString& item : items) {
            const auto [name, spec] = SplitSubstringSuffix(item);
            const QString bracketed = u'[' + name + u']';
            if (const QString* value = m_deck.Run.Labels.Find(bracketed)) {
                contributions << CutElements(m_deck, *value, spec);
            } else if (HasBraces(item) || lastHasColon || m_namePart.contains(u'%')) {
                contributions << kOpenGuillemet + item + kCloseGuillemet; // left for later
            } else if (m_step == 2 && m_deck.Settings().Main.UseLabelholders) {
                // A label placeholder stands in for a missing label; for one
                // defined in a loop of labels it would hide the loop.
                if (ClosesNewLoop(bracketed))
                    ReportAlways(QStringLiteral("Label definition is recursive: ") + m_namePart + u'='
                                 + input.left(200));
                contributions << name;
                m_deck.EditScript(m_key).AddLinkFieldName(name);
                m_deck.EditScript(m_key).AddTodoLine(QStringLiteral("Missing: ") + bracketed);
            } else {
                if (m_step == 2) {
                    m_log.AddWithPrefix(QStringLiteral("Label unknown: <") + bracketed + u'>', m_location);
                    m_deck.EditScript(m_key).AddLinkFieldName(name);
                }
                m_ok = false;
                return text;
            }
        }
        QString list = contributions.join(kBar);

        // Composite names: the text around the reference within brackets or braces.
        bool substringSuffix = false;
        bool braces = false;
        if (list.contains(u'|')) {
            QString prefix, suffix;
            const bool bracketPrefix = FindPrefix(before, u'[', u']', prefix);
            const bool bracePrefix = !bracketPrefix && FindPrefix(before, u'{', u'}', prefix);
            const bool bracketSuffix = FindSuffix(after, u'[', u']', suffix);
            const bool braceSuffix = !bracketSuffix && FindSuffix(after, u'{', u'}', suffix);
            const bool composite = bracketPrefix || bracePrefix || bracketSuffix || braceSuffix;
            // Nothing to combine: the list split and joined again is the list
            // itself unless the split changes its items.
            if (composite || !SplitsToItself(list)) {
                QStringList elements = Elements(list);
                if (bracketPrefix || bracePrefix) {
                    QStringList combined;
                    for (const QString& p : Elements(prefix))
                        for (const QString& e : elements)
                            combined << p + e;
                    elements = combined;
                    before.chop(prefix.size());
                    braces = bracePrefix;
                }
                if (bracketSuffix || braceSuffix) {
                    QStringList combined;
                    for (const QString& e : elements)
                        for (const QString& s : Elements(suffix)) {
                            if (s.startsWith(u':')) {
                                combined << ApplySubstring(m_deck, e, s.mid(1));
                                substringSuffix = true;
                            } else {
                                combined << e + s;
                            }
                        }
                    elements = combined;
                    after.remove(0, suffix.size());
                    braces = braces || braceSuffix;
                }
                list = elements.join(kBar);
            }
        }
        if (substringSuffix && before.endsWith(u'[') && after.startsWith(u']')) {
            before.chop(1);
            after.remove(0, 1);
        }
        if (braces) {
            if (before.endsWith(u'{'))
                before.chop(1);
            if (after.startsWith(u'}'))
                after.remove(0, 1);
            QStringList elements = Elements(list);
            for (qsizetype i = 0; i < elements.size(); ++i)
                elements[i] = u'{' + SubstituteElements(elements[i], i) + u'}';
            text = before + elements.join(kBar) + after;
            continue;
        }

        // A reference inside a quoted text: the quoted text becomes a sequence.
        if (list.contains(u'|') && before.startsWith(u'"') && after.endsWith(u'"') && before.count(u'"') == 1
            && after.count(u'"') == 1) {
            const QStringList elements = Elements(list);
            if (!after.contains(u'|')) {
                const QString head = before.mid(1);
                const QString tail = after.chopped(1);
                QStringList texts;
                for (const QString& e : elements)
                    texts << head + Unquote(e) + tail;
                text = u'"' + texts.join(kBar) + u'"';
            } else {
                const QString reference = u'[' + inner + u']';
                qsizetype next = 1;
                for (qsizetype at = after.indexOf(reference); at >= 0; at = after.indexOf(reference, at)) {
                    const QString& e = elements[next++ % elements.size()];
                    after.replace(at, reference.size(), e);
                    at += e.size();
                }
                text = before + elements[0] + after;
            }
            continue;
        }

        // [[name]]: the elements name labels; each takes its own position.
        if (before.endsWith(u'[') && after.startsWith(u']')) {
            QStringList elements = Elements(list);
            before.chop(1);
            after.remove(0, 1);
            for (qsizetype i = 0; i < elements.size(); ++i)
                elements[i] = SubstituteElements(u'[' + elements[i] + u']', i);
            list = elements.join(kBar);
        } else if (HasBrackets(list)) {
            QStringList elements = Elements(list);
            for (qsizetype i = 0; i < elements.size(); ++i)
                elements[i] = SubstituteElements(elements[i], i);
            list = elements.join(kBar);
        }
        if (before.endsWith(u'"') && after.startsWith(u'"') && IsQuoted(list))
            list = Unquote(list);

        // A sequence goes in as one parameter.
        const qsizetype at = before.size();
        // Only a text holding both brackets can hold the place between them.
        const bool bracketsAround = (before.contains(u'[') || after.contains(u'['))
                                    && (before.contains(u']') || after.contains(u']'));
        if (list.contains(u'|')
            && !(bracketsAround && IsInsidePair(before + u'x' + after, int(at + 1), int(at + 1), u'[', u']'))) {
            QString segment;
            if (before.count(u'"') % 2 == 1 && after.count(u'"') % 2 == 1)
                segment = list;
            else if (IsCoordSequence(list))
                segment = QString(list).replace(u',', u';');
            else
                segment = QuoteIfNeeded(UnquoteSeqItems(list));
            text = before + kSegmentStart + segment + kSegmentEnd + after;
        } else {
            text = before + list + after;
        }
    }
}

QString TLabelPass::ResolveFrameRefs(const QString& text)
{
    const TFrameLineResult result = m_deck.Run.ResolveFrameReferences(text);
    if (!result.Error.isEmpty())
        ReportAlways(result.Error);
    return result.Line;
}
