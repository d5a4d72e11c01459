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
void CheckCounterName(TLineCheck& check, int n, bool realCounters)
{
    if (!IsCounterName(check.Param(n), realCounters))
        check.ErrorComment(QStringLiteral("Invalid counter <") + check.Param(n)
                           + QStringLiteral(">, valid counters are ABCDEFGHIJ"));
}

void CheckCounter(TLineCheck& check)
{
    check.CheckRange(check.Param(P0));
    CheckCounterName(check, P1, true);
    RunRows(check, {N(P2), N(P3), N(P4)});
}

void CheckDice(TLineCheck& check)
{
    check.CheckRange(check.Param(P0));
    CheckCounterName(check, P1, false);
    // The dice themselves are read by the build.
    RunRows(check, {E(P3)});
    // Digits are allowed among the flags without being named.
    if (check.Has(P4) && !IsValidFlags(check.Param(P4), QStringLiteral("1234567890+*-#£^"), true))
        check.ErrorComment(QStringLiteral("Invalid DICE flags <") + check.Param(P4)
                           + QStringLiteral(">, only +/*/-/#/£/^ are accepted"));
    RunRows(check, {NonEmpty(E(P5)), NonEmpty(E(P6)), NonEmpty(E(P7))});
}

void CheckFor(TLineCheck& check)
{
    CheckCounterName(check, P0, false);
    for (const quint8 n : {P1, P2, P3})
        RunParamRow(check, Msg(N(n), "Invalid integer expression <"));
}

// A card range of QUILLOR: it names cards of the other script, so it does
// not count towards this deck's cards.
void CheckOtherRange(TLineCheck& check, int n)
{
    if (check.Has(n) && !IsValidRange(check.Param(n).trimmed()))
        check.ErrorComment(QStringLiteral("Wrong range: ") + check.Param(n));
}

void CheckQuillor(TLineCheck& check)
{
    const QString script = check.Param(P0);
    if (!IsBraced(script)) {
        // Read as the build reads it, its character codes decoded.
        const QString cleaned = SafePath(check.Deck.Run.ExpandBraces(script, true));
        // A leading "*" stays: the build reads it as "do not wait".
        const bool noWait = script.trimmed().startsWith(QLatin1Char('*'));
        SetParam(check, P0, noWait ? QLatin1Char('*') + cleaned : cleaned);
        if (!DeckFileExists(check.Deck, cleaned))
            check.ErrorComment(QStringLiteral("Quillor script not found: ") + cleaned);
    }
    const QString output = check.Param(P1);
    if (!output.isEmpty() && !IsOutputFormat(UpperAscii(output.trimmed())))
        check.ErrorComment(OnlyAccepted(QStringLiteral("Invalid output <"), output, "BMP/JPG/PNG/GIF/GIFA/TIF/PDF"));
    int dpi = 0;
    if (!check.Param(P3).isEmpty() && !TryStrToInt(check.Param(P3).trimmed(), dpi))
        check.ErrorComment(QStringLiteral("Invalid DPI value: ") + check.Param(P3));
    double oversample = 0;
    if (!check.Param(P4).isEmpty() && !TryDotStrToFloat(check.Param(P4).trimmed(), oversample))
        check.ErrorComment(QStringLiteral("Invalid oversample value: ") + check.Param(P4));
    CheckOtherRange(check, P5);
    CheckOtherRange(check, P8);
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
    const QString file = SafePath(check.Param(P0));
    SetParam(check, P0, file);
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
    if (check.Has(P1)) {
        const auto given = CheckFlags(check, check.Param(P1), "Invalid BATCH flags <", "V/S/C/E");
        if (!given)
            return;
        flags = given->Text();
    }
    if (!allowed)
        return;
    deck.EditScript().AddBatch(file, flags);
    // A batch of the validation itself runs now; its failure is not reported.
    if (flags.contains(QLatin1Char('V')))
        deck.Run.RunBatch(file, 0);
}

void CheckBookmark(TLineCheck& check)
{
    int number = -1;
    if (!TryStrToInt(check.Param(P0), number) || number < 0 || number >= TValidationView::BookmarkCount) {
        check.ErrorComment(QStringLiteral("Invalid bookmark <") + check.Param(P0) + QLatin1Char('>'));
        return;
    }
    int offset = 0;
    if (!check.Has(P1) || !TryStrToInt(check.Param(P1), offset))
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
    table.Set(Cmd::SET, {{Range(P0)}});
    table.Set(Cmd::TAG, {{Range(P0)}});
    table.Set(Cmd::BUTTON, {{SizeWarning(P3, P4), Range(P0), NonEmpty(M(P1)), NonEmpty(M(P2)), NonEmpty(M(P3)),
                             NonEmpty(M(P4)), NonEmpty(M(P5)), Flags(P6, "Invalid BUTTON flags <", "I/O/G"),
                             NonEmpty(M(P7)), NonEmpty(M(P8)), NonEmpty(M(P9)), NonEmpty(M(P10))}});
    table.Set(Cmd::QUILLOR, CheckCode(CheckQuillor));
    table.Set(Cmd::BATCH, CheckCode(CheckBatch));
    table.Set(Cmd::BOOKMARK, CheckCode(CheckBookmark));
}
