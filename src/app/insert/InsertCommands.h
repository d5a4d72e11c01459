// The main window's insert commands, snippets, key files and copy-to
// formats: the actions of the insert table with their Insert menu, the
// snippet banks of "shortcuts.txt" with their counters, "keys.txt", and
// the script copied plain, for forums and chats, or into a new e-mail. The
// state the commands keep (HTML-font counter, snippet counters) lives here
// for the program's run.
#pragma once

#include "toolkit/InsertTexts.h"
#include "toolkit/Snippets.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QMenu;
class QUrl;
class QsciScintilla;
class TfrmGameIcons;
class TfrmMain;
class TfrmSymbol;
struct TInsertAction;

class TInsertCommands : public QObject {
    Q_OBJECT
public:
    explicit TInsertCommands(TfrmMain& window);
    ~TInsertCommands() override;

    // The dialogs the commands open; tests put their own answers here.
    struct TPickers {
        std::function<QString(const QString& start, QsciScintilla* editor)> Color;
        std::function<std::optional<TFontChoice>()> Font;
        // A picture, a script or a linked-data file; empty when cancelled.
        std::function<QString(const QString& folder)> Picture;
        std::function<QString(const QString& folder)> Script;
        std::function<QString(const QString& folder)> LinkFile;
        std::function<QString(const QString& folder)> Folder;
        // The game-icons picker shown modally; its result text.
        std::function<QString(TfrmGameIcons& picker)> GameIcons;
        // The symbol picker shown modally; its result text.
        std::function<QString(TfrmSymbol& picker)> Symbol;
        // Opens a "mailto:" address with the system's mail program.
        std::function<void(const QUrl& address)> OpenUrl;
        // The label and frame picker and the gradient builder, shown modally.
        std::function<int(QDialog& window)> Window;
    };
    TPickers& Pickers() { return m_pickers; }

    // The game-icons picker, made on first use and kept.
    TfrmGameIcons& GameIconsPicker();
    QMenu& InsertMenu() { return *m_popInsert; }
    int HtmlFontCounter() const { return m_htmlFontCounter; }

    // The snippet of key letter (upper bank for upper) into the selection.
    void InsertSnippet(QChar letter, bool upper);
    // A custom-panel button's snippet, found by its caption.
    void InsertSnippetOfButton(const QString& caption);
    const TSnippetBanks& Snippets() const { return m_snippets; }
    // Reads "shortcuts.txt", writing the default file when there is none.
    void LoadSnippets();

    // "keys.txt": read at start; written on request (after asking when the
    // file exists). The problems of the file go to the log.
    void ReadKeysFile();
    bool WriteKeysFile();
    // "keys_ed.txt": the first editor's key table (new tabs keep the
    // editor's own), read when the first tab is made.
    void ReadEditorKeysFile(QsciScintilla& editor);
    bool WriteEditorKeysFile(QsciScintilla& editor);

private:
    void CreateActions();
    void Run(const TInsertAction& action);
    void ConnectEditor();
    void CreateCustomPanel();
    bool WriteKeyFileOf(const QString& name, const QList<QPair<QString, QKeySequence>>& entries);
    // The text into the editor's selection (replacing it), or as one undo
    // step at the caret; the editor takes the focus unless told otherwise.
    void ReplaceSelection(const QString& text, bool focus = true);
    void InsertText(const QString& text);
    QString DeckFolder() const;

    void PickColor();
    void PickGradient();
    // Label (F8) or Frame (Ctrl+F8): the chosen name, or the ICON or
    // HTMLIMAGE lines of the chosen label's value, replace the selection.
    void PickLabel(bool frames);
    void PickFont(bool html);
    void PickImage();
    void PickIncludeOrLink(bool include);
    void PickFolder();
    void ImageEncoding();
    void GameIcons();
    void PickSymbol();
    void ConvertText();
    // The automatic layout of the action (colour, white on black, random
    // order by its name) appended to the saved and validated script.
    void AutoLayout(const QString& name);
    void CopyTo(const std::function<QString(const QString&)>& form);
    void MailScript();

    TfrmMain& m_window;
    TPickers m_pickers;
    QMenu* m_popInsert = nullptr;
    QMenu* m_popCopyTo = nullptr;
    TfrmGameIcons* m_gameIcons = nullptr;
    int m_htmlFontCounter = 1;
    bool m_editorKeysRead = false;
    TSnippetBanks m_snippets;
    TSnippetCounters m_counters;
};

// Makes the window's insert, snippet, key-file and copy-to commands.
TInsertCommands& WireInsertActions(TfrmMain& window);
