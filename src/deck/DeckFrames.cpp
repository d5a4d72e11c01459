/*
 * Connects a card run to its frame list and tags: the methods pass the run's own state on to the
 * frame code and hand back its result. Those that evaluate or resolve references build a new
 * context for the call, so it carries the script's current settings.
 */
#include "deck/TDeck.h"

#include "frames/FrameReferences.h"

TFrameContext TCardRun::FrameContext(QString* error)
{
    TFrameContext context{Random, Counters, Script().GetSpecialChars(), Script().SpecialCardNumber, Script().SpecialFrameNumber};
    // Labels goes in as a pointer into this run, so a context must not outlive it.
    context.Labels = &Labels;
    context.Error = error;
    return context;
}

void TCardRun::AddFrame(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
                     bool allowDuplicate, const QString& group)
{
    Frames.AddFrame(name, x, y, w, h, allowDuplicate, group);
}

int TCardRun::CountFrameList(const QString& pattern)
{
    return int(Frames.SelectFrames(pattern, FrameContext()).size());
}

QStringList TCardRun::EvalFrameRef(const QString& reference)
{
    return Frames.Evaluate(reference, false, FrameContext());
}

int TCardRun::CountFrameRef(const QString& reference)
{
    // Evaluate gets true here but false in EvalFrameRef, so do not replace this count by the size
    // of that list.
    return int(Frames.Evaluate(reference, true, FrameContext()).size());
}

QString TCardRun::GetFrameCoords(int n, const QString& reference, bool wrap)
{
    // The leading :: picks the free function; the plain name would find this method instead.
    return ::GetFrameCoords(Frames, n, reference, wrap, FrameContext());
}

QString TCardRun::ResolveFrameRef(const QString& reference)
{
    return ::ResolveFrameRef(Frames, reference, FrameReferencePattern, FrameExpansion, FrameContext());
}

TFrameLineResult TCardRun::ResolveFrameReferences(const QString& line)
{
    return ::ResolveFrameReferences(line, Frames, FrameExpansion, FrameContext());
}

void TCardRun::SetFrameTag(const QString& name, const QString& tag)
{
    FrameTags.Set(name, tag);
}

QString TCardRun::GetFrameTag(const QString& name) const
{
    return FrameTags.Get(name);
}
