// QRCODE: the QR symbol of a text, as large as its rectangle allows while
// staying square, centred along the longer side; each module an unmixed
// block of pixels, modules and background each a colour or a fill.
#include "engine/THandlerTable.h"
#include "images/ArgbPixels.h"
#include "images/QrBitmap.h"
#include "images/StretchFilters.h"
#include "shapes/ShapeLine.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <algorithm>

namespace {

// The symbol stretched onto size x size pixels at corner, every pixel taking
// the module under its centre.
void DrawModules(QImage& surface, const QImage& modules, QPoint corner, int size)
{
    const TAxisMap map = MakeAxisMap(modules.width(), size, kFilterNearest, 0, size);
    for (int j = 0; j < size; ++j) {
        const int y = corner.y() + j;
        if (y < 0 || y >= surface.height())
            continue;
        const auto* from = reinterpret_cast<const quint32*>(modules.constScanLine(map.Source[size_t(map.First[size_t(j)])]));
        auto* row = reinterpret_cast<quint32*>(surface.scanLine(y));
        const int first = std::max(0, -corner.x());
        const int last = std::min(size, surface.width() - corner.x());
        for (int i = first; i < last; ++i)
            row[corner.x() + i] = kOpaque | from[map.Source[size_t(map.First[size_t(i)])]];
    }
}

bool CmdQrCode(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    QString text = line.Pick(Slot::Text);
    text = line.PickFrom(HasBraces(text) ? context.Run().ExpandBraces(text, false) : text);
    QString modulesColour = line.Colour(Slot::Color);
    if (modulesColour.isEmpty())
        modulesColour = QStringLiteral("#000000");
    QString backgroundColour = line.Has(Slot::Color.Nth(2)) ? line.Colour(Slot::Color.Nth(2)) : QString();
    if (backgroundColour.isEmpty())
        backgroundColour = QStringLiteral("#FFFFFF");

    line.ExpandPositions(Slot::X, Slot::Height);
    const bool canvas = line.Canvas();
    const double x = context.Run().ParseX(line.Position(Slot::X));
    const double y = context.Run().ParseY(line.Position(Slot::Y));
    const double w = context.Run().ParseX(line.Position(Slot::Width));
    const double h = context.Run().ParseY(line.Position(Slot::Height));
    const TRect rect{context.Run().XToPixels(canvas, x), context.Run().YToPixels(canvas, y), context.Run().XToPixels(canvas, x + w),
                     context.Run().YToPixels(canvas, y + h)};

    // Both paints are always used; a fill is drawn in a key colour first, the
    // background's differing from the modules'.
    const TFill modules = line.PartFill(modulesColour, true, QString());
    const TFill background = line.PartFill(backgroundColour, false, modules.KeyColor);
    const TQrBitmap qr = MakeQrBitmap(text, 0, context.Run().ParseColor(modules.KeyColor),
                                      context.Run().ParseColor(background.KeyColor));
    if (qr.Status == TQrStatus::TooLong) {
        context.Report(call, QStringLiteral("Text too long for a QR code <") + text + QLatin1Char('>'));
        return false;
    }

    const int grow = context.Run().Correction ? 1 : 0;
    const int aw = rect.Right - rect.Left + grow;
    const int ah = rect.Bottom - rect.Top + grow;
    if (!qr.Image.isNull()) {
        const int q = qr.Image.width();
        // The symbol is square: it takes the shorter side.
        const double scale = aw < ah ? double(aw) / q : double(ah) / q;
        const int dx = aw < ah ? 0 : RoundHalfEvenInt((aw - q * scale) / 2);
        const int dy = aw < ah ? RoundHalfEvenInt((ah - q * scale) / 2) : 0;
        const int drawn = RoundHalfEvenInt(q * scale);
        if (drawn > 0)
            DrawModules(context.Surface(), qr.Image, QPoint(rect.Left + dx, rect.Top + dy), drawn);
    }

    if (modules.Gradient || background.Gradient) {
        const int fw = context.Run().ExprToPixelWidth(line.Position(Slot::Width), canvas);
        const int fh = context.Run().ExprToPixelHeight(line.Position(Slot::Height), canvas);
        // The symbol reaches one pixel beyond the size under CORRECTION: the
        // fills cover all of it, so no key colour is left at its edge.
        const TRect area{rect.Left, rect.Top, rect.Left + std::max(fw, aw), rect.Top + std::max(fh, ah)};
        line.RepaintFill(modules, area);
        line.RepaintFill(background, area);
    }
    line.Record(rect);
    return true;
}

} // namespace

void RegisterQrCodeHandlers(THandlerTable& table)
{
    table.Set(Cmd::QRCODE, CmdQrCode,
              {Slot::Text, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2)});
}
