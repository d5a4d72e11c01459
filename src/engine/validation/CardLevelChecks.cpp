// The card-level directives COUNTER, DICE, FOR, NEXT, SET, TAG, BUTTON and
// QUILLOR act per card in the build; here their parameter texts are only
// checked. BATCH registers (and may run) a batch file and BOOKMARK marks an
// editor line, both at validation time.
#include "platform/FileHelpers.h"
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

using namespace DrawRows;

namespace {

// The counter letter at n: one of A to J, or with real counters also two.
void CheckCounterName(TLineCheck& check, TSlot n, bool realCounters)
{
    if (!IsCounterName(check.Param(n), realCounters))
        check.ErrorComment(QStringLiteral("Invalid counter <") + check.Param(n)
                           + QStringLiteral(">, valid counters are ABCDEFGHIJ"));
}

void CheckCounter(TLineCheck& check)
{
    check.CheckRange(check.Param(Slot::Range));
    CheckCounterName(check, Slot::CounterName, true);
    RunRows(check, {N(Slot::CounterValue), N(Slot::CounterInc), N(Slot::CounterLimit)});
}

void CheckDice(TLineCheck& check)
{
    check.CheckRange(check.Param(Slot::Range));
    CheckCounterName(check, Slot::CounterName, false);
    // The dice themselves are read by the build.
    RunRows(check, {E(Slot::DiceCount)});
    // Digits are allowed among the flags without being named.
    if (check.Has(Slot::Flags) && !IsValidFlags(check.Param(Slot::Flags), QStringLiteral("1234567890+*-#£^"), true))
        check.ErrorComment(QStringLiteral("Invalid DICE flags <") + check.Param(Slot::Flags)
                           + QStringLiteral(">, only +/*/-/#/£/^ are accepted"));
    RunRows(check, {NonEmpty(E(Slot::Default1)), NonEmpty(E(Slot::Default2)), NonEmpty(E(Slot::Reroll))});
}

void CheckFor(TLineCheck& check)
{
    CheckCounterName(check, Slot::CounterName, false);
    for (const TSlot n : {Slot::Start, Slot::End, Slot::Step})
        RunParamRow(check, Msg(N(n), "Invalid integer expression <"));
}

// A card range of QUILLOR: it names cards of the other script, so it does
// not count towards this deck's cards.
void CheckOtherRange(TLineCheck& check, TSlot n)
{
    if (check.Has(n) && !IsValidRange(check.Param(n).trimmed()))
        check.ErrorComment(QStringLiteral("Wrong range: ") + check.Param(n));
}

void CheckQuillor(TLineCheck& check)
{
    const QString script = check.Param(Slot::Source);
    if (!IsBraced(script)) {
        // Read as the build reads it, its character codes decoded.
        const QString cleaned = SafePath(check.Deck.Run.ExpandBraces(script, true));
        // A leading "*" stays: the build reads it as "do not wait".
        const bool noWait = script.trimmed().startsWith(QLatin1Char('*'));
        SetParam(check, Slot::Source, noWait ? QLatin1Char('*') + cleaned : cleaned);
        if (!DeckFileExists(check.Deck, cleaned))
            check.ErrorComment(QStringLiteral("Quillor script not found: ") + cleaned);
    }
    const QString output = check.Param(Slot::Output);
    if (!output.isEmpty() && !IsOutputFormat(UpperAscii(output.trimmed())))
        check.ErrorComment(OnlyAccepted(QStringLiteral("Invalid output <"), output, "BMP/JPG/PNG/GIF/GIFA/TIF/PDF"));
    int dpi = 0;
    if (!check.Param(Slot::Dpi).isEmpty() && !TryStrToInt(check.Param(Slot::Dpi).trimmed(), dpi))
        check.ErrorComment(QStringLiteral("Invalid DPI value: ") + check.Param(Slot::Dpi));
    double oversample = 0;
    if (!check.Param(Slot::Oversample).isEmpty() && !TryDotStrToFloat(check.Param(Slot::Oversample).trimmed(), oversample))
        check.ErrorComment(QStringLiteral("Invalid oversample value: ") + check.Param(Slot::Oversample));
    CheckOtherRange(check, Slot::Range);
    CheckOtherRange(check, Slot::Range.Nth(2));
}

// Whether the setting enable_batch lets the batch run: 1 asks the user,
// which only the main window's deck can do.
bool BatchAllowed(const TDeck& deck, const QString& file)
{
    switch (deck.Settings().Main.EnableBatch) {
    case 1:
        return deck.Window.GuiAttached
            && deck.Host().AskYesNo(QStringLiteral("Do you want to execute this batch? \n") + file, false);
    case 2: return true;
    default: return false;
    }
}

void CheckBatch(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString file = SafePath(check.Param(Slot::BatchFile));
    SetParam(check, Slot::BatchFile, file);
    if (!DeckFileExists(deck, file)) {
        check.ErrorComment(QStringLiteral("Batch file not found <") + file + QLatin1Char('>'));
        return;
    }
    if (LowerFileExt(file) != QLatin1String(".bat")) {
        check.ErrorComment(QStringLiteral("Only batch files are allowed <") + file + QLatin1Char('>'));
        return;
    }
    const bool allowed = BatchAllowed(deck, file);
    QString flags = QStringLiteral("V");
    if (check.Has(Slot::Flags)) {
        const auto given = CheckFlags(check, check.Param(Slot::Flags), "Invalid BATCH flags <", "V/S/C/E");
        if (!given)
            return;
        flags = given->Text();
    }
    if (!allowed)
        return;
    check.Script().AddBatch(file, flags);
    // A batch of the validation itself runs now; its failure is not reported.
    if (flags.contains(QLatin1Char('V')))
        deck.Run.RunBatch(file, 0);
}

void CheckBookmark(TLineCheck& check)
{
    int number = -1;
    if (!TryStrToInt(check.Param(Slot::Bookmark), number) || number < 0 || number >= TValidationView::BookmarkCount) {
        check.ErrorComment(QStringLiteral("Invalid bookmark <") + check.Param(Slot::Bookmark) + QLatin1Char('>'));
        return;
    }
    int offset = 0;
    if (!check.Has(Slot::Offset) || !TryStrToInt(check.Param(Slot::Offset), offset))
        offset = 0;
    int line = 0;
    if (check.Deck.Window.GuiAttached && TryStrToInt(check.Prefix(), line))
        check.Deck.Host().Window<TValidationView>().SetBookmark(&check.Deck, number, line + offset, 1);
}

} // namespace

void RegisterCardLevelChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::COUNTER, CheckCode(CheckCounter));
    table.Set(Cmd::DICE, CheckCode(CheckDice));
    table.Set(Cmd::FOR, CheckCode(CheckFor));
    // NEXT takes no parameter: the count check is all.
    table.Set(Cmd::NEXT, TDirectiveCheck{});
    table.Set(Cmd::SET, {{Range(Slot::Range)}});
    table.Set(Cmd::TAG, {{Range(Slot::Range)}});
    table.Set(Cmd::BUTTON, {{SizeWarning(Slot::Width, Slot::Height), Range(Slot::Range), NonEmpty(M(Slot::X)), NonEmpty(M(Slot::Y)), NonEmpty(M(Slot::Width)),
                             NonEmpty(M(Slot::Height)), NonEmpty(M(Slot::Depth)), Flags(Slot::Flags, "Invalid BUTTON flags <", "I/O/G"),
                             NonEmpty(M(Slot::ModTop)), NonEmpty(M(Slot::ModLeft)), NonEmpty(M(Slot::ModRight)), NonEmpty(M(Slot::ModBottom))}});
    table.Set(Cmd::QUILLOR, CheckCode(CheckQuillor));
    table.Set(Cmd::BATCH, CheckCode(CheckBatch));
    table.Set(Cmd::BOOKMARK, CheckCode(CheckBookmark));
}
