// Many names of a script resolved against one base folder, as
// ResolveScriptPath resolves one: each folder a missing element is matched
// in is listed once, so a name that names no file costs a look-up, not a
// listing of its folder.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

// ResolveScriptPath with the entry of a folder that matches a missing
// element found by match (empty when none).
QString ResolveScriptPathWith(const QString& baseFolder, const QString& path,
                              const std::function<QString(const QString& folder, const QString& name)>& match);

class TScriptPathResolver {
public:
    explicit TScriptPathResolver(const QString& baseFolder) : m_base(baseFolder) {}

    QString Resolve(const QString& path);

private:
    QString m_base;
    // Folder -> each entry by its case-folded name (the first in the
    // listing's order of those that fold alike).
    QHash<QString, QHash<QString, QString>> m_entries;
};
