// Where the program's own files live: the settings file, the log and the
// other files kept "in the program folder".
#pragma once

#include <QString>

namespace AppPaths {

// The folder of the executable.
QString ProgramFolder();

// The folder the program writes its own files to: the program folder when it
// is writable, otherwise $XDG_CONFIG_HOME/quillor (default ~/.config/quillor),
// created on demand.
QString WritableFolder();

// Full name of a program file to write (settings, log, snippets, ...).
QString FileToWrite(const QString& name);

// Full name of a program file to read: the writable folder first, then beside
// the program. Returns the writable-folder name when neither exists.
QString FileToRead(const QString& name);

// Tests and child processes may point the program at another folder; an empty
// text restores the default.
void SetFolderOverride(const QString& folder);
QString FolderOverride();

} // namespace AppPaths
