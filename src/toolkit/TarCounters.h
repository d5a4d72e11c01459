// The evaluation context of a deck: the counters A to J and AA to JJ, the
// expression variables, the current card and frame. The deck owns one and
// hands it to the expression evaluator, which reads and advances it; a copy
// by value gives a private context.
#pragma once

#include <QString>

#include <array>

// One counter: value, step, limit and reset value are integers for the
// counters A to J and reals for AA to JJ. DICE makes an integer counter a
// die that rolls when read; the dice fields of the real counters are unused.
template <class V>
struct TCounterRecord {
    V Value = 0;
    bool IsDice = false;
    QString DiceFaces;
    QString DiceCount;
    QString DiceFlags;
    int DefaultBefore = 0;
    int DefaultAfter = 0;
    int Rerolls = 0;
    bool Initialized = false;
    bool Used = false;
    QString FirstUse; // the first expression that read the counter
    V Step = 0;
    V Limit = V(2147483647);
    V ResetValue = 0;
};

using TarCounter = TCounterRecord<int>;
using TarCountfl = TCounterRecord<double>;

struct TarCounters {
    std::array<TarCounter, 10> IntCounters;   // A .. J
    std::array<TarCountfl, 10> RealCounters;  // AA .. JJ
    int TextLimitLeft = 0;   // TL, thousandths of the script unit
    int TextLimitTop = 0;    // TT
    int TextLimitRight = 0;  // TR
    int TextLimitBottom = 0; // TB
    int ImageWidth = 0;      // IW, pixels
    int ImageHeight = 0;     // IH
    int LimitLeft = 0;       // PL, thousandths of the script unit
    int LimitTop = 0;        // PT
    int LimitRight = 0;      // PR
    int LimitBottom = 0;     // PB
    int CardNumber = 0;      // replaces the card-number character; -1: no card
    int FrameNumber = 0;     // replaces the frame-number character; -1: none
    double TextFit = 0;      // TF
    double TextOther = 0;    // TO
    bool NoAdjacentOperands = false; // auto_counters off: numbers beside a counter stay numbers

    // Every counter to value, no dice, not initialised or used, step 0,
    // limit the largest 32-bit integer, reset value 0.
    void ResetCounters(int value);
    // ResetCounters(0), counter D the standard die (faces 1-Y, count X,
    // flags +, before 1, after 6), the variables, card and frame cleared.
    void ResetAllCounters();
};

// The context of validation, when no card is being built: card and frame
// -1, the standard die D already marked used. Each caller gets its own copy,
// since reading a counter changes the context.
TarCounters MakeEmptyCounters();
