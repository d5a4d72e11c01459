// A script project packed as a zip archive: a script named like the archive
// (".qlr", else ".txt") with every file it uses, all without folders. While
// a deck works on one, the archive is unpacked into a temporary folder of
// its own, removed with the project.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

class TZipProject {
public:
    // What a project's archive may unpack to: per entry and in all.
    static constexpr qint64 MaxEntryBytes = qint64(512) << 20;
    static constexpr qint64 MaxTotalBytes = qint64(2) << 30;

    TZipProject();
    ~TZipProject();
    TZipProject(const TZipProject&) = delete;
    TZipProject& operator=(const TZipProject&) = delete;

    // Unpacks every entry of the archive into a new temporary folder, the
    // previous one removed first. An entry with an absolute path or a ".."
    // is refused before anything is unpacked, as are an archive that cannot
    // be read and entries past the bounds; error then names the archive and
    // the entry, and the project has no folder.
    bool Unpack(const QString& archive, QString* error);
    // The folder with a trailing "/", empty without one.
    QString Folder() const;
    // A new empty folder for a project first saved under a ".zip" name;
    // false when none can be made.
    bool MakeFolder(QString* error);
    // The folder removed with what it holds.
    void Clear();

    // The script of the archive's project in the folder: base name + ".qlr"
    // when it exists, else base name + ".txt"; empty when neither does.
    QString ScriptFile(const QString& archive) const;
    // Where the script of the archive's project is written: base name + ".qlr".
    QString ScriptTarget(const QString& archive) const;
    // A new archive of the files (each under its name without folder, one
    // entry per name whatever its case), the old one kept when that fails.
    static bool Pack(const QString& archive, const QStringList& files, QString* error);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Whether the entry name cannot be unpacked safely: it is absolute (also
// with a drive letter or a leading "\") or one of its parts is "..".
bool UnsafeZipEntry(const QString& name);
