// A directive run on a deck outside the build, whatever its range says:
// the virtual table's counter rules run COUNTER so. Its messages go to the
// deck's host.
#pragma once

#include <QString>

class TDeck;

// False when the directive has no handler or did not apply.
bool RunForcedDirective(TDeck& deck, int id, const QString& parameters);
