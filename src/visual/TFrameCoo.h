// The frames of a VISUAL section ("<NAME>=x,y,width,height"), each kept as
// its four coordinates in percent of the card, and the undo record of one
// object.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TVisualObject;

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

// One undo or redo step of one object: its place and the texts an edit may
// change.
class TObjVisUndo {
public:
    explicit TObjVisUndo(const TVisualObject* object = nullptr) : Obj(object) {}

    // Left, top, right, bottom.
    float Rect[4] = {0, 0, 0, 0};
    const TVisualObject* Obj = nullptr; // not owned
    QString RangeValue;
    QString RangeLabelValue;
    QString RangeLabel;
    QString DataLabel;
    QString RangeText;
    QString Data;
    QString Params;
    quint8 Kind = 0;

    void SetRect(float left, float top, float right, float bottom);
    // The object's texts copied.
    void TakeTexts(const TVisualObject& object);
    // The object's row text ("Unknown" without one), then the four sides,
    // each after a blank.
    QString Description() const;
};
