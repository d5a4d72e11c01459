// The point and rectangle picker's arithmetic: the values of a wizard row
// read (in the deck's unit or in percent of the card), converted between
// the two ("Switch %"), placed on the card shape in pixels and read back,
// rounded and shown to a number of decimals, and the preset rectangles.
#pragma once

#include <QSize>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// One value of a point or rectangle row as read from its edit.
struct TPickValue {
    double Value = 0;
    bool Percent = false; // written with a final "%"
};
// The edit's text read: a final "%" marks percent; the number is written
// with "."; nothing when the text is no number. expand, when given, first
// expands a text in braces (as "Switch %" does).
std::optional<TPickValue> ReadPickValue(const QString& text,
                                        const std::function<QString(const QString&)>& expand = {});

// Converting a value of the deck's unit (0 cm, 1 mm, 2 inch) to percent of
// a card side of cardSideCm centimetres.
double UnitToPercent(int unit, double value, double cardSideCm);

// "Switch %" on one value: 0 stays "0", a percentage becomes the deck's
// unit and a value in the unit a percentage, both rounded to 2 decimals.
QString SwitchPercentText(const TPickValue& value, int unit, double cardSideCm);

// A picked value written back: rounded to decimals (ties to even), in the
// standard number form, with "%" in percent mode.
QString PickValueText(double value, int decimals, bool percent);

// The value label's number: rounded to decimals and laid over the mask "000"
// or "000." followed by one "0" per decimal.
QString PickLabelNumber(double value, int decimals);

// 1, 0.1, 0.01 or 0.001 for 0 to 3 decimals.
double PickStepSize(int decimals);

// The card shape's size for a work panel height: the longer side takes the
// panel's height less 16 pixels.
QSize PickCardShapeSize(int panelHeight, double cardWidth, double cardHeight);

// A value of the unit in pixels of a card shape side and back; cardSideCm
// is the card's side in centimetres (100 in percent mode, with unit 0).
int PickValueToPixels(int shapeSide, double value, int unit, double cardSideCm);
double PickPixelsToValue(int shapeSide, int pixels, int unit, double cardSideCm);

// The preset buttons: caption and rectangle as fractions of the card.
struct TPickPreset {
    QStringView Caption;
    double X, Y, Width, Height;
};
extern const std::array<TPickPreset, 18> kPickPresets;
