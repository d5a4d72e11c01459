/*
 * Reads and writes text files and finds the files that scripts name. Reading tries UTF-8 and falls
 * back to Windows-1252, and ReadTextLines cuts the decoded text into lines; writing is in UTF-8.
 * Paths are joined to a base folder and, where the exact name does not exist, matched element by
 * element without regard to case.
 */
#include "toolkit/TextFile.h"

#include "toolkit/ReplacingFile.h"
#include "toolkit/ScriptPathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F; the five unassigned bytes
// keep their C1 code so that no byte is lost.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Cp1252Character(static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace

QChar Cp1252Character(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
}

// The table is searched first: 0x20AC gives 0x80 and 0x0081 gives 0x81. The character 0x0080 is
// not in it and gives -1, as byte 0x80 means 0x20AC.
int Cp1252Byte(QChar character)
{
    const char16_t code = character.unicode();
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] == code)
            return 0x80 + k;
    // The bytes 0x80..0x9F stand for other characters, save the five
    // unassigned ones, found above.
    return code < 0x100 && (code < 0x80 || code >= 0xA0) ? int(code) : -1;
}

QString DecodeText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // UTF-8 has to be tried first, since Windows-1252 accepts any bytes and would never fail.
    // Stateless makes a sequence cut off at the end count as an error too. A lone byte 0xE9 is
    // such an error, and the fallback reads it as U+00E9.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

bool ReadTextFile(const QString& path, QString& text)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = DecodeText(file.readAll());
    return true;
}

// A break at the end of the file adds no empty line, and CR LF counts as one: "a\r\nb\n" gives a
// and b. On failure lines is left empty.
bool ReadTextLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QString text;
    if (!ReadTextFile(path, text))
        return false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype p = 0; p < n; ++p) {
        const QChar c = text[p];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, p - start));
        if (c == QLatin1Char('\r') && p + 1 < n && text[p + 1] == QLatin1Char('\n'))
            ++p;
        start = p + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error, TWriteSync sync)
{
    return WriteBytesReplacing(path, text.toUtf8(), error, sync);
}

QString NormalizeSeparators(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

// match gets a folder and a name and returns the entry to use, or an empty text for none. For the
// file /deck/img/a.png, the base /deck and the path Img\A.PNG, the walk keeps /deck, then asks for
// Img in /deck and for A.PNG in /deck/img.
QString ResolveScriptPathWith(const QString& baseFolder, const QString& path,
                              const std::function<QString(const QString& folder, const QString& name)>& match)
{
    const QString normal = NormalizeSeparators(path);
    const QString joined = QDir::isAbsolutePath(normal) || baseFolder.isEmpty()
        ? QDir::cleanPath(normal)
        : QDir::cleanPath(baseFolder + QLatin1Char('/') + normal);
    if (joined.isEmpty() || QFileInfo::exists(joined))
        return joined;

    // Walk the path, replacing each element that does not exist by an entry
    // of its folder that matches without regard to case.
    const QStringList parts = joined.split(QLatin1Char('/'));
    QString current = joined.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const auto child = [&current](const QString& name) {
        return current.isEmpty() || current.endsWith(QLatin1Char('/')) ? current + name
                                                                        : current + QLatin1Char('/') + name;
    };
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        QString next = child(part);
        if (!QFileInfo::exists(next)) {
            // A relative path has no folder yet at its first element, so the current directory is
            // searched.
            const QString entry = match(current.isEmpty() ? QStringLiteral(".") : current, part);
            // With one element unmatched, the whole path goes back as it was written, joined and
            // cleaned, not half replaced.
            if (entry.isEmpty())
                return joined;
            next = child(entry);
        }
        current = next;
    }
    return current;
}

QString ResolveScriptPath(const QString& baseFolder, const QString& path)
{
    return ResolveScriptPathWith(baseFolder, path, [](const QString& folder, const QString& name) {
        // Hidden and system entries are listed too, so that they can be matched. If several names
        // differ only in case, the first in the listing is taken.
        const QStringList entries
            = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const auto found = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
            return entry.compare(name, Qt::CaseInsensitive) == 0;
        });
        return found == entries.end() ? QString() : *found;
    });
}
