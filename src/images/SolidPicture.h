// A picture prepared for drawing in SOLID at its own size, card after card:
// lines of a deck draw the same picture with transparency at the same size
// and level on every card. Its alphas already are the weights the level
// gives them (w = Fa * level / 255), and every row is cut into runs that
// leave the canvas as it is (w 0), take the picture's colours (w 255) or
// blend, so a card pays the blend only where the picture is partly
// transparent. Made and drawn by the compositor (ImageCompositor.h).
#pragma once

#include <QImage>
#include <QtGlobal>

#include <vector>

enum TSolidRunKind : quint8 { kSolidRunKeep, kSolidRunCopy, kSolidRunBlend };

struct TSolidRun {
    int Start = 0;
    int Length = 0;
    TSolidRunKind Kind = kSolidRunBlend;
};

struct TSolidPicture {
    // The same for the copies of one preparation, another for each other
    // one (0 for none): a composite kept for it stands for its pixels.
    quint64 Id = 0;
    QImage Pixels;                // Format_ARGB32 whose alphas are the weights
    std::vector<TSolidRun> Runs;  // row after row
    std::vector<int> RowRuns;     // per row the index of its first run, and the end

    bool IsNull() const { return Pixels.isNull(); }
    // What the runs take besides the pixels.
    qint64 RunBytes() const
    {
        return qint64(Runs.capacity() * sizeof(TSolidRun) + RowRuns.capacity() * sizeof(int));
    }
};
