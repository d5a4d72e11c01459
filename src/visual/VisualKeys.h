// The visual editor's actions with their captions and default shortcuts,
// and the keys file "keys_ve.txt" that changes them: one line per action,
// its name, "," and the shortcut in key-name form ("Shift+Ctrl+Z", "Alt+PgUp",
// "Del", "F4"), or the shortcut's number (the key's code in the low byte,
// 8192 for Shift, 16384 for Ctrl and 32768 for Alt added). One table turns
// the key names into keys and back.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// One action of the editor window.
struct TVisualActionInfo {
    const char* Name;     // "actConfirm"
    const char* Caption;  // "Confirm"
    const char* Shortcut; // its default in key-name form; "" for none
};

// The 53 actions in the window's order.
std::span<const TVisualActionInfo> VisualActions();

// "Ctrl+Del" as a key; an empty key for a text that names none.
QKeySequence KeyFromName(const QString& text);
// The key's name ("Shift+Ctrl+Z"); empty for a key the table has no name for.
QString KeyName(const QKeySequence& key);
// A shortcut's number as a key (see above); an empty key for one that
// names no key of the table.
QKeySequence KeyFromCode(int code);

// The actions' shortcuts as the keys file leaves them.
struct TVisualKeys {
    // Parallel to VisualActions().
    std::vector<QKeySequence> Shortcuts;
    // The lines the file gave that change nothing: "keys_ve.txt line 3: ..."
    // with the reason.
    QStringList Problems;

    // The defaults.
    TVisualKeys();
    QKeySequence Of(const char* action) const;
    // Reads the keys file's text over the current shortcuts: a line with a
    // "," names an action (in any case) and its key, by name or number;
    // lines without a "," are passed over.
    void Read(const QString& text);
    // One line per action with a shortcut, in the actions' order.
    QString Text() const;
};

// Where the keys file is read from and written to.
QString VisualKeysFileToRead();
QString VisualKeysFileToWrite();
inline const QString kVisualKeysFileName = QStringLiteral("keys_ve.txt");
