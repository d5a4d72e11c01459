// Batch files that build every open script again: POSIX shell scripts in
// which every argument is quoted, so no file name can run a command.
#pragma once

#include <QString>
#include <QStringList>

// The text: one line per script running the program on it with
// "/CREATEPDF /NOPDFDIAG" (pdf) or "/EXEC", in the background when
// asynchronous.
QString BatchFileText(const QString& program, const QStringList& scripts, bool pdf, bool asynchronous);

// The file beside the first script, named after it with the extension
// ".sh", executable. Empty when there is no script or it cannot be written.
QString WriteBatchFile(const QString& program, const QStringList& scripts, bool pdf, bool asynchronous);

// The text as one argument of a POSIX shell: in single quotes, a single
// quote written as '\''.
QString ShellQuoted(const QString& text);
