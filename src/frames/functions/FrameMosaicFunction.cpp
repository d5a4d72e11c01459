#include "frames/functions/FrameMosaicFunction.h"

#include "platform/ImagePacking.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"

#include <QDateTime>
#include <QDirIterator>
#include <QHash>
#include <QMutex>

namespace {

// An integer argument of the function, braces worked out; fallback when
// absent or unreadable.
int IntArgument(TFrameFunctionCall& call, int n, int fallback)
{
    QString text = call.Param(n).trimmed();
    if (IsBraced(text))
        text = call.Host.ExpandBraces(text).trimmed();
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

// What one folder held when its pictures were listed: every file's path,
// size and modification time, so that a changed folder is listed anew.
QString FolderFingerprint(const QString& folder, bool withSubfolders)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    withSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append(info.filePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
                       + QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries.join(QLatin1Char('\n'));
}

// The pictures of a folder with their header sizes, listed once for as long
// as the folder's files stay the same: a validation evaluates the same
// definition in several steps, and a build again.
QList<TImageData> FolderPictures(const QString& folder, const QString& pattern, int targetDpi, bool withSubfolders)
{
    struct TEntry {
        QString Fingerprint;
        QList<TImageData> Pictures;
    };
    static QMutex lock;
    static QHash<QString, TEntry> cache;
    constexpr qsizetype kMaxEntries = 32;
    const QString key = folder + QChar(0x00A6) + pattern + QChar(0x00A6) + QString::number(targetDpi)
                        + (withSubfolders ? QStringLiteral("S") : QString());
    const QString fingerprint = FolderFingerprint(folder, withSubfolders);
    {
        QMutexLocker locked(&lock);
        const auto at = cache.constFind(key);
        if (at != cache.cend() && at->Fingerprint == fingerprint)
            return at->Pictures;
    }
    QList<TImageData> pictures;
    CollectFolderImages(folder, pattern, pictures, targetDpi, withSubfolders);
    QMutexLocker locked(&lock);
    if (cache.size() >= kMaxEntries)
        cache.clear();
    cache.insert(key, TEntry{fingerprint, pictures});
    return pictures;
}

} // namespace

bool FrameMosaicFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    // The folder to scan and the pattern of its file names.
    const QString text = NormalizeSeparators(Unquote(call.Param(0).trimmed()));
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    QString pattern = text.mid(slash + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*.*");
    QString folder = slash < 0 ? host.Folder() : ResolveScriptPath(host.Folder(), text.left(slash + 1));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    const double x0 = host.ParseX(call.Param(1)), y0 = host.ParseY(call.Param(2));
    const double w = host.ParseX(call.Param(3)), h = host.ParseY(call.Param(4));
    const int page = IntArgument(call, 5, 1);
    const QString flags = call.Param(6).toUpper();
    int zoom = IntArgument(call, 7, 100);
    // No zoom shrinks every picture to nothing: taken as unreadable.
    if (zoom < 1)
        zoom = 100;
    const int dpi = host.Dpi();
    const double unitsPerInch = host.UnitsPerInch();
    // The area in pixels in the deck's own unit.
    const int pw = RoundHalfEvenInt(w / unitsPerInch * dpi);
    const int ph = RoundHalfEvenInt(h / unitsPerInch * dpi);

    const QList<TImageData> pictures =
        FolderPictures(folder, pattern, RoundHalfEvenInt(double(dpi) * zoom / 100), flags.contains(QLatin1Char('S')));
    QList<TImageData> placed;
    const int sheets = pw > 0 && ph > 0 ? PackImagesOnSheets(pictures, placed, pw, ph, true) : 0;
    MirrorPackedImages(placed, pw, ph, flags.contains(QLatin1Char('H')), flags.contains(QLatin1Char('V')));

    const auto units = [&](int pixels) { return double(pixels) / dpi * unitsPerInch; };
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const TImageData& p = placed[i];
        if (p.Page != page)
            continue;
        const QString coords = FloatToStr(units(p.Left) + x0) + QLatin1Char(',') + FloatToStr(units(p.Top) + y0)
                               + QLatin1Char(',') + FloatToStr(units(p.Width)) + QLatin1Char(',')
                               + FloatToStr(units(p.Height));
        host.DefineFrame(QLatin1Char('<') + call.Name + QString::number(i + 1) + QLatin1Char('>'), coords, true,
                         call.Name);
    }
    call.SetCompanion(QString::number(sheets));
    call.Result = call.Params.mid(1, 4).join(QLatin1Char(','));
    return true;
}
