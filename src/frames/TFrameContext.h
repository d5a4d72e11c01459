// What evaluating a frame reference needs of the deck that owns the frames:
// the special characters and label lists of brace expressions, the counters
// (their card number picks "|" values) and the deck's random generator for
// "~" picks. The deck fills one per evaluation; the frame list copies the
// counters, so the deck's own counters never move.
#pragma once

#include "toolkit/TRandom.h"
#include "toolkit/LabelList.h"
#include "toolkit/TarCounters.h"

#include <QChar>
#include <QString>

struct TFrameContext {
    TRandom& Random;
    const TarCounters& Counters;
    QString SpecialChars;        // card number, frame number, frame name, new line
    QChar CardNumberChar;
    QChar FrameNumberChar;
    const TLabelList* Labels = nullptr; // names upper case, in square brackets
    // When given, the first message of a brace expression that failed.
    QString* Error = nullptr;
};
