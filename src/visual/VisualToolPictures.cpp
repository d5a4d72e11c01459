#include "visual/VisualToolPictures.h"

#include "images/PictureDecoders.h"
#include "toolkit/CatalogueTables.h"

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

QImage VisualToolPicture(int row, int size)
{
    const QByteArray svg = VisualToolSvg(row);
    if (svg.isEmpty() || size <= 0)
        return {};
    return RenderSvgAt(svg, QSize(size, size)).Pixels;
}
