/*
 * Reads the deck's version list by index or as text, and gives the drawn objects' frames relative
 * to the card; adding a version is left to the deck itself.
 */
#include "output/DeckVersions.h"

#include "deck/TDeck.h"
#include "toolkit/NumberText.h"

#include <QStringList>

int AddVersion(TDeck& deck, const QString& file)
{
    return deck.AddVersion(file);
}

QString VersionListText(const TDeck& deck)
{
    return RecordColumn(deck.Script().Versions, &TScriptVersion::Stamp).join(QLatin1Char('\n'));
}

QString VersionFileAt(const TDeck& deck, int n)
{
    // The sign is tested before the cast to size_t, so -1 gives an empty string rather than a huge
    // index.
    return n >= 0 && n < int(deck.Script().Versions.size()) ? deck.Script().Versions[size_t(n)].File : QString();
}

QString VersionStampAt(const TDeck& deck, int n)
{
    return n >= 0 && n < int(deck.Script().Versions.size()) ? deck.Script().Versions[size_t(n)].Stamp : QString();
}

QString ObjectFramesText(const TDeck& deck)
{
    const auto percent = [](double part, int whole) {
        // A card side of 0 gives 0 instead of a division by zero. Otherwise 200 of 600 pixels is
        // 33.33, rounded as 333 tenths to 33.3.
        const double value = whole != 0 ? part / whole * 100 : 0;
        return FloatToStr(double(RoundHalfEven(value * 10)) / 10) + QLatin1Char('%');
    };
    QStringList lines;
    int i = 0;
    for (const TRect& rect : deck.Run.ElementRects) {
        lines << QStringLiteral("<obj") + QString::number(++i) + QStringLiteral(">=")
                + percent(rect.Left, deck.Script().CardWidthPx) + QLatin1Char(',') + percent(rect.Top, deck.Script().CardHeightPx)
                + QLatin1Char(',') + percent(rect.Width(), deck.Script().CardWidthPx) + QLatin1Char(',')
                + percent(rect.Height(), deck.Script().CardHeightPx);
    }
    return lines.join(QLatin1Char('\n'));
}
