// "Modify object" of the visual editor through the directive wizard: the
// wizard opens on the object's directive and line, draws the object again
// with every change while "Real-time update" is ticked, with the result on
// Confirm and as it was on Cancel. The main window installs it in each
// visual editor it opens (TfrmVisual::SetObjectWizard), with its own
// services for the wizard's pickers and help; services.RunWindow, when set,
// runs the wizard itself too.
#pragma once

#include "editors/TfrmWizKey.h"

class TfrmVisual;

void ModifyVisualObjectInWizard(TfrmVisual& editor, int id, const TWizardServices& services);
