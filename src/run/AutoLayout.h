// The automatic layout: a VISUAL block made from a validated deck's labels,
// one frame per label in rows over the card, each drawing the label's value
// of the card as a text or a picture. /AUTOMONO, /AUTOCOLOR and /AUTOINV
// append it to the script.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDeck;

struct TAutoLayoutOptions {
    bool Color = false;    // random colours of clearly different brightness
    bool Inverted = false; // white on black (without Color)
    bool Random = false;   // the labels in a random order
    // The parameter text of the VISUAL line.
    QString VisualOptions = QStringLiteral(", 100, 100");
    // Draws an integer from 0 to bound - 1; the deck's own generator (as the
    // validation seeded it) when empty.
    std::function<int(int bound)> Draw;
};

// "VISUAL=" + options, the frame lines, the directive lines, "ENDVISUAL".
// A label whose name the layout's lines cannot hold (LayoutNameRefusal)
// gets no lines and no slot; refusal, when given, gets the first
// such name's message.
QStringList BuildAutoLayout(TDeck& deck, const TAutoLayoutOptions& options, QString* refusal = nullptr);

// What appends the layout to the script: a line break first when the
// script's last line has none, and one after every line of the layout.
QString AutoLayoutAppendix(const QString& script, const QStringList& layout);
