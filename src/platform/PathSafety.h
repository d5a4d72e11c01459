// Checks for file names that come from scripts, linked data or labels,
// called by every place that creates, opens for writing or deletes a file
// under such a name (placeholders, downloads, backups, intermediate and
// created pictures, and every writer to come).
//
// How a writer uses them:
//
//     const QString refusal = RefusedFileNameMessage(name);
//     if (!refusal.isEmpty()) {
//         report(refusal);   // with the line's number; nothing is written
//         return;
//     }
//     if (!InsideAnyFolder(path, {deck.Folder, deck.ZipFolder})) ...
//
// Call RefusedFileNameMessage on the final name, after the language's own
// marks are resolved (segments #1 #2 expanded, the mask mark #7 turned into
// a blank): what control characters are left were decoded (the escape \0\)
// or came as raw bytes, and the system would cut or change the name there.
#pragma once

#include <QString>
#include <QStringList>

// True when the text holds a NUL or another control character (C0, DEL or C1).
bool HasControlCharacter(const QString& text);

// The text with every control character written as the language's escape
// code: "a" NUL "b" gives "a\0\b".
QString VisibleControlCharacters(const QString& text);

// Empty when the name may be used as a file name; otherwise the message to
// report: "Control character in file name <" + the name with its control
// characters made visible + ">".
QString RefusedFileNameMessage(const QString& name);

// The absolute path with the part that exists resolved to its real place
// (symbolic links followed) and the rest cleaned of "." and "..": a link
// inside a folder cannot lead out of it unseen. Empty when no part exists.
QString RealPath(const QString& path);

// True when path (a file or folder, existing or not) lies inside folder or
// one of its subfolders, both with links resolved; false when either is
// empty or cannot be resolved. The folder itself is not inside.
// With folderItself, the folder itself counts as inside too (a folder that
// may be made there).
bool InsideFolder(const QString& path, const QString& folder, bool folderItself = false);

// InsideFolder for any of the folders; empty folder texts are skipped.
bool InsideAnyFolder(const QString& path, const QStringList& folders);

// A relative name without ".." parts and no drive letter: it stays inside
// whatever folder it is taken against (links aside). Names from linked data
// are checked with it before they become files.
bool NameStaysInside(const QString& name);
