/*
 * Writes a time as sortable digits, with milliseconds padded to four: 7 becomes 0007.
 */
#include "build/DateStamp.h"

QString DateStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMddHHmmss"))
        + QStringLiteral("%1").arg(when.time().msec(), 4, 10, QLatin1Char('0'));
}

QString TimeStampText()
{
    return DateStamp(QDateTime::currentDateTime());
}
