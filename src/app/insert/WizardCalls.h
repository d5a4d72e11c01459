// The main window's ways into the directive wizard: the wizard on the
// editor's caret line (F2, F3 and the right click on a directive line),
// a new directive line from the directive menus, and the services the
// wizard and its pickers use (the colour window, help, the card picture,
// the validation before a point is picked).
#pragma once

#include "editors/TfrmWizKey.h"

#include <QString>

class QsciScintilla;
class TfrmMain;

TWizardServices MainWizardServices(TfrmMain& window);

// Opens the wizard on the caret line of the editor (a recognised directive
// without inline functions or frame references; the caller has checked):
// every change goes into the line at once, the whole session is one step to
// undo, and Cancel puts the line back. autoPick presses the first rectangle
// picker at once (F3).
void ModifyLineInWizard(TfrmMain& window, QsciScintilla& editor, int directiveId, bool autoPick);

// A new line of directive id entered through the wizard: "NAME=" and the
// parameters; empty when cancelled or nothing was entered; "NAME=" at once
// for a directive without parameters.
QString DirectiveFromWizard(TfrmMain& window, int directiveId);
