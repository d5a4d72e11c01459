/*
 * Decides whether a path ends up inside a folder and whether a relative name could climb out of
 * one. The path test asks the disk: both sides are made absolute with their existing part
 * resolved, then compared as text. The name test looks at the text alone, so it also serves names
 * whose folder is not known yet.
 */
#include "platform/PathInside.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with its existing part resolved through links; the parts that
// do not exist yet are added as written.
QString RealPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        const QString parent = info.path();
        // The root is its own parent, so the walk stops there.
        if (parent == existing)
            break;
        existing = parent;
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
}

} // namespace

bool PathInsideFolder(const QString& path, const QString& folder)
{
    const QString realFolder = RealPath(folder);
    const QString realPath = RealPath(path);
    if (realFolder.isEmpty() || realPath.isEmpty())
        return false;
    if (realPath == realFolder)
        return true;
    // The added slash keeps out siblings: "/out2/a" starts with "/out" but not with "/out/".
    return realPath.startsWith(realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/'));
}

bool NameStaysInside(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty() || QDir::isAbsolutePath(text) || text.startsWith(QLatin1Char('~')))
        return false;
    // A drive letter of another system is absolute too.
    if (text.size() >= 2 && text[1] == QLatin1Char(':'))
        return false;
    for (const QString& part : text.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}
