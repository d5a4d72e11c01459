/*
 * Looks for a picture under its full name in folder, then under its bare name in zipFolder and
 * last in folder; the first existing file wins.
 */
#include "images/PictureLookup.h"

#include "platform/FileHelpers.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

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
    // Without a slash lastIndexOf gives -1, so the whole name stays. A name ending in a slash
    // becomes empty, which ExistingIn turns away.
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
