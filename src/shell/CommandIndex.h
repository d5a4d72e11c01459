// The directive id of a name: its 1-based row in the command catalogue,
// 0 when the name is not a directive. Case does not matter.
#pragma once

#include <QString>

int CommandIdOf(const QString& name);
