// A card kept in the form a PDF writes it: its rows are the PDF's picture
// as the PNG writer makes it, it comes back as its opaque RGB32 copy
// whatever filters its rows use, damaged rows give no picture, and a child
// process hands such cards to its parent as they are.
#include "StoreTestSupport.h"

#include "platform/CardPixels.h"
#include "platform/PngFile.h"
#include "store/CardCodec.h"
#include "store/TDMData.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A drawn card: a gradient, text-like specks and, where asked, pixels that
// are not wholly opaque.
QImage DrawnCard(int width, int height, bool seeThrough)
{
    QImage card(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            card.setPixel(x, y, qRgb((x * 37 + y * 3) & 0xFF, (x + 2 * y) & 0xFF, (y * 90 + (x % 3) * 17) & 0xFF));
    if (seeThrough)
        for (int y = 0; y < height; y += 5)
            card.setPixel((y * 7) % width, y, qPremultiply(qRgba(200, 100, 50, 120)));
    card.setDotsPerMeterX(11811);
    card.setDotsPerMeterY(11812);
    return card;
}

QByteArray Bytes(const std::vector<uchar>& stream)
{
    return QByteArray(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
}

TEST(CardPdfRows, ACardComesBackAsItsOpaqueCopyAndItsRowsAreThePdfsPicture)
{
    const struct {
        const char* What;
        QImage Card;
    } cases[] = {
        {"drawn, opaque", DrawnCard(67, 41, false)},
        {"drawn, partly transparent", DrawnCard(67, 41, true)},
        {"taller than a part of the rows", DrawnCard(9, 300, true)},
        {"one pixel wide", DrawnCard(1, 7, false)},
        {"RGB32", DrawnCard(33, 17, false).convertToFormat(QImage::Format_RGB32)},
    };
    for (const auto& c : cases) {
        const QByteArray stored = CardCodec::EncodePdfRows(c.Card);
        ASSERT_TRUE(CardCodec::IsEncoded(stored)) << c.What;
        EXPECT_EQ(CardCodec::StoredFormat(stored), QImage::Format_RGB32) << c.What;
        EXPECT_EQ(CardCodec::StoredSize(stored), c.Card.size()) << c.What;
        const QImage opaque = OpaqueRgb32(c.Card);
        EXPECT_TRUE(SamePicture(CardCodec::Decode(stored), opaque)) << c.What;
        std::vector<uchar> stream;
        ASSERT_TRUE(PngRowStream(opaque, stream)) << c.What;
        EXPECT_EQ(CardCodec::PdfRows(stored).toByteArray(), Bytes(stream)) << c.What;
    }
    // Other formats are refused; the store's other forms have no rows.
    EXPECT_TRUE(CardCodec::EncodePdfRows(QImage()).isEmpty());
    EXPECT_TRUE(CardCodec::EncodePdfRows(DrawnCard(5, 5, false).convertToFormat(QImage::Format_ARGB32)).isEmpty());
    EXPECT_TRUE(CardCodec::EncodePdfRows(DrawnCard(5, 5, false).convertToFormat(QImage::Format_Indexed8)).isEmpty());
    for (const QImage& picture : SamplePictures())
        EXPECT_TRUE(CardCodec::PdfRows(CardCodec::Encode(picture)).isEmpty()) << picture.format();
    EXPECT_TRUE(CardCodec::PdfRows(QByteArray("not a card")).isEmpty());
}

// A row of RGB bytes filtered as a PNG filter does, from the row above.
QByteArray Filtered(int filter, const QByteArray& row, const QByteArray& above)
{
    QByteArray out(1, char(filter));
    for (qsizetype i = 0; i < row.size(); ++i) {
        const int left = i >= 3 ? quint8(row[i - 3]) : 0;
        const int up = above.isEmpty() ? 0 : quint8(above[i]);
        const int upLeft = above.isEmpty() || i < 3 ? 0 : quint8(above[i - 3]);
        int predicted = 0;
        switch (filter) {
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) / 2; break;
        case 4: {
            const int p = left + up - upLeft;
            const int a = std::abs(p - left), b = std::abs(p - up), c = std::abs(p - upLeft);
            predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
            break;
        }
        default: break;
        }
        out.append(char(quint8(row[i]) - predicted));
    }
    return out;
}

QByteArray Zlib(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    packed.resize(qsizetype(size));
    return packed;
}

// The stored card with other rows behind its header.
QByteArray WithRows(const QByteArray& stored, const QByteArray& rows)
{
    return stored.left(stored.size() - CardCodec::PdfRows(stored).size()) + rows;
}

TEST(CardPdfRows, RowsOfEveryFilterAreRead)
{
    const QImage card = OpaqueRgb32(DrawnCard(13, 10, true));
    const QByteArray stored = CardCodec::EncodePdfRows(card);
    // Each row with another of the five filters, deflated by zlib.
    QByteArray raw;
    QByteArray above;
    for (int y = 0; y < card.height(); ++y) {
        QByteArray row;
        for (int x = 0; x < card.width(); ++x) {
            const QRgb pixel = card.pixel(x, y);
            row.append(char(qRed(pixel))).append(char(qGreen(pixel))).append(char(qBlue(pixel)));
        }
        raw += Filtered(y % 5, row, above);
        above = row;
    }
    EXPECT_TRUE(SamePicture(CardCodec::Decode(WithRows(stored, Zlib(raw))), card));
}

TEST(CardPdfRows, DamagedRowsGiveNoPicture)
{
    const QImage card = DrawnCard(13, 10, false);
    const QByteArray stored = CardCodec::EncodePdfRows(card);
    const QByteArray rows = CardCodec::PdfRows(stored).toByteArray();
    std::vector<uchar> stream;
    ASSERT_TRUE(PngRowStream(OpaqueRgb32(DrawnCard(13, 9, false)), stream));
    const QByteArray unknownFilter = Zlib(QByteArray(10 * 40, '\x07'));
    const struct {
        const char* What;
        QByteArray Rows;
    } cases[] = {
        {"cut short", rows.left(rows.size() / 2)},
        {"without its checksum", rows.left(rows.size() - 4)},
        {"a row too few", Bytes(stream)},
        {"a filter no PNG has", unknownFilter},
        {"no rows", QByteArray()},
        {"not deflated", QByteArray(100, 'x')},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(CardCodec::Decode(WithRows(stored, c.Rows)).isNull()) << c.What;
    // Every single byte changed in turn: no crash.
    for (qsizetype at = 0; at < stored.size(); ++at) {
        QByteArray damaged = stored;
        damaged[at] = char(damaged[at] ^ 0x5A);
        const QImage picture = CardCodec::Decode(damaged);
        if (!picture.isNull())
            EXPECT_LE(qint64(picture.width()) * picture.height(), qint64(1) << 30);
    }
}

// A child's hand-over read as soon as it ends, joining the store later: the
// cards of its slice, as they were packed; a table file that cannot be read
// is no hand-over.
TEST(CardPdfRows, AChildsCardsJoinItsParentsStoreAsTheyWerePacked)
{
    QTemporaryDir folder;
    TDMData child;
    for (int num = 3; num <= 5; ++num)
        ASSERT_TRUE(child.StoreCardBytes(num, CardCodec::EncodePdfRows(DrawnCard(8, 6 + num, false))));
    const QString cards = folder.filePath(QStringLiteral("slice2.cards"));
    ASSERT_TRUE(child.SaveTableToFile(cards));

    TDMData::THandOver handOver;
    ASSERT_TRUE(TDMData::ReadHandOver(cards, handOver));
    TDMData parent;
    EXPECT_EQ(parent.MergeTable(handOver, 4, 5), 2);
    EXPECT_FALSE(parent.HasCard(3));
    EXPECT_EQ(parent.CardBytes(4), child.CardBytes(4));
    EXPECT_EQ(CardCodec::PdfRows(parent.CardBytes(5)), CardCodec::PdfRows(child.CardBytes(5)));
    EXPECT_TRUE(SamePicture(parent.Card(5), OpaqueRgb32(DrawnCard(8, 11, false))));

    EXPECT_FALSE(TDMData::ReadHandOver(folder.filePath(QStringLiteral("none.cards")), handOver));
    const QString cut = folder.filePath(QStringLiteral("cut.cards"));
    ASSERT_TRUE(WriteTestFile(cut, ReadTestFile(cards).left(60)));
    EXPECT_FALSE(TDMData::ReadHandOver(cut, handOver));
}

} // namespace
