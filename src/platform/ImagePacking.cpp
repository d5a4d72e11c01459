/*
 * Builds a list of a folder's pictures in target pixels, tallest first, and lays such a list out
 * on sheets. Both lists, pictures and free rectangles, are kept in order by text keys of
 * zero-padded numbers. The packer puts each picture into the first free rectangle that holds it,
 * cuts the remainder into two new ones and joins neighbours before the next picture. Mirroring is
 * a separate step on the placed result.
 */
#include "platform/ImagePacking.h"

#include "platform/FileHelpers.h"
#include "platform/PictureFiles.h"
#include "toolkit/NumberText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Padding makes text order equal number order, for values from 0 to 99999999: 42 becomes
// "00000042" and sorts before "00000100".
QString EightDigits(qint64 value)
{
    return QString::number(value).rightJustified(8, QLatin1Char('0'));
}

// Inserts after the entries of an equal key, as a sorted list that allows
// duplicates does.
template <class TKeyOf>
void InsertSorted(QList<TImageData>& list, const TImageData& item, TKeyOf keyOf)
{
    // The binary search needs the list to be in order of this same key already, so a list handed
    // in by a caller must be empty or sorted that way.
    const QString key = keyOf(item);
    const auto at = std::upper_bound(list.begin(), list.end(), key,
                                     [&](const QString& k, const TImageData& other) { return k < keyOf(other); });
    list.insert(at, item);
}

// Folders deeper than this are not listed: a loop of folders cannot hang.
constexpr int kMaxDepth = 64;

void Collect(const QString& folder, const QRegularExpression& mask, QList<TImageData>& pictures, int targetDpi,
             bool withSubfolders, int depth)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // The mask is not applied to folder names, only to the files inside them.
            if (withSubfolders && !entry.isSymLink() && depth < kMaxDepth)
                Collect(entry.filePath(), mask, pictures, targetDpi, withSubfolders, depth + 1);
            continue;
        }
        if (!mask.match(entry.fileName()).hasMatch())
            continue;
        const QString extension = LowerFileExt(entry.fileName());
        if (extension != QLatin1String(".bmp") && extension != QLatin1String(".png")
            && extension != QLatin1String(".jpg") && extension != QLatin1String(".jpeg"))
            continue;
        const QSize size = GetImageFileSize(entry.filePath());
        int dpi = ReadImageDpi(entry.filePath());
        // A resolution of 0 would divide by zero below.
        if (dpi == 0)
            dpi = 300;
        // Keeps the printed size: 3000 pixels at 300 dpi become 1000 at a target of 100.
        const int width = RoundHalfEvenInt(double(size.width()) * targetDpi / dpi);
        const int height = RoundHalfEvenInt(double(size.height()) * targetDpi / dpi);
        // Left, top and page stay 0 until the picture is packed.
        InsertSorted(pictures, TImageData(entry.filePath(), 0, 0, width, height, 0),
                     [](const TImageData& item) { return HeightSortKey(item.Height, item.FileName); });
    }
}

bool Fits(const TImageData& rect, const TImageData& picture)
{
    return rect.Width >= picture.Width && rect.Height >= picture.Height;
}

} // namespace

QString HeightSortKey(int height, const QString& fileName)
{
    // Subtracting turns the order round: height 1200 gives 99998800 and sorts before height 600
    // with 99999400.
    return EightDigits(100000000 - qint64(height)) + QFileInfo(fileName).fileName();
}

QString FreeRectKey(const TImageData& rect)
{
    // Page 2, top 30, left 5 gives "000000020000003000000005", so the packer's search fills
    // earlier sheets first, and each sheet from the top.
    return EightDigits(rect.Page) + EightDigits(rect.Top) + EightDigits(rect.Left);
}

void CollectFolderImages(const QString& folder, const QString& mask, QList<TImageData>& pictures, int targetDpi,
                         bool withSubfolders)
{
    // The converted pattern is anchored, so the mask must match the whole file name. An empty mask
    // matches every name.
    const QRegularExpression anchored(
        QRegularExpression::wildcardToRegularExpression(mask.isEmpty() ? QStringLiteral("*") : mask),
        QRegularExpression::CaseInsensitiveOption);
    Collect(folder, anchored, pictures, targetDpi, withSubfolders, 0);
}

void MergeFreeRects(QList<TImageData>& rects)
{
    bool joined = true;
    // Each join restarts the scan, since the grown rectangle may now fit one that was passed
    // before. Every join removes an entry, so the loop ends.
    while (joined && rects.size() >= 2) {
        joined = false;
        for (qsizetype i = 0; i < rects.size() && !joined; ++i) {
            for (qsizetype j = i + 1; j < rects.size() && !joined; ++j) {
                TImageData& first = rects[i];
                const TImageData& second = rects[j];
                if (first.Page != second.Page)
                    continue;
                // Only a second rectangle directly below or to the right is looked for, which
                // relies on the list being in FreeRectKey order. Two of 100 x 50 at top 0 and 100
                // x 30 at top 50, with equal left, become 100 x 80. The first keeps its page, top
                // and left, so its key and the order stay valid.
                const bool taller = first.Left == second.Left && first.Width == second.Width
                    && first.Top + first.Height == second.Top;
                const bool wider = first.Top == second.Top && first.Height == second.Height
                    && first.Left + first.Width == second.Left;
                if (taller)
                    first.Height += second.Height;
                else if (wider)
                    first.Width += second.Width;
                else
                    continue;
                // The size is added before this, because second refers to the entry being removed.
                rects.removeAt(j);
                joined = true;
            }
        }
    }
}

int PackImagesOnSheets(const QList<TImageData>& pictures, QList<TImageData>& placed, int sheetWidth,
                       int sheetHeight, bool split)
{
    QList<TImageData> free;
    const auto freeKey = [](const TImageData& rect) { return FreeRectKey(rect); };
    InsertSorted(free, TImageData(QString(), 0, 0, sheetWidth, sheetHeight, 1), freeKey);
    int page = 1;
    int used = 0;
    for (const TImageData& picture : pictures) {
        if (picture.Width > sheetWidth || picture.Height > sheetHeight)
            continue;
        // Every picture fits on a new sheet, so this ends.
        for (;;) {
            const auto found =
                std::find_if(free.begin(), free.end(), [&](const TImageData& rect) { return Fits(rect, picture); });
            // A fresh sheet is added to the free list and the search repeated, which then finds
            // that sheet at the latest.
            if (found == free.end()) {
                ++page;
                InsertSorted(free, TImageData(QString(), 0, 0, sheetWidth, sheetHeight, page), freeKey);
                continue;
            }
            // Copied because erasing invalidates found.
            const TImageData rect = *found;
            free.erase(found);
            TImageData place = picture;
            place.Page = rect.Page;
            place.Left = rect.Left;
            place.Top = rect.Top;
            const int restWidth = rect.Width - picture.Width;
            const int restHeight = rect.Height - picture.Height;
            // A 300 x 200 picture on an empty 1000 x 800 sheet leaves, with split, 700 x 200 to
            // the right and 1000 x 600 below; without split, 700 x 800 to the right and 300 x 600
            // below. The two parts never overlap.
            TImageData right(QString(), rect.Left + picture.Width, rect.Top, restWidth,
                             split ? picture.Height : rect.Height, rect.Page);
            TImageData below(QString(), rect.Left, rect.Top + picture.Height, split ? rect.Width : picture.Width,
                             restHeight, rect.Page);
            // Leftovers one pixel wide or high, or empty, are dropped.
            const auto keep = [](const TImageData& part) { return part.Width > 1 && part.Height > 1; };
            // The order the rest is split in: with split the part to the
            // right first, without it the part below.
            for (const TImageData& part : split ? QList<TImageData>{right, below} : QList<TImageData>{below, right}) {
                if (keep(part))
                    InsertSorted(free, part, freeKey);
            }
            MergeFreeRects(free);
            placed.append(place);
            // A later picture may still fill a gap on an earlier sheet, so the highest page is
            // kept, not the last.
            used = std::max(used, rect.Page);
            break;
        }
    }
    return used;
}

void MirrorPackedImages(QList<TImageData>& placed, int sheetWidth, int sheetHeight, bool horizontally,
                        bool vertically)
{
    for (TImageData& picture : placed) {
        // The halving is whole-number division: on a sheet 1000 wide with left 100, widths 300 and
        // 301 both give 600.
        if (horizontally)
            picture.Left = sheetWidth - picture.Left - 2 * (picture.Width / 2);
        if (vertically)
            picture.Top = sheetHeight - picture.Top - 2 * (picture.Height / 2);
    }
}
