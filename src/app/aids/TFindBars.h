// The find bar and the replace bar under the script editor. Every look-up
// ignores case and works on the editor the window gives (the current tab's);
// the text work is toolkit/ScriptSearch.
#pragma once

#include "toolkit/ScriptSearch.h"

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QsciScintilla;

class TFindBars : public QWidget {
    Q_OBJECT
public:
    explicit TFindBars(QWidget* parent = nullptr);

    // What the bars work on and report to.
    std::function<QsciScintilla*()> Editor;
    std::function<void()> MarkModified;
    std::function<void(const QString&)> Message;

    // The bar's buttons run these actions (made by the window).
    void SetActions(QAction* next, QAction* previous, QAction* close, QAction* replace, QAction* replaceAll,
                    QAction* replaceAllSel);

    // Ctrl+F: the bar shown with the selected text, focused and selected.
    void Find();
    // Ctrl+H.
    void Replace();
    void Next();
    void Previous();
    void Close();
    void ReplaceNext();
    void ReplaceAll();
    void ReplaceAllInSelection();
    // The incremental search from the selection's start.
    void Incremental();

    // The forward and backward look-ups (the status shown when asked).
    bool FindForward(const QString& search, bool showStatus);
    bool FindBackward(const QString& search, bool showStatus);
    // From the selection start + 1 on, then from the start; no status.
    bool FindQuiet(const QString& search);

    QLineEdit& SearchEdit() { return *edtSearch; }
    QLineEdit& ReplaceEdit() { return *edtReplace; }
    QString Status() const;
    QWidget& SearchBar() { return *pnSearch; }
    QWidget& ReplaceBar() { return *pnReplace; }

private:
    // The look-up from the selection start + from, its hit selected.
    bool LookUp(const QString& search, bool showStatus, int from,
                TSearchHit (*find)(const QString&, const QString&, int));
    void ShowSearchBar();
    void ShowStatus(const QString& status, bool show);

    QWidget* pnSearch = nullptr;
    QWidget* pnReplace = nullptr;
    QLineEdit* edtSearch = nullptr;
    QLineEdit* edtReplace = nullptr;
    QLabel* labSearch = nullptr;
};
