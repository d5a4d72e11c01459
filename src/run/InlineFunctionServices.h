// The services the inline functions get from the layers above the labels:
// GAMEICONS draws with the text layer's icon renderer, IMAGECREATE has the
// program render another script as a hidden copy of itself. Installed once
// by every script session, so the window and batch mode alike have them.
#pragma once

#include "labels/FunctionServices.h"

// The scripts of one chain of IMAGECREATE renderings: a script may render
// another, which renders none.
inline constexpr int ImageCreateChainLimit = 2;

// How long a rendering may run before it is stopped.
inline constexpr int ImageCreateTimeLimitMs = 10 * 60 * 1000;

// The run of the program on another script: refused when the script already
// runs in the chain of scripts this process belongs to, or the chain would
// grow beyond ImageCreateChainLimit, or the program cannot start itself; the
// run reads the copy of the script (run.Lines), is stopped at the time limit
// and its exit status checked. Empty when it succeeded, else why not.
QString RunScriptCopy(const TScriptRun& run);
// The same run of another program (empty: none can start) with another
// time limit.
QString RunScriptCopy(const TScriptRun& run, const QString& program, int timeLimitMs);

// Installs RenderIconPng and RunScriptCopy (once).
void InstallInlineFunctionServices();
