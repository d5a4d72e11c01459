#include "deck/TDeck.h"

#include "frames/FrameReferences.h"

TFrameContext TDeck::FrameContext(QString* error)
{
    TFrameContext context{Random, Counters, GetSpecialChars(), SpecialCardNumber, SpecialFrameNumber};
    context.Labels = &Labels;
    context.Error = error;
    return context;
}

void TDeck::AddFrame(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
                     bool allowDuplicate, const QString& group)
{
    Frames.AddFrame(name, x, y, w, h, allowDuplicate, group);
}

int TDeck::CountFrameList(const QString& pattern)
{
    return int(Frames.SelectFrames(pattern, FrameContext()).size());
}

QStringList TDeck::EvalFrameRef(const QString& reference)
{
    return Frames.Evaluate(reference, false, FrameContext());
}

int TDeck::CountFrameRef(const QString& reference)
{
    return int(Frames.Evaluate(reference, true, FrameContext()).size());
}

QString TDeck::GetFrameCoords(int n, const QString& reference, bool wrap)
{
    return ::GetFrameCoords(Frames, n, reference, wrap, FrameContext());
}

QString TDeck::ResolveFrameRef(const QString& reference)
{
    return ::ResolveFrameRef(Frames, reference, FrameReferencePattern, FrameExpansion, FrameContext());
}

TFrameLineResult TDeck::ResolveFrameReferences(const QString& line)
{
    return ::ResolveFrameReferences(line, Frames, FrameExpansion, FrameContext());
}

void TDeck::SetFrameTag(const QString& name, const QString& tag)
{
    FrameTags.Set(name, tag);
}

QString TDeck::GetFrameTag(const QString& name) const
{
    return FrameTags.Get(name);
}
