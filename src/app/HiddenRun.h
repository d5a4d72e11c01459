// The program started hidden (/HIDE, or without a display): the command
// line runs on a script session of its own and the program ends; no main
// window is made.
#pragma once

#include <QStringList>

// The exit status of the run: 0, or 1 with the reason on standard error.
int RunHidden(const QStringList& arguments);
