/*
 * Runs the validation of a directive line from table data. RunDirectiveCheck splits the value into
 * parameters, tests their count against the catalogue, passes each row to RunParamRow and ends
 * with the entry's own code; DefaultDirectiveCheck stands in where the table has no entry.
 * RunParamRow asks RowPasses for the verdict and words the message of a failure from the row or
 * from the standard texts. TLineCheck carries the line through these steps and keeps the run's
 * largest card up to date, so a check can change what later lines see. The table is filled once on
 * first use and is only read after that.
 */
#include "engine/validation/DirectiveChecks.h"

#include "deck/TDeck.h"
#include "shell/TLog.h"
#include "platform/FontResolver.h"
#include "toolkit/CardRange.h"
#include "toolkit/Catalogue.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/ValueChecks.h"

#include <QStringList>

#include <array>
#include <atomic>

// ---- TLineCheck ----

TLineCheck::TLineCheck(ValidationState& state, int index, const QString& line, const QString& name,
                       const QString& value, int id)
    : State(state), Engine(state.Engine), Deck(state.Deck), Index(index), Line(line), Name(name), Value(value),
      Id(id), m_specials(state.Deck.Script().GetSpecialChars())
{
}

void TLineCheck::SplitParams()
{
    // Until this has run the list is empty, so Count gives 0 and Has gives false for every
    // parameter; both check routines therefore call it before anything else.
    Params.SetCommaText(Value);
}

void TLineCheck::SyntaxError()
{
    ErrorComment(DirectiveSyntaxMsg(CommandSyntax(Id)) + Line);
}

namespace {

// The parameter counts below 63 that the catalogue allows directive id, as
// bits, read from its range text once per directive and program; bit 63
// marks them known.
quint64 AllowedCountBits(int id, QStringView allowed)
{
    // The mark tells a finished entry from the zero an unread one starts with, so a directive that
    // allows none of these counts is not read again on each line.
    constexpr quint64 kKnown = quint64(1) << 63;
    static std::array<std::atomic<quint64>, KeywordCount + 1> known{};
    std::atomic<quint64>& entry = known[size_t(id)];
    // Relaxed order is enough because the whole result sits in this one word; no other data has to
    // become visible along with it.
    quint64 bits = entry.load(std::memory_order_relaxed);
    if (bits & kKnown)
        return bits;
    // Threads that ask at once each read the same text to the same bits.
    bits = kKnown;
    const QString text = allowed.toString();
    // If the text allows the counts 2 and 3, bits 2 and 3 are set, which adds 4 + 8 = 12 to the
    // mark. CountAllowed then shifts by the line's count: 3 finds a set bit, 4 a clear one.
    for (int count = 0; count < 63; ++count)
        if (InExpandedRange(text, count))
            bits |= quint64(1) << count;
    entry.store(bits, std::memory_order_relaxed);
    return bits;
}

} // namespace

bool TLineCheck::CountAllowed() const
{
    const QStringView allowed = KeywordRow(Id).AllowedCounts;
    if (allowed.isEmpty())
        return true;
    const int count = Count();
    // The stored bits serve only ids that have a slot in the array and counts from 0 to 62. A
    // count of 63 would read the mark itself as a yes, and a larger one would shift past the word,
    // so these go to the range text directly.
    if (Id < 1 || Id > KeywordCount || count < 0 || count >= 63)
        return InExpandedRange(allowed.toString(), count);
    return (AllowedCountBits(Id, allowed) >> count) & 1;
}

bool TLineCheck::CheckRange(const QString& range)
{
    // The engine gets the largest card so far and hands back the new one, which must be stored or
    // the line's cards are lost to later checks. The verdict comes separately from IsValidRange.
    State.Run.MaxCard = Engine.CheckRange(State, range, Index, State.Run.MaxCard, State.Run.RangeOffset);
    return IsValidRange(range);
}

bool TLineCheck::CheckRangeList(const QString& ranges)
{
    State.Run.MaxCard = Engine.CheckRangeList(State, ranges, Index, State.Run.MaxCard, State.Run.RangeOffset);
    return true;
}

void TLineCheck::WarnZeroSize(const QString& width, const QString& height)
{
    Engine.WarnZeroSize(Prefix(), width, height);
}

QString TLineCheck::Prefix() const
{
    return Deck.Script().GetSourceLineNumber(Index);
}

bool TLineCheck::MeasureCm(const QString& text, double& cm)
{
    // The text is tested before it is evaluated; on false cm keeps whatever the caller had in it.
    if (!IsExpressionText(text, m_specials))
        return false;
    cm = UnitToCm(Deck.Script().Unit, EvalExpr(text, Deck.Script().SpecialCardNumber, Deck.Script().SpecialFrameNumber, Deck.Run.Counters,
                                      Deck.Run.Random));
    return true;
}

// ---- The table ----

void TDirectiveCheckTable::Set(int id, TDirectiveCheck check)
{
    // An id outside the catalogue is dropped silently. A second Set for the same id replaces the
    // entry and its family; the family is the one named by the latest BeginFamily, or null if
    // there was none.
    if (id >= 1 && id <= KeywordCount) {
        m_entries[size_t(id)] = std::move(check);
        m_families[size_t(id)] = m_family;
    }
}

QString TDirectiveCheckTable::FamilyOf(int id) const
{
    if (id < 1 || id > KeywordCount || !m_families[size_t(id)])
        return QString();
    return QString::fromLatin1(m_families[size_t(id)]);
}

void TDirectiveCheckTable::SetHandled(std::initializer_list<int> ids)
{
    TDirectiveCheck handled;
    // A handled entry still counts as present for Find, so these ids neither take the default
    // check nor appear in IdsWithDefaultCheck.
    handled.Handled = true;
    for (int id : ids)
        Set(id, handled);
}

const TDirectiveCheck* TDirectiveCheckTable::Find(int id) const
{
    if (id < 1 || id > KeywordCount || !m_entries[size_t(id)])
        return nullptr;
    // The pointer leads into the table itself, so it must not outlive it.
    return &*m_entries[size_t(id)];
}

const TDirectiveCheckTable& DirectiveChecks()
{
    // The language runs this initialiser once even when several threads arrive together. A
    // registering function must work on the table it is given and not call DirectiveChecks, which
    // would enter the initialiser again.
    static const TDirectiveCheckTable table = [] {
        TDirectiveCheckTable built;
        RegisterDirectiveCheckFamilies(built);
        return built;
    }();
    return table;
}

std::vector<int> IdsWithDefaultCheck()
{
    std::vector<int> ids;
    // RANGEAUTO is dispatched like a label line before the table is asked.
    for (int id = 1; id <= KeywordCount; ++id)
        if (!DirectiveChecks().Find(id) && id != Cmd::RANGEAUTO)
            ids.push_back(id);
    return ids;
}

// ---- Running a check ----

namespace {

QString Letters(const char* options)
{
    // "H/V" becomes "HV", the plain set of letters the flag test is given.
    return QString::fromLatin1(options).remove(QLatin1Char('/'));
}

bool KeywordAccepted(const QString& value, const char* options)
{
    if (HasBraceChar(value))
        return true;
    // Only the value is upper-cased, so the options of a row must be written in capitals: " cm "
    // matches "CM/MM/INCH", but no value would match an option "cm".
    const QString key = UpperAscii(value.trimmed());
    const QStringList words = QString::fromLatin1(options).split(QLatin1Char('/'));
    return words.contains(key);
}

// The row's test; true when the parameter passes.
bool RowPasses(TLineCheck& check, const TParamRow& row, const QString& value)
{
    const QString& extra = check.Specials();
    switch (row.Kind) {
    case TParamKind::Range: return check.CheckRange(value);
    case TParamKind::RangeList: return check.CheckRangeList(value);
    case TParamKind::Expression: return IsExpressionText(value, extra);
    case TParamKind::Expr: return IsExprParam(value, extra);
    case TParamKind::ExprSeq: return IsExprSeqParam(value, extra);
    case TParamKind::ExprPercent: return IsExprPercentParam(value, extra);
    case TParamKind::ExprPercentSeq: return IsExprPercentSeqParam(value, extra);
    case TParamKind::Integer: {
        int number = 0;
        return HasBraceChar(value) || TryStrToInt(value.trimmed(), number);
    }
    case TParamKind::Alpha: return IsAtExpressionPair(value, extra);
    case TParamKind::Size: return IsExprChars(value, extra);
    case TParamKind::SizeSeq: return IsExprSeqChars(value, extra);
    case TParamKind::Color: return IsColorText(value);
    case TParamKind::ColorSeq: return IsColorSeqText(value);
    case TParamKind::ColorSpec: return IsColorSpecText(value);
    case TParamKind::ColorSpecSeq: return IsColorSpecSeqText(value);
    case TParamKind::ColorRule: return IsColorRuleText(value);
    case TParamKind::ColorRef: return IsColorRefText(value);
    case TParamKind::ColorOrEmpty: return IsColorOrEmptyText(value);
    case TParamKind::OnOff: return HasBraceChar(value) || IsOnOff(value);
    case TParamKind::Flags: return IsValidFlags(value, Letters(row.Options), true);
    case TParamKind::FlagsNoBar: return IsValidFlags(value, Letters(row.Options), false);
    case TParamKind::FontStyles: return IsValidFontStyles(value);
    case TParamKind::Keyword: return KeywordAccepted(value, row.Options);
    case TParamKind::Word:
        // Unlike Keyword, the value is not trimmed, so " CM" fails where "CM" passes.
        return QString::fromLatin1(row.Options).split(QLatin1Char('/')).contains(UpperAscii(value));
    case TParamKind::HAlign: return IsHAlign(value);
    case TParamKind::VAlign: return IsVAlign(value);
    case TParamKind::HAlignSeq: return IsHAlignSeq(value);
    case TParamKind::HAlignJustifySeq: return IsHAlignJustifySeq(value);
    case TParamKind::VAlignSeq: return IsVAlignSeq(value);
    case TParamKind::TextVAlignSeq: return IsTextVAlignSeq(value);
    case TParamKind::HtmlBorderStyles: return IsHtmlBorderStyles(value);
    case TParamKind::NotBlank: return !value.trimmed().isEmpty();
    case TParamKind::Font: return IsInstalledFont(check.Deck.Script().MapFontName(value));
    case TParamKind::FontSeq: return AreInstalledFonts(check.Deck.Script().MapFontName(value));
    case TParamKind::ImageFiles:
        return check.Deck.Script().HasSaveDirective || check.Deck.Run.ImageFilesExist(value, check.Index, check.Engine.Log());
    case TParamKind::VectorFiles:
        return check.Deck.Script().HasSaveDirective || check.Script().VectorFilesExist(value, check.Index, check.Engine.Log());
    // RunParamRow deals with this kind before it gets here.
    case TParamKind::WarnZeroSize: return true;
    }
    return true;
}

// The standard message start of a kind, for rows that give none.
QString StandardPrefix(const TLineCheck& check, TParamKind kind)
{
    switch (kind) {
    case TParamKind::Integer: return QStringLiteral("Invalid integer value <");
    case TParamKind::Size:
    case TParamKind::SizeSeq: return QStringLiteral("Invalid size <");
    case TParamKind::Color:
    case TParamKind::ColorSeq:
    case TParamKind::ColorSpec:
    case TParamKind::ColorSpecSeq:
    case TParamKind::ColorRule:
    case TParamKind::ColorOrEmpty: return QStringLiteral("Invalid color <");
    case TParamKind::ColorRef: return QStringLiteral("Invalid Brightness/Contrast/Saturation <");
    case TParamKind::Font:
    case TParamKind::FontSeq: return QStringLiteral("Unknown font <");
    case TParamKind::ImageFiles:
    case TParamKind::VectorFiles: return QStringLiteral("Invalid image <");
    case TParamKind::Flags:
    case TParamKind::FlagsNoBar: return QStringLiteral("Invalid ") + check.Name.toUpper() + QStringLiteral(" flags <");
    case TParamKind::OnOff:
    case TParamKind::Keyword:
    case TParamKind::Word: return QStringLiteral("Invalid ") + check.Name.toUpper() + QStringLiteral(" value <");
    case TParamKind::HAlign:
    case TParamKind::VAlign:
        return QStringLiteral("Invalid ") + check.Name.toUpper() + QStringLiteral(" alignment <");
    case TParamKind::HAlignSeq:
    case TParamKind::HAlignJustifySeq:
    case TParamKind::VAlignSeq:
    case TParamKind::TextVAlignSeq: return QStringLiteral("Invalid alignment <");
    case TParamKind::HtmlBorderStyles: return QStringLiteral("Invalid HTML border <");
    // This also words failures of kinds that have no text of their own here, such as FontStyles
    // and NotBlank; a row that needs something clearer has to give a Prefix.
    default: return QStringLiteral("Invalid expression <");
    }
}

const char* StandardOptions(TParamKind kind)
{
    switch (kind) {
    case TParamKind::OnOff: return "ON/OFF";
    case TParamKind::HAlign:
    case TParamKind::HAlignSeq: return "LEFT/CENTER/RIGHT";
    case TParamKind::HAlignJustifySeq: return "LEFT/CENTER/RIGHT/JUSTIFY";
    case TParamKind::VAlign:
    case TParamKind::VAlignSeq: return "TOP/CENTER/BOTTOM";
    case TParamKind::TextVAlignSeq: return "TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM";
    case TParamKind::HtmlBorderStyles: return "RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE";
    // Without options the message simply closes with ">".
    default: return nullptr;
    }
}

} // namespace

bool RunParamRow(TLineCheck& check, const TParamRow& row)
{
    // This comes before the presence test because the row concerns two parameters; one the line
    // leaves out is passed on as an empty text.
    if (row.Kind == TParamKind::WarnZeroSize) {
        check.WarnZeroSize(check.Param(row.Param), check.Param(row.Param2));
        return true;
    }
    if (!check.Has(row.Param))
        return true;
    // Positions count from 1 and the list from 0. The capitals are written back to the list, so
    // later rows and the custom code read them too.
    if (row.Traits & TParamTrait::UpperCase)
        check.Params.Put(check.Position(row.Param) - 1, UpperAscii(check.Param(row.Param)));
    const QString value = check.Param(row.Param);
    // Empty means no characters at all; a parameter of blanks still goes through the test.
    if (((row.Traits & TParamTrait::SkipEmpty) && value.isEmpty())
        || ((row.Traits & TParamTrait::SkipBraced) && IsBraced(value)))
        return true;
    if (RowPasses(check, row, value))
        return true;
    // Range kinds have reported already.
    if (row.Kind == TParamKind::Range || row.Kind == TParamKind::RangeList)
        return false;
    const QString prefix = row.Prefix ? QString::fromUtf8(row.Prefix) : StandardPrefix(check, row.Kind);
    const char* options = row.Options ? row.Options : StandardOptions(row.Kind);
    QString message = prefix;
    if (!(row.Traits & TParamTrait::MessageFixed))
        message += value;
    // With the prefix "Invalid CANVAS flags <", the options "H/V" and the value X, the message
    // becomes "Invalid CANVAS flags <X>, only H/V are accepted". MessageShort ends it after "<X>",
    // MessageBare after "X", and MessageFixed leaves the prefix alone.
    const bool closed = !(row.Traits & (TParamTrait::MessageFixed | TParamTrait::MessageBare));
    if (closed && options && !(row.Traits & TParamTrait::MessageShort))
        message += QStringLiteral(">, only ") + QString::fromLatin1(options) + QStringLiteral(" are accepted");
    else if (closed)
        message += QLatin1Char('>');
    if (row.CommentOut)
        check.ErrorComment(message);
    else
        check.Error(message);
    // The name is recorded as the line gives it, before MapFontName; for FontSeq that is the text
    // of the whole sequence.
    if (row.Kind == TParamKind::Font || row.Kind == TParamKind::FontSeq)
        check.Script().AddMissingFont(value);
    return false;
}

void RunDirectiveCheck(TLineCheck& check, const TDirectiveCheck& entry)
{
    if (entry.Handled)
        return;
    check.SplitParams();
    // A wrong count ends the check here, so an entry with CheckCount on can rely on an allowed
    // count in its rows and code.
    if (entry.CheckCount && !check.CountAllowed()) {
        check.SyntaxError();
        return;
    }
    // The results are not used: a failed row stops neither the rows after it nor the custom code,
    // so one line can report several errors, and custom code must not assume that its parameters
    // passed.
    for (const TParamRow& row : entry.Rows)
        RunParamRow(check, row);
    if (entry.Custom)
        entry.Custom(check);
}

void DefaultDirectiveCheck(TLineCheck& check)
{
    // Until its family registers its own check, a directive gets the checks
    // every directive shares: its parameter count and its card range.
    check.SplitParams();
    if (!check.CountAllowed()) {
        check.SyntaxError();
        return;
    }
    const TKeyword& keyword = KeywordRow(check.Id);
    // Only the first slot with the range template is looked at. The search ends there even when
    // the line leaves that parameter out, and a directive without such a slot gets the count check
    // alone.
    for (int slot = 1; slot <= KeywordSlots; ++slot) {
        if (keyword.Templates[slot - 1] == RangeTemplate) {
            const int param = ParamValueIndex(check.Id, slot);
            if (check.Has(param))
                check.CheckRange(check.Param(param));
            return;
        }
    }
}
