// The card pictures of a PDF: the pages draw a stand-in for each, and the
// finishing writes the pictures in their place. The same picture at the same
// size is one picture of the file, however many pages show it (the card
// back behind every front); each is read from the store and packed only
// when the file is written, with the PNG writer's fast filter and deflate:
// the picture asked for and the next few, side by side on the processors,
// while the file is written one picture after another.
#pragma once

#include "output/PdfFinishing.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class TPageReport;

class TPdfCardPictures final : public TPdfPictureSource {
public:
    // flatten: pictures with alphas are laid on white (PDF/A has no soft
    // masks), as the paint system's writer lays them.
    TPdfCardPictures(const TPageReport& report, double mostPerInch, bool flatten);

    // Reads the pictures of every card the pages show and works out their
    // keys side by side, before the pages ask for stand-ins one at a time:
    // reading a whole picture for its key is the most of a stand-in's cost.
    void PrepareKeys();
    // What the page draws for the card at its rectangle (report units): the
    // stand-in of its picture at the size it is written at; a null picture
    // for a card without one.
    QImage StandIn(int card, const QRectF& rect);

    int Count() const override { return int(m_pictures.size()); }
    int Width(int number) const override { return m_pictures[size_t(number)].Size.width(); }
    int Height(int number) const override { return m_pictures[size_t(number)].Size.height(); }
    bool MayHaveAlpha(int number) const override { return m_pictures[size_t(number)].MayHaveAlpha; }
    bool Make(int number, TPdfPicture& picture) override;

private:
    bool MakeOne(int number, TPdfPicture& picture) const;
    // Makes the picture and the next ones not yet asked for, side by side.
    void MakeAhead(int number);

    struct TEntry {
        QByteArray Bytes;   // as the store keeps them, shared with it
        QSize Size;         // as written
        bool MayHaveAlpha = false;
        QImage StandIn;
    };

    const TPageReport& m_report;
    const double m_mostPerInch;
    const bool m_flatten;
    std::vector<TEntry> m_pictures;
    // By a hash of the bytes and the size: the entries that may be equal.
    std::unordered_map<size_t, std::vector<int>> m_index;
    // Pictures made ahead and not yet asked for (none: it could not be made).
    std::map<int, std::optional<TPdfPicture>> m_ready;
    std::vector<bool> m_asked;
    // By card: its picture's bytes as PrepareKeys read them and their key.
    std::unordered_map<int, std::pair<QByteArray, size_t>> m_keys;
};
