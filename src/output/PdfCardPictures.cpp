/*
 * Supplies a PDF with its card pictures in two steps. While the pages are drawn, StandIn gives
 * each distinct pair of picture bytes and written size a number and returns a one-row image
 * carrying it; later Make is asked by number and hands over the packed rows. Numbers are indexes
 * into m_pictures, which only grows, so they stay valid. PrepareKeys may be left out, as StandIn
 * then hashes the bytes itself. StandIn and Make change shared members without a lock, so calls to
 * them must not overlap; only hashing and MakeOne run side by side.
 */
#include "output/PdfCardPictures.h"

#include "output/PageCommands.h"
#include "output/PagePainter.h"
#include "output/TPageReport.h"
#include "platform/ParallelJobs.h"
#include "platform/PngFile.h"
#include "platform/SystemHelpers.h"
#include "store/CardCodec.h"
#include "toolkit/BytesKey.h"

#include <QBuffer>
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
    // An unknown format counts as having alphas, so transparency is not lost; MakeOne writes an
    // opaque plane if there turns out to be none.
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
            // Adding 127 rounds the division to the nearest value: black at alpha 128 becomes 127.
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
    // The number fills the bytes after the mark from the end backwards, so its lowest byte is the
    // blue of the last pixel and unused high bytes are 0.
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

void TPdfCardPictures::PrepareKeys()
{
    // Each card once, its bytes read from the store on this thread; the
    // keys side by side.
    std::vector<std::pair<QByteArray, size_t>*> entries;
    for (int page = 0; page < m_report.PageCount(); ++page) {
        for (const TPageCommand& command : m_report.Page(page)) {
            if (command.Kind != TPageCommandKind::Card)
                continue;
            const auto [at, added] = m_keys.try_emplace(command.Card);
            if (added) {
                at->second.first = m_report.CardBytes(command.Card);
                // An unordered_map does not move its elements when it rehashes, so these pointers
                // hold while more cards are added.
                entries.push_back(&at->second);
            }
        }
    }
    // Each part writes only the key of its own entry, so no lock is needed.
    RunParts(int(entries.size()), [&entries](int part) {
        auto& [bytes, key] = *entries[size_t(part)];
        key = BytesKey(bytes);
    });
}

QImage TPdfCardPictures::StandIn(int card, const QRectF& rect)
{
    const QByteArray bytes = m_report.CardBytes(card);
    QSize size;
    bool alpha = false;
    if (bytes.isEmpty() || !PictureShape(bytes, size, alpha))
        return QImage();
    size = ReducedPictureSize(size, rect, m_mostPerInch);
    // The key PrepareKeys worked out, while the store still holds the same
    // bytes for the card.
    const auto prepared = m_keys.find(card);
    // Comparing address and length avoids reading the whole picture again. The array kept in
    // m_keys holds on to its buffer, so other bytes cannot turn up at the same address.
    const size_t bytesKey = prepared != m_keys.end() && prepared->second.first.constData() == bytes.constData()
                                && prepared->second.first.size() == bytes.size()
                            ? prepared->second.second
                            : BytesKey(bytes);
    const size_t key = bytesKey ^ (size_t(size.width()) << 20) ^ size_t(size.height());
    std::vector<int>& same = m_index[key];
    // Different pictures can share a key, so the size and then the bytes themselves decide.
    for (const int number : same) {
        const TEntry& entry = m_pictures[size_t(number)];
        if (entry.Size == size && entry.Bytes == bytes)
            return entry.StandIn;
    }
    TEntry entry;
    entry.Bytes = bytes;
    entry.Size = size;
    entry.MayHaveAlpha = alpha && !m_flatten;
    // The number is the index the entry is about to take, so it must be read before push_back.
    entry.StandIn = StandInPicture(int(m_pictures.size()));
    same.push_back(int(m_pictures.size()));
    m_pictures.push_back(entry);
    return entry.StandIn;
}

bool TPdfCardPictures::Make(int number, TPdfPicture& picture)
{
    if (number < 0 || number >= Count())
        return false;
    auto ready = m_ready.find(number);
    if (ready == m_ready.end()) {
        MakeAhead(number);
        ready = m_ready.find(number);
    }
    // MakeAhead has sized m_asked by now, because only it fills m_ready. The mark keeps later runs
    // from making this picture ahead again.
    m_asked[size_t(number)] = true;
    const bool made = ready->second.has_value();
    if (made)
        picture = std::move(*ready->second);
    // Erasing the entry lets go of the packed picture; asking for the same number again makes it
    // anew.
    m_ready.erase(ready);
    return made;
}

void TPdfCardPictures::MakeAhead(int number)
{
    // The file asks for the pictures about in the order of their numbers
    // (the order the pages showed them first); a few more than there are
    // processors keep every one busy while holding only that many packed
    // pictures.
    m_asked.resize(size_t(Count()), false);
    // Four processors give up to 8 pictures at a time, the one asked for included.
    const size_t most = PartsRunSerially() ? 1 : size_t(2 * qMax(ProcessorCount(), 1));
    std::vector<int> numbers{number};
    for (int next = number + 1; next < Count() && numbers.size() < most; ++next)
        if (!m_asked[size_t(next)] && m_ready.find(next) == m_ready.end())
            numbers.push_back(next);
    std::vector<std::optional<TPdfPicture>> pictures(numbers.size());
    RunParts(int(numbers.size()), [&](int part) {
        const TSerialParts serial;
        TPdfPicture picture;
        if (MakeOne(numbers[size_t(part)], picture))
            pictures[size_t(part)] = std::move(picture);
    });
    // The map is filled only after the parts have ended, each having written its own slot.
    // Failures are stored as empty too, so Make finds an entry and returns false.
    for (size_t i = 0; i < numbers.size(); ++i)
        m_ready[numbers[i]] = std::move(pictures[i]);
}

bool TPdfCardPictures::MakeOne(int number, TPdfPicture& picture) const
{
    const TEntry& entry = m_pictures[size_t(number)];
    // An opaque card written at its own size was stored as its picture when
    // it was drawn.
    const QByteArrayView rows = CardCodec::PdfRows(entry.Bytes);
    // Stored rows can be neither rescaled nor joined by an alpha plane here, so any picture
    // needing one of these is decoded and packed below.
    if (!rows.isEmpty() && !entry.MayHaveAlpha && CardCodec::StoredSize(entry.Bytes) == entry.Size) {
        picture.Width = entry.Size.width();
        picture.Height = entry.Size.height();
        picture.Colour.assign(rows.begin(), rows.end());
        return true;
    }
    QImage card = CardCodec::Decode(entry.Bytes);
    if (card.isNull())
        return false;
    // The aspect ratio is ignored so that the result has exactly the size Width and Height report
    // for this number.
    if (card.size() != entry.Size)
        card = card.scaled(entry.Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (m_flatten && card.hasAlphaChannel())
        card = OnWhite(card);
    picture.Width = card.width();
    picture.Height = card.height();
    if (!PngRowStream(card, picture.Colour))
        return false;
    if (entry.MayHaveAlpha) {
        // MayHaveAlpha was settled from the header before decoding. If the decoded card has no
        // alpha channel, a plane of 255 still delivers the alphas that were announced.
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
