// What an old binary workbook (.xls) claims before it is read: freexl
// allocates a cell for every cell each sheet's dimension record claims (or,
// without one, its cells' farthest place) when it opens the file, so a file
// of a few bytes can cost gigabytes there. The claims are read here first,
// from the compound file's workbook stream or from an old BIFF2-4 file.
#pragma once

#include <QString>
#include <QtGlobal>

// The cells the sheets of the workbook claim, all sheets together; -1 when
// the file is a compound file whose workbook stream cannot be read, 0 for
// a file that is neither (freexl then tells what it is).
qint64 XlsClaimedCells(const QString& file);
