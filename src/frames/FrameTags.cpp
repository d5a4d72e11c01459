/*
 * Stores one tag text per upper-cased frame name and applies or reads tags for the frames a list
 * selects.
 */
#include "frames/FrameTags.h"

#include "toolkit/Sequence.h"

void TFrameTags::Set(const QString& name, const QString& tag)
{
    m_tags.insert(name.toUpper(), tag);
}

QString TFrameTags::Get(const QString& name) const
{
    return m_tags.value(name.toUpper());
}

void TagFrames(const TListFrame& frames, TFrameTags& tags, const QString& frameList, const QString& tagText,
               const TFrameContext& context)
{
    const TStringListD items = SplitParams(tagText);
    // This also keeps the modulo below from dividing by zero.
    if (items.IsEmpty())
        return;
    const QList<int> selected = frames.SelectFrames(frameList, context);
    // Three items over five frames go out as 1, 2, 3, 1, 2. Tags belong to names, so of selected
    // frames sharing a name the last one decides.
    for (qsizetype i = 0; i < selected.size(); ++i)
        tags.Set(frames.Get(selected[i])->Name, items[int(i % items.Count())]);
}

QString FrameTagsText(const TListFrame& frames, const TFrameTags& tags, const QString& frameList,
                      const TFrameContext& context)
{
    QStringList texts;
    for (int index : frames.SelectFrames(frameList, context))
        texts.append(tags.Get(frames.Get(index)->Name));
    return texts.join(QLatin1Char('|'));
}
