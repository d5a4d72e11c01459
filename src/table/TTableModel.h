// The virtual table as data: the decks, tokens and draws a validated script
// lists (DECK, TOKEN, DRAW), the table's options (TABLE), and the play on
// it: piles of cards in order, cards drawn onto the table, tokens with their
// place, rotation and value. Shuffles and draws take their numbers from the
// generator they are given, so a seed repeats a game. The model refers to
// the script and the card store whose cards it lays out; the table window
// shows and plays it.
#pragma once

#include "deck/DeckTable.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

class TDeckScript;
class TDMData;
class TRandom;

// A pile of cards on the table: a DECK's, or one a draw made.
struct TTablePile {
    QString Name;
    int Entry = -1;           // its DECK entry; -1 for the deck of every card or a pile a draw made
    std::vector<int> Cards;   // card numbers, the top card first
    bool FaceUp = false;
};

// A card drawn onto the table.
struct TTableCard {
    int Card = 0;
    int FromPile = -1;        // the pile it was drawn from
    bool FaceUp = false;
    int Rotation = 0;         // quarter turns
};

// A token on the table.
struct TTableToken {
    int Entry = 0;            // its TOKEN entry
    std::optional<QPointF> Place; // its centre in table pixels, once the table placed it
    int Rotation = 0;         // steps: a sixth of a turn with the S flag, else a quarter
    int Value = 1;            // the value it shows
};

class TTableModel {
public:
    // The script and the card store the table lays out; not owned.
    void SetScript(const TDeckScript* script, const TDMData* store)
    {
        m_script = script;
        m_store = store;
    }
    const TDeckScript* Script() const { return m_script; }
    const TDMData* Store() const { return m_store; }

    // Forgets the entries (a validation begins).
    void ClearEntries();
    // Takes the entries of the script (a validation ended while the table
    // was hidden): its decks, tokens and draws, and its TABLE lines applied
    // to the options in order.
    void TakeEntries(const TDeckTableEntries& entries, int cardCount);
    // The same from the script the model refers to.
    void TakeEntries();

    const std::vector<TTableDeckEntry>& Decks() const { return m_entries.Decks; }
    const std::vector<TTableTokenEntry>& Tokens() const { return m_entries.Tokens; }
    const std::vector<TTableDrawEntry>& Draws() const { return m_entries.Draws; }
    TTableOptions& Options() { return m_options; }
    const TTableOptions& Options() const { return m_options; }

    // ---- Play ----

    // Lays the table out anew from the entries: a pile for each deck (its
    // range, or every card, shuffled unless its N flag says no), one pile
    // of every card shuffled when the script has no deck, the tokens, then
    // the draws in order.
    void Reset(TRandom& random);

    const std::vector<TTablePile>& Piles() const { return m_piles; }
    const std::vector<TTableCard>& TableCards() const { return m_cards; }
    const std::vector<TTableToken>& PlacedTokens() const { return m_tokens; }
    // The first pile of that name, compared without case; -1 for none.
    int PileNamed(const QString& name) const;

    // Takes up to count cards off the top of the pile, in the order drawn.
    std::vector<int> TakeTop(int pile, int count);
    // Draws up to count cards onto the table; the cards drawn.
    std::vector<int> DrawCards(int pile, int count, bool faceUp);
    // Shuffles the pile's cards with the generator.
    void Shuffle(int pile, TRandom& random);
    // Puts a token's centre on that place.
    void MoveToken(int token, const QPointF& place);
    // Turns a token one step on.
    void StepTokenRotation(int token);

private:
    void MakePile(const TTableDeckEntry& entry, int index, TRandom& random);
    void RunDraw(const TTableDrawEntry& draw);

    const TDeckScript* m_script = nullptr;
    const TDMData* m_store = nullptr;
    TDeckTableEntries m_entries;
    int m_cardCount = 0;
    TTableOptions m_options;
    std::vector<TTablePile> m_piles;
    std::vector<TTableCard> m_cards;
    std::vector<TTableToken> m_tokens;
};
