// What SAVE and the writers that go through it share.
#pragma once

#include <QString>

class TCardRun;

// The folder names without a folder are saved in: /OUTPUT= (relative to the
// deck's folder), else the deck's folder.
QString SaveOutputFolder(const TCardRun& run);
