// The editor's key table as "keys_ed.txt" holds it: one entry per command
// key (a command with an alternate key has two), the commands named as
// QScintilla names them ("LineDown", "SelectAll", ...).
#pragma once

#include "toolkit/KeyFiles.h"

#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QsciScintilla;

QList<QPair<QString, QKeySequence>> EditorKeyTable(QsciScintilla& editor);
// Empties the editor's key table and fills it from the entries; a key the
// editor cannot take is reported with its line; unknown names are ignored.
void ApplyEditorKeys(QsciScintilla& editor, const QList<TKeyFileEntry>& entries, QStringList* problems);
