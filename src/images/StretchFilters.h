// The seven stretch filters of pictures (IMAGEFILTER: NEAREST, DRAFT,
// LINEAR, COSINE, SPLINE, LANCZOS, MITCHELL) as resampling of 32-bit ARGB
// pictures: whole rows of a stretched picture, and single samples at real
// positions for the skew and corner transforms. Channels, alpha included,
// are resampled independently (straight colours); results are rounded and
// kept within 0..255, so any thread gives the same pixels.
#pragma once

#include <QImage>
#include <QRect>

#include <vector>

enum TStretchFilter : quint8 {
    kFilterNearest, kFilterDraft, kFilterLinear, kFilterCosine, kFilterSpline, kFilterLanczos, kFilterMitchell
};

// The weights by which the positions [from, to) of a destination axis of
// destLength take the pixels of a source axis of sourceLength. Destination
// pixel centres map onto source pixel centres; a shrinking filter widens by
// the scale (DRAFT then averages the covered area, NEAREST takes the pixel
// under the centre); source indices beyond the ends take the end pixels.
struct TAxisMap {
    static constexpr int kOne = 1 << 14; // the weights of one position add up to this
    std::vector<int> First;  // per position: its first tap
    std::vector<int> Count;  // per position: its number of taps
    std::vector<int> Source; // per tap: the source index
    std::vector<int> Weight; // per tap
    bool Single = true;      // every position takes one source pixel whole
    int Span = 1;            // the most consecutive source pixels one position reads

    int Length() const { return int(First.size()); }
};
TAxisMap MakeAxisMap(int sourceLength, int destLength, int filter, int from, int to);
// Position i of [from, to) takes source pixel i.
TAxisMap IdentityAxisMap(int from, int to);

// The rows of a source area stretched onto a destination of destW x destH:
// Row(y) gives the pixels of the window's columns of destination row y
// (window in destination coordinates, inside 0..destW x 0..destH). Rows
// are asked for in increasing order. Equal sizes copy the pixels as they
// are. The source is Format_ARGB32 or Format_RGB32; with forceOpaque every
// alpha is taken as 255. The source area may reach beyond the picture:
// what lies outside is opaque black.
class TStretchRows {
public:
    TStretchRows(const QImage& source, const QRect& area, bool forceOpaque, int destW, int destH, int filter,
                 const QRect& window);
    const quint32* Row(int destY);
    int Width() const { return m_window.width(); }

private:
    quint32 SourcePixel(int x, int y) const;
    const float* HorizontalRow(int sourceRow);

    const QImage& m_source;
    QRect m_area;
    quint32 m_alphaMask;
    QRect m_window;
    TAxisMap m_x;
    TAxisMap m_y;
    bool m_inside;  // the area lies inside the picture
    std::vector<float> m_xWeights;
    // The channels of the columns m_firstColumn on that the row's taps read.
    int m_firstColumn = 0;
    std::vector<float> m_columnFloats;
    std::vector<quint32> m_out;
    // Horizontally resampled source rows (four channels each), kept in a ring.
    std::vector<float> m_ring;
    std::vector<int> m_ringTag;
    // The ring rows and weights of the row being made.
    std::vector<const float*> m_tapRows;
    std::vector<float> m_tapWeights;
};

// Samples of a Format_ARGB32 picture at real positions in pixel-index space
// ((0, 0) is the centre of the top-left pixel); what lies outside is
// transparent black. Used by the skew, corner and rotation transforms, at
// the filter's own scale (DRAFT samples like LINEAR).
class TPointSampler {
public:
    TPointSampler(const QImage& picture, int filter);
    quint32 At(double u, double v) const;

private:
    const QImage& m_picture;
    int m_filter;
    int m_radius;
};
