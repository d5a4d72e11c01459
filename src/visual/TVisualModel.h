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
    QString Name;    // upper case, without angle brackets
    TFrameCoo Coords;
    int Line = -1;   // 0-based among the section's lines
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

class TVisualModel {
public:
    explicit TVisualModel(const TVisualCard& card);

    const TVisualCard& Card() const { return m_card; }
    // The labels, the card count or the work size changed (the editor's
    // cards panel, the window's size); the objects' visibility follows.
    void SetCard(const TVisualCard& card);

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
    void SetCurrentCard(int card) { m_currentCard = card; }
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

    // ---- Edits (each one undo step) ----

    // Moves the object by dx, dy script units; false (nothing changes) for
    // an object that has no place of plain numbers.
    bool Move(int id, double dx, double dy);
    // Moves every selected object that can move, as one step.
    bool MoveSelection(double dx, double dy);
    // Gives the object that place (a resize, or a move and a resize): a
    // line's points take the rectangle's corners in their own direction, a
    // signed box keeps the signs of its width and height.
    bool SetRect(int id, const TVisualRect& rect);

    // ---- Undo ----
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < int(m_history.size()); }
    // Takes the last step back (forward); false when there is none.
    bool Undo();
    bool Redo();
    // Some change was made since the section was read.
    bool Modified() const { return m_modified; }

    // ---- Previews ----

    // The build of one card for the editor's preview: that card only, its
    // store kept, no window's progress, STORE off meanwhile.
    static TBuildRequest PreviewRequest(int card);

private:
    // One object's parameters before and after a step.
    struct TChange {
        int Id = 0;
        QStringList Before;
        QStringList After;
    };
    using TStep = std::vector<TChange>;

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
    // Applies a step and drops the steps that could have been redone.
    bool Record(TStep step);
    void Renumber();

    TVisualCard m_card;
    QStringList m_lines;
    std::vector<TVisualObject> m_objects;
    std::vector<TVisualFrame> m_frames;
    // Lines that belong to an object (its kept comments and its directive).
    std::vector<bool> m_objectLine;
    QString m_trailingComments;
    std::vector<int> m_selection;
    std::vector<TStep> m_history;
    int m_done = 0; // steps of the history applied
    int m_nextId = 1;
    int m_currentCard = 1;
    bool m_modified = false;
    bool m_snapPosition = false;
    bool m_snapSize = false;
    TVisualPlacement m_placement;
};
