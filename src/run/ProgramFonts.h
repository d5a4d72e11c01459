// The fonts the program loads at start from its "fonts" folder and its own
// folder, and unloads at exit.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class TLog;

// Appends the full path of every ".ttf" and ".otf" file (any case) of the
// folder whose name (without folder, any case) the list does not hold yet;
// subfolders too when recursive.
void LoadFolderFonts(const QString& folder, QStringList& list, bool recursive);

class TProgramFonts {
public:
    TProgramFonts() = default;
    ~TProgramFonts() { UnloadAll(); }
    TProgramFonts(const TProgramFonts&) = delete;
    TProgramFonts& operator=(const TProgramFonts&) = delete;

    // Loads every font file of folder + "fonts" and then of the folder
    // itself: "Font loaded <name>" or "ERROR: font not loaded <name>" for
    // each; a file whose name begins with "game-icons-net" becomes the
    // game-icons font ("Font alias added <game-icons-net>"). Before each
    // file, loading (when given) hears its number from 1, the number of
    // files and the file's name.
    void LoadAll(const QString& programFolder, TLog& log,
                 const std::function<void(int file, int files, const QString& name)>& loading = {});
    // Removes the loaded fonts again, last first.
    void UnloadAll();

    const QStringList& Files() const { return m_files; }
    const QString& GameIconsAlias() const { return m_gameIconsAlias; }
    const QString& GameIconsFile() const { return m_gameIconsFile; }

private:
    QStringList m_files;
    QHash<QString, int> m_ids;
    QString m_gameIconsAlias;
    QString m_gameIconsFile;
};
