// The frames of a VISUAL section ("<NAME>=x,y,width,height"), each kept as
// its four coordinates in percent of the card.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TFrameCoo {
public:
    double Height = 0; // percent of the card's height
    double Left = 0;   // percent of the card's width
    double Top = 0;
    double Width = 0;

    // The items left, top, width and height: an item ending in "%" is a
    // percentage (its braces worked out by expand first, when given), any
    // other one a length in script units, turned into percent of the
    // card's width (left, width) or height (top, height). An item that is
    // no number gives 0.
    void ParseCoords(const QStringList& items, double cardHeight, double cardWidth,
                     const std::function<QString(const QString&)>& expand = {});
    // "10%,20%,50%,25%": left, top, width, height in the standard number form.
    QString CoordsText() const;

    void SetHeight(double value) { Height = value; }
    void SetLeft(double value) { Left = value; }
    void SetTop(double value) { Top = value; }
    void SetWidth(double value) { Width = value; }
};
