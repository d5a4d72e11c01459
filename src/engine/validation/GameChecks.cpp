// The game directives, which take effect at validation time: DECK, TOKEN
// and DRAW list the decks, tokens and draws of the virtual table and TABLE
// its settings, kept with the validated script for the table model to take
// over (only while its window is hidden: a table in play is not changed
// under the player's hands); TAGF and TAGS give the card-draw simulator its
// filters and rules. Counts beyond what a table holds, rules that are no
// words of the table and decks of cards the script does not have are
// refused on their lines.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "engine/validation/DrawingCheckRows.h"
#include "engine/validation/GameChecks.h"
#include "deck/TDeck.h"
#include "shell/THost.h"
#include "table/TTableSession.h"
#include "table/TableRules.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

using namespace DrawRows;

namespace {

// Whether the deck's table takes this validation's lines: not for a build
// thread's copy, nor while a window shows the table.
bool TableTakesLines(TLineCheck& check)
{
    const TTableSession* table = check.Engine.TableSessionOf(check.Deck);
    return check.Deck.Window.GuiAttached && !(table && table->Shown());
}

// A count of objects for the table: refused past what a table holds.
bool TableCountPasses(TLineCheck& check, int count, const char* what)
{
    if (count <= kMaxTableObjects)
        return true;
    check.ErrorComment(QStringLiteral("Too many ") + QLatin1String(what) + QStringLiteral(" <") + QString::number(count)
                       + QStringLiteral(">, at most ") + QString::number(kMaxTableObjects)
                       + QStringLiteral(" are allowed"));
    return false;
}

// A position of the table: empty, or an expression that may hold "%".
bool IsTablePosition(TLineCheck& check, const QString& value)
{
    return Passes(check, value.isEmpty() || IsExprPercentParam(value, check.Specials()), "Invalid expression <",
                  value);
}

// The chroma key of DECK and TOKEN: a corner, the centre, none, or a colour.
void ReadChromaKey(TDeck& deck, const QString& text, quint8& code, TColor& colour)
{
    static const char* const kPlaces[] = {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL"};
    const QString value = UpperAscii(text);
    if (value.isEmpty()) {
        code = kChromaKeyNone;
        return;
    }
    for (quint8 i = 0; i < 6; ++i) {
        if (value == QLatin1String(kPlaces[i])) {
            code = quint8(i + 1);
            return;
        }
    }
    code = kChromaKeyColor;
    // A text that is no colour leaves the key white.
    if (IsColorSeqText(value))
        colour = deck.Run.ParseColor(value);
}

QString Rules(const QString& text)
{
    return UpperAscii(Unquote(text));
}

// Rules made of the table's words only.
bool RulesPass(TLineCheck& check, const QString& rules)
{
    const QString unknown = UnknownTableRule(rules);
    return Passes(check, unknown.isEmpty(), "Unknown table rule <", unknown);
}

// The value of a DECK parameter for deck t of n.
QString DeckValue(TLineCheck& check, TSlot n, int t)
{
    return check.Has(n) ? SeqValueAt(check.Param(n), t) : QString();
}

void CheckDeck(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    int decks = 0;
    // The parameters from the range to pos y may give several decks; pos x
    // and pos y only when the line gives both.
    const int counted = check.Count() >= check.Position(Slot::Y) ? check.Position(Slot::Y)
                                                                  : qMin(check.Count(), check.Position(Slot::BackRange));
    for (int n = 1; n <= counted; ++n)
        decks = qMax(decks, CountItems(check.Param(n)));
    for (int t = 1; t <= decks; ++t) {
        TTableDeckEntry entry;
        bool valid = true;
        const QString range = DeckValue(check, Slot::Range, t);
        valid = Passes(check, IsValidRange(range), "Wrong range <", range) && valid;
        const QString colour = DeckValue(check, Slot::Color, t);
        valid = Passes(check, IsColorText(colour), "Invalid color <", colour) && valid;
        entry.Height = DeckValue(check, Slot::Height, t);
        valid = Passes(check, IsExprPercentParam(entry.Height, check.Specials()), "Invalid expression <",
                       entry.Height)
            && valid;
        if (check.Has(Slot::Flags)) {
            if (const auto flags = CheckFlags(check, UpperAscii(DeckValue(check, Slot::Flags, t)), "Invalid DECK flags <",
                                              "R/N/D/U/E")) {
                entry.Shuffled = !flags->Has('N');
                entry.FaceUp = flags->Has('U');
                entry.RemoveWhenEmpty = flags->Has('E');
            } else {
                valid = false;
            }
        }
        if (check.Has(Slot::BackRange)) {
            const QString back = deck.Run.ExpandBraces(DeckValue(check, Slot::BackRange, t), true);
            if (!TryStrToInt(back.trimmed(), entry.BackCard)) {
                entry.BackCard = -1;
                if (IsValidRange(back))
                    entry.BackRange = back;
                else
                    valid = Passes(check, false, "Invalid card for deck back <", back);
            }
        }
        if (check.Count() >= 8) {
            entry.X = DeckValue(check, Slot::X, t);
            entry.Y = DeckValue(check, Slot::Y, t);
            valid = IsTablePosition(check, entry.X) && valid;
            valid = IsTablePosition(check, entry.Y) && valid;
        }
        entry.StartingFrames = deck.Run.ExpandBraces(DeckValue(check, Slot::StartingFrames, t), true);
        entry.Frames = deck.Run.ExpandBraces(DeckValue(check, Slot::Frames, t), true);
        entry.Rules = Rules(DeckValue(check, Slot::Rules, t));
        valid = RulesPass(check, entry.Rules) && valid;
        ReadChromaKey(deck, DeckValue(check, Slot::ChromaKey, t), entry.ChromaKey, entry.ChromaKeyColor);
        entry.Names = deck.Run.ExpandBraces(check.Param(Slot::Names), true);
        entry.Descriptions = deck.Run.ExpandBraces(check.Param(Slot::Descriptions), true);
        if (!valid)
            continue;
        entry.Range = deck.Run.ExpandBraces(range, true);
        entry.Name = DeckValue(check, Slot::DeckName, t);
        entry.Color = deck.Run.ParseColor(colour);
        entry.Line = check.Index;
        check.Script().Table.Decks.push_back(entry);
    }
}

void CheckToken(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    TTableTokenEntry entry;
    bool valid = true;
    entry.Width = check.Param(Slot::Width);
    entry.Height = check.Param(Slot::Height);
    for (const QString* size : {&entry.Width, &entry.Height})
        valid = Passes(check, IsExprPercentParam(*size, check.Specials()), "Invalid expression <", *size) && valid;
    QString colours[] = {check.Param(Slot::FontColor), check.Param(Slot::BackColor)};
    const char* const blanks[] = {"#000000", "#FFFFFF"};
    for (int i = 0; i < 2; ++i) {
        valid = Passes(check, IsColorText(colours[i]), "Invalid color <", colours[i]) && valid;
        if (colours[i].isEmpty())
            colours[i] = QLatin1String(blanks[i]);
    }
    // A number that is no integer leaves the token out, without a message.
    if (check.Has(Slot::Number) && !TryStrToInt(check.Param(Slot::Number), entry.Number))
        valid = false;
    else
        valid = TableCountPasses(check, entry.Number, "tokens") && valid;
    if (check.Count() >= 8) {
        entry.X = check.Param(Slot::X);
        entry.Y = check.Param(Slot::Y);
        valid = IsTablePosition(check, entry.X) && valid;
        valid = IsTablePosition(check, entry.Y) && valid;
    }
    entry.Sequence = check.Param(Slot::Sequence);
    entry.StartingFrames = deck.Run.ExpandBraces(check.Param(Slot::StartingFrames), true);
    entry.Frames = deck.Run.ExpandBraces(check.Param(Slot::Frames), true);
    entry.Rules = Rules(check.Param(Slot::Rules));
    valid = RulesPass(check, entry.Rules) && valid;
    if (check.Has(Slot::ChromaKey))
        SetParam(check, Slot::ChromaKey, UpperAscii(check.Param(Slot::ChromaKey)));
    ReadChromaKey(deck, check.Param(Slot::ChromaKey), entry.ChromaKey, entry.ChromaKeyColor);
    if (check.Has(Slot::Flags)) {
        // Wrong flags fall back to none; the token is still placed.
        if (const auto flags = CheckFlags(check, check.Param(Slot::Flags), "Invalid TOKEN flags <", "F/B/L/D/S")) {
            entry.AlwaysInFront = flags->Has('F');
            entry.AlwaysBehind = flags->Has('B');
            entry.NoWheelChanges = flags->Has('L');
            entry.NoDoubleClick = flags->Has('D');
            entry.SixtyDegreeSteps = flags->Has('S');
        }
    }
    entry.Map = Unquote(check.Param(Slot::Map));
    entry.Rotation = Unquote(check.Param(Slot::Rotation));
    if (!valid)
        return;
    entry.Formula = check.Param(Slot::Formula);
    entry.FontColor = deck.Run.ParseColor(colours[0]);
    entry.BackColor = deck.Run.ParseColor(colours[1]);
    check.Script().Table.Tokens.push_back(entry);
}

void CheckDraw(TLineCheck& check)
{
    TDeck& deck = check.Deck;
    TTableDrawEntry entry;
    bool valid = true;
    if (IsBraced(check.Param(Slot::Number)))
        SetParam(check, Slot::Number, deck.Run.ExpandBraces(check.Param(Slot::Number), true));
    valid = Passes(check, TryStrToInt(check.Param(Slot::Number), entry.Number), "Invalid number <", check.Param(Slot::Number));
    valid = valid && TableCountPasses(check, entry.Number, "cards to draw");
    if (check.Has(Slot::Flags)) {
        if (const auto flags = CheckFlags(check, check.Param(Slot::Flags), "Invalid DRAW flags <", "D/U/X/K")) {
            entry.FaceUp = flags->Has('U');
            entry.KeepStartingFrames = flags->Has('K');
        } else {
            valid = false;
        }
    }
    if (check.Count() >= 6) {
        entry.X = check.Param(Slot::X);
        entry.Y = check.Param(Slot::Y);
        for (const QString* place : {&entry.X, &entry.Y})
            valid = Passes(check, IsExprPercentParam(*place, check.Specials()), "Invalid expression <", *place)
                && valid;
    }
    entry.StartingFrames = deck.Run.ExpandBraces(check.Param(Slot::StartingFrames), true);
    if (!valid)
        return;
    entry.DeckName = check.Param(Slot::DeckName);
    entry.NewDeckName = check.Param(Slot::DeckNewName);
    check.Script().Table.Draws.push_back(entry);
}

void CheckTable(TLineCheck& check)
{
    // The flags are checked only for a table that takes the lines.
    if (!TableTakesLines(check))
        return;
    check.Script().OpenTableAfterBuild = true;
    TTableSetting& setting = check.Script().Table.Settings.emplace_back();
    int number = 0;
    if (TryStrToInt(check.Param(Slot::DrawCount), number))
        setting.CardsPerDoubleClick = number;
    if (!check.Has(Slot::Flags))
        return;
    const auto flags = CheckFlags(check, check.Param(Slot::Flags), "Invalid TABLE flags <", "R/L/U/B/O/P/N/A/C/I/S/T/F/M/H");
    if (!flags)
        return;
    // The flags say every option; the position only when they name one.
    TTableOptions& options = setting.Options.emplace();
    options.DrawPosition = kDrawPositionKept;
    // Of R, B, L and U the last in this order wins.
    const char places[] = {'R', 'B', 'L', 'U'};
    for (quint8 place = 0; place < 4; ++place)
        if (flags->Has(places[place]))
            options.DrawPosition = place;
    options.Rotate = flags->Has('O');
    options.RandomPosition = flags->Has('P');
    options.AlignToGrid = flags->Has('A');
    options.RandomRotation = flags->Has('N');
    options.ShowCanvas = flags->Has('C');
    options.CanvasProportional = flags->Has('I');
    options.AutoSelect = flags->Has('S');
    options.ShowTags = flags->Has('T');
    options.BringToFront = flags->Has('F');
    options.MoveStacks = flags->Has('M');
    options.HideHandles = flags->Has('H');
}

void CheckTagFilter(TLineCheck& check)
{
    // A position that is no integer or a value that is no number records
    // nothing.
    check.Deck.Run.AddTagFilter(check.Param(Slot::Tag), check.Param(Slot::Number), check.Param(Slot::Card));
}

void CheckTagsCondition(TLineCheck& check)
{
    check.Deck.Run.AddTagsCondition(check.Param(Slot::Tag), check.Param(Slot::Schema), check.Has(Slot::NameOfSchema) ? check.Param(Slot::NameOfSchema) : check.Param(Slot::Schema));
}

} // namespace

void CheckDeckCards(ValidationState& state)
{
    // The last card and the card count are known once every line is read.
    const int cards = state.Deck.Script().CardCount;
    std::vector<TTableDeckEntry>& decks = state.Script().Table.Decks;
    const auto past = [&](const QString& range) {
        return !range.trimmed().isEmpty() && state.Deck.Run.RangeMaxCard(range) > cards;
    };
    for (auto entry = decks.begin(); entry != decks.end();) {
        const QString* beyond = past(entry->Range) ? &entry->Range : past(entry->BackRange) ? &entry->BackRange : nullptr;
        if (!beyond) {
            ++entry;
            continue;
        }
        state.Engine.ReportErrorComment(state,
                                        QStringLiteral("Range <") + *beyond + QStringLiteral("> goes past the ")
                                            + QString::number(cards) + QStringLiteral(" cards of the deck"),
                                        entry->Line);
        entry = decks.erase(entry);
    }
}

void RegisterGameChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::DECK, CheckCode(CheckDeck));
    table.Set(Cmd::TOKEN, CheckCode(CheckToken));
    table.Set(Cmd::DRAW, CheckCode(CheckDraw));
    table.Set(Cmd::TABLE, CheckCode(CheckTable));
    table.Set(Cmd::TAGF, CheckCode(CheckTagFilter));
    table.Set(Cmd::TAGS, CheckCode(CheckTagsCondition));
}
