/*
 * Maps symbol codes to characters and back. SymbolInsertText chains the two, so text without a
 * usable code yields nothing.
 */
#include "toolkit/SymbolCodes.h"

#include "toolkit/TextFile.h"

QString SymbolOfCode(int code)
{
    if (code < kFirstSymbolCode || code > kLastSymbolCode)
        return QString();
    return QString(Cp1252Character(static_cast<unsigned char>(code)));
}

int SymbolCodeOf(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int code = Cp1252Byte(text.front());
    // Zero can mean "no code" because usable codes start at 32.
    return code >= kFirstSymbolCode ? code : 0;
}

QString SymbolInsertText(const QString& text, bool asCode)
{
    const int code = SymbolCodeOf(text);
    if (code == 0)
        return QString();
    const QString character = SymbolOfCode(code);
    // Code 65 gives "A", whose code point is also 65, so it can be written as \65\.
    if (!asCode || character.front().unicode() != code)
        return character;
    return QLatin1Char('\\') + QString::number(code) + QLatin1Char('\\');
}
