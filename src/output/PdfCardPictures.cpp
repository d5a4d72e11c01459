#include "output/PdfCardPictures.h"

#include "output/PagePainter.h"
#include "output/TPageReport.h"
#include "platform/PngFile.h"
#include "store/CardCodec.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

namespace {

bool FormatHasAlpha(QImage::Format format)
{
    return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// The size and whether the picture may have alphas, from the store's header
// or, for a picture file another program put in the store, from the file's.
bool PictureShape(const QByteArray& bytes, QSize& size, bool& alpha)
{
    const QImage::Format format = CardCodec::StoredFormat(bytes);
    if (format != QImage::Format_Invalid) {
        size = CardCodec::StoredSize(bytes);
        alpha = FormatHasAlpha(format);
        return size.isValid();
    }
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    size = reader.size();
    alpha = reader.imageFormat() == QImage::Format_Invalid || FormatHasAlpha(reader.imageFormat());
    return size.isValid();
}

// The picture's colours laid on white.
QImage OnWhite(const QImage& picture)
{
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < flat.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int a = qAlpha(row[x]);
            const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            row[x] = qRgb(over(qRed(row[x])), over(qGreen(row[x])), over(qBlue(row[x])));
        }
    }
    return flat;
}

QImage Alphas(const QImage& picture)
{
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    QImage alphas(straight.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        uchar* out = alphas.scanLine(y);
        for (int x = 0; x < straight.width(); ++x)
            out[x] = uchar(qAlpha(in[x]));
    }
    return alphas;
}

QImage StandInPicture(int number)
{
    QImage standIn(kPdfStandInWidth, 1, QImage::Format_RGB32);
    unsigned char rgb[3 * kPdfStandInWidth];
    for (size_t i = 0; i < sizeof kPdfStandInMark; ++i)
        rgb[i] = kPdfStandInMark[i];
    quint64 value = quint64(number);
    for (size_t i = sizeof rgb; i-- > sizeof kPdfStandInMark;) {
        rgb[i] = uchar(value & 0xFF);
        value >>= 8;
    }
    for (int x = 0; x < kPdfStandInWidth; ++x)
        standIn.setPixel(x, 0, qRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]));
    return standIn;
}

} // namespace

TPdfCardPictures::TPdfCardPictures(const TPageReport& report, double mostPerInch, bool flatten)
    : m_report(report), m_mostPerInch(mostPerInch), m_flatten(flatten)
{
}

QImage TPdfCardPictures::StandIn(int card, const QRectF& rect)
{
    const QByteArray bytes = m_report.CardBytes(card);
    QSize size;
    bool alpha = false;
    if (bytes.isEmpty() || !PictureShape(bytes, size, alpha))
        return QImage();
    size = ReducedPictureSize(size, rect, m_mostPerInch);
    const size_t key = size_t(qHash(bytes)) ^ (size_t(size.width()) << 20) ^ size_t(size.height());
    std::vector<int>& same = m_index[key];
    for (const int number : same) {
        const TEntry& entry = m_pictures[size_t(number)];
        if (entry.Size == size && entry.Bytes == bytes)
            return entry.StandIn;
    }
    TEntry entry;
    entry.Bytes = bytes;
    entry.Size = size;
    entry.MayHaveAlpha = alpha && !m_flatten;
    entry.StandIn = StandInPicture(int(m_pictures.size()));
    same.push_back(int(m_pictures.size()));
    m_pictures.push_back(entry);
    return entry.StandIn;
}

bool TPdfCardPictures::Make(int number, TPdfPicture& picture)
{
    if (number < 0 || number >= Count())
        return false;
    const TEntry& entry = m_pictures[size_t(number)];
    QImage card = CardCodec::Decode(entry.Bytes);
    if (card.isNull())
        return false;
    if (card.size() != entry.Size)
        card = card.scaled(entry.Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (m_flatten && card.hasAlphaChannel())
        card = OnWhite(card);
    picture.Width = card.width();
    picture.Height = card.height();
    if (!PngRowStream(card, picture.Colour))
        return false;
    if (entry.MayHaveAlpha) {
        const QImage alphas = card.hasAlphaChannel() ? Alphas(card) : [&] {
            QImage opaque(card.size(), QImage::Format_Grayscale8);
            opaque.fill(255);
            return opaque;
        }();
        if (!PngRowStream(alphas, picture.Alpha))
            return false;
    }
    return true;
}
