// The JSON maps of objects for Screentop's game editor, built as text: the
// variants (one card-like object per card, its front and back pictures
// taken from image sheets by index) and the anchors (one point per frame
// rectangle inside a container). Names, kinds and sheet names are escaped,
// so the text is always valid JSON.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TScreentopVariants {
    QString Kind = QStringLiteral("TILE");
    QString CounterSymbol = QStringLiteral("§");
    QString NameTemplate = QStringLiteral("Variant §");
    // "|"-separated lists, the i-th item of each with the i-th front range.
    QString FrontAssets;
    QString FrontRanges;
    QString FrontOffsets = QStringLiteral("0");
    QString BackAssets;
    QString BackRanges;
    QString BackOffsets = QStringLiteral("0");
};

// The values of a label of the deck (its name in square brackets, upper-
// cased) split on "|"; empty when the deck has no such label.
using TLabelValues = std::function<QStringList(const QString& label)>;

// Records whose card, back card or offsets are not integers are left out; a
// blank offset counts as 0.
QString BuildVariantsJson(const TScreentopVariants& variants, const TLabelValues& labelValues);

// What the variants take from the script's DECK entries, "|" between the
// entries (DeckEntryTexts.h).
struct TScreentopDeckTexts {
    QString Names;
    QString Ranges;
    QString Backs;
    QString FrontOffsets;
    QString BackOffsets;
};

class TDeckScript;
TScreentopDeckTexts ScreentopDeckTexts(const TDeckScript& script);

// "Read data from the script": both sheets named after the decks, their
// ranges, backs and offsets; a text the decks leave empty keeps its value.
void ReadVariantsFromDecks(TScreentopVariants& variants, const TScreentopDeckTexts& decks);

struct TScreentopAnchors {
    QString Kind = QStringLiteral("POINT");
    QString NameTemplate = QStringLiteral("Anchor §");
    QString CounterSymbol = QStringLiteral("§");
    // Written as they are: JSON values the user gives.
    QString Capacity = QStringLiteral("null");
    QString AutoRotate = QStringLiteral("null");
    QString SetContainer = QStringLiteral("null");
    QString SetTile = QStringLiteral("null");
    QString ContainerWidth = QStringLiteral("1000");
    QString ContainerHeight = QStringLiteral("1000");
    QString OffsetX = QStringLiteral("0");
    QString OffsetY = QStringLiteral("0");
    bool Relative = false;
    bool Ratio = false;
};

// The anchors of the frame rectangles ("x,y,w,h" texts, each distinct one
// once, in order) on a card of the size given.
QString BuildAnchorsJson(const TScreentopAnchors& anchors, const QStringList& rectangles, double cardWidth,
                         double cardHeight);

// The distinct rectangles of a list, in the order of their first place.
QStringList DistinctRectangles(const QStringList& rectangles);
