/*
 * Writes two JSON texts, card variants and anchors, as lines joined with CR LF. For the variants,
 * ScreentopDeckTexts collects the texts of a script's decks, ReadVariantsFromDecks puts them into
 * the fields, and BuildVariantsJson splits the fields into parallel lists, makes a record per
 * card, sorts the records and writes them. For the anchors, BuildAnchorsJson maps the centres of
 * rectangles to container coordinates with the origin in the middle. The functions keep no state
 * between calls.
 */
#include "table/ScreentopJson.h"

#include "deck/TDeckScript.h"
#include "table/DeckEntryTexts.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// text as the inside of a JSON string.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Gives a whole member line with its trailing comma, so it cannot be the last member of an object.
// Only the value is escaped; the key must need no escaping.
QString Quoted(const QString& key, const QString& value)
{
    return QStringLiteral("    \"") + key + QStringLiteral("\": \"") + Escaped(value) + QStringLiteral("\",");
}

QStringList Items(const QString& text)
{
    return SplitParams(text).ToStringList();
}

// Wraps round a list shorter than the ranges: with 2 sheets, range 2 (from 0) takes sheet 0 again.
// The empty list is handled apart, as the modulo would divide by zero; the static string gives the
// returned reference something lasting to refer to.
const QString& ItemAt(const QStringList& items, qsizetype i)
{
    static const QString empty;
    return items.isEmpty() ? empty : items[i % items.size()];
}

bool IsInteger(const QString& text, int& value)
{
    return TryStrToInt(text.trimmed(), value);
}

// An offset left blank (a deck the table gave none) shifts nothing.
bool IsOffset(const QString& text, int& value)
{
    // Set first, so that a blank text succeeds with 0.
    value = 0;
    return text.trimmed().isEmpty() || IsInteger(text, value);
}

int IntegerOr(const QString& text, int fallback)
{
    int value = fallback;
    return IsInteger(text, value) ? value : fallback;
}

// One front card with its back and sheets. The back card and the offsets stay text until the
// record is written, where one that cannot be read drops the record.
struct TVariant {
    int Card = 0;
    QString FrontSheet;
    QString FrontOffset;
    QString BackCard;
    QString BackSheet;
    QString BackOffset;
};

} // namespace

QString BuildVariantsJson(const TScreentopVariants& variants, const TLabelValues& labelValues)
{
    const QStringList ranges = Items(variants.FrontRanges);
    const QStringList frontOffsets = Items(variants.FrontOffsets);
    const QStringList frontSheets = Items(variants.FrontAssets);
    const QStringList backRanges = Items(variants.BackRanges);
    const QStringList backOffsets = Items(variants.BackOffsets);
    const QStringList backSheets = Items(variants.BackAssets);

    std::vector<TVariant> records;
    // Entry i of every list belongs to range i. Within a range the fronts are paired with the
    // backs in turn: 3 fronts and 2 backs give backs 0, 1, 0.
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const QStringList fronts = ExpandRange(ranges[i], true);
        const QStringList backs = ExpandRange(ItemAt(backRanges, i), true);
        for (qsizetype j = 0; j < fronts.size(); ++j) {
            int card = 0;
            // j moves on past an unreadable front, so the fronts after it keep their own backs.
            if (!IsInteger(fronts[j], card))
                continue;
            records.push_back({card, ItemAt(frontSheets, i), ItemAt(frontOffsets, i), ItemAt(backs, j),
                               ItemAt(backSheets, i), ItemAt(backOffsets, i)});
        }
    }
    // Sorted by the card's padded number: the cards in order.
    std::stable_sort(records.begin(), records.end(),
                     [](const TVariant& a, const TVariant& b) { return PadLeft(QString::number(a.Card), 8, u'0') < PadLeft(QString::number(b.Card), 8, u'0'); });

    const QString pattern = variants.NameTemplate.trimmed();
    // names holds at least the pattern itself: a label without values leaves it in place, which
    // keeps the modulo by names.size() below from dividing by zero. A bare "[]" is too short to be
    // a label and is taken literally.
    QStringList names{pattern};
    if (pattern.size() > 2 && pattern.startsWith(QLatin1Char('[')) && pattern.endsWith(QLatin1Char(']')) && labelValues) {
        const QStringList values = labelValues(pattern.toUpper());
        if (!values.isEmpty())
            names = values;
    }

    QStringList lines{QStringLiteral("{")};
    QSet<QString> used;
    // k numbers the sorted records, including those skipped below: if record 2 is dropped, the
    // keys run "1", "3", and the names and the counter skip a turn too.
    for (size_t k = 1; k <= records.size(); ++k) {
        const TVariant& record = records[k - 1];
        int frontOffset = 0;
        int back = 0;
        int backOffset = 0;
        if (!IsOffset(record.FrontOffset, frontOffset) || !IsInteger(record.BackCard, back)
            || !IsOffset(record.BackOffset, backOffset))
            continue;
        QString name = names[qsizetype((k - 1) % size_t(names.size()))];
        // An empty symbol would match between the characters and scatter the number through the
        // name.
        if (!variants.CounterSymbol.isEmpty())
            name.replace(variants.CounterSymbol, QString::number(k));
        // Names are made unique without regard to case, the suffix always added to the base: three
        // cards named "Orc" become "Orc", "Orc (1)" and "Orc (2)".
        const QString base = name;
        for (int n = 1; used.contains(name.toUpper()); ++n)
            name = base + QStringLiteral(" (%1)").arg(n);
        used.insert(name.toUpper());
        // The comma goes onto the previous record's closing brace only once another record is
        // certain to follow, since later ones may be skipped. A size of 1 means only the opening
        // brace is there.
        if (lines.size() > 1)
            lines.last() += QLatin1Char(',');
        // The indexes are added in 64 bits, so a large card number plus its offset cannot overflow
        // an int.
        lines << QStringLiteral("  \"%1\": {").arg(k) << Quoted(QStringLiteral("kind"), variants.Kind.trimmed())
              << Quoted(QStringLiteral("name"), name) << QStringLiteral("    \"frontFillColor\": \"#ffffff\",")
              << QStringLiteral("    \"backFillColor\": \"#ffffff\",") << QStringLiteral("    \"strokeColor\": \"#000000\",")
              << Quoted(QStringLiteral("frontAsset"), record.FrontSheet.trimmed())
              << QStringLiteral("    \"frontAssetIndex\": %1,").arg(qint64(record.Card) + frontOffset)
              << Quoted(QStringLiteral("backAsset"), record.BackSheet.trimmed())
              << QStringLiteral("    \"backAssetIndex\": %1").arg(qint64(back) + backOffset) << QStringLiteral("  }");
    }
    lines << QStringLiteral("}");
    return lines.join(kCrLf);
}

TScreentopDeckTexts ScreentopDeckTexts(const TDeckScript& script)
{
    const std::vector<TTableDeckEntry>& decks = script.Table.Decks;
    // The lambda holds script by reference; DeckBackOffsets calls it only before returning, so it
    // never outlives the script.
    return {DeckNamesText(decks), DeckRangesText(decks), DeckBacksText(decks), DeckFrontOffsets(decks),
            DeckBackOffsets(decks, [&script](const QString& name) { return script.FindDisplayRange(name); })};
}

void ReadVariantsFromDecks(TScreentopVariants& variants, const TScreentopDeckTexts& decks)
{
    // An empty text leaves the field as it was, so a choice made earlier survives when the decks
    // have nothing to offer. The deck names serve as both front and back sheets.
    const auto take = [](QString& field, const QString& text) {
        if (!text.isEmpty())
            field = text;
    };
    take(variants.FrontAssets, decks.Names);
    take(variants.BackAssets, decks.Names);
    take(variants.FrontRanges, decks.Ranges);
    take(variants.BackRanges, decks.Backs);
    take(variants.FrontOffsets, decks.FrontOffsets);
    take(variants.BackOffsets, decks.BackOffsets);
}

QStringList DistinctRectangles(const QStringList& rectangles)
{
    QStringList distinct;
    // Compared as text, keeping the first of equals in its place; the same rectangle written with
    // other spacing counts as different.
    for (const QString& rectangle : rectangles)
        if (!distinct.contains(rectangle))
            distinct << rectangle;
    return distinct;
}

QString BuildAnchorsJson(const TScreentopAnchors& anchors, const QStringList& rectangles, double cardWidth,
                         double cardHeight)
{
    const double cw = IntegerOr(anchors.ContainerWidth, 1000);
    const double ch = IntegerOr(anchors.ContainerHeight, 1000);
    const qint64 ox = IntegerOr(anchors.OffsetX, 0);
    const qint64 oy = IntegerOr(anchors.OffsetY, 0);
    std::vector<std::array<double, 4>> rects;
    for (const QString& text : rectangles)
        rects.push_back(ParseFloatRect(text));

    double minX = 0;
    double minY = 0;
    double w = 0;
    double h = 0;
    if (anchors.Relative) {
        // The bounds start at opposite extremes, so the first rectangle replaces them. The area is
        // then the box around all rectangles; otherwise it is the card, with its corner at 0, 0.
        minX = minY = double(INT_MAX);
        double maxX = -double(INT_MAX);
        double maxY = -double(INT_MAX);
        for (const auto& r : rects) {
            minX = std::min(minX, r[0]);
            minY = std::min(minY, r[1]);
            maxX = std::max(maxX, r[0] + r[2]);
            maxY = std::max(maxY, r[1] + r[3]);
        }
        w = double(RoundHalfEven(maxX - minX));
        h = double(RoundHalfEven(maxY - minY));
    } else {
        w = double(RoundHalfEven(cardWidth));
        h = double(RoundHalfEven(cardHeight));
    }

    QStringList lines{QStringLiteral("{")};
    for (size_t s = 1; s <= rects.size(); ++s) {
        const auto& r = rects[s - 1];
        const double cx = r[0] + r[2] / 2;
        const double cy = r[1] + r[3] / 2;
        qint64 x = 0;
        qint64 y = 0;
        // An area without width or height would divide by zero; its anchors stay at 0, 0, without
        // the offsets.
        if (w != 0 && h != 0) {
            // The longer side fills its side of the container; with Ratio the other is scaled down
            // by k. For a 200 x 100 card in 1000 x 1000, k is 0.5 and a centre at 50, 75 gives x =
            // 250 - 500 = -250 and y = 375 - 250 = 125; without Ratio y is 750 - 500 = 250.
            if (w >= h) {
                const double k = anchors.Ratio ? h / w : 1;
                x = RoundHalfEven((cx - minX) * cw / w - cw / 2) + ox;
                y = RoundHalfEven((cy - minY) * ch * k / h - ch * k / 2) + oy;
            } else {
                const double k = anchors.Ratio ? w / h : 1;
                x = RoundHalfEven((cx - minX) * cw * k / w - cw * k / 2) + ox;
                y = RoundHalfEven((cy - minY) * ch / h - ch / 2) + oy;
            }
        }
        QString name = anchors.NameTemplate;
        if (!anchors.CounterSymbol.isEmpty())
            name.replace(anchors.CounterSymbol, QString::number(s));
        // Capacity and the three settings after it go in unquoted as they stand, so they must
        // already be JSON values. No rectangle is skipped, so the last one is known by its number
        // and gets no comma.
        lines << QStringLiteral("  \"%1\": {").arg(s) << Quoted(QStringLiteral("kind"), anchors.Kind.trimmed())
              << Quoted(QStringLiteral("name"), name) << QStringLiteral("    \"x\": %1,").arg(x)
              << QStringLiteral("    \"y\": %1,").arg(y)
              << QStringLiteral("    \"capacity\": ") + anchors.Capacity + QLatin1Char(',')
              << QStringLiteral("    \"autoRotate\": ") + anchors.AutoRotate + QLatin1Char(',')
              << QStringLiteral("    \"setContainer\": ") + anchors.SetContainer + QLatin1Char(',')
              << QStringLiteral("    \"setTile\": ") + anchors.SetTile
              << (s == rects.size() ? QStringLiteral("  }") : QStringLiteral("  },"));
    }
    lines << QStringLiteral("}");
    return lines.join(kCrLf);
}
