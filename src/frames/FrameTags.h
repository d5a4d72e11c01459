// The tags of frames: a free text per frame name, set by the fifth item of a
// frame definition or by TAGFRAME and read by TAGFRAME, BACKGROUND (the
// colours, circles and weights of a frame's area) and the Voronoi seeds.
// Names are compared without regard to case.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TListFrame.h"

#include <QHash>
#include <QString>

class TFrameTags {
public:
    // A new name gets the tag, a known one has its tag replaced.
    void Set(const QString& name, const QString& tag);
    // The name's tag; empty when it has none.
    QString Get(const QString& name) const;
    void Clear() { m_tags.clear(); }
    int Count() const { return int(m_tags.size()); }
    bool IsEmpty() const { return m_tags.isEmpty(); }

private:
    QHash<QString, QString> m_tags; // upper-cased name -> tag
};

// TAGFRAME with tags: the frames the list selects (a frame pattern without
// angle brackets) take the "|" items of the tags in turn, the i-th frame
// item i modulo their number. A tag text that splits into no item tags
// nothing.
void TagFrames(const TListFrame& frames, TFrameTags& tags, const QString& frameList, const QString& tagText,
               const TFrameContext& context);
// The tags of the frames the list selects, in selection order, joined by
// "|"; a frame without a tag gives an empty item.
QString FrameTagsText(const TListFrame& frames, const TFrameTags& tags, const QString& frameList,
                      const TFrameContext& context);
