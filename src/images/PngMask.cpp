/*
 * Gives pictures the alpha of a PNG mask scaled onto them. A file name goes through a process-wide
 * cache that decodes on a miss; the decoded mask is then either written into a picture's pixels or
 * wrapped in a stretch that is read position by position. Both ways turn positions into mask
 * indexes with the same rounding, so they pick the same mask pixels.
 */
#include "images/PngMask.h"

#include "images/ArgbPixels.h"
#include "images/PngBridge.h"
#include "platform/FileHelpers.h"
#include "toolkit/NumberText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

int ScaleCoord(int a, int oldLength, int newLength)
{
    // The product is taken in double, so large lengths cannot overflow int. With a = 9, oldLength
    // = 10 and newLength = 4, 3.6 rounds to 4, one past the last index.
    const int scaled = oldLength == 0 ? 0 : RoundHalfEvenInt(double(a) * newLength / oldLength);
    return std::min(scaled, newLength);
}

namespace {

// A few recently used masks, shared by the build threads.
class TMaskCache {
public:
    // Nothing when the file cannot be read as PNG.
    std::shared_ptr<const TPngMask> Get(const QString& fileName)
    {
        const QFileInfo info(fileName);
        // Date and size are in the key, so a rewritten file misses and is decoded afresh; its old
        // entry stays until pushed out.
        const QString key = info.absoluteFilePath() + QLatin1Char('|')
            + QString::number(FileModifiedNs(info.absoluteFilePath())) + QLatin1Char('|') + QString::number(info.size());
        {
            // The lock covers the lookup and later the insertion, but not the decoding, so a slow
            // file does not hold up other threads.
            std::lock_guard lock(m_mutex);
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->first == key) {
                    // splice relinks the node without invalidating it, which still points at the
                    // entry. The front is the most recently used, so the back is the one to drop.
                    m_entries.splice(m_entries.begin(), m_entries, it);
                    return it->second;
                }
            }
        }
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        std::optional<TPngPicture> png = DecodePng(file.readAll());
        if (!png)
            return nullptr;
        auto mask = std::make_shared<TPngMask>();
        // Other colour types keep a null Alpha but are cached all the same: a non-null result
        // tells "no alpha" from "unreadable", which is not cached.
        if (png->ColorType == 4 || png->ColorType == 6)
            mask->Alpha = png->Pixels;
        std::lock_guard lock(m_mutex);
        m_entries.emplace_front(key, mask);
        if (m_entries.size() > kKept)
            m_entries.pop_back();
        return mask;
    }

private:
    static constexpr size_t kKept = 8;
    std::mutex m_mutex;
    std::list<std::pair<QString, std::shared_ptr<const TPngMask>>> m_entries;
};

TMaskCache& MaskCache()
{
    static TMaskCache cache;
    return cache;
}

// For each position of a picture axis, the mask index it reads.
std::vector<int> MaskIndexes(int length, int maskLength)
{
    std::vector<int> indexes(static_cast<size_t>(std::max(length, 0)));
    // maskLength must be at least 1, or the cap gives -1; both callers turn null masks away first.
    for (int i = 0; i < length; ++i)
        indexes[size_t(i)] = std::min(ScaleCoord(i, length, maskLength), maskLength - 1);
    return indexes;
}

} // namespace

TMaskStretch::TMaskStretch(const TPngMask* mask, int width, int height)
{
    if (!mask || mask->Alpha.isNull() || width < 1 || height < 1)
        return;
    // Points into the caller's mask, which must outlive this object.
    m_alpha = &mask->Alpha;
    m_columns = MaskIndexes(width, mask->Alpha.width());
    m_rows = MaskIndexes(height, mask->Alpha.height());
    m_sameColumns = true;
    // Compares the indexes, not the widths: an area one pixel wide also passes over a wider mask.
    for (size_t x = 0; x < m_columns.size() && m_sameColumns; ++x)
        m_sameColumns = m_columns[x] == int(x);
}

std::shared_ptr<const TPngMask> LoadPngMask(const QString& fileName) { return MaskCache().Get(fileName); }

bool ApplyPngMask(QImage& picture, const QString& fileName, bool keepLower)
{
    // Holding the pointer keeps the mask alive if another thread pushes it out of the cache
    // meanwhile.
    const std::shared_ptr<const TPngMask> mask = LoadPngMask(fileName);
    if (!mask)
        return false;
    ApplyPngMask(picture, *mask, keepLower);
    return true;
}

void ApplyPngMask(QImage& picture, const TPngMask& mask, bool keepLower)
{
    if (mask.Alpha.isNull() || picture.isNull())
        return;
    const std::vector<int> columns = MaskIndexes(picture.width(), mask.Alpha.width());
    const std::vector<int> rows = MaskIndexes(picture.height(), mask.Alpha.height());
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        const auto* maskRow = reinterpret_cast<const quint32*>(mask.Alpha.constScanLine(rows[size_t(y)]));
        for (int x = 0; x < picture.width(); ++x) {
            // The alpha stays in the top byte, so comparing the masked words compares the alphas.
            quint32 alpha = maskRow[columns[size_t(x)]] & kOpaque;
            if (keepLower)
                alpha = std::min(alpha, row[x] & kOpaque);
            row[x] = (row[x] & 0xFFFFFFu) | alpha;
        }
    }
}
