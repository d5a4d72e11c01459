// Parameter rows of the drawing directives' checks, named so that a
// directive's rows read like its table: each row names its parameter by
// slot (Slot::X, Slot::Color.Nth(2)), which the check finds through the
// slot table of the line's directive, and each maker names the value kind
// and its standard message.
//   M  measure               "Invalid expression <"      (%, | and braces pass)
//   M1 measure, one value    "Invalid expression <"
//   N  number                "Invalid expression <"      (| and braces pass)
//   N1 number, one value     "Invalid expression <"
//   E  expression            "Invalid expression <"      (braces are characters)
//   IntExpr integer expression "Invalid integer expression <"
//   A  alpha ("50@90")       "Invalid expression <"
//   Z / ZS size (sequence)   "Invalid size <"
//   C  colour, gradient or a sequence of them; Plain, K, Gradient, Rule,
//      BriConSat and Inner the narrower colour kinds
// Every row runs only when the line has its parameter; NonEmpty also skips
// an empty one.
#pragma once

#include "engine/validation/DirectiveChecks.h"

namespace DrawRows {

constexpr TParamRow Row(TSlot param, TParamKind kind, const char* prefix = nullptr, const char* options = nullptr,
                        quint8 traits = 0)
{
    TParamRow row;
    row.Param = param;
    row.Kind = kind;
    row.Prefix = prefix;
    row.Options = options;
    row.Traits = traits;
    return row;
}

// ---- Modifiers ----

constexpr TParamRow NonEmpty(TParamRow row)
{
    row.Traits |= TParamTrait::SkipEmpty;
    return row;
}
// Not checked when enclosed in braces (the value is known per card).
constexpr TParamRow Unbraced(TParamRow row)
{
    row.Traits |= TParamTrait::SkipBraced;
    return row;
}
// Upper-cased in the parameter list first, so the message quotes it so.
constexpr TParamRow Upper(TParamRow row)
{
    row.Traits |= TParamTrait::UpperCase;
    return row;
}
// Another message start: prefix + value + ">".
constexpr TParamRow Msg(TParamRow row, const char* prefix)
{
    row.Prefix = prefix;
    return row;
}
// A message without the closing ">": prefix + value.
constexpr TParamRow Bare(TParamRow row, const char* prefix)
{
    row.Prefix = prefix;
    row.Traits |= TParamTrait::MessageBare;
    return row;
}

// ---- Range and size ----

constexpr TParamRow Range(TSlot p) { return Row(p, TParamKind::Range); }
constexpr TParamRow RangeList(TSlot p) { return Row(p, TParamKind::RangeList); }
// "Warning: The element width is zero" / height, no error.
constexpr TParamRow SizeWarning(TSlot width, TSlot height)
{
    TParamRow row = Row(width, TParamKind::WarnZeroSize);
    row.Param2 = height;
    return row;
}

// ---- Expressions ----

constexpr TParamRow M(TSlot p) { return Row(p, TParamKind::ExprPercentSeq); }
constexpr TParamRow M1(TSlot p) { return Row(p, TParamKind::ExprPercent); }
constexpr TParamRow N(TSlot p) { return Row(p, TParamKind::ExprSeq); }
constexpr TParamRow N1(TSlot p) { return Row(p, TParamKind::Expr); }
constexpr TParamRow E(TSlot p) { return Row(p, TParamKind::Expression); }
constexpr TParamRow IntExpr(TSlot p) { return Row(p, TParamKind::Expr, "Invalid integer expression <"); }
constexpr TParamRow A(TSlot p) { return Row(p, TParamKind::Alpha); }
constexpr TParamRow Z(TSlot p) { return Row(p, TParamKind::Size); }
constexpr TParamRow ZS(TSlot p) { return Row(p, TParamKind::SizeSeq); }
// A whole number as written ("$" hexadecimal too); braces pass.
constexpr TParamRow Int(TSlot p, const char* prefix = "Invalid expression <")
{
    return Row(p, TParamKind::Integer, prefix);
}

// ---- Colours ----

constexpr TParamRow C(TSlot p) { return Row(p, TParamKind::ColorSpecSeq); }
constexpr TParamRow Plain(TSlot p) { return Row(p, TParamKind::Color); }
constexpr TParamRow K(TSlot p) { return Row(p, TParamKind::ColorSeq); }
constexpr TParamRow Gradient(TSlot p) { return Row(p, TParamKind::ColorSpec); }
constexpr TParamRow Rule(TSlot p) { return Row(p, TParamKind::ColorRule); }
constexpr TParamRow BriConSat(TSlot p) { return Row(p, TParamKind::ColorRef); }
// A colour where EMPTY stands for none.
constexpr TParamRow Inner(TSlot p) { return Row(p, TParamKind::ColorOrEmpty, "Invalid color | keyword <"); }

// ---- Letters and words ----

// "|" admitted among the letters; options are the letters joined by "/".
constexpr TParamRow Flags(TSlot p, const char* prefix, const char* letters)
{
    return Row(p, TParamKind::Flags, prefix, letters);
}
constexpr TParamRow FlagsNoBar(TSlot p, const char* prefix, const char* letters)
{
    return Row(p, TParamKind::FlagsNoBar, prefix, letters);
}
// A line pattern of dots, dashes and spaces.
constexpr TParamRow Pattern(TSlot p) { return Flags(p, "Invalid pattern <", "O/D/S"); }
// One of the words (joined by "/"), in any case.
constexpr TParamRow Word(TSlot p, const char* prefix, const char* words)
{
    return Row(p, TParamKind::Word, prefix, words);
}
constexpr TParamRow OnOff(TSlot p, const char* prefix) { return Word(p, prefix, "ON/OFF"); }
constexpr TParamRow HAlign(TSlot p) { return Row(p, TParamKind::HAlign, "Invalid alignment <"); }
constexpr TParamRow VAlign(TSlot p) { return Row(p, TParamKind::VAlign, "Invalid alignment <"); }
// A fixed message when the parameter is blank.
constexpr TParamRow NotBlank(TSlot p, const char* message)
{
    return Row(p, TParamKind::NotBlank, message, nullptr, TParamTrait::MessageFixed);
}

// ---- Fonts and files ----

constexpr TParamRow Font(TSlot p) { return Row(p, TParamKind::Font); }
constexpr TParamRow FontSeq(TSlot p) { return Row(p, TParamKind::FontSeq); }
// Reported without commenting the line out: the build meets it again.
constexpr TParamRow KeepLine(TParamRow row)
{
    row.CommentOut = false;
    return row;
}
// A missing picture is reported without commenting the line out.
constexpr TParamRow Images(TSlot p) { return KeepLine(Row(p, TParamKind::ImageFiles)); }
constexpr TParamRow Vectors(TSlot p) { return KeepLine(Row(p, TParamKind::VectorFiles)); }

// Runs rows in order, each failure reported by itself.
inline void RunRows(TLineCheck& check, std::initializer_list<TParamRow> rows)
{
    for (const TParamRow& row : rows)
        RunParamRow(check, row);
}

} // namespace DrawRows
