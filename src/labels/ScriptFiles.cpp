/*
 * Turns the names a script writes into paths: ScriptPath resolves against the script's Folder,
 * while FindScriptFile tries that path first and then only the bare file name, in ZipFolder and
 * after it in the folder of the script file.
 */
#include "labels/ScriptFiles.h"

#include "deck/TDeckScript.h"
#include "platform/FileHelpers.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

QString ScriptFolderOf(const TDeckScript& script)
{
    const QString file = NormalizeSeparators(script.FileName);
    return file.isEmpty() ? script.Folder : WithTrailingSlash(QFileInfo(file).absolutePath());
}

QString ScriptPath(const TDeckScript& script, const QString& name)
{
    return name.isEmpty() ? QString() : ResolveScriptPath(script.Folder, name);
}

QString FindScriptFile(const TDeckScript& script, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString given = ScriptPath(script, name);
    if (QFileInfo(given).isFile())
        return given;
    const QString fileName = QFileInfo(NormalizeSeparators(name)).fileName();
    for (const QString& folder : {script.ZipFolder, ScriptFolderOf(script)}) {
        // A name that ends in a slash has no file name, and joining it to a folder would only name
        // the folder.
        if (folder.isEmpty() || fileName.isEmpty())
            continue;
        const QString candidate = ResolveScriptPath(folder, fileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}
