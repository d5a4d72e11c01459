// The script files of the editor tabs, without the window: version names,
// the rule that decides whether a rename drops the old file, the scripts of
// a folder, what a file dropped on the window becomes, the recent-files
// list and the scripts that were open at the last exit.
#pragma once

#include <QString>
#include <QStringList>

// The name of the next version of a script: the digits at the end of its
// base name read as a number (1 when there are none) and raised until no
// file of that name exists; deck.qlr gives deck1.qlr, deck9.qlr deck10.qlr.
QString NextVersionName(const QString& file);

// After a script was saved under newFile by a rename: whether oldFile is to
// be deleted. Only when it exists and its canonical path differs from the
// new file's, so a rename to the same file (or a link to it) keeps it.
bool RenameDropsOldFile(const QString& oldFile, const QString& newFile);

// The scripts directly in the folder (".txt" and ".qlr", any case), sorted
// by full name.
QStringList FolderScripts(const QString& folder);

// What a file dropped on the main window becomes.
enum class TDropKind {
    Data,    // ".txt", ".csv" and workbooks: a LINK line
    Picture, // an IMAGE line
    Folder,  // a new deck over the folder's pictures
    Script,  // opened in the current tab
    None     // a name too long to be taken
};
// The longest dropped name that is taken.
constexpr int MaxDroppedNameLength = 254;
TDropKind DropKindOf(const QString& name);
// "LINK=" + the name, quoted when needed.
QString DroppedLinkLine(const QString& name);
// "IMAGE=," + the name, quoted when needed, + ",0,0,100%,100%,0,P".
QString DroppedPictureLine(const QString& name);
// The two lines that show every picture of the folder, one per card.
QStringList DroppedFolderLines(const QString& folder);

// The recent-files menu: captions newest first, each a file or folder name
// with every "&" doubled, at most MaxCount of them (the oldest drops out).
class TRecentFiles {
public:
    static constexpr int MaxCount = 20;

    static QString CaptionOf(const QString& name);
    static QString NameOf(const QString& caption);

    const QStringList& Captions() const { return m_captions; }
    bool IsEmpty() const { return m_captions.isEmpty(); }
    // The name goes to the top; an item of the same caption leaves its place.
    void Add(const QString& name);
    void Remove(const QString& name);
    // Section "MRU", keys "1" .. "20" in order, every non-empty value as it is.
    void Load();
    // The section erased and the captions written as keys "1" .. "20".
    bool Save(QString* error = nullptr) const;

private:
    QStringList m_captions;
};

// The scripts open at the last exit, in tab order: section "LW", keys "1",
// "2", ... up to the first missing key; an empty value is a tab without a
// file. At most MaxLastWork tabs are read back.
constexpr int MaxLastWork = 100;
QStringList ReadLastWork();
// The section erased and one key per tab: the file name, or empty when the
// tab's file does not exist.
bool WriteLastWork(const QStringList& files, QString* error = nullptr);
