// The lexical checks of directive parameters: alphabets, flag letters,
// colour texts, keywords. Each returns a Boolean; the validator writes the
// message. A parameter holding a brace is usually accepted, since its value
// is only known per card. The checks upper-case the letters a-z only, so
// special characters such as "µ" and "ç" keep their own case.
#pragma once

#include <QString>

// a-z upper-cased, every other character as it is.
QString UpperAscii(const QString& text);

// Non-empty, and every character in set (case as given).
bool AllCharsIn(const QString& text, const QString& set);
bool IsPlainNumber(const QString& text); // digits and "."
bool IsDigits(const QString& text);

// Any text with a brace; otherwise every character one of the letters or a
// blank ("|" too when bars are allowed). The empty text passes.
bool IsValidFlags(const QString& text, const QString& letters, bool barAllowed);
// Every "|" value a valid set of FONT style letters.
bool IsValidFontStyles(const QString& text);

// extra: the deck's special characters, which an expression may use.
bool IsExprChars(const QString& text, const QString& extra);
bool IsExprSeqChars(const QString& text, const QString& extra);
// The test brace expansion uses: expression characters and braces.
bool IsExpressionText(const QString& text, const QString& extra);
// Non-empty, and holding a brace or every character in set.
bool IsExprOrBraced(const QString& text, const QString& set);
bool IsExprParam(const QString& text, const QString& extra);
bool IsExprSeqParam(const QString& text, const QString& extra);
bool IsExprPercentParam(const QString& text, const QString& extra);
bool IsExprPercentSeqParam(const QString& text, const QString& extra);
// Two expressions around an "@", either side may be empty.
bool IsAtExpressionPair(const QString& text, const QString& extra);

// Non-empty, starting with "#", every character in set.
bool IsHashCharsIn(const QString& text, const QString& set);
// Empty, holding a brace, or every character in set.
bool IsBracedOrCharsIn(const QString& text, const QString& set);
bool IsColorLiteral(const QString& text);
bool IsColorText(const QString& text);
bool IsColorSeqText(const QString& text);
bool IsColorSpecText(const QString& text);
bool IsColorSpecSeqText(const QString& text);
bool IsColorRuleText(const QString& text);
// Colour descriptions where EMPTY (any case) stands for no colour.
bool IsColorOrEmptyText(const QString& text);
// "&" and colour-register characters, case-sensitive.
bool IsColorRefText(const QString& text);

bool IsOnOff(const QString& text);
bool IsHAlign(const QString& text);
bool IsHAlignJustify(const QString& text);
bool IsVAlign(const QString& text);
bool IsTextVAlign(const QString& text);
// Non-empty, and every "|" item (blanks also end items) passes.
bool IsHAlignSeq(const QString& text);
bool IsHAlignJustifySeq(const QString& text);
bool IsVAlignSeq(const QString& text);
bool IsTextVAlignSeq(const QString& text);
// Every "|" value one of the HTML border styles, written in capitals.
bool IsHtmlBorderStyles(const QString& text);
// BMP, JPG, PNG, GIF, GIFA, TIF or PDF, in capitals.
bool IsOutputFormat(const QString& text);
// A counter letter A-J; with real counters allowed also two letters (AA).
bool IsCounterName(const QString& text, bool realAllowed);

struct BracketBalance {
    bool parentheses = true; // counted outside double quotes
    bool brackets = true;
    bool braces = true;
    bool ok() const { return parentheses && brackets && braces; }
};
// Equal counts of openings and closings; the order is not checked.
BracketBalance CheckBracketBalance(const QString& text);

// Whether the first innermost "<" ">" pair holds "*" or "?".
bool HasWildcardInAngles(const QString& text);
