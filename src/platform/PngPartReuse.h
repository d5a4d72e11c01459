// Compressed parts of PNG pixel data kept while a build runs, so that rows a
// deck draws alike on every card (a frame, a picture, a background) are
// filtered and deflated once instead of once a card.
//
// A part is reused only when the rows it came from are equal byte for byte
// to the rows being written and everything else that decides its bytes
// (the place of the rows, the pixel format, the channels, the filter, the
// level, whether it ends the stream) is the same: the file is the one a
// fresh compression would write.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

// What besides the rows decides a part's compressed bytes.
struct TPngPartKey {
    int Width = 0;
    int FirstRow = 0;
    int EndRow = 0;
    // The first row compared: FirstRow, or the row above it for the filters
    // that read it.
    int FirstCompared = 0;
    int Format = 0;
    int Channels = 0;
    int BitDepth = 0;
    bool Premultiplied = false;
    bool OpaqueRows = false;
    int Filter = 0;
    int Level = 0;
    bool Last = false;

    bool operator==(const TPngPartKey&) const = default;
};

// One compressed part: its bytes and the checksum and length of its raw rows.
struct TPngPart {
    std::vector<uint8_t> Packed;
    unsigned long Adler = 1;
    unsigned long Length = 0;
};

// Kept parts are looked for only while at least one scope is open; when the
// last closes, every kept part is let go.
class TPngPartReuse {
public:
    TPngPartReuse();
    ~TPngPartReuse();
    TPngPartReuse(const TPngPartReuse&) = delete;
    TPngPartReuse& operator=(const TPngPartReuse&) = delete;

    // Memory the kept parts may take in all by default; past it no part is
    // kept.
    static constexpr size_t kBudget = size_t(48) << 20;
    // Parts kept for one place of one kind of picture: enough for the
    // kinds of card a deck repeats (a rule text, a title).
    static constexpr int kPerPlace = 16;

    // Whether a scope is open.
    static bool Active();

    // A kept part made from rows equal to the picture's rows
    // [key.FirstCompared, key.EndRow); null when there is none. keep tells
    // whether the part, once compressed, is worth offering.
    static std::shared_ptr<const TPngPart> Find(const TPngPartKey& key, const QImage& pixels, bool& keep);
    // Offers a part just compressed from the picture's rows: its bytes and
    // the checksum and length of its raw rows.
    static void Offer(const TPngPartKey& key, const QImage& pixels, const std::vector<uint8_t>& packed,
                      unsigned long adler, unsigned long length);

    // Kept parts, their memory, and how many times a kept part was found
    // since the program started, for tests.
    static int KeptCount();
    static size_t KeptBytes();
    static long long FoundCount();
    // Sets the memory the kept parts may take; gives the earlier bound.
    static size_t SetBudget(size_t bytes);
};
