// The floor of the whole-program timing: a bare QPainter program that draws
// the benchmark deck's primitives on cards of the same size (background,
// rounded panel, two texts, a circle, a picture with alpha) and writes each
// card as an RGBA PNG with the Sub filter and deflate level 1, on one
// thread. It reads the same linked rows and picture as the deck.
//
//   quillor_floor <folder with cards.csv and art.png> <output folder> [zlib|isal]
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

void PutChunk(QByteArray& file, const char* type, const QByteArray& data)
{
    const quint32 length = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char(length >> shift));
    QByteArray body(type, 4);
    body += data;
    file += body;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.append(char(crc >> shift));
}

QByteArray Deflate(const std::vector<unsigned char>& raw, bool isal)
{
    std::vector<unsigned char> out(compressBound(uLong(raw.size())) + 1024);
#ifdef QUILLOR_BENCH_ISAL
    if (isal) {
        static std::vector<unsigned char> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
        isal_zstream stream;
        isal_deflate_stateless_init(&stream);
        stream.level = 1;
        stream.level_buf = levelBuffer.data();
        stream.level_buf_size = uint32_t(levelBuffer.size());
        stream.gzip_flag = IGZIP_ZLIB;
        stream.end_of_stream = 1;
        stream.next_in = const_cast<unsigned char*>(raw.data());
        stream.avail_in = uint32_t(raw.size());
        stream.next_out = out.data();
        stream.avail_out = uint32_t(out.size());
        if (isal_deflate_stateless(&stream) == COMP_OK)
            return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(stream.total_out));
    }
#else
    (void)isal;
#endif
    uLongf size = uLongf(out.size());
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 1);
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(size));
}

bool WriteCardPng(const QImage& card, const QString& fileName, bool isal)
{
    const std::vector<unsigned char> raw = SubFilteredRgbaRows(card);
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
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
    PutChunk(file, "IDAT", Deflate(raw, isal));
    PutChunk(file, "IEND", QByteArray());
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
    const QImage art(deck.filePath(QStringLiteral("art.png")));
    QFont title(QStringLiteral("DejaVu Sans"));
    // Points at the cards' 300 DPI.
    title.setPixelSize(14 * 300 / 72);
    title.setBold(true);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPixelSize(10 * 300 / 72);
    QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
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
        if (!WriteCardPng(card, name, isal)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
