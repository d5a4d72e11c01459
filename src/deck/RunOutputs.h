// What the writers of a run's files share, the SAVE lines and the outputs
// after the last card alike: where names without a folder go, whether a
// recorded name may be written, how a failed output is reported, and the
// colours of transparency texts.
#pragma once

#include "platform/CardImageSave.h"

#include <QString>

class TCardRun;
class TLog;

// The colours of transparency texts, read by the run's colour parser
// (colour letters and registers included).
TColourParser RunColourParser(TCardRun& run);

// The folder names without a folder are saved in: /OUTPUT= (relative to the
// deck's folder), else the deck's folder.
QString SaveOutputFolder(const TCardRun& run);

// The file an output after the last card (SAVEPDF, SAVEGIFA, STORESAVE,
// SAVEPAGES, MERGEPDF, MODULEPDF, DISPLAY) writes under the name its line
// recorded: "File name outside the output folder <name>" when what came
// from linked data would leave the folder the line's own text leads to
// (relative to baseFolder, the deck's folder when empty), or the refusal of
// a control character in it; empty when the file may be written.
QString OutputRefusal(const TCardRun& run, const QString& recordedName, const QString& file,
                      const QString& baseFolder = QString());
// An output that was refused or could not be written: the message goes to
// the log (without one, to the host's message, as PDF merges and form
// fields show theirs) after the number of the line that recorded the name
// when it is known, and the build counts a failed output.
void OutputFailed(TCardRun& run, const QString& recordedName, const QString& message, TLog* log);
// The same for an output whose line is known by its number (empty: none).
void OutputFailedOnLine(TCardRun& run, const QString& line, const QString& message, TLog* log);
