// The symbol picker's characters and the texts it inserts for them.
#include "toolkit/SymbolCodes.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/TextFile.h"

#include <gtest/gtest.h>

namespace {

TEST(SymbolCodes, CharactersAndInsertedTexts)
{
    const struct {
        int Code;
        char16_t Character;
        const char* AsCode;
    } cases[] = {
        {32, u' ', "\\32\\"},
        {34, u'"', "\\34\\"},
        {38, u'&', "\\38\\"},
        {44, u',', "\\44\\"},
        {59, u';', "\\59\\"},
        {65, u'A', "\\65\\"},
        {92, u'\\', "\\92\\"},
        {127, u'\x7F', "\\127\\"},
        // The bytes a script file in Windows-1252 is read as; the escape
        // would give the control of that number, so the character stands.
        {128, u'\u20AC', "\u20AC"},
        {133, u'\u2026', "\u2026"},
        {150, u'\u2013', "\u2013"},
        {153, u'\u2122', "\u2122"},
        {159, u'\u0178', "\u0178"},
        // Unassigned in Windows-1252: the code itself.
        {129, u'\u0081', "\\129\\"},
        {160, u'\u00A0', "\\160\\"},
        {167, u'\u00A7', "\\167\\"},
        {176, u'\u00B0', "\\176\\"},
        {255, u'\u00FF', "\\255\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        const QString character(QChar(c.Character));
        EXPECT_EQ(SymbolOfCode(c.Code), character);
        EXPECT_EQ(SymbolCodeOf(character), c.Code);
        EXPECT_EQ(SymbolInsertText(character, false), character);
        const QString asCode = QString::fromUtf8(c.AsCode);
        EXPECT_EQ(SymbolInsertText(character, true), asCode);
        // What the script reads back is the character shown.
        EXPECT_EQ(UnescapeCodes(asCode), character);
    }
    // Outside the grid: nothing.
    for (const int code : {0, 31, 256, -1})
        EXPECT_TRUE(SymbolOfCode(code).isEmpty()) << code;
    for (const QString& text : {QString(), QStringLiteral("\u0080"), QStringLiteral("\u4E00"), QStringLiteral("\t")}) {
        EXPECT_EQ(SymbolCodeOf(text), 0);
        EXPECT_TRUE(SymbolInsertText(text, true).isEmpty());
    }
    // Only the first character counts.
    EXPECT_EQ(SymbolInsertText(QStringLiteral("&&"), false), QStringLiteral("&"));
}

TEST(SymbolCodes, EveryByteReadsAsOneCharacterAndBack)
{
    for (int byte = 0; byte < 256; ++byte) {
        const QChar character = Cp1252Character(static_cast<unsigned char>(byte));
        EXPECT_EQ(Cp1252Byte(character), byte) << byte;
        EXPECT_EQ(DecodeText(QByteArray(1, char(byte)) + "\xFF"), QString(character) + QChar(0xFF)) << byte;
    }
    EXPECT_EQ(Cp1252Byte(QChar(0x0080)), -1);
    EXPECT_EQ(Cp1252Byte(QChar(0x0100)), -1);
}

} // namespace
