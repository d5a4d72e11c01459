// Military unit symbols of wargame counters, as the drawing lines that
// make them: a frame and the marks of three-letter unit codes, each mark a
// RECTANGLE, ELLIPSE, PIE, TRIANGLE, LINE, BEZIER or BEZIERS parameter
// text. SYMBOL runs the lines through those directives' own handlers.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The symbol's rectangle in pixels.
struct TSymbolBox {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
};

// What a composed number stands for, which decides how it is written in
// card units.
enum class TSymbolAxis { PositionX, PositionY, SizeX, SizeY };

// The texts every composed line carries.
struct TSymbolTexts {
    QString Range;      // the line's range as written
    QString Colour;     // the symbol colour
    QString Background; // the inside of the frame and of hollow marks
    QString Thickness;  // left out when empty
};

// A pixel value written as the card-unit text its directive reads back.
using TSymbolNumber = std::function<QString(int pixels, TSymbolAxis axis)>;

struct TSymbolLine {
    int Command = 0; // catalogue id of the directive
    QString Params;  // its parameter text
};

// The codes of a key: its characters three at a time (the last code may be
// shorter).
QStringList SymbolCodes(const QString& keys);

// The lines of one code, in drawing order: the frame (for the framed codes
// and for any code that is none of the twenty) and the marks.
std::vector<TSymbolLine> ComposeUnitSymbol(const QString& code, const TSymbolBox& box, const TSymbolTexts& texts,
                                           const TSymbolNumber& number);
