// The parameters of one directive line for the card being built, counted
// from 0 (the range): as written, as the card's value of their "|"
// sequences (by the card's place in the line's range, or its number with
// BASERANGE), and with their {...} expressions expanded.
#pragma once

#include <QString>

class TCardContext;
struct TDirectiveCall;

class TLineValues {
public:
    TLineValues(TCardContext& context, const TDirectiveCall& call);

    int Count() const;
    // Parameter i as written; empty beyond the count.
    QString Param(int i) const;
    // The card's value of the text's sequences within the line's range, or
    // within another range.
    QString Pick(const QString& text) const;
    QString PickWithin(const QString& text, const QString& range) const;
    // The text with its braces expanded when it holds both "{" and "}".
    QString Expand(const QString& text) const;
    // The same only when the whole text is one braced expression.
    QString ExpandWhole(const QString& text) const;
    // Parameter i picked, then expanded.
    QString Value(int i) const { return Expand(Pick(Param(i))); }
    const QString& Range() const { return m_range; }

private:
    TCardContext& m_context;
    const TDirectiveCall& m_call;
    QString m_range;
    bool m_baseRange;
};
