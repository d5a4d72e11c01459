/*
 * Turns the text and measurements of a script into values the drawing code can use: alpha levels,
 * colours read from a card, page and canvas positions, and size estimates. Lengths are held in
 * centimetres and become pixels through CmToUnit and the XToPixels and YToPixels pair. Cards and
 * pages count from 1, while cell indexes inside the calculations count from 0.
 */
#include "deck/DeckDrawingRecords.h"

#include "deck/PageGrid.h"
#include "deck/TDeck.h"
#include "deck/ColorCensus.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <cmath>
#include <limits>

// Fills the table by letter number n, from 1 to 52, stored at n - 1. The capitals form two runs
// with the same amounts, 5 to 65, told apart by Mode: A (n = 1) and N (n = 14) both get 5, M and Z
// both get 65. The small letters rise in steps of 1/26, from 1/26 for "a" to 1 for "z".
TSchemaTable MakeSchemaTable()
{
    TSchemaTable table;
    for (int n = 1; n <= 52; ++n) {
        TSchemaEntry& entry = table[size_t(n - 1)];
        entry.Width = 4;
        if (n <= 13) {        // A..M
            entry.Kind = 1;
            entry.Amount = 5.0 * n;
            entry.Mode = 1;
        } else if (n <= 26) { // N..Z
            entry.Kind = 1;
            entry.Amount = 5.0 * n - 65;
            entry.Mode = 2;
        } else {              // a..z
            entry.Kind = 0;
            entry.Amount = (n - 26) / 26.0;
            entry.Mode = 0;
        }
    }
    return table;
}

// The offsets must match the order MakeSchemaTable fills: "C" gives index 2, "c" gives 28. The
// pointer leads into the caller's table and is valid only as long as that table.
const TSchemaEntry* SchemaEntry(const TSchemaTable& table, QChar letter)
{
    const char16_t c = letter.unicode();
    if (c >= u'A' && c <= u'Z')
        return &table[size_t(c - u'A')];
    if (c >= u'a' && c <= u'z')
        return &table[size_t(26 + c - u'a')];
    return nullptr;
}

void TDeckDrawingRecords::SetTransform(bool flag, double angle, double level, double x1, double y1, double x2,
                                       double y2, double x3, double y3, double x4, double y4)
{
    Transform.X1 = x1;
    Transform.Y1 = y1;
    Transform.X2 = x2;
    Transform.Y2 = y2;
    Transform.X3 = x3;
    Transform.Y3 = y3;
    Transform.X4 = x4;
    Transform.Y4 = y4;
    Transform.TransformFlag = flag;
    Transform.LightAngle = angle;
    Transform.LightLevel = level;
}

// ---- The deck's drawing records and card geometry ----

void TCardRun::ParseAlphaSpec(const QString& text, TDrawParams& record)
{
    // The text is taken apart from the outside in: a leading "-", the three flag characters
    // wherever they stand, the "&" tail, and last the levels and distance around "@". The flags
    // must be gone before the levels are split, because that split counts characters.
    QString spec = text;
    const bool negative = spec.startsWith(QLatin1Char('-'));
    if (negative)
        spec.remove(0, 1);
    record.FlagExclamation = spec.contains(QLatin1Char('!'));
    record.FlagDollar = spec.contains(QLatin1Char('$'));
    record.FlagPercent = spec.contains(QLatin1Char('%'));
    record.CenterX = GradientCenterX;
    record.CenterY = GradientCenterY;
    record.Rotation = GradientRotation;
    record.Factor = GradientFactor;
    record.Twist = GradientTwist;
    record.Scatter = GradientScatter;
    spec.remove(QLatin1Char('!'));
    spec.remove(QLatin1Char('$'));
    spec.remove(QLatin1Char('%'));

    record.Percent = 100;
    // Everything from the first "&" on is cut off, so it never reaches the level expressions. A
    // tail that is no whole number counts as 100.
    if (const qsizetype amp = spec.indexOf(QLatin1Char('&')); amp >= 0) {
        int percent = 0;
        record.Percent = TryStrToInt(spec.mid(amp + 1), percent) ? percent : 100;
        spec.truncate(amp);
    }

    // A percentage as a level, negatives as 0 and no upper bound.
    const auto alpha = [this](const QString& a) {
        // The multiplication runs in 64 bits and the result is capped to what an int holds. 50
        // gives 50 * 255 / 100 = 127, 150 gives 382 and -20 gives 0.
        const qint64 value = qMax<qint64>(0, RoundHalfEven(EvalExpr(a, Script().SpecialCardNumber, Script().SpecialFrameNumber,
                                                                     Counters, Random)));
        return int(qMin<qint64>(value * 255 / 100, std::numeric_limits<int>::max()));
    };
    const auto evaluate = [this](const QString& a) {
        return EvalExpr(a, Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random);
    };
    if (const qsizetype at = spec.indexOf(QLatin1Char('@')); at >= 0) {
        const QString levels = spec.left(at);
        if (levels.isEmpty()) {
            record.StartAlpha = 255;
        } else if (levels.size() < 6) {
            // Fewer than six characters are one level, fading to 0.
            record.StartAlpha = alpha(levels);
            record.EndAlpha = 0;
        } else {
            // With six or more characters the first three are the end level and the rest the start
            // level: "050100@" starts at 255 and ends at 127. A leading "-" makes the end level
            // negative, here -127; it has to be applied after alpha(), which turns negatives into
            // 0.
            record.StartAlpha = alpha(levels.mid(3));
            record.EndAlpha = negative ? -alpha(levels.left(3)) : alpha(levels.left(3));
        }
        const QString distance = spec.mid(at + 1);
        record.Distance = distance.isEmpty() ? 0 : evaluate(distance);
    } else {
        // Without "@" the whole text is the start level, and the distance is a fixed 9999.
        record.StartAlpha = alpha(spec);
        record.EndAlpha = 0;
        record.Distance = 9999;
    }
}

TRect TDeckScript::FindColorBounds(const QImage& card, TColor colour) const
{
    // The box starts inside out so that the first matching pixel sets all four sides. Right and
    // Bottom are the last matching pixels, not one past them. Without a match the starting box
    // comes back, with Left greater than Right on any card wider than one pixel.
    TRect bounds{card.width() - 1, card.height() - 1, 0, 0};
    if (card.isNull())
        return bounds;
    // The scan below reads each line as 32-bit QRgb values, so any other format is converted
    // first.
    const QImage pixels = card.format() == QImage::Format_RGB32 || card.format() == QImage::Format_ARGB32
        ? card
        : card.convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off on both sides, so a pixel matches by its colour whatever its
    // alpha.
    const QRgb wanted = qRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)) & 0xFFFFFFu;
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if ((line[x] & 0xFFFFFFu) != wanted)
                continue;
            bounds.Left = qMin(bounds.Left, x);
            bounds.Top = qMin(bounds.Top, y);
            bounds.Right = qMax(bounds.Right, x);
            bounds.Bottom = qMax(bounds.Bottom, y);
        }
    }
    return bounds;
}

int TDeckScript::OversampledCardWidth() const { return RoundHalfEvenInt(CardWidthPx * Oversample); }
int TDeckScript::OversampledCardHeight() const { return RoundHalfEvenInt(CardHeightPx * Oversample); }
int TDeckScript::OversampledCanvasWidth() const { return RoundHalfEvenInt(CanvasWidthPx * Oversample); }
int TDeckScript::OversampledCanvasHeight() const { return RoundHalfEvenInt(CanvasHeightPx * Oversample); }

// Without PagePortrait the page's width and height change places, here and in PageRows; the
// margins and gaps stay with their axis.
int TDeckScript::PageColumns() const
{
    return CardsAlong({MarginLeft, MarginRight, PageCenterH, GapX, CardWidth, PagePortrait ? PageWidth : PageHeight});
}

int TDeckScript::PageRows() const
{
    return CardsAlong({MarginTop, MarginBottom, PageCenterV, GapY, CardHeight, PagePortrait ? PageHeight : PageWidth});
}

// With 9 cards to a page, card 9 is on page 1 and card 10 on page 2. The columns and rows must
// both be nonzero, as their product divides.
int TDeckScript::PageOfCard(int card) const
{
    const qint64 perPage = qint64(PageColumns()) * PageRows();
    return int((card - 1) / perPage + 1);
}

int TDeckScript::PageCount() const
{
    // Adding perPage - 1 rounds the division up, so a partly filled last page counts: 10 cards at
    // 9 to a page give (10 + 8) / 9 = 2.
    const qint64 perPage = qint64(PageColumns()) * PageRows();
    return CardCount <= 0 ? 0 : int((CardCount + perPage - 1) / perPage);
}

qint64 TDeckScript::CardBytes() const
{
    // Centimetres become inches, then pixels, at 4 bytes each. A card of 2.54 by 2.54 cm at 300
    // dpi takes 300 * 300 * 4 = 360000 bytes.
    return RoundHalfEven((CardWidth / 2.54 * Dpi) * (CardHeight / 2.54 * Dpi)) * 4;
}

qint64 TDeckScript::DeckBytes() const
{
    return CardBytes() * CardCount;
}

QString TDeckScript::DeckSizeText() const
{
    return QStringLiteral("Deck size: ") + FormatThousandsF(DeckBytes() / 1048576.0) + QStringLiteral(" MBytes");
}

QString TDeck::FreeDiskText() const
{
    return QStringLiteral("Free disk space: ") + FormatThousandsF(CardStore.FreeDiskSpace() / 1048576.0)
        + QStringLiteral(" MBytes");
}

// An empty render range admits every card.
bool TCardRun::InRenderRange(int card) const
{
    return Script().RenderRange.isEmpty() || CardInRange(Script().RenderRange, card, RangeLimit);
}

std::pair<int, int> TCardRun::CanvasTileOffset() const
{
    // A card without a size would make the divisions below meaningless, so the offset is then
    // zero.
    if (Script().CardWidth <= 0 || Script().CardHeight <= 0)
        return {0, 0};
    // Whole cards are laid until they cover the canvas, and the offset is half of what sticks out.
    // A 20 cm canvas with 6 cm cards needs 4 across, 24 cm, which gives an offset of 2 cm.
    const double across = std::ceil(Script().CanvasWidth / Script().CardWidth);
    const double down = std::ceil(Script().CanvasHeight / Script().CardHeight);
    const double x = (across * Script().CardWidth - Script().CanvasWidth) / 2;
    const double y = (down * Script().CardHeight - Script().CanvasHeight) / 2;
    return {XToPixels(true, CmToUnit(Script().Unit, x)), YToPixels(true, CmToUnit(Script().Unit, y))};
}

TRect TCardRun::CanvasCardRect(int card) const
{
    const auto px = [this](double cm) { return XToPixels(true, CmToUnit(Script().Unit, cm)); };
    const auto py = [this](double cm) { return YToPixels(true, CmToUnit(Script().Unit, cm)); };
    // A card starting at or beyond the canvas's edge goes to the next row,
    // a row starting at or beyond its bottom back to the top: the cells
    // repeat after columns x rows positions.
    const auto cells = [](const auto& toPixels, double size, int limit) {
        if (size <= 0)
            return 1;
        int count = 1;
        // The next card is counted while its start, in pixels, still lies on the canvas: 6 cm
        // cards on 20 cm start at 0, 6, 12 and 18, so 4 fit. The cap ends the loop when cards are
        // tiny.
        while (toPixels(count * size) < limit && count < kMaxExpandedCards)
            ++count;
        return count;
    };
    const int columns = cells(px, Script().CardWidth, Script().CanvasWidthPx);
    const int rows = cells(py, Script().CardHeight, Script().CanvasHeightPx);
    const int position = Script().CanvasRange.trimmed().isEmpty() ? card : RangePosition(Script().CanvasRange, card);
    // A position below 1 is treated as the first cell, which keeps the remainders below from going
    // negative.
    const int index = qMax(position, 1) - 1;
    // With 4 columns and 3 rows, card 6 has index 5 and lands in the second column of the second
    // row; card 13 has index 12 and is back in the first cell.
    const double x = (index % columns) * Script().CardWidth;
    const double y = ((index / columns) % rows) * Script().CardHeight;
    // The far edges are converted from centimetres as well, not built from a pixel width, so
    // rounding errors do not add up along a row.
    return TRect{px(x), py(y), px(x + Script().CardWidth), py(y + Script().CardHeight)};
}

// Splits the text after "#" at each "ç" into up to six parts and reads a colour from the card. Two
// or three parts name one point, four or more an area. The first "+" or "-" ends the parts
// wherever it stands, so a coordinate cannot contain either sign.
QString TCardRun::ReadColorSpec(const QImage& card, const QString& spec)
{
    QStringList parts;
    QString rule;
    int current = -1; // nothing before the "#" belongs to a part
    for (qsizetype i = 0; i < spec.size(); ++i) {
        const QChar c = spec[i];
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            rule = spec.mid(i);
            break;
        }
        if (c == QLatin1Char('#')) {
            if (parts.isEmpty())
                parts.append(QString());
            current = 0;
        } else if (c == QChar(0xE7)) { // ç
            // A separator before the "#" is skipped. After the sixth part further separators are
            // dropped, and the text behind them runs on into that part.
            if (current < 0 || parts.size() >= 6)
                continue;
            parts.append(QString());
            current = int(parts.size()) - 1;
        } else if (current >= 0) {
            parts[current] += c;
        }
    }
    const auto part = [&parts](int n) { return n < parts.size() ? parts[n] : QString(); };
    if (part(0).isEmpty() || part(1).isEmpty())
        return QStringLiteral("#000000") + rule;
    if (parts.size() < 4) {
        const int x = XToPixels(false, ParseX(part(0)));
        const int y = YToPixels(false, ParseY(part(1)));
        // A point outside the card reads as black, as does any point of a null image.
        const TColor colour = card.valid(x, y) ? FromQColor(card.pixelColor(x, y)) : 0;
        return ColorToHex(colour) + rule;
    }
    const int left = XToPixels(false, ParseX(part(0)));
    const int top = YToPixels(false, ParseY(part(1)));
    const int right = XToPixels(false, ParseX(part(2)));
    const int bottom = YToPixels(false, ParseY(part(3)));
    // The fifth and sixth parts are optional; a missing or unreadable one falls back to 0 and 100.
    const auto bound = [](const QString& text, int fallback) {
        double value = 0;
        return TryDotStrToFloat(text, value) ? RoundHalfEvenInt(value) : fallback;
    };
    return ColorToHex(MostFrequentColor(card, left, top, right, bottom, bound(part(4), 0), bound(part(5), 100)));
}
