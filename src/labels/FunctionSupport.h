// Small helpers the function handlers share: sequences as lists, numbers
// read the language's way, element pairing and bounded repetition.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The "|" elements of a text (SplitParams).
QStringList Elements(const QString& text);
// Element i of a list taken cyclically (i mod count); empty for an empty list.
inline const QString& Cyclic(const QStringList& list, qsizetype i)
{
    static const QString kNone;
    return list.isEmpty() ? kNone : list[i % list.size()];
}
// The separator of sequence elements.
inline const QString kBar = QStringLiteral("|");
// An integer (optional sign, decimal digits, blanks before).
bool ReadInt(const QString& text, int& value);
// The integer the text reads as, or the fallback.
int IntOr(const QString& text, int fallback);
// A decimal number with "." as decimal point, blanks around allowed.
bool ReadNumber(const QString& text, double& value);
// The number written with "." (FloatToStr).
QString NumberText(double value);
// The value rounded to 10 decimals, halves to even.
double RoundTo10(double value);
// The text split at every one of the separator characters that stands
// outside double quotes; the pieces keep their quotes and blanks.
QStringList SplitOutsideQuotes(const QString& text, QStringView separators);
// The text n times; false when that would pass the function result limit.
bool RepeatText(const QString& text, qint64 n, QString& result);
