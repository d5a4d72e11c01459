// COUNTER, DICE, SEEDRANGE and SET: the deck's evaluation state changed
// while a card is built; what they set persists to later lines and cards.
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "engine/TCardContext.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "shell/THost.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QRandomGenerator>

namespace {

// A counter's letter A..J as an index; -1 for anything else.
int CounterIndex(const QString& name)
{
    if (name.isEmpty())
        return -1;
    // Only the first letter counts, so "A" and "AA" both give 0 and "C" gives 2. The empty name
    // has to be turned away before this line, which reads the first character.
    const QChar letter = name[0].toUpper();
    return letter >= QLatin1Char('A') && letter <= QLatin1Char('J') ? letter.unicode() - u'A' : -1;
}

// A COUNTER value, increment or limit: its "|" value for the card, then its
// braces expanded.
QString CounterText(TCardContext& context, const TDirectiveCall& call, TSlot n)
{
    QString text = context.Param(call, n);
    // The "|" choice comes first, so braces inside the chosen entry are expanded, while a "|" that
    // only appears through the expansion is not taken as a separator.
    if (text.contains(QLatin1Char('|')))
        text = context.SequenceValue(call, n);
    if (HasBraces(text))
        text = context.Run().ExpandBraces(text, false);
    return text;
}

// Works on the run's own counters and random generator, the same ones that COUNTER and DICE change
// and SEEDRANGE seeds, so the result depends on the lines carried out before.
double Evaluate(TCardContext& context, const QString& text)
{
    TCardRun& run = context.Run();
    return EvalExpr(text, context.Script().SpecialCardNumber, context.Script().SpecialFrameNumber, run.Counters,
                    run.Random);
}

// The length of the name picks the kind: one letter is an integer counter, a longer name a real
// one. Both kinds have their own array, so "A" and "AA" share index 0 without sharing a value. A
// name that does not begin with A to J is passed over with true.
bool CmdCounter(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString name = context.Param(call, Slot::CounterName).toUpper();
    const int index = CounterIndex(name);
    if (index < 0)
        return true;
    // All three texts are expanded before the counter changes. Their evaluation is spread out
    // below: step and limit are worked out when the new value is already in the counter.
    const QString valueText = CounterText(context, call, Slot::CounterValue);
    const QString stepText = context.Has(call, Slot::CounterInc) ? CounterText(context, call, Slot::CounterInc) : QString();
    const QString limitText = context.Has(call, Slot::CounterLimit) ? CounterText(context, call, Slot::CounterLimit) : QString();
    TCardRun& run = context.Run();
    if (name.size() == 1) {
        const int value = RoundHalfEvenInt(Evaluate(context, valueText));
        TarCounter& counter = run.Counters.IntCounters[size_t(index)];
        counter.Value = value;
        // An omitted step or limit keeps the one from an earlier COUNTER line.
        if (!stepText.isEmpty())
            counter.Step = RoundHalfEvenInt(Evaluate(context, stepText));
        if (!limitText.isEmpty()) {
            counter.Limit = RoundHalfEvenInt(Evaluate(context, limitText));
            // The start value becomes the reset value only together with a limit: value 1 with
            // limit 10 stores Limit 10 and ResetValue 1.
            counter.ResetValue = value;
        }
        // Turns a letter that DICE had taken back into an ordinary counter.
        counter.IsDice = false;
        counter.Initialized = true;
        run.TraceCounter(context.Param(call, Slot::CounterName), QString::number(value), context.Card());
        return true;
    }
    // The same steps as for an integer counter, but without rounding, so a step of 0.5 stays 0.5.
    const double value = Evaluate(context, valueText);
    TarCountfl& counter = run.Counters.RealCounters[size_t(index)];
    counter.Value = value;
    if (!stepText.isEmpty())
        counter.Step = Evaluate(context, stepText);
    if (!limitText.isEmpty()) {
        counter.Limit = Evaluate(context, limitText);
        counter.ResetValue = value;
    }
    counter.IsDice = false;
    counter.Initialized = true;
    run.TraceCounter(context.Param(call, Slot::CounterName), FloatToStr(value), context.Card());
    return true;
}

// Turns an integer counter into dice. It uses the same array as COUNTER, so DICE on A takes over
// counter A, whose Value and Step stay in place. Faces and count are stored as text and not
// evaluated here.
bool CmdDice(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const int index = CounterIndex(context.Param(call, Slot::CounterName));
    if (index < 0)
        return true;
    TarCounter& counter = context.Run().Counters.IntCounters[size_t(index)];
    counter.IsDice = true;
    counter.DiceFaces = context.Param(call, Slot::DiceRange);
    // The count falls back to "1" on each DICE line that omits it, whereas omitted flags, defaults
    // and rerolls keep what an earlier line set.
    counter.DiceCount = context.Has(call, Slot::DiceCount) ? context.Param(call, Slot::DiceCount) : QStringLiteral("1");
    counter.Initialized = true;
    if (context.Has(call, Slot::Flags))
        counter.DiceFlags = context.Run().ApplyDefaultFlags(context.SequenceValue(call, Slot::Flags).toUpper(),
                                                            QStringLiteral("DICE"));
    // The fallback is for a parameter that is given but is not an integer. A missing one never
    // gets here, because of the Has tests below.
    auto integerOr = [&](TSlot n, int fallback) {
        int value = 0;
        return TryStrToInt(context.Param(call, n).trimmed(), value) ? value : fallback;
    };
    if (context.Has(call, Slot::Default1))
        counter.DefaultBefore = integerOr(Slot::Default1, 1);
    if (context.Has(call, Slot::Default2))
        counter.DefaultAfter = integerOr(Slot::Default2, 1);
    if (context.Has(call, Slot::Reroll))
        counter.Rerolls = integerOr(Slot::Reroll, 0);
    return true;
}

bool CmdSeedRange(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    int seed = 0;
    if (!TryStrToInt(context.Param(call, Slot::Seed).trimmed(), seed))
        return true;
    // A seed other than 0 makes the random numbers after this line repeat from build to build.
    // Zero asks for a new seed.
    if (seed != 0) {
        context.Run().Random.Seed(quint32(seed));
        return true;
    }
    // A fresh seed, listed with its card so the card can be built again.
    const quint32 drawn = QRandomGenerator::global()->generate();
    context.Run().Random.Seed(drawn);
    // For card 7 and a drawn seed of 1234 the line reads "SEEDRANGE (7) 1234".
    context.Host().Window<TValidationView>().AddSeedLine(QStringLiteral("SEEDRANGE (") + QString::number(context.Card())
                                                         + QStringLiteral(") ") + QString::number(drawn));
    return true;
}

// Braces in the value are expanded now, so the label holds the finished text and does not follow
// later changes to what the braces named. The label name is put in upper case and bracketed, which
// lets a script write it with or without brackets.
bool CmdSet(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString name = EnsureBracketed(context.Param(call, Slot::LabelName).toUpper());
    const QString value = context.Run().ExpandBraces(context.Param(call, Slot::LabelValue), false);
    context.Run().SetLabelValue(name, value);
    return true;
}

} // namespace

// Lists the slots each handler reads. The name and first value of COUNTER and DICE, and the
// parameters of SEEDRANGE and SET, are read without a Has test; the others are optional.
void RegisterCounterHandlers(THandlerTable& table)
{
    table.Set(Cmd::COUNTER, CmdCounter, {Slot::CounterName, Slot::CounterValue, Slot::CounterInc, Slot::CounterLimit});
    table.Set(Cmd::DICE, CmdDice,
              {Slot::CounterName, Slot::DiceRange, Slot::DiceCount, Slot::Flags, Slot::Default1, Slot::Default2,
               Slot::Reroll});
    table.Set(Cmd::SEEDRANGE, CmdSeedRange, {Slot::Seed});
    table.Set(Cmd::SET, CmdSet, {Slot::LabelName, Slot::LabelValue});
}
