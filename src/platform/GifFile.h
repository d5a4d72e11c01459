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

// How an animation is written.
struct TGifAnimationOptions {
    // How often the whole repeats; 0: for ever.
    int Loops = 0;
    // The first frame's colour map serves every frame: written once, as
    // the file's own, and each frame's indices taken against it.
    bool OneMap = false;
    // An animation of a lone frame gets that frame's map as the file's.
    bool LoneFrameMapIsGlobal = false;
};

// The program's animated GIF encoder: frames of the same size, each shown
// for its delay. Frames go to the file as they come, so an animation of a
// whole deck needs the memory of one frame (two, while the file's map waits
// to know whether a lone frame has it).
class TGifAnimation {
public:
    TGifAnimation(const QString& fileName, int loops);
    TGifAnimation(const QString& fileName, const TGifAnimationOptions& options);
    ~TGifAnimation();
    TGifAnimation(const TGifAnimation&) = delete;
    TGifAnimation& operator=(const TGifAnimation&) = delete;

    // A picture of any format, reduced as WriteGif reduces it (with a
    // transparent colour, pixels of exactly it are transparent). The first
    // frame sets the size; a frame of another size is placed at the top left
    // and cut to it. Delay in hundredths of a second.
    bool AddFrame(const QImage& frame, int delayCentiseconds, std::optional<QRgb> transparent = std::nullopt);
    // A frame reduced already: an 8-bit indexed picture of the first frame's
    // size, its colour table (up to 256 colours) its map, and the index
    // shown transparent (-1: none), whose frame is then restored to what it
    // covered before the next one.
    bool AddIndexedFrame(const QImage& indexed, int delayCentiseconds, int transparentIndex);
    // Finishes the file; it replaces an older one only now. Nothing is
    // written without frames. False on failure.
    bool Close(QString* error = nullptr);

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};
