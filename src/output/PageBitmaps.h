// The report's pages as pictures: one bitmap per page at a resolution, the
// BMP export of every page, and the page files of SAVEPAGES.
#pragma once

#include <QImage>
#include <QString>

class TDeck;
class TLog;
class TPageReport;

// Page index (from 0) drawn on white at dpi, with the resolution stamped.
QImage RenderPageBitmap(const TPageReport& report, int index, int dpi);

// The file of page n: the name without its extension, "_", n and ext.
QString PageFileName(const QString& fileName, int page, const QString& ext);

// One BMP file per page (PageFileName with ".bmp") at dpi; with showMessage
// the host says which files were written. False, with a message, when the
// cards do not fit the page or a file cannot be written.
bool ExportBmp(const TPageReport& report, const QString& fileName, int dpi, bool showMessage);

// SAVEPAGES: every page of the deck as BMP, JPG (CMYK when asked, with the
// entry's colour profile) or PNG (with the entry's transparent colours and
// mask) files at the deck's resolution, for each SAVEPAGES entry in order,
// through the writers SAVE uses.
// A name without folder goes to the script's folder; a folder that cannot
// be made is reported and its entry skipped.
void SaveCardImages(TDeck& deck, TLog& log);
