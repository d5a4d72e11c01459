#include "frames/functions/FrameFunctionRun.h"

#include "frames/FrameReferences.h"

void TFrameFunctionRun::Begin()
{
    m_next = 0;
    ++m_runs;
    Messages.clear();
    Failed = false;
}

TFrameFunctionRun::TMade TFrameFunctionRun::Record(TListFrame& frames, int countBefore, const QString& nameText,
                                                   const QString& coords, bool allowDuplicate,
                                                   const QString& group) const
{
    int index = frames.Count() > countBefore ? frames.Count() - 1 : -1;
    if (index < 0) {
        // Not added: it replaced, or was already, the first frame of its name.
        const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
        if (definition.Valid)
            index = frames.IndexOfName(definition.Name);
    }
    return TMade{nameText, coords, group, allowDuplicate, index};
}

void TFrameFunctionRun::Define(TListFrame& frames, const QString& nameText, const QString& coords,
                               bool allowDuplicate, const QString& group, const std::function<void()>& define)
{
    if (m_next < m_made.size()) {
        TMade& made = m_made[m_next++];
        if (made.NameText == nameText && made.Coords == coords && made.Group == group
            && made.AllowDuplicate == allowDuplicate)
            return;
        const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
        TFrame* frame = frames.Get(made.Index);
        if (definition.Valid && frame && frame->Name == definition.Name.toUpper()) {
            frame->X = definition.X;
            frame->Y = definition.Y;
            frame->W = definition.W;
            frame->H = definition.H;
            frame->Group = group;
            made = TMade{nameText, coords, group, allowDuplicate, made.Index};
            return;
        }
        const int before = frames.Count();
        define();
        made = Record(frames, before, nameText, coords, allowDuplicate, group);
        return;
    }
    const int before = frames.Count();
    define();
    m_made.push_back(Record(frames, before, nameText, coords, allowDuplicate, group));
    m_next = m_made.size();
}
