#include "labels/ScriptFiles.h"

#include "deck/TDeck.h"
#include "platform/FileHelpers.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

QString ScriptFolderOf(const TDeck& deck)
{
    const QString script = NormalizeSeparators(deck.Script().FileName);
    return script.isEmpty() ? deck.Script().Folder : WithTrailingSlash(QFileInfo(script).absolutePath());
}

QString ScriptPath(const TDeck& deck, const QString& name)
{
    return name.isEmpty() ? QString() : ResolveScriptPath(deck.Script().Folder, name);
}

QString FindScriptFile(const TDeck& deck, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString given = ScriptPath(deck, name);
    if (QFileInfo(given).isFile())
        return given;
    const QString fileName = QFileInfo(NormalizeSeparators(name)).fileName();
    for (const QString& folder : {deck.Script().ZipFolder, ScriptFolderOf(deck)}) {
        if (folder.isEmpty() || fileName.isEmpty())
            continue;
        const QString candidate = ResolveScriptPath(folder, fileName);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}
