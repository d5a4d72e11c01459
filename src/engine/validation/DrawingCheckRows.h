// Parameter rows of the drawing directives' checks, named so that a
// directive's rows read like its table: positions count from P0, the first
// parameter (the card range of most directives), and each maker names the
// value kind and its standard message.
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

enum : quint8 {
    P0 = 1, P1, P2, P3, P4, P5, P6, P7, P8, P9, P10,
    P11, P12, P13, P14, P15, P16, P17, P18, P19, P20,
};

constexpr TParamRow Row(quint8 param, TParamKind kind, const char* prefix = nullptr, const char* options = nullptr,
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

constexpr TParamRow Range(quint8 p) { return Row(p, TParamKind::Range); }
constexpr TParamRow RangeList(quint8 p) { return Row(p, TParamKind::RangeList); }
// "Warning: The element width is zero" / height, no error.
constexpr TParamRow SizeWarning(quint8 width, quint8 height)
{
    TParamRow row = Row(width, TParamKind::WarnZeroSize);
    row.Param2 = height;
    return row;
}

// ---- Expressions ----

constexpr TParamRow M(quint8 p) { return Row(p, TParamKind::ExprPercentSeq); }
constexpr TParamRow M1(quint8 p) { return Row(p, TParamKind::ExprPercent); }
constexpr TParamRow N(quint8 p) { return Row(p, TParamKind::ExprSeq); }
constexpr TParamRow N1(quint8 p) { return Row(p, TParamKind::Expr); }
constexpr TParamRow E(quint8 p) { return Row(p, TParamKind::Expression); }
constexpr TParamRow IntExpr(quint8 p) { return Row(p, TParamKind::Expr, "Invalid integer expression <"); }
constexpr TParamRow A(quint8 p) { return Row(p, TParamKind::Alpha); }
constexpr TParamRow Z(quint8 p) { return Row(p, TParamKind::Size); }
constexpr TParamRow ZS(quint8 p) { return Row(p, TParamKind::SizeSeq); }
// A whole number as written ("$" hexadecimal too); braces pass.
constexpr TParamRow Int(quint8 p, const char* prefix = "Invalid expression <")
{
    return Row(p, TParamKind::Integer, prefix);
}

// ---- Colours ----

constexpr TParamRow C(quint8 p) { return Row(p, TParamKind::ColorSpecSeq); }
constexpr TParamRow Plain(quint8 p) { return Row(p, TParamKind::Color); }
constexpr TParamRow K(quint8 p) { return Row(p, TParamKind::ColorSeq); }
constexpr TParamRow Gradient(quint8 p) { return Row(p, TParamKind::ColorSpec); }
constexpr TParamRow Rule(quint8 p) { return Row(p, TParamKind::ColorRule); }
constexpr TParamRow BriConSat(quint8 p) { return Row(p, TParamKind::ColorRef); }
// A colour where EMPTY stands for none.
constexpr TParamRow Inner(quint8 p) { return Row(p, TParamKind::ColorOrEmpty, "Invalid color | keyword <"); }

// ---- Letters and words ----

// "|" admitted among the letters; options are the letters joined by "/".
constexpr TParamRow Flags(quint8 p, const char* prefix, const char* letters)
{
    return Row(p, TParamKind::Flags, prefix, letters);
}
constexpr TParamRow FlagsNoBar(quint8 p, const char* prefix, const char* letters)
{
    return Row(p, TParamKind::FlagsNoBar, prefix, letters);
}
// A line pattern of dots, dashes and spaces.
constexpr TParamRow Pattern(quint8 p) { return Flags(p, "Invalid pattern <", "O/D/S"); }
// One of the words (joined by "/"), in any case.
constexpr TParamRow Word(quint8 p, const char* prefix, const char* words)
{
    return Row(p, TParamKind::Word, prefix, words);
}
constexpr TParamRow OnOff(quint8 p, const char* prefix) { return Word(p, prefix, "ON/OFF"); }
constexpr TParamRow HAlign(quint8 p) { return Row(p, TParamKind::HAlign, "Invalid alignment <"); }
constexpr TParamRow VAlign(quint8 p) { return Row(p, TParamKind::VAlign, "Invalid alignment <"); }
// A fixed message when the parameter is blank.
constexpr TParamRow NotBlank(quint8 p, const char* message)
{
    return Row(p, TParamKind::NotBlank, message, nullptr, TParamTrait::MessageFixed);
}

// ---- Fonts and files ----

constexpr TParamRow Font(quint8 p) { return Row(p, TParamKind::Font); }
constexpr TParamRow FontSeq(quint8 p) { return Row(p, TParamKind::FontSeq); }
// Reported without commenting the line out: the build meets it again.
constexpr TParamRow KeepLine(TParamRow row)
{
    row.CommentOut = false;
    return row;
}
// A missing picture is reported without commenting the line out.
constexpr TParamRow Images(quint8 p) { return KeepLine(Row(p, TParamKind::ImageFiles)); }
constexpr TParamRow Vectors(quint8 p) { return KeepLine(Row(p, TParamKind::VectorFiles)); }

// Runs rows in order, each failure reported by itself.
inline void RunRows(TLineCheck& check, std::initializer_list<TParamRow> rows)
{
    for (const TParamRow& row : rows)
        RunParamRow(check, row);
}

} // namespace DrawRows
