/*
 * Draws one icon of an icon font as a PNG. RenderIconPng looks the code up in the icon list,
 * decodes the HTML reference found there into a character, has DrawGameIcon paint it and writes
 * the image. The painted picture is either outlined and stays opaque, or gets an alpha channel.
 * The list sits in one process-wide cache behind a mutex and is seen only inside a callback, so
 * results are copied out before the lock is released.
 */
#include "text/GameIconRenderer.h"

#include "deck/DeckMeasures.h"
#include "platform/AppPaths.h"
#include "platform/FileHelpers.h"
#include "platform/PngFile.h"
#include "toolkit/Color.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The icons are laid out as a picture of this resolution.
constexpr double kIconDpi = 300;

int Grey(QRgb p)
{
    return int(RoundHalfEven(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p)));
}

// Every pixel (but the outermost ones) where the grey level changes takes
// the outline colour; then each step widens the outline by one pixel on
// every side.
void OutlineEdges(QImage& image, QRgb outline, int steps)
{
    const int w = image.width();
    const int h = image.height();
    // The grey levels are taken before any pixel is painted, so outline pixels set by the loop
    // below cannot count as new edges.
    std::vector<int> grey(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            grey[size_t(y) * w + x] = Grey(row[x]);
    }
    const auto g = [&](int x, int y) { return grey[size_t(y) * w + x]; };
    for (int y = 1; y < h - 1; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            // Sobel differences across and, below, down. With 255 in the left column and 0 in the
            // right one, gx is 0 - 4 * 255 = -1020 and gy is 0. Both loops leave out the border
            // because each pixel needs all eight neighbours.
            const int gx = (g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1))
                           - (g(x - 1, y - 1) + 2 * g(x - 1, y) + g(x - 1, y + 1));
            const int gy = (g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1))
                           - (g(x - 1, y - 1) + 2 * g(x, y - 1) + g(x + 1, y - 1));
            if (std::abs(gx) + std::abs(gy) > 0)
                row[x] = outline;
        }
    }
    // With zero or negative steps, such as the default -1, the outline stays as the edge test drew
    // it.
    for (int step = 0; step < steps; ++step) {
        // Each step reads from a copy. Read from the image itself, pixels painted in this step
        // would spread again at once and the outline would run on by more than one pixel.
        const QImage before = image.copy();
        for (int y = 1; y < h - 1; ++y) {
            const QRgb* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
            for (int x = 1; x < w - 1; ++x) {
                // The match is by colour alone, with the alpha byte masked out. If the icon has
                // the outline's colour, its inner pixels match too.
                if ((was[x] | 0xFF000000u) != (outline | 0xFF000000u))
                    continue;
                for (int dy = -1; dy <= 1; ++dy) {
                    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y + dy));
                    row[x - 1] = row[x] = row[x + 1] = outline;
                }
            }
        }
    }
}

// Each pixel's alpha from its distances to white and to the icon's colour,
// so that the anti-aliased edge fades out over any background.
QImage WithAlpha(const QImage& drawn, QRgb colour)
{
    QImage out = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            const auto square = [](int d) { return double(d) * d; };
            const double toWhite = square(qRed(p) - 255) + square(qGreen(p) - 255) + square(qBlue(p) - 255);
            const double toColour = square(qRed(p) - qRed(colour)) + square(qGreen(p) - qGreen(colour))
                                    + square(qBlue(p) - qBlue(colour));
            // White gives alpha 0 and the icon's own colour 255. For a black icon, a grey of 51
            // gives 255 * 204² / (204² + 51²) = 240. The sum is zero only for a white pixel with a
            // white icon colour, where the division would be 0 / 0.
            const double sum = toWhite + toColour;
            const int alpha = sum < 0.0001 ? 0 : int(RoundHalfEven(255 * toWhite / sum));
            row[x] = qRgba(qRed(p), qGreen(p), qBlue(p), alpha);
        }
    }
    return out;
}

QRgb RgbOf(const QString& colourText)
{
    return ToQColor(HexToColor(colourText)).rgb();
}

// The list of the program's icon file, read again when the file changes.
class TIconListCache {
public:
    // Calls use with the lock held, so use must not call With again (the mutex is not recursive)
    // nor keep a pointer into the list. On false, use has not been called.
    bool With(const std::function<void(const TGameIconList&)>& use)
    {
        const QString file = AppPaths::FileToRead(QString::fromLatin1(kGameIconsListFile));
        QMutexLocker locker(&m_lock);
        const qint64 stamp = FileModifiedNs(file);
        if (stamp < 0)
            return false;
        if (file != m_file || stamp != m_stamp) {
            // Loading into a local list leaves the cached list and its stamp as they were on
            // failure, so the next call tries the file again.
            TGameIconList list;
            if (!list.Load(file))
                return false;
            m_list = std::move(list);
            m_file = file;
            m_stamp = stamp;
        }
        use(m_list);
        return true;
    }

private:
    QMutex m_lock;
    QString m_file;
    qint64 m_stamp = -1;
    TGameIconList m_list;
};

TIconListCache& IconLists()
{
    static TIconListCache cache;
    return cache;
}

} // namespace

bool TGameIconList::Load(const QString& fileName)
{
    QString text;
    if (!ReadTextFile(fileName, text))
        return false;
    // Cleared only after the file has been read, so a failed Load keeps the former icons.
    m_icons.clear();
    for (const QString& line : text.split(u'\n')) {
        TStringListD items;
        items.SetCommaText(QString(line).remove(u'\r'));
        // A line such as HTMLKEY=,(axe),"&#xABC;",gameicons has four items; item 1 without its
        // parentheses is the name "axe" and item 2 the reference. Blank and shorter lines are
        // passed over.
        if (items.Count() <= 3)
            continue;
        QString name = items[1];
        name.remove(u'(').remove(u')');
        m_icons.push_back({name, items[2]});
    }
    return true;
}

const TGameIcon* TGameIconList::Find(const QString& code) const
{
    // Text that parses as a number is never looked up as a name. The pointer returned goes into
    // m_icons and is valid only until the next Load.
    bool whole = false;
    const qint64 n = code.trimmed().toLongLong(&whole);
    if (whole) {
        if (n < 1 || m_icons.empty())
            return nullptr;
        // Numbers past the end wrap round: in a list of 3 icons, 4 gives (4 - 1) % 3 = 0, the
        // first icon.
        return &m_icons[size_t((n - 1) % qint64(m_icons.size()))];
    }
    const auto found = std::find_if(m_icons.begin(), m_icons.end(), [&](const TGameIcon& icon) {
        return icon.Name.compare(code, Qt::CaseInsensitive) == 0;
    });
    return found == m_icons.end() ? nullptr : &*found;
}

QString CharacterOfReference(const QString& reference)
{
    const QString text = reference.trimmed();
    if (!text.startsWith(QLatin1String("&#")) || !text.endsWith(u';'))
        return QString();
    const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
    bool ok = false;
    // Cuts off the prefix and the semicolon: "&#x41;" has 6 characters, so 2 are taken from index
    // 3, and "41" read as hex is "A". For "&#;" nothing is left and the conversion fails.
    const uint code = text.mid(hex ? 3 : 2, text.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF)
        return QString();
    const char32_t point = char32_t(code);
    // A code above 0xFFFF becomes two UTF-16 units, so the result may be longer than one QChar.
    return QString::fromUcs4(&point, 1);
}

bool GameIconsFontInstalled()
{
    const QString wanted = GameIconsFamily();
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(), [&wanted](const QString& family) {
        return family.compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

QImage DrawGameIcon(const QString& character, const TIconStyle& style)
{
    const int s = style.Size;
    const double scale = kIconDpi / kScreenPixelsPerInch;
    // The CSS sizes of a page of screen pixels, laid out at 300 dpi.
    const qint64 f = RoundHalfEven(double(s) * kScreenPixelsPerInch / kIconDpi);
    // An offset of 8 means no shift. At size 512 and offset 0, f is round(163.84) = 164 and t is
    // round(-13.12) = -13, which moves the icon up by 13 * 3.125 = 40.625 pixels.
    const qint64 t = RoundHalfEven(double(f) * (style.Offset - 8) / 100);
    QFont font(GameIconsFamily());
    // Tiny sizes can round to 0, but setPixelSize needs a value above 0.
    font.setPixelSize(int(std::max<qint64>(1, RoundHalfEven(double(f) * scale))));
    // Without merging, a character the family lacks is not borrowed from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(font);
    const double x = (s - metrics.horizontalAdvance(character)) / 2;
    const double baseline = (s - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent() + double(t) * scale;

    QImage image(s, s, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are edited or converted below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath glyph;
        glyph.addText(QPointF(x, baseline), font, character);
        painter.fillPath(glyph, QColor(style.Color));
    }
    if (style.Outline) {
        OutlineEdges(image, style.OutlineColor | 0xFF000000u, style.Steps);
        return image;
    }
    return WithAlpha(image, style.Color);
}

TIconResult RenderIconPng(const TIconRequest& request)
{
    if (!GameIconsFontInstalled())
        return TIconResult::NoFont;
    QString character;
    bool found = false;
    // An unreadable list is reported as NoFont, like a missing font. NoIcon covers both an unknown
    // code and a reference that does not decode.
    const bool listed = IconLists().With([&](const TGameIconList& list) {
        if (const TGameIcon* icon = list.Find(request.Code)) {
            character = CharacterOfReference(icon->Character);
            found = !character.isEmpty();
        }
    });
    if (!listed)
        return TIconResult::NoFont;
    if (!found)
        return TIconResult::NoIcon;

    TIconStyle style;
    style.Size = request.Size;
    style.Offset = request.Offset;
    style.Color = RgbOf(request.Color);
    style.Outline = !request.OutlineColor.isEmpty();
    // An empty outline colour also passes through here, but DrawGameIcon reads the result only
    // when Outline is set.
    style.OutlineColor = RgbOf(request.OutlineColor);
    style.Steps = request.Steps;
    TPngOptions options;
    // Must agree with DrawGameIcon, which returns a picture without alpha when it outlines.
    options.Alpha = !style.Outline;
    options.Dpi = kIconDpi;
    return WritePng(DrawGameIcon(character, style), request.File, options) ? TIconResult::Written
                                                                          : TIconResult::Failed;
}

// Returns the reference as it stands in the list, not decoded. As Find does the lookup, a number
// works here as well as a name.
QString GameIconCharacter(const QString& name)
{
    if (!GameIconsFontInstalled())
        return {};
    QString character;
    IconLists().With([&](const TGameIconList& list) {
        if (const TGameIcon* icon = list.Find(name))
            character = icon->Character;
    });
    return character;
}
