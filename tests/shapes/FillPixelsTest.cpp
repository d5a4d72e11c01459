// The exact pixels of every fill kind, held by a digest per case: a faster
// painter must leave each card exactly as it was. The image holds a disc of
// the key colour on a striped ground, so the key test, the clipping at the
// image's edges and every kind of gradient, map and blend show in the digest.
#include "shapes/FillStyle.h"

#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/TRandom.h"
#include "toolkit/ValueClasses.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The same colour in two layouts: the image pixel is 0xAARRGGBB, while a TColor holds red in the
// low byte, so red 0x20, green 0x30 and blue 0x40 come out reversed. Change both together, or the
// keyed cases find no pixel to repaint.
constexpr QRgb kKeyPixel = 0xFF203040u; // TColor 0x403020
constexpr TColor kKey = 0x403020;

// The first callback turns a text into a colour, the second into a number; a text that is no
// number counts as 0.
TFillReader PlainReader()
{
    return {[](const QString& text) { return HexToColor(text); }, [](const QString& text) {
                bool ok = false;
                const double v = text.toDouble(&ok);
                return ok ? v : 0.0;
            }};
}

// 90 x 70: a key-coloured disc (radius 30 about (45, 35)) on stripes of two
// other colours.
QImage KeyedImage()
{
    QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - 45;
            const int dy = y - 35;
            // Stripes 7 pixels wide, light first: x 0..6 is light, 7..13 dark, and the last one,
            // 84..89, is cut short by the image's edge.
            const QRgb ground = (x / 7) % 2 == 0 ? 0xFFE0E0E0u : 0xFF101010u;
            // 900 is the radius squared and the rim belongs to the disc: (75, 35) gives 30 * 30
            // and is key, (76, 35) is ground.
            image.setPixel(x, y, dx * dx + dy * dy <= 900 ? kKeyPixel : ground);
        }
    }
    return image;
}

// FNV-1a over the pixels, row by row.
quint64 Digest(const QImage& image)
{
    quint64 h = 14695981039346656037ull;
    for (int y = 0; y < image.height(); ++y) {
        // Going by scan line and width keeps any padding at a row's end out of the digest. The
        // cast needs a format of 32 bits a pixel.
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Shifting takes the bytes from the low one up, so the digest doesn't depend on the
            // machine's byte order: the key pixel feeds 0x40, 0x30, 0x20, 0xFF.
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (row[x] >> shift) & 0xFFu;
                // The product wraps modulo 2^64, as unsigned arithmetic guarantees.
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

// The rows fill these fields by position and leave off trailing ones that keep their defaults, so
// a new field belongs at the end, with a default that leaves the existing rows as they are.
struct TGradientCase {
    const char* Name;
    quint64 Digest; // of the image after painting
    const char* Fill;
    TRect Area;
    bool KeyOnly;
    const char* Map = "";
    double Compression = 1;
    double Rotation = 0;
    int Type = 0;
    double Scatter = 0;
    double Twist = 0;
    double Factor = 1;
    bool Band = false;
};

TEST(FillPixels, EveryKindPaintsTheSamePixels)
{
    // Centred on the disc and wide enough to hold it all, with a margin of 5 columns and 3 rows to
    // the image's edges.
    const TRect whole{5, 3, 85, 67};
    // Its right edge at 70 also falls short of the disc's rim at x 75.
    const TRect past{-12, -9, 70, 80}; // reaches past the top, left and bottom
    const TGradientCase cases[] = {
        {"linear 0", 0x0A53F789C109C776ull, "#FF0000#0000FF@0", whole, true},
        {"linear 90 unkeyed", 0x87B68F357B630CC5ull, "#FF0000#0000FF@90", whole, false},
        {"linear 45 three stops", 0x04C6AF027F6EDB18ull, "#FF0000#FFFF00#00FF00@45", past, true},
        {"linear 200 compressed", 0xF1D77C3781A6D624ull, "#102030#F0E0D0#808080#00FF00@200", whole, true, "", 1.7},
        {"linear sharp map", 0x4F9ED2BAEA8FA346ull, "#FF0000#00FF00#0000FF@30", whole, true, "9X0"},
        {"linear noisy map", 0x3B5D321398563629ull, "#FF0000#00FF00#0000FF@120", whole, false, "5C"},
        {"axes nearer", 0xDDCF6815C2F5AA36ull, "#FF0000#0000FF@0@90@200", whole, true, "", 1, 15, 0},
        {"axes farther", 0x57C9B5FEB0432AF6ull, "#FF0000#0000FF@0@90@200", whole, true, "", 1, 15, 1},
        {"axes mean", 0x3F9895E3639D7AC0ull, "#FF0000#0000FF@10@100", whole, false, "", 1, 0, 2},
        {"axes all", 0xE36BD33E01F067D8ull, "#FFFF00#0000FF#00FF00@10@100@250", past, true, "", 1, 0, 3},
        {"axes weighted", 0xAB9A738BA5F47F06ull, "#FF0000#0000FF@0@90", whole, true, "", 1, 0, 4},
        {"one axis and a band", 0x9E419C79FDCA9951ull, "#FF0000#0000FF@0", whole, true, "", 1, 0, 0, 0, 0, 1, true},
        {"radial", 0xD5A5BCEA35FBF0D4ull, "#FFFFFF#000080@360", whole, true},
        {"radial unkeyed past", 0x3AECA7BE7F225BFAull, "#FFFFFF#000080#FF0000@360", past, false, "", 0.8},
        {"ellipse turned", 0xDF940B293F00AF4Full, "#FFFF00#800000@361", whole, true, "", 1, 30},
        {"square", 0x4D0BF7FDF2B23468ull, "#00FF00#000040@362", whole, true},
        {"rhombus scattered", 0xB7B05FEEA60B1CB4ull, "#00FF00#000040@363", whole, true, "", 1, 10, 0, 12},
        {"conic", 0x1506EDD9459EEB08ull, "#FF0000#00FF00#0000FF@364@45", whole, true},
        {"star twisted", 0x4BC606831385418Eull, "#FFFFFF#FF0000@405", whole, true, "", 1, 0, 0, 0, 0.05, 0.6},
        {"star at a centre", 0x9D010845A4BF902Cull, "#FFFFFF#FF0000#0000FF@407@20", past, true, "3", 1, 0, 4},
        {"radial noisy map", 0xA7E033262E5FDDCDull, "#000000#FFFFFF@360", whole, true, "K"},
        {"random colours", 0x234EF954579A2CBEull, "#FF0000#0000FF#00FF00$2", whole, true},
        {"random spread", 0x42DBA387F8CB76ACull, "#FF0000#FFFFFF#0000FF%60$1", past, false},
        {"random stripes", 0x8A12484675EA5E4Dull, "#FF8000#004080çççç!$0", whole, true},
        {"noise", 0x77810689DFE98B61ull, "#000000#FFFFFF&4$1", whole, true},
        {"noise colours", 0x74B3E19DA4C12C1Full, "#FF0000#00FF00#0000FF&3$0", past, false, "", 0.5},
    };
    for (const TGradientCase& c : cases) {
        // Built afresh for each case, so no setting or band carries over into the next row.
        TDeckGradients gradients;
        gradients.GradientMap = QString::fromLatin1(c.Map);
        gradients.GradientCompression = c.Compression;
        gradients.GradientRotation = c.Rotation;
        gradients.GradientType = quint8(c.Type);
        // Away from the disc's middle (45, 35), so a fill that reads this point gives other pixels
        // than one centred on the area.
        gradients.GradientCenter = QPoint(30, 25);
        gradients.GradientScatter = c.Scatter;
        gradients.GradientTwist = c.Twist;
        gradients.GradientFactor = c.Factor;
        if (c.Band)
            gradients.GradientBands.AddObject(QStringLiteral("#00FF00#FFFF00"), TObjBand(QPoint(10, 60), 90, 1, 0));
        // The fill paints in place and uses up key pixels, so each case needs a new image.
        QImage image = KeyedImage();
        // Reseeding per case keeps a digest independent of the rows before it: rows can be added
        // or reordered without changing the others.
        TRandom random(17);
        // The fill text is read as UTF-8 because of the ç marks; as Latin-1 each would become two
        // characters.
        PaintFillStyle(image, c.Area, QString::fromUtf8(c.Fill), gradients, kKey, c.KeyOnly, PlainReader(), random);
        // EXPECT lets the loop go on, so one run names every case whose pixels changed.
        EXPECT_EQ(Digest(image), c.Digest) << c.Name;
    }
}

} // namespace
