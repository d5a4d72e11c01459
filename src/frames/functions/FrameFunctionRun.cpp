/*
 * Replays the frame definitions and random numbers of a label definition against what an earlier
 * run recorded. Begin must open each run: it sets both cursors back to the start but keeps the
 * records. Define and Seed then move through those records in call order, so the n-th call of a
 * run is compared with the n-th record, and new records are appended past the end. Each record
 * holds a frame's position, its texts and the list's removal count, from which Locate finds the
 * frame again after the list has shrunk.
 */
#include "frames/functions/FrameFunctionRun.h"

#include "frames/FrameReferences.h"

#include <algorithm>

namespace {

// Coordinates are compared exactly, so a frame altered by anything else since it was recorded no
// longer counts as the one made here.
bool SameTexts(const TFrame& a, const TFrame& b)
{
    return a.Name == b.Name && a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H && a.Group == b.Group;
}

} // namespace

void TFrameFunctionRun::Begin()
{
    m_next = 0;
    m_nextSeed = 0;
    Messages.clear();
    Failed = false;
}

quint32 TFrameFunctionRun::Seed(TRandom& random)
{
    // The generator is touched only past the recorded numbers, so a repeated run does not advance
    // it for the functions that follow.
    if (m_nextSeed == m_seeds.size())
        m_seeds.push_back(random.Next());
    return m_seeds[m_nextSeed++];
}

TFrameFunctionRun::TMade TFrameFunctionRun::Record(const TListFrame& frames, int countBefore,
                                                   const QString& nameText, const QString& coords,
                                                   bool allowDuplicate, const QString& group) const
{
    // A longer list means the new frame is its last one, so the count must be taken before define
    // runs.
    int index = frames.Count() > countBefore ? frames.Count() - 1 : -1;
    // Not added: without allowDuplicate it gave the first frame of its name
    // its texts; with it, that frame was already the same and is not its own.
    if (index < 0 && !allowDuplicate) {
        const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
        if (definition.Valid)
            index = frames.IndexOfName(definition.Name);
    }
    TMade made{nameText, coords, group, allowDuplicate, index, frames.RemovedCount(), TFrame()};
    if (const TFrame* frame = frames.Get(index))
        made.Frame = *frame;
    return made;
}

int TFrameFunctionRun::Locate(const TListFrame& frames, const TMade& made)
{
    if (made.Index < 0)
        return -1;
    // Frames removed since can only have moved it towards the front.
    const qint64 lowest = std::max<qint64>(0, made.Index - (frames.RemovedCount() - made.Removed));
    for (qint64 i = std::min(made.Index, frames.Count() - 1); i >= lowest; --i)
        if (SameTexts(*frames.Get(int(i)), made.Frame))
            return int(i);
    return -1;
}

void TFrameFunctionRun::Define(TListFrame& frames, const QString& nameText, const QString& coords,
                               bool allowDuplicate, const QString& group, const std::function<void()>& define)
{
    const auto defineAnew = [&] {
        const int before = frames.Count();
        define();
        return Record(frames, before, nameText, coords, allowDuplicate, group);
    };
    if (m_next >= m_made.size()) {
        m_made.push_back(defineAnew());
        m_next = m_made.size();
        return;
    }
    TMade& made = m_made[m_next++];
    const int at = Locate(frames, made);
    const bool same = made.NameText == nameText && made.Coords == coords && made.Group == group
                      && made.AllowDuplicate == allowDuplicate;
    // A definition that made no frame the first time makes none again. For one that did, position
    // and removal count are renewed together, which keeps the next search short.
    if (same && (at >= 0 || made.Index < 0)) {
        made.Index = at;
        made.Removed = frames.RemovedCount();
        return;
    }
    if (!same && at >= 0) {
        const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
        TFrame* frame = frames.Get(at);
        // An edit in place needs an unchanged name, compared in upper case; the frame then keeps
        // its position in the list. With a new name the definition goes through define instead.
        if (definition.Valid && frame->Name == definition.Name.toUpper()) {
            frame->X = definition.X;
            frame->Y = definition.Y;
            frame->W = definition.W;
            frame->H = definition.H;
            frame->Group = group;
            made = TMade{nameText, coords, group, allowDuplicate, at, frames.RemovedCount(), *frame};
            return;
        }
    }
    // The new record replaces the old one in its slot, so the definitions after it still meet
    // their own records.
    made = defineAnew();
}
