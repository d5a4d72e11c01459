// A run of one hostile case of HostileFilesBench.cpp, in the child process
// the benchmark starts: true when the arguments named a case (it has run),
// status then being the exit status the child ends with.
#pragma once

bool RunHostileCaseIfAsked(int argc, char** argv, int& status);
