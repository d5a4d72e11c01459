// The one number-to-text form and the one rounding rule of the program.
// Every subsystem writes reals and rounds through these two helpers so that
// scripts, files and pixels come out the same whatever the system locale.
#pragma once

#include <QString>
#include <QtGlobal>

// Nearest integer, ties to even; a non-finite value gives 0 and values
// beyond the 64-bit range are clamped.
qint64 RoundHalfEven(double x);

// RoundHalfEven clamped to the range of int.
int RoundHalfEvenInt(double x);

// Standard real-to-text: up to 15 significant digits, no trailing zeros,
// fixed form for 0.00001 <= |x| < 1E15, otherwise mantissa + "E" + exponent
// ("1E15", "5E-6", "-1.5E-7"); always "." as decimal point. NaN and the
// infinities give "NAN", "INF" and "-INF".
QString FloatToStr(double x);
