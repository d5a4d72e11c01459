// The script editor's menus and mouse on the main window: the editor's
// run-time actions (Undo, Redo, Cut, Copy, Paste, Delete, Select All, each
// enabled by the state of the current editor), the directive menu
// popEditDir and the function menu popEditFun (those actions, then every
// directive or function name, sorted, a new column at the 17th name and at
// every 25th after it) and the edit menu (the actions alone). A right click
// opens the menu the line under it asks for, or the directive wizard on a
// directive line; a chosen function name goes in at the caret, a chosen
// directive opens in the wizard and its line goes in. The middle click runs
// the visual editor; a caret key with Partial and Auto build on builds the
// card.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class TColumnMenu;
class TScriptEditor;
class TfrmMain;

class TEditorMenus : public QObject {
    Q_OBJECT
public:
    explicit TEditorMenus(TfrmMain& window);

    TColumnMenu& DirectiveMenu() const { return *m_directives; }
    TColumnMenu& FunctionMenu() const { return *m_functions; }
    QMenu& EditMenu() const { return *m_edit; }
    // Undo, Redo, Cut, Copy, Paste, Delete, Select All.
    const QList<QAction*>& EditActions() const { return m_editActions; }
    // The run-time actions enabled as the current editor allows.
    void UpdateEditActions();

    // The editor's right click, middle click and caret keys reach the window.
    void WireEditor(TScriptEditor& editor);

    // What choosing a function inserts: "NAME(" for a function id (empty
    // outside 1..87). A directive opens in the directive wizard, whose line
    // goes in.
    static QString FunctionText(int id);

private:
    void CreateEditActions();
    void FillNameMenu(TColumnMenu& menu, const QStringList& names, bool directives);
    void InsertAtCaret(const QString& text);
    void PopUp(QMenu& menu);

    TfrmMain& m_window;
    QList<QAction*> m_editActions;
    TColumnMenu* m_directives = nullptr;
    TColumnMenu* m_functions = nullptr;
    QMenu* m_edit = nullptr;
};

// The window's editor menus, made with the window's actions.
TEditorMenus& WireEditorMenus(TfrmMain& window);
