// The text-drawing format: how a text is laid out in its rectangle. The
// values are those scripts and stored settings have always used for these
// flags (word break is 16).
#pragma once

#include <QtGlobal>

using TTextFormat = quint32;

namespace TextFormat {
inline constexpr TTextFormat Top = 0x0;
inline constexpr TTextFormat Left = 0x0;
inline constexpr TTextFormat Center = 0x1;     // lines centred horizontally
inline constexpr TTextFormat Right = 0x2;
inline constexpr TTextFormat VCenter = 0x4;    // single line only
inline constexpr TTextFormat Bottom = 0x8;     // single line only
inline constexpr TTextFormat WordBreak = 0x10; // lines broken between words to fit the width
inline constexpr TTextFormat SingleLine = 0x20; // line breaks do not break the line
inline constexpr TTextFormat NoClip = 0x100;
inline constexpr TTextFormat CalcRect = 0x400; // measure only
inline constexpr TTextFormat NoPrefix = 0x800; // "&" is an ordinary character (always so here)
} // namespace TextFormat

// Horizontal and vertical alignment codes of the measuring functions.
enum THAlign : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
enum TVAlign : int { kAlignTop = 0, kAlignMiddle = 1, kAlignBottom = 2 };
