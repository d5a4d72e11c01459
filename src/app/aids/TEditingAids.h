// The main window's editing aids on the script of the current tab: the
// syntax line, the data preview and the hint panels; the editing commands
// (comments, duplicate and delete, case, re-indentation, parameter defaults,
// font cycling, help, the line wizard's refusals, undo and redo); the find
// and replace bars, Go to line and the jumps from the log; the small dialogs
// and the tool windows (render list, placeholders, preview-rectangle pad,
// help). The text work is in the toolkit; this class moves it between the
// window and the editor.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class QsciScintilla;
class TDataPreview;
class TFindBars;
class THintPanels;
class TSyntaxBar;
class TfrmHelp;
class TfrmMain;
class TfrmPlaceholders;
class TfrmPreviewRect;
class TfrmRenderings;
struct TMainWindowSettings;

class TEditingAids : public QObject {
    Q_OBJECT
public:
    // The window's parts the aids sit in: the editor area (the aids put the
    // hint panels above it and the bars under it), the log memo (the data
    // preview goes to its right) and the settings of section "main".
    struct TPlaces {
        QWidget* EditorArea = nullptr;
        QPlainTextEdit* LogMemo = nullptr;
        TMainWindowSettings* Settings = nullptr;
        bool Hidden = false;
    };
    TEditingAids(TfrmMain& window, const TPlaces& places);
    ~TEditingAids() override;

    // ---- Syntax line and data preview ----
    void UpdateHintAndPreview();
    // The settings of section "main" the aids follow (show_hint,
    // data_preview, hints_enabled, the editor's colours), applied now.
    void ApplySettings();
    // The directive id of the caret line at the last refresh.
    int LastDirective() const { return m_lastDirective; }
    TSyntaxBar& SyntaxBar() { return *m_syntaxBar; }
    TDataPreview& DataPreview() { return *m_preview; }
    THintPanels& Hints() { return *m_hints; }
    // The caret line's flags set to letters; every line of the same name
    // too when everywhere is set.
    void EditFlags(const QString& letters, bool everywhere);

    // ---- Editing commands ----
    void CommentAdd();
    void CommentRemove();
    void CommentToggle();
    void CommentMatching(bool add);
    void DuplicateLine();
    void DeleteLine();
    void CaseChange();
    void ReIndent();
    // Whether a line had leading blanks.
    bool RemoveIndent();
    void ParameterDefaults(bool every);
    void CycleFont(bool next);
    void HelpOfLine();
    void ModifyLine(bool visual);

    // ---- Search, replace and go to ----
    TFindBars& FindBars() { return *m_find; }
    void GoToLine();
    // The caret moved to the script line a log line names; true when it did.
    bool GoToLogLine(int logLine);
    void LabelError();

    // ---- Small dialogs ----
    // "Insert expression" on the current deck; the confirmed text or empty.
    QString AskExpression();
    void GoToCard();

    // ---- Tool windows ----
    TfrmRenderings& Renderings() { return *m_renderings; }
    TfrmPlaceholders& Placeholders() { return *m_placeholders; }
    TfrmPreviewRect& PreviewRectPad() { return *m_previewRect; }
    TfrmHelp& Help() { return *m_help; }
    // F12: the reference manual, or one made from the help texts.
    void OpenReference();

    // Tests answer the Go to line and Go to card dialogs here: (dialog)
    // -> accepted.
    std::function<bool(QWidget& dialog)> RunDialog;
    // The "Log" button of the syntax bar: the deck's log window.
    std::function<void()> ShowLogWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePanels(const TPlaces& places);
    void CreateActions();
    void CreateToolWindows();
    void WireEditor(QsciScintilla* editor);
    QAction* Command(const char* name, const QString& caption, const QKeySequence& key, void (TEditingAids::*slot)());
    QsciScintilla* CurrentEditor() const;
    QString CommentPrefix() const;
    void Message(const QString& text);
    bool Run(QWidget& dialog);

    TfrmMain& m_window;
    TMainWindowSettings* m_settings = nullptr;
    bool m_hidden = false;
    QPlainTextEdit* m_logMemo = nullptr;
    TSyntaxBar* m_syntaxBar = nullptr;
    TDataPreview* m_preview = nullptr;
    THintPanels* m_hints = nullptr;
    TFindBars* m_find = nullptr;
    QPushButton* m_labelError = nullptr;
    std::unique_ptr<TfrmRenderings> m_renderings;
    std::unique_ptr<TfrmPlaceholders> m_placeholders;
    std::unique_ptr<TfrmPreviewRect> m_previewRect;
    std::unique_ptr<TfrmHelp> m_help;
    int m_lastDirective = 0;
};
