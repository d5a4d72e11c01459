// SVG pictures through librsvg and PDF pages through Qt PDF, both opened when
// first needed.
//
// GLib's headers name struct members "signals"; Qt's keyword macro of that
// name must not reach them.
#undef signals
#include <librsvg/rsvg.h>

#include "images/ArgbPixels.h"
#include "images/PictureDecoders.h"
#include "images/QtPdfLibrary.h"
#include "labels/PdfPages.h"
#include "platform/LazyLibrary.h"
#include "toolkit/NumberText.h"

#include <QRgb>
#include <QSizeF>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Turns SVG bytes and PDF pages into pictures, or only measures them in pixels. An SVG goes from
// OpenSvg to SvgSize or a size the caller gives, then DrawSvg renders it through Cairo and
// Straight undoes the premultiplied alpha. A PDF is held open by a TPdfDocument for one call, its
// page size in points scaled to pixels. Both ways the size passes RefuseTooLarge before a bitmap
// is made, and failures come back in the picture's Failure or as an invalid size. The value here
// fixes physical SVG units: a width of 1in becomes 96 pixels.
constexpr double kSvgPixelsPerInch = 96;

// librsvg and what it draws with (Cairo, GLib), opened when the first SVG
// is read; every function null when they cannot be.
struct TRsvg {
    decltype(&rsvg_handle_new_from_data) NewFromData = nullptr;
    decltype(&rsvg_handle_set_dpi) SetDpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) SizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) Dimensions = nullptr;
    decltype(&rsvg_handle_render_document) Render = nullptr;
    decltype(&g_object_unref) Unref = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&cairo_image_surface_create_for_data) SurfaceForData = nullptr;
    decltype(&cairo_create) Create = nullptr;
    decltype(&cairo_destroy) Destroy = nullptr;
    decltype(&cairo_surface_flush) SurfaceFlush = nullptr;
    decltype(&cairo_surface_destroy) SurfaceDestroy = nullptr;
    // True only when all the functions above were found; to be tested before any of them is
    // called.
    bool Ready = false;
};

const TRsvg& Rsvg()
{
    // Resolved once, on the first call; a failure is kept too, so the library is not tried again
    // in this run.
    static const TRsvg functions = [] {
        static TLazyLibrary library(QStringLiteral("rsvg-2"), 2);
        TRsvg f;
        // The chain stops at the first function not found and leaves the later pointers null, so a
        // partly filled table is possible and only Ready tells.
        f.Ready = library.Resolve("rsvg_handle_new_from_data", f.NewFromData)
            && library.Resolve("rsvg_handle_set_dpi", f.SetDpi)
            && library.Resolve("rsvg_handle_get_intrinsic_size_in_pixels", f.SizeInPixels)
            && library.Resolve("rsvg_handle_get_intrinsic_dimensions", f.Dimensions)
            && library.Resolve("rsvg_handle_render_document", f.Render)
            && library.Resolve("g_object_unref", f.Unref) && library.Resolve("g_error_free", f.ErrorFree)
            && library.Resolve("cairo_image_surface_create_for_data", f.SurfaceForData)
            && library.Resolve("cairo_create", f.Create) && library.Resolve("cairo_destroy", f.Destroy)
            && library.Resolve("cairo_surface_flush", f.SurfaceFlush)
            && library.Resolve("cairo_surface_destroy", f.SurfaceDestroy);
        // Said once: every SVG then reads as unreadable.
        if (!f.Ready) {
            const QString reason = library.Error();
            qWarning("SVG pictures cannot be read: %s",
                     qPrintable(reason.isEmpty() ? QStringLiteral("librsvg lacks a function") : reason));
        }
        return f;
    }();
    return functions;
}

// unique_ptr calls this for a non-null handle only, and OpenSvg makes one only after Ready was
// true, so Unref is set here.
struct TUnref {
    void operator()(RsvgHandle* handle) const { Rsvg().Unref(handle); }
};
using THandle = std::unique_ptr<RsvgHandle, TUnref>;

// A handle of the data alone: no base file, so the SVG reaches no other file.
THandle OpenSvg(const QByteArray& bytes)
{
    const TRsvg& rsvg = Rsvg();
    if (!rsvg.Ready)
        return THandle();
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg.NewFromData(reinterpret_cast<const guint8*>(bytes.constData()), gsize(bytes.size()), &error);
    // GLib hands the error over to the caller, so it is freed here; its text is dropped and
    // callers see just an empty handle.
    if (error)
        rsvg.ErrorFree(error);
    // Set before any size is asked, since lengths in inches or millimetres are turned into pixels
    // with it.
    if (handle)
        rsvg.SetDpi(handle, kSvgPixelsPerInch);
    return THandle(handle);
}

// Width and height in pixels: the document's own, or its view box when it
// gives none.
QSize SvgSize(RsvgHandle* handle)
{
    gdouble width = 0;
    gdouble height = 0;
    // Fails when width or height cannot be given in pixels, as with percentages. A view box of "0
    // 0 200 100" then gives 200 x 100.
    if (!Rsvg().SizeInPixels(handle, &width, &height)) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength w, h;
        RsvgRectangle box;
        Rsvg().Dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
        if (!hasViewBox)
            return QSize();
        width = box.width;
        height = box.height;
    }
    // Checked before the conversion to int, which is undefined for NaN or values out of range; 1e9
    // still fits.
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.5 || height < 0.5 || width > 1e9
        || height > 1e9)
        return QSize();
    // Rounded up so that a partly covered last pixel is kept: 100.2 gives 101. The 1e-6 absorbs
    // floating-point noise, so 100.0000001 stays 100. With at least 0.5 coming in, the result is
    // never 0.
    return QSize(int(std::ceil(width - 1e-6)), int(std::ceil(height - 1e-6)));
}

// A premultiplied ARGB32 picture (Qt's and Cairo's layouts agree) to
// straight ARGB32, in place: a picture of the largest size is held once.
QImage Straight(QImage picture)
{
    // Each pixel in its place: Qt's conversion writes a second picture.
    for (int y = 0; y < picture.height(); ++y) {
        // scanLine copies the pixels first if the picture is shared, so callers should move their
        // only reference in.
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qUnpremultiply(row[x]);
    }
    // Changes the format label alone; the loop has already made the values straight, for example
    // red 64 at alpha 128 into 128.
    picture.reinterpretAsFormat(QImage::Format_ARGB32);
    return picture;
}

// A PDF opened for Qt PDF, closed with this object. A file qpdf cannot read
// as a PDF is not handed to Qt PDF at all: its loader keeps memory it never
// frees when a load fails.
class TPdfDocument {
public:
    explicit TPdfDocument(const QString& fileName) : m_pdf(QtPdfFunctions())
    {
        // m_document stays null when Qt PDF is not available or the file has no readable pages;
        // IsOpen tells.
        if (m_pdf && PdfPageCount(fileName) > 0)
            m_document = m_pdf->Open(fileName);
    }
    ~TPdfDocument()
    {
        if (m_document)
            m_pdf->Close(m_document);
    }
    // A copy would close the same document twice.
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;

    bool IsOpen() const { return m_document != nullptr; }
    // This and the next two use m_pdf unchecked, so they need IsOpen() to be true. Pages count
    // from 0 here.
    int PageCount() const { return m_pdf->PageCount(m_document); }
    QSizeF PagePoints(int page) const { return m_pdf->PagePoints(m_document, page); }
    QImage Render(int page, QSize size) const { return m_pdf->Render(m_document, page, size); }

private:
    const TQtPdfFunctions* m_pdf;
    void* m_document = nullptr;
};

// Size of the first page at kPdfPictureDpi. A point is 1/72 inch, and each side is at least 1
// pixel.
QSize PdfPageSize(const TPdfDocument& document)
{
    if (document.PageCount() < 1)
        return QSize();
    const QSizeF points = document.PagePoints(0);
    const double scale = kPdfPictureDpi / 72.0;
    return QSize(qMax(1, RoundHalfEvenInt(points.width() * scale)), qMax(1, RoundHalfEvenInt(points.height() * scale)));
}

} // namespace

QSize SvgPictureSize(const QByteArray& bytes)
{
    const THandle handle = OpenSvg(bytes);
    return handle ? SvgSize(handle.get()) : QSize();
}

namespace {

// The SVG drawn into a picture of that size; null when it draws nothing.
QImage DrawSvg(RsvgHandle* handle, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // A new QImage holds uninitialised memory, and the SVG paints over what is there; zero is
    // fully transparent.
    image.fill(0);
    const TRsvg& rsvg = Rsvg();
    // The surface draws straight into the image's memory without owning it, so the image must
    // outlive the surface and not be reallocated meanwhile.
    cairo_surface_t* surface = rsvg.SurfaceForData(image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                                   int(image.bytesPerLine()));
    cairo_t* cr = rsvg.Create(surface);
    const RsvgRectangle viewport{0, 0, double(size.width()), double(size.height())};
    GError* error = nullptr;
    // The document is scaled to fit the viewport with its proportions kept; a size of other
    // proportions leaves transparent margins.
    const bool drawn = rsvg.Render(handle, cr, &viewport, &error);
    if (error)
        rsvg.ErrorFree(error);
    rsvg.Destroy(cr);
    // Pending drawing must reach the image's memory before Straight reads it.
    rsvg.SurfaceFlush(surface);
    rsvg.SurfaceDestroy(surface);
    // Moved, so that Straight holds the only reference and works without a second copy.
    return drawn ? Straight(std::move(image)) : QImage();
}

} // namespace

void DecodeSvg(const QByteArray& bytes, TDecodedPicture& picture)
{
    const THandle handle = OpenSvg(bytes);
    const QSize size = handle ? SvgSize(handle.get()) : QSize();
    if (!size.isValid()) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    // Refused before DrawSvg allocates the bitmap.
    if (RefuseTooLarge(size, picture))
        return;
    picture.Pixels = DrawSvg(handle.get(), size);
    if (picture.Pixels.isNull()) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    picture.AlphaUsed = true;
}

TDecodedPicture RenderSvgAt(const QByteArray& bytes, QSize size)
{
    TDecodedPicture picture;
    const THandle handle = OpenSvg(bytes);
    // isEmpty also catches a width or height of 0, which a very thin target rectangle can give.
    if (!handle || size.isEmpty()) {
        picture.Failure = TPictureFailure::Unreadable;
        return picture;
    }
    if (RefuseTooLarge(size, picture))
        return picture;
    picture.Pixels = DrawSvg(handle.get(), size);
    if (picture.Pixels.isNull())
        picture.Failure = TPictureFailure::Unreadable;
    picture.AlphaUsed = true;
    return picture;
}

TDecodedPicture RenderPdfPage(const QString& fileName, int page, double dpi)
{
    TDecodedPicture picture;
    const TPdfDocument document(fileName);
    if (!document.IsOpen()) {
        picture.Failure = TPictureFailure::Unreadable;
        return picture;
    }
    // Pages count from 1 here. One out of range returns without pixels and without setting a
    // failure, which LOADPDF takes as nothing to draw.
    if (page < 1 || page > document.PageCount())
        return picture;
    const QSizeF points = document.PagePoints(page - 1);
    // At 300 dpi a page of 595 x 842 points gives 2479 x 3508 pixels.
    const QSize size(qMax(1, RoundHalfEvenInt(points.width() * dpi / 72)),
                     qMax(1, RoundHalfEvenInt(points.height() * dpi / 72)));
    if (RefuseTooLarge(size, picture))
        return picture;
    const QImage rendered = document.Render(page - 1, size);
    if (rendered.isNull()) {
        picture.Failure = TPictureFailure::Unreadable;
        return picture;
    }
    picture.Pixels = FlattenOnWhite(rendered);
    // Only the recorded resolution is rounded; the size above used dpi as given.
    picture.Dpi = RoundHalfEvenInt(dpi);
    return picture;
}

// Must keep the same formula as RenderPdfPage: LOADPDF uses it to refuse a page that is too large
// before Ghostscript runs. An invalid size means not measurable, and LOADPDF then skips that
// check.
QSize PdfPageSizeAt(const QString& fileName, int page, double dpi)
{
    const TPdfDocument document(fileName);
    if (!document.IsOpen() || page < 1 || page > document.PageCount())
        return QSize();
    const QSizeF points = document.PagePoints(page - 1);
    return QSize(qMax(1, RoundHalfEvenInt(points.width() * dpi / 72)), qMax(1, RoundHalfEvenInt(points.height() * dpi / 72)));
}

// Shares PdfPageSize with DecodePdfPage, so the size told beforehand equals that of the decoded
// picture.
QSize PdfPictureSize(const QString& fileName)
{
    const TPdfDocument document(fileName);
    return document.IsOpen() ? PdfPageSize(document) : QSize();
}

void DecodePdfPage(const QString& fileName, TDecodedPicture& picture)
{
    const TPdfDocument document(fileName);
    const QSize size = document.IsOpen() ? PdfPageSize(document) : QSize();
    // Covers both a document that did not open and one without pages.
    if (!size.isValid()) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    if (RefuseTooLarge(size, picture))
        return;
    const QImage page = document.Render(0, size);
    if (page.isNull()) {
        picture.Failure = TPictureFailure::Unreadable;
        return;
    }
    picture.Pixels = FlattenOnWhite(page);
    picture.Dpi = kPdfPictureDpi;
}
