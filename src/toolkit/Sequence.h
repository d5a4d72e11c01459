// "|" sequences: the values of a parameter of which each card takes one,
// by its place in the line's card range. Segments between the control
// characters #1 and #2 are sequences nested inside a value (a label's
// sequence written into a parameter); they are resolved innermost first.
#pragma once

#include "toolkit/TStringListD.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

inline constexpr QChar kSegmentStart = QChar(1);
inline constexpr QChar kSegmentEnd = QChar(2);

// 1 + the number of "|" (1 for the empty text).
int CountItems(const QString& text);
// The larger of the top-level value count and the largest segment's count.
int SeqItemCount(const QString& text);

// The values of a sequence. A text without "|" is one value, quotes and
// all; quotes around the whole sequence are removed, quotes around each
// value kept; blanks inside values are kept.
TStringListD SplitParams(const QString& text);
TStringListD SplitByExclamation(const QString& text);

// The place (from 1) whose value of a "|" sequence the card takes: the card
// number itself with baseRange on or an empty range, otherwise the card's
// rank among the range's cards; 0 for a card outside the range.
int SequencePosition(const QString& range, int card, bool baseRange);
// The value at that place of values (they cycle); empty for a place below 1.
QString ValueAtPosition(const QStringList& values, int position);

// The value of the sequence for card: the card's place in range (its rank
// among the range's cards by number, duplicates counted), or the card
// number itself with baseRange on or an empty range; the values cycle. A
// card outside the range gets the empty text.
QString PickByRange(const QString& range, const QString& sequence, int card, bool baseRange);
// PickByRange after resolving segments innermost first; a text without "|"
// is returned as it is.
QString PickSeqValue(const QString& range, const QString& sequence, int card, bool baseRange);
// The same at a place found by SequencePosition.
QString PickSeqValueAt(const QString& sequence, int position);

// A parameter's text prepared once for PickSeqValueAt: the values of a plain
// sequence, or the fixed pieces and the values of the segments between them,
// so that a card's value is an index and a few joins however long the
// sequence is. Nested or unpaired segment marks keep the text, picked whole.
class TPreparedPick {
public:
    TPreparedPick() = default;
    explicit TPreparedPick(const QString& sequence);

    // PickSeqValueAt(sequence, position).
    QString At(int position) const;
    // The text holds "|": the value depends on the place.
    bool Sequence() const { return m_form != Form::AsWritten; }
    // Picking does not split the text again.
    bool Indexed() const { return m_form != Form::Whole; }

private:
    enum class Form { AsWritten, Values, Segments, Whole };
    Form m_form = Form::AsWritten;
    QString m_text;                       // AsWritten, Whole
    QStringList m_values;                 // Values
    QStringList m_pieces;                 // Segments: one more than m_segments
    std::vector<QStringList> m_segments;  // Segments: each one's values
    bool m_pickJoined = false;            // the joined text may hold "|"
};

// The number of sequence values split on this thread so far, so that a
// test can see how much splitting a build does per card.
qint64 SequenceValuesSplit();

struct MarkerPair {
    int opening = 0; // 1-based; 0 when missing
    int closing = 0;
};
// The first closing marker after an opening one and the last opening marker
// before it. Both markers have the opening marker's length.
MarkerPair FindInnermostPair(const QString& text, const QString& opening, const QString& closing);
// The same for single characters, ignoring everything from a skipStart
// character to the next skipEnd character.
MarkerPair FindInnermostPairOutside(const QString& text, QChar opening, QChar closing, QChar skipStart,
                                    QChar skipEnd);

QString StripSegmentMarks(const QString& text);
// All leading #1 and all trailing #2 removed.
QString StripSegmentEnds(const QString& text);
// #1 + quote ... quote + #2, more than 2 characters.
bool IsQuotedSegment(const QString& text);
// A quote after a leading mark, and one before a trailing mark, dropped.
QString UnquoteSegment(const QString& text);

// a|b becomes {a}|{b}.
QString BraceItems(const QString& text);
// Every "|" value loses one leading and one trailing double quote.
QString UnquoteSeqItems(const QString& text);
// Only digits, ".", ",", blanks and "|", with both "," and "|".
bool IsCoordSequence(const QString& text);

// n values for n copies of a linked row: in copy i, "§§§" becomes i/n (empty
// for a single copy), "§§" n and "§" i, also in their workbook entity forms.
QString ExpandCopyMarks(const QString& text, int copies, QString* error = nullptr);
