// Recognition of the program's command-line switches.
#pragma once

#include <QString>
#include <QStringList>

namespace CommandLine {

// HIDE is the one switch also accepted with "-"; any case.
bool IsHideSwitch(const QString& arg);

bool HasHideSwitch(const QStringList& args);

} // namespace CommandLine
