// Checks for file names that come from scripts, linked data or labels,
// called by every place that creates, opens for writing or deletes a file
// under such a name (placeholders, downloads, backups, intermediate and
// created pictures, and every writer to come).
//
// How a writer uses them:
//
//     const QString refusal = RefusedFileNameMessage(name);
//     if (!refusal.isEmpty()) {
//         report(refusal);   // with the line's number; nothing is written
//         return;
//     }
//     if (!InsideAnyFolder(path, {deck.Folder, deck.ZipFolder})) ...
//
// Call RefusedFileNameMessage on the final name, after the language's own
// marks are resolved (segments #1 #2 expanded, the mask mark #7 turned into
// a blank): what control characters are left were decoded (the escape \0\)
// or came as raw bytes, and the system would cut or change the name there.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// True when the text holds a NUL or another control character (C0, DEL or C1).
bool HasControlCharacter(const QString& text);

// The text with every control character written as the language's escape
// code: "a" NUL "b" gives "a\0\b".
QString VisibleControlCharacters(const QString& text);

// Empty when the name may be used as a file name; otherwise the message to
// report: "Control character in file name <" + the name with its control
// characters made visible + ">".
QString RefusedFileNameMessage(const QString& name);

// The absolute path with the part that exists resolved to its real place
// (symbolic links followed) and the rest cleaned of "." and "..": a link
// inside a folder cannot lead out of it unseen. Empty when no part exists.
QString RealPath(const QString& path);

// True when path (a file or folder, existing or not) lies inside folder or
// one of its subfolders, both with links resolved; false when either is
// empty or cannot be resolved. The folder itself is not inside.
// With folderItself, the folder itself counts as inside too (a folder that
// may be made there).
bool InsideFolder(const QString& path, const QString& folder, bool folderItself = false);

// InsideFolder for any of the folders; empty folder texts are skipped.
bool InsideAnyFolder(const QString& path, const QStringList& folders);

// A relative name without ".." parts and no drive letter: it stays inside
// whatever folder it is taken against (links aside). Names from linked data
// are checked with it before they become files.
bool NameStaysInside(const QString& name);

// Where the part of an output name that came from linked data must stay.
struct TDataPart {
    // The folder the name's part written in the script leads to, relative
    // to the output folder or absolute; empty: the output folder itself.
    QString Folder;
    // The script line the name comes from (its number), for messages.
    QString Line;
};

// The output names of a validated deck that hold linked data (directly or
// through a label holding it), found before the labels are replaced: per
// script line, from which parameter on its text came from linked data and
// the folder the literal start of that parameter leads to. Parameters after
// it are data as a whole: the data may have brought their commas. Names
// the validation records for the outputs after the last card are kept with
// the part of the line they came from.
class TLinkedNames {
public:
    void Clear();
    // Parameters from firstParam on (1-based; 0: the whole line, its
    // directive too) of the line hold linked data; the literal text of
    // parameter firstParam leads to folder. A line given twice keeps the
    // stricter of both.
    void AddLine(const QString& line, int firstParam, const QString& folder);
    // The data part of parameter param of the line; nothing when the
    // parameter was written literally.
    std::optional<TDataPart> Part(const QString& line, int param) const;
    // A name recorded for a later output from parameter param of a line.
    void Record(const QString& name, const QString& line, int param);
    std::optional<TDataPart> PartOf(const QString& recordedName) const;
    // The line a recorded name came from; empty when it was not recorded.
    QString LineOf(const QString& recordedName) const;
    // The data part of a name a function makes on a line (SAVELABEL,
    // PDFMERGE, PDFMODULE, GAMEICONS): where in the line the call stood is
    // not kept, so any linked data on the line confines the name to the
    // output folder. line is the source line number; a text that is no line
    // number (a caller that did not say) counts as linked in a deck that
    // links data.
    std::optional<TDataPart> LineDataPart(const QString& line) const;
    // The labels (upper case, in brackets) whose every definition the script
    // wrote with literal values; a label that is not among them may hold
    // linked data.
    void SetLiteralLabels(const QSet<QString>& labels) { m_literalLabels = labels; }
    bool IsLiteralLabel(const QString& label) const;
    // No line holds linked data.
    bool IsEmpty() const { return m_lines.isEmpty(); }

private:
    struct TLinked {
        int FirstParam = 0;
        QString Folder;
    };
    struct TRecorded {
        QString Line;
        std::optional<QString> Folder;
    };
    QHash<QString, TLinked> m_lines;
    QHash<QString, TRecorded> m_recorded;
    QSet<QString> m_literalLabels;
};

// True when the text is a script line's number, as messages give it.
bool IsLineNumber(const QString& text);

// The folder part of a literal name start: up to its last "/" ("\" read as
// "/"), double quotes and leading blanks dropped.
QString LiteralFolderOf(const QString& literalStart);

// The path an output name leads to. A relative name is taken from
// outputFolder (the current folder when empty). With a data part the path
// must lie inside that part's folder, links resolved: linked data cannot
// climb out of where the script's own text put it through "..", an absolute
// path or a link. Refused: Path empty and Refusal
// "File name outside the output folder <name>".
struct TOutputPath {
    QString Path;
    QString Refusal;
};
TOutputPath ResolveOutputPath(const QString& name, const QString& outputFolder, const std::optional<TDataPart>& part);
