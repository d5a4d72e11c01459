// The build control directives: BASERANGE, COMPARE, CORRECTION, EXPRESSION,
// FLAGS, FOLDER, LOG, PRINT, RANGE, RENDER, SEEDRANGE, SPECIAL and THREADS.
// COMPARE, EXPRESSION, FOLDER, PRINT, RENDER, SPECIAL and THREADS take effect
// here; the others are applied by the build card by card, and RANGE moves
// the cards of the range checks after it.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "deck/TDeck.h"
#include "deck/TRenderingsView.h"
#include "platform/PathSafety.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextFile.h"
#include "toolkit/ValueChecks.h"

#include <QDir>
#include <QFileInfo>

namespace {

void CheckCompare(TLineCheck& check)
{
    // The path is resolved against the folder in force at this line, so a FOLDER line before it
    // changes where the file is looked for. When no file is found, CompareScript keeps its earlier
    // value.
    const QString file = ResolveScriptPath(check.Deck.Script().Folder, check.Value);
    if (!check.Value.isEmpty() && QFileInfo(file).isFile())
        check.Script().CompareScript = file;
    else
        check.ErrorComment(QStringLiteral("Quillor script not found: ") + check.Value);
}

void CheckExpression(TLineCheck& check)
{
    QString* fields[] = {&check.Script().HtmlExprOpen, &check.Script().HtmlExprClose, &check.Script().RtfExprOpen, &check.Script().RtfExprClose};
    // Parameters count from 1 and the array from 0. The loop stops at the first parameter the line
    // lacks, so the fields after it keep what an earlier line gave them.
    for (int n = 1; n <= 4 && check.Has(n); ++n)
        *fields[n - 1] = check.Param(n);
}

void CheckFolder(TLineCheck& check)
{
    QString folder = check.Param(Slot::Folder);
    // Either kind of slash counts as an ending, so "art" becomes "art/" while "art\" stays as it
    // is.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // Relative file names of later lines resolve in this folder; the
    // process's current directory stays as it is. A folder from linked data
    // stays inside the folder the line's own text leads to, as every name
    // an output takes from the data does: later names follow it.
    const TLinkedNames& linked = check.Deck.Script().LinkedNames;
    if (!linked.IsEmpty()) {
        const std::optional<TDataPart> part = linked.Part(check.Deck.Script().GetSourceLineNumber(check.Index), 1);
        const QString refusal = ResolveOutputPath(folder, check.Deck.Script().Folder, part).Refusal;
        // The refusal counts only when the line takes a part from linked data; a folder written
        // out in the script may lead elsewhere. Returning here leaves the earlier folder in force.
        if (part && !refusal.isEmpty()) {
            check.Fatal(refusal);
            return;
        }
    }
    // Relative names build on the folder already set: with "/decks/" in force, "art" leads to
    // "/decks/art/", and a following "icons" to "/decks/art/icons/".
    const QString resolved = ResolveScriptPath(check.Deck.Script().Folder, folder);
    // cleanPath drops the trailing slash, so one is put back.
    if (QFileInfo(resolved).isDir())
        check.Script().Folder = QDir::cleanPath(QFileInfo(resolved).absoluteFilePath()) + QLatin1Char('/');
    else
        check.ErrorComment(QStringLiteral("Folder not found: ") + folder);
}

void CheckPrint(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString value = Unquote(check.Value);
    // Only the keyword comparison uses the trimmed, upper-cased copy; a range is tested and
    // expanded from the text as given. Each line sets one choice, and the flags of several PRINT
    // lines add up.
    const QString choice = value.trimmed().toUpper();
    if (choice == QLatin1String("DUPLEX"))
        check.Script().PrintDuplex = true;
    else if (choice == QLatin1String("FOLD"))
        check.Script().PrintFold = true;
    else if (choice == QLatin1String("COMPARE"))
        check.Script().PrintCompare = true;
    else if (IsValidRange(value))
        deck.CardStore.SetFilterRange(deck.Run.ExpandBraces(value, true));
    else
        check.ErrorComment(QStringLiteral("Wrong range <") + value + QLatin1Char('>'));
}

void CheckRangeOffset(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    const QString offset = check.Param(Slot::Offset);
    if (!IsExpressionText(offset, check.Specials())) {
        check.ErrorComment(QStringLiteral("Invalid expression <") + offset + QLatin1Char('>'));
        return;
    }
    // The result replaces the offset of an earlier RANGE line. CheckPairedRanges hands it to
    // CheckRange, so it must be set before the lines it is to move are checked.
    check.State.Run.RangeOffset = RoundHalfEvenInt(
        EvalExpr(offset, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters, deck.Run.Random));
}

// First or last card of RENDER: true when it is an integer.
bool RenderCard(TLineCheck& check, int n, int& card)
{
    return ReadInteger(check.Deck, check.Param(n), card);
}

// Both ends hold only if both read as integers. With 5 as first card and no last, RangeStart
// becomes 5 and RenderActive is set, but RenderGaveBoth ends false, and FinishDirectiveCheck then
// replaces both ends with the user's range or the whole deck. The flag is set anew on each call,
// so the last RENDER line decides.
void CheckRender(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    TDirectiveRun& run = check.State.Run;
    run.RenderGaveBoth = true;
    int card = 0;
    if (RenderCard(check, 1, card)) {
        check.Script().RangeStart = card;
        check.Script().RenderActive = true;
    } else {
        run.RenderGaveBoth = false;
    }
    if (RenderCard(check, 2, card)) {
        check.Script().RangeEnd = card;
        check.Script().RenderActive = true;
    } else {
        run.RenderGaveBoth = false;
    }
    const QString name = check.Param(Slot::Name).trimmed().toUpper();
    QString range = check.Param(Slot::Range);
    if (IsValidRange(range)) {
        // MaxCard only grows here, since other lines may already have named higher cards.
        run.MaxCard = qMax(run.MaxCard, deck.Run.RangeMaxCard(range));
    } else {
        check.ErrorComment(QStringLiteral("Wrong range <") + range + QLatin1Char('>'));
        // Clearing a refused range lets the branch for the name below still run.
        range.clear();
    }
    // A range takes precedence: when a line gives both, the name adds no entry and opens no
    // window.
    if (!range.isEmpty()) {
        check.Script().RenderRange = range;
    } else if (!name.isEmpty()) {
        const int entry = check.Script().AddRenderEntry(name);
        auto& window = deck.Host().Window<TRenderingsView>();
        window.Show();
        // The entry just added is selected through the position Add returns, so the window shows
        // the newest rendering.
        window.Select(window.Add(deck.Script().RenderEntryCaption(entry)));
    }
}

void CheckSpecial(TLineCheck& check)
{
    QChar* fields[] = {&check.Script().SpecialCardNumber, &check.Script().SpecialFrameNumber, &check.Script().SpecialFrameName,
                       &check.Script().SpecialNewLine};
    for (int n = 1; n <= 4 && check.Has(n); ++n) {
        const QString text = check.Param(n).trimmed();
        // Only the first character counts, so "##" sets '#'. A blank parameter is skipped rather
        // than ending the loop, which lets a line change a later character and keep an earlier
        // one. RANGE evaluates its expression with these characters, so the order of the lines
        // matters.
        if (!text.isEmpty())
            *fields[n - 1] = text[0];
    }
}

void CheckThreads(TLineCheck& check)
{
    int threads = 0;
    // Text that is no integer leaves the thread count as it was, without a message.
    if (TryStrToInt(check.Param(Slot::Number).trimmed(), threads))
        check.Script().ThreadCount = threads;
}

} // namespace

void RegisterBuildControlChecks(TDirectiveCheckTable& table)
{
    // The rows from here to SEEDRANGE only test parameters and store nothing in the script
    // themselves.
    table.Set(Cmd::BASERANGE,
              {{{Slot::Range, TParamKind::Range}, {Slot::Base, TParamKind::OnOff, "Invalid BASERANGE  value <", "ON/OFF"}}});
    table.Set(Cmd::CORRECTION,
              {{{Slot::Range, TParamKind::Range}, {Slot::Correction, TParamKind::OnOff, "Invalid correction value <", "ON/OFF"}}});
    table.Set(Cmd::FLAGS, {{{Slot::Range, TParamKind::Range}}});
    table.Set(Cmd::LOG, {{{Slot::Range, TParamKind::Range}}});
    table.Set(Cmd::SEEDRANGE, {{
        {Slot::Range, TParamKind::Range}, {Slot::Seed, TParamKind::Integer, "Invalid integer value <"},
    }});
    // COMPARE and PRINT, registered with false, read the line's whole value; the other check
    // functions here read numbered or named parameters.
    table.Set(Cmd::COMPARE, CheckCode(CheckCompare, false));
    table.Set(Cmd::EXPRESSION, CheckCode(CheckExpression));
    table.Set(Cmd::FOLDER, CheckCode(CheckFolder));
    table.Set(Cmd::PRINT, CheckCode(CheckPrint, false));
    table.Set(Cmd::RANGE, CheckCode(CheckRangeOffset));
    table.Set(Cmd::RENDER, CheckCode(CheckRender));
    table.Set(Cmd::SPECIAL, CheckCode(CheckSpecial));
    table.Set(Cmd::THREADS, CheckCode(CheckThreads));
}
