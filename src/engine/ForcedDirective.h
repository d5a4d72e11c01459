// A directive run on the run of a deck outside the build, whatever its
// range says: the virtual table's counter rules run COUNTER so. Its
// messages go to the run's host.
#pragma once

#include <QString>

class TCardRun;

// False when the directive has no handler or did not apply.
bool RunForcedDirective(TCardRun& run, int id, const QString& parameters);
