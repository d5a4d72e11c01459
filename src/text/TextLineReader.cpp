/*
 * Turns one text line into a TTextJob by passing the same job through a chain of readers, each
 * filling its part. Later readers build on earlier ones: alignment may rewrap the text by the
 * box's shape, and the angle may come from the box's diagonal. TEXTFONT also writes to the shared
 * run, its style letters before the text is read and its font and colours after the alpha. TEXT
 * takes arc and spacing from the run instead. Missing parameters fall back to defaults or to
 * values the run holds, so the result depends on the lines handled before.
 */
#include "text/TextLineReader.h"

#include "engine/TCardContext.h"
#include "text/CssFunctions.h"
#include "text/FontLetters.h"
#include "text/WideText.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <cmath>

namespace {

// Format goes to the text layout, Code to the measuring and PathAlign to text along a path, so one
// word sets all three consistently.
struct THorizontalWord {
    const char* Word;
    TTextFormat Format;
    int Code;
    int PathAlign; // -1: the default
};

constexpr THorizontalWord kHorizontal[] = {
    {"LEFT", TextFormat::Left, kAlignLeft, kPathFromStart},
    {"CENTER", TextFormat::Center, kAlignCenter, -1},
    {"RIGHT", TextFormat::Right, kAlignRight, kPathReversed},
};

struct TVerticalWord {
    const char* Word;
    TTextFormat Format;
    int Code;
    TWrapShift Shift;
    bool SquareBlock;
};

// The wrapping words keep kAlignTop as their code and leave centring or bottom placement to Shift.
// CHARWRAP has neither SingleLine nor WordBreak: its lines come from SquareWrapText, and the
// breaks in its result add WordBreak afterwards in ReadAlignment.
constexpr TVerticalWord kVertical[] = {
    {"TOP", TextFormat::SingleLine, kAlignTop, TWrapShift::None, false},
    {"CENTER", TextFormat::SingleLine | TextFormat::VCenter, kAlignMiddle, TWrapShift::None, false},
    {"BOTTOM", TextFormat::SingleLine | TextFormat::Bottom, kAlignBottom, TWrapShift::None, false},
    {"WORDWRAP", TextFormat::WordBreak, kAlignTop, TWrapShift::None, false},
    {"WWTOP", TextFormat::WordBreak, kAlignTop, TWrapShift::None, false},
    {"WWCENTER", TextFormat::WordBreak, kAlignTop, TWrapShift::Centre, false},
    {"WWBOTTOM", TextFormat::WordBreak, kAlignTop, TWrapShift::Bottom, false},
    {"CHARWRAP", TextFormat::VCenter, kAlignMiddle, TWrapShift::None, true},
};

bool Present(TCardContext& context, const TDirectiveCall& call, TSlot slot)
{
    return context.Has(call, slot);
}

// Stricter than Present: an item that is there but empty does not count. The readers choose
// between the two on purpose, because an empty item means "default" for some parameters and a
// value of its own for others.
bool Given(TCardContext& context, const TDirectiveCall& call, TSlot slot)
{
    return Present(context, call, slot) && !context.Param(call, slot).isEmpty();
}

QString PickForCard(TCardContext& context, const TDirectiveCall& call, const QString& text)
{
    return context.Pick(call, text);
}

QString ExpandedIfBraced(TCardContext& context, const QString& text)
{
    return IsBraced(text) ? context.Run().ExpandBraces(text, false) : text;
}

void ReadText(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    static const QString kLineBreak = QStringLiteral("#LINE#BREAK#");
    QString text = context.Run().ExpandBraces(context.SequenceValue(call, Slot::Text), true);
    // Backslashes left after the first pass get a second expansion.
    if (text.contains(QLatin1Char('\\')))
        text = context.Run().ExpandBraces(text, true);
    if (text.contains(kLineBreak)) {
        // The marker is rewritten as an escape, so the text must go through ExpandBraces once more
        // for it to take effect.
        text.replace(kLineBreak, QStringLiteral("\\13\\"));
        text = context.Run().ExpandBraces(text, true);
    }
    text = PickForCard(context, call, text);
    // Tested on the text before HtmlEntitiesToText converts it, and Drawn is later decoded from
    // that same unconverted text. Text and Drawn can therefore differ for a wide job.
    job.Wide = WideText::HasHexEntities(text);
    job.Text = HtmlEntitiesToText(text);
    // For TEXTFONT this switch may have been set by the line's own letters, which is why they are
    // read before the text.
    if (context.Run().FontVertical)
        job.Text = VerticalText(job.Text, false);
    job.Drawn = job.Wide ? WideText::DecodeHexEntities(text) : job.Text;
}

void ReadBox(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    TCardRun& run = context.Run();
    int x = run.LastX, y = run.LastY, w = run.LastWidth, h = run.LastHeight;
    // The four box items are read only when the height slot is there; a line that stops earlier
    // takes the whole last rectangle, even if it names an x or y.
    if (context.Has(call, Slot::Height)) {
        TCardRun& run = context.Run();
        const bool canvas = context.IsCanvas();
        // Braces expanded, then picked; an empty item keeps the last element's value.
        const auto part = [&](TSlot n, int last, auto convert) {
            // An item without braces goes through SequenceValue. One with braces is expanded first
            // and picked afterwards, so that a list produced by the expansion can still be picked
            // from; if it expands to nothing, the last value stays too.
            const QString raw = context.Param(call, n);
            if (!HasBraces(raw))
                return raw.isEmpty() ? last : convert(context.SequenceValue(call, n));
            const QString text = run.ExpandBraces(raw, false);
            return text.isEmpty() ? last : convert(context.Pick(call, text));
        };
        x = part(Slot::X, run.LastX, [&](const QString& v) { return run.ExprToPixelX(v, canvas); });
        y = part(Slot::Y, run.LastY, [&](const QString& v) { return run.ExprToPixelY(v, canvas); });
        w = part(Slot::Width, run.LastWidth, [&](const QString& v) { return run.ExprToPixelWidth(v, canvas); });
        h = part(Slot::Height, run.LastHeight, [&](const QString& v) { return run.ExprToPixelHeight(v, canvas); });
    }
    // A negative size asks for mirroring and does not move the box: x 10 with width -40 gives
    // MirrorX and a box from 10 to 50. The box's width and height are thus not negative for the
    // readers that follow.
    job.MirrorX = w < 0;
    job.MirrorY = h < 0;
    w = std::abs(w);
    h = std::abs(h);
    job.Box = TRect{x, y, x + w, y + h};
}

void ReadAlignment(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    // A missing word means CENTER, but a word found in neither table does not: the codes then stay
    // left and top, and no format flag is added for it.
    const QString horizontal = Present(context, call, Slot::HAlign) ? context.SequenceValue(call, Slot::HAlign).toUpper()
                                                         : QStringLiteral("CENTER");
    const QString vertical = Present(context, call, Slot::VAlign) ? context.SequenceValue(call, Slot::VAlign).toUpper()
                                                       : QStringLiteral("CENTER");
    job.Format = context.Run().FontNoClip ? TextFormat::NoClip : 0;
    job.PathAlign = kPathCentred;
    job.HCode = kAlignLeft;
    for (const THorizontalWord& word : kHorizontal) {
        if (horizontal != QLatin1String(word.Word))
            continue;
        job.Format |= word.Format;
        job.HCode = word.Code;
        if (word.PathAlign >= 0)
            job.PathAlign = word.PathAlign;
    }
    job.VCode = kAlignTop;
    for (const TVerticalWord& word : kVertical) {
        if (vertical != QLatin1String(word.Word))
            continue;
        job.Format |= word.Format;
        job.VCode = word.Code;
        job.Shift = word.Shift;
        // Needs the box already read, as its shape is passed on to the wrapping.
        if (word.SquareBlock)
            job.Text = SquareWrapText(job.Text, job.Box.Width() > job.Box.Height(), false);
    }
    // Must follow the table lookup, because SquareWrapText may just have added breaks. A text with
    // breaks cannot stay on a single line, so the flag is swapped for WordBreak; VCode keeps the
    // word's value, for example kAlignMiddle for CENTER.
    if (job.Text.contains(QLatin1Char('\r')) || job.Text.contains(QLatin1Char('\n'))) {
        job.Format &= ~TextFormat::SingleLine;
        job.Format |= TextFormat::WordBreak;
    }
    job.Format |= TextFormat::NoPrefix;
    // Brings Drawn up to date with any rewrapping of Text. A wide job keeps the decoded form from
    // ReadText.
    if (!job.Wide)
        job.Drawn = job.Text;
}

void ReadAngle(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    const TCardRun& run = context.Run();
    const int w = job.Box.Width(), h = job.Box.Height();
    // An angle on the line wins over the diagonal switches; an empty item leaves the choice to
    // them, with FontDiag1 tested first.
    if (Given(context, call, Slot::Angle)) {
        QString text = context.SequenceValue(call, Slot::Angle).toUpper();
        if (text.contains(QLatin1Char('{')))
            text = context.Run().ExpandBraces(text, false);
        double angle = EvaluateFor(context, text);
        // An expression without a finite result counts as no rotation, which also keeps fmod from
        // being fed infinity or NaN.
        if (!std::isfinite(angle))
            angle = 0;
        // fmod keeps the sign of its first argument, so a turn is added afterwards: -450 becomes
        // -90, then 270. A multiple such as -360 leaves zero and needs no turn.
        if (angle < 0) {
            angle = std::fmod(angle, 360.0);
            if (angle < 0)
                angle += 360;
        }
        job.Angle = angle;
    } else if (run.FontDiag1) {
        job.Angle = SlopeAngle(w, h, true);
    } else if (run.FontDiag2) {
        job.Angle = SlopeAngle(w, h, false);
    }
}

void ReadAlpha(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    // Set before the early return, so a line without alpha still hands valid drawing parameters
    // on.
    InitDrawParams(job.Draw);
    if (!Given(context, call, Slot::Alpha))
        return;
    QString text = context.Param(call, Slot::Alpha);
    if (text.contains(QLatin1Char('{')))
        text = context.Run().ExpandBraces(text, false);
    context.Run().ParseAlphaSpec(text, job.Draw);
}

// The outline width and the ellipse's inset and letter angle; TEXTFONT
// counts the latter two as given when present.
void ReadPathValues(TCardContext& context, const TDirectiveCall& call, TTextJob& job, bool presentIsGiven)
{
    // The outline width opens the group: when it is missing or empty, the ellipse's inset and
    // letter angle are not read, even if the line has them.
    if (!Given(context, call, Slot::OutlineWidth))
        return;
    job.OutlineGiven = true;
    job.OutlineWidth = context.Run().ExprToPixelWidth(context.SequenceValue(call, Slot::OutlineWidth), context.IsCanvas());
    const auto given = [&](TSlot slot) {
        return presentIsGiven ? Present(context, call, slot) : Given(context, call, slot);
    };
    if (given(Slot::CircleOffset)) {
        job.OffsetGiven = true;
        job.CircleOffset = RoundHalfEvenInt(EvaluateFor(context, context.Param(call, Slot::CircleOffset)));
    }
    // TEXT accepts a letter angle only together with an inset; with the inset empty and the angle
    // 30, LetterAngle stays 0. TEXTFONT takes the angle by itself.
    if ((presentIsGiven || job.OffsetGiven) && given(Slot::CircleAngle)) {
        job.LetterAngleGiven = true;
        job.LetterAngle = EvaluateFor(context, context.Param(call, Slot::CircleAngle));
    }
}

// A missing slot means 100, no stretch. The flag selects which test triggers brace expansion:
// TEXTFONT passes true and uses IsBraced, TEXT passes false and uses HasBraces. The card's item is
// picked after the expansion and before the evaluation.
double ReadFactor(TCardContext& context, const TDirectiveCall& call, TSlot slot, bool wholeBraced)
{
    if (!Present(context, call, slot))
        return 100;
    QString text = context.Param(call, slot);
    if (wholeBraced ? IsBraced(text) : HasBraces(text))
        text = context.Run().ExpandBraces(text, false);
    return EvaluateFor(context, PickForCard(context, call, text));
}

// TEXTFONT's style letters, read first: they decide the text's vertical
// form and diagonal angle too.
void ReadTextFontLetters(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    // The default stands only when the line has no flags slot; otherwise ArcOfLetters decides.
    job.Arc = kArcWhole;
    if (!Present(context, call, Slot::Flags))
        return;
    TCardRun& run = context.Run();
    // The letters are expanded, picked for the card and merged with the default flags before they
    // are applied, so the run's switches and the arc come from the same final set.
    QString letters = ExpandedIfBraced(context, context.Param(call, Slot::Flags)).toUpper();
    letters = run.ApplyDefaultFlags(PickForCard(context, call, letters), QStringLiteral("TEXTFONT"));
    ApplyFontLetters(letters, TLetterSet::TextFont, run.CanvasFont, run);
    job.Arc = ArcOfLetters(letters);
}

// Changes the run itself, so what a line leaves out keeps the value of an earlier line, and what
// it sets stays for later ones.
void ReadTextFontFont(TCardContext& context, const TDirectiveCall& call, TTextJob& job)
{
    TCardRun& run = context.Run();
    if (Present(context, call, Slot::FontName))
        run.CanvasFont.Name = context.Script().MapFontName(ExpandedIfBraced(context, context.Param(call, Slot::FontName)));
    if (Present(context, call, Slot::FontSize))
        run.CanvasFont.Size = RoundHalfEvenInt(context.Run().ParseFontSize(ExpandedIfBraced(context, context.Param(call, Slot::FontSize))));
    if (Present(context, call, Slot::Color)) {
        const QString text = context.Param(call, Slot::Color);
        // An empty colour item resets to black, while a missing one leaves the colour alone.
        run.FontColor = text.isEmpty() ? QStringLiteral("#000000") : DeckColourValue(context, text);
    }
    if (Present(context, call, Slot::Color.Nth(2))) {
        const QString text = context.Param(call, Slot::Color.Nth(2));
        // White comes from an empty item, or from a missing one on the line with index 0; on later
        // lines a missing item keeps the background set before.
        run.FontBackColor = text.isEmpty() ? QStringLiteral("#FFFFFF") : DeckColourValue(context, text);
    } else if (call.LineIndex == 0) {
        run.FontBackColor = QStringLiteral("#FFFFFF");
    }
    // Hollow letters override transparency, whichever of the style letters or earlier lines set
    // it.
    if (run.FontHollow)
        run.FontTransparent = false;
    ReadPathValues(context, call, job, true);
    // Presence alone turns the default spread off, so a spacing of 0 is a real value, different
    // from leaving the item out.
    job.DefaultSpacing = !Present(context, call, Slot::CharSpace);
    job.CharSpace = job.DefaultSpacing
        ? 0
        : context.Run().ExprToPixelWidth(context.SequenceValue(call, Slot::CharSpace), context.IsCanvas());
    job.WidthFactor = ReadFactor(context, call, Slot::WidthFactor, true);
    job.HeightFactor = ReadFactor(context, call, Slot::HeightFactor, true);
}

} // namespace

double EvaluateFor(TCardContext& context, const QString& text)
{
    return EvalExpr(text, context.Script().SpecialCardNumber, context.Script().SpecialFrameNumber,
                    context.Run().Counters, context.Run().Random);
}

QString DeckColourValue(TCardContext& context, const QString& text)
{
    // The range is always the whole deck from 1 to CardCount, not the line's own range. Braces are
    // expanded after the pick, so only the chosen item is worked out.
    const QString value = PickSeqValue(RangeText(1, context.Script().CardCount), text, context.Card(), false);
    return HasBraces(value) ? context.Run().ExpandBraces(value, false) : value;
}

TTextJob ReadTextLine(TCardContext& context, const TDirectiveCall& call, bool textFont)
{
    TTextJob job;
    job.TextFont = textFont;
    if (textFont)
        ReadTextFontLetters(context, call, job);
    ReadText(context, call, job);
    ReadBox(context, call, job);
    // Recorded once the box is known, with its mirrored sizes already made positive; TEXT lines
    // add nothing here.
    if (textFont)
        context.Run().ElementRects.push_back(job.Box);
    ReadAlignment(context, call, job);
    ReadAngle(context, call, job);
    ReadAlpha(context, call, job);
    if (textFont) {
        ReadTextFontFont(context, call, job);
    } else {
        const TCardRun& run = context.Run();
        job.Arc = run.FontCircleArc;
        job.DefaultSpacing = run.FontDefaultSpacing;
        job.CharSpace = run.FontCharSpace;
        ReadPathValues(context, call, job, false);
        job.WidthFactor = ReadFactor(context, call, Slot::WidthFactor, false);
        job.HeightFactor = ReadFactor(context, call, Slot::HeightFactor, false);
    }
    return job;
}
