#include "text/WideText.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace WideText {

bool HasHexEntities(const QString& text)
{
    return text.contains(QLatin1String("&#x"));
}

QString DecodeHexEntities(const QString& text)
{
    QString wide = text;
    // A decoded character can complete an entity begun up to two
    // characters before it, so the search goes on from there; an entity
    // that does not read is passed over. Every decoding shortens the text,
    // so the search ends.
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = wide.indexOf(QLatin1String("&#x"), from);
        if (start < 0)
            break;
        const qsizetype end = wide.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            break;
        bool ok = false;
        const quint64 value = QStringView(wide).mid(start + 3, end - start - 3).toULongLong(&ok, 16);
        if (!ok) {
            from = start + 1;
            continue;
        }
        wide.replace(start, end - start + 1, QChar(char16_t(value & 0xFFFF)));
        from = std::max<qsizetype>(0, start - 2);
    }
    return wide;
}

bool MoveFileToWideName(const QString& source, const QString& destination)
{
    qsizetype cut = -1;
    for (qsizetype i = destination.size() - 1; i >= 0; --i) {
        const QChar c = destination[i];
        if (c == u'/' || c == u'\\' || c == u':') {
            cut = i;
            break;
        }
    }
    const QString folder = cut < 0 ? QString() : destination.left(cut);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    if (QFile::exists(destination) && !QFile::remove(destination))
        return false;
    return QFile::rename(source, destination);
}

} // namespace WideText
