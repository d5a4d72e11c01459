// The answers of a script's INPUT lines: kept in section "Parameters" of an
// ini file beside the script, one key per label name. A value holding a
// blank is kept in double quotes, as the label definition it becomes; the
// input dialog shows it without them, so a round trip never adds a pair.
#pragma once

#include <QString>
#include <QStringList>

const QString& AnswersSection();

// The value of a choice or list item: the text between the first "(" and
// the first ")" when both occur, otherwise the whole item.
QString InputItemValue(const QString& item);

// The stored form of an answer (in double quotes when it holds a blank) and
// the text the dialog edits (one surrounding pair of quotes removed).
QString StoredAnswer(const QString& text);
QString EditedAnswer(const QString& stored);

// Whether the file is the program's own settings file, which never takes
// answers; the message that says so, empty for any other file.
bool IsProgramSettingsFile(const QString& file);
QString AnswersFileRefusal(const QString& file);

// The answers under their names (already in their stored form) written into
// section "Parameters" in one atomic write; the file's other sections and
// keys stay. False with the reason in error when refused or not written.
bool WriteAnswers(const QString& file, const QStringList& names, const QStringList& values, QString* error = nullptr);
