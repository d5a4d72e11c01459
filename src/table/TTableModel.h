// The virtual table as data: the deck it shows and the decks, tokens and
// draws a validation of that deck listed, with the table's options. The
// table window shows and plays it; the core only fills it.
#pragma once

#include "table/TableEntries.h"

#include <vector>

class TDeck;

class TTableModel {
public:
    // The deck whose cards the table lays out; not owned, only handed on.
    void SetDeck(const TDeck* deck) { m_deck = deck; }
    const TDeck* Deck() const { return m_deck; }

    void ClearDecks() { m_decks.clear(); }
    void ClearTokens() { m_tokens.clear(); }
    void ClearDraws() { m_draws.clear(); }
    void AddDeck(const TTableDeckEntry& entry) { m_decks.push_back(entry); }
    void AddToken(const TTableTokenEntry& entry) { m_tokens.push_back(entry); }
    void AddDraw(const TTableDrawEntry& entry) { m_draws.push_back(entry); }

    const std::vector<TTableDeckEntry>& Decks() const { return m_decks; }
    const std::vector<TTableTokenEntry>& Tokens() const { return m_tokens; }
    const std::vector<TTableDrawEntry>& Draws() const { return m_draws; }

    TTableOptions& Options() { return m_options; }
    const TTableOptions& Options() const { return m_options; }

private:
    const TDeck* m_deck = nullptr;
    std::vector<TTableDeckEntry> m_decks;
    std::vector<TTableTokenEntry> m_tokens;
    std::vector<TTableDrawEntry> m_draws;
    TTableOptions m_options;
};
