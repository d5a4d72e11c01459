// The main window's insert actions as one table: name, caption, key, the
// submenu of the Insert menu they sit in and what they do with the editor.
// The window builds its actions and its Insert menu from it; the texts
// themselves come from toolkit/InsertTexts.
#pragma once

#include <QKeyCombination>
#include <QString>

#include <span>

enum class TInsertKind {
    Character,    // the deck's special character replaces the selection
    Text,         // a text made without a dialog
    Dialog,       // a dialog of the main window chooses the text
    VisualEditor, // the picker is one of the visual editor's
    OtherWindow,  // the dialog belongs to another window of the program (the expression)
    AutoLayout,   // an automatic layout appended to the script
    Elsewhere,    // another part of the window makes the action; the table
                  // only gives its place in the Insert menu
};

struct TInsertAction {
    const char* Name;
    const char* Caption;
    QKeyCombination Key; // combined value 0: no key
    const char* Submenu; // caption of the Insert submenu; nullptr: in the menu itself; "": in no menu
    TInsertKind Kind;
};

// In the order of the Insert menu; the special characters last.
std::span<const TInsertAction> InsertActionTable();
const TInsertAction* FindInsertAction(const QString& name);
