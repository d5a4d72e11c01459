// The store's form of 32-bit pictures: bytes of the previous form still
// read, pictures of every shape back exactly, the same bytes on any number
// of processors.
#include "StoreTestSupport.h"

#include "platform/ParallelJobs.h"
#include "store/CardCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The picture whose bytes in the previous form are below: flat stretches,
// small steps, middling ones and jumps, and alpha other than opaque in its
// second band only.
QImage CodecFormPreviousPicture()
{
    QImage picture(19, 256, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = y >= 200 && (x + y) % 7 == 0 ? 90 : 255;
            const QRgb colour = y % 40 < 20 ? qRgb(200, 190, 180)
                : x < 8                     ? qRgb(100 + y % 3, 120 + x, 140 - y % 2)
                : x < 14                    ? qRgb(60 + 9 * x, 70 - 5 * y % 30, 80 + 11 * x)
                                            : qRgb((x * 97 + y * 31) & 0xFF, (x * y) & 0xFF, y & 0xFF);
            picture.setPixel(x, y, qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    return picture;
}

// Made by the store before its present form (magic QLC2).
const char* const kCodecFormPreviousBytes =
    "UUxDMgEFAgATAAAAAAEAAMQOAADEDgAAAAAAAAE0CQAAAooSAAAotS/9YL4ahSMA1mBrQhBzkw4FHuhHEVK88YUUGC3b1t7PPyQB"
    "CG6+cdiHcsEwKUeD+H0GPOIMwUjNMb6acwuBGPwaFfdob6uWqMGeMJBMAVcAXgBbAJ/OXTVl1lbSB/zLclFN4jun13xe0CazaTlj"
    "fCdd5a97bsR3AvQiG/9yle8d8V1mvgVtEEpXvqN8h/FLIjfps2ntAD/AS4JvSAVicB6jCsvoADrAGjJWHron/ovPh29IjgXnMaZg"
    "GR2GPPh28UHY92EL0K/w6XypIQ8m9ZcyUb12vii9DTJrk/Nd1HwLNqmZbFqa8SxmFfg8RCR8QyKhwXmMKFhGhyr2PVCFBuUmMCnQ"
    "DnwI4UnTauGb2hUfAwkbofWNwOfg4o/WN2CNWr7oMPNtil8SWU88INd8Jago4vLOtyH8ERpWoEzwSTh8Q/BD07c9EXwIKXw6j46a"
    "T05BQKBNZtPyBr00Q0bjBb8kijoFmK1htobZGmZrmK1htobZGmZrmIZpmEMuGYHSD9/NR/JlVM3IHr6jnLVj2qQOf/fFZ3BDSI4W"
    "3yV+qMS3xjd5sasunbEatcX3BdokDH9XS6JrPhdZgYmosWElbVLZOMEFhhCGHMNuEkAQYTIEIYhCyhAFGaGZYEYCkTBBWpLWM/jg"
    "fYDgg5QLRB+kLhA9IHWD6IHUDQIPpG8QPJC+gOALkEuRfGzirmiEq0hab5CK2fdsB/I6kwxSFHFwFOKE8gduA/EQ1SdBWMDDXJ7D"
    "NWTwRqUskQPSDCcGBebILJZIWYZmQBjDTxGar3CA8uazxzG49kvaHqRs/UNvny77K2wNa1GggNtOos99Jp4lCmQLJ6yJKBDtjfQi"
    "VxBRPTpDbHJdOdUHqWGBjK20aeuXAXsTxhuWWfrge1sCgmTkO+M/TE4D5Qu4AlRPMw7eK9vQsFH+WtNjZ63ocagt1m3KudFgEUv3"
    "ceFOeUeUCBdjpIsFXPBPrb7MdNBhAmW1ELWt5oWc1kKiRpEYI8YtRuw7sk29dQh2YgRgw+sRPxQQrawbn7CvaDp7KJIekr3jnspw"
    "jFHYWA8E/lsijYXYklDNoh7phIGeSgh0XlInShgm/UopefVJvHKNDBVTSW3bR0ytKo6pIEzKcKzANOokH6qb/CCSlVyQGvAs2lLp"
    "P7eNozjUj6EE8tGWdG4cvupicCM4HLmaZQvkvDVbfMmRQACjsG6AqdzBkgXTxJqgHDhAF2JkTwNrtcTBTLPOHnXCjxD3Qt9pJUxl"
    "IhW0HHQYbs6lIdoLHIAwCmYpT8O7cSyoBE+n5YzYCZu+tDeYjz5FMZUAs18iDA8ti9bTpOITx03wgfng96V83kfzekBAPkNiplIS"
    "Ege9JPzSGCSghcHOfVOzYGk8zCdWek6k06W7uyFSEaMUtU1Qm/IB4A6a/oH5AKGfmIhx2+ssgxqKhVHSya2UkkctdGegY8ggrEo2"
    "ze7qDbWrPJWM8CQJ77baVJTZLRvJpfwwovFd4HsQgaMc2TQP1+YHsqjQR+liHUUvXWYpT8OcRUZs9QE=";

// A smooth, noisy picture like a photograph: slow waves of colour with a
// little grain, so that few pixels are predicted exactly; with alpha, a
// soft edge on the right.
QImage CodecFormPhotograph(int width, int height, QImage::Format format, quint32 seed = 7)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) - 4;
            const double wave = std::sin(x * 0.05 + y * 0.031) + std::cos(y * 0.047 - x * 0.013);
            const int red = qBound(0, int(128 + 60 * wave) + grain, 255);
            const int green = qBound(0, int(110 + 50 * std::sin(y * 0.02)) + grain / 2, 255);
            const int blue = qBound(0, int(90 + 40 * wave) + x % 7 - grain, 255);
            const int alpha = qBound(0, 255 - 3 * qMax(0, x - width + 40), 255);
            picture.setPixel(x, y, qRgba(red, green, blue, alpha));
        }
    }
    return picture.convertToFormat(format);
}

} // namespace

TEST(CardCodecForm, PicturesOfThePreviousFormAreStillRead)
{
    const QByteArray bytes = QByteArray::fromBase64(kCodecFormPreviousBytes);
    ASSERT_TRUE(bytes.startsWith("QLC2"));
    EXPECT_TRUE(CardCodec::IsEncoded(bytes));
    const QImage expected = CodecFormPreviousPicture();
    EXPECT_TRUE(SamePicture(CardCodec::Decode(bytes), expected));
    // Packed again, in today's form, the same picture.
    const QByteArray today = CardCodec::Encode(expected);
    EXPECT_TRUE(today.startsWith("QLC3"));
    EXPECT_TRUE(SamePicture(CardCodec::Decode(today), expected));
    // Damage in the previous form: no crash, a picture only of its size.
    for (qsizetype at = 0; at < bytes.size(); at += 3) {
        QByteArray damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x44);
        const QImage back = CardCodec::Decode(damaged);
        EXPECT_TRUE(back.isNull() || back.size() == expected.size()) << at;
    }
}

TEST(CardCodecForm, PicturesOfEveryShapeComeBackExactly)
{
    // Widths around the blocks of sixteen pixels the coder takes at once,
    // one-pixel rows and columns, each 32-bit format.
    std::vector<int> widths;
    for (int width = 1; width <= 17; ++width)
        widths.push_back(width);
    for (const int width : {31, 32, 33, 47, 48, 49, 100})
        widths.push_back(width);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                        QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888}) {
        for (const int width : widths) {
            for (const int height : {1, 2, 5}) {
                const QImage picture = CodecFormPhotograph(width, height, format, quint32(width * 31 + height));
                EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(picture)), picture))
                    << format << " " << width << "x" << height;
            }
        }
    }
    // A tall one in several bands, and one whose rows repeat, wholly or in
    // part.
    const QImage tall = CodecFormPhotograph(45, 700, QImage::Format_ARGB32);
    EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(tall)), tall));
    QImage repeated = CodecFormPhotograph(70, 300, QImage::Format_RGB32);
    for (int y = 1; y < repeated.height(); ++y) {
        if (y % 9 < 5)
            std::memcpy(repeated.scanLine(y), repeated.constScanLine(y - 1), size_t(repeated.bytesPerLine()));
        else if (y % 13 == 0)
            std::memcpy(repeated.scanLine(y), repeated.constScanLine(y - 1), 4 * 35);
    }
    EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(repeated)), repeated));
}

TEST(CardCodecForm, ExactStretchesOfEveryLengthAcrossRows)
{
    // Single changed pixels whose distances straddle the counts that take
    // one, two and three bytes; stretches run on over row ends.
    for (const int width : {16, 255, 300}) {
        QImage picture(width, 40, QImage::Format_RGB32);
        picture.fill(qRgb(90, 100, 110));
        int at = 0;
        int step = 0;
        for (const int distance : {0, 1, 253, 254, 255, 256, 257, 509, 510, 511, 765, 1000}) {
            at += distance + 1;
            if (at >= width * picture.height())
                break;
            // A jump of every size in turn: small, middling, large.
            const int change = (step++ % 3) * 60 + 1;
            picture.setPixel(at % width, at / width, qRgb(90 + change, 100, 110 - change / 2));
        }
        EXPECT_TRUE(SamePicture(CardCodec::Decode(CardCodec::Encode(picture)), picture)) << width;
    }
}

TEST(CardCodecForm, TheSameBytesOnOneProcessorOrMany)
{
    // Eight bands, with and without alpha.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const QImage card = CodecFormPhotograph(200, 1039, format);
        const QByteArray shared = CardCodec::Encode(card);
        QByteArray serial;
        QImage back;
        {
            const TSerialParts oneThread;
            serial = CardCodec::Encode(card);
            back = CardCodec::Decode(shared);
        }
        EXPECT_EQ(serial, shared) << format;
        EXPECT_TRUE(SamePicture(back, card)) << format;
        EXPECT_TRUE(SamePicture(CardCodec::Decode(shared), card)) << format;
    }
}

TEST(CardCodecForm, DamageInEveryByteGivesNoPictureOrOneOfItsSize)
{
    const QImage picture = CodecFormPhotograph(23, 300, QImage::Format_ARGB32);
    const QByteArray packed = CardCodec::Encode(picture);
    for (qsizetype at = 0; at < packed.size(); ++at) {
        for (const char flip : {char(0x01), char(0x80)}) {
            QByteArray damaged = packed;
            damaged[at] = char(damaged[at] ^ flip);
            const QImage back = CardCodec::Decode(damaged);
            EXPECT_TRUE(back.isNull() || back.size() == picture.size()) << at;
        }
    }
    for (const qsizetype length : {qsizetype(30), packed.size() / 3, packed.size() - 1})
        EXPECT_TRUE(CardCodec::Decode(packed.left(length)).isNull()) << length;
}
