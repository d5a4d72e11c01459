// The text work behind the main window's Linked data menu, version list
// and INCLUDE actions: which linked files a script names, the file a
// version is exported to, the file an INCLUDE line names and the scripts a
// deck included.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDeck;
class TDeckScript;

// One item of the Linked data menu: a linked file (or an on-line sheet's
// key) and, for text files and workbooks, the separator followed by ","
// and each field name of the LINK line.
struct TLinkMenuItem {
    QString File;
    QString Hint;
};

// The distinct linked files of the script's LINK lines, in order, each with
// the separator a LINKSEP line above it set (a double-quoted "," at first).
// Comment lines are passed over; a file that is a label, sequence or
// expression is no item; a sheet part after "!" is cut off.
QList<TLinkMenuItem> LinkMenuItems(const QStringList& lines, const std::function<bool(const QString&)>& isComment);

// The separator a link editor uses for an item: the hint's first
// character, "," without a hint.
QChar LinkMenuSeparator(const QString& hint);
// The field names of an item's hint.
QStringList LinkMenuFields(const QString& hint);

// Where a version of linked data is exported: beside the script as its
// name + "_" + the stamp with "_" for ":" + ".xlsx", or in the program
// folder for a script without a name.
QString VersionWorkbookName(const QString& scriptFile, const QString& programFolder, const QString& stamp);

// The file an INCLUDE line names; false when the line is no INCLUDE line.
// The name is used as written (a line without "=" names nothing).
bool IncludeLineFile(const QString& line, QString& file);

// The files the deck's INCLUDE lines used, each once, in order; a name
// without a folder is taken in the deck's folder.
QStringList IncludedScripts(const TDeck& deck);

// Why the visual editor cannot edit the block whose VISUAL and ENDVISUAL
// lines are first and last (1-based): a line of it for which hasFunction
// holds (an inline function), or a frame of it (a "<...>" of one of its
// lines) named, upper-cased, by the innermost "<...>" of a line outside it.
// Empty when it can (also for no block). Linear in the lines.
QString VisualBlockRefusal(const QStringList& lines, int first, int last,
                           const std::function<bool(const QString&)>& hasFunction);
// The same for the deck's visual block of that index (VisualBlocks): a line
// of the block that calls an inline function (LABELRANGE does not count), or
// a frame of the block named on a line outside it.
QString VisualBlockRefusal(const TDeckScript& script, const QStringList& lines, int block);
