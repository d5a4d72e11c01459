// Composites of a picture kept while a build runs, so that a line that lays
// the same picture at the same place on card after card, over pixels that
// are the same on every card (the paper, a background drawn before it), is
// blended once: the next card takes a copy of the composite.
//
// A composite is laid only where the card's pixels under the picture are
// equal byte for byte to those it was made over, for the same prepared
// picture (its number, given by whoever prepared it) at the same place on a
// card of the same pixel format: the card then gets the pixels the blend
// would give. One table for the program, bounded, which the threads of a
// build share.
#pragma once

#include <QImage>
#include <QRect>

#include <memory>

class TCompositeReuse {
public:
    // Composites are kept and looked for only while a scope is open; when the
    // last one closes, every kept composite is let go.
    TCompositeReuse();
    ~TCompositeReuse();
    TCompositeReuse(const TCompositeReuse&) = delete;
    TCompositeReuse& operator=(const TCompositeReuse&) = delete;

    // Memory the kept composites may take in all, and composites kept at
    // most.
    static constexpr size_t kBudget = size_t(32) << 20;
    static constexpr int kMostKept = 16;

    // One laying of a picture on a region of a canvas (inside it, 32-bit
    // pixels): made before the picture is drawn, which it spares when a kept
    // composite fits; told when the picture was drawn instead.
    class TLaying {
    public:
        TLaying(QImage& canvas, quint64 picture, const QRect& region);
        ~TLaying();
        TLaying(const TLaying&) = delete;
        TLaying& operator=(const TLaying&) = delete;

        // The kept composite was laid: the picture need not be drawn.
        bool Laid() const { return m_laid; }
        // The picture was drawn over the region: its composite may be kept.
        void Drawn();

    private:
        struct TKeep;
        QImage& m_canvas;
        QRect m_region;
        bool m_laid = false;
        std::unique_ptr<TKeep> m_keep; // the pixels before, when they are to be kept
    };

    // Kept composites, their memory, and how many times one was laid since
    // the program started, for tests.
    static int KeptCount();
    static size_t KeptBytes();
    static long long LaidCount();
};
