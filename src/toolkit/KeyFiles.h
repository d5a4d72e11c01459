// The key files "keys.txt" and "keys_ed.txt": one "name,shortcut" line per
// action or editor command, the shortcut in Qt's portable notation
// ("Ctrl+Shift+F12") or as the numeric shortcut code older files store
// (a virtual-key code plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt).
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

struct TKeyFileEntry {
    QString Name;          // upper-cased
    QKeySequence Shortcut; // empty: no shortcut
    int Line = 0;          // 1-based line of the file
};

// The entries of a key file, only the first line of each name counting when
// firstOfEachName (the actions' file; the editor's file may give a command
// two keys); a shortcut that is neither notation is reported as
// "Line N: cannot read shortcut <text>" and its entry left out.
QList<TKeyFileEntry> ReadKeyFile(const QString& text, QStringList* problems, bool firstOfEachName = true);
// One "name,shortcut" line per entry, each ended with a line break.
QString WriteKeyFile(const QList<QPair<QString, QKeySequence>>& entries);

// The numeric shortcut code of a key combination (the form Test keys shows),
// 0 when it has no code; and the combination of a code, empty when the code
// names no key the table knows.
int ShortcutCode(const QKeyCombination& key);
QKeySequence ShortcutFromCode(int code);
