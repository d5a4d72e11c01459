/*
 * Stateless helpers that cut, count, pad, compare and convert texts, with numbers going to text
 * and back. Searches run on 0-based QString indices, where -1 means no match; functions that
 * report a position or count turn that into 0. Empty search texts are answered before any loop
 * starts. The larger functions build on the small ones: PadNumber and PaddedCardNumber on PadLeft,
 * ParseFloatRect on TryDotStrToFloat, SquareWrapText on NearSquareFactors.
 */
#include "toolkit/TextOps.h"

#include "toolkit/CatalogueTables.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Gives a 0-based index and -1 for no match, also when from lies past the end, so the counting
// loops can step beyond the last match without a check of their own.
int indexOfFrom(const QString& text, const QString& sub, qsizetype from)
{
    return int(text.indexOf(sub, from, Qt::CaseSensitive));
}

} // namespace

QString DecimalSepStr()
{
    return QLocale().decimalPoint();
}

int LastPos(const QString& sub, const QString& text)
{
    // lastIndexOf finds an empty text at the end, which would come out as a position rather than
    // as "not found".
    if (sub.isEmpty())
        return 0;
    // The -1 of a failed search becomes 0 through the same + 1 that makes the position 1-based.
    return int(text.lastIndexOf(sub)) + 1;
}

QString PadLeft(const QString& text, int width, QChar ch)
{
    // The size test comes first so that the fill length is never negative.
    return text.size() >= width ? text : QString(width - text.size(), ch) + text;
}

QString PadRight(const QString& text, int width, QChar ch)
{
    return text.size() >= width ? text : text + QString(width - text.size(), ch);
}

QString PaddedCardNumber(int card, int cardCount)
{
    // With 120 cards, card 7 gives "007". qMax keeps the minus sign of a negative count from being
    // counted as a digit.
    return PadLeft(QString::number(card), int(QString::number(qMax(cardCount, 0)).size()), QLatin1Char('0'));
}

QString StripExt(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype sep = std::max(fileName.lastIndexOf(QLatin1Char('/')),
                                   fileName.lastIndexOf(QLatin1Char('\\')));
    // In "a.b/file" the dot at 1 lies before the separator at 3, so the name stays whole. With
    // neither present both are -1 and the name is also unchanged.
    return dot > sep ? fileName.left(dot) : fileName;
}

QString StripCRLF(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

QString LineBreaksToHtml(const QString& text)
{
    QString out = text;
    // Only the full CR LF pair matches; a CR or LF standing alone stays without a "<br>".
    return out.replace(kCrLf, QStringLiteral("<br>\r\n"));
}

QString KeepChars(const QString& text, const QString& set)
{
    QString out;
    for (QChar c : text)
        if (set.contains(c))
            out += c;
    return out;
}

QString DropChars(const QString& text, const QString& set)
{
    QString out;
    for (QChar c : text)
        if (!set.contains(c))
            out += c;
    return out;
}

int CountChar(const QString& text, QChar ch)
{
    return int(text.count(ch));
}

int IndexOfWord(const QString& value, std::initializer_list<const char*> words)
{
    // Only the value is upper-cased, so the words themselves must be passed in capitals to match.
    const QString upper = value.trimmed().toUpper();
    int i = 0;
    for (const char* word : words) {
        if (upper == QLatin1String(word))
            return i;
        ++i;
    }
    return -1;
}

bool HasManyHashes(const QString& text)
{
    return CountChar(text, QLatin1Char('#')) > 1;
}

int CountPattern(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return 0;
    QString rest = text;
    rest.remove(pattern);
    // "a##b##" shrinks from 6 to 2 characters without "##", and 4 / 2 gives 2 occurrences.
    return int((text.size() - rest.size()) / pattern.size());
}

int CountOccurrences(const QString& sub, const QString& text)
{
    // An empty sub would match at the same place for ever, since the search advances by its
    // length.
    if (sub.isEmpty())
        return 0;
    int count = 0;
    // Continuing behind the whole match keeps matches apart: "xx" is counted twice in "xxxx", at 0
    // and 2.
    for (int p = indexOfFrom(text, sub, 0); p >= 0; p = indexOfFrom(text, sub, p + sub.size()))
        ++count;
    return count;
}

int CountSubstrOverlapping(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return 0;
    int count = 0;
    // Advancing by one character finds overlaps too: "xx" is counted three times in "xxxx".
    for (int p = indexOfFrom(text, sub, 0); p >= 0; p = indexOfFrom(text, sub, p + 1))
        ++count;
    return count;
}

int SecondOccurrenceGap(const QString& text, const QString& sub)
{
    if (sub.isEmpty())
        return 0;
    const int first = indexOfFrom(text, sub, 0);
    if (first < 0)
        return 0;
    // For "/" in "a/b/c" the matches are at 1 and 3, giving 2. Overlapping matches count, so "xx"
    // in "xxx" gives 1.
    const int second = indexOfFrom(text, sub, first + 1);
    return second < 0 ? 0 : second - first;
}

QString SymbolPattern(const QString& text)
{
    QString seen;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The index in seen is the character's number, so "ABBA" becomes the codes 127, 128, 128,
        // 127, the same as for "XYYX".
        qsizetype k = seen.indexOf(c);
        if (k < 0) {
            k = seen.size();
            seen += c;
        }
        out += QChar(char16_t(127 + k));
    }
    return out;
}

QString PrefixBeforeSlash(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('/'));
    // "2/3/4" splits into "2" here and "3/4" in SuffixAfterSlash. An empty result can also mean
    // that the slash is the first character.
    return p < 0 ? QString() : text.left(p);
}

QString SuffixAfterSlash(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('/'));
    return p < 0 ? QString() : text.mid(p + 1);
}

bool IsDisabledRow(const QString& row)
{
    const qsizetype start = row.startsWith(QLatin1Char('"')) ? 1 : 0;
    // The size test guards the index for an empty row and for a row that is just one double quote.
    return row.size() > start && row[start] == QLatin1Char(';');
}

QString NextKey(const QString& key, int position, const QString& keyRun)
{
    const qsizetype length = key.size();
    if (length > 0 && !keyRun.isEmpty()) {
        std::set<QString> keys;
        // The run is cut into pieces of the key's length, and an incomplete piece at the end is
        // ignored. The set sorts them and drops duplicates: "ACABAD" with key "AB" gives AB, AC,
        // AD, so the next key is "AC".
        for (qsizetype i = 0; i + length <= keyRun.size(); i += length)
            keys.insert(keyRun.mid(i, length));
        const auto found = keys.find(key);
        if (found != keys.end() && std::next(found) != keys.end())
            return *std::next(found);
    }
    QString out = key;
    // Reached when the key is unknown or the last in order. The character code is raised without a
    // carry, so "AZ" at position 2 becomes "A[". A position outside the key returns it unchanged.
    if (position >= 1 && position <= out.size())
        out[position - 1] = QChar(char16_t(out[position - 1].unicode() + 1));
    return out;
}

QString ListCommaText(const QStringList& items)
{
    // Without this case a list of one empty item would look the same as a list without items.
    // Among several items an empty one is written as nothing, as in "a,,b".
    if (items.size() == 1 && items.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        const QString& item = items[i];
        const bool quote = std::any_of(item.begin(), item.end(), [](QChar c) {
            // Codes up to 32 cover the blank and the control characters, line breaks included.
            return c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        if (!quote) {
            out += item;
            continue;
        }
        out += QLatin1Char('"');
        for (QChar c : item) {
            out += c;
            if (c == QLatin1Char('"'))
                out += c;
        }
        out += QLatin1Char('"');
    }
    return out;
}

bool TryDotStrToFloat(QStringView text, double& value)
{
    // "1,000" is no number in a script: the C locale would read it as 1000.
    static const QLocale reader = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    const double v = reader.toDouble(text.trimmed(), &ok);
    // Texts such as "inf" and "nan" can read successfully, so finiteness is tested separately. On
    // failure value keeps what the caller put there.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::array<int, 4> ParseIntRect(const QString& list)
{
    std::array<int, 4> out{0, 0, 0, 0};
    const QStringList items = list.split(QLatin1Char(','));
    // Further items are ignored, so "1,x,3,4,5" gives 1, 0, 3, 4. ParseFloatRect is stricter and
    // refuses a fifth item.
    if (items.size() < 4)
        return out;
    for (int i = 0; i < 4; ++i) {
        int v = 0;
        if (TryStrToInt(QStringView(items[i]).trimmed(), v))
            out[size_t(i)] = v;
    }
    return out;
}

QString IntRectText(int a, int b, int c, int d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

std::array<double, 4> ParseFloatRect(const QString& list)
{
    std::array<double, 4> out{0, 0, 0, 0};
    const QStringList items = list.split(QLatin1Char(','));
    if (items.size() != 4)
        return out;
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (TryDotStrToFloat(items[i], v))
            out[size_t(i)] = v;
    }
    return out;
}

QString FormatThousands(qint64 value)
{
    QLocale locale;
    // Clearing the option makes the separators appear even when the default locale is set to omit
    // them.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString FormatThousandsF(double value)
{
    return FormatThousands(RoundHalfEven(value));
}

// Works on the absolute value and takes whole part and decimals from FloatToStr, unless that text
// has an exponent; then very large and very small values are written out separately. Width 3 with
// -2.5 gives "2" and "5", then "002.5" and finally "-002.5". NaN and infinities are returned
// without padding.
QString PadNumber(int width, double value)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    const double a = std::fabs(value);
    QString whole;
    QString decimals;
    const QString text = FloatToStr(a);
    if (!text.contains(QLatin1Char('E'))) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        whole = dot < 0 ? text : text.left(dot);
        decimals = dot < 0 ? QString() : text.mid(dot + 1);
    } else if (a >= 1.0) {
        whole = QString::number(a, 'f', 0);
    } else {
        // Below 0.00001 the standard text has an exponent: write 15 decimals.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 15);
        QString fixed = QString::fromLatin1(buf, res.ptr - buf);
        // The loop stops at the decimal point at the latest, leaving decimals empty when nothing
        // remains within 15 places.
        while (fixed.endsWith(QLatin1Char('0')))
            fixed.chop(1);
        whole = QStringLiteral("0");
        decimals = fixed.mid(fixed.indexOf(QLatin1Char('.')) + 1);
    }
    QString out = PadLeft(whole, width, QLatin1Char('0'));
    if (!decimals.isEmpty())
        out += QLatin1Char('.') + decimals;
    // The sign is added after the padding, so it does not count towards width.
    if (value < 0 && (a != 0.0))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString ByteToBits(int value)
{
    QString out(8, QLatin1Char('0'));
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit))
            out[7 - bit] = QLatin1Char('1');
    return out;
}

int BitsToInt(const QString& bits)
{
    quint32 value = 0;
    // "101" runs through 1, 2 and 5. The unsigned type lets surplus bits drop off the top, so only
    // the last 32 characters of a longer text count.
    for (QChar c : bits)
        value = (value << 1) | (c == QLatin1Char('1') ? 1u : 0u);
    return int(value);
}

bool HasUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

QString ColumnLetters(int n)
{
    if (n < 1)
        return QString();
    auto letter = [](int index) { return QChar(char16_t(u'A' + index % 26)); };
    QString out;
    // The limits are the last columns with one, two and three letters: 26, 26 + 676 = 702 and 702
    // + 17576 = 18278. Each place subtracts the first column that uses it, and letter wraps the
    // quotient at 26. For 703 the indices are 0, 26 and 0, giving "AAA".
    if (n > 18278)
        out += letter((n - 18279) / 17576);
    if (n > 702)
        out += letter((n - 703) / 676);
    if (n > 26)
        out += letter((n - 27) / 26);
    out += letter((n - 1) % 26);
    return out;
}

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty())
        return 0;
    qint64 value = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // A counts as 1, not 0, so "AB" is 1 * 26 + 2 = 28. The limit is tested after each letter,
        // before the 64-bit value could overflow on a long text.
        value = value * 26 + (u - u'A' + 1);
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return int(value);
}

std::pair<int, int> NearSquareFactors(int n)
{
    if (n <= 1)
        return {1, 1};
    // The closest pair has as its larger factor the smallest divisor that is
    // at least the square root.
    int a = int(std::ceil(std::sqrt(double(n))));
    // Takes back a step too many when the floating-point root was rounded up.
    while (a > 1 && qint64(a - 1) * (a - 1) >= n)
        --a;
    // Ends at n itself at the latest: 12 starts at 4 and gives 4 x 3, while 7 starts at 3 and
    // gives 7 x 1.
    while (n % a != 0)
        ++a;
    return {a, n / a};
}

QString SquareWrapText(const QString& text, bool wideFirst, bool html)
{
    const int length = int(text.size());
    auto [a, b] = NearSquareFactors(length);
    int shortLine = 0;
    int lines = wideFirst ? b : a;
    // A prime length has only the factors n x 1, so the block is laid out for one character more
    // and one line is left a character short. Length 7 uses 4 x 2: wide lines take 3 and 4
    // characters, narrow ones 2, 1, 2, 2. Lengths 2 and 3 keep their single row or column.
    if (length >= 4 && a == length && b == 1) {
        std::tie(a, b) = NearSquareFactors(length + 1);
        lines = wideFirst ? b : a;
        // Picks the middle line, or the upper of the two middle ones: 1 of 2, 2 of 3, 2 of 4. Left
        // at 0 it matches no line, as they count from 1.
        shortLine = int(std::trunc(lines / 2.0 + 0.5));
    }
    const int width = wideFirst ? a : b;
    const QString separator = html ? QStringLiteral("<br>") : kCrLf;
    QStringList parts;
    int p = 0;
    for (int line = 1; line <= lines; ++line) {
        const int take = line == shortLine ? width - 1 : width;
        parts.append(text.mid(p, take));
        p += take;
    }
    return parts.join(separator);
}

int FrameCodeGroup(const QString& code)
{
    for (const TFrameInfo& row : FrameInfoTable)
        if (row.Code == code)
            return row.Group;
    return 0;
}
