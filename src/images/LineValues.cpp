/*
 * Reads the parameters of one directive line for the current card, passing most work on to the
 * card context and the run.
 */
#include "images/LineValues.h"

#include "engine/TCardContext.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

// The range is resolved once, here. The context and the call are held by reference, so both must
// outlive this object.
TLineValues::TLineValues(TCardContext& context, const TDirectiveCall& call)
    : m_context(context), m_call(call), m_range(context.ResolvedRange(call)),
      m_baseRange(context.Run().UsesBaseRange(call.LineIndex))
{
}

int TLineValues::Count() const { return m_context.ParamCount(m_call); }

bool TLineValues::Has(TSlot slot) const { return m_context.Has(m_call, slot); }

QString TLineValues::Param(TSlot slot) const { return m_context.Param(m_call, slot); }

QString TLineValues::Pick(const QString& text) const { return PickWithin(text, m_range); }

QString TLineValues::PickWithin(const QString& text, const QString& range) const
{
    // The line's own range goes through the context; another range is picked directly, with the
    // same BASERANGE choice.
    if (range == m_range)
        return m_context.Pick(m_call, text);
    return PickSeqValue(range, text, m_context.Card(), m_baseRange);
}

QString TLineValues::Expand(const QString& text) const
{
    return HasBraces(text) ? m_context.Run().ExpandBraces(text, false) : text;
}

QString TLineValues::ExpandWhole(const QString& text) const
{
    return IsBraced(text) ? m_context.Run().ExpandBraces(text, false) : text;
}
