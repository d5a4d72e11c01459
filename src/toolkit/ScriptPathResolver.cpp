/*
 * Resolves script paths against one base folder by giving ResolveScriptPathWith a matcher that
 * looks entries up regardless of case in folder listings kept by the object.
 */
#include "toolkit/ScriptPathResolver.h"

#include "toolkit/TextFile.h"

#include <QDir>

QString TScriptPathResolver::Resolve(const QString& path)
{
    return ResolveScriptPathWith(m_base, path, [this](const QString& folder, const QString& name) {
        auto listed = m_entries.find(folder);
        if (listed == m_entries.end()) {
            QHash<QString, QString> entries;
            for (const QString& entry :
                 QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                const QString folded = entry.toCaseFolded();
                if (!entries.contains(folded))
                    entries.insert(folded, entry);
            }
            listed = m_entries.insert(folder, entries);
        }
        // An absent name yields an empty string, the matcher's sign for no match.
        return listed->value(name.toCaseFolded());
    });
}
