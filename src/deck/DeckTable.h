// What a validation leaves for the virtual table: decks of built cards
// (DECK), tokens (TOKEN), cards drawn from a deck when the table opens
// (DRAW), and the settings of its TABLE lines, kept with the validated
// script; the table model (src/table) takes them over. Positions and sizes
// stay texts: the table measures them against its own surface.
#pragma once

#include "toolkit/Color.h"

#include <QString>

#include <optional>
#include <vector>

// The objects a table holds at the most: a DRAW or TOKEN line asking for
// more is refused.
inline constexpr int kMaxTableObjects = 20000;

// Chroma-key codes of DECK and TOKEN: where the key colour is taken from.
enum TTableChromaKey : quint8 {
    kChromaKeyColor,       // the colour given
    kChromaKeyTopLeft,
    kChromaKeyTopRight,
    kChromaKeyBottomLeft,
    kChromaKeyBottomRight,
    kChromaKeyCenter,
    kChromaKeyNone         // NULL, or nothing given
};

struct TTableDeckEntry {
    QString Range;          // the cards of the deck
    QString Name;
    TColor Color = 0;
    QString Height;
    bool Shuffled = true;
    bool FaceUp = false;
    bool RemoveWhenEmpty = false;
    int BackCard = -1;      // -1: none
    QString BackRange;      // the backs, when not one card
    QString X;
    QString Y;
    QString StartingFrames;
    QString Frames;
    QString Rules;
    quint8 ChromaKey = kChromaKeyNone;
    TColor ChromaKeyColor = 0xFFFFFF;
    QString Names;
    QString Descriptions;
    int Line = -1;          // the DECK line in the working copy
};

struct TTableTokenEntry {
    QString Formula;
    QString Width;
    QString Height;
    TColor FontColor = 0;
    TColor BackColor = 0xFFFFFF;
    int Number = 1;
    QString X;
    QString Y;
    QString Sequence;
    QString StartingFrames;
    QString Frames;
    QString Rules;
    quint8 ChromaKey = kChromaKeyNone;
    TColor ChromaKeyColor = 0xFFFFFF;
    bool AlwaysInFront = false;   // F
    bool AlwaysBehind = false;    // B
    bool NoWheelChanges = false;  // L
    bool NoDoubleClick = false;   // D
    bool SixtyDegreeSteps = false; // S
    QString Map;
    QString Rotation;
};

struct TTableDrawEntry {
    QString DeckName;
    QString NewDeckName;
    QString StartingFrames;
    bool KeepStartingFrames = false;
    bool FaceUp = false;
    int Number = 0;
    QString X;
    QString Y;
};

// Where a card drawn by a double click lands beside its deck.
enum TDrawPosition : quint8 { kDrawRight, kDrawBottom, kDrawLeft, kDrawTop };
// A TABLE line that names no position keeps the one the table has.
inline constexpr quint8 kDrawPositionKept = 255;

struct TTableOptions {
    int CardsPerDoubleClick = 1;
    quint8 DrawPosition = kDrawRight;
    bool Rotate = false;        // O
    bool RandomPosition = false; // P
    bool AlignToGrid = false;   // A
    bool RandomRotation = false; // N
    bool ShowCanvas = false;    // C
    bool CanvasProportional = false; // I
    bool AutoSelect = false;    // S
    bool ShowTags = false;      // T
    bool BringToFront = true;   // F
    bool MoveStacks = false;    // M
    bool HideHandles = false;   // H
};

// One TABLE line: its number of cards a double click draws, when that is an
// integer, and its options, when its flags were valid.
struct TTableSetting {
    std::optional<int> CardsPerDoubleClick;
    std::optional<TTableOptions> Options;
};

// The table's part of the validated script, in the order of its lines.
struct TDeckTableEntries {
    std::vector<TTableDeckEntry> Decks;
    std::vector<TTableTokenEntry> Tokens;
    std::vector<TTableDrawEntry> Draws;
    std::vector<TTableSetting> Settings;
};
