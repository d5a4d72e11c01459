// Where the file and information functions find the files a script names:
// relative names are taken from the script's working folder, never from the
// process's current folder.
#pragma once

#include <QString>
#include <QStringList>

class TDeckScript;

// The folder of the script file; the working folder for a script not saved yet.
QString ScriptFolderOf(const TDeckScript& script);

// The name ("\" read as "/") resolved against the working folder, existing or not.
QString ScriptPath(const TDeckScript& script, const QString& name);

// The file as given, then under its file name in the folder of an unpacked
// project, then in the script's folder; empty when none of them exists.
QString FindScriptFile(const TDeckScript& script, const QString& name);
