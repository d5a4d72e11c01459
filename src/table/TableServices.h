// What the table asks of the layers above it: a directive run on the run of
// a deck outside a build (the counter rules of decks and cards run
// COUNTER). The engine installs its function at start; without it the rules
// do nothing.
#pragma once

#include <QString>

class TCardRun;

struct TTableServices {
    // Runs the directive of that catalogue id with the parameters on the
    // run, whatever the line's range says; false when it did not apply.
    bool (*RunDirective)(TCardRun& run, int id, const QString& parameters) = nullptr;
};

void InstallTableServices(const TTableServices& services);
const TTableServices& TableServices();
