// LOADPDF draws one page of a PDF file into a rectangle of the card,
// rendered by Qt PDF (the internal engine) or by Ghostscript; VECTOR draws
// an SVG file into a rectangle, through librsvg (the internal engine) or
// converted to PNG by Inkscape and drawn by IMAGE, after an optional text
// replacement in the SVG. Rendered pages and converted pictures are kept
// for the build under the file's whole path, its time and size and what
// else changes their pixels.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/BitmapRotation.h"
#include "images/DeckPictureOptions.h"
#include "images/ImageCompositor.h"
#include "images/ImageDirective.h"
#include "images/LineValues.h"
#include "images/PictureCache.h"
#include "images/PictureDecoders.h"
#include "images/PictureLookup.h"
#include "images/RotatedRects.h"
#include "labels/PdfPages.h"
#include "platform/FileHelpers.h"
#include "platform/Ghostscript.h"
#include "platform/IniAccess.h"
#include "platform/Inkscape.h"
#include "platform/PathSafety.h"
#include "platform/TempFiles.h"
#include "shell/TDMBase.h"
#include "toolkit/CommandIds.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Formatting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>

namespace {

// The file, rectangle and flags of a LOADPDF or VECTOR line for the card.
class TFileLine : public TLineValues {
public:
    // file: the slot of the line's file.
    TFileLine(TCardContext& context, const TDirectiveCall& call, TSlot file)
        : TLineValues(context, call), m_context(context), m_call(call), m_file(file)
    {
    }
    // The slot's parameter whole in braces expanded, as an integer (not picked).
    int Integer(TSlot slot, int fallback) const
    {
        int value = fallback;
        return Has(slot) && TryStrToInt(ExpandWhole(Param(slot)).trimmed(), value) ? value : fallback;
    }
    // The line's rectangle in pixels (left, top, right, bottom).
    TRect Rectangle() const
    {
        const auto item = [&](TSlot slot, const char* fallback) {
            const QString text = Pick(Expand(Param(slot)));
            return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text;
        };
        const bool canvas = m_context.IsCanvas();
        const double x = m_context.Run().ParseX(item(Slot::X, "0"));
        const double y = m_context.Run().ParseY(item(Slot::Y, "0"));
        const double w = m_context.Run().ParseX(item(Slot::Width, "100%"));
        const double h = m_context.Run().ParseY(item(Slot::Height, "100%"));
        return TRect{m_context.Run().XToPixels(canvas, x), m_context.Run().YToPixels(canvas, y), m_context.Run().XToPixels(canvas, x + w),
                     m_context.Run().YToPixels(canvas, y + h)};
    }
    // The file parameter: picked, braces expanded, made safe; empty (and
    // reported) for a name no file can have.
    QString FileName(bool unescape) const
    {
        QString name = Pick(Param(m_file));
        if (name.contains(QLatin1Char('{')))
            name = m_context.Run().ExpandBraces(name, false);
        if (unescape && name.contains(QLatin1Char('\\')))
            name = UnescapeCodes(name);
        name = SafePath(name);
        const QString refusal = RefusedFileNameMessage(name);
        if (refusal.isEmpty())
            return name;
        m_context.Report(m_call, refusal);
        return QString();
    }
    // The existing file the name stands for; empty, with the message
    // prefix + bare name + ">", when there is none.
    QString Find(const QString& name, const QString& message) const
    {
        const QString file = FindPictureFile(name, m_context.Script().Folder, m_context.Script().ZipFolder);
        if (file.isEmpty()) {
            const QString bare = BareFileName(name);
            if (!bare.isEmpty())
                m_context.Report(m_call, message + bare + QLatin1Char('>'));
        }
        return file;
    }
    // The line's flags with the directive's default flags.
    QString Flags(const QString& directive) const
    {
        return m_context.Run().ApplyDefaultFlags(Pick(Param(Slot::Flags)).toUpper(), directive);
    }
    // The outside program of the E flag: found from its setting, or empty,
    // with the message and the reason reported, when it is missing (the
    // internal engine draws instead).
    QString ExternalProgram(QString (*find)(const QString&, QString*), const char* setting,
                            const QString& message) const
    {
        QString problem;
        const QString program = find(IniReadStr(QStringLiteral("main"), QString::fromLatin1(setting), QString()), &problem);
        if (program.isEmpty()) {
            m_context.Report(m_call, message);
            m_context.Report(m_call, problem);
        }
        return program;
    }

private:
    TCardContext& m_context;
    const TDirectiveCall& m_call;
    TSlot m_file;
};

// A temporary file name of the program's own, unique while it exists.
QString TemporaryName(const QString& pattern)
{
    QTemporaryFile file(TempPath(pattern));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = file.fileName();
    file.close();
    return name;
}

// ---- LOADPDF ----

// The page through Ghostscript at the resolution; its error in error.
TDecodedPicture GhostscriptPage(const QString& program, const QString& pdf, int page, int dpi, QString& error)
{
    TDecodedPicture picture;
    picture.Failure = TPictureFailure::Unreadable;
    const QString bmp = TemporaryName(QStringLiteral("pdf_XXXXXX.bmp"));
    if (bmp.isEmpty()) {
        error = QStringLiteral("Unable to create a temporary file");
        return picture;
    }
    if (PdfPageToBmp(program, pdf, page, dpi, bmp, &error)) {
        const QImage page = QImage(bmp).convertToFormat(QImage::Format_RGB32);
        if (!page.isNull()) {
            picture.Pixels = page;
            picture.Dpi = dpi;
            picture.Failure = TPictureFailure::None;
        } else {
            error = QStringLiteral("Unable to read the page Ghostscript wrote <") + bmp + QLatin1Char('>');
        }
    }
    QFile::remove(bmp);
    return picture;
}

bool CmdLoadPdf(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    context.Run().DrawnFlag = true;
    const TFileLine line(context, call, Slot::PdfFile);
    const QString name = line.FileName(true);
    if (name.isEmpty())
        return true;
    const QString file = line.Find(name, QStringLiteral("Missing PDF file <"));
    if (file.isEmpty())
        return true;
    TRect rect = line.Rectangle();
    if (rect.Right == rect.Left)
        ++rect.Right;
    if (rect.Bottom == rect.Top)
        ++rect.Bottom;
    const int page = line.Integer(Slot::Number, 1);
    const int dpi = std::max(line.Integer(Slot::Dpi, 300), 1);
    const int angle = line.Integer(Slot::Angle, 0) % 360;
    const QString program = line.Flags(QStringLiteral("LOADPDF")).contains(QLatin1Char('E'))
        ? line.ExternalProgram(GhostscriptProgram, "pdf_convert_exe",
                               QStringLiteral("Ghostscript executable path not set in Config, switching to internal engine"))
        : QString();

    // The page rendered once for the build. A page the file lacks gives an
    // empty picture (nothing drawn); one beyond the bitmap limit is refused
    // before it is rendered.
    TPictureCache& cache = TPictureCache::Shared();
    const QString key = QStringLiteral("loadpdf|%1|%2|%3|%4")
                            .arg(TPictureCache::FileKey(file, 0))
                            .arg(page)
                            .arg(dpi)
                            .arg(program.isEmpty() ? QStringLiteral("qt") : QStringLiteral("gs ") + program);
    QString error;
    const TPictureHandle picture = cache.Derived(key, [&] {
        if (program.isEmpty())
            return RenderPdfPage(file, page, dpi);
        TDecodedPicture made;
        // 0: a file qpdf cannot read, which Ghostscript may still render.
        const int pages = PdfPageCount(file);
        if (page < 1 || (pages > 0 && page > pages))
            return made;
        const QSize size = PdfPageSizeAt(file, page, dpi);
        if (size.isValid() && RefuseTooLarge(size, made))
            return made;
        return GhostscriptPage(program, file, page, dpi, error);
    });
    if (!error.isEmpty())
        context.Report(call, error);
    if (picture->Failure == TPictureFailure::TooLarge)
        context.Report(call, PictureFailureMessage(*picture, name));
    else if (!picture->Loaded())
        context.Report(call, QStringLiteral("Unable to read the PDF <") + name + QLatin1Char('>'));
    if (picture->Loaded() && !picture->Pixels.isNull()) {
        QImage source = picture->Pixels;
        TPictureHandle turned;
        if (angle != 0) {
            turned = cache.Derived(key + QStringLiteral("|turn ") + QString::number(angle), [&] {
                TDecodedPicture made;
                const bool sideways = IsSidewaysAngle(angle);
                made.Pixels = QImage(sideways ? source.height() : source.width(),
                                     sideways ? source.width() : source.height(), QImage::Format_RGB32);
                made.Pixels.fill(Qt::white);
                RotateBitmap(source, made.Pixels, false, false, angle);
                return made;
            });
            source = turned->Pixels;
        }
        TPictureOptions options = PictureOptionsOf(context);
        options.UsePlace = false;
        InitPlaceParams(options.Place);
        options.TileScale = 1;
        TImageDraw draw;
        draw.SrcRect = TRect{0, 0, source.width(), source.height()};
        draw.DestRect = rect;
        StretchOnce(cache, angle != 0 ? *turned : *picture, false, context.Surface(), options, source, draw);
        const QString drawError = DrawImage(context.Surface(), source, draw, options);
        if (!drawError.isEmpty())
            context.Report(call, drawError);
    }
    context.Run().SetDrawRect(rect);
    return true;
}

// ---- VECTOR ----

// The SVG's text with every occurrence of from (in any letter case)
// replaced by to.
QByteArray ReplacedSvg(const QByteArray& bytes, const QString& from, const QString& to)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(from, to, Qt::CaseInsensitive);
    return text.toUtf8();
}

// A name for the files this deck makes from an SVG in this build: the
// process, the deck and a digest of what the picture depends on.
QString ConvertedName(const TCardContext& context, const QString& key, const QString& extension)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return TempPath(QStringLiteral("VECTOR_%1_%2_%3%4")
                        .arg(QCoreApplication::applicationPid())
                        .arg(quintptr(&context.Run()), 0, 16)
                        .arg(QString::fromLatin1(digest))
                        .arg(extension));
}

bool CmdVector(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const TFileLine line(context, call, Slot::ImageFile);
    const QString name = line.FileName(false);
    if (name.isEmpty())
        return true;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 && name.indexOf(QLatin1Char('/'), dot) < 0 ? name.mid(dot) : QString();
    if (extension != QLatin1String(".svg")) {
        context.Report(call, QStringLiteral("Wrong extension <") + extension + QStringLiteral("> instead of <.svg>"));
        return true;
    }
    const QString file = line.Find(name, QStringLiteral("Missing image file <"));
    if (file.isEmpty())
        return true;
    const double angle = context.Evaluate(line.Pick(line.Param(Slot::Angle).toUpper()));
    const int alpha = line.Has(Slot::Alpha) ? RoundHalfEvenInt(context.Evaluate(line.Pick(line.Param(Slot::Alpha).toUpper()))) : 100;
    const QString inkscape = line.Flags(QStringLiteral("VECTOR")).contains(QLatin1Char('E'))
        ? line.ExternalProgram(InkscapeProgram, "inkscape_exe",
                               QStringLiteral("Inkscape executable path not set in Config, switching to internal engine"))
        : QString();
    const bool replace = line.Has(Slot::To);
    const QString from = replace ? line.Pick(line.Param(Slot::From)) : QString();
    const QString to = replace ? line.Pick(line.Param(Slot::To)) : QString();
    const QString fileKey = TPictureCache::FileKey(file, 0) + QLatin1Char('|')
        + (replace ? from + QLatin1Char('|') + to : QString());
    const TRect rect = line.Rectangle();
    const auto svgBytes = [&]() {
        QFile svg(file);
        const QByteArray bytes = svg.open(QIODevice::ReadOnly) ? svg.readAll() : QByteArray();
        return replace && !from.isEmpty() ? ReplacedSvg(bytes, from, to) : bytes;
    };

    if (inkscape.isEmpty()) {
        QByteArray bytes;
        QSize size;
        // The SVG's own size, measured once (kept as the size its "header"
        // gives), then the picture at the fitted size.
        const TPictureHandle measured = TPictureCache::Shared().Derived(QStringLiteral("vector size|") + fileKey, [&] {
            bytes = svgBytes();
            TDecodedPicture made;
            size = SvgPictureSize(bytes);
            if (!size.isValid())
                made.Failure = TPictureFailure::Unreadable;
            made.RefusedSize = size;
            return made;
        });
        if (!measured->Loaded()) {
            context.Report(call, QStringLiteral("Unable to read the SVG <") + name + QLatin1Char('>'));
        } else {
            size = measured->RefusedSize;
            const TRect fitted = FitRotatedRect(rect, TRect{0, 0, size.width(), size.height()}, 0);
            const TPictureHandle picture = TPictureCache::Shared().Derived(
                QStringLiteral("vector|%1|%2x%3").arg(fileKey).arg(fitted.Width()).arg(fitted.Height()), [&] {
                    if (bytes.isEmpty())
                        bytes = svgBytes();
                    return RenderSvgAt(bytes, QSize(fitted.Width(), fitted.Height()));
                });
            if (picture->Loaded()) {
                QPainter& painter = context.Painter();
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.setOpacity(std::clamp(alpha, 0, 100) / 100.0);
                painter.translate(fitted.Left + fitted.Width() / 2.0, fitted.Top + fitted.Height() / 2.0);
                painter.rotate(angle);
                painter.drawImage(QRectF(-fitted.Width() / 2.0, -fitted.Height() / 2.0, fitted.Width(), fitted.Height()),
                                  picture->Pixels);
                painter.restore();
            } else if (picture->Failure == TPictureFailure::TooLarge) {
                context.Report(call, PictureFailureMessage(*picture, name));
            } else {
                context.Report(call, QStringLiteral("Unable to read the SVG <") + name + QLatin1Char('>'));
            }
            context.Run().SetDrawRect(fitted);
        }
        run.AddUsedFile(file, QStringLiteral("VECTOR"), context.SourceLine(call));
        return true;
    }

    // Inkscape: the PNG made once per build and picture, then drawn by IMAGE.
    const bool old = IniReadBool(QStringLiteral("main"), QStringLiteral("inkscape_old"), false);
    const QString key = fileKey + QLatin1Char('|') + inkscape + (old ? QStringLiteral("|old") : QString());
    const QString png = ConvertedName(context, key, QStringLiteral(".png"));
    const bool replaced = replace && !from.isEmpty();
    const QString copy = replaced ? ConvertedName(context, key, QStringLiteral(".svg")) : file;
    if (!run.GeneratedFiles.contains(png)) {
        bool ready = true;
        if (replaced) {
            run.AddGeneratedFile(copy);
            const QByteArray bytes = svgBytes();
            ready = WriteFileReplacing(copy, [&](QIODevice& out, QString*) { return out.write(bytes) == bytes.size(); });
            if (!ready)
                context.Report(call, QStringLiteral("Unable to create <") + copy + QLatin1Char('>'));
        }
        QString error;
        if (ready && !SvgToPng(inkscape, copy, png, old, &error))
            context.Report(call, error);
        // Converted once per build: a conversion that failed is not tried
        // again on the next card, its PNG is missing.
        run.AddGeneratedFile(png);
    }
    if (QFileInfo::exists(png)) {
        const QString quote(QLatin1Char('"'));
        QString text = quote + line.Param(Slot::Range) + quote + QLatin1Char(',') + quote + png + quote;
        for (TSlot slot : {Slot::X, Slot::Y, Slot::Width, Slot::Height})
            text += QLatin1Char(',') + line.Expand(line.Param(slot));
        text += QLatin1Char(',') + FloatToDotStr(angle) + QStringLiteral(",PN,") + QString::number(alpha);
        TDirectiveCall image;
        image.Id = Cmd::IMAGE;
        image.Name = QStringLiteral("IMAGE");
        image.Params = text;
        image.LineIndex = call.LineIndex;
        image.Forced = call.Forced;
        CmdImage(context, image);
    } else {
        context.Report(call, QStringLiteral("Unable to read the SVG <") + name + QLatin1Char('>'));
    }
    run.AddUsedFile(copy, QStringLiteral("VECTOR"), context.SourceLine(call));
    return true;
}

} // namespace

void RegisterVectorHandlers(THandlerTable& table)
{
    table.Set(Cmd::LOADPDF, CmdLoadPdf,
              {Slot::PdfFile, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Number, Slot::Dpi, Slot::Angle,
               Slot::Flags});
    table.Set(Cmd::VECTOR, CmdVector,
              {Slot::Range, Slot::ImageFile, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Angle, Slot::Alpha,
               Slot::Flags, Slot::From, Slot::To});
}
