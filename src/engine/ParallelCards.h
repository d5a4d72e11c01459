// Whether the cards of a build may be drawn side by side, on several
// threads: when nothing one card's lines do reaches the next card except
// the settings the cards set (the font of FONT, the tags of HTMLFONT, the
// pictures of HTMLIMAGE...), which a thread that starts on a card sets by
// running the settings lines of the cards before it. What no line can be
// trusted with: counters or labels changed during the build, layers, a file
// several cards write, stores that start a card from the one before. The
// random generator is the build's to check as the cards are drawn: each
// card must draw as many numbers as the first.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class TDeck;
class TDMBase;
struct TWorkLine;

// A settings line, which a thread runs before the first card it draws after
// a gap: for the card before that one, or, for a line that runs for some
// cards only, for the last card before it that the line ran for.
struct TSettingLine {
    int Index = 0;
    // By card: the last card up to it that the line runs for (0: none);
    // empty when the line runs for every card.
    std::vector<int> LastRun;
};

struct TParallelPlan {
    // Why the cards are drawn one after another (the first line or setting
    // that carries something from card to card), for the log; empty when
    // they may be drawn side by side.
    QString Reason;
    std::vector<TSettingLine> Settings;
};

// dealtRange: the deck's render range is the cards a parent dealt this
// child of a build over several processes, not a RENDER of the script.
TParallelPlan PlanParallelCards(const TDeck& deck, const std::vector<TWorkLine>& lines, int lastLine,
                                const TDMBase& settings, bool dealtRange = false);

// By card: a copy no line draws on or writes for, whose picture the copy
// pass takes from a card the loop draws, numbered firstSource to
// lastSource (DUPLEX backs on their own positions, COPYCARD targets):
// drawing it would paint a background that the copy replaces, so the loop
// leaves it out. Empty when the lines may reach such cards (blocks, inline
// functions, frames, ranges worked out per card), when no line makes the
// copies, or with BATCH, a canvas or a loaded store.
std::vector<bool> PlanUndrawnCopies(const TDeck& deck, const std::vector<TWorkLine>& lines, int lastLine,
                                    const std::vector<qint32>& copyMap, bool copyPassNeeded, int firstSource,
                                    int lastSource);

// Whether the line surely leaves the card as it is, neither drawing on it
// nor reading it: an empty line or a comment, or a drawing line whose range,
// the same for every card, leaves the card out.
bool LineMissesCard(const TWorkLine& line, int card);

// The cards of a build over several processes dealt to at most parts
// children, as compact ranges, with about as many drawn cards each (drawn[k]
// for card k + 1; see SplitRangeByDrawnCards). Each child lays out and fits
// an HTML text once for all of its cards that show it, so when the cards may
// be drawn apart (PlanParallelCards gives no reason against it) the cards
// whose HTML texts are the same go to the same child as far as the slices
// allow, the texts in the order of their first card; otherwise, or without
// such texts, each child takes cards that follow each other.
QStringList DealCards(const std::vector<TWorkLine>& lines, int lastLine, const std::vector<bool>& drawn, int parts,
                      bool apart);
