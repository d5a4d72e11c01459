// The windows' placement helpers live with the editors' windows, which keep
// their placement too; the main window's code includes them from here.
#pragma once

#include "editors/FormPlacementIO.h"
