// Icons of the game-icons font drawn into PNG files: the icon list
// ("gameicons.txt" among the program's files, one line per icon,
// HTMLKEY=,(name),"&#xCODE;",gameicons) and the drawing of one icon at a
// size, centred and shifted as a 300 dpi picture, with an outline or with an
// alpha channel that keeps the anti-aliased edge. GAMEICONS uses it, and the
// game-icons picker will. Nothing is downloaded here.
#pragma once

#include "labels/FunctionServices.h"
#include "platform/GameIconsFamily.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The name of the icon list among the program's files.
inline constexpr char kGameIconsListFile[] = "gameicons.txt";

struct TGameIcon {
    QString Name;
    QString Character; // the icon's character as an HTML reference "&#x...;"
};

class TGameIconList {
public:
    // The lines with more than three comma items (double quotes quote);
    // false when the file cannot be read.
    bool Load(const QString& fileName);
    int Count() const { return int(m_icons.size()); }
    // A whole number n: the icon (n - 1) modulo the count (none for n < 1);
    // any other text: the icon of that name, in any case; nullptr for none.
    const TGameIcon* Find(const QString& code) const;

private:
    std::vector<TGameIcon> m_icons;
};

// The character an HTML reference "&#xHEX;" or "&#DEC;" stands for; empty
// when it is none.
QString CharacterOfReference(const QString& reference);

// Whether the game-icons family is installed (among the fonts of the
// system or those the program loaded).
bool GameIconsFontInstalled();

// The character reference of the icon of that name in the program's icon
// list; empty when the font is not installed, the list cannot be read or
// it has no such icon.
QString GameIconCharacter(const QString& name);

struct TIconStyle {
    int Size = 512;
    int Offset = 0;
    QRgb Color = qRgb(0, 0, 0);
    bool Outline = false;
    QRgb OutlineColor = qRgb(0, 0, 0);
    int Steps = -1;
};

// The icon's character on white, size x size pixels: the font at
// round(size x 96 / 300) CSS pixels laid out at 300 dpi, its line centred,
// moved down by round(f x (offset - 8) / 100) CSS pixels; then the outline
// (every edge pixel in the outline colour, widened by one pixel a step), or
// else the alpha channel 255 |p - W|^2 / (|p - W|^2 + |p - C|^2) of each
// pixel p between white W and the colour C.
QImage DrawGameIcon(const QString& character, const TIconStyle& style);

// GAMEICONS' service: the icon of the program's icon list drawn into the
// request's file, stamped 300 dpi.
TIconResult RenderIconPng(const TIconRequest& request);
