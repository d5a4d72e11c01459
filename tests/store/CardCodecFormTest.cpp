// The store's form of 32-bit pictures: bytes of the previous form still
// read, pictures of every shape back exactly, the same bytes on any number
// of processors.
#include "StoreTestSupport.h"

#include "platform/ParallelJobs.h"
#include "store/CardCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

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

// The same picture in the form before today's (magic QLC3) as the store
// wrote it with its earlier zstd settings: bytes tables may hold.
const char* const kCodecFormEarlierBytes =
    "UUxDMwEFAgATAAAAAAEAAMQOAADEDgAAAAAAAAEEBAAAAQQAAKcHAAAAAAAAAgUEAAADBAAADgcAAIAJAACiAAAAKLUv/WAJB8UE"
    "AMIHDBLApdABP/D//x+46///v3JRSArbbLPNbLPN2myzzQYfttlmm9lmm60Yh8022ywwBj8g8PU4RPjGNfbgG9fYg29cMb9RqwQg"
    "7MFuXGMPvnGNPVgDuhdWGYhwjT34xjX2wTeusQd7TAjfuMYefGM19uAbVzRv1CoBCHuwG9fYg29cYw++sadg4hrz4BvX2INvXGMP"
    "9jgiFgEAACi1L/1gBAdlCADSzhcL4OlgzF4UgZuUS5t32+7u7u5u27f3ttt2O7QfxKEVyB2HViDr0CAOrUDWoUEcWoGsQ4M4dMeh"
    "QRxagaxDgzi0AlmHBnFoBbIO3RHIOjSIQyuQdWgQh1Yg69AgDq1A7oCoqEBeaw6wM5J0EmCAOAmDcCZSghobLS2PgkqWMVn7xRCo"
    "xzsBLg8CsVv2/uk53H5j8TeKOfJIGBv7zSfb8YgA6Z3mtt+ri+UZNuwIJtZXzIyBtpsTgDBOhuxOA7MjHSHcrLRakgMSEHWUxJXF"
    "1gwnMkYBoqfTUlGxbtdO27mfIpGs1FtabR1n4tjXewYDOaxGcpjT5qea4nVknPpeT2Qgx9RgjnI+rXwHHAQAACi1L/1gtQ2VIAC2"
    "r5pA0N6kAwQfk7n33g+3gzR1JqIeJX8IH8ggQGgqkRR36Aa53Sou//GBq0MekZiYJcx9jYBR20SLcieZJG07cL6YUpIAhQCJACl4"
    "zWweqwKb+w4nsPzgRthgfz8QjsYAIJGjOyOyiChjhMKiC37wHGmjqhkUpVo9iF3kNyyBiT9eS830uF4KfjObJ2yDHeYJgPq8Uhvz"
    "5nhP2H/AZ/tub45nNi1o50seA3stn9K5ZjY5dmevpYlDgFbphG2wuccustfw01KpZfIgQA2DpBE5uhM0pYQZI5QOFTYB2Ty24819"
    "H6M7v3v8hdfH/tVWdLu9ucd/vUt+QZ6iO3tXa7dWv7VdZK/hNbP53d7/dm/Ya/nBQUFEhgooR3daMFGxMkJpqloNEBoSCE0zrNSN"
    "BDWgWi3p7jjfzOYJO9wOkX/B3WBzHJ/EDd61cTmeANcTHzfKL5QM9Hml9r4PtsE+bxfZC8zbnZ9isWY2G/LCj1fDoXiX/JLs43qX"
    "k+39uEqadPjSo4KEINUGRYqkGlRURHVP9FEKLvf4lnCFLuSSWhaTGhDe7lu2i/xmfTObhy6iD6/EZb2WH4w39/Vafjy4x3+76Jjx"
    "04KCmhga8EX3w5BeGQqhBVSr74amz9udc6SJ/Etqa/gttZ+fYvPNRKpEekaR2hC1ao+e9nD7Wxf5F/xk7HmxqHmX/GasLJnO+6ax"
    "h3sa+7hvqT3u477L+MDmyMT9BT8EF9PZ4KdY18zmaX8DR5ICFl4WCFlRdaBCDlR5sqRJUt4h+7gn7HEfXPLo/bgv2g324/6SGhBs"
    "Lu4vK9zjjexT8JvZNMG1cClI9gGAzKhRrUKGMRmRFiTJMAbAAgnEZqwDESAQRGEMEUQIIYQpZyNJCukOJ3i8oJ4BAQawFOqKT8WA"
    "43TrjsNRbF9a8injX755mv87vwDX3oaP8zw+y+yd1oK0LaSQQx2MyTZOLdF0FYRr6XC8vy4QgZCSZsuc8c6MLyb+psQlyHJpTB8y"
    "SekhrCJAeaCAU1/eymzPIz4lbT+Yy3blOpUP+pe+sBF4/YSDYugsxGcvEksdoMcqguR+i0wkvxXngWulInw6mJ1c8mBr+J+O+CkW"
    "vRtfD0sTd71TJMbYXFFd0H4k1cZSnYUQxbfo0Lj07eQeHBPa3gF+MrLPQuEXiSDeW9RpAEESTIwwRbl7kkigjXqKAihRLFCsZ2CR"
    "r+QdXQ+IA+bpy25vUEVPMgvnzcDdGDoyBP9kiwxohnxeMrMwAIfXkS6osOEFRYkYbFKDVs5AZM1ahunEwpPvgbwPsmjFYrCXF5k0"
    "BbIOtbIFdHt9ZgnhXeAptrC8sVTchHZ1MwSdLxG1Ea+vzavnhcTzhY1vdTN9VYW7wa7CYr7K9gQJ8BJ6NLWwdu59RAAAACi1L/1g"
    "gAjVAQAgAABbpXCo4Mfg1xIYjqQk/cb+/78Bqi9xZGouewlIk5wb9FCWcbzLmsN1WXO8i2mOo04OJW2yqrVS";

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

// Every step-th byte of bytes changed in turn by flip: no crash, and a
// picture only of the size packed.
void CodecFormExpectDamageTolerated(const QByteArray& bytes, QSize size, int step, char flip)
{
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        QByteArray damaged = bytes;
        damaged[at] = char(damaged[at] ^ flip);
        const QImage back = CardCodec::Decode(damaged);
        EXPECT_TRUE(back.isNull() || back.size() == size) << at;
    }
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
    EXPECT_TRUE(today.startsWith("QLC4"));
    EXPECT_TRUE(SamePicture(CardCodec::Decode(today), expected));
    // Damage in the previous form: no crash, a picture only of its size.
    CodecFormExpectDamageTolerated(bytes, expected.size(), 3, 0x44);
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
        const QByteArray opaqueShared = CardCodec::EncodeOpaque(card);
        const TSerialParts oneThread;
        EXPECT_EQ(CardCodec::EncodeOpaque(card), opaqueShared) << format;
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

namespace {

// Encode with at most the given vector instructions while it lives.
class CodecFormVectors {
public:
    explicit CodecFormVectors(CardCodec::TVectors widest) { CardCodec::UseVectors(widest); }
    ~CodecFormVectors() { CardCodec::UseVectors(CardCodec::TVectors::Widest); }
    CodecFormVectors(const CodecFormVectors&) = delete;
    CodecFormVectors& operator=(const CodecFormVectors&) = delete;
};

// Flat stretches with single pixels changed by small, middling and large
// steps at distances that put the first changed pixel of a block of 32
// after more than 255 exact ones, at every place in the block, and at
// the last pixels of rows.
QImage CodecFormSparseChanges(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    picture.fill(qRgba(90, 100, 110, 255));
    int at = 0;
    for (int step = 0; at < width * height; ++step) {
        const int change = (step % 3) * 60 + 1;
        const int alpha = format == QImage::Format_RGB32 || step % 5 != 0 ? 255 : 200;
        // Every seventh a grey step, with a tint of up to four and more.
        const int tint = step % 7 == 6 ? step % 11 - 5 : 0;
        if (step % 7 == 6)
            picture.setPixel(at % width, at / width, qRgba(90 + 40 + tint, 100 + 40, 110 + 40 - tint, alpha));
        else
            picture.setPixel(at % width, at / width, qRgba(90 + change, 100 - step % 4, 110 - change / 2, alpha));
        at += step % 4 == 0 ? 290 + step % 37 : 1 + step % 33;
    }
    return picture;
}

} // namespace

TEST(CardCodecForm, PicturesPackedWithTheEarlierSettingsAreStillRead)
{
    const QByteArray bytes = QByteArray::fromBase64(kCodecFormEarlierBytes);
    ASSERT_TRUE(bytes.startsWith("QLC3"));
    const QImage expected = CodecFormPreviousPicture();
    EXPECT_TRUE(SamePicture(CardCodec::Decode(bytes), expected));
    CodecFormExpectDamageTolerated(bytes, expected.size(), 2, 0x24);
    for (const qsizetype length : {qsizetype(40), bytes.size() / 2, bytes.size() - 1})
        EXPECT_TRUE(CardCodec::Decode(bytes.left(length)).isNull()) << length;
}

namespace {

// Widths around the blocks of 16, 32 and 64 pixels, one row and several
// bands, photographs and flat pictures with sparse changes.
std::vector<QImage> CodecFormVectorPictures()
{
    std::vector<QImage> pictures;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        for (const int width : {31, 32, 33, 34, 48, 63, 64, 65, 66, 96, 97, 128, 129, 161, 300}) {
            for (const int height : {1, 3, 260}) {
                pictures.push_back(CodecFormPhotograph(width, height, format, quint32(width + height)));
                pictures.push_back(CodecFormSparseChanges(width, height, format));
            }
        }
    }
    return pictures;
}

} // namespace

TEST(CardCodecForm, TheSameBytesWithNarrowOrWideVectors)
{
    const std::vector<QImage> pictures = CodecFormVectorPictures();
    for (const QImage& picture : pictures) {
        const QByteArray wide = CardCodec::Encode(picture);
        QByteArray narrow;
        {
            const CodecFormVectors narrower(CardCodec::TVectors::Narrow);
            narrow = CardCodec::Encode(picture);
        }
        EXPECT_EQ(narrow, wide) << picture.format() << " " << picture.width() << "x" << picture.height();
        EXPECT_TRUE(SamePicture(CardCodec::Decode(wide), picture))
            << picture.format() << " " << picture.width() << "x" << picture.height();
    }
}

TEST(CardCodecForm, TheSameBytesOnEveryVectorPath)
{
    // Each path the processor has against the narrowest: the block writers
    // of each width gather the same bytes, counts longer than a byte and
    // escapes at every place of a block included.
    const std::vector<QImage> pictures = CodecFormVectorPictures();
    std::vector<QByteArray> narrow;
    {
        const CodecFormVectors narrowest(CardCodec::TVectors::Narrow);
        for (const QImage& picture : pictures)
            narrow.push_back(CardCodec::Encode(picture));
    }
    // On one thread the bands are coded one behind the other instead of
    // apart and joined: the same bytes on every path there too.
    for (const bool oneThread : {false, true}) {
        std::optional<TSerialParts> serial;
        if (oneThread)
            serial.emplace();
        for (const CardCodec::TVectors widest :
             {CardCodec::TVectors::Narrow, CardCodec::TVectors::Wide, CardCodec::TVectors::Widest}) {
            const CodecFormVectors vectors(widest);
            for (size_t i = 0; i < pictures.size(); ++i) {
                const QImage& picture = pictures[i];
                EXPECT_EQ(CardCodec::Encode(picture), narrow[i]) << oneThread << " " << int(widest) << " "
                                                                 << picture.format() << " " << picture.width()
                                                                 << "x" << picture.height();
            }
        }
    }
}
