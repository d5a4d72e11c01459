// The virtual table as data: the decks, tokens and draws a validated script
// lists (DECK, TOKEN, DRAW) with the table's options (TABLE), and the
// objects lying on the table: decks, cards and tokens with their pictures,
// places and drawing order, the selection and the stack that moves with it,
// the back pictures of the decks' cards and the table's background with the
// canvas. The table plays the run it is given (TTableRunService: the frames,
// tags and counters of the script, and its generator for every random
// choice: shuffles, draws, rolls, jitter, so that a seed repeats a table
// session) with the built cards of the card store it is given.
//
// Everything the window does goes through here; the window only shows the
// objects (TTableObserver tells it what changed) and turns mouse and keys
// into these calls. Without a window the same calls play the table.
//
//   TTableModel.cpp      entries, objects, layers, back list, offset texts
//   TableReset.cpp       the reset: decks, tokens, draws, objects and pictures
//   TableFrames.cpp      frame centres, the nearest frame and its rules,
//                        placement frames, counter rules
//   TableTokenMaps.cpp   tokens laid from a map, maps saved
//   TablePlay.cpp        selection, drags, rotation, wheel, double clicks,
//                        discard decks, deck resets, display and delete
#pragma once

#include "deck/DeckTable.h"
#include "table/TTableObject.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TDMData;
class TRandom;
class TRectList;
class TTableRunService;

// What the window is told of the table's changes.
class TTableObserver {
public:
    virtual ~TTableObserver() = default;
    virtual void ObjectAdded(const TTableObject& object) = 0;
    virtual void ObjectRemoved(quint64 id) = 0;
    // Its picture, and with it maybe its size.
    virtual void PictureChanged(const TTableObject& object) = 0;
    virtual void LocationChanged(const TTableObject& object) = 0;
    // The drawing order of the objects changed.
    virtual void LayersChanged() = 0;
    virtual void SelectionChanged() = 0;
    virtual void StatusChanged(const QString& text) = 0;
    virtual void BackgroundChanged() = 0;
};

// The view the table is laid out for: its size in screen pixels, scroll
// bars included, and the scroll bars' thickness.
struct TTableGeometry {
    int ViewWidth = 800;
    int ViewHeight = 760;
    int ScrollBar = 17;
    // The background's colour, where no canvas covers it.
    TColor ViewColor = MakeColor(0x35, 0x65, 0x4D);
};

// The mouse buttons and keys the table reacts to.
struct TTableKeys {
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
};

class TTableModel {
public:
    // run and store are not owned and outlive the model; without them the
    // table plays with a generator of its own and holds no card picture.
    explicit TTableModel(TTableRunService* run = nullptr, TDMData* store = nullptr);
    ~TTableModel();
    TTableModel(const TTableModel&) = delete;
    TTableModel& operator=(const TTableModel&) = delete;

    // ---- The run (TTableModel.cpp) ----

    // The run's generator, or the table's own without a run.
    TRandom& Random();

    // ---- The entries of the script ----

    // Forgets the entries (a validation begins).
    void ClearEntries();
    // Takes the entries of a validation that ended while the table was
    // hidden: its decks, tokens and draws, and its TABLE lines applied to
    // the options in order.
    void TakeEntries(const TDeckTableEntries& entries, int cardCount);
    // The TABLE lines of the entries applied again, over options a window
    // gives (its own choices).
    void ApplyTableSettings();

    const std::vector<TTableDeckEntry>& Decks() const { return m_entries.Decks; }
    const std::vector<TTableTokenEntry>& Tokens() const { return m_entries.Tokens; }
    const std::vector<TTableDrawEntry>& Draws() const { return m_entries.Draws; }
    TTableOptions& Options() { return m_options; }
    const TTableOptions& Options() const { return m_options; }
    // The "Position+-" amount, 0 to 100 (0: no jitter).
    int Jitter() const { return m_jitter; }
    void SetJitter(int amount) { m_jitter = qBound(0, amount, 100); }

    // What the export modules read of the decks, "|" between the entries.
    QString DeckNamesText() const;
    QString DeckRangesText() const;
    // Each entry's back range, or its back card.
    QString DeckBacksText() const;
    // For each entry whose range starts with card f: 1 - f.
    QString DeckFrontOffsets() const;
    // For each entry whose first back card b stands at place p of the
    // DISPLAY sheet named like the deck: p - b + 1.
    QString DeckBackOffsets() const;

    // ---- The view ----

    void SetObserver(TTableObserver* observer) { m_observer = observer; }
    void SetGeometry(const TTableGeometry& geometry) { m_geometry = geometry; }
    const TTableGeometry& Geometry() const { return m_geometry; }
    // The view's size less the scroll bars.
    int ClientWidth() const { return m_geometry.ViewWidth - m_geometry.ScrollBar; }
    int ClientHeight() const { return m_geometry.ViewHeight - m_geometry.ScrollBar; }
    // The background: the view's colour, or the canvas with "Show canvas".
    const QImage& Background() const { return m_background; }
    // Where the canvas lies with "Proportional"; the client area otherwise.
    const QRect& CanvasRect() const { return m_canvasRect; }
    // The canvas picture of the last build (card 0).
    void SetCanvas(const QImage& canvas) { m_canvas = canvas; }
    // The status bar's text.
    const QString& Status() const { return m_status; }

    // ---- The objects ----

    int ObjectCount() const { return int(m_objects.size()); }
    // In creation order; the layer says the drawing order.
    const TTableObject& Object(int index) const { return *m_objects[size_t(index)]; }
    TTableObject& Object(int index) { return *m_objects[size_t(index)]; }
    // The index of the object with that identity; -1 when it is gone.
    int IndexOfId(quint64 id) const;
    // The objects from the back to the front.
    std::vector<const TTableObject*> DrawingOrder() const;
    // The objects of a kind, in creation order.
    std::vector<const TTableObject*> ObjectsOf(TTableKind kind) const;
    // The largest deck id on the table; 0 for none.
    int MaxDeckId() const;
    // The first deck of that name (any case); -1 for none.
    int DeckNamed(const QString& name) const;
    // The status text of an object: a card's caption, a deck's name and
    // card count, nothing for a token.
    QString Description(int index) const;

    // ---- The table from the script (TableReset.cpp) ----

    // Opening the table: the background prepared, the back list emptied,
    // the table reset and the canvas drawn.
    void RedrawTable();
    // "Reset table": every object discarded and the table made again from
    // the entries: decks, tokens, then the draws.
    void ResetTable();
    // After a build: decks and face-down cards show their backs again,
    // face-up cards their faces; tokens stay as they are.
    void RefreshTableImages();
    // The background anew: cleared with the view's colour, and the canvas
    // over it with "Show canvas" (fitted and centred with "Proportional").
    void DrawBackground();
    // A token's value or picture drawn again: change is added to an integer
    // value (0 sets it from the formula).
    void RenderToken(int index, int change, bool firstRender = false);

    // ---- Frames and rules (TableFrames.cpp, TableTokenMaps.cpp) ----

    // A frame's centre in table pixels: on the canvas (card 0) or on the
    // card objects showing that card; (-1, -1) when the frame text is no
    // x,y,w,h.
    QPointF FrameCenter(const QString& frame, int card);
    // Where the object goes when dropped at point: the nearest frame of its
    // frames, after its rules; none when it has no frame or a rule refused.
    std::optional<QPointF> ParseTokenRules(int index, QPointF point);
    // Centres the object on the target for its centre; back to where the
    // drag started when there is none.
    void SnapSelectionToFrame();
    // The object's top-left moved to the target's, when there is one.
    void SnapToFrame(int index);
    // Centres the object on the least occupied frame of the reference.
    void PlaceInLeastUsedFrame(int index, const QString& reference, bool randomChoice);
    // The top-left for an object of that size centred on frame index of
    // the reference (wrapping), mapped onto the view.
    QPointF FramePositionInView(const QString& reference, int index, double width, double height);
    // The COUNTER rules of the rules text that start with key run; true
    // when one did (the tokens are then rendered again).
    bool ApplyCounterRules(const QString& rules, const QString& key);
    // Writes the token-map files; the message the action shows.
    QString SaveTokenMap(bool addMode);
    // The frame lists of the tokens placed from maps or snapped to frames,
    // in the order first used.
    const QStringList& TokenFrameNames() const { return m_tokenFrameNames; }

    // ---- Play (TablePlay.cpp) ----

    // The selected object; -1 for none.
    int Selected() const { return m_selected; }
    // The cards that move with the selected card ("Move stacks").
    const std::vector<int>& StackMembers() const { return m_stackMembers; }
    // Selects the object (-1 clears the selection) as a mouse-down does.
    void Select(int index);
    // A mouse-down: on an object (selects it, records the drag start and
    // the button), or on empty table (index -1: clears the selection).
    void MouseDown(int index, bool rightButton, const TTableKeys& keys);
    // The selection's rectangle dragged to rect (a move keeps its size, a
    // resize changes it). With Ctrl a move is cancelled and a resize keeps
    // the centre; with "Move stacks" and no Shift the stack moves along.
    void DragSelection(const QRectF& rect, const TTableKeys& keys);
    // The mouse released at point after a mouse-down on an object: after a
    // drag, aligned to the grid, gathered into a discard deck with Ctrl,
    // Shift or Alt, or snapped to its frames; a right button turns it.
    void MouseUp(QPointF point, const TTableKeys& keys);
    // "Auto select": the last object holding the point is selected.
    void Hover(QPointF point);
    // Turns the object one step (a right click).
    void Rotate(int index);
    // The wheel over the table: steps > 0 towards the user (down). With a
    // selection: Ctrl moves its layer, else a token's value changes; without
    // one the view zooms (the window does that).
    void Wheel(int steps, const TTableKeys& keys);
    // A double click on the selection (or Insert): flips a card, rolls a
    // token, draws from a deck. True when the object is still there.
    void DoubleClick();
    // Gathers the decks and cards at the point into a discard deck; Ctrl
    // keeps the gathering order and shuffles, Shift and Alt order by layer.
    void GatherDiscard(QPointF point, const TTableKeys& keys);
    // "Reset deck", "Reset all decks".
    void ResetSelectedDeck();
    void ResetAllDecks();
    // "Display deck": every card of the selected deck face up on the table.
    void DisplayDeck();
    // The card of the selected deck the card list chose: out of the stack
    // and beside the deck. Nothing for a card the deck does not hold.
    void TakeCard(int card);
    // "Delete": the selection freed (the window asks first).
    void DeleteSelected();
    // "Duplicate token".
    void DuplicateToken();
    // The lines of the four corners of the tags display: top-left,
    // top-right, bottom-right, bottom-left; empty without "Show tags".
    std::array<QStringList, 4> TagCorners();
    // Frees every object and clears the status (closing the window).
    void Clear();
    // A status text of the table's own.
    void SetStatus(const QString& text);

private:
    // ---- Objects and layers ----
    TTableObject& AddObject(std::unique_ptr<TTableObject> object);
    void RemoveObject(int index);
    void BringToFront(int index);
    void SendToBack(int index);
    void MoveLayer(int index, int layer);
    void PictureChanged(int index);
    void MoveObject(int index, const QRectF& location);
    void ApplyTokenLayering();
    void ClearSelection();

    // ---- Making objects (TableReset.cpp) ----
    // What a new deck object is made of.
    struct TDeckMaking {
        int DeckId = 0;
        QRectF Place;           // left, top, width, height
        TColor Color = 255;
        TColor ChromaColor = kWhite;
        quint8 ChromaMode = kChromaKeyNone;
        QString Name;
        QString Range;          // empty: every card
        bool Shuffle = true;
        bool FaceUp = false;
        bool Eliminate = false;
        bool Discard = false;
        int BackCard = -1;
        QString BackRange;
        QString StartingFrames;
        QString Frames;
        QString Rules;
        QString Names;
        QString Descriptions;
    };
    // A size or position of the script: pixels, or percent of the view.
    struct TMeasure {
        double Value = 0;
        bool Percent = false;
        bool Given = false;
    };
    TMeasure Measure(const QString& text);
    int AddDeckObject(const TDeckMaking& making);
    // A card object of the deck's card with its top-left at the place (the
    // deck giving its size, turn, colours, frames and rules), or put into
    // the least occupied of the placement frames; -1 when the store does
    // not hold the card.
    int AddCardObject(int deckIndex, int card, QPointF topLeft, bool faceUp, const QString& placementFrames = {},
                      bool randomPlacement = false);
    // The deck's top card taken off and made a card object so; 0 when the
    // deck is empty, else the card.
    int DrawCardFrom(int deckIndex, QPointF topLeft, bool faceUp, const QString& placementFrames = {},
                     bool randomPlacement = false);
    // A token of the entry with its top-left at place, or centred on a frame
    // taken from the starting frames left.
    int AddTokenObject(const TTableTokenEntry& entry, QPointF place, int width, int height, int mapValue,
                       int rotation, std::vector<QPointF>& startingFrames);
    void MakeDefaultDeck();
    void MakeDecks();
    void MakeTokens();
    void ExecuteDraws();
    // False when the draw took no card (no such deck, or an empty one).
    bool DrawFromRecord(const TTableDrawEntry& draw);
    void RefreshDeckPicture(int index);
    // The token's picture or text drawn at its rotation, keyed.
    void DrawTokenFace(int index);
    void ShowBack(TTableObject& object, int backCard, TColor colour);
    int BackCardOf(const TTableObject& deck, int card) const;
    QString CardCaption(const TTableObject& deck, int card) const;
    QImage StoredCard(int card) const;
    bool StoreHolds(int card) const;
    QSize CardPictureSize() const;
    int CardWidthFor(int height) const;
    QPointF BesideDeck(const TTableObject& deck, double width, double height, bool centred);
    int JitterValue();
    // The Position choice moves on (Right, Bottom, Left, Up) with "Rotate".
    void StepPosition();
    // Takes the deck's top card off; 0 when it is empty.
    int TakeTopCard(int deckIndex);
    std::vector<int> ExpandedRange(const QString& range) const;

    // ---- Frames (TableFrames.cpp, TableTokenMaps.cpp) ----
    QPointF FrameCenterIn(const QString& frame, int card, const QRectF& canvas);
    bool SamePlace(QPointF a, QPointF b) const;
    std::vector<int> Occupants(int mover, QPointF point) const;
    std::vector<QPointF> FrameCenters(const QString& reference, int card);
    void AddTokenFrameName(const QString& frames);
    // The tokens of one copy of a map entry; how many were made.
    int MakeTokensFromMap(const TTableTokenEntry& entry, int width, int height);

    // ---- Play ----
    void CollectStack();
    void DrawFromDeck(int index, bool faceUp);
    void ResetDeck(int index);
    void ShowDescription(int index);

    std::unique_ptr<TTableRunService> m_ownRun;
    TTableRunService* m_run = nullptr;
    TDMData* m_store = nullptr;
    TTableObserver* m_observer = nullptr;
    TDeckTableEntries m_entries;
    int m_cardCount = 0;
    TTableOptions m_options;
    int m_jitter = 0;
    TTableGeometry m_geometry;
    QImage m_background;
    QImage m_canvas;
    QRect m_canvasRect;
    QString m_status;

    std::vector<std::unique_ptr<TTableObject>> m_objects;
    // Ids from the back to the front.
    std::vector<quint64> m_layers;
    quint64 m_nextId = 1;
    // The back pictures of the decks' cards: deck name + card key.
    struct TBackObject {
        TColor Color = 255;
        int BackCard = -1;
    };
    QHash<QString, TBackObject> m_backList; // keys upper-cased
    void AddBack(const QString& key, TColor colour, int backCard);
    const TBackObject* FindBack(const QString& key) const;

    int m_selected = -1;
    std::vector<int> m_stackMembers;
    bool m_leftDrag = false;
    bool m_rightDrag = false;
    bool m_shiftAtDown = false;
    bool m_dragged = false;   // the selection was dragged since the mouse-down
    QPointF m_dragStart;
    QStringList m_tokenFrameNames;
};
