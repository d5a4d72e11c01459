// The main window's linked-data side: the Linked data menu, the "Link
// first" and "Link dis." boxes, the direct data editor and its "Edit"
// button, the version list of linked data with its two actions, the
// differences from the saved script, the INCLUDE actions, the Visual
// editor's checks, the entry points of the module windows, tiling and the
// PDF-module and object-frame insertions. One per main window, made by
// WireLinkedDataActions when the window makes its actions.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;
class TDeck;
class TfrmDirect;
class TfrmMain;

class TLinkedData : public QObject {
    Q_OBJECT
public:
    explicit TLinkedData(TfrmMain& window);
    ~TLinkedData() override;

    // ---- The LINK pass's questions ----
    bool IsTestLinkFirst() const;
    bool IsTestLinkDisabled() const;
    void SetDirectLink(const QString& file, const QString& sheet);
    void SetDirectMultiField(const QString& field);

    // ---- Linked data menu ----
    // Fills the menu from the current editor; false (and the message) when
    // the script links no file.
    bool FillLinksMenu();
    QMenu& LinksMenu() const { return *popLinks; }
    // An item of the menu chosen (its caption and hint).
    void OpenLink(const QString& caption, const QString& hint);
    // A text data file (or, through a database, a workbook) goes to the
    // link editors; until they are wired the user is told.
    std::function<void(const QString& file, QChar separator, const QStringList& fields, bool workbook)> OpenLinkEditor;
    // Web pages and workbooks opened with the system's program.
    std::function<void(const QUrl& url)> OpenUrl;

    // ---- Direct data editor ----
    TfrmDirect& DirectWindow() const { return *m_direct; }
    QPushButton& DirectEditButton() const { return *btnDirectEdit; }
    // The "Edit" button pressed (true) or released.
    void DirectEditToggled(bool down);
    // The card shown in the preview.
    void CardShown(int card);

    // ---- Versions ----
    QListWidget& VersionList() const { return *clbVerList; }
    // The current deck's versions, its ticked one ticked.
    void RefreshVersionList();
    // The current deck's ticked version; -1 for none.
    int ActiveVersion() const;
    // Ticks version n for the current deck (the others unticked).
    void CheckVersion(int n);
    // The row a right click chose (-1 beside the rows).
    void SetRememberedVersion(int row) { m_rememberedRow = row; }
    int RememberedVersion() const { return m_rememberedRow; }
    void actVersionDiffExecute();
    void actVersionExportExecute();
    void actScriptDiffExecute();
    void actIncludeOpenExecute();
    void actIncludeOpenAllExecute();
    void actIncludeCreateExecute();
    // The deck changed (validated, built): new versions are listed.
    void DeckChanged();
    // The tab changed or a script was made or opened.
    void TabChanged();

    // ---- Other windows and insertions ----
    void actVisualExecute();
    void actTileWindowsExecute();
    void actReadPdfModExecute(bool withNames);
    void actObjectFramesExecute();
    // The script's chosen name, for Create script; empty when cancelled.
    std::function<QString(const QString& folder)> SaveScriptName;
    std::function<QString(const QString& folder)> OpenPdfName;

private:
    void CreateWidgets();
    void CreateActions();
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                       const std::function<void()>& slot);
    void Say(const QString& text) const;
    bool Ask(const QString& question) const;
    TDeck& Deck() const;
    void InsertAtCaret(const QString& text);
    bool EnsureValidated();

    TfrmMain& m_window;
    TfrmDirect* m_direct = nullptr;
    QMenu* popLinks = nullptr;
    QMenu* popVersion = nullptr;
    QMenu* popExport = nullptr;
    QCheckBox* chkTestLink = nullptr;
    QCheckBox* chkTestLinkDis = nullptr;
    QPushButton* btnDirectEdit = nullptr;
    QListWidget* clbVerList = nullptr;
    QList<QPushButton*> m_windowButtons; // Table, Sim, Export
    int m_rememberedRow = -1;
    bool m_ticking = false;
};

// Makes the window's linked-data side; the window owns it.
TLinkedData& WireLinkedDataActions(TfrmMain& window);
// The window's linked-data side; none before it was made.
TLinkedData* LinkedDataOf(const TfrmMain& window);
