// The per-directive checks of a validation as a table over the directive
// ids. A directive's check is data: its parameter rows (position, value
// kind, message), run by one shared routine in the order the rows are
// written, plus optional code of its own for what a row cannot say (deck
// settings to apply, values that depend on each other).
//
// Adding a family of checks: write a file named <Family>Checks.cpp in one of
// the core folders that defines
//     void Register<Family>Checks(TDirectiveCheckTable& table)
// and sets the entries of its directives. The build lists every such file
// and calls its function once when the table is first used; no other file
// changes. Ids without an entry take DefaultDirectiveCheck (the parameter
// count and the card range only) until their family registers them.
//
// Every check runs on a TLineCheck: the line being checked, its parameters
// and the reporting and range helpers of the running validation.
#pragma once

#include "engine/TEngine.h"
#include "engine/validation/ValidationState.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"
#include "toolkit/TStringListD.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

class TDeck;

// One directive line during the check.
class TLineCheck {
public:
    TLineCheck(ValidationState& state, int index, const QString& line, const QString& name, const QString& value,
               int id);

    ValidationState& State;
    TEngine& Engine;
    TDeck& Deck;
    // The script the validation writes.
    TDeckScript& Script() { return State.Script(); }
    const int Index;     // in the working copy
    const QString Line;  // as written
    const QString Name;  // before the first "=", trimmed
    QString Value;       // after it, trimmed (inline functions already evaluated)
    const int Id;
    TStringListD Params; // the value split with SetCommaText

    void SplitParams();
    int Count() const { return Params.Count(); }
    // Parameter n (1-based); empty beyond the count.
    QString Param(int n) const { return n >= 1 && n <= Params.Count() ? Params[n - 1] : QString(); }
    bool Has(int n) const { return n >= 1 && n <= Params.Count(); }
    // The slot's position in the line's directive (the slot table); 0 when
    // the directive has no such value, which the line then never gives.
    int Position(TSlot slot) const { return SlotPosition(Id, slot); }
    QString Param(TSlot slot) const { return Param(Position(slot)); }
    bool Has(TSlot slot) const { return Has(Position(slot)); }

    void Error(const QString& message) { Engine.ReportError(State, message, Index); }
    void ErrorComment(const QString& message) { Engine.ReportErrorComment(State, message, Index); }
    void Fatal(const QString& message) { Engine.ReportFatal(State, message, Index); }
    // "Incorrect directive syntax <" + the directive's syntax line + "> : " + line.
    void SyntaxError();
    // Whether the parameter count is one of the catalogue's allowed counts
    // (always true for a directive without allowed counts).
    bool CountAllowed() const;

    // Range checks with the run's offset, raising the run's largest card;
    // false (reported) for a wrong range.
    bool CheckRange(const QString& range);
    bool CheckRangeList(const QString& ranges);
    void WarnZeroSize(const QString& width, const QString& height);
    // The line's editor number, the prefix of its messages.
    QString Prefix() const;
    // The deck's four special characters, which expressions may use.
    const QString& Specials() const { return m_specials; }
    // The value of a size or position expression in centimetres, with the
    // unit in force; false for a text that is no expression.
    bool MeasureCm(const QString& text, double& cm);

private:
    QString m_specials;
};

// The value kinds of parameter rows; each names the lexical check of
// ValueChecks.h (or CardRange.h) it runs.
enum class TParamKind : quint8 {
    Range,          // CheckRange: "Wrong range <" p ">"
    RangeList,      // CheckRangeList over the "|" items
    Expression,     // IsExpressionText
    Expr,           // IsExprParam
    ExprSeq,        // IsExprSeqParam
    ExprPercent,    // IsExprPercentParam
    ExprPercentSeq, // IsExprPercentSeqParam
    Integer,        // TryStrToInt, or a braced text
    Alpha,          // IsAtExpressionPair
    Size,           // IsExprChars
    SizeSeq,        // IsExprSeqChars
    Color,          // IsColorText
    ColorSeq,       // IsColorSeqText
    ColorSpec,      // IsColorSpecText: colours and gradients
    ColorSpecSeq,   // IsColorSpecSeqText: and sequences of them
    ColorRule,      // IsColorRuleText
    ColorRef,       // IsColorRefText
    ColorOrEmpty,   // IsColorOrEmptyText
    OnOff,          // IsOnOff
    Flags,          // IsValidFlags with the letters of Options ("H/V"), "|" allowed
    FlagsNoBar,     // the same without "|"
    FontStyles,     // IsValidFontStyles
    Keyword,        // one of Options ("CM/MM/INCH"), upper-cased; a braced text passes
    Word,           // one of Options, upper-cased; braces do not pass
    HAlign,         // IsHAlign
    VAlign,         // IsVAlign
    HAlignSeq,      // IsHAlignSeq
    HAlignJustifySeq, // IsHAlignJustifySeq
    VAlignSeq,      // IsVAlignSeq
    TextVAlignSeq,  // IsTextVAlignSeq
    HtmlBorderStyles, // IsHtmlBorderStyles
    NotBlank,       // some text besides blanks
    Font,           // IsInstalledFont after the deck's FONTCHANGE replacement;
                    // a failing name joins the deck's missing fonts
    FontSeq,        // AreInstalledFonts likewise
    ImageFiles,     // TDeck::ImageFilesExist; not looked for while the script
                    // holds a SAVE line, which may make the pictures
    VectorFiles,    // TDeck::VectorFilesExist likewise
    WarnZeroSize,   // not a check: the size warning for Param (width) and Param2 (height)
};

// How a row treats its parameter and words its message (bits of
// TParamRow::Traits).
struct TParamTrait {
    static constexpr quint8 SkipEmpty = 1;     // an empty parameter is not checked
    static constexpr quint8 SkipBraced = 2;    // nor one enclosed in braces (IsBraced)
    static constexpr quint8 UpperCase = 4;     // upper-cased in the parameter list before the check
    static constexpr quint8 MessageBare = 8;   // the message is Prefix + parameter, without ">"
    static constexpr quint8 MessageShort = 16; // Prefix + parameter + ">", even with Options
    static constexpr quint8 MessageFixed = 32; // the message is Prefix alone
};

// One row of a directive's check. The message is Prefix + parameter + ">",
// or, with Options, Prefix + parameter + ">, only " + Options + " are
// accepted" (Traits may word it otherwise). A null Prefix takes the kind's
// standard one ("Invalid expression <", "Invalid color <", "Invalid " NAME
// " flags <", ...).
struct TParamRow {
    TSlot Param;
    TParamKind Kind = TParamKind::Expr;
    const char* Prefix = nullptr;
    const char* Options = nullptr;
    bool CommentOut = true; // ReportErrorComment, else ReportError
    TSlot Param2{};         // WarnZeroSize: the height parameter
    quint8 Traits = 0;      // TParamTrait bits
};

using TCheckCode = void (*)(TLineCheck& check);

struct TDirectiveCheck {
    std::vector<TParamRow> Rows;
    // Runs after the rows, when the count was allowed.
    TCheckCode Custom = nullptr;
    // With false the parameter count is not checked (the code reads the
    // value itself); an empty allowed-count text in the catalogue has the
    // same effect.
    bool CheckCount = true;
    // A directive the structure passes or the LINK pass have handled: the
    // line is not looked at again.
    bool Handled = false;
};

// An entry made of code alone.
inline TDirectiveCheck CheckCode(TCheckCode code, bool checkCount = true)
{
    TDirectiveCheck check;
    check.Custom = code;
    check.CheckCount = checkCount;
    return check;
}

class TDirectiveCheckTable {
public:
    // The family whose rows the following Set calls register.
    void BeginFamily(const char* family) { m_family = family; }
    // The family that registered the row of id; empty when none did.
    QString FamilyOf(int id) const;

    void Set(int id, TDirectiveCheck check);
    // Marks ids as handled by the structure passes (nothing to check).
    void SetHandled(std::initializer_list<int> ids);
    // The entry of id; nullptr when the id still takes the default check.
    const TDirectiveCheck* Find(int id) const;

private:
    std::array<std::optional<TDirectiveCheck>, KeywordCount + 1> m_entries;
    std::array<const char*, KeywordCount + 1> m_families{};
    const char* m_family = nullptr;
};

// The table with every registered family, built once.
const TDirectiveCheckTable& DirectiveChecks();

// Runs one row on its parameter (nothing when the line does not give it);
// false when it failed and was reported. Custom code calls it to place a row
// among its own steps.
bool RunParamRow(TLineCheck& check, const TParamRow& row);
// Runs the count check, then the rows in order, then the custom code.
void RunDirectiveCheck(TLineCheck& check, const TDirectiveCheck& entry);
// The check of ids no family has registered yet: the parameter count and the
// card range of the directive's range parameter, so that the card count
// still covers the line.
void DefaultDirectiveCheck(TLineCheck& check);
// The ids that still take the default check.
std::vector<int> IdsWithDefaultCheck();

// Calls every Register<Family>Checks function (generated by the build).
void RegisterDirectiveCheckFamilies(TDirectiveCheckTable& table);
