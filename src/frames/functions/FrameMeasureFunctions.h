// The frame functions that compute new frames from the geometry of existing
// groups: FRAMEMELD (one frame around several and a square about their
// average centre), FRAMEPER (the sides of each frame, a grid's edges),
// FRAMENET (frames joining the centres of two groups within a distance),
// FRAMETRAIL (frames joining consecutive frames) and FRAMEIMAGE (the frames
// that lie on a colour of a picture).
#pragma once

#include "frames/functions/FrameFunctions.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

bool FrameMeldFunction(TFrameFunctionCall& call);
bool FramePerFunction(TFrameFunctionCall& call);
bool FrameNetFunction(TFrameFunctionCall& call);
bool FrameTrailFunction(TFrameFunctionCall& call);
bool FrameImageFunction(TFrameFunctionCall& call);

// The order of frames in rows (centre y, then centre x) or, with columns, in
// columns (x, then y): each centre in thousandths rounded half to even and
// compared as a signed number, the coordinate text deciding between equal
// centres. Texts that are not four numbers count as centred at 0,0. The
// positions of the texts in that order.
std::vector<qsizetype> FrameOrder(const QStringList& coords, bool columns);

// FRAMENET examines at most this many pairs of frames.
inline constexpr qint64 kMaxFrameNetPairs = 10000000;

// What FRAMEIMAGE needs of the picture layers: the picture file found (as
// written, in the zip folder, in the working folder) and read without its
// transparency, and the share of a pixel rectangle (right and bottom
// exclusive) whose L*a*b* colour lies within the level of a colour.
struct TFramePictureServices {
    // The file found, or empty when none of the places has it.
    std::function<QString(const QString& name, const QString& folder, const QString& zipFolder)> Find;
    std::function<bool(const QString& file, QImage& picture)> Load;
    std::function<double(const QImage& picture, const TRect& rect, TColor colour, int level)> Share;
};
// Installs the services (the picture layers at start; a test its own).
void InstallFramePictureServices(const TFramePictureServices& services);
