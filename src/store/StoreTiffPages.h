// The stored cards of a range as one TIFF file, a page each.
#pragma once

#include <QString>

class TDMData;

// One page per record the store shows (the filter applied) whose card lies
// within first..last, in card order, numbered (page, pages); the store is
// back on its first record afterwards. No such card: no page, no file, and
// true. False, with error ("Unable to create file '...'" or "Failed to
// write '...'"), when the file cannot be written.
bool SaveTiffPages(TDMData& store, const QString& fileName, bool rgb, double dpi, int first, int last,
    QString* error = nullptr);
