#include "visual/CardElements.h"

#include "deck/TDeck.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/ParamSlots.h"
#include "toolkit/Sequence.h"

#include <algorithm>
#include <optional>

namespace {

// The template of the position group "pos x, pos y, width, height": the
// preview shows a rectangle for it alone (not for COPY's two areas).
constexpr int kPositionTemplate = 307;

// The run's counters and last element as they were before a look-up: the
// look-up reads the card's values, it must not change what the next build
// or the next look-up starts from.
class TRunLookupScope {
public:
    TRunLookupScope(TCardRun& run, int card)
        : m_run(run), m_counters(run.Counters), m_last{run.LastX, run.LastY, run.LastWidth, run.LastHeight}
    {
        run.Counters.CardNumber = card;
    }
    ~TRunLookupScope()
    {
        m_run.Counters = m_counters;
        m_run.LastX = m_last[0];
        m_run.LastY = m_last[1];
        m_run.LastWidth = m_last[2];
        m_run.LastHeight = m_last[3];
    }
    TRunLookupScope(const TRunLookupScope&) = delete;
    TRunLookupScope& operator=(const TRunLookupScope&) = delete;

private:
    TCardRun& m_run;
    TarCounters m_counters;
    int m_last[4];
};

// How strictly a line is read for its element box: the click takes every
// box tool line, the hint leaves out lines whose position the run cannot
// know without drawing (functions, frames, label items).
enum class TBoxReading { Click, Hint };

struct TElementLine {
    QString Name;
    QRect Box; // card pixels, edges included
};

bool PositionItemIsPlain(const QString& item)
{
    const QString text = item.trimmed();
    return !text.startsWith(QLatin1Char('<')) && !(text.contains(QLatin1Char('[')) && text.contains(QLatin1Char(']')));
}

// The element box of a line for card, when the line is a box tool's whose
// range holds the card.
std::optional<TElementLine> ElementOfLine(TDeck& deck, const QString& line, int card, TBoxReading reading)
{
    const TDeckScript& script = deck.Script();
    if (script.IsCommentLine(line) || !line.contains(QLatin1Char('=')))
        return std::nullopt;
    const QString name = KeyPart(line).toUpper();
    // Row 0 also stands for "none".
    if (FindBoxTool(name) == 0)
        return std::nullopt;
    // The box's x among the line's items (0 the first).
    const int xPos = SlotPosition(CommandId(name), Slot::X) - 1;
    if (xPos < 0)
        return std::nullopt;
    const QStringList items = SplitOuterCommas(ValuePart(line)).ToStringList();
    if (items.isEmpty() || items.size() <= xPos + 3)
        return std::nullopt;
    if (reading == TBoxReading::Hint) {
        if (script.ContainsFunction(line, true) || items[xPos].trimmed().startsWith(QLatin1Char('<')))
            return std::nullopt;
        for (int k = 0; k < 4; ++k)
            if (!PositionItemIsPlain(items[xPos + k]))
                return std::nullopt;
    }
    TCardRun& run = deck.Run;
    const QString range = run.ExpandBraces(items[0], false);
    if (!CardInRange(range, card, script.CardCount))
        return std::nullopt;
    const bool baseRange = run.BaseRangeMode == kBaseRangeOn
        || (run.BaseRangeMode == kBaseRangeAuto && line.contains(QStringLiteral("LABELRANGE("), Qt::CaseInsensitive));
    double values[4];
    for (int k = 0; k < 4; ++k) {
        const QString value = PickSeqValue(range, run.ExpandBraces(items[xPos + k], false), card, baseRange);
        values[k] = (k % 2 == 0) ? run.ParseX(value) : run.ParseY(value);
    }
    const int left = run.XToPixels(false, values[0]);
    const int right = run.XToPixels(false, values[0] + values[2]);
    const int top = run.YToPixels(false, values[1]);
    const int bottom = run.YToPixels(false, values[1] + values[3]);
    TElementLine element;
    element.Name = name;
    element.Box = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                        QPoint(std::max(left, right), std::max(top, bottom)));
    return element;
}

bool BoxHolds(const QRect& box, int px, int py)
{
    // Edges included: right and bottom are the element's last pixels + 1.
    return px >= box.left() && px <= box.right() && py >= box.top() && py <= box.bottom();
}

// One decimal place, ties to even, written shortest.
QString OneDecimal(double value)
{
    return FloatToStr(double(RoundHalfEven(value * 10)) / 10);
}

} // namespace

int FindLineAtPoint(TDeck& deck, const QStringList& lines, int caretLine, int card, int px, int py)
{
    const int count = int(lines.size());
    if (count == 0)
        return -1;
    TRunLookupScope scope(deck.Run, card);
    const int start = (caretLine >= 0 && caretLine < count) ? caretLine : count - 1;
    for (int step = 1; step < count; ++step) {
        const int index = (start + step) % count;
        const auto element = ElementOfLine(deck, lines[index], card, TBoxReading::Click);
        if (element && BoxHolds(element->Box, px, py))
            return index;
    }
    // With the caret outside the text every line takes part.
    if (start != caretLine) {
        const auto element = ElementOfLine(deck, lines[start], card, TBoxReading::Click);
        if (element && BoxHolds(element->Box, px, py))
            return start;
    }
    return -1;
}

QString CardHintText(TDeck& deck, const QStringList& lines, int card, int px, int py, const QString& coordinates)
{
    QString hint = coordinates;
    TRunLookupScope scope(deck.Run, card);
    for (int index = 0; index < lines.size(); ++index) {
        const auto element = ElementOfLine(deck, lines[index], card, TBoxReading::Hint);
        if (element && BoxHolds(element->Box, px, py))
            hint += QLatin1Char('\r') + QString::number(index + 1) + QStringLiteral(") ") + element->Name;
    }
    return hint;
}

int PreviewRectXIndex(const QString& line)
{
    const QString key = KeyPart(line);
    if (!line.contains(QLatin1Char('=')))
        return -1;
    if (key.startsWith(QLatin1Char('<')) && key.endsWith(QLatin1Char('>'))) {
        // A frame definition: its first item (after "=") must be no frame.
        return FindAngledParam(ValuePart(line), 1, 1) >= 0 ? -1 : 0;
    }
    const int id = CommandId(key);
    if (id == 0 || FindAngledParam(ValuePart(line), 2, 4) >= 0)
        return -1;
    for (const TSlotInfo& info : DirectiveSlots(id))
        if (info.Slot == Slot::X && info.Template == kPositionTemplate && info.TemplateSlot >= 2 && info.TemplateSlot <= 4)
            return info.Position - 1;
    return -1;
}

namespace {

// The line's comma items with the first reduced to its value when the
// line is a frame definition (x index 0); the name and "=" in key.
QStringList RectItems(const QString& line, int xIndex, QString& key)
{
    QStringList items = SplitOuterCommas(line).ToStringList();
    key.clear();
    if (xIndex == 0 && !items.isEmpty()) {
        const qsizetype eq = items[0].indexOf(QLatin1Char('='));
        key = items[0].left(eq + 1);
        items[0] = items[0].mid(eq + 1);
    }
    return items;
}

} // namespace

QRect PreviewRectOnImage(TDeck& deck, const QString& line, int xIndex, int imageWidth, int imageHeight)
{
    const TDeckScript& script = deck.Script();
    QString key;
    const QStringList items = RectItems(line, xIndex, key);
    if (xIndex < 0 || items.size() <= xIndex + 3 || script.CardWidthPx <= 0 || script.CardHeightPx <= 0)
        return {};
    TCardRun& run = deck.Run;
    TRunLookupScope scope(run, run.Counters.CardNumber);
    const auto item = [&](int k) { return run.ExpandBraces(items[xIndex + k].trimmed(), false); };
    const double oversample = script.Oversample > 0 ? script.Oversample : 1;
    const double x = run.ExprToPixelX(item(0), false) / oversample;
    const double y = run.ExprToPixelY(item(1), false) / oversample;
    const double width = run.ExprToPixelWidth(item(2), false) / oversample;
    const double height = run.ExprToPixelHeight(item(3), false) / oversample;
    const int left = RoundHalfEvenInt(imageWidth * x / script.CardWidthPx);
    const int right = RoundHalfEvenInt((x + width) * imageWidth / script.CardWidthPx);
    const int top = RoundHalfEvenInt(imageHeight * y / script.CardHeightPx);
    const int bottom = RoundHalfEvenInt((y + height) * imageHeight / script.CardHeightPx);
    if (right - left < 1 || bottom - top < 1)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

QString PreviewRectToLine(const TDeckScript& script, const TDeckCardSettings& origin, const QString& line,
                          int xIndex, const QRect& rect, int imageWidth, int imageHeight, TRectWriteMode mode)
{
    QString key;
    QStringList items = RectItems(line, xIndex, key);
    if (xIndex < 0 || items.size() <= xIndex + 3 || imageWidth <= 0 || imageHeight <= 0)
        return line;
    bool hasPercent = false;
    for (int k = 0; k < 4; ++k)
        hasPercent = hasPercent || items[xIndex + k].contains(QLatin1Char('%'));
    const bool percent = (mode == TRectWriteMode::Keep) ? hasPercent : !hasPercent;
    const double percentX = origin.OriginPercentX != 0 ? origin.OriginPercentX : 100;
    const double percentY = origin.OriginPercentY != 0 ? origin.OriginPercentY : 100;
    QString values[4];
    if (percent) {
        // Percent of the card, measured from the ORIGIN offset, in the terms
        // the parser reads back: of the ORIGIN reference size when it has one.
        const double ratioX = origin.OriginWidth != 0 ? origin.OriginWidth / script.CardWidth : 1;
        const double ratioY = origin.OriginHeight != 0 ? origin.OriginHeight / script.CardHeight : 1;
        const double originX = UnitToCm(script.Unit, origin.OriginX) * 100 / script.CardWidth;
        const double originY = UnitToCm(script.Unit, origin.OriginY) * 100 / script.CardHeight;
        const double raw[4] = {rect.left() * 100.0 / imageWidth - originX, rect.top() * 100.0 / imageHeight - originY,
                               rect.width() * 100.0 / imageWidth, rect.height() * 100.0 / imageHeight};
        for (int k = 0; k < 4; ++k) {
            const bool horizontal = k % 2 == 0;
            const double value = raw[k] * 100 / (horizontal ? percentX : percentY) / (horizontal ? ratioX : ratioY);
            values[k] = QString::number(RoundHalfEven(value)) + QLatin1Char('%');
        }
    } else {
        const int cardWidth = script.OversampledCardWidth();
        const int cardHeight = script.OversampledCardHeight();
        const double raw[4] = {
            script.PixelsToX(RoundHalfEvenInt(double(cardWidth) * rect.left() / imageWidth)) - origin.OriginX,
            script.PixelsToY(RoundHalfEvenInt(double(cardHeight) * rect.top() / imageHeight)) - origin.OriginY,
            script.PixelsToX(RoundHalfEvenInt(double(cardWidth) * rect.width() / imageWidth)),
            script.PixelsToY(RoundHalfEvenInt(double(cardHeight) * rect.height() / imageHeight))};
        for (int k = 0; k < 4; ++k)
            values[k] = OneDecimal(raw[k] * 100 / (k % 2 == 0 ? percentX : percentY));
    }
    for (int k = 0; k < 4; ++k)
        items[xIndex + k] = values[k];
    if (xIndex == 0)
        items[0] = key + items[0];
    return items.join(QLatin1Char(','));
}
