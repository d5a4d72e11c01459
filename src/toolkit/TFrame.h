// One named frame of a deck: a rectangle kept as the texts the script gave
// (position and size in the script unit, or expressions) and its group: the
// label whose frame function made it, empty for frames a script line or a
// FRAME block defined.
#pragma once

#include <QString>

struct TFrame {
    QString W;
    QString Y;
    QString H;
    QString X;
    QString Name; // always upper case: frame names are looked up that way
    QString Group;

    TFrame() = default;
    TFrame(const QString& name, const QString& x, const QString& y, const QString& w,
           const QString& h, const QString& group)
        : W(w), Y(y), H(h), X(x), Name(name.toUpper()), Group(group) {}

    // "x,y,w,h", the form frame texts are exchanged in.
    QString RectText() const
    {
        return X + QLatin1Char(',') + Y + QLatin1Char(',') + W + QLatin1Char(',') + H;
    }
};
