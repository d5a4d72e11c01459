// GIF pictures and animations written through giflib (Qt reads GIF but
// cannot write it). Colours: the picture's own when there are at most 256,
// otherwise the fixed palette (Palette.h). A transparent colour gets an
// entry of its own, named by the graphic-control extension.
#pragma once

#include "toolkit/ReplacingFile.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// Writes the picture as a one-frame GIF; with a transparent colour, pixels
// of exactly that colour are transparent. True on success; otherwise the
// previous file is kept and error says why.
bool WriteGif(const QImage& image, const QString& fileName, std::optional<QRgb> transparent = std::nullopt,
              QString* error = nullptr, TWriteSync sync = TWriteSync::NoSync);

// An animated GIF: frames of the same size, each shown for its delay, the
// whole repeated loops times (0: for ever).
class TGifAnimation {
public:
    TGifAnimation(const QString& fileName, int loops);
    ~TGifAnimation();
    TGifAnimation(const TGifAnimation&) = delete;
    TGifAnimation& operator=(const TGifAnimation&) = delete;

    // The first frame sets the size; a frame of another size is placed at
    // the top left and cut to it. Delay in hundredths of a second.
    bool AddFrame(const QImage& frame, int delayCentiseconds, std::optional<QRgb> transparent = std::nullopt);
    // Finishes the file; it replaces an older one only now. Nothing is
    // written without frames. False on failure.
    bool Close(QString* error = nullptr);

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};
