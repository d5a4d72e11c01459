// The visual model: the lines of one VISUAL section as frames and objects,
// the selection, and the edits the visual editor makes (new objects from the
// tool palette, moves and resizes), each rewriting its object's line and
// the moves and resizes kept as steps of the undo history. No window: the
// editor's windows show and drive it, tests drive it the same way.
//
// Reading. Every directive line of a tool becomes an object, in section
// order (the command list), with the comment lines right above it as its
// caption and tags ("[group]", "(locked)", "(snap)", "(size)") and the text
// after the double comment prefix as its inline comment; every frame line
// "<NAME>=x,y,w,h" a frame, whose references "<NAME>" in the lines below it
// stand for its coordinates. From a line's items the object takes its
// range (a LABELRANGE, a label, braces kept as written), its data (a data
// label's value), its position and its trailing parameters.
//
// Writing. Lines that are no object or frame (blank lines, stray comments,
// unknown directives) and objects that were not edited come back as they
// were read, byte for byte, in the command list's order. A move or a resize
// rewrites the position values only, each in its own form: script units
// stay units, a percentage follows the per-cent rules (two decimals at
// most, else an exact fraction in braces, or whole grid steps when the
// object snaps). A new object's line is written by VisualObjectToLine.
#pragma once

#include "engine/TBuildRequest.h"
#include "visual/TFrameCoo.h"
#include "visual/TVisualObject.h"
#include "visual/VisualLineText.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class TCardRun;
class TDeck;
class TDeckScript;

// The card the section is placed on and what the editor knows of the deck.
struct TVisualCard {
    double Width = 0;  // script units
    double Height = 0;
    // A line's inline comment begins with it (the comment character twice).
    QString InlineComment = QStringLiteral(";;");
    // A comment line begins with it.
    QString CommentPrefix = QStringLiteral(";");
    // The card layer in work pixels; 0 for 100 pixels a script unit.
    double WorkWidth = 0;
    double WorkHeight = 0;
    int CardCount = 1;
    // The grid: steps across and down; ORIGIN's percentages.
    double HSteps = 100;
    double VSteps = 100;
    double OriginPercentX = 100;
    double OriginPercentY = 100;
    // The card count comes from a loaded card store or from linked data:
    // a range of every card is left empty.
    bool OmitFullRange = false;
    // The deck's labels ("[NAME]") and their values, position by position.
    QStringList LabelNames;
    QStringList LabelValues;
    // Works out braces and conditions for the current card; none in tests
    // of the text alone.
    TCardRun* Run = nullptr;

    double WorkPixelsX() const { return WorkWidth > 0 ? WorkWidth : Width * 100; }
    double WorkPixelsY() const { return WorkHeight > 0 ? WorkHeight : Height * 100; }
    // "1-" and the card count.
    QString FullRange() const { return QStringLiteral("1-") + QString::number(CardCount); }
};

// The card of a validated script: its size in the script's unit, its
// comment characters, card count, ORIGIN percentages and labels.
TVisualCard VisualCardOf(const TDeckScript& script);
TVisualCard VisualCardOf(TDeck& deck);

// A frame line of the section.
struct TVisualFrame {
    QString Name;    // as the script gives it, without angle brackets; references match it in any case
    TFrameCoo Coords;
    int Line = -1;   // 0-based among the section's lines; -1 for a frame added since
    bool Edited = false;  // moved or renamed: its line is written anew
    bool Deleted = false; // kept in the list so that other frames keep their index
};

// How a command aligns or distributes the members of a group.
enum class TGroupAlign { Top, Right, Bottom, Left, CenterH, CenterV, DistributeH, DistributeV };

// What a change of a check mark in the command list did.
enum class TCheckResult {
    MarkOnly,        // a tool without a range: only the mark changes
    LabelRange,      // kept: a label (or braces) in the range decides
    LabelRangeCall,  // kept: a LABELRANGE call decides
    Changed,         // the visibility string changed for the card
};
inline constexpr const char* kRangeByLabelMessage = "There is a label that defines if a directive is visible or not.";
inline constexpr const char* kRangeByLabelRangeMessage
    = "There is a LABELRANGE function that defines if a directive is visible or not.";

// The answers of the object properties dialog.
struct TVisualProperties {
    QString Comment; // the caption without the kept comment lines before it
    QString Inline;
    bool Locked = false;
    QString Group;
    bool SnapPosition = false;
    bool SnapSize = false;
};

// How VisualObjectToLine writes a line.
struct TVisualLineFlags {
    bool WithName = true;             // "NAME=" first
    bool ForDrawing = false;          // labels worked out for the card shown, ranges in full
    bool WithRangeValue = true;       // LABELRANGE's value too
    bool OmitFullRange = false;       // a range of every card left empty
    bool CoordsInsteadOfFrame = false;
    bool WithInlineComment = true;
    // The position as the object's items hold it (units stay units), not
    // worked out of its rectangle.
    bool OwnPosition = false;
};

// What a view of the model hears after each edit.
class TVisualObserver {
public:
    virtual ~TVisualObserver() = default;
    // The objects moved, resized or rewritten: their layers and rows follow.
    virtual void ObjectsChanged(const std::vector<int>& ids) = 0;
    // Objects added, removed or put in another order.
    virtual void RowsChanged() = 0;
    // The card count or the card shown changed.
    virtual void CardsChanged() = 0;
    // A frame was added, renamed, moved or deleted.
    virtual void FramesChanged() = 0;
};

class TVisualModel {
public:
    explicit TVisualModel(const TVisualCard& card);

    const TVisualCard& Card() const { return m_card; }
    // The labels, the card count or the work size changed (the editor's
    // cards panel, the window's size); the objects' visibility follows.
    void SetCard(const TVisualCard& card);
    // The view told of each change; none (nullptr) by default.
    void SetObserver(TVisualObserver* observer) { m_observer = observer; }

    // Reads the inner lines of a section (between VISUAL and ENDVISUAL);
    // the selection and the undo history start empty.
    void Load(const QStringList& lines);
    // The section's lines as they stand now.
    QStringList Lines() const;
    // The same as one text, each line followed by "\n".
    QString SaveVisualSection() const;

    const std::vector<TVisualObject>& Objects() const { return m_objects; }
    const std::vector<TVisualFrame>& Frames() const { return m_frames; }
    // The comment lines after the last directive, without their comment
    // character, joined by kCaptionJoin.
    const QString& TrailingComments() const { return m_trailingComments; }
    // The object of that id; nullptr for none.
    const TVisualObject* Object(int id) const;
    // The object whose place holds the point (script units), the last one
    // of the section (drawn on top) first; 0 for none.
    int ObjectAt(double x, double y) const;

    // ---- Cards ----
    int CurrentCard() const { return m_currentCard; }
    int CardCount() const { return m_card.CardCount; }
    // Kept between 1 and the card count.
    void SetCurrentCard(int card);
    // Whether the object shows on the card: by its range label's value for
    // the card (compared with its range value, or tested as a condition)
    // or by its visibility string.
    bool ShownOnCard(const TVisualObject& object, int card) const;

    // ---- Lines ----

    // The object's line by the flags (see TVisualLineFlags).
    QString VisualObjectToLine(const TVisualObject& object, const TVisualLineFlags& flags) const;
    // The parameters an object is drawn from for the card shown: its own
    // position, the full range, labels as card expressions.
    QString DrawingParameters(const TVisualObject& object) const;
    // The rectangle the drawing gave an object whose parameters give none
    // (script units).
    void SetDrawnRect(int id, const TVisualRect& rect);

    // ---- New objects ----

    // "Snap grid" and "Size grid": the switches a new object takes.
    void SetSnapDefaults(bool position, bool size);
    // Adds the tool's default object after the last one (the position the
    // next free place of the placement, the range every card); its id, 0
    // for a row that is no tool. The section counts as modified.
    int AddToolObject(int toolRow);
    TVisualPlacement& Placement() { return m_placement; }

    // ---- Selection ----
    void Select(int id);
    void AddToSelection(int id);
    void ClearSelection() { m_selection.clear(); }
    const std::vector<int>& Selection() const { return m_selection; }
    bool IsSelected(int id) const;
    // The first selected object; 0 for none.
    int Selected() const { return m_selection.empty() ? 0 : m_selection.front(); }
    // The frame whose layer is selected (the frames tab); -1 for none.
    // Selecting a frame drops the objects' selection and the reverse.
    int SelectedFrame() const { return m_selectedFrame; }
    void SelectFrame(int index);

    // ---- Places in work pixels (the card layer's, its corner at 0,0) ----

    // The object's place; none for a setting or an object without a place.
    std::optional<TVisualRect> WorkRect(int id) const;
    // Gives the object that place, no undo step. An object tied to a frame
    // moves its frame when updateFrame is set (the frame takes the place in
    // whole per cent and every object tied to it follows); otherwise only
    // its shown place changes, its line keeps naming the frame.
    bool PlaceWork(int id, const TVisualRect& rect, bool updateFrame);
    // The grid's cell in work pixels.
    double CellWidth() const;
    double CellHeight() const;

    // ---- The mouse: a drag session ----

    // A press on the object: it is selected and one undo step records it
    // with everything the drag may move (its unlocked group mates, its frame
    // and the objects tied to the frame). False for no object, a locked one
    // or one without a place.
    bool BeginDrag(int id);
    // A press on a frame's layer (the frames tab): the same for the frame
    // and the objects tied to it.
    bool BeginFrameDrag(int index);
    bool Dragging() const { return m_drag.Active; }
    // One move of the pressed layer (the selection frame's callback): the
    // proposed place sized to the grid when sizeGrid (the "Size grid" box or
    // its "Always"), made a square with shift; on a move the group mates
    // shifted with it; the object placed, its frame and frame mates
    // following. sizeBox is the state of "Size grid", which the object and
    // its mates take as their size switch. The place taken.
    TVisualRect DragTo(TVisualRect proposed, bool move, bool shift, bool sizeGrid, bool sizeBox);
    // The release: snapped to the grid (with its group and frame mates) when
    // its snap switch or alwaysSnap is on, else the snap switches of it and
    // its mates cleared. True when the object is to be drawn anew (it was
    // resized and is drawn per card).
    bool EndDrag(bool alwaysSnap);
    // One work pixel up (1), right (2), down (3) or left (4), the group
    // mates and the frame following; no snap. Nudges of one object without
    // a pause of kNudgePause milliseconds between them are one undo step.
    bool Nudge(int id, int direction);
    static constexpr qint64 kNudgePause = 1000;
    // The clock of the nudges' pauses (milliseconds); a steady clock by
    // default.
    void SetClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // "Sn" and "Si": the place (or the size) of the selected object's group
    // snapped, or of every ungrouped object, or of all with no selection;
    // one undo step.
    void SnapObjectsToGrid(int selectedId, bool positions);
    // The objects an edit moved or changed (to draw again), the last edit's.
    const std::vector<int>& Touched() const { return m_touched; }

    // ---- Undo (the editor's linear history) ----

    // Records the object's state as a step (the redo steps are dropped);
    // rerender: undoing it draws the object again. False without object.
    bool PushUndo(int id, bool rerender);
    // "Modify object": a step of the object before the wizard changes it;
    // while it lasts, an HTML font, image or key the wizard renames leaves
    // its old name's definition out of what the editor draws.
    void BeginModify(int id);
    void EndModify() { m_modifying = 0; }
    // The HTML definitions renamed away (tool row, old name).
    const std::vector<std::pair<int, QString>>& DroppedDefinitions() const { return m_droppedDefinitions; }
    // The step at the index exchanged with the object's state; false (a
    // beep) when there is none.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_undoIndex >= 0 && m_undoIndex < int(m_history.size()); }
    bool CanRedo() const { return m_undoIndex < int(m_history.size()) - 1; }
    int UndoCount() const { return int(m_history.size()); }
    // Each step's description: the row text and its place.
    QStringList UndoDescriptions() const;
    // Some change was made since the section was read.
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }

    // ---- Edits that are one undo step each (tests, scripts of edits) ----

    // Moves the object by dx, dy script units; false (nothing changes) for
    // an object that has no place of plain numbers.
    bool Move(int id, double dx, double dy);
    // Moves every selected object that can move, as one step.
    bool MoveSelection(double dx, double dy);
    // Gives the object that place (a resize, or a move and a resize): a
    // line's points take the rectangle's corners in their own direction, a
    // signed box keeps the signs of its width and height.
    bool SetRect(int id, const TVisualRect& rect);

    // ---- Object commands ----

    // The row moved to another row; the objects are renumbered.
    bool MoveRow(int from, int to);
    // The object leaves the section with its undo steps.
    bool DeleteObject(int id);
    // A copy after the last row: its line as the object's, a data tool's
    // label-count range "1-{(NAME)}" written as every card; the tool's
    // caption, no group, unlocked, the snap switches of the boxes. Its id.
    int DuplicateObject(int id);
    // Duplicates every object of the object's group (or every ungrouped
    // object) present now, in row order; the copies' ids.
    std::vector<int> DuplicateGroup(int id);
    // Locks or unlocks an object with a place given by numbers.
    bool SetLocked(int id, bool locked);
    // "TL" ... "BR", "Cx", "xC": moved against the card's edges (Align) or
    // stretched to them (Extend); one undo step, the frame left alone;
    // false for a locked object.
    bool AlignToCard(int id, const QString& caption);
    bool ExtendToCard(int id, const QString& caption);
    // The parameters after the directive's "=" as the directive wizard
    // wrote them: the object read anew from them.
    bool SetParameters(int id, const QString& parameters);

    // ---- Groups ----

    // The group names in use, sorted without regard to case.
    QStringList GroupNames() const;
    bool SetGroup(int id, const QString& group);
    // The next group name of the list (none after the last, the first
    // for an ungrouped object).
    bool CycleGroup(int id);
    // In the named group or out of it.
    bool ToggleGroup(int id, const QString& name);
    // Every object with a place into the group, or, when all were in it,
    // all out of their groups.
    void ToggleGroupAll(const QString& name);
    // Aligns or distributes the unlocked members of the object's group, as
    // one undo step; false for an ungrouped object.
    bool AlignGroup(int id, TGroupAlign how);

    // ---- Cards and check marks ----

    // n cards more (every object shown on them) or the last card removed;
    // the ranges follow. DeleteCard is false with one card left.
    void AddCards(int n);
    bool DeleteCard();
    // The object's mark on the card set by hand.
    TCheckResult SetCheck(int id, int card, bool on);
    // Every object's mark on the card.
    void SetAllChecks(int card, bool on);

    // ---- Labels, ranges and frames of an object ----

    // The data from a label of the deck ("[NAME]"); cards are added when
    // the label has more items than there are cards. False for no label.
    bool SetDataLabel(int id, const QString& label);
    bool ClearDataLabel(int id);
    bool SetRangeLabel(int id, const QString& label);
    bool SetRangeValue(int id, const QString& value);
    bool ClearRangeLabel(int id);
    // Tied to the frame of that name (the object takes its place) or
    // untied (the object keeps its place).
    bool SetObjectFrame(int id, const QString& frame);
    bool ClearObjectFrame(int id);

    // ---- Frames ----

    // The frame's index by its name (any case), -1 for none.
    // The frame the object is tied to; -1 for none.
    int FrameOf(const TVisualObject& object) const { return object.Frame.isEmpty() ? -1 : FindFrame(object.Frame); }
    int FindFrame(const QString& name) const;
    // "FRAME" and the smallest number not taken.
    QString NewFrameName() const;
    // A frame over the whole card; its index.
    int AddFrame();
    bool RenameFrame(int index, const QString& name);
    // The frame leaves the section; the objects tied to it keep its place.
    bool DeleteFrame(int index);
    // The frame's place in work pixels; moving it moves its objects.
    TVisualRect FrameWorkRect(int index) const;
    bool PlaceFrameWork(int index, const TVisualRect& rect);
    // The group parts ("G" of "G/NAME") of the frames, sorted.
    QStringList FrameGroups() const;
    // The frames of group G; with changeObjects every object tied to a
    // frame "X/NAME" is tied to "G/NAME" instead.
    std::vector<int> ChooseFrameGroup(const QString& group, bool changeObjects);

    // ---- Properties ----

    bool SetProperties(int id, const TVisualProperties& properties);
    // "Snap grid" (position) or "Size grid" clicked for the object.
    bool SetSnap(int id, bool position, bool on);
    // The caption's part the dialog edits (after the last kept comment).
    static QString CaptionComment(const QString& caption);

    // ---- Previews ----

    // The build of one card for the editor's preview: that card only, its
    // store kept, no window's progress, STORE off meanwhile.
    static TBuildRequest PreviewRequest(int card);

private:
    // One object's state in an undo step: its parameters and, for an
    // object tied to a frame, the frame's place.
    struct TUndoEntry {
        int Id = 0;
        QStringList Items;
        int Frame = -1;
        TFrameCoo Coords;
    };
    struct TUndoStep {
        std::vector<TUndoEntry> Entries;
        bool Rerender = false;
        QString Description;
    };

    TVisualObject* Find(int id);
    bool IsComment(const QString& line) const;
    // The kept comment lines above line (comment lines up to a blank line).
    QStringList CommentsAbove(int line) const;
    // The fields of the object worked out of its name and items.
    void ReadFields(TVisualObject& object) const;
    // Caption, group and switches from the kept comments.
    void ReadCaption(TVisualObject& object, const QStringList& kept) const;
    std::vector<TNamedFrame> NamedFrames(int upToLine) const;
    // The object's parameters with its place set to rect; false when it has
    // no place of plain numbers.
    bool ItemsForRect(const TVisualObject& object, const TVisualRect& rect, QStringList& items) const;
    void SetItems(TVisualObject& object, const QStringList& items);
    std::optional<TVisualRect> ReadRect(const TVisualObject& object) const;
    // A position value in the form of the item it replaces.
    QString WriteValue(double value, const QString& was, bool horizontal, bool snap, bool isSize) const;
    // The comment lines an object is written with.
    QStringList CaptionLines(const TVisualObject& object) const;
    QStringList ObjectLines(const TVisualObject& object) const;
    TUndoEntry Snapshot(const TVisualObject& object) const;
    // Drops the redo steps and appends the step.
    void AppendStep(TUndoStep step);
    void Exchange(TUndoStep& step);
    // A step of the objects' states as they are now.
    TUndoStep StepOf(const std::vector<int>& ids, const QString& description) const;
    // The objects an edit changed told to the observer.
    void NotifyTouched();
    void NotifyRows();
    void NotifyCards();
    void NotifyFrames();
    void Renumber();
    // The object read anew from its fields (the line VisualObjectToLine
    // writes, its own position kept).
    void Rewrite(TVisualObject& object, bool ownPosition = true);
    // The range item set from the visibility string.
    void SetRangeFromMask(TVisualObject& object);
    // Every range written from its visibility string (the cards changed).
    void RangesFollowMasks();
    // The change made to the object (false: refused) and its line written
    // anew from its fields.
    bool ChangeObject(int id, const std::function<bool(TVisualObject&)>& change, bool ownPosition = true);
    void MarkCaption(TVisualObject& object) { object.CaptionEdited = true; }
    // Every object tied to the frame read anew.
    void FollowFrame(int index);
    void FrameFromWork(int index, const TVisualRect& rect);
    std::vector<int> GroupMates(const TVisualObject& object) const;
    std::vector<int> FrameMates(const TVisualObject& object) const;
    // The object, its group mates and the other objects of its frame: what
    // a move of it takes along, each once.
    std::vector<int> MovedWith(const TVisualObject& object) const;
    // Shifted by dx, dy work pixels, each edge rounded to a whole pixel.
    void ShiftWork(int id, double dx, double dy);
    bool HasLayer(const TVisualObject& object) const { return object.Geometry != TVisualGeometry::None; }
    void Touch(int id);
    TVisualRect ToWork(const TVisualRect& units) const;
    TVisualRect ToUnits(const TVisualRect& work) const;
    QString FrameLine(const TVisualFrame& frame) const;

    // The press being dragged: the object (or frame), its place at the last
    // move.
    struct TDrag {
        bool Active = false;
        int Id = 0;
        int Frame = -1;
        TVisualRect Old;
        std::vector<int> Moved;
    };
    // The nudges of one object without a pause: the step they share.
    struct TNudgeRun {
        int Id = 0;
        int Step = -1;
        qint64 Last = 0;
    };

    TVisualCard m_card;
    TVisualObserver* m_observer = nullptr;
    TDrag m_drag;
    TNudgeRun m_nudges;
    std::function<qint64()> m_clock;
    int m_selectedFrame = -1;
    int m_modifying = 0;
    QString m_modifiedName;
    std::vector<std::pair<int, QString>> m_droppedDefinitions;
    QStringList m_lines;
    std::vector<TVisualObject> m_objects;
    std::vector<TVisualFrame> m_frames;
    // Lines that belong to an object (its kept comments and its directive).
    std::vector<bool> m_objectLine;
    QString m_trailingComments;
    std::vector<int> m_selection;
    std::vector<TUndoStep> m_history;
    int m_undoIndex = -1; // the last step applied
    std::vector<int> m_touched;
    int m_nextId = 1;
    int m_currentCard = 1;
    bool m_modified = false;
    bool m_snapPosition = false;
    bool m_snapSize = false;
    TVisualPlacement m_placement;
};
