// The named frames of a deck, in definition order, and the snap sums of the
// frames that snapped elements stack on (frame name, upper-cased, with its
// TSnapData). The list holds its frames by value: copying it copies them.
// Beside the ordered list a hash of the names finds the first frame of a
// name without a scan; names change only through RenameFrames.
//
// Frame references ("box", "box*,CC,2,1", "3~tile*,PTL") are evaluated here
// into coordinate texts; names are matched in upper case, and several
// frames may share a name (lookups by name take the first). A reference by
// a plain name finds its frames through the hash, one with wildcards
// matches every name.
#pragma once

#include "frames/FrameAnchors.h"
#include "frames/TFrameContext.h"
#include "toolkit/OwningList.h"
#include "toolkit/TFrame.h"
#include "toolkit/TStringListD.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Separates a result of Evaluate from the name of its frame (WithNames).
inline constexpr QChar kFrameNameSeparator = QChar(0x00A6);

class TListFrame : public TOwningList<TFrame> {
public:
    TListFrame() = default;
    TListFrame(const TListFrame& other) { *this = other; }
    TListFrame& operator=(const TListFrame& other);
    TListFrame(TListFrame&&) noexcept = default;
    TListFrame& operator=(TListFrame&&) noexcept = default;

    // Appends the frame and returns its index (-1 for an empty pointer).
    int Add(std::unique_ptr<TFrame> frame);
    // Frees the frame at index and removes it; false outside the list.
    bool Delete(int index);
    // How many frames have left the list by Delete so far: a frame found
    // at an index earlier stands at most that much lower since.
    qint64 RemovedCount() const { return m_removed; }
    // Frees every frame and every snap entry.
    void Clear();
    // While kept, the frames a consuming reference ("!") takes leave the
    // list but are kept aside, in the order taken; RestoreConsumed puts them
    // back where they stood. The build keeps them, so that what one card
    // consumed comes back for the next.
    void KeepConsumed(bool keep) { m_keepConsumed = keep; }
    void RestoreConsumed();
    // Frees every snap entry and empties their list; the deck resets the
    // snaps at each validation and before each card.
    void ClearSnaps() { Snaps.Clear(); }

    // ---- Names ----

    // The first frame of the name (any case); -1 when none.
    int IndexOfName(const QString& name) const;
    // Every frame of the upper-cased name, in list order.
    const QList<int>& IndexesOfUpperName(const QString& upper) const;
    // "<NAME>" of every frame, in list order.
    QStringList GetNames() const;
    // "x,y,w,h" of every frame, in list order.
    QStringList GetCoordList() const;

    // ---- Definitions ----

    // A new frame when the name is new. Otherwise, with allowDuplicate, a
    // further frame of the name unless the first one already has exactly
    // these texts (so repeated label passes add nothing); without it, the
    // first frame of the name takes the texts.
    void AddFrame(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
                  bool allowDuplicate, const QString& group);
    // Every frame of the name.
    void DeleteFrames(const QString& name);
    void RenameFrames(const QString& oldName, const QString& newName);
    // The group of the first frame of the name; empty when none.
    QString GetFrameGroup(const QString& name) const;
    // The first frame whose four texts equal the items of the comma text
    // "x,y,w,h" (blanks separate items too); empty unless there are four.
    QString FindFrameByCoords(const QString& coords) const;
    // The last frame whose "x,y,w,h" occurs in the text with its blanks
    // removed; empty when none.
    QString FindFrameContainingCoords(const QString& text) const;

    // ---- Snap sums ----

    // Adds the term to the name's sum of that side and returns the offset of
    // the element: the sum before it for top and left, the sum including it
    // for right and bottom. Sums grow as texts: "((1)+(2))".
    QString SnapAdd(const QString& name, const QString& term, TSnapKind kind);
    // The size left between the two stacks of the side's axis,
    // "(size-(a+b))"; the size itself when nothing is stacked on the name.
    QString SnapRemaining(const QString& name, const QString& size, TSnapKind kind) const;

    // ---- Geometry ----
    // The frame's texts read as plain numbers ("." decimal point). A text
    // that is no plain number makes the centre (0, 0) and the size 0; an
    // index outside the list does the same.

    QPointF GetCenter(int index) const;
    double GetWidth(int index) const;
    double GetHeight(int index) const;
    double GetMaxSide(int index) const;
    double CenterDistance(int a, int b) const;
    double CenterDistanceManhattan(int a, int b) const;
    double DistanceToPoint(int index, QPointF point) const;
    // Steps between the hexagons holding the two centres (hexagons of the
    // given size, flat-topped unless alternative); with raysOnly, frames on
    // none of the six rays from a are kHexOffRay away.
    int HexDistance(int a, int b, double size, bool raysOnly, bool alternative) const;
    static constexpr int kHexOffRay = 2147483647;
    // The candidate lies strictly on the other side of current than target.
    bool OppositeInX(int current, int target, int candidate) const;
    bool OppositeInY(int current, int target, int candidate) const;
    // The first frame of the group (exact text) in list order whose centre
    // lies closer than 1.3 frame heights (up, down) or widths (left, right)
    // and strictly on that side of the frame's centre; -1 when none.
    // Directions: 1 up, 2 right, 3 down, 4 left; any other gives -1.
    int FindNeighbour(int index, int direction, const QString& group) const;
    int NeighbourUp(int index, const QString& group) const;
    int NeighbourRight(int index, const QString& group) const;
    int NeighbourDown(int index, const QString& group) const;
    int NeighbourLeft(int index, const QString& group) const;

    // ---- References ----

    // The coordinate texts of a reference, one per selected frame in
    // selection order; withNames appends kFrameNameSeparator and the frame's
    // name to each. The reference is a comma text (blanks separate items
    // too): a frame pattern or a temporary frame "<x,y,w,h>", then an
    // optional anchor code and its terms. A pattern ending in "%" gives
    // every coordinate with "%" appended; a pattern holding "!" deletes the
    // frames it used. Snap anchors add to the snap sums.
    QStringList Evaluate(const QString& reference, bool withNames, const TFrameContext& context);
    // The indexes of the frames a pattern selects, in selection order:
    // "{...}" parts expanded (those that depend on the card become "*"),
    // then a file mask over the names, "n~" n at random in random order,
    // "n!" the first n.
    QList<int> SelectFrames(const QString& pattern, const TFrameContext& context) const;
    // Every "N%%" of a size term replaced by N per cent of the size text.
    static QString ExpandPercentTerms(const QString& term, const QString& size);

    TStringListD Snaps;

private:
    QString EvaluateOne(const TFrame& frame, const QStringList& items, bool percent);
    bool ReadRect(int index, double& x, double& y, double& w, double& h) const;
    void RebuildNameIndex() const;

    // Upper-cased name -> the indexes of its frames, in list order; rebuilt
    // on the next look-up after a frame left the list or was renamed.
    mutable QHash<QString, QList<int>> m_ofName;
    mutable bool m_nameIndexValid = true;
    qint64 m_removed = 0;
    bool m_keepConsumed = false;
    // The frames consumed while kept, with the index each stood at.
    std::vector<std::pair<int, std::unique_ptr<TFrame>>> m_consumed;
};
