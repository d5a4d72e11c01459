#include "frames/functions/GridFunctions.h"

#include "frames/functions/GridFrames.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

namespace {

// Parameter n (from 0) as written; empty beyond the list.
QString Param(const QStringList& params, int n)
{
    return n < params.size() ? params[n] : QString();
}

// The positions and sizes the grid starts from: braced ones worked out.
QStringList Measures(TFrameFunctionCall& call, int count)
{
    QStringList p = call.Params.mid(0, count);
    for (QString& text : p)
        if (IsBraced(text))
            text = call.Host.ExpandBraces(text);
    return p;
}

// A frame size "N%%" is N per cent of the area's size as written.
QString PercentOfArea(const QString& size, const QString& area)
{
    const qsizetype at = size.indexOf(QStringLiteral("%%"));
    if (at < 0)
        return size;
    const QString rest = QString(size).remove(at, 2);
    return QStringLiteral("((") + area + QStringLiteral(")*") + rest + QStringLiteral("/100)");
}

// The area of parameters 1 to 4 (p, braced ones worked out), the flags and
// the zooms of parameters zoomParam and zoomParam + 1 (from 0).
void ReadArea(TFrameFunctionCall& call, const QStringList& p, int zoomParam, TGridArea& grid)
{
    TFrameFunctionHost& host = call.Host;
    grid.X0 = host.ParseX(p[0]);
    grid.Y0 = host.ParseY(p[1]);
    grid.Width = host.ParseX(p[2]);
    grid.Height = host.ParseY(p[3]);
    grid.Flags = call.Flags;
    const QString x = call.Params.size() > zoomParam ? call.Params[zoomParam].trimmed() : QStringLiteral("100");
    const QString y = call.Params.size() > zoomParam + 1 ? call.Params[zoomParam + 1].trimmed() : x;
    grid.Zoom = {ReadZoomSequence(host, x), ReadZoomSequence(host, y)};
}

// The grid's frames defined in generation order, named after the label
// with their codes and grouped under it; the call becomes their coordinates.
bool DefineGrid(TFrameFunctionCall& call, const TGridResult& grid)
{
    if (!grid.Error.isEmpty()) {
        call.Host.Report(grid.Error);
        return false;
    }
    QStringList coords;
    coords.reserve(qsizetype(grid.Frames.size()));
    const QString prefix = QLatin1Char('<') + call.Name;
    for (const TGridFrame& frame : grid.Frames) {
        call.Host.DefineFrame(prefix + frame.Code + QLatin1Char('>'), frame.Coords, !grid.Named, call.Name);
        coords.append(frame.Coords);
    }
    call.Result = coords.join(QLatin1Char('|'));
    return true;
}

} // namespace

// A real written with "." (braces worked out first); fallback when the text
// reads as no number.
double ReadFrameReal(TFrameFunctionHost& host, const QString& text, double fallback)
{
    double value = 0;
    return TryDotStrToFloat(host.ExpandBraces(text).trimmed(), value) ? value : fallback;
}

// A zoom sequence: its "|" items as percentages, 100 for an item that reads
// as no number.
std::vector<double> ReadZoomSequence(TFrameFunctionHost& host, const QString& text)
{
    std::vector<double> zoom;
    const TStringListD items = SplitParams(text);
    zoom.reserve(size_t(items.Count()));
    for (const auto& item : items)
        zoom.push_back(ReadFrameReal(host, item.text, 100));
    return zoom;
}


bool FrameBoxFunction(TFrameFunctionCall& call)
{
    const QStringList p = Measures(call, 6);
    TBoxGrid grid;
    ReadArea(call, p, 7, grid);
    grid.FrameWidth = call.Host.ParseX(PercentOfArea(p[4], p[2]));
    grid.FrameHeight = call.Host.ParseY(PercentOfArea(p[5], p[3]));
    return DefineGrid(call, MakeBoxFrames(grid));
}

bool FrameHexFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    const QStringList p = Measures(call, 5);
    THexGrid grid;
    ReadArea(call, p, 6, grid);
    grid.Size = host.ParseX(p[4]);
    if (call.Params.size() > 8)
        grid.ScaleX = ReadFrameReal(host, Param(call.Params, 8), 100);
    grid.ScaleY = call.Params.size() > 9 ? ReadFrameReal(host, Param(call.Params, 9), 100) : grid.ScaleX;
    return DefineGrid(call, MakeHexFrames(grid));
}
