#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

QString VisibleControlCharacters(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsControl(c))
            shown += QLatin1Char('\\') + QString::number(c.unicode()) + QLatin1Char('\\');
        else
            shown += c;
    }
    return shown;
}

QString RefusedFileNameMessage(const QString& name)
{
    if (!HasControlCharacter(name))
        return QString();
    return QStringLiteral("Control character in file name <") + VisibleControlCharacters(name) + QLatin1Char('>');
}

QString RealPath(const QString& path)
{
    if (path.isEmpty() || HasControlCharacter(path))
        return QString();
    // Made absolute without cleaning: "link/.." leads where the system takes
    // it, not where the text suggests.
    QString existing = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    while (existing.size() > 1 && existing.endsWith(QLatin1Char('/')))
        existing.chop(1);
    // Walk up to the longest part that exists; what lies below it does not
    // exist, so it holds no link and is cleaned as text.
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || existing == QLatin1String("/"))
            return QString();
        rest.prepend(existing.mid(slash + 1));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

bool InsideFolder(const QString& path, const QString& folder, bool folderItself)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString realFolder = RealPath(folder.trimmed());
    const QString realPath = RealPath(path);
    if (realFolder.isEmpty() || realPath.isEmpty())
        return false;
    if (folderItself && realPath == realFolder)
        return true;
    const QString prefix = realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/');
    return realPath.startsWith(prefix) && realPath.size() > prefix.size();
}

bool InsideAnyFolder(const QString& path, const QStringList& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return InsideFolder(path, folder); });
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
    const QStringList parts = text.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part == QLatin1String(".."); });
}
