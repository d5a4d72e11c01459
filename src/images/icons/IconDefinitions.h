// The icons a card defines with ICON: a key of one or more characters for a
// picture file, with size factors, offsets and an angle kept as expression
// texts (evaluated each time ICONS reads them, with the card's counters),
// an alpha, and for random layouts the tile's edge types and number of
// copies. The definitions live in the run's icon key list (the object of
// each key) and its companion list (the files), both emptied before every
// card; the key list compares keys by the ICONCASE state.
#pragma once

#include "toolkit/DrawParams.h"

#include <QString>

#include <utility>

class TCardRun;
class TCardContext;

struct TIconData {
    QString WidthFactor = QStringLiteral("100");  // percent of the cell
    QString HeightFactor = QStringLiteral("100");
    QString OffsetX = QStringLiteral("0");        // percent of the icon's width
    QString OffsetY = QStringLiteral("0");
    QString Angle = QStringLiteral("0");          // degrees
    QString Boundary;                             // edge types for random layouts
    QString Number;                               // copies in a random layout; empty: 1
    bool HasAlpha = false;                        // the ICON line gave an alpha
    TDrawParams Alpha;
};

// A new key is appended with its file; a known one has its data and file
// replaced at its place.
void DefineIcon(TCardRun& run, const QString& key, const QString& file, const TIconData& data);

// The key's index by the list's own comparison; -1 when unknown.
int IconIndex(const TCardRun& run, const QString& key);
// The definition of a key; nullptr when unknown.
const TIconData* IconData(const TCardRun& run, const QString& key);

// The key's file; with padLength above 0 the first key that equals key when
// both are padded on the right with U+00FF to that length (variable-length
// keys). Empty when unknown.
QString IconFile(const TCardRun& run, const QString& key, int padLength);

// The readers of ICONS: the expressions evaluated for the card; the
// defaults for an unknown key.
std::pair<double, double> IconFactors(TCardContext& context, const QString& key); // 100, 100
std::pair<double, double> IconOffsets(TCardContext& context, const QString& key); // 0, 0
double IconAngle(TCardContext& context, const QString& key);                      // 0
QString IconBoundary(const TCardRun& run, const QString& key);
// The copies of a key; 1 when unknown or not an integer.
int IconNumber(const TCardRun& run, const QString& key);
int IconNumberAt(const TCardRun& run, int index);

// The shortest and longest key; 0 when no icon is defined.
int MinIconKeyLength(const TCardRun& run);
int MaxIconKeyLength(const TCardRun& run);
// The copies of every key added up.
qint64 IconTotalNumber(const TCardRun& run);

// The character keys of variable length are padded with.
inline constexpr QChar kIconKeyPad = QChar(0xFF);
