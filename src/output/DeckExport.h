// The exports of a built deck to tabletop services and print shops as one
// family (Tabletop Simulator today). Each export takes its own options and
// the same input: the built deck (its cards and script), the virtual table's
// entries the validation made, and the log. It writes the card pictures it
// needs through SaveCardImageFiles, whose picture-write queue every card
// file of the program goes through, and a web call through the one download
// road (platform/Downloads); what it did is logged line by line and comes
// back in its result.
#pragma once

#include "deck/DeckTable.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDeck;
class TLog;

struct TExportInput {
    TDeck& Deck;
    TLog& Log;
    const std::vector<TTableDeckEntry>& Decks;
    const std::vector<TTableTokenEntry>& Tokens;
};

struct TExportResult {
    // One line per entry exported, or one line for the whole export.
    QStringList Lines;
    // The entries the service took.
    int Added = 0;
    // The first line that added nothing; empty when every entry was added.
    QString Failure;

    // The lines with CR LF between them.
    QString Report() const { return Lines.join(QStringLiteral("\r\n")); }
    bool Failed() const { return !Failure.isEmpty(); }
};

class TDeckExport {
public:
    virtual ~TDeckExport() = default;
    // The service, as the program names it ("Tabletop Simulator").
    virtual QString Service() const = 0;
    // The export; each line of its result is logged, in order.
    TExportResult Run(const TExportInput& input);

protected:
    virtual TExportResult Export(const TExportInput& input) = 0;
};
