// The exports of a built deck to tabletop services and print shops as one
// family: Tabletop Simulator, The Game Crafter and Screentop. Each export
// takes its own options (a record with its defaults, read from and kept in
// its settings file) and the same input: the built deck, whose own sealed
// script gives the DECK entries the validation made, and the log. It writes
// the card pictures it needs through SaveCardImageFiles, whose
// picture-write queue every card file of the program goes through, and a
// web call through its client; what it did is logged line by line and
// comes back in its result.
#pragma once

#include <QString>
#include <QStringList>

class TDeck;
class TLog;

// The deck's entries are its own script's (Deck.Script().Table): an export
// never pairs one deck's cards with another's entries.
struct TExportInput {
    TDeck& Deck;
    TLog& Log;
};

struct TExportResult {
    // One line per entry exported, or one line for the whole export.
    QStringList Lines;
    // The entries the service took.
    int Added = 0;
    // The first line that added nothing; empty when every entry was added.
    QString Failure;
    // What the export made for the user to take (Screentop's JSON text).
    QString Text;

    // The lines with CR LF between them.
    QString Report() const { return Lines.join(QStringLiteral("\r\n")); }
    bool Failed() const { return !Failure.isEmpty(); }
};

class TDeckExport {
public:
    virtual ~TDeckExport() = default;
    // The service, as the program names it ("Tabletop Simulator", "The Game
    // Crafter", "Screentop").
    virtual QString Service() const = 0;
    // The export; each line of its result is logged, in order.
    TExportResult Run(const TExportInput& input);

protected:
    virtual TExportResult Export(const TExportInput& input) = 0;
};
