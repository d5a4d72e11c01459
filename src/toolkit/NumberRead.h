// Reading numbers from script texts the way the language always has: the
// same rules in every subsystem, independent of the system locale.
#pragma once

#include <QString>
#include <QStringView>

// An integer: optional leading blanks, an optional sign, then decimal digits,
// or hexadecimal digits after "$", "x" or "0x" (up to 32 bits, which wrap to
// a negative value as the language has always read them). Nothing may follow
// the digits. False, with value untouched, when the text is no integer or a
// decimal value does not fit in 32 bits.
bool TryStrToInt(QStringView text, int& value);

// The message a failed integer reading reports: "'x' is not a valid integer value".
QString InvalidIntegerMessage(QStringView text);
