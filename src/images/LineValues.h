// The parameters of one directive line for the card being built, named by
// slot: as written, as the card's value of their "|"
// sequences (by the card's place in the line's range, or its number with
// BASERANGE), and with their {...} expressions expanded.
#pragma once

#include "toolkit/ParamSlots.h"

#include <QString>

class TCardContext;
struct TDirectiveCall;

class TLineValues {
public:
    TLineValues(TCardContext& context, const TDirectiveCall& call);

    int Count() const;
    // The line gives the slot (it may be empty).
    bool Has(TSlot slot) const;
    // The slot's parameter as written; empty beyond the count.
    QString Param(TSlot slot) const;
    // The card's value of the text's sequences within the line's range, or
    // within another range.
    QString Pick(const QString& text) const;
    QString PickWithin(const QString& text, const QString& range) const;
    // The text with its braces expanded when it holds both "{" and "}".
    QString Expand(const QString& text) const;
    // The same only when the whole text is one braced expression.
    QString ExpandWhole(const QString& text) const;
    // The slot's parameter picked, then expanded.
    QString Value(TSlot slot) const { return Expand(Pick(Param(slot))); }
    const QString& Range() const { return m_range; }

private:
    TCardContext& m_context;
    const TDirectiveCall& m_call;
    QString m_range;
    bool m_baseRange;
};
