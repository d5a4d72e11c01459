/*
 * Installs an icon font from a downloaded zip archive and derives the icon list from the HTML
 * preview page packed with it. InstallGameIconsFont picks the two entries by base name, unpacks
 * them into memory under a size limit, and checks both before it writes the font and the list.
 * Files written so far are recorded, so a later failure can remove them. Only after both are
 * stored is the font loaded for the process and its family made the one icons are drawn in.
 */
#include "text/GameIconsFont.h"

#include "platform/Downloads.h"
#include "platform/ZipHelpers.h"
#include "text/GameIconRenderer.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QIODevice>
#include <QRegularExpression>
#include <QUrl>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace {

// The text after start up to the first of the ends; empty without start.
QString TextAfter(const QString& line, const QString& start, std::initializer_list<QChar> ends)
{
    const qsizetype at = line.indexOf(start);
    if (at < 0)
        return QString();
    const qsizetype from = at + start.size();
    qsizetype to = -1;
    // The ends are tried in the order given, not by position: a later one counts only when the
    // earlier ones do not occur in the rest of the line. If none occurs, the rest of the line is
    // returned.
    for (QChar end : ends) {
        to = line.indexOf(end, from);
        if (to >= 0)
            break;
    }
    return to < 0 ? line.mid(from) : line.mid(from, to - from);
}

// An entry taken by name: only its base name counts, and an entry that
// would climb out of a folder or is absolute is never taken.
QString EntryBaseName(const QString& entry)
{
    // Backslashes count as separators too. "fonts/a.ttf" gives "a.ttf", while "../a.ttf" and a
    // folder entry such as "fonts/" give an empty name, which FindEntry passes over.
    const QString name = QString(entry).replace(u'\\', u'/');
    if (name.startsWith(u'/') || name.split(u'/').contains(QStringLiteral("..")))
        return QString();
    return name.section(u'/', -1);
}

// The full name of the first entry whose base name matches.
QString FindEntry(const QStringList& entries, const QRegularExpression& pattern)
{
    for (const QString& entry : entries) {
        const QString base = EntryBaseName(entry);
        if (!base.isEmpty() && pattern.match(base).hasMatch())
            return entry;
    }
    return QString();
}

// The entry's bytes, refused when it unpacks to more than maxBytes
// (whatever its header claims) or fails its checksum.
bool ReadEntry(const QString& archive, const QString& entry, qint64 maxBytes, QByteArray& bytes, QString& error)
{
    // Set in advance for every early return. It is still there after a success, so it means
    // something only when the result is false.
    error = QStringLiteral("The entry <") + entry + QStringLiteral("> of the archive is too large or damaged");
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(entry, QuaZip::csSensitive))
        return false;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || qint64(info.uncompressedSize) > maxBytes)
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asking for one byte more than allowed exposes an oversized entry while memory stays bounded:
    // with a limit of 10, an entry of 11 bytes or more yields 11 and is refused.
    bytes = file.read(maxBytes + 1);
    const bool whole = bytes.size() <= maxBytes && file.atEnd();
    // The zip library compares the checksum when a fully read entry is closed, so the error code
    // is asked for after close, and atEnd before it.
    file.close();
    return whole && file.getZipError() == UNZ_OK;
}

} // namespace

QString GameIconListLine(const QString& name, const QString& hexCode)
{
    // TGameIconList::Load reads this format back: it strips the parentheses and needs the closing
    // fourth item, as it skips lines with three items or fewer.
    return QStringLiteral("HTMLKEY=,(") + name + QStringLiteral("),\"&#x") + hexCode + QStringLiteral(";\",gameicons");
}

QStringList GameIconListFromPreview(const QString& page)
{
    QStringList lines;
    const QStringList pageLines = page.split(u'\n');
    // Starts at 1 because each code line is paired with the line just before it.
    for (qsizetype i = 1; i < pageLines.size(); ++i) {
        const QString& line = pageLines[i];
        if (!line.contains(QLatin1String("<input class=\"point\"")))
            continue;
        const QString& before = pageLines[i - 1];
        if (!before.contains(QLatin1String("<input class=\"class\"")))
            continue;
        // The page escapes the ampersand, hence "&amp;". A code line with value="&amp;#xABC;"
        // after a name line with value=".icon-axe" gives ABC and axe.
        const QString code = TextAfter(line, QStringLiteral("value=\"&amp;#x"), {u';'}).trimmed();
        QString name = TextAfter(before, QStringLiteral("value=\".icon-"), {u'_', u'"'}).trimmed();
        if (!code.isEmpty() && !name.isEmpty())
            lines.append(GameIconListLine(name, code));
    }
    return lines;
}

TIconFontResult InstallGameIconsFont(const TIconFontFetch& fetch)
{
    TIconFontResult result;
    const QUrl url(fetch.Url);
    if (fetch.HttpsOnly && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        result.Error = QStringLiteral("The font is fetched only from an https address: ") + fetch.Url;
        return result;
    }
    const QDir folder(fetch.Folder);
    const QString archive = folder.filePath(QString::fromLatin1(kGameIconsArchive));
    QStringList written; // removed again when a later step fails
    // Every failure from the download on goes through here. A file joins the list only once it has
    // been written, so nothing is removed that this call did not write.
    auto fail = [&](const QString& error) {
        for (const QString& file : written)
            QFile::remove(file);
        result = {};
        result.Error = error;
        return result;
    };

    QString error;
    if (!DownloadFile(fetch.Url, archive, &error, fetch.MaxArchiveBytes))
        return fail(error);
    written << archive;
    QStringList entries;
    if (!ZipEntryNames(archive, entries))
        return fail(QStringLiteral("The download is no zip archive: ") + fetch.Url);
    const QString fontEntry = FindEntry(
        entries, QRegularExpression(QStringLiteral("^game-icons-net-.*\\.ttf$"), QRegularExpression::CaseInsensitiveOption));
    const QString pageEntry = FindEntry(entries, QRegularExpression(QStringLiteral("^game-icons-net-.*-preview\\.html$"),
                                                                   QRegularExpression::CaseInsensitiveOption));
    if (fontEntry.isEmpty() || pageEntry.isEmpty())
        return fail(QStringLiteral("The archive holds no game-icons font and preview page"));

    QByteArray font;
    QByteArray page;
    // The second entry is read only if the first succeeded, so error describes the one that
    // failed.
    if (!ReadEntry(archive, fontEntry, fetch.MaxEntryBytes, font, error)
        || !ReadEntry(archive, pageEntry, fetch.MaxEntryBytes, page, error))
        return fail(error);
    const QStringList icons = GameIconListFromPreview(QString::fromUtf8(page));
    if (icons.isEmpty())
        return fail(QStringLiteral("The preview page of the archive lists no icon"));

    // The font must load as a font before anything is kept.
    const int id = QFontDatabase::addApplicationFontFromData(font);
    // The family names are fetched before the font is removed, as the id is of no use afterwards.
    // This trial load works from memory, with no font file written yet.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
    const QString fontName = EntryBaseName(fontEntry);
    if (families.isEmpty())
        return fail(QStringLiteral("<") + fontName + QStringLiteral("> is not a font"));

    // Stored under its base name only: no folder of the archive is used.
    const QString fontFile = folder.filePath(fontName);
    if (!WriteBytesReplacing(fontFile, font, &error))
        return fail(error);
    // Recorded before the list is written, so that a failure there takes the font away again.
    written << fontFile;
    const QString listFile = folder.filePath(QString::fromLatin1(kGameIconsListFile));
    if (!WriteTextFile(listFile, icons.join(u'\n') + u'\n', &error))
        return fail(error);
    // Loaded again, now from the stored file, and left registered for the rest of the run.
    QFontDatabase::addApplicationFont(fontFile);

    result.Installed = true;
    result.FontFile = fontFile;
    // The check for an empty family list above guarantees a first element.
    result.Family = families.first();
    // The icons are drawn in the family the font loads as.
    SetGameIconsFamily(result.Family);
    result.IconCount = int(icons.size());
    return result;
}
