// Characters written by their codes between backslashes ("\34\" for a double
// quote, "\44\" for a comma, "\59\" for a semicolon), the cleaning of column
// titles into label names, and the finder of the innermost inline-function
// call in a line.
#pragma once

#include <QString>

// The characters a parameter cannot hold as they are: double quote, comma,
// semicolon, in this order.
inline constexpr char16_t EscapeSet[] = {u'"', u',', u';'};

// Replaces, when asked, every character of the escape set and then every
// character of extras by its code.
QString EscapeCodes(const QString& text, const QString& extras, bool escapeSet, bool escapeExtras);
// The inverse of EscapeCodes for the same characters; other codes stay.
QString UnescapeSetCodes(const QString& text, const QString& extras, bool escapeSet, bool escapeExtras);
// Every code "\n\" becomes the character of n's low byte; "\\" and "\ \"
// become one backslash; anything else between backslashes stays.
QString UnescapeCodes(const QString& text);

// A cell of linked data as a parameter: line feeds become lineFeed, carriage
// returns go, "&lt;" and "&gt;" are decoded when asked, then the escape set
// and extras are escaped.
QString CellToParam(const QString& cell, const QString& lineFeed, const QString& extras,
                    bool decodeLt, bool decodeGt);
// A column title as a label name: quotes, ",", ";", brackets and braces
// removed, blanks turned into "_".
QString CleanLabelName(const QString& title);

// Number (1-based, in FunctionPrefixes) of the first inline function whose
// name and "(" end at position (1-based, the "("), in any case; 0 when none.
int FunctionNameEndingAt(const QString& text, int position);

struct FunctionCall {
    int open = 0;     // 1-based position of the call's "("
    int close = 0;    // 1-based position of its ")"; 0 while the call is unclosed
    int function = 0; // number in FunctionPrefixes
    bool IsComplete() const { return open > 0 && close > 0; }
};
// The first innermost inline-function call of the text; all 0 when there is
// no call.
FunctionCall FindFunctionCall(const QString& text);
