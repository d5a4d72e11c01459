// The animated GIF's bytes for each choice of its dialog, pinned: cards of
// more colours than a frame's map holds, a white that is made transparent,
// one map for every frame, a lone frame whose map is the file's.
#include "engine/BuildSupport.h"
#include "output/AnimatedGif.h"

#include <QCryptographicHash>

namespace {

// At 60 DPI a side of 2 cm is about 47 pixels (2 / 2.54 * 60 = 47.2), which gives each blend room
// for more shades than the 256 entries of a GIF map. The white ellipse gives the transparent
// choice pixels to act on.
const QString kShadedDeck = QStringLiteral(
    "CARDS=3\nCARDSIZE=2,2\nDPI=60\nBORDER=NONE\n"
    "RECTANGLE=1-3,0,0,2,2,#FF0000#0000FF@45|#00FF00#FFFF00@0|#000000#FFFFFF@90,"
    "#FF0000#0000FF@45|#00FF00#FFFF00@0|#000000#FFFFFF@90\n"
    "ELLIPSE=1-3,0.5,0.5,1,1,#FFFFFF,#FFFFFF\n");

class AnimatedGifBytes : public BuildRun {};

TEST_F(AnimatedGifBytes, EachChoiceWritesTheBytesItAlwaysWrote)
{
    Build(kShadedDeck);
    // The packed frames case expects the digest of the plain one: Packed must leave a file of
    // several frames unchanged. Only the lone frame, card 2, has its own digest for that choice.
    const struct {
        const char* Name;
        bool Transparent;
        bool SinglePalette;
        bool Packed;
        int First;
        int Last;
        const char* Sha256; // of the file
    } cases[] = {
        {"plain", false, false, false, 1, 3,
         "6a4161fee347b25491c58319e6a59bffa9993e92274a2112258972ff3842860a"},
        {"transparent white", true, false, false, 1, 3,
         "a7c35cdf1d46f5f1c10436b0ccec06f7cb5750578db537b20493d3d16c2efdeb"},
        {"one map", false, true, false, 1, 3,
         "968f1d32694a078f80977c03fab9564bf4862819759bd71d38de7090d53b7b05"},
        {"one map, transparent", true, true, false, 1, 3,
         "8ce419989748af8d60d29ef11cfddf10520395769d1d2fcf605997cd35f639f4"},
        {"packed lone frame", false, false, true, 2, 2,
         "6410cf548223752c23e030bda399636b33d90b71d1c13bfe82fc3e943a057bb2"},
        {"packed frames", false, false, true, 1, 3,
         "6a4161fee347b25491c58319e6a59bffa9993e92274a2112258972ff3842860a"},
    };
    for (const auto& c : cases) {
        // The deck keeps its range between passes, so both ends are set each time: after the lone
        // frame 2 to 2 the next case needs 1 to 3 again.
        deck.SetRangeStart(c.First);
        deck.SetRangeEnd(c.Last);
        TAnimatedGifOptions options;
        // GIF counts delays in hundredths of a second, so 370 ms becomes 37 with nothing rounded.
        // It is part of the pinned bytes.
        options.DelayMs = 370;
        options.Transparent = c.Transparent;
        options.SinglePalette = c.SinglePalette;
        options.Packed = c.Packed;
        const QString file = folder.filePath(QStringLiteral("deck.gif"));
        ASSERT_TRUE(SaveAnimatedGif(deck, file, options)) << c.Name;
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // toHex gives lower-case digits, so the table's digests must be lower case too.
        const QByteArray sha = QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(sha.toStdString(), c.Sha256) << c.Name;
    }
}

} // namespace
