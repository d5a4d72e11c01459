// The characters of the symbol picker: the codes 32 to 255, those from 128
// on being the Windows-1252 characters a script file's bytes are read as,
// and the text the picker inserts for one of them, the character itself or
// its code between backslashes.
#pragma once

#include <QString>

inline constexpr int kFirstSymbolCode = 32;
inline constexpr int kLastSymbolCode = 255;
// The picker's grid: 16 columns by 14 rows, code 32 + 16 x row + column.
inline constexpr int kSymbolColumns = 16;
inline constexpr int kSymbolRows = 14;

// The character of a code from 32 to 255; empty outside.
QString SymbolOfCode(int code);

// The code of the text's first character; 0 when the text is empty or its
// first character has no code from 32 to 255.
int SymbolCodeOf(const QString& text);

// What the picker inserts for the text's first character: the character,
// or with asCode "\" + its code + "\". A code whose character the escape
// cannot give back (the escape reads the code's low byte as a code point,
// so 128 gives U+0080, not the euro sign) is inserted as the character.
// Empty for an empty text or a character without code.
QString SymbolInsertText(const QString& text, bool asCode);
