#include "visual/VisualRenderer.h"

#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "shell/VisualOptions.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/CpuClones.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/ObjectTags.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The facts of the tool table the drawing reads.
TToolStates StatesOf(int row)
{
    return VisualToolRow(row).States;
}

} // namespace

// ---- Layers ----

namespace {

// Every pixel of the row the backdrop, rows of the backdrop alone being the
// most of a picture: read in blocks that vectorise, up to the first block
// with a drawn pixel. The loops over whole areas are compiled for AVX2 too:
// every layer of the editor is scanned, cut and keyed pixel by pixel.
constexpr int kPixelBlock = 32;

inline bool AllBackdrop(const QRgb* row, int count)
{
    constexpr int kBlock = kPixelBlock;
    int x = 0;
    for (; x + kBlock <= count; x += kBlock) {
        QRgb other = 0;
        for (int k = 0; k < kBlock; ++k)
            other |= row[x + k] ^ kVisualBackdrop;
        if (other != 0)
            return false;
    }
    QRgb other = 0;
    for (; x < count; ++x)
        other |= row[x] ^ kVisualBackdrop;
    return other == 0;
}

// The alpha bits every pixel of the row has, read in blocks that vectorise.
inline QRgb CommonAlpha(const QRgb* row, int count)
{
    QRgb alpha = 0xFF000000u;
    int x = 0;
    for (; x + kPixelBlock <= count; x += kPixelBlock) {
        QRgb block = 0xFF000000u;
        for (int k = 0; k < kPixelBlock; ++k)
            block &= row[x + k];
        alpha &= block;
    }
    for (; x < count; ++x)
        alpha &= row[x];
    return alpha;
}

// The backdrop, in blocks that vectorise: the scratch picture is cleared
// where each drawing was, rows of a line's box at a time.
inline void FillBackdrop(QRgb* row, int count)
{
    int x = 0;
    for (; x + kPixelBlock <= count; x += kPixelBlock)
        for (int k = 0; k < kPixelBlock; ++k)
            row[x + k] = kVisualBackdrop;
    for (; x < count; ++x)
        row[x] = kVisualBackdrop;
}

// The backdrop over the area (within the image).
QUILLOR_AVX2_CLONES void FillBackdropWithin(QImage& image, const QRect& area)
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        FillBackdrop(row + area.left(), area.width());
    }
}

} // namespace

QUILLOR_AVX2_CLONES QRect PixelsOffBackdrop(const QImage& image, const QRect& area)
{
    const QRect within = area.normalized().intersected(image.rect());
    if (within.isEmpty())
        return {};
    const uchar* const bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    int top = -1;
    int bottom = -1;
    int left = within.right() + 1;
    int right = within.left() - 1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(bits + y * stride) + within.left();
        if (AllBackdrop(row, within.width()))
            continue;
        const QRgb* end = row + within.width();
        const QRgb* first = std::find_if(row, end, [](QRgb pixel) { return pixel != kVisualBackdrop; });
        const QRgb* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                        [](QRgb pixel) { return pixel != kVisualBackdrop; })
                               .base();
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, within.left() + int(first - row));
        right = std::max(right, within.left() + int(last - row) - 1);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect PixelsOffBackdropAround(const QImage& image, const QRect& area, const QRect& hole)
{
    const QRect within = area.normalized();
    const QRect inner = hole.normalized().intersected(within);
    if (inner.isEmpty())
        return PixelsOffBackdrop(image, within);
    // The bands above and below the hole, and left and right of it.
    const QRect bands[] = {
        QRect(QPoint(within.left(), within.top()), QPoint(within.right(), inner.top() - 1)),
        QRect(QPoint(within.left(), inner.bottom() + 1), QPoint(within.right(), within.bottom())),
        QRect(QPoint(within.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
        QRect(QPoint(inner.right() + 1, inner.top()), QPoint(within.right(), inner.bottom())),
    };
    QRect found;
    for (const QRect& band : bands)
        if (!band.isEmpty())
            found = found.united(PixelsOffBackdrop(image, band));
    return found;
}

namespace {

// The element rectangle's pixels within the picture.
QRect ElementArea(const TRect& element, const QImage& picture)
{
    return QRect(element.Left, element.Top, element.Width(), element.Height()).normalized().intersected(picture.rect());
}

} // namespace

QRect DrawnArea(const TVisualPicture& picture)
{
    const QRect area = ElementArea(picture.Element, picture.Picture);
    if (picture.Drawn.isEmpty())
        return area;
    return area.isEmpty() ? picture.Drawn : area.united(picture.Drawn);
}

namespace {

// Every pixel of the area opaque: its premultiplied pixels are then its
// straight ones, to be read where they lie.
QUILLOR_AVX2_CLONES bool OpaqueWithin(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.left();
        if (CommonAlpha(row, area.width()) != 0xFF000000u)
            return false;
    }
    return true;
}

// The part of the picture as straight-alpha pixels: shared in place when
// they are so already, a converted copy otherwise.
QImage StraightCut(const QImage& picture, const QRect& source)
{
    const QImage::Format format = picture.format();
    const bool within = picture.rect().contains(source);
    if (within
        && (format == QImage::Format_ARGB32
            || (format == QImage::Format_ARGB32_Premultiplied && OpaqueWithin(picture, source)))) {
        const uchar* first = picture.constScanLine(source.top()) + size_t(source.left()) * sizeof(QRgb);
        return QImage(first, source.width(), source.height(), picture.bytesPerLine(), QImage::Format_ARGB32);
    }
    return picture.copy(source).convertToFormat(QImage::Format_ARGB32);
}

// One pass keys the backdrop out (when transparent) and gives the alpha
// bits every pixel that stays has.
QUILLOR_AVX2_CLONES QRgb KeyBackdrop(QImage& bitmap, bool transparent)
{
    const QRgb key = kVisualBackdrop & 0xFFFFFFu;
    const QRgb keyMask = transparent ? 0xFFFFFFu : 0;
    const QRgb keyValue = transparent ? key : 0xFFFFFFFFu;
    QRgb alpha = 0xFF000000u;
    const int width = bitmap.width();
    const int height = bitmap.height();
    uchar* const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const auto keyOut = [&](QRgb& pixel) {
        const QRgb value = pixel;
        const bool keyed = (value & keyMask) == keyValue;
        pixel = keyed ? 0 : value;
        return keyed ? 0xFF000000u : value;
    };
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        int x = 0;
        // In blocks that vectorise.
        for (; x + kPixelBlock <= width; x += kPixelBlock) {
            QRgb block = 0xFF000000u;
            for (int k = 0; k < kPixelBlock; ++k)
                block &= keyOut(row[x + k]);
            alpha &= block;
        }
        for (; x < width; ++x)
            alpha &= keyOut(row[x]);
    }
    return alpha;
}

} // namespace

TVisualLayer MakeVisualLayer(const TVisualPicture& picture, const QRect& source, const QRectF& location,
                             bool transparent, bool half)
{
    TVisualLayer layer;
    layer.Location = location.normalized();
    layer.Opacity = half ? 127.0 / 255.0 : 1;
    const int width = std::max(1, RoundUp(layer.Location.width()));
    const int height = std::max(1, RoundUp(layer.Location.height()));
    QImage bitmap(width, height, QImage::Format_ARGB32);
    bitmap.fill(kVisualBackdrop);
    if (!picture.Picture.isNull() && source.isValid() && !source.isEmpty()) {
        const QImage cut = StraightCut(picture.Picture, source);
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, width, height), cut);
    }
    // Opaque pixels, and the clear ones the backdrop becomes, are the same
    // premultiplied: such a bitmap needs no conversion.
    const QRgb alpha = KeyBackdrop(bitmap, transparent);
    const bool opaque = (alpha & 0xFF000000u) == 0xFF000000u;
    if (opaque)
        bitmap.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    else
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    layer.Image = std::move(bitmap);
    return layer;
}

QImage VisualGridPicture(int width, int height, double hSteps, double vSteps)
{
    QImage grid(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    grid.fill(Qt::transparent);
    // Set pixel by pixel: the default steps make about ten thousand
    // crosses, which drawn as lines took the most of the editor's opening.
    const QRgb red = qRgb(255, 0, 0);
    const int arm = width / 100;
    const int right = grid.width() - 1;
    const int bottom = grid.height() - 1;
    // The inner steps' places, each once: the same place again sets the
    // same pixels.
    const auto places = [](double steps, int extent) {
        std::vector<int> at;
        // A grid is never finer than the editor takes: the loop stays short
        // whatever the steps say.
        if (!(steps > 0))
            return at;
        steps = std::min(steps, kMaxGridSteps);
        for (int i = 1; i <= RoundUp(steps) - 1; ++i) {
            const int place = RoundHalfEvenInt(i * extent / steps);
            if (at.empty() || place != at.back())
                at.push_back(place);
        }
        return at;
    };
    const std::vector<int> columns = places(hSteps, width);
    const std::vector<int> rows = places(vSteps, height);
    uchar* const bits = grid.bits();
    const qsizetype stride = grid.bytesPerLine();
    const auto line = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    for (const int x : columns) {
        for (const int y : rows) {
            if (y >= 0 && y <= bottom && x + arm >= 0 && x - arm <= right) {
                QRgb* row = line(y);
                std::fill(row + std::max(0, x - arm), row + std::min(right, x + arm) + 1, red);
            }
            if (x >= 0 && x <= right)
                for (int k = std::max(0, y - arm); k <= std::min(bottom, y + arm); ++k)
                    line(k)[x] = red;
        }
    }
    return grid;
}

QImage ComposeVisualLayers(const QSize& card, const std::vector<const TVisualLayer*>& layers)
{
    QImage image(card, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TVisualLayer* layer : layers) {
        painter.setOpacity(layer->Opacity);
        painter.drawImage(layer->Location, layer->Image);
    }
    painter.end();
    return image;
}

// ---- The renderer ----

std::unique_ptr<TDeck> VisualEditorDeck(const TDeck& deck)
{
    std::unique_ptr<TDeck> copy = CloneDeck(deck);
    copy->Run.Labels = deck.Run.Labels;
    static_cast<TDeckCardRegistries&>(copy->Run) = static_cast<const TDeckCardRegistries&>(deck.Run);
    return copy;
}

namespace {

// A clean card-sized picture kept between renderers: every opening of the
// editor draws on one, and a fresh one is filled whole first.
thread_local QImage t_spareScratch;

} // namespace

TVisualRenderer::TVisualRenderer(TEngine& engine, TDeck& deck)
    : m_engine(engine), m_deck(deck), m_baseline(std::make_unique<TDeckDrawingState>(deck.Run))
{
}

TVisualRenderer::~TVisualRenderer()
{
    // Handed on clean, unless a picture drawn on it is still held.
    if (!m_scratch.isNull() && m_scratch.isDetached() && m_scratch.format() == QImage::Format_ARGB32_Premultiplied) {
        ClearDirty();
        t_spareScratch = std::move(m_scratch);
    }
}

bool TVisualRenderer::CallHandler(const QString& directive, const QString& params, int card, bool forced,
                                  QImage& surface)
{
    const int id = CommandId(directive);
    const TDirectiveHandler handler = DirectiveHandlers().Find(id);
    if (!handler)
        return false;
    TCardSurface target;
    target.Image() = surface;
    surface = QImage();
    target.Painter().begin(&target.Image());
    TDirectiveCall call;
    call.Id = id;
    call.Name = directive;
    call.Params = params;
    call.LineIndex = 0;
    call.Forced = forced;
    bool applied = false;
    try {
        TCardContext context(m_engine.CardServices(), m_deck.Script(), m_deck.Run, target, card);
        applied = handler(context, call);
    } catch (const std::exception&) {
        // A line that cannot be drawn leaves the picture as it was.
        applied = false;
    }
    target.End();
    surface = target.Image();
    return applied;
}

void TVisualRenderer::ApplyStates(const TVisualModel& model, int toolRow, int lastStateRow, int card, QImage& surface)
{
    const TToolStates states = StatesOf(toolRow);
    if (states == TToolStates::None || lastStateRow < 0)
        return;
    const auto& objects = model.Objects();
    const int last = std::min(lastStateRow, int(objects.size()) - 1);
    TVisualLineFlags flags;
    flags.WithName = false;
    flags.ForDrawing = true;
    flags.CoordsInsteadOfFrame = true;
    flags.WithInlineComment = false;
    const auto apply = [&](const TVisualObject& object) {
        CallHandler(VisualToolRow(object.ToolType).Directive.toString(), model.VisualObjectToLine(object, flags), card,
                    VisualToolRow(object.ToolType).Forced, surface);
    };
    // The last object of a tool among the rows.
    const auto applyLast = [&](int row) {
        for (int k = last; k >= 0; --k)
            if (objects[size_t(k)].ToolType == row) {
                apply(objects[size_t(k)]);
                return;
            }
    };
    // Every object of the tools, tool after tool.
    const auto applyEvery = [&](std::initializer_list<int> rows) {
        for (int row : rows)
            for (int k = 0; k <= last; ++k)
                if (objects[size_t(k)].ToolType == row)
                    apply(objects[size_t(k)]);
    };
    switch (states) {
    case TToolStates::EdgeBrush:
        applyLast(kToolEdge);
        applyLast(kToolBrush);
        break;
    case TToolStates::Fonts:
        applyLast(kToolFont);
        applyEvery({kToolFontRange});
        break;
    case TToolStates::Html:
        applyEvery({kToolHtmlFont, kToolHtmlBorder, kToolHtmlImage, kToolHtmlKey, kToolHtmlMargins});
        break;
    case TToolStates::Icons:
        applyEvery({kToolIcon});
        break;
    case TToolStates::None:
        break;
    }
}

void TVisualRenderer::ClearScratch(int width, int height)
{
    const QSize size(width, height);
    if (m_scratch.size() != size || m_scratch.format() != QImage::Format_ARGB32_Premultiplied) {
        if (t_spareScratch.size() == size) {
            m_scratch = std::move(t_spareScratch);
            t_spareScratch = QImage();
        } else {
            m_scratch = QImage(size, QImage::Format_ARGB32_Premultiplied);
            m_scratch.fill(kVisualBackdrop);
        }
    } else {
        ClearDirty();
    }
    m_dirty = QRect();
}

void TVisualRenderer::ClearDirty()
{
    const QRect dirty = m_dirty.intersected(m_scratch.rect());
    if (dirty.isEmpty())
        return;
    FillBackdropWithin(m_scratch, dirty);
}

QRect TVisualRenderer::FindDrawn(int toolRow, const TRect& element) const
{
    const QRect all = m_scratch.rect();
    // The layer takes the element rectangle whole: only what lies around it
    // is looked for.
    const QRect hole = ElementArea(element, m_scratch);
    // Shapes come after EDGE and BRUSH alone, which draw nothing, and texts
    // after fonts; what the settings of other tools might draw is found by
    // the whole scan.
    std::optional<TRect> bounds;
    if (VisualToolRow(toolRow).DrawsFromItsBox && element != TRect())
        bounds = element;
    else if ((toolRow == kToolText || toolRow == kToolTextFont) && m_deck.Run.TextPainted != TRect())
        bounds = m_deck.Run.TextPainted; // where the text module drew it
    if (bounds) {
        // Corners as points: a level line's box is one pixel high.
        const QRect box(QPoint(std::min(bounds->Left, bounds->Right), std::min(bounds->Top, bounds->Bottom)),
                        QPoint(std::max(bounds->Left, bounds->Right), std::max(bounds->Top, bounds->Bottom)));
        // Outlines and arrow heads reach past the box by a few pixels.
        const int margin = std::max(8, (all.width() + all.height()) / 100);
        const QRect near = box.adjusted(-margin, -margin, margin, margin).intersected(all);
        const QRect drawn = PixelsOffBackdropAround(m_scratch, near, hole);
        // A drawing that reaches the margin's edge may go on past it.
        const bool reachesEdge = !drawn.isEmpty()
                                 && ((drawn.left() == near.left() && near.left() > all.left())
                                     || (drawn.right() == near.right() && near.right() < all.right())
                                     || (drawn.top() == near.top() && near.top() > all.top())
                                     || (drawn.bottom() == near.bottom() && near.bottom() < all.bottom()));
        if (!reachesEdge)
            return drawn;
    }
    return PixelsOffBackdropAround(m_scratch, all, hole);
}

TVisualPicture TVisualRenderer::DrawVisualObject(const TVisualModel& model, int toolRow, const QString& params,
                                                 int card, int lastStateRow)
{
    ClearScratch(std::max(1, m_deck.Script().CardWidthPx), std::max(1, m_deck.Script().CardHeightPx));
    const bool interactive = m_engine.Interactive();
    m_engine.SetInteractive(false);
    // Every drawing starts from the state the editor opened on, so that an
    // object shows what the build draws at its place in the section.
    static_cast<TDeckDrawingState&>(m_deck.Run) = *m_baseline;
    m_deck.Run.Counters.CardNumber = card;
    m_deck.Run.ResetLastRect();
    m_deck.Run.ClearDrawRect();
    ApplyStates(model, toolRow, lastStateRow, card, m_scratch);
    m_deck.Run.ClearDrawRect();
    m_deck.Run.TextPainted = TRect();
    CallHandler(VisualToolRow(toolRow).Directive.toString(), params, card, true, m_scratch);
    m_engine.SetInteractive(interactive);
    TVisualPicture picture;
    picture.Element = m_deck.Run.DrawRect;
    picture.Drawn = FindDrawn(toolRow, picture.Element);
    picture.Picture = m_scratch;
    // The element rectangle too: what was drawn inside it was not looked for.
    m_dirty = DrawnArea(picture);
    return picture;
}

std::optional<QRectF> TVisualRenderer::ObjectRectFromParams(const TVisualModel& model, const TVisualObject& object)
{
    if (object.Geometry == TVisualGeometry::None || object.Position.size() != 4 || !object.PositionText.isEmpty())
        return std::nullopt;
    double values[4];
    for (int k = 0; k < 4; ++k)
        if (!ReadPercentItem(object.Position[k], values[k]))
            return std::nullopt;
    const double w = model.Card().WorkPixelsX() / 100;
    const double h = model.Card().WorkPixelsY() / 100;
    if (object.Geometry == TVisualGeometry::Line)
        return QRectF(QPointF(values[0] * w, values[1] * h), QPointF(values[2] * w, values[3] * h)).normalized();
    return QRectF(values[0] * w, values[1] * h, values[2] * w, values[3] * h).normalized();
}

QRectF TVisualRenderer::ElementToView(const TVisualModel& model, const TRect& element) const
{
    const double sx = model.Card().WorkPixelsX() / std::max(1, m_deck.Script().CardWidthPx);
    const double sy = model.Card().WorkPixelsY() / std::max(1, m_deck.Script().CardHeightPx);
    return QRectF(element.Left * sx, element.Top * sy, element.Width() * sx, element.Height() * sy);
}

std::optional<TVisualLayer> TVisualRenderer::RenderObject(TVisualModel& model, int id)
{
    const TVisualObject* object = model.Object(id);
    if (!object || object->Geometry == TVisualGeometry::None)
        return std::nullopt;
    const int row = object->ToolType;
    QString params = model.DrawingParameters(*object);
    int drawRow = row;
    if (VisualToolRow(row).Placeholder && object->Data.isEmpty()) {
        drawRow = kToolRectangle;
        params = PlaceholderRectParams(params);
    }
    const int lastStateRow = StatesOf(drawRow) == TToolStates::None ? -1 : object->Index - 1;
    const TVisualPicture picture = DrawVisualObject(model, drawRow, params, model.CurrentCard(), lastStateRow);

    if (!ObjectRectFromParams(model, *object)) {
        // The place the drawing alone knows, in script units.
        const QRectF element = ElementToView(model, picture.Element);
        const double ux = model.Card().Width / model.Card().WorkPixelsX();
        const double uy = model.Card().Height / model.Card().WorkPixelsY();
        model.SetDrawnRect(id, TVisualRect{element.left() * ux, element.top() * uy, element.width() * ux,
                                           element.height() * uy});
    }
    // The layer lies where the drawing lies: an outline or icons reaching
    // past the element's box show as the build draws them.
    const QRect area = DrawnArea(picture);
    const QRectF location = ElementToView(model, TRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    bool transparent = false;
    switch (VisualToolRow(drawRow).PreviewMode) {
    case kLayerTransparent:
        transparent = true;
        break;
    case kLayerFontTransparent:
        transparent = m_deck.Run.FontTransparent;
        break;
    case kLayerFlagTransparent: {
        TStringListD items;
        items.SetCommaText(object->Params);
        const QString flags = items.Count() > 2 ? items[2].toUpper() : QString();
        transparent = flags.contains(QLatin1Char('T')) || flags.contains(QLatin1Char('B'));
        break;
    }
    default:
        break;
    }
    return MakeVisualLayer(picture, area, location, transparent,
                           VisualToolRow(drawRow).PreviewMode == kLayerHalfTransparent);
}

std::vector<int> TVisualRenderer::DependentsOf(const TVisualModel& model, int row)
{
    const auto& objects = model.Objects();
    std::vector<int> ids;
    if (row < 0 || row >= int(objects.size()))
        return ids;
    const int tool = objects[size_t(row)].ToolType;
    if (objects[size_t(row)].Geometry != TVisualGeometry::None)
        ids.push_back(objects[size_t(row)].Id);
    const auto drawsBelow = [&](int from, int until, auto&& take) {
        for (int k = from; k < until && k < int(objects.size()); ++k)
            if (objects[size_t(k)].Geometry != TVisualGeometry::None && take(objects[size_t(k)]))
                ids.push_back(objects[size_t(k)].Id);
    };
    switch (VisualToolRow(tool).Cascade) {
    case TToolCascade::Below: {
        // Up to the last object of the same tool below; the rest when none.
        int until = int(objects.size());
        for (int k = int(objects.size()) - 1; k > row; --k)
            if (objects[size_t(k)].ToolType == tool) {
                until = k;
                break;
            }
        drawsBelow(row + 1, until, [](const TVisualObject&) { return true; });
        break;
    }
    case TToolCascade::Texts:
        drawsBelow(row + 1, int(objects.size()),
                   [](const TVisualObject& o) { return VisualToolRow(o.ToolType).States == TToolStates::Fonts; });
        break;
    case TToolCascade::Icons:
        drawsBelow(0, int(objects.size()),
                   [](const TVisualObject& o) { return VisualToolRow(o.ToolType).States == TToolStates::Icons; });
        break;
    case TToolCascade::Html:
        drawsBelow(0, int(objects.size()),
                   [](const TVisualObject& o) { return VisualToolRow(o.ToolType).States == TToolStates::Html; });
        break;
    case TToolCascade::None:
        break;
    }
    return ids;
}

std::vector<int> TVisualRenderer::CardDependent(const TVisualModel& model)
{
    std::vector<int> ids;
    for (const TVisualObject& object : model.Objects()) {
        if (object.Geometry == TVisualGeometry::None)
            continue;
        const QString line = model.DrawingParameters(object);
        if (object.RedrawsPerCard() || (line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'))))
            ids.push_back(object.Id);
    }
    return ids;
}
