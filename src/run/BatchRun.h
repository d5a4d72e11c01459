// Batch mode: the script of the command line opened, validated and built,
// and the queued outputs written in the order of their switches.
#pragma once

#include "run/CommandLine.h"

#include <QString>

class TScriptSession;
class TCardImageWriter;

struct TCardImageOptions;

struct TBatchOutcome {
    // The work of the command line is done: the main window closes (and a
    // hidden program ends).
    bool Close = false;
    // The process's exit status for a hidden run: 1 when the script is
    // missing or invalid, the build did not complete or an output failed.
    int ExitStatus = 0;
    // Why the status is 1.
    QString Error;
};

// Runs the command line's script in the session. The settings switches are
// applied first (ApplyCommandLineSettings). Without a script nothing more
// happens; with a script but no action switch it is only opened.
TBatchOutcome RunCommandLine(const TCommandLine& line, TScriptSession& session);

// One queued action on the built deck of the session; false, with the
// reason in error, when its output could not be written. An image switch
// whose files the build wrote as it drew the cards (drawn) finishes them.
bool RunQueuedAction(TCommandAction action, const TCommandLine& line, TScriptSession& session, QString& error,
                     TCardImageWriter* drawn = nullptr);

// The outputs that batch mode and script lists share; false, with the
// reason in error, when nothing could be written.
bool WriteCardImages(TScriptSession& session, const TCardImageOptions& options, QString& error);
bool WriteDeckPdf(TScriptSession& session, const QString& file, const QString& title, bool pdfA, QString& error);
bool PrintDeck(TScriptSession& session, QString& error);
