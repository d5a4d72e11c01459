// The 22 frame functions of label definitions, one row each, in their
// order of evaluation: the parameter counts they accept, the syntax and
// flag letters their messages quote, how they treat their flags and names,
// and their handlers.
#include "frames/functions/FrameFunctions.h"
#include "frames/functions/FrameCurveFunctions.h"
#include "frames/functions/FrameListFunctions.h"
#include "frames/functions/FrameMazeFunction.h"
#include "frames/functions/FrameMosaicFunction.h"
#include "frames/functions/FrameMeasureFunctions.h"
#include "frames/functions/GridFunctions.h"

#include <array>

namespace {

// The counts from a to b.
constexpr quint32 Counts(int a, int b)
{
    // Each accepted parameter count n is bit n, so a row can hold several separate ranges in one
    // number: Counts(6, 9) sets bits 6 to 9, which is 64 + 128 + 256 + 512 = 960. A count must
    // stay below 32, the width of the type; the largest in the table is 13. With a above b the
    // loop does not run and no count is accepted.
    quint32 bits = 0;
    for (int n = a; n <= b; ++n)
        bits |= 1u << n;
    return bits;
}

// A single count as the same kind of bit, to be joined to ranges with |. Count(3) | Counts(5, 8)
// accepts 3 and 5 to 8 but not 4, so FRAMETRANS takes its horizontal and vertical change together
// or not at all. FRAMECLOCK leaves out 10 in the same way, because its start needs an end.
constexpr quint32 Count(int n)
{
    return 1u << n;
}

using B = TBadFlags;

// A member that a row does not name keeps the default of TFrameFunctionRow, and the named ones
// must stand in the order the struct declares them, or the row does not compile. Functions with an
// open list of frames give AtLeast in place of Counts. FlagsParam counts from 1, while the
// handlers count their parameters from 0: the flags of FRAMECLOCK are parameter 13 here, and its
// factor, the twelfth, is read as Param(11). When a function gains a parameter, change Counts,
// Hint and FlagsParam together with the handler's indices.
constexpr std::array kFrameFunctions{
    TFrameFunctionRow{.Name = u"FRAMEBOX", .Counts = Counts(6, 9),
                      .Hint = u"FRAMEBOX(pos x, pos y, width, height, frame width, frame height{, flags "
                              u"LNPCER.-_WB, zoom x, zoom y})",
                      .Letters = u"L/N/P/C/E/R/./-/_/W/B", .FlagsParam = 7, .KeepsAngleStart = true,
                      .Handler = FrameBoxFunction},
    TFrameFunctionRow{.Name = u"FRAMEHEX", .Counts = Counts(5, 10),
                      .Hint = u"FRAMEHEX(pos x, pos y, width, height, hex size{, flags LNPC2EOI.-_XSAMFT, zoom x, "
                              u"zoom y, scale x, scale y})",
                      .Letters = u"L/N/P/C/2/E/O/I/./-/_/X/S/A/M/F/T", .FlagsParam = 6, .KeepsAngleStart = true,
                      .Handler = FrameHexFunction},
    TFrameFunctionRow{.Name = u"FRAMELIST", .AtLeast = 1, .Hint = u"FRAMELIST(frame1, frame2, \u2026frameN)",
                      .SlashReplaces = true,
                      .Handler = FrameListFunction},
    TFrameFunctionRow{.Name = u"FRAMEIMAGE", .Counts = Counts(3, 5),
                      .Hint = u"FRAMEIMAGE(frames, \"image file\", color{, level, perc.})", .SlashReplaces = true, .Handler = FrameImageFunction},
    TFrameFunctionRow{.Name = u"FRAMELINE", .Counts = Count(2), .Hint = u"FRAMELINE(frame start, frame end)",
                      .SlashReplaces = true,
                      .Handler = FrameLineFunction},
    TFrameFunctionRow{.Name = u"FRAMEDISK", .Counts = Counts(2, 3),
                      .Hint = u"FRAMEDISK(frame center, frame radius{, flags OHCRA})", .Letters = u"O/H/C/R/A",
                      .FlagsParam = 3, .SlashReplaces = true,
                      .Handler = FrameDiskFunction},
    TFrameFunctionRow{.Name = u"FRAMERECT", .Counts = Count(2), .Hint = u"FRAMERECT(frame start, frame end)",
                      .SlashReplaces = true,
                      .Handler = FrameRectFunction},
    TFrameFunctionRow{.Name = u"FRAMETRI", .Counts = Counts(3, 4),
                      .Hint = u"FRAMETRI(frame1, frame2, frame3{, flags OI})", .Letters = u"I/O", .FlagsParam = 4,
                      .SlashReplaces = true,
                      .Handler = FrameTriFunction},
    TFrameFunctionRow{.Name = u"FRAMEMELD", .AtLeast = 1, .Hint = u"FRAMEMELD(frame1, frame2, \u2026frameN)",
                      .SlashReplaces = true,
                      .Handler = FrameMeldFunction},
    TFrameFunctionRow{.Name = u"FRAMEPER", .Counts = Counts(2, 4),
                      .Hint = u"FRAMEPER(frame group, width{, flags 1234VNE, margin})", .Letters = u"1/2/3/4/V/N/E",
                      .FlagsParam = 3, .SlashReplaces = true,
                      .Handler = FramePerFunction},
    TFrameFunctionRow{.Name = u"FRAMEMAZE", .Counts = Counts(3, 7),
                      .Hint = u"FRAMEMAZE(frames, width, height{, start x, start y, flags SME, frames})",
                      .Letters = u"S/M/E", .FlagsParam = 6, .OnBadFlags = B::SetAside, .SlashReplaces = true,
                      .Handler = FrameMazeFunction},
    TFrameFunctionRow{.Name = u"FRAMESUB", .Counts = Count(2), .Hint = u"FRAMESUB(frame1, frame2)",
                      .SlashReplaces = true,
                      .Handler = FrameSubFunction},
    TFrameFunctionRow{.Name = u"FRAMECLOCK", .Counts = Counts(7, 9) | Counts(11, 13),
                      .Hint = u"FRAMECLOCK(pos x, pos y, width, height, frame width, frame height, number{, angle, "
                              u"zoom, start, end, factor, flags ILRSP})",
                      .Letters = u"I/L/R/S/P", .FlagsParam = 13, .KeepsAngleStart = true, .Companion = u"_ANG",
                      .Handler = FrameClockFunction},
    TFrameFunctionRow{.Name = u"FRAMEBAR", .Counts = Counts(7, 9),
                      .Hint = u"FRAMEBAR(pos x1, pos y1, pos x2, pos y2, frame width, frame height, number{, zoom, "
                              u"C})",
                      .Letters = u"C", .FlagsParam = 9, .Companion = u"_ANG",
                      .Handler = FrameBarFunction},
    TFrameFunctionRow{.Name = u"FRAMEBEZIER", .Counts = Counts(11, 13),
                      .Hint = u"FRAMEBEZIER(pos x1, pos y1, handle x1, handle y1, handle x2, handle y2, pos x2, pos "
                              u"y2, frame width, frame height, number{, zoom, schema})",
                      .Companion = u"_ANG",
                      .Handler = FrameBezierFunction},
    TFrameFunctionRow{.Name = u"FRAMEMOSAIC", .Counts = Counts(5, 8),
                      .Hint = u"FRAMEMOSAIC(folder, pox x, pos y, width, height{, page, flags HVS, zoom})",
                      .Companion = u"PAGES",
                      .Handler = FrameMosaicFunction},
    TFrameFunctionRow{.Name = u"FRAMECOUNT", .AtLeast = 1, .Hint = u"FRAMECOUNT(frame1, frame2, \u2026frameN)",
                      .Handler = FrameCountFunction},
    TFrameFunctionRow{.Name = u"FRAMENET", .Counts = Counts(2, 5),
                      .Hint = u"FRAMENET(frame group 1, frame group 2{, min dist, max dist, flags LTIE1234})",
                      .Letters = u"L/T/I/E/1/2/3/4", .FlagsParam = 5, .SlashReplaces = true,
                      .Handler = FrameNetFunction},
    TFrameFunctionRow{.Name = u"FRAMETRANS", .Counts = Count(3) | Counts(5, 8),
                      .Hint = u"FRAMETRANS(frame group, x offset, y offset{, horiz. change, vert. change, flags "
                              u"SCFHVMRN, angle, root})",
                      .Letters = u"S/C/F/H/V/M/R/N", .FlagsParam = 6, .FlagsBar = true, .OnBadFlags = B::GoOn,
                      .SlashReplaces = true,
                      .Handler = FrameTransFunction},
    TFrameFunctionRow{.Name = u"FRAMEPATH", .Counts = Counts(2, 4),
                      .Hint = u"FRAMEPATH(frame start, frame end{, flags FLDSET, exclusions})",
                      .Letters = u"F/L/D/S/E/T", .FlagsParam = 3, .SlashReplaces = true,
                      .Handler = FramePathFunction},
    TFrameFunctionRow{.Name = u"FRAMEPATTERN", .Counts = Counts(3, 4),
                      .Hint = u"FRAMEPATTERN(frame1, frame2, frame3{, flags LNPCER.-_})",
                      .Letters = u"L/N/P/C/E/R/./-/_", .FlagsParam = 4, .Companion = u"_COUNT",
                      .Handler = FramePatternFunction},
    TFrameFunctionRow{.Name = u"FRAMETRAIL", .Counts = Counts(1, 2), .Hint = u"FRAMETRAIL(frames{, flags NCA})",
                      .Letters = u"N/C/A", .FlagsParam = 2, .SlashReplaces = true,
                      .Handler = FrameTrailFunction},
};

// The array takes its size from the rows written above, so a row lost or added by accident would
// otherwise compile unnoticed. Change the number along with the table.
static_assert(kFrameFunctions.size() == 22);

} // namespace

// The span looks into a constant array with static storage, so it and pointers to its rows stay
// valid for the whole run of the program and nobody has to free them. Going through it from front
// to back meets the functions in evaluation order, which makes the position of a row part of its
// meaning: do not sort the table by name.
std::span<const TFrameFunctionRow> FrameFunctionTable()
{
    return kFrameFunctions;
}

// Looks for the row whose whole name equals the given one. The comparison minds case and takes no
// part of a name, so "framebox" and "FRAME" both find nothing; a caller has to pass the name in
// capitals and without its bracket or surrounding spaces.
const TFrameFunctionRow* FindFrameFunction(QStringView name)
{
    // The loop must go by reference: the address returned is that of the row in the table, and a
    // copy would be gone after the loop. The names differ from row to row, so the first match is
    // the sole one.
    for (const TFrameFunctionRow& row : kFrameFunctions)
        if (row.Name == name)
            return &row;
    // An unknown name is an ordinary outcome and gives null, which the caller has to test before
    // using the row.
    return nullptr;
}
