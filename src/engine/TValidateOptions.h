// How a validation is asked to run besides its script. The defaults are the
// plain Validate of the main window, batch mode and Build max; "Build card"
// asks for a quick check of the script for one card.
#pragma once

#include <QString>

#include <optional>

struct TValidateOptions {
    // A quick check before one card is built: no DOWNLOAD fetches anything,
    // INPUT lines take their stored answers without a dialog, missing
    // linked files are not offered for creation, the editor's caret stays
    // where it is on an error, dpi_low gives DPI 75, and OVERSAMPLE stays 1.
    bool SingleCard = false;
    // The script after the label pass is not written into the log, whatever
    // the no_show_script setting says.
    bool HideScript = false;
    // Batch mode's /DPI= and /OVERSAMPLE=: once the script is checked they
    // take the place of its own DPI (0: the script's) and oversampling (1:
    // the script's), and the pixel sizes follow them.
    int Dpi = 0;
    double Oversample = 1.0;
    // Batch mode's /OUTPUT=: where SAVE puts names without a folder, from
    // this validation on (what the validation's own functions write too).
    std::optional<QString> OutputFolder;
    // Batch mode's /RANGE=: once the script is checked it takes the place of
    // RENDER's range, so only its cards are drawn. Empty: RENDER's own.
    QString RenderRange;
    // Linked rows counted when the script links no table itself: a child of
    // a build over several processes validates its parent's working lines,
    // where the parent's tables are labels already.
    int LinkedRows = 0;
};
