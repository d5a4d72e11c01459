// Comparison operators of conditions (IF, ELSEIF, CASE and the condition
// functions) and bracket matching around a position. Positions are 1-based.
#pragma once

#include <QChar>
#include <QString>

// The operator kinds a condition can use.
enum CompareKind {
    CompareNone = 0,
    CompareEqual = 1,        // "=" and "=="
    CompareNotEqual = 2,     // "<>"
    CompareGreater = 3,      // ">"
    CompareLess = 4,         // "<"
    CompareGreaterEqual = 5, // ">="
    CompareLessEqual = 6,    // "<="
    CompareContains = 7,     // "@"
    CompareHash = 8,         // "#"
};

struct CompareOperator {
    int position = 0; // of the operator's first character; 0 when none
    int kind = CompareNone;
    QString text;
};

// The rightmost operator outside double quotes and braces; at one place a
// two-character operator wins over its last character.
CompareOperator FindCompareOperator(const QString& text);

// Whether the text holds "=", ">", "<", "@" or "#" anywhere.
bool HasCompareOperator(const QString& text);

// Walking left from pos - 1 (down to position 2), the place where target
// balances the nested characters met on the way; 1 when none does, pos
// itself when pos <= 1.
int FindOpeningBefore(const QString& text, int pos, QChar target, QChar nested);

// Walking right from pos + 1 (up to the next-to-last character), the place
// where target balances the nested characters; the text's length when none
// does, pos itself when pos is at or beyond the length.
int FindClosingAfter(const QString& text, int pos, QChar target, QChar nested);

// The number of characters a in the text minus the number of characters b.
int BalanceCount(const QString& text, QChar a, QChar b);

// The first position holding a or b; 0 when none.
int FirstOfTwoChars(QChar a, QChar b, const QString& text);
