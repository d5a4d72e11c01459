// The Game Crafter as a member of the exports family: the deck's card
// pictures prepared at the card type's size (through SaveCardImageFiles)
// and uploaded once each into a folder of the shop, and, with a game
// chosen, each checked deck and its cards made there. The decks are the
// DECK entries of the deck's own script, as the dialog shows them.
#pragma once

#include "output/DeckExport.h"
#include "output/TgcModule.h"

#include <vector>

// The upload's choices: their defaults, and the last values the dialog
// keeps in its settings file (ReadTgcUploadOptions).
struct TTgcUploadOptions {
    TTgcPictureOptions Pictures;
    bool CreateDecks = true;
    bool Proofed = false;
    // Chosen in the dialog, not kept: the folder the pictures go to, and
    // the game the decks are made in (empty: no deck is made).
    QString FolderId;
    QString GameId;
    // The entries as the dialog lists them (their names edited, some not
    // checked); empty: every DECK entry of the script, checked.
    std::vector<TTgcDeck> Decks;
};

// The defaults with the values of the settings file's section "main"
// (createdeck, proofed, cardtype, border, bordercolor, bordercolordeck,
// borderbleed, prefix, ttsformat).
TTgcUploadOptions ReadTgcUploadOptions(const QString& iniFile);

class TTgcExport final : public TDeckExport {
public:
    // The module holds the session the upload runs in.
    TTgcExport(TTgcModule& module, const TTgcUploadOptions& options) : m_module(module), m_options(options) {}
    QString Service() const override { return QStringLiteral("The Game Crafter"); }

protected:
    TExportResult Export(const TExportInput& input) override;

private:
    TTgcModule& m_module;
    TTgcUploadOptions m_options;
};
