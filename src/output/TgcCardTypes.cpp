/*
 * Holds the table of card types and turns its entries into the captions a user sees. The table is
 * fixed at compile time and handed out as a read-only view. Callers pick a type by its position,
 * so reordering the rows would change what a stored index means. Captions are built on demand from
 * a row's kind and size.
 */
#include "output/TgcCardTypes.h"

#include <array>

namespace {

// The circle cards' identity is the shop's name of its 3.5-inch circle deck.
constexpr std::array<TTgcCardType, 16> kCardTypes{{
    {"Poker cards", "2.5 x 3.5", "pkr", 825, 1125, "PokerDeck"},
    {"Hex cards", "3.75 x 3.25", "hex", 1200, 1050, "HexDeck"},
    {"Square cards", "3.5 x 3.5", "sqr", 1125, 1125, "SquareDeck"},
    {"Jumbo cards", "3.5 x 5.5", "jum", 1125, 1725, "JumboDeck"},
    {"Tarot cards", "2.75 x 4.75", "tar", 900, 1500, "TarotDeck"},
    {"Mini cards", "1.75 x 2.5", "min", 600, 825, "MiniDeck"},
    {"Micro cards", "1.25 x 1.75", "mic", 450, 600, "MicroDeck"},
    {"Business cards", "2 x 3.5", "bus", 675, 1125, "BusinessDeck"},
    {"Bridge cards", "2.25 x 3.5", "bri", 750, 1125, "BridgeDeck"},
    {"Circle cards", "3.5", "cir", 1125, 1125, "CircleDeck"},
    {"Domino cards", "1.75 x 3.5", "dom", 600, 1125, "DominoDeck"},
    {"Small square cards", "2.5 x 2.5", "ssq", 825, 825, "SmallSquareDeck"},
    {"Euro square cards", "70mm x 70mm", "esq", 900, 900, "EuroSquareDeck"},
    {"US game cards", "2.2 x 3.43", "usc", 750, 1125, "USGameDeck"},
    {"Mint Tin cards", "2.05 x 3.43", "mnt", 750, 1125, "MintTinDeck"},
    {"Euro poker cards", "2.48 x 3.46", "eup", 825, 1125, "EuroPokerDeck"},
}};

} // namespace

std::span<const TTgcCardType> TgcCardTypes()
{
    return kCardTypes;
}

QString TgcCardTypeCaption(const TTgcCardType& type)
{
    QStringList numbers = QString::fromLatin1(type.Size).split(QStringLiteral(" x "));
    // The inch mark goes on the parts that end in a digit: "2.5 x 3.5" becomes 2.5" x 3.5" and the
    // lone "3.5" becomes 3.5", while both halves of "70mm x 70mm" end in a letter and stay
    // unchanged.
    for (QString& number : numbers)
        if (!number.isEmpty() && number.back().isDigit())
            number += QLatin1Char('"');
    return QString::fromLatin1(type.Kind) + QLatin1Char(' ') + numbers.join(QStringLiteral(" x "));
}

QStringList TgcCardTypeCaptions()
{
    QStringList captions;
    for (const TTgcCardType& type : TgcCardTypes())
        captions.append(TgcCardTypeCaption(type));
    return captions;
}
