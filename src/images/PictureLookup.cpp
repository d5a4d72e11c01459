#include "images/PictureLookup.h"

#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/TempFiles.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The path of name in folder when it is a file, case aside; empty otherwise.
QString ExistingIn(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString path = ResolveScriptPath(folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString BareFileName(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FindPictureFile(const QString& name, const QString& folder, const QString& zipFolder)
{
    if (name.isEmpty())
        return QString();
    QString path = ExistingIn(folder, name);
    if (path.isEmpty() && !zipFolder.isEmpty())
        path = ExistingIn(zipFolder, BareFileName(name));
    if (path.isEmpty() && !folder.isEmpty())
        path = ExistingIn(folder, BareFileName(name));
    return path;
}

QString FetchPictureAddress(const QString& name, const QString& folder, QStringList& messages)
{
    if (!IsHttpUrl(name))
        return name;
    // The copy is named by the address's last path element alone, made
    // safe, so it stays inside the folder.
    const QString element = BareFileName(QUrl(name).path());
    const QString local = SafeFileName(element.isEmpty() ? QStringLiteral("download") : element, false);
    const QString target = WithTrailingSlash(folder.isEmpty() ? TempFolder() : folder) + local;
    if (QFileInfo(target).isFile()) {
        messages.append(QStringLiteral("Using downloaded image <") + target + QLatin1Char('>'));
        return target;
    }
    messages.append(QStringLiteral("Downloading image <") + name + QLatin1Char('>'));
    QString error;
    if (!DownloadFile(name, target, &error))
        messages.append(error);
    return target;
}
