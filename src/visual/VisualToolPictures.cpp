#include "visual/VisualToolPictures.h"

#include "images/PictureDecoders.h"
#include "toolkit/CatalogueTables.h"

#include <map>
#include <mutex>
#include <utility>

QByteArray VisualToolSvg(int row)
{
    const char* picture = VisualToolRow(row).Picture;
    if (!picture || *picture == 0)
        return {};
    // Black strokes 1.5 wide, unfilled unless an element says otherwise.
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
                             "viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"black\" stroke-width=\"1.5\" "
                             "stroke-linejoin=\"round\">")
        + QByteArray(picture) + QByteArrayLiteral("</svg>");
}

namespace {

// Pictures kept for the rest of the process: every opening of the editor
// shows the same ones, and drawing an SVG document took a fifth of an
// opening. A size no window asks for is drawn without being kept beyond
// this many pictures.
constexpr size_t kKeptPictures = 256;

} // namespace

QImage VisualToolPicture(int row, int size)
{
    const QByteArray svg = VisualToolSvg(row);
    if (svg.isEmpty() || size <= 0)
        return {};
    static std::mutex lock;
    static std::map<std::pair<int, int>, QImage> kept;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = kept.find({row, size});
    if (found != kept.end())
        return found->second;
    QImage picture = RenderSvgAt(svg, QSize(size, size)).Pixels;
    if (kept.size() < kKeptPictures)
        kept.emplace(std::make_pair(row, size), picture);
    return picture;
}
