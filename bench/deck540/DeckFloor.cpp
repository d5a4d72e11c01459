// The floor of the whole-program timing: a bare QPainter program that draws
// the benchmark deck's primitives on cards of the same size (background,
// rounded panel, two texts, a circle, a picture with alpha) and writes each
// card as an RGBA PNG with the Sub filter and deflate level 1, on one
// thread. It reads the same linked rows and picture as the deck.
//
// A floor does per card only what a card needs: the fonts, the picture in
// the painter's own pixel format, the deflate state and the row and output
// buffers are made once and reused, so no card pays for memory taken anew
// (each new megabyte is page faults) or for a deflate set-up; the Sub
// filter reads the card's pixels in place (an opaque card's premultiplied
// pixels are its straight ones) instead of converting the card first.
//
//   quillor_floor <folder with cards.csv and art.png> <output folder> [zlib|isal]
//
// It ends with status 3 when asked for ISA-L without having been built with it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include "SubFilteredRows.h"

#include <zlib.h>
#ifdef QUILLOR_BENCH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 825;
constexpr int kHeight = 1125;
constexpr double kDotsPerCm = 300 / 2.54;

QRectF Cm(double x, double y, double w, double h)
{
    return QRectF(x * kDotsPerCm, y * kDotsPerCm, w * kDotsPerCm, h * kDotsPerCm);
}

// The deflate of every card: one zlib stream at level 1 with the window and
// memory zlib's defaults give (as the program's writer asks), set up once
// and reset per card; its output buffer kept too.
class TDeflater {
public:
    explicit TDeflater(bool isal) : m_isal(isal)
    {
        m_ready = deflateInit2(&m_stream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TDeflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    // The zlib stream of the bytes; empty on failure.
    QByteArrayView Deflate(unsigned char* raw, size_t size)
    {
        const size_t bound = compressBound(uLong(size)) + 1024;
        if (m_out.size() < bound)
            m_out.resize(bound);
#ifdef QUILLOR_BENCH_ISAL
        if (m_isal) {
            m_levelBuffer.resize(ISAL_DEF_LVL1_DEFAULT);
            // Every field from zero: the stateless set-up leaves the window
            // size as it finds it.
            isal_zstream stream{};
            isal_deflate_stateless_init(&stream);
            stream.hist_bits = 0;
            stream.level = 1;
            stream.level_buf = m_levelBuffer.data();
            stream.level_buf_size = uint32_t(m_levelBuffer.size());
            stream.gzip_flag = IGZIP_ZLIB;
            stream.end_of_stream = 1;
            stream.next_in = raw;
            stream.avail_in = uint32_t(size);
            stream.next_out = m_out.data();
            stream.avail_out = uint32_t(m_out.size());
            if (isal_deflate_stateless(&stream) == COMP_OK)
                return {reinterpret_cast<const char*>(m_out.data()), qsizetype(stream.total_out)};
        }
#endif
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return {};
        m_stream.next_in = raw;
        m_stream.avail_in = uInt(size);
        m_stream.next_out = m_out.data();
        m_stream.avail_out = uInt(m_out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return {};
        return {reinterpret_cast<const char*>(m_out.data()), qsizetype(m_stream.total_out)};
    }

private:
    bool m_isal = false;
    bool m_ready = false;
    z_stream m_stream{};
    std::vector<unsigned char> m_out;
#ifdef QUILLOR_BENCH_ISAL
    std::vector<uint8_t> m_levelBuffer;
#endif
};

void PutChunk(QByteArray& file, const char* type, QByteArrayView data)
{
    const quint32 length = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char(length >> shift));
    const qsizetype start = file.size();
    file.append(type, 4);
    file.append(data);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(file.constData() + start),
                                      uInt(file.size() - start)));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char(crc >> shift));
}

// The card (opaque, premultiplied) as an RGBA PNG at 300 DPI; raw and file
// are the caller's buffers, kept from card to card.
bool WriteCardPng(const QImage& card, const QString& fileName, TDeflater& deflater,
                  std::vector<unsigned char>& raw, QByteArray& file)
{
    const size_t size = SubFilterRgbaRowsInto(card, raw);
    const QByteArrayView packed = deflater.Deflate(raw.data(), size);
    if (packed.isEmpty())
        return false;
    file.resize(0); // keeps its memory for the next card
    file.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (const quint32 value : {quint32(card.width()), quint32(card.height())})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char(value >> shift));
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    PutChunk(file, "IHDR", header);
    QByteArray physical;
    const quint32 perMetre = 11811;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            physical.append(char(perMetre >> shift));
    physical.append(char(1));
    PutChunk(file, "pHYs", physical);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", QByteArrayView());
    QFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: quillor_floor <deck folder> <output folder> [zlib|isal]\n");
        return 2;
    }
    const QDir deck(arguments[1]);
    const QDir output(arguments[2]);
    const bool isal = arguments.size() > 3 && arguments[3] == QLatin1String("isal");
#ifndef QUILLOR_BENCH_ISAL
    // A figure named after ISA-L must not be zlib's.
    if (isal) {
        std::fprintf(stderr, "quillor_floor was built without ISA-L\n");
        return 3;
    }
#endif
    QFile csv(deck.filePath(QStringLiteral("cards.csv")));
    if (!csv.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    QTextStream in(&csv);
    in.readLine();
    QList<QStringList> rows;
    while (!in.atEnd()) {
        const QString row = in.readLine();
        if (!row.isEmpty())
            rows.append(row.split(QLatin1Char(',')));
    }
    // The painter draws a picture in its own pixel format without a
    // conversion per card.
    const QImage art =
        QImage(deck.filePath(QStringLiteral("art.png"))).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFont title(QStringLiteral("DejaVu Sans"));
    // Points at the cards' 300 DPI.
    title.setPixelSize(14 * 300 / 72);
    title.setBold(true);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPixelSize(10 * 300 / 72);
    QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    TDeflater deflater(isal);
    std::vector<unsigned char> raw;
    QByteArray file;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        card.fill(Qt::white);
        QPainter painter(&card);
        painter.setPen(QPen(QColor(0x20, 0x30, 0x40), 0.1 * kDotsPerCm));
        painter.setBrush(QColor(0xC0, 0xD0, 0xE0));
        painter.drawRoundedRect(Cm(0.4, 0.4, 6.185, 1.4), 30, 30, Qt::RelativeSize);
        painter.setFont(title);
        painter.setPen(QColor(0x20, 0x20, 0x20));
        painter.drawText(Cm(0.4, 0.4, 6.185, 1.4), Qt::AlignCenter, row.value(0));
        painter.drawImage(Cm(0.6, 2.0, 5.785, 3.6), art);
        painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 0.05 * kDotsPerCm));
        painter.setBrush(QColor(0xA0, 0x20, 0x20));
        painter.drawEllipse(Cm(5.2, 8.0, 1.2, 1.2));
        painter.setFont(body);
        painter.setPen(Qt::black);
        painter.drawText(Cm(0.6, 6.0, 5.785, 1.8), Qt::AlignLeft | Qt::TextWordWrap, row.value(1));
        painter.end();
        const QString name = output.filePath(QStringLiteral("card%1.png").arg(i + 1));
        if (!WriteCardPng(card, name, deflater, raw, file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
