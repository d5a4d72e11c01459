// Colour texts: the colour parser and the COLORS registers it reads.
#include "deck/TDeck.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Formatting.h"

TColor TDeck::ParseColor(const QString& text)
{
    if (text.size() < 7)
        return 0;
    QString resolved = text;
    for (int i = 1; i <= 6; ++i) {
        const QChar letter = text[i];
        QChar digit = letter;
        if (letter == QLatin1Char('L') || letter == QLatin1Char('I')) {
            if (LastColor.size() > i)
                digit = letter == QLatin1Char('L') ? LastColor[i] : InvertHexDigit(LastColor[i]);
        } else if (const QString* source = Register(letter)) {
            if (source->size() > i)
                digit = (*source)[i];
        }
        // After the other letters, so that a register holding H gives random digits.
        if (digit == QLatin1Char('H'))
            digit = RandomHexDigit(Random);
        resolved[i] = digit;
    }
    LastColor = resolved;
    return HexToColor(resolved);
}

void TDeck::SetColorRegister(QChar letter, const QString& text)
{
    if (QString* target = Register(letter))
        *target = text;
}

void TDeck::SetColorRegisterRule(QChar letter, const QString& text)
{
    if (QString* target = Rule(letter))
        *target = text;
}
