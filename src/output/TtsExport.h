// The built decks of a script put into a Tabletop Simulator save file: each
// DECK entry of the virtual table becomes a deck object of the save file's
// "ObjectStates", whose cards show card pictures written beside it first.
// The save file is backed up before anything is written.
#pragma once

#include "output/DeckExport.h"
#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDeck;
class TRandom;

// The file the Tabletop Simulator settings of a script live in: the
// script's name without extension + "_tabletop.ini", or "mod_TTS.ini" among
// the program's files for a script without a name.
QString TabletopIniFile(const QString& scriptFile);

enum class TTtsImageFormat { Png = 0, Jpg = 1, JpgAlt = 2 };
enum class TTtsPositions { Line = 0, Grid = 1 };

struct TTtsExportOptions {
    QString SaveFile;
    // Where the card pictures go; empty: the deck's own folder.
    QString ImageFolder;
    QString Scale = QStringLiteral("1");
    QString PositionScale = QStringLiteral("1");
    TTtsImageFormat Format = TTtsImageFormat::Png;
    TTtsPositions Positions = TTtsPositions::Line;
};

// Every DECK entry of the table in order put into the save file, one line
// of the result each; the deck's random generator shuffles the decks that
// are shuffled.
class TTtsExport final : public TDeckExport {
public:
    explicit TTtsExport(const TTtsExportOptions& options) : m_options(options) {}
    QString Service() const override { return QStringLiteral("Tabletop Simulator"); }

protected:
    TExportResult Export(const TExportInput& input) override;

private:
    TTtsExportOptions m_options;
};

// The settings of the script's Tabletop Simulator file (section "main":
// scale, pscale, expformat, expposition) applied to options.
void ReadTtsExportSettings(const QString& iniFile, TTtsExportOptions& options);

// The name the save file is backed up to: its name with ".bak", or with
// "_1.bak", "_2.bak", ... when that exists.
QString TtsBackupName(const QString& saveFile);

// One deck's cards: the address of each front picture with its card
// numbers, and the back picture of each, in the same order.
struct TTtsFront {
    QString Address;
    int FrontCard = 0;
    int BackCard = 0;
};

struct TTtsDeck {
    QString Name;
    std::vector<TTtsFront> Fronts;
    QStringList Backs;
    bool Shuffle = true;
    bool FaceUp = false;
    double PosX = 0;
    double PosZ = 0;
    double Scale = 1;
    // The names and descriptions sequences' values.
    TStringListD Names;
    TStringListD Descriptions;
};

// Puts one deck object into the save file read from source and written to
// target (replacing the last object of the same nickname, else appended);
// the line of report: "Added deck <name> in TTS file." or why not. The
// objects take the GUIDs after guid in turn, leaving out those other
// objects of the file hold; guid is left at the last one taken, so the
// next deck of an export goes on from there.
QString ExportTtsDeck(const TTtsDeck& deck, const QString& source, const QString& target, TRandom& random,
                      int& guid, bool* added = nullptr);

// The counter an export's GUIDs start after.
inline constexpr int kTtsFirstGuid = 100000;

// The address of a local picture as the save file names it.
QString TtsFileAddress(const QString& path);

// ---- Duplicating an object of a save file ----

enum class TTtsObjectKind { TileOrToken = 0, Card = 1 };

struct TTtsDuplicate {
    QString SaveFile;
    // Names separated by "|"; the first finds the object.
    QString Names;
    int CurrentNumber = 0;
    int MaxNumber = 0;
    bool RandomPositions = true;
    TTtsObjectKind Kind = TTtsObjectKind::TileOrToken;
};

// At most this many copies are made at once.
inline constexpr int kMaxTtsCopies = 10000;

// Copies the first object of the save file whose texts hold the first name
// (a tile or token: the second object around the text, a card: the third),
// once for each number from the current number + 1 to the max number, each
// copy right after the one before in the object's array, with every name
// renumbered (the current number's first digits in it replaced by the
// copy's number), a GUID of its own and, when asked, a random place on the
// table. Returns the copies made; the file is written only when there are
// any. A file that is no save file, a name found nowhere or too many copies
// make none, error then telling why when there is a reason to tell.
int DuplicateTtsObject(const TTtsDuplicate& request, TRandom& random, QString* error = nullptr);
