// Files written whole or not at all. Every file the program writes goes
// through here: the new content goes into a temporary file beside the
// target, which is flushed and checked and only then renamed over the
// target; a write that fails anywhere (disk full, file-size limit, read-only
// folder, a writer's own error) leaves the previous file as it was and says
// why, in the system's words.
//
//     TReplacingFile file(name, TWriteSync::NoSync);
//     if (!file.Open() || !WriteTheBytes(file.Device()) || !file.Commit())
//         report(file.Error());   // "Unable to create <name>: No space left on device"
//
// Libraries that open a file by name themselves write TemporaryName() after
// Open() and leave Device() alone.
#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// Whether the data reaches the disk before the file replaces the old one.
enum class TWriteSync {
    // Scripts and documents: few files, each worth the wait.
    Sync,
    // Card pictures, many per build, and the settings, written at the end of
    // every run: a run killed before the rename still leaves the old file
    // whole; surviving a power loss is the file system's.
    NoSync,
};

// Temporary files beside their targets are named ".quillor-" + the writing
// process's id + "-" + random letters, so that those a killed run left
// behind can be told from those a running program still writes.
QString WorkFilePrefix();
// folder + "/" + WorkFilePrefix() + pid + "-" + random letters + suffix.
QString WorkFileName(const QString& folder, const QString& suffix);

class TReplacingFile {
public:
    explicit TReplacingFile(const QString& fileName, TWriteSync sync = TWriteSync::Sync);
    // Cancels an open file that was not committed.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Creates the temporary file beside the target (beside a symbolic
    // link's target: writing through a link writes what it points at).
    bool Open();
    // The temporary file, open for reading and writing and seekable; a
    // write that fails makes Commit fail.
    QIODevice& Device();
    QString TemporaryName() const;
    // Writes what the device still holds, so that the temporary file can be
    // read by name; false with Reason() when the system refused.
    bool Flush();
    // Flushes, syncs when asked, closes and renames over the target; false
    // with Error() when any step failed, the target then untouched.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Cancel();
    // The writer's own reason for giving up (a codec's failure): Commit
    // then fails with it unless the system gave one.
    void Fail(const QString& reason);

    QString FileName() const;
    // Why the last step failed, in the system's words (also a refusal the
    // device met before Commit); empty when nothing failed.
    QString Reason() const;
    // "Unable to create <file>: " + Reason().
    QString Error() const;

private:
    struct TState;
    std::unique_ptr<TState> m;
};

// "Unable to create <file>: reason" ("Unable to create <file>" without one).
QString UnableToCreate(const QString& fileName, const QString& reason);

// The file written by write() through a TReplacingFile. write() may set its
// own reason when it gives up. On failure error gets "Unable to create
// <file>: reason".
bool WriteFileReplacing(const QString& fileName, const std::function<bool(QIODevice&, QString*)>& write,
                        QString* error = nullptr, TWriteSync sync = TWriteSync::Sync);


// The bytes as the whole file, through WriteFileReplacing.
bool WriteBytesReplacing(const QString& fileName, const QByteArray& bytes, QString* error = nullptr,
                         TWriteSync sync = TWriteSync::Sync);
