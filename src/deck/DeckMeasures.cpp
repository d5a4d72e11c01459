/*
 * Turns measure texts from the script into numbers and pixels and keeps track of what was drawn. A
 * text passes through ParseX or ParseY, which choose the reference length for EvalMeasure, and
 * then through the script's scaling; positions add the origin, sizes do not. ExprToPixelX and its
 * siblings store results in the Last fields, which an empty parameter reads back, so the order of
 * calls matters. SetDrawRects records an element and passes its edges on to counters and labels,
 * and MergeOutlineRect grows an outline one rectangle at a time.
 */
#include "deck/TDeck.h"

#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <algorithm>
#include <climits>

namespace {

// The characters of a percent term's operand: digits, the point, the
// counters A to J and the letters of the variables TL .. TO.
bool IsOperandChar(QChar c)
{
    static const QString kChars = QStringLiteral("1234567890.ABCDEFGHIJTLRWPO");
    return kChars.contains(c);
}

int RoundThousandths(double value)
{
    return RoundHalfEvenInt(value * 1000);
}

bool IsCanvasTarget(int targetBitmap)
{
    return targetBitmap == 1 || targetBitmap == 3;
}

} // namespace

// Replaces each percent term by its plain value, then evaluates the whole text. With a reference
// of 6 cm, centimetres as the unit and both scales at 100, 50%+1 becomes 3+1 and yields 4.
double TCardRun::EvalMeasure(const QString& text, double percentScale, double zoom, double reference)
{
    const double factor = percentScale / 100;
    QString s = text.trimmed().toUpper();
    bool scaled = false;
    if (s.contains(QLatin1Char('%'))) {
        const QString special = Script().GetSpecialChars();
        qsizetype p;
        while ((p = s.indexOf(QLatin1Char('%'))) >= 0) {
            // Walk left from the "%" to the start of its operand.
            qsizetype start = p;
            // Depth counts braces from right to left, so what stands between them belongs to the
            // operand whatever it is; outside them an operator ends the walk.
            int depth = 0;
            for (qsizetype i = p - 1; i >= 0; --i) {
                const QChar c = s[i];
                if (i == 0) {
                    if (c == QLatin1Char('{') || c == QLatin1Char(' ') || IsOperandChar(c) || special.contains(c))
                        start = 0;
                    break;
                }
                if (c == QLatin1Char('}'))
                    ++depth;
                else if (c == QLatin1Char('{'))
                    --depth;
                else if (!IsOperandChar(c) && !special.contains(c) && depth == 0)
                    break;
                start = i;
            }
            const double value
                = EvalExpr(s.mid(start, p - start), Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random);
            double term = CmToUnit(Script().Unit, value * reference / 100);
            // The origin percentage is applied once: to the first percent term, or to the whole
            // result at the end when no term took it.
            if (factor != 1 && !scaled) {
                term *= factor;
                scaled = true;
            }
            // The later pixel conversion multiplies by the zoom, and this division cancels it: at
            // zoom 200 a term of 3 becomes 1.5 here and counts as 3 again there.
            if (zoom != 100)
                term = term * 100 / zoom;
            s.replace(start, p - start + 1, FloatToStr(term));
        }
    }
    const double result = EvalExpr(s, Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random);
    return factor == 1 || scaled ? result : result * factor;
}

double TCardRun::ParseX(const QString& text)
{
    // Canvas targets take percentages of the canvas, without the zoom correction. On the card an
    // OriginWidth of 0 means the card's own width is the reference.
    if (IsCanvasTarget(TargetBitmap))
        return EvalMeasure(text, OriginPercentX, 100, Script().CanvasWidth);
    return EvalMeasure(text, OriginPercentX, Script().ZoomX, OriginWidth != 0 ? OriginWidth : Script().CardWidth);
}

double TCardRun::ParseY(const QString& text)
{
    if (IsCanvasTarget(TargetBitmap))
        return EvalMeasure(text, OriginPercentY, 100, Script().CanvasHeight);
    return EvalMeasure(text, OriginPercentY, Script().ZoomY, OriginHeight != 0 ? OriginHeight : Script().CardHeight);
}

// ---- Script units and pixels ----

double TDeckScript::SizeXToFloatPixels(bool canvas, double x) const
{
    // At zoom 100, in centimetres and without oversampling, 2 on a card 6 wide and 300 pixels
    // across gives 100 pixels. The card or canvas size is a divisor and must not be 0.
    const double zoomed = x * ZoomX / 100;
    const double pixels = canvas ? zoomed * CanvasWidthPx / CanvasWidth : zoomed * CardWidthPx / CardWidth;
    return UnitToCm(Unit, pixels) * Oversample;
}

double TDeckScript::SizeYToFloatPixels(bool canvas, double y) const
{
    const double zoomed = y * ZoomY / 100;
    const double pixels = canvas ? zoomed * CanvasHeightPx / CanvasHeight : zoomed * CardHeightPx / CardHeight;
    return UnitToCm(Unit, pixels) * Oversample;
}

double TCardRun::XToFloatPixels(bool canvas, double x) const
{
    // The origin is added in script units before scaling, so zoom and oversampling act on it too.
    return Script().SizeXToFloatPixels(canvas, x + OriginX);
}

double TCardRun::YToFloatPixels(bool canvas, double y) const
{
    return Script().SizeYToFloatPixels(canvas, y + OriginY);
}

int TCardRun::XToPixels(bool canvas, double x) const
{
    return RoundHalfEvenInt(XToFloatPixels(canvas, x));
}

int TCardRun::YToPixels(bool canvas, double y) const
{
    return RoundHalfEvenInt(YToFloatPixels(canvas, y));
}

int TDeckScript::SizeXToPixels(bool canvas, double x) const
{
    return RoundHalfEvenInt(SizeXToFloatPixels(canvas, x));
}

int TDeckScript::SizeYToPixels(bool canvas, double y) const
{
    return RoundHalfEvenInt(SizeYToFloatPixels(canvas, y));
}

// Runs the card scaling backwards but does not take the origin off: at zoom 100 without
// oversampling, 100 pixels on a card of 300 pixels and 6 cm give 2. CardWidthPx and ZoomX must not
// be 0.
double TDeckScript::PixelsToX(int pixels) const
{
    return CmToUnit(Unit, pixels / Oversample * CardWidth / CardWidthPx) * 100 / ZoomX;
}

double TDeckScript::PixelsToY(int pixels) const
{
    return CmToUnit(Unit, pixels / Oversample * CardHeight / CardHeightPx) * 100 / ZoomY;
}

// ---- Measure texts to pixels ----

int TCardRun::ExprToPixelX(const QString& text, bool canvas)
{
    // An empty text reuses the stored position and evaluates nothing; other text replaces it.
    if (text.isEmpty())
        return LastX;
    LastX = XToPixels(canvas, ParseX(text));
    return LastX;
}

int TCardRun::ExprToPixelY(const QString& text, bool canvas)
{
    if (text.isEmpty())
        return LastY;
    LastY = YToPixels(canvas, ParseY(text));
    return LastY;
}

// With noStore the call neither reads nor writes LastWidth, so it cannot change what a later empty
// width means.
int TCardRun::ExprToPixelWidth(const QString& text, bool canvas, bool noStore)
{
    if (text.isEmpty())
        return noStore ? 0 : LastWidth;
    const int pixels = Script().SizeXToPixels(canvas, ParseX(text));
    if (!noStore)
        LastWidth = pixels;
    return pixels;
}

int TCardRun::ExprToPixelHeight(const QString& text, bool canvas)
{
    if (text.isEmpty())
        return LastHeight;
    LastHeight = Script().SizeYToPixels(canvas, ParseY(text));
    return LastHeight;
}

// Uses the size conversion, so OriginX is not added, and leaves the Last fields alone.
double TCardRun::ExprToFloatPixelsX(const QString& text, bool canvas)
{
    return Script().SizeXToFloatPixels(canvas, ParseX(text));
}

double TCardRun::ExprToFloatPixelsY(const QString& text, bool canvas)
{
    return Script().SizeYToFloatPixels(canvas, ParseY(text));
}

namespace {

// The card's value of a sequence parameter through a measure conversion;
// an empty parameter keeps the last element's value.
template <class Convert>
int CardValueToPixels(int last, const QString& range, const QString& text, int card, bool baseRange,
                      Convert convert)
{
    if (text.isEmpty())
        return last;
    // Card 0 stands for the canvas. A picked value that is itself empty still falls back to the
    // last value, inside the ExprToPixel call.
    return convert(PickSeqValue(range, text, card, baseRange), card == 0);
}

} // namespace

int TCardRun::CardExprToPixelX(const QString& range, const QString& text, int card, bool baseRange)
{
    return CardValueToPixels(LastX, range, text, card, baseRange,
                             [this](const QString& value, bool canvas) { return ExprToPixelX(value, canvas); });
}

int TCardRun::CardExprToPixelY(const QString& range, const QString& text, int card, bool baseRange)
{
    return CardValueToPixels(LastY, range, text, card, baseRange,
                             [this](const QString& value, bool canvas) { return ExprToPixelY(value, canvas); });
}

int TCardRun::CardExprToPixelWidth(const QString& range, const QString& text, int card, bool baseRange)
{
    return CardValueToPixels(LastWidth, range, text, card, baseRange,
                             [this](const QString& value, bool canvas) { return ExprToPixelWidth(value, canvas); });
}

int TCardRun::CardExprToPixelHeight(const QString& range, const QString& text, int card, bool baseRange)
{
    return CardValueToPixels(LastHeight, range, text, card, baseRange,
                             [this](const QString& value, bool canvas) { return ExprToPixelHeight(value, canvas); });
}

// Rounds the far edges from the sum of position and size, so rectangles that meet in script units
// also meet in pixels: left 10.4 and width 10.4 pixels end at 21, not at 10 + 10.
TRect TCardRun::RectToPixels(const QString& range, const QString& x, const QString& y, const QString& width,
                          const QString& height, int card, bool baseRange)
{
    const bool canvas = card == 0;
    const double left = ParseX(PickSeqValue(range, x, card, baseRange));
    const double top = ParseY(PickSeqValue(range, y, card, baseRange));
    const double w = ParseX(PickSeqValue(range, width, card, baseRange));
    const double h = ParseY(PickSeqValue(range, height, card, baseRange));
    return TRect{XToPixels(canvas, left), YToPixels(canvas, top), XToPixels(canvas, left + w),
                 YToPixels(canvas, top + h)};
}

std::pair<double, double> TCardRun::SizeToCm(const QString& range, const QString& width, const QString& height, int card,
                                          bool baseRange)
{
    return {UnitToCm(Script().Unit, ParseX(PickSeqValue(range, width, card, baseRange))),
            UnitToCm(Script().Unit, ParseY(PickSeqValue(range, height, card, baseRange)))};
}

double TCardRun::ParseFontSize(const QString& text)
{
    const QString trimmed = text.trimmed();
    double size;
    if (trimmed.endsWith(QLatin1Char('%'))) {
        const double percent
            = EvalExpr(trimmed.chopped(1), Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random);
        const int height = IsCanvasTarget(TargetBitmap) ? Script().CanvasHeightPx : Script().CardHeightPx;
        // With OriginPercentX at 100, 10% on a card 900 pixels high gives 90 pixels.
        size = percent * height / OriginPercentX;
    } else {
        // 12 points at 300 dpi give 12 * 300 / 96 = 37.5 pixels, before zoom and oversampling.
        size = EvalExpr(trimmed, Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random) * Script().Dpi
            / kScreenPixelsPerInch;
    }
    return size * Script().ZoomX * Script().Oversample / 100;
}

double TDeckScript::ScaleToScreenPpi(int n) const
{
    // A value of 300 at 300 dpi becomes 96; a resolution of 0 gives 0 instead of a division by
    // zero.
    return Dpi > 0 ? double(n) * kScreenPixelsPerInch / Dpi : 0;
}

// ---- The last element and the drawn elements ----

void TCardRun::ResetLastRect()
{
    // Until an element sets its own size, an empty size parameter means the whole card.
    LastX = 0;
    LastY = 0;
    LastWidth = Script().CardWidthPx;
    LastHeight = Script().CardHeightPx;
}

void TCardRun::AdvanceLastRect()
{
    // Summed in 64 bits: an element far off the card (its size in the
    // billions of pixels) must not overflow the next one's place.
    const auto bounded = [](qint64 value) { return int(std::clamp<qint64>(value, INT_MIN, INT_MAX)); };
    // On a card 300 pixels wide, LastX 200 and width 150 give 350, so the next element starts at
    // 0, one LastHeight lower; past the bottom edge it returns to the top.
    LastX = bounded(qint64(LastX) + LastWidth);
    if (LastX > Script().CardWidthPx) {
        LastX = 0;
        LastY = bounded(qint64(LastY) + LastHeight);
        if (LastY > Script().CardHeightPx)
            LastY = 0;
    }
}

void TCardRun::SetDrawRects(const TRect& box, const TRect& element)
{
    DrawRect = box;
    DrawRectSet = true;
    LineDrawn = true;
    if (LimitActive)
        UpdateLimitVars();
    // Labels are filled from here only when all four are named, although AppendEdgeLabels itself
    // would skip just the empty ones.
    if (!LimitLabelLeft.isEmpty() && !LimitLabelRight.isEmpty() && !LimitLabelTop.isEmpty()
        && !LimitLabelBottom.isEmpty())
        UpdateLimitLabels();
    ElementRects.push_back(element);
}

void TCardRun::UpdateLimitVars()
{
    // The edges go into Counters, which EvalMeasure hands to each evaluation, as thousandths of a
    // script unit: 2.5 is stored as 2500.
    Counters.LimitLeft = RoundThousandths(Script().PixelsToX(DrawRect.Left));
    Counters.LimitRight = RoundThousandths(Script().PixelsToX(DrawRect.Right));
    Counters.LimitTop = RoundThousandths(Script().PixelsToY(DrawRect.Top));
    Counters.LimitBottom = RoundThousandths(Script().PixelsToY(DrawRect.Bottom));
}

void TCardRun::UpdateTextLimitVars()
{
    Counters.TextLimitLeft = RoundThousandths(Script().PixelsToX(TextRect.Left));
    Counters.TextLimitRight = RoundThousandths(Script().PixelsToX(TextRect.Right));
    Counters.TextLimitTop = RoundThousandths(Script().PixelsToY(TextRect.Top));
    Counters.TextLimitBottom = RoundThousandths(Script().PixelsToY(TextRect.Bottom));
}

void TCardRun::UpdateLimitLabels()
{
    AppendEdgeLabels(DrawRect, LimitLabelLeft, LimitLabelRight, LimitLabelTop, LimitLabelBottom);
}

void TCardRun::UpdateTextLimitLabels()
{
    AppendEdgeLabels(TextRect, TextLimitLabelLeft, TextLimitLabelRight, TextLimitLabelTop, TextLimitLabelBottom);
}

// Labels receive script units rather than pixels, converted by the card's scale; an edge with an
// empty label is skipped.
void TCardRun::AppendEdgeLabels(const TRect& rect, const QString& left, const QString& right, const QString& top,
                             const QString& bottom)
{
    const auto append = [this](const QString& label, double value) {
        if (!label.isEmpty())
            AddLabelValue(EnsureBracketed(label), FloatToStr(value));
    };
    append(left, Script().PixelsToX(rect.Left));
    append(right, Script().PixelsToX(rect.Right));
    append(top, Script().PixelsToY(rect.Top));
    append(bottom, Script().PixelsToY(rect.Bottom));
}

void TCardRun::AddOutlineSegment(const TRect& segment)
{
    if (std::find(OutlineSegments.begin(), OutlineSegments.end(), segment) == OutlineSegments.end())
        OutlineSegments.push_back(segment);
}

namespace {

// One segment against the rectangle along its own axis: the segment runs
// from low to high at position at; the rectangle spans from..to across it
// and lies between its own low and high along it. Returns whether the
// segment goes; split receives the piece beyond the rectangle when the
// rectangle cuts the segment in two.
bool CutSegment(int& low, int& high, int rectLow, int rectHigh, bool& split)
{
    split = false;
    // For segment 0..10 and rectangle 3..6 low and high stay unchanged, and the caller makes the
    // pieces 0..3 and 6..10.
    if (low < rectLow && rectHigh < high) {
        split = true;
        return false;
    }
    if (rectLow < low && high < rectHigh)
        return true;
    // The end that sticks out is kept: 0..10 against 5..15 becomes 0..5, and against -5..4 it
    // becomes 4..10.
    if (low < rectLow && rectLow < high)
        high = rectLow;
    else if (low < rectHigh && rectHigh < high)
        low = rectHigh;
    else if (low == rectLow && high == rectHigh)
        return true;
    return false;
}

} // namespace

// Cuts from the earlier segments what the new rectangle covers, then adds its four edges. They
// come last because the loop would drop them: a segment on the border with exactly the rectangle's
// span counts as covered.
void TCardRun::MergeOutlineRect(const TRect& rect)
{
    const size_t count = OutlineSegments.size();
    std::vector<bool> gone(count, false);
    for (size_t i = 0; i < count; ++i) {
        TRect& s = OutlineSegments[i];
        bool split = false;
        if (s.Top != s.Bottom) {
            if (rect.Left > s.Left || s.Left > rect.Right)
                continue;
            const int end = s.Bottom;
            gone[i] = CutSegment(s.Top, s.Bottom, rect.Top, rect.Bottom, split);
            if (split) {
                // The piece is built and s shortened before AddOutlineSegment, because its
                // push_back may move the storage that s refers to.
                const TRect piece{s.Left, rect.Bottom, s.Left, end};
                s.Bottom = rect.Top;
                AddOutlineSegment(piece);
            }
        } else {
            if (rect.Top > s.Top || s.Top > rect.Bottom)
                continue;
            const int end = s.Right;
            gone[i] = CutSegment(s.Left, s.Right, rect.Left, rect.Right, split);
            if (split) {
                const TRect piece{rect.Right, s.Top, end, s.Top};
                s.Right = rect.Left;
                AddOutlineSegment(piece);
            }
        }
    }
    std::vector<TRect> kept;
    kept.reserve(OutlineSegments.size());
    for (size_t i = 0; i < OutlineSegments.size(); ++i) {
        // Indexes from count on are pieces split off in the loop; they lie beyond the rectangle
        // and have no flag, so the index test must come before gone is read.
        if (i >= count || !gone[i])
            kept.push_back(OutlineSegments[i]);
    }
    OutlineSegments = std::move(kept);
    AddOutlineSegment({rect.Left, rect.Top, rect.Right, rect.Top});
    AddOutlineSegment({rect.Right, rect.Top, rect.Right, rect.Bottom});
    AddOutlineSegment({rect.Left, rect.Bottom, rect.Right, rect.Bottom});
    AddOutlineSegment({rect.Left, rect.Top, rect.Left, rect.Bottom});
}
