/*
 * Looks for the hide switch among the arguments, stopping at the first match.
 */
#include "app/CommandLine.h"

namespace CommandLine {

bool IsHideSwitch(const QString& arg)
{
    // The whole argument must match: "/hide" does, "/HIDE=1" does not.
    return arg.compare(QLatin1String("/HIDE"), Qt::CaseInsensitive) == 0
        || arg.compare(QLatin1String("-HIDE"), Qt::CaseInsensitive) == 0;
}

bool HasHideSwitch(const QStringList& args)
{
    for (const QString& arg : args)
        if (IsHideSwitch(arg))
            return true;
    return false;
}

} // namespace CommandLine
