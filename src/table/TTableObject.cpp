/*
 * Draws the bitmap of a table object and gives its rounded edges and stack text. Both loaders
 * start from a transparent picture of Width by Height, stretch the source over it and turn the
 * result by Rotation. StepRotation changes the number alone, so the turn shows once the picture is
 * loaded again. Chroma keying is part of loading a card; a picture file is not keyed here.
 */
#include "table/TTableObject.h"

#include "platform/FileHelpers.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QImageReader>
#include <QPainter>
#include <QTransform>

namespace {

// A side of zero or less would give a null image, on which no QPainter can open, so each side is
// at least one pixel.
QImage Blank(int width, int height)
{
    QImage picture(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// The picture stretched over the whole target with the linear filter.
void DrawStretched(QImage& target, const QImage& picture)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, target.width(), target.height()), picture);
}

// The reader of a picture file by its extension: a bitmap, a JPEG or a PNG;
// none for another extension.
const char* PictureFormatOf(const QString& path)
{
    const QString extension = LowerFileExt(path);
    if (extension == QLatin1String(".bmp"))
        return "bmp";
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return "jpeg";
    if (extension == QLatin1String(".png"))
        return "png";
    return nullptr;
}

} // namespace

QString CardKey(int card)
{
    return PadLeft(QString::number(card), 8, QLatin1Char('0'));
}

QImage TurnedByQuarters(const QImage& picture, int steps)
{
    // The remainder of a negative number is negative in C++, hence the second one: -1 gives -1,
    // then 3, a turn of 270°.
    const int quarters = ((steps % 4) + 4) % 4;
    if (quarters == 0 || picture.isNull())
        return picture;
    return picture.transformed(QTransform().rotate(90.0 * quarters));
}

QImage TurnedBySixty(const QImage& picture, int steps)
{
    const int sixths = ((steps % 6) + 6) % 6;
    if (sixths == 0 || picture.isNull())
        return picture;
    QImage turned = Blank(picture.width(), picture.height());
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The last transform set is the first applied: the centre goes to the origin, is turned there
    // and moved back. Corners turned out of the unchanged size are cut off.
    painter.translate(picture.width() / 2.0, picture.height() / 2.0);
    painter.rotate(60.0 * sixths);
    painter.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    painter.drawImage(0, 0, picture);
    return turned;
}

void TTableObject::SetKind(TTableKind kind)
{
    Kind = kind;
    if (kind != TTableKind::Deck)
        Stack.clear();
}

int TTableObject::Left() const
{
    return RoundHalfEvenInt(Location.left());
}

int TTableObject::Top() const
{
    return RoundHalfEvenInt(Location.top());
}

int TTableObject::Right() const
{
    return RoundHalfEvenInt(Location.right());
}

int TTableObject::Bottom() const
{
    return RoundHalfEvenInt(Location.bottom());
}

QString TTableObject::StackText() const
{
    QStringList keys;
    keys.reserve(qsizetype(Stack.size()));
    for (int card : Stack)
        keys.append(CardKey(card));
    return keys.join(QLatin1Char(','));
}

void TTableObject::StepRotation()
{
    Rotation = (Rotation + 1) % (Sixty ? 6 : 4);
}

void TTableObject::Fill(TColor colour)
{
    FillColor = colour;
    // Only a null picture is made at Width by Height; one already turned keeps its exchanged
    // sides.
    if (Picture.isNull())
        Picture = Blank(Width, Height);
    Picture.fill(ToQColor(colour));
}

void TTableObject::LoadCardPicture(const QImage& card)
{
    Picture = Blank(Width, Height);
    // RGB32 drops the card's alpha, since ApplyChroma clears fully opaque pixels only. A null card
    // leaves the blank picture.
    if (!card.isNull())
        DrawStretched(Picture, card.convertToFormat(QImage::Format_RGB32));
    // Keying comes before the turn, so the corner modes read the corners of the upright card.
    ApplyChroma();
    Picture = TurnedByQuarters(Picture, Rotation);
}

bool TTableObject::LoadPictureFile(const QString& path)
{
    // Set before anything can fail: after a false return the picture is transparent and the path
    // is still kept.
    Picture = Blank(Width, Height);
    PictureFile = path;
    const char* format = PictureFormatOf(path);
    if (!format)
        return false;
    QImageReader reader(path, format);
    // An orientation stored in the file's metadata is ignored; Rotation alone turns the picture.
    reader.setAutoTransform(false);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    DrawStretched(Picture, loaded);
    Picture = Sixty ? TurnedBySixty(Picture, Rotation) : TurnedByQuarters(Picture, Rotation);
    return true;
}

void TTableObject::ApplyChroma()
{
    if (Picture.isNull())
        return;
    if (ChromaMode > kChromaKeyCenter) {
        // Opaque: what shows is what the picture holds.
        if (Picture.hasAlphaChannel()) {
            QImage opaque = Blank(Picture.width(), Picture.height());
            opaque.fill(Qt::white);
            QPainter(&opaque).drawImage(0, 0, Picture);
            Picture = opaque;
        }
        return;
    }
    const int w = Picture.width();
    const int h = Picture.height();
    // ChromaMode is the index, so this order must follow the mode values up to kChromaKeyCenter.
    // At 100 by 60 pixels, entry 2 is (99, 0) and the last (50, 30).
    const QPoint places[] = {{0, 0}, {0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    const QRgb key = ChromaMode == kChromaKeyColor ? ToQColor(ChromaColor).rgb()
                                                   : Picture.pixel(places[ChromaMode]) | 0xFF000000u;
    Picture = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(Picture.scanLine(y));
        // The match is exact, so shades blended by the stretching stay. At alpha 255 a
        // premultiplied pixel holds its plain colour and can be compared with the key.
        for (int x = 0; x < w; ++x)
            if ((row[x] | 0xFF000000u) == key && qAlpha(row[x]) == 255)
                row[x] = 0;
    }
}
