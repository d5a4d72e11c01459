// The program started again by itself: the children of a build over several
// processes (THREADS) and the second instances QUILLOR runs. A child gets an
// argument list (never a shell) and, from its parent only, a few values in
// its environment that no script, label or linked value can reach: the
// working lines it builds, the folder its card files go to, and the chain
// of scripts that QUILLOR runs are nested in.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The executable children run: the program sets itself at start. Empty
// until then, so that no other executable (a test program) ever starts
// copies of itself.
QString ProgramExecutable();
void SetProgramExecutable(const QString& program);

// A child of a build over several processes: the file holding the working
// lines it validates in place of its script's text, and the folder its card
// files go to. Both empty in any other process. CardsWanted: the parent
// keeps the cards (something reads them after its build); otherwise the
// child hands back none and, unless its own lines read them, stores none.
struct TChildOrders {
    QString LinesFile;
    QString CardFolder;
    bool CardsWanted = true;
    // The children of the build at once, this one included; 0 when unknown.
    int Children = 0;
    // The rows of the linked tables the parent read: the working lines hold
    // them as labels, and cards past every line's range count still.
    int LinkedRows = 0;
};
TChildOrders ChildOrders();
void SetChildOrders(QProcessEnvironment& environment, const TChildOrders& orders);

// QUILLOR: the scripts this process runs inside (outermost first), each a
// full path; the script a second instance runs must not be among them, and
// no chain grows beyond QuillorChainLimit scripts.
inline constexpr int QuillorChainLimit = 8;
QStringList QuillorChain();
void SetQuillorChain(QProcessEnvironment& environment, const QStringList& chain);

// Paths compared as the file system names them (links resolved when the
// file exists).
QString ComparablePath(const QString& path);

// The card file of a child of a build over several processes: in the
// folder, the script's name without folder and extension, "_", the padded
// card number and ".bmp".
QString ChildCardFile(const QString& folder, const QString& script, int card, int cardCount);
// The cards a child hands back: its store's table file (the cards packed as
// the store keeps them, so the parent takes them without decoding), named
// by the child's /ID= in the folder.
QString ChildCardsFile(const QString& folder, const QString& instanceId);
