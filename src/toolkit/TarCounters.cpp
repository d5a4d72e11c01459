/*
 * Puts an evaluation context into its starting states, each built on the one before: plain
 * counters, then the standard die with cleared variables, then the context without a card.
 */
#include "toolkit/TarCounters.h"

namespace {

constexpr int kDiceCounter = 3; // D

} // namespace

void TarCounters::ResetCounters(int value)
{
    for (TarCounter& c : IntCounters) {
        // A fresh record brings step, limit, dice fields and marks back to their defaults before
        // the value is set.
        c = TarCounter();
        c.Value = value;
    }
    for (TarCountfl& c : RealCounters) {
        c = TarCountfl();
        c.Value = value;
    }
}

void TarCounters::ResetAllCounters()
{
    // This clears counter D too, so the die is set up after it.
    ResetCounters(0);
    TarCounter& d = IntCounters[kDiceCounter];
    d.IsDice = true;
    d.DiceFaces = QStringLiteral("1-Y");
    d.DiceCount = QStringLiteral("X");
    d.DiceFlags = QStringLiteral("+");
    d.DefaultBefore = 1;
    d.DefaultAfter = 6;
    d.Rerolls = 0;
    d.Initialized = true;
    d.Used = false;
    d.FirstUse.clear();
    TextLimitLeft = TextLimitTop = TextLimitRight = TextLimitBottom = 0;
    ImageWidth = ImageHeight = 0;
    LimitLeft = LimitTop = LimitRight = LimitBottom = 0;
    CardNumber = 0;
    FrameNumber = 0;
    TextFit = 0;
    TextOther = 0;
    NoAdjacentOperands = false;
}

TarCounters MakeEmptyCounters()
{
    TarCounters counters;
    counters.ResetAllCounters();
    counters.IntCounters[kDiceCounter].Used = true;
    counters.CardNumber = -1;
    counters.FrameNumber = -1;
    return counters;
}
