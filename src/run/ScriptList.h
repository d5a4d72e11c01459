// Script lists: a text file with one script path a line (a relative path is
// relative to the list file's folder). Running one loads each script that
// exists into the session, validates and builds it and writes one output;
// the first build that does not complete ends the run.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TScriptSession;

// What each script of a run writes.
enum class TListOutput { Printer = 0, Pdf, PdfA, Bmp, Jpg, Png, Gif, Tif, TifCmyk, None };

// The output of the command line's format code: 0 BMP, 1 JPG, 2 PNG, 3 GIF,
// 4 TIFF, 5 CMYK TIFF, 6 PDF, 7 PDF/A, 8 printer; any other code none.
TListOutput ListOutputOfCode(int code);

// The paths of a list file, relative ones made full against its folder;
// empty lines left out.
QStringList ReadScriptList(const QString& listFile);

// The same for the lines of a list, relative ones made full against folder.
QStringList ScriptListPaths(const QStringList& lines, const QString& folder);

struct TScriptListRun {
    bool ListRead = false; // the list file exists and was read
    int Built = 0;         // scripts built to their end
    bool Stopped = false;  // a build did not complete and ended the run
    QStringList Failed;    // outputs that could not be written
    // "List completed (" + the elapsed time + ")".
    QString Message;
};

// Runs the list file: scripts that do not exist are skipped; images are
// written beside each script (its name, "_" and the card number padded with
// zeros, or the position among the cards written when numberByCount), a
// PDF beside it with the extension ".pdf". The message goes to the log.
TScriptListRun RunListFile(const QString& listFile, TListOutput output, TScriptSession& session,
                           bool numberByCount = false);

// The session each existing script of a run is loaded into (a window gives
// every script a tab of its own).
using TListSessionFor = std::function<TScriptSession&(const QString& script)>;

// The run of RunListFile over full paths, without showing the message.
TScriptListRun RunScriptList(const QStringList& scripts, TListOutput output, const TListSessionFor& sessionFor,
                             bool numberByCount = false);
