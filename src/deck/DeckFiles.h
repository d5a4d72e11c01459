// The files a deck keeps besides its script: the sizes the HTML text
// rendering found by trial (kept in a ".precomp" file beside the script so
// the next run need not search again), and the card store files STORESAVE
// writes after a build.
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringList>

#include <vector>
#include <QtGlobal>

// A packed card store never unpacks to more than this (4 GiB).
inline constexpr qint64 kStoreUnpackLimit = qint64(4) << 30;

// A saved version of the script and the time it was listed ("hh:mm:ss").
struct TScriptVersion {
    QString File;
    QString Stamp;
};

struct TDeckFiles {
    TStringListD StoreSaveFiles;   // one per STORESAVE line, saved in order after a build
    int FrameInception = 2;        // how often the validation runs its last label pass
    int ThreadCount = 1;           // THREADS: the build's child processes; 1 = none
    QString LinesCopyWritten;      // the lines copy this deck wrote; deleted with it
    qint64 StoreUnpackLimit = kStoreUnpackLimit; // most bytes a packed store may unpack to
    std::vector<TScriptVersion> Versions; // the script's saved versions, in order

    // Lists the file (or text) with the current time unless it is listed;
    // its place in the list (from 0) either way.
    int AddVersion(const QString& file);

    void ClearStoreSaves() { StoreSaveFiles.Clear(); }
    void AddStoreSave(const QString& fileName) { StoreSaveFiles.Add(fileName); }
    int StoreSaveCount() const { return StoreSaveFiles.Count(); }
    QString GetStoreSave(int index) const;
};

// The ".precomp" file's text: per entry its key, then the two numbers in
// the standard form, each line ending in CR LF.
QString PrecomputedSizesText(const TStringListD& sizes);
// Fills sizes from the file's lines, three per entry; a number that does
// not read counts as 0 and an incomplete last group is ignored.
void ReadPrecomputedSizes(const QStringList& lines, TStringListD& sizes);
