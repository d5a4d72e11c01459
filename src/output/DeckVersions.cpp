#include "output/DeckVersions.h"

#include "deck/TDeck.h"
#include "toolkit/NumberText.h"

#include <QStringList>
#include <QTime>

int AddVersion(TDeck& deck, const QString& file)
{
    const qsizetype found = deck.VersionFiles.indexOf(file);
    if (found >= 0)
        return int(found);
    deck.VersionFiles << file;
    deck.VersionStamps << QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    return int(deck.VersionFiles.size() - 1);
}

QString VersionListText(const TDeck& deck)
{
    return deck.VersionStamps.join(QLatin1Char('\n'));
}

QString VersionFileAt(const TDeck& deck, int n)
{
    return n >= 0 && n < deck.VersionStamps.size() ? deck.VersionFiles.value(n) : QString();
}

QString VersionStampAt(const TDeck& deck, int n)
{
    return n >= 0 && n < deck.VersionStamps.size() ? deck.VersionStamps[n] : QString();
}

QString ObjectFramesText(const TDeck& deck)
{
    const auto percent = [](double part, int whole) {
        const double value = whole != 0 ? part / whole * 100 : 0;
        return FloatToStr(double(RoundHalfEven(value * 10)) / 10) + QLatin1Char('%');
    };
    QStringList lines;
    int i = 0;
    for (const TRect& rect : deck.ElementRects) {
        lines << QStringLiteral("<obj") + QString::number(++i) + QStringLiteral(">=")
                + percent(rect.Left, deck.CardWidthPx) + QLatin1Char(',') + percent(rect.Top, deck.CardHeightPx)
                + QLatin1Char(',') + percent(rect.Width(), deck.CardWidthPx) + QLatin1Char(',')
                + percent(rect.Height(), deck.CardHeightPx);
    }
    return lines.join(QLatin1Char('\n'));
}
