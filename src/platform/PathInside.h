// Whether a file the program writes stays inside a folder: names that come
// from linked data or labels must not reach out of the output folder
// through ".." or an absolute path, nor through a symbolic link.
#pragma once

#include <QString>

// The path, made absolute and with the folders that exist resolved to
// their real place, lies inside the folder (or is the folder).
bool PathInsideFolder(const QString& path, const QString& folder);

// A relative name without ".." parts: it stays inside whatever folder it
// is taken against (links aside).
bool NameStaysInside(const QString& name);
