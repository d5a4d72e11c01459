// The settings dialog "Configuration": five tabs of controls, each bound to
// a settings key and read and written by that key (Value, SetValue), and
// the buttons that act at once (extension registration, comment
// conversion of the current script, colours, program paths, key tables).
// The setup action fills it, runs it and, when it was confirmed with OK,
// reads it back.
#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <cstddef>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QsciScintilla;
class THost;

// What the dialog's buttons ask of the program; an empty one leaves its
// button disabled.
struct TSetupHooks {
    // The colour picker: a "#RRGGBB" text in, the chosen one out (empty: cancelled).
    std::function<QString(const QString& colour)> PickColor;
    std::function<void()> SaveKeys;        // the main window's action key table
    std::function<void()> SaveEditorKeys;  // the editor key table
    std::function<void()> TestKeys;        // the key-test window, modal
    std::function<void()> ResetHints;      // every hint marked as not viewed
    std::function<void()> ResetPreviewWidths;
    // Messages and questions (tests answer them).
    std::function<void(const QString& text)> Message;
    std::function<bool(const QString& question)> AskYesNo;
    // Runs the extension registration and tells its outcome.
    std::function<QString()> RegisterExtension;
    // The program file chosen for a path (the current text proposed).
    std::function<QString(const QString& current)> BrowseProgram;
};

class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    // editor: the current script's editor, for the comment conversions (none: disabled).
    TfrmSetup(const TSetupHooks& hooks, QsciScintilla* editor, QWidget* parent = nullptr);
    ~TfrmSetup() override;

    // Every settings key the dialog edits, in the order of its tabs.
    QStringList Keys() const;
    // A check box as bool, a radio group or spin box as int, an edit or
    // memo as text, a colour as its colour value (red in the low byte).
    QVariant Value(const QString& key) const;
    void SetValue(const QString& key, const QVariant& value);

    // OK passed its check.
    bool Confirmed() const { return m_confirmed; }

    // The in-line comment caption as it stands.
    QString InlineCommentCaption() const;

    // The tabs, for pictures of them.
    QTabWidget& Tabs() const { return *m_tabs; }

    // The comment conversion of a script's text: every line whose trimmed
    // text begins with from gets its first from replaced by to. changed
    // tells whether a line changed.
    static QString ConvertCommentMarks(const QString& text, QChar from, QChar to, bool* changed);
    // The colours of the Editor tab at their defaults, and reversed (each
    // of the first fifteen channels 255 minus its value).
    static const int* DefaultColors();

    // The buttons' handlers.
    void btnOKClick();
    void btnCancelClick();
    void btnComm1to2Click();
    void btnComm2to1Click();
    void btnDefaultColorClick();
    void btnReverseClick();
    void btnDefaultSizeClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRadio {
        QGroupBox* Box;
        QButtonGroup* Group;
    };
    struct TColour {
        QLabel* Swatch;
        int Value;
    };

    // A check box of a tab: its name, settings key and caption.
    struct TSetupCheckRow {
        const char* Name;
        const char* Key;
        const char* Caption;
    };

    QWidget* AddTab(const QString& caption);
    template <std::size_t N>
    void AddChecks(QVBoxLayout* layout, const TSetupCheckRow (&rows)[N]);
    QCheckBox* AddCheck(QVBoxLayout* layout, const char* name, const char* key, const QString& caption);
    QGroupBox* AddRadio(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                        const QStringList& items);
    QSpinBox* AddSpin(QVBoxLayout* layout, const char* name, const char* key, const QString& caption, int minimum,
                      int maximum);
    QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                           const std::function<void()>& hook);
    void AddPathRow(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                    const std::function<void()>& setDefault);
    void AddMemoRow(QVBoxLayout* layout, const char* name, const char* key, const QString& caption,
                    const QString& defaultText);
    void CreateMainTab();
    void CreateLanguageTab();
    void CreateInterfaceTab();
    void CreatePathsTab();
    void CreateEditorTab();
    void SetColour(int index, int value);
    void ChooseColour(int index);
    void ConvertComments(QChar from, QChar to);
    void UpdateInlineCaption();
    void SetDefaultProgram(const char* key, const QString& program);
    void Tell(const QString& text);

    TSetupHooks m_hooks;
    QsciScintilla* m_editor = nullptr;
    bool m_confirmed = false;
    QTabWidget* m_tabs = nullptr;
    QStringList m_keys;
    QHash<QString, QCheckBox*> m_checks;
    QHash<QString, TRadio> m_radios;
    QHash<QString, QSpinBox*> m_spins;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QPlainTextEdit*> m_memos;
    TColour m_colours[16] = {};
    QHash<QObject*, int> m_doubleClickValues; // spin box -> value set by a double click
    QCheckBox* cbCommentInline = nullptr;
    QLineEdit* edtCommentChar = nullptr;
    QPushButton* btnRegister = nullptr;
    QCheckBox* cbAutoSaveTabs = nullptr;
};

// The settings keys of the sixteen editor colours, in the order of the tab.
extern const char* const kSetupColorKeys[16];
