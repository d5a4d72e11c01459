#include "toolkit/BraceExpansion.h"

#include "toolkit/DirectiveLine.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QChar kMissingDigit(7);
const QChar kOpenLabel(0xAB);  // «
const QChar kCloseLabel(0xBB); // »

// Characters all passes of one expansion may scan together: enough for
// thousands of groups in a long text, little enough to end at once.
constexpr qint64 kMaxBraceWork = qint64(1) << 28;

// The whole value of the label written as name (any case, brackets added
// when missing); false when there is no such label.
bool findLabel(const TLabelList& labels, const QString& name, QString& value)
{
    const QString* found = labels.Find(AddBrackets(name.toUpper()));
    if (!found)
        return false;
    value = *found;
    return true;
}

// The digits of a number and a mask side, laid over each other.
QString layIntegerPart(const QString& mask, const QString& digits)
{
    QString out;
    qsizetype d = digits.size();
    for (qsizetype m = mask.size(); m-- > 0;) {
        const QChar c = mask[m];
        if (c == u'0')
            out += d > 0 ? digits[--d] : QLatin1Char('0');
        else if (c == u'#')
            out += d > 0 ? digits[--d] : kMissingDigit;
        else
            out += c;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

QString layDecimalPart(const QString& mask, const QString& digits)
{
    QString out;
    qsizetype d = 0;
    for (const QChar c : mask) {
        if (c == u'0')
            out += d < digits.size() ? digits[d++] : QLatin1Char('0');
        else if (c == u'#')
            out += d < digits.size() ? digits[d++] : kMissingDigit;
        else
            out += c;
    }
    return out;
}

// Innermost pairs one after another: the first closing character after an
// opening one, with the last opening one before it. The text before a
// rewritten pair stays as it was, so the search goes on from there with the
// opening characters seen so far kept on a stack, instead of starting again.
class PairScanner {
public:
    PairScanner(QChar opening, QChar closing) : m_opening(opening), m_closing(closing) {}

    bool Next(const QString& t, qsizetype& open, qsizetype& close)
    {
        for (qsizetype i = m_scan; i < t.size(); ++i) {
            if (t[i] == m_opening) {
                m_opens.push_back(i);
            } else if (t[i] == m_closing && !m_opens.empty()) {
                m_scanned += i + 1 - m_scan;
                open = m_opens.back();
                m_opens.pop_back();
                close = i;
                return true;
            }
        }
        return false;
    }
    // The text changed from position from on (0: all of it).
    void Rewritten(qsizetype from)
    {
        if (from == 0)
            m_opens.clear();
        m_scan = from;
    }
    qint64 TakeScanned() { return std::exchange(m_scanned, 0); }

private:
    QChar m_opening;
    QChar m_closing;
    std::vector<qsizetype> m_opens;
    qsizetype m_scan = 0;
    qint64 m_scanned = 0;
};

// One run of the expansion on the state the caller handed in.
class BraceExpansion {
public:
    BraceExpansion(const QString& special, QChar cardChar, QChar frameChar, TarCounters& counters, TRandom& random,
                   const TLabelList* labels, QString* error)
        : m_special(special), m_cardChar(cardChar), m_frameChar(frameChar), m_counters(counters), m_random(random),
          m_labels(labels), m_error(error)
    {
    }

    QString Run(const QString& text, bool decode)
    {
        m_limit = qint64(text.size()) + kMaxBraceGrowth;
        QString t = text;
        if (t.contains(u'{') && !expandGroups(t))
            return failed(text);
        if (decode && t.contains(u'\\'))
            t = UnescapeCodes(t);
        if (m_labels && t.contains(kOpenLabel) && !expandLabelValues(t))
            return failed(text);
        if (t.contains(kMissingDigit))
            t.replace(kMissingDigit, QLatin1Char(' '));
        return t;
    }

private:
    bool expandGroups(QString& t)
    {
        PairScanner pairs(u'{', u'}');
        qsizetype open = 0, close = 0;
        while (pairs.Next(t, open, close)) {
            bool tookPrefix = false;
            const QString result
                = group(TrimBlanks(t.mid(open + 1, close - open - 1)), QStringView(t).left(open), tookPrefix);
            if (m_overflow || !spend(pairs.TakeScanned() + result.size()))
                return false;
            // Unchanged text: stop, as nothing further would change either.
            const qsizetype from = tookPrefix ? 0 : open;
            if (result == QStringView(t).mid(from, close - from + 1))
                return true;
            t.replace(from, close - from + 1, result);
            if (t.size() > m_limit)
                return false;
            pairs.Rewritten(from);
        }
        return true;
    }

    // «name» becomes the label's whole value; values may hold further pairs.
    bool expandLabelValues(QString& t)
    {
        PairScanner pairs(kOpenLabel, kCloseLabel);
        qsizetype open = 0, close = 0;
        while (pairs.Next(t, open, close)) {
            QString value;
            findLabel(*m_labels, TrimBlanks(t.mid(open + 1, close - open - 1)), value);
            if (!spend(pairs.TakeScanned() + value.size()))
                return false;
            t.replace(open, close - open + 1, value);
            if (t.size() > m_limit)
                return false;
            pairs.Rewritten(open);
        }
        return true;
    }

    QString group(QString content, QStringView prefix, bool& tookPrefix)
    {
        content.replace(QStringLiteral("&#xA7;"), QString(QChar(0xA7)));
        content.replace(m_cardChar, QString::number(m_counters.CardNumber));
        content.replace(m_frameChar, QString::number(m_counters.FrameNumber));
        if (content.contains(u'(') && content.contains(u')'))
            content = m_labels ? ReplaceLabelCounts(content.toUpper(), m_labels, false) : content.toUpper();

        if (m_labels && content.contains(u'?'))
            return labelItem(content, prefix, tookPrefix);
        if (content.contains(u':'))
            return substring(content);
        // Z and X in either case; positions taken in content itself, since
        // upper-casing may change a text's length.
        const qsizetype z = content.indexOf(u'Z', 0, Qt::CaseInsensitive);
        if (z >= 0 && !IsInsidePair(content, int(z + 1), int(z + 1), u'[', u']')) {
            const QString expr = content.left(z);
            return isExpression(expr) ? FormatFloatMask(content.mid(z + 1), eval(expr)) : QString();
        }
        const qsizetype x = content.indexOf(u'X', 0, Qt::CaseInsensitive);
        if (x >= 0 && !IsInsidePair(content, int(x + 1), int(x + 1), u'[', u']'))
            return repeat(content.left(x), content.mid(x + 1), prefix, tookPrefix);
        if (isExpression(content))
            return FloatToStr(eval(content));
        return QStringLiteral("\\123\\") + content + QStringLiteral("\\125\\");
    }

    // An empty name or text takes the whole text before the group instead.
    static QString orPrefix(const QString& text, QStringView prefix, bool& tookPrefix)
    {
        if (!text.isEmpty())
            return text;
        tookPrefix = true;
        return prefix.toString();
    }

    QString labelItem(const QString& content, QStringView prefix, bool& tookPrefix)
    {
        const qsizetype mark = content.indexOf(u'?');
        const QString name = orPrefix(content.left(mark), prefix, tookPrefix);
        QString index = content.mid(mark + 1);
        if (index.isEmpty())
            index = QString::number(m_counters.CardNumber);
        QString value;
        if (!findLabel(*m_labels, name, value) || !isExpression(index))
            return name;
        const TStringListD items = SplitParams(value);
        const qint64 count = items.Count();
        const qint64 g = RoundHalfEven(eval(index));
        if (count == 0 || g == 0)
            return QString();
        const qint64 i = g > 0 ? (g - 1) % count : count - 1 - ((-g - 1) % count);
        return items[int(i)];
    }

    QString substring(const QString& content)
    {
        const qsizetype colon = content.indexOf(u':');
        const QString text = content.left(colon);
        const QString where = content.mid(colon + 1);
        const qsizetype comma = where.indexOf(u',');
        qint64 from = RoundHalfEven(eval(comma < 0 ? where : where.left(comma)));
        const qint64 length = comma < 0 ? 1 : RoundHalfEven(eval(where.mid(comma + 1)));
        if (length < 0)
            return QString();
        from = std::max<qint64>(from, 1);
        if (from > text.size())
            return QString();
        return text.mid(qsizetype(from - 1), qsizetype(std::min<qint64>(length, text.size())));
    }

    QString repeat(const QString& part, const QString& count, QStringView prefix, bool& tookPrefix)
    {
        const QString text = orPrefix(part, prefix, tookPrefix);
        if (!isExpression(count))
            return text;
        const qint64 n = RoundHalfEven(eval(count));
        if (n > 0 && qint64(text.size()) * n > kMaxBraceGrowth) {
            m_overflow = true;
            return QString();
        }
        return RepeatStr(text, int(n));
    }

    bool isExpression(const QString& text) const { return IsExpressionText(text, m_special); }

    double eval(const QString& text)
    {
        QString error;
        const double value = EvalExpr(text, m_cardChar, m_frameChar, m_counters, m_random, &error);
        report(error);
        return value;
    }

    bool spend(qsizetype length)
    {
        m_work += length;
        return ++m_passes <= kMaxBracePasses && m_work <= kMaxBraceWork;
    }

    void report(const QString& message)
    {
        if (m_error && m_error->isEmpty() && !message.isEmpty())
            *m_error = message;
    }

    QString failed(const QString& text)
    {
        report(QStringLiteral("Brace expansion does not end <") + text.left(80) + QLatin1Char('>'));
        return QString();
    }

    const QString& m_special;
    QChar m_cardChar;
    QChar m_frameChar;
    TarCounters& m_counters;
    TRandom& m_random;
    const TLabelList* m_labels;
    QString* m_error;
    qint64 m_limit = 0;
    qint64 m_work = 0;
    int m_passes = 0;
    bool m_overflow = false;
};

} // namespace

QString ExpandBracesWith(const QString& text, const QString& specialChars, QChar cardChar, QChar frameChar,
                         TarCounters& counters, TRandom& random, const TLabelList* labels, bool decode,
                         QString* error)
{
    BraceExpansion expansion(specialChars, cardChar, frameChar, counters, random, labels, error);
    return expansion.Run(text, decode);
}

QString ReplaceLabelCounts(const QString& text, const TLabelList* labels, bool insideOnly)
{
    if (!labels)
        return QString();
    // Each "(" with the next ")" is a candidate name: one scan of the text
    // instead of one search per label.
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = result.indexOf(u'(', from);
        const qsizetype close = open < 0 ? -1 : result.indexOf(u')', open + 1);
        if (close < 0)
            return result;
        from = open + 1;
        const QString name = QLatin1Char('[') + result.mid(open + 1, close - open - 1) + QLatin1Char(']');
        const QString* found = labels->Find(name);
        if (!found || (insideOnly && !IsInsidePair(result, int(open + 1), int(close + 1), u'{', u'}')))
            continue;
        const QString value = *found;
        if (IsBracketed(value))
            continue;
        result.replace(open, close - open + 1, QString::number(CountItems(value)));
        from = open;
    }
}

QString FormatFloatMask(const QString& mask, double x)
{
    // The sign is kept apart: as one more digit it would be dropped or
    // padded behind zeros ("0-5" for -5 with 000).
    const bool negative = x < 0;
    const QString number = FloatToStr(negative ? -x : x);
    const qsizetype point = number.indexOf(u'.');
    const qsizetype maskPoint = mask.indexOf(u'.');
    QString integerPart = layIntegerPart(maskPoint < 0 ? mask : mask.left(maskPoint),
                                         point < 0 ? number : number.left(point));
    if (negative) {
        // In front of the first place that shows a digit: after empty places
        // and the mask's own characters ("$-1,234", "  -5", "-005").
        const QString integerMask = maskPoint < 0 ? mask : mask.left(maskPoint);
        qsizetype at = 0;
        while (at < integerPart.size()
               && (integerPart[at] == kMissingDigit || (integerMask[at] != u'0' && integerMask[at] != u'#')))
            ++at;
        if (at == integerPart.size())
            at = 0;
        integerPart.insert(at, QLatin1Char('-'));
    }
    if (maskPoint < 0)
        return integerPart;
    const QString decimalPart = layDecimalPart(mask.mid(maskPoint + 1), point < 0 ? QString() : number.mid(point + 1));
    if (TrimBlanks(decimalPart).isEmpty())
        return integerPart;
    return integerPart + QLatin1Char('.') + decimalPart;
}

QString RepeatStr(const QString& text, int count)
{
    if (count < 1 || qint64(text.size()) * count > kMaxBraceGrowth)
        return QString();
    return text.repeated(count);
}
