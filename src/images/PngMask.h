// The PNG mask of IMAGEFILTER: a picture takes its alpha from a PNG file
// scaled onto it. Decoded masks are kept per file (and its date and size)
// for the life of the process, so a mask drawn on every card is read once.
#pragma once

#include <QImage>
#include <QString>

#include <cstring>
#include <memory>
#include <vector>

// The alpha of a mask file; a null picture for masks without alpha (colour
// types other than 4 and 6), which change nothing.
struct TPngMask {
    QImage Alpha;
};

// The mask of a file; nullptr when it cannot be read as PNG.
std::shared_ptr<const TPngMask> LoadPngMask(const QString& fileName);

// Sets the alpha of every pixel of the picture (Format_ARGB32) to the
// mask's alpha at the scaled position, or to the lower of the two with
// keepLower.
void ApplyPngMask(QImage& picture, const TPngMask& mask, bool keepLower);
// The same from a file; false, with the picture untouched, when the file
// cannot be read as PNG.
bool ApplyPngMask(QImage& picture, const QString& fileName, bool keepLower);

// Round(a * newLength / oldLength), capped at newLength (callers using it as
// an index cap it at newLength - 1).
int ScaleCoord(int a, int oldLength, int newLength);

// A mask stretched over an area of width x height: the alpha (0..255) of
// the mask pixel of each position of the area (ScaleCoord of the position,
// capped at the mask's last column and row).
class TMaskStretch {
public:
    // Usable only for a mask with alpha and an area of at least one pixel.
    TMaskStretch(const TPngMask* mask, int width, int height);
    bool Usable() const { return m_alpha != nullptr; }
    int Alpha(int x, int y) const
    {
        return PixelAlphaOf(reinterpret_cast<const quint32*>(m_alpha->constScanLine(m_rows[size_t(y)]))[m_columns[size_t(x)]]);
    }
    // The mask's words (alpha on top) of the positions x0 .. x0 + n - 1 of
    // row y, into out.
    void RowWords(int y, int x0, int n, quint32* out) const
    {
        const auto* row = reinterpret_cast<const quint32*>(m_alpha->constScanLine(m_rows[size_t(y)]));
        if (m_sameColumns) {
            std::memcpy(out, row + x0, size_t(n) * sizeof(quint32));
            return;
        }
        const int* columns = m_columns.data() + x0;
        for (int i = 0; i < n; ++i)
            out[i] = row[columns[i]];
    }
    // The old value o moved towards the new value n by the alpha a:
    // o + Trunc((n - o) * a / 255).
    static int Mix(int o, int n, int a) { return o + (n - o) * a / 255; }

private:
    static int PixelAlphaOf(quint32 p) { return int(p >> 24); }

    const QImage* m_alpha = nullptr;
    std::vector<int> m_columns;
    std::vector<int> m_rows;
    // The mask is as wide as the area: position x reads column x.
    bool m_sameColumns = false;
};
