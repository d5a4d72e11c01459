// Date stamps: year (4 digits), month, day, hour, minute, second (2 digits
// each) and milliseconds (4 digits), 18 digits without separators. They
// sort like the times they stand for and make unique file names. The
// toolkit writes them (DateTimeStamp, TimeStampText); DateStamp is the name
// the build code knows them by.
#pragma once

#include "toolkit/ColorTimeGeometry.h"

inline QString DateStamp(const QDateTime& when)
{
    return DateTimeStamp(when);
}
