/*
 * Turns a string of style letters into flags on the canvas font and the deck style, and separately
 * into a part of the ellipse. The search is case-sensitive, so a lower-case letter has no effect.
 * The table pairs letters with pointers to members, which lets one loop set the switches.
 */
#include "text/FontLetters.h"

#include "text/TextOnPath.h"

namespace {

struct TSwitchLetter {
    char Letter;
    bool TDeckFontStyle::*Switch;
    bool InTextFont;
};

constexpr TSwitchLetter kSwitches[] = {
    {'T', &TDeckFontStyle::FontTransparent, true},
    {'O', &TDeckFontStyle::FontHollow, true},
    {'N', &TDeckFontStyle::FontNoClip, true},
    {'C', &TDeckFontStyle::FontCircular, true},
    {'R', &TDeckFontStyle::FontCircularReverse, true},
    {'Z', &TDeckFontStyle::FontBezier, true},
    {'F', &TDeckFontStyle::FontFitSize, true},
    {'V', &TDeckFontStyle::FontVertical, true},
    {'P', &TDeckFontStyle::FontPlate, true},
    {'D', &TDeckFontStyle::FontDiag1, true},
    {'G', &TDeckFontStyle::FontDiag2, true},
    {'A', &TDeckFontStyle::FontAdjustGradient, true},
    {'X', &TDeckFontStyle::FontAutoShrink, false},
    {'Y', &TDeckFontStyle::FontAutoStretch, false},
    {'L', &TDeckFontStyle::FontNoAliasing, false},
};

bool Has(const QString& letters, char letter)
{
    return letters.contains(QLatin1Char(letter));
}

} // namespace

void ApplyFontLetters(const QString& letters, TLetterSet set, TCanvasFont& font, TDeckFontStyle& style)
{
    font.ClearStyle();
    font.Bold = Has(letters, 'B');
    font.Italic = Has(letters, 'I');
    font.Underline = Has(letters, 'U');
    font.StrikeOut = Has(letters, 'S');
    // An absent letter writes false. With TextFont the X, Y and L switches are skipped and keep
    // the values they had before the call.
    for (const TSwitchLetter& entry : kSwitches)
        if (set == TLetterSet::Font || entry.InTextFont)
            style.*entry.Switch = Has(letters, entry.Letter);
}

quint8 ArcOfLetters(const QString& letters)
{
    // The place in the string plays no part: both "QH" and "HQ" end as a quarter, because Q is
    // tested after H.
    quint8 arc = kArcWhole;
    if (Has(letters, 'H'))
        arc = kArcHalf;
    if (Has(letters, 'Q'))
        arc = kArcQuarter;
    if (Has(letters, 'E'))
        arc = kArcThreeQuarters;
    return arc;
}
