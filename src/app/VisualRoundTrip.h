// The main window's Visual Editor action: one VISUAL block of the current
// script edited in the visual editor and, on Confirm, written back into the
// script editor as one undo step.
#pragma once

class TfrmMain;

// Unindents the script, validates it when it is not, refuses a script with
// validation errors, inline functions in the block or frames defined outside
// it, runs the preliminary build when the lines before the first block ask
// for it, opens the editor on the block under the caret and writes it back
// when it is confirmed; then restores the oversampling, auto-build and the
// script's indentation.
void RunVisualEditor(TfrmMain& window);
