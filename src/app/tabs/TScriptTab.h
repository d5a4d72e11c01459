// One tab of the main window's editor pages: a script with its own editor
// and its own deck (through its script session). The window keeps the tab
// widget and the list of tabs; a tab keeps what is its own.
#pragma once

#include "toolkit/ScriptEditorText.h"

#include <QWidget>

#include <memory>

class QsciScintilla;
class TDMBase;
class THost;
class TMainSession;
class TfrmMain;
struct TMainWindowSettings;

class TScriptTab : public QWidget {
    Q_OBJECT
public:
    TScriptTab(TfrmMain& window, THost& host, TDMBase& settings, QWidget* parent = nullptr);
    ~TScriptTab() override;

    // The one place where a script editor is made, with the window's
    // settings: every tab's editor is the same kind and set up alike.
    static QsciScintilla* CreateEditor(QWidget* parent, const TMainWindowSettings& settings);
    // The editor marks the faulty lines and completes the labels and frames
    // of the last validation (the validation itself colours the macro names).
    void ShowValidation();
    // The line colours of the last build's highlight records and of the
    // current (F7) highlight.
    void ShowHighlights(const QList<THighlight>& records, const THighlight& current);

    QsciScintilla& Editor() { return *m_editor; }
    TMainSession& Session() { return *m_session; }

    // Text shown without counting as an edit.
    void ShowText(const QString& text);
    bool Loading() const { return m_loading; }

private:
    QsciScintilla* m_editor = nullptr;
    std::unique_ptr<TMainSession> m_session;
    bool m_loading = false;
};
