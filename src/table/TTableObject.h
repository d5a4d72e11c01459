// One object on the virtual table: a deck (a stack of cards that can be
// drawn from), a card, or a token showing a value or a picture. Its layer is
// its picture and where it lies on the table (table pixels); the model keeps
// the objects and their drawing order, the window shows the layers.
#pragma once

#include "deck/DeckTable.h"
#include "toolkit/Color.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

enum class TTableKind : quint8 { Deck, Card, Token };

struct TTableObject {
    // ---- The layer ----
    quint64 Id = 0;            // the object's identity while it lives (the window's key)
    QImage Picture;            // the layer bitmap; pixels of the key colour are transparent
    QRectF Location;           // left, top, right, bottom in table pixels
    int Layer = 0;             // its place in the drawing order, 0 the back-most

    // ---- What it is ----
    TTableKind Kind = TTableKind::Deck;
    std::vector<int> Stack;    // decks: the card numbers, the top card first
    TColor FillColor = 0;      // the colour the picture was last filled with
    int DeckId = 0;            // decks: their number on the table
    int OriginDeckId = 0;      // cards: the deck they were drawn from
    int HomeX = 0;             // where it was made
    int HomeY = 0;
    int Width = 0;             // the picture's size in pixels
    int Height = 0;
    QString RangeOrFormula;    // decks: their range (empty: every card); tokens: the formula
    QString Label;             // decks: the name; cards: the caption
    TColor Color = 0;          // decks: their colour; cards: the back colour; tokens: the font colour
    TColor BackColor = kWhite; // tokens: the background
    TColor ChromaColor = kWhite;
    bool Shuffle = false;
    bool DeckFaceUp = false;
    int BackCard = -1;         // the card whose picture is the back; -1 none
    int CardNumber = 0;        // cards: the card shown
    bool CardFaceUp = false;
    int Rotation = 0;          // steps of 90°, of 60° for a sixty-degree token
    QString BackRange;         // decks: the back cards, position by position with the range
    QString Sequence;          // tokens: the "|" list of picture files
    QString Frames;            // the frames it snaps to
    QString StartingFrames;    // the frames it is first placed in
    QString Rules;             // upper case, "!" between the rules
    QString Names;             // decks: the "|" sequence of card names
    QString Descriptions;      // decks: the "|" sequence of card descriptions
    bool Front = false;        // tokens: the TOKEN flags F, B, L, D, S
    bool Behind = false;
    bool WheelLocked = false;
    bool DoubleClickLocked = false;
    bool Sixty = false;
    quint8 ChromaMode = kChromaKeyNone; // TTableChromaKey
    int Value = 1;             // tokens: the value they show
    bool Discard = false;      // decks gathered from the table
    bool Eliminate = false;    // decks: gone when a double click empties them
    QString PictureFile;       // tokens: the picture file shown, if any
    QString ShownText;         // tokens: the text shown when no picture is

    bool IsDeck() const { return Kind == TTableKind::Deck; }
    bool IsCard() const { return Kind == TTableKind::Card; }
    bool IsToken() const { return Kind == TTableKind::Token; }
    // A kind other than deck empties the stack.
    void SetKind(TTableKind kind);

    // The location's edges, rounded.
    int Left() const;
    int Top() const;
    int Right() const;
    int Bottom() const;
    QPointF Center() const { return Location.center(); }
    // The picture's size as it lies: width and height exchanged by an odd
    // number of quarter turns.
    QSizeF TurnedSize() const { return !Sixty && Rotation % 2 ? QSizeF(Height, Width) : QSizeF(Width, Height); }
    int StackCount() const { return int(Stack.size()); }
    // The stack's card keys (eight digits each) joined by ",".
    QString StackText() const;

    // One rotation step on: back to 0 after 6 steps with the sixty-degree
    // flag, after 4 otherwise.
    void StepRotation();

    // The picture at the object's size, all of it in the colour.
    void Fill(TColor colour);
    // A card's picture stretched (linear) onto the object's size, made
    // opaque, keyed as the chroma mode says and turned by the rotation.
    void LoadCardPicture(const QImage& card);
    // A picture file (".bmp", ".jpg", ".jpeg" or ".png"; another extension
    // gives an empty picture) stretched onto the object's size and turned
    // by the rotation, by 60° a step about its centre for a sixty-degree
    // token. False when nothing was loaded.
    bool LoadPictureFile(const QString& path);
    // The chroma mode applied to the picture as it is.
    void ApplyChroma();
};

// The card key of the stacks and the card list: eight digits.
QString CardKey(int card);

// The picture turned about its centre by a multiple of 60° (the size kept),
// or by quarter turns (width and height exchanged for odd ones).
QImage TurnedBySixty(const QImage& picture, int steps);
QImage TurnedByQuarters(const QImage& picture, int steps);
