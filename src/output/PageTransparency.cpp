/*
 * Turns a colour text and an optional mask PNG into alpha rules once, in the constructor, and then
 * applies them to pictures. Apply starts each pixel opaque, whatever alpha the picture had, lets
 * the mask and then the whole-picture alpha replace that, and last runs the items in the order of
 * the text, so the last matching item decides. Red, green and blue pass through unchanged.
 */
#include "output/PageTransparency.h"

#include "deck/TDeck.h"
#include "platform/FileHelpers.h"
#include "shell/TLog.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QFileInfo>

#include <array>
#include <unordered_map>
#include <cmath>

namespace {

// The value is written even when the result is false, so the result has to be tested before it is
// used. "8" parses but is refused for want of a second digit.
bool HexByte(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 16);
    return ok && text.size() == 2;
}

// CIE L*a*b* of an sRGB colour (D65 white).
std::array<double, 3> Lab(int red, int green, int blue)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(red);
    const double g = linear(green);
    const double b = linear(blue);
    // Dividing by the white point brings white to about 1 on each axis, so it comes out near L*
    // 100 with a* and b* near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TPageTransparency::TPageTransparency(TDeck& deck, const QString& colours, const QString& mask, TLog& log)
{
    // Items begin with "#"; the reading stops at the first that does not.
    const QString text = colours.trimmed();
    qsizetype at = 0;
    while (at < text.size() && text[at] == QLatin1Char('#')) {
        qsizetype next = text.indexOf(QLatin1Char('#'), at + 1);
        if (next < 0)
            next = text.size();
        const QString item = text.mid(at + 1, next - at - 1);
        // The item ran up to the next "#" or the end of the text, so the loop moves on with every
        // item, even an empty one.
        at = next;
        TItem entry;
        int alpha = 0;
        // The length alone tells the kinds apart. "#80FF0000020G" has 12 characters after the "#":
        // alpha 0x80 (128), colour FF0000, likeness 20, graded. Other lengths are skipped.
        switch (item.size()) {
        case 2:
            if (HexByte(item, alpha))
                m_globalAlpha = alpha;
            break;
        case 6:
            // Alpha 0 and likeness -1 stay as they are, so exactly this colour becomes fully
            // transparent.
            entry.Colour = deck.Run.ParseColor(QLatin1Char('#') + item);
            m_items.push_back(entry);
            break;
        case 8:
        case 11:
        case 12:
            // A break before push_back drops the bad item only; the reading goes on with the next
            // one.
            if (!HexByte(item.left(2), alpha))
                break;
            entry.Alpha = alpha;
            entry.Colour = deck.Run.ParseColor(QLatin1Char('#') + item.mid(2, 6));
            entry.Lab = Lab(ColorRed(entry.Colour), ColorGreen(entry.Colour), ColorBlue(entry.Colour));
            if (item.size() >= 11) {
                bool ok = false;
                entry.Likeness = item.mid(8, 3).toInt(&ok);
                if (!ok)
                    break;
                entry.Graded = item.size() == 12 && item[11].toUpper() == QLatin1Char('G');
                if (item.size() == 12 && !entry.Graded)
                    break;
            }
            m_items.push_back(entry);
            break;
        default:
            break;
        }
    }
    const QString maskName = mask.trimmed();
    if (maskName.isEmpty())
        return;
    const QString file = ResolveScriptPath(deck.Run.Folder(), maskName);
    // A missing file or one without the .png extension is passed over without a log line.
    if (!QFileInfo(file).isFile() || LowerFileExt(file) != QLatin1String(".png"))
        return;
    const QImage picture(file);
    if (picture.hasAlphaChannel())
        m_mask = picture.convertToFormat(QImage::Format_ARGB32);
    else
        log.Add(QStringLiteral("Mask file does not contain transparency info."));
}

QImage TPageTransparency::Apply(const QImage& picture) const
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // Pages repeat their colours: each is converted to L*a*b* once.
    std::unordered_map<QRgb, std::array<double, 3>> labs;
    const auto labOf = [&labs](QRgb pixel) -> const std::array<double, 3>& {
        // The alpha is masked out of the key, since Lab depends on the colour alone.
        const QRgb key = pixel | 0xFF000000u;
        auto found = labs.find(key);
        if (found == labs.end())
            found = labs.emplace(key, Lab(qRed(pixel), qGreen(pixel), qBlue(pixel))).first;
        return found->second;
    };
    const int width = result.width();
    const int height = result.height();
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // The mask is stretched to the picture by its nearest lower row: with 100 mask rows over
        // 400, row 399 reads row 99. The 64-bit product cannot overflow.
        const QRgb* maskLine = m_mask.isNull()
            ? nullptr
            : reinterpret_cast<const QRgb*>(m_mask.constScanLine(int(qint64(y) * m_mask.height() / height)));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            int alpha = 255;
            if (maskLine)
                alpha = qAlpha(maskLine[int(qint64(x) * m_mask.width() / width)]);
            // 0 is a real alpha here, so -1 stands for none given.
            if (m_globalAlpha >= 0)
                alpha = m_globalAlpha;
            for (const TItem& item : m_items) {
                if (item.Likeness < 0) {
                    if (qRed(pixel) == ColorRed(item.Colour) && qGreen(pixel) == ColorGreen(item.Colour)
                        && qBlue(pixel) == ColorBlue(item.Colour))
                        alpha = item.Alpha;
                    continue;
                }
                const double distance = Distance(labOf(pixel), item.Lab);
                if (distance > item.Likeness)
                    continue;
                // The alpha grows from the item's own at distance 0 to 255 at the likeness limit:
                // with alpha 0, likeness 20 and distance 10 it is 127.5, rounded to 128. A
                // likeness of 0 skips the division.
                alpha = item.Graded && item.Likeness > 0
                    ? qBound(0, RoundHalfEvenInt(distance * (255 - item.Alpha) / item.Likeness) + item.Alpha, 255)
                    : item.Alpha;
            }
            line[x] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha);
        }
    }
    return result;
}
