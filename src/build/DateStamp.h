// Date stamps: year (4 digits), month, day, hour, minute, second (2 digits
// each) and milliseconds (4 digits), 18 digits without separators. They
// sort like the times they stand for and make unique file names.
#pragma once

#include <QDateTime>
#include <QString>

QString DateStamp(const QDateTime& when);

// The stamp of the current local time.
QString TimeStampText();
