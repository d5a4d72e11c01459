// Command templates of the settings (Ghostscript's, the headless
// browser's) turned into a program and its argument list. The template is
// split into words first (blanks separate, double quotes group and are
// dropped), "> file" and "2> file" become the output and error files, and
// only then are the placeholders filled in, word by word: a value with
// blanks, quotes or ">" stays inside its word and can add no argument, no
// redirection and no second command. No shell is involved.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TProgramCommand {
    QString Program;
    QStringList Arguments;
    QString OutputFile;
    QString ErrorFile;
};

using TPlaceholders = QList<QPair<QString, QString>>;

// False, with error, for an empty template, unbalanced quotes, a
// redirection without file, or shell syntax that has no meaning here
// ("|", "&&", ";", "<", ...). Placeholders are found in any case.
bool BuildCommandLine(const QString& commandTemplate, const TPlaceholders& placeholders, TProgramCommand& line,
    QString* error = nullptr);
