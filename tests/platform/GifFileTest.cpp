// GIF pictures and animations: the transparent colour in the graphic-control
// extension, the loop count, frame delays; read back by Qt.
#include "PictureTestSupport.h"

#include "platform/GifFile.h"
#include "support/TestSupport.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The graphic-control extensions: flags, delay and transparent index.
struct TControl {
    // Bit 0 says that the transparent index is in use.
    int Flags;
    // In hundredths of a second.
    int Delay;
    int Index;
};

// Searches for the three bytes that open the extension instead of parsing the blocks, which is
// enough for the small files written here.
QList<TControl> Controls(const QByteArray& file)
{
    QList<TControl> controls;
    for (qsizetype at = file.indexOf("\x21\xF9\x04"); at >= 0; at = file.indexOf("\x21\xF9\x04", at + 1)) {
        // The whole extension is 8 bytes with its closing zero, so a match cut off by the end of
        // the file is not read.
        if (at + 8 > file.size())
            break;
        // The delay is stored low byte first: 0x32 0x00 is 50.
        controls.append({uchar(file[at + 3]), uchar(file[at + 4]) | uchar(file[at + 5]) << 8, uchar(file[at + 6])});
    }
    return controls;
}

TEST(GifFile, ATransparentColourGetsItsOwnEntry)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.gif"));
    const QImage picture = Stripes({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}, 9, 4);
    ASSERT_TRUE(WriteGif(picture, file, qRgb(0, 255, 0)));
    const QList<TControl> controls = Controls(ReadTestFile(file));
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls.front().Flags & 1, 1);
    const QImage back = QImage(file).convertToFormat(QImage::Format_ARGB32);
    // Column 1 is green, the colour named as transparent, while its neighbours in red and blue
    // stay opaque.
    EXPECT_EQ(qAlpha(back.pixel(1, 0)), 0);
    EXPECT_EQ(back.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(back.pixel(2, 3), qRgba(0, 0, 255, 255));

    // Without a transparent colour: no extension, every pixel kept.
    ASSERT_TRUE(WriteGif(picture, file));
    EXPECT_TRUE(Controls(ReadTestFile(file)).isEmpty());
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(GifFile, ManyColoursAndATransparentOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("many.gif"));
    QImage picture = ManyColours(40, 40, false);
    // Gives the transparent colour to one known pixel, so the check can tell it from the opaque
    // one beside it.
    picture.setPixel(3, 3, qRgb(1, 2, 3));
    ASSERT_TRUE(WriteGif(picture, file, qRgb(1, 2, 3)));
    const QImage back = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), QSize(40, 40));
    EXPECT_EQ(qAlpha(back.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(back.pixel(4, 3)), 255);
    // The transparent entry takes the last place in a map of 256 colours.
    EXPECT_EQ(Controls(ReadTestFile(file)).front().Index, 255);
}

TEST(GifFile, AnAnimationLoopsWithItsDelays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anim.gif"));
    {
        TGifAnimation animation(file, 3);
        QImage frame(12, 10, QImage::Format_RGB32);
        for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
            frame.fill(colour);
            ASSERT_TRUE(animation.AddFrame(frame, 50));
        }
        // A larger frame is cut to the first frame's size.
        ASSERT_TRUE(animation.AddFrame(QImage(20, 20, QImage::Format_RGB32), 7));
        EXPECT_FALSE(QFile::exists(file)); // written only when closed
        ASSERT_TRUE(animation.Close());
    }
    const QByteArray bytes = ReadTestFile(file);
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    const qsizetype netscape = bytes.indexOf("NETSCAPE2.0");
    ASSERT_GE(netscape, 0);
    // After the 11 letters come the block length 3, the marker 1 and the loop count 3 in two
    // bytes, low byte first. The length is given because the last byte is zero.
    EXPECT_EQ(bytes.mid(netscape + 11, 4), QByteArray("\x03\x01\x03\x00", 4));
    const QList<TControl> controls = Controls(bytes);
    ASSERT_EQ(controls.size(), 4);
    EXPECT_EQ(controls[0].Delay, 50);
    EXPECT_EQ(controls[3].Delay, 7);

    QImageReader reader(file);
    EXPECT_EQ(reader.imageCount(), 4);
    EXPECT_EQ(reader.loopCount(), 3);
    const QImage first = reader.read();
    EXPECT_EQ(first.size(), QSize(12, 10));
    // The high byte is set so that only the colour is compared, whatever alpha the reader leaves
    // there.
    EXPECT_EQ(first.pixel(5, 5) | 0xFF000000u, qRgb(255, 0, 0));
    // 50 hundredths of a second are 500 milliseconds.
    EXPECT_EQ(reader.nextImageDelay(), 500);
    // Skips the green frame, so the next two reads are the blue one and the one cut from 20 x 20.
    reader.read();
    EXPECT_EQ(reader.read().pixel(5, 5) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(reader.read().size(), QSize(12, 10));

    // No frame, no file; an unwritable place is reported.
    TGifAnimation empty(dir.filePath(QStringLiteral("empty.gif")), 0);
    // Closing without a frame is a success that writes nothing.
    EXPECT_TRUE(empty.Close());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.gif"))));
    TGifAnimation lost(dir.filePath(QStringLiteral("no/folder/a.gif")), 0);
    EXPECT_FALSE(lost.AddFrame(QImage(2, 2, QImage::Format_RGB32), 1));
    QString error;
    // The failure of the frame is not forgotten: closing fails too.
    EXPECT_FALSE(lost.Close(&error));
}

TEST(GifFile, TheFilesOwnMapServesOneMapFramesAndALoneFrame)
{
    QImage indexed(6, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // Each pixel has index 1, blue. Index 0 is in the map but not in the picture.
    indexed.fill(1);
    // A lone frame's map can become the file's map only when the animation turns out to have one
    // frame, so the last two rows differ in nothing but the frame count and expect opposite
    // results.
    const struct {
        const char* Name;
        bool OneMap;
        bool LoneFrameMapIsGlobal;
        int Frames;
        bool FileMap; // the screen carries the map, the first frame none
    } cases[] = {
        {"own maps", false, false, 2, false},
        {"one map", true, false, 2, true},
        {"a lone frame", false, true, 1, true},
        {"two frames that might have been alone", false, true, 2, false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("maps.gif"));
        TGifAnimation animation(file, TGifAnimationOptions{0, c.OneMap, c.LoneFrameMapIsGlobal});
        // The first frame names index 0 as transparent, the others pass -1 for none.
        for (int k = 0; k < c.Frames; ++k)
            ASSERT_TRUE(animation.AddIndexedFrame(indexed, 20, k == 0 ? 0 : -1)) << c.Name;
        ASSERT_TRUE(animation.Close()) << c.Name;
        const QByteArray bytes = ReadTestFile(file);
        // Byte 10 follows the 6 letters of the signature and 4 bytes of size. Its top bit says
        // that a map for the whole file comes next.
        EXPECT_EQ(bool(uchar(bytes[10]) & 0x80), c.FileMap) << c.Name;
        // The header, the file's map of 256 colours, the NETSCAPE2.0 block
        // and the first frame's control come before its descriptor.
        const qsizetype descriptor = 13 + (c.FileMap ? 3 * 256 : 0) + 19 + 8;
        // With a file map the descriptor is at 13 + 768 + 19 + 8 = 808, without one at 40. The
        // byte 2C opens it.
        ASSERT_EQ(bytes[descriptor], '\x2C') << c.Name;
        // The opening byte and four numbers of two bytes precede these flags, whose top bit
        // announces a map of the frame's own. Exactly one of the two maps must be there.
        EXPECT_EQ(bool(uchar(bytes[descriptor + 9]) & 0x80), !c.FileMap) << c.Name;
        EXPECT_EQ(Controls(bytes).size(), c.Frames) << c.Name;
        EXPECT_EQ(Controls(bytes).front().Flags & 1, 1) << "the first frame shows index 0 transparent";
        QImageReader reader(file);
        EXPECT_EQ(reader.imageCount(), c.Frames) << c.Name;
        const QImage first = reader.read().convertToFormat(QImage::Format_ARGB32);
        // qRgb has full alpha, so this also shows that marking index 0 as transparent left the
        // blue pixels opaque.
        EXPECT_EQ(first.pixel(2, 2), qRgb(0, 0, 255)) << c.Name;
    }
}

} // namespace
