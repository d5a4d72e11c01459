// DISPLAY: each line becomes one entry per value of its file sequence; the
// build lays the entry's cards out on the canvas and saves the sheet after
// the cards exist. The grid and the open last cards are completed after the
// last line, when the card count is known.
#include "platform/BitmapLimits.h"
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

using namespace DrawRows;

namespace {

// First or last card of the entry; false when the value is no number.
bool ReadCard(TLineCheck& check, const QString& value, int& card)
{
    if (TryStrToInt(check.Deck.Run.ExpandBraces(value, true).trimmed(), card))
        return true;
    card = 0;
    if (value.trimmed().isEmpty())
        return true;
    check.ErrorComment(QStringLiteral("Wrong number <") + value + QLatin1Char('>'));
    return false;
}

void ReadLayout(TLineCheck& check, const QString& value, TDisplayData& entry)
{
    QString layout = value;
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        layout = value.left(slash);
        if (!TryStrToInt(value.mid(slash + 1), entry.CardsPerFile))
            entry.CardsPerFile = -1;
    }
    std::tie(entry.Columns, entry.Rows) = check.Deck.Run.ParseSizePair(layout);
}

// The area of each card that is drawn, when the line gives one. The
// parameter list is shared by the entries of the line: what the first
// entry writes back the later ones read.
void ReadArea(TLineCheck& check, TDisplayData& entry)
{
    TDeck& deck = check.Deck;
    check.WarnZeroSize(check.Param(Slot::Width), check.Param(Slot::Height));
    entry.AreaGiven = true;
    const TSlot area[] = {Slot::X, Slot::Y, Slot::Width, Slot::Height};
    for (const TSlot n : area) {
        const QString value = check.Param(n);
        if (!value.isEmpty() && !IsExprPercentSeqParam(value, check.Specials())) {
            check.ErrorComment(QStringLiteral("Invalid expression <") + value + QLatin1Char('>'));
            entry.AreaGiven = false;
        }
    }
    if (!entry.AreaGiven)
        return;
    for (const TSlot n : area) {
        QString value = check.Param(n);
        if (HasBraces(value))
            value = deck.Run.ExpandBraces(value, true);
        if (value.isEmpty())
            value = n == Slot::X || n == Slot::Y ? QStringLiteral("0") : QStringLiteral("100%");
        SetParam(check, n, value);
    }
    check.Script().ComputePixelSizes();
    entry.AreaRect = deck.Run.RectToPixels(QString(), check.Param(Slot::X), check.Param(Slot::Y), check.Param(Slot::Width), check.Param(Slot::Height),
                                       1, false);
    const auto [width, height] = deck.Run.SizeToCm(QString(), check.Param(Slot::Width), check.Param(Slot::Height), 1, false);
    entry.SetAreaSize(width, height);
}

// A resize width or height in pixels, with its mode: ">=" only enlarges,
// "<=" only shrinks.
void ReadResize(TLineCheck& check, TSlot n, int& size, int& mode)
{
    TDeck& deck = check.Deck;
    QString value = check.Param(n).trimmed();
    SetParam(check, n, value);
    if (value.isEmpty())
        return;
    if (value.startsWith(QLatin1String(">=")) || value.startsWith(QLatin1String("<="))) {
        mode = value.startsWith(QLatin1Char('>')) ? 1 : -1;
        value.remove(0, 2);
        SetParam(check, n, value);
    }
    if (HasBraces(value)) {
        value = deck.Run.ExpandBraces(value, true);
        SetParam(check, n, value);
    }
    size = RoundHalfEvenInt(
        EvalExpr(value, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters, deck.Run.Random));
    // A sheet that would need gigabytes is not made larger.
    if (size > kMaxBitmapSide) {
        check.ErrorComment(QStringLiteral("Resize too large <") + value + QLatin1Char('>'));
        size = 0;
        mode = 0;
    }
}

// The deck's card count as far as the lines so far tell it.
int CardsSoFar(const TLineCheck& check)
{
    const TDeck& deck = check.Deck;
    const int cards = qMax(deck.Script().CardCount != 0 ? deck.Script().CardCount : deck.Script().LinkedRowCount, check.State.Run.MaxCard);
    return qMax(cards, deck.Run.AutoRangeEnd);
}

void CheckDisplay(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const int count = check.Count();
    const int entries = count > 0 ? CountItems(check.Param(Slot::ImageFile)) : 1;
    for (int g = 1; g <= entries; ++g) {
        TDisplayData entry;
        bool valid = true;
        auto value = [&check, g](TSlot n) { return SeqValueAt(check.Param(n), g); };
        // The name is read as every text of a line: codes decoded, braces
        // expanded, what is left of a sequence's marks dropped; as every
        // file name, it loses its double quotes.
        const QString file =
            count >= 1 ? deck.Run.ExpandBraces(StripSegmentMarks(value(Slot::ImageFile)), true).remove(QLatin1Char('"')) : QString();
        if (count >= 3) {
            valid = ReadCard(check, value(Slot::FirstCard), entry.FirstCard) && valid;
            valid = ReadCard(check, value(Slot::LastCard), entry.LastCard) && valid;
        }
        if (count >= 4)
            ReadLayout(check, value(Slot::WidthTimesHeight), entry);
        if (count >= 5) {
            const QString range = value(Slot::Range);
            if (IsValidRange(range)) {
                check.State.Run.MaxCard = qMax(check.State.Run.MaxCard, deck.Run.RangeMaxCard(range));
                entry.Range = deck.Run.ExpandBraces(range, true);
            } else {
                check.ErrorComment(QStringLiteral("Wrong range <") + range + QLatin1Char('>'));
            }
        }
        if (count >= 6 && !value(Slot::TransparentColor).isEmpty()) {
            if (IsColorText(value(Slot::TransparentColor)))
                entry.TransparentColor = value(Slot::TransparentColor);
            else
                check.ErrorComment(QStringLiteral("Invalid color <") + value(Slot::TransparentColor) + QLatin1Char('>'));
        }
        if (count >= 7)
            entry.MaskFile = value(Slot::MaskFile);
        int bits = 0;
        if (count >= 8 && TryStrToInt(value(Slot::Bitplanes), bits)) {
            static constexpr int kBits[] = {4, 8, 16, 24};
            for (quint8 code = 0; code < 4; ++code)
                if (bits == kBits[code])
                    entry.BitPlanes = code;
        }
        if (count >= 12)
            ReadArea(check, entry);
        if (count >= 13)
            ReadResize(check, Slot::ResizeWidth, entry.ResizeWidth, entry.ResizeWidthMode);
        if (count >= 14)
            ReadResize(check, Slot::ResizeHeight, entry.ResizeHeight, entry.ResizeHeightMode);
        if (!valid)
            continue;
        if (entry.FirstCard == 0)
            entry.FirstCard = 1;
        if (entry.LastCard == 0)
            entry.LastCard = CardsSoFar(check);
        check.Script().AddDisplay(file, entry);
        // What of the name came from linked data stays in the output folder.
        check.Script().LinkedNames.Record(file, deck.Script().GetSourceLineNumber(check.Index), check.Position(Slot::ImageFile));
    }
}

} // namespace

void RegisterDisplayChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::DISPLAY, CheckCode(CheckDisplay));
}
