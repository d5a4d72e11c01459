// The QR symbol of a text as a small picture with one pixel per module,
// encoded by libqrencode. The QRCODE directive scales it onto the card.
#pragma once

#include "toolkit/Color.h"

#include <QImage>
#include <QString>

// Why a text gave no symbol.
enum class TQrStatus { Made, EmptyText, TooLong };

struct TQrBitmap {
    QImage Image; // Format_RGB32, square; null unless Made
    TQrStatus Status = TQrStatus::EmptyText;
};

// The modules of the text's symbol plus quietZone light modules on every
// side: dark modules in foreground, light ones in background. Text made only
// of Latin-1 characters is encoded as ISO-8859-1 bytes, any other text as
// UTF-8 bytes, both in byte mode; error correction L, the smallest version
// that holds the bytes (libqrencode's choice). A negative quiet zone is 0.
TQrBitmap MakeQrBitmap(const QString& text, int quietZone, TColor foreground, TColor background);
