// The visual model: the lines of one VISUAL section as objects, the
// selection, and the edits the visual editor makes with the mouse (moves and
// resizes), each rewriting its object's line through the parameter slot
// table and kept as one step of the undo history. No window: the editor's
// windows show and drive it, tests drive it the same way.
//
// Lines that are no object of a tool (comments, frame lines, blank lines)
// and objects that were not edited come back as they were read; an edited
// object's line is written as its name, "=" and its parameters joined by
// ",", with its inline comment. A position value keeps its form: written in
// percent of the card when it was a percentage, else in script units.
#pragma once

#include "engine/TBuildRequest.h"
#include "visual/TVisualObject.h"

#include <QStringList>

#include <vector>

class TDeckScript;

// The card the section is placed on.
struct TVisualCard {
    double Width = 0;  // script units
    double Height = 0;
    // A line's inline comment begins with it (the comment character twice).
    QString InlineComment = QStringLiteral(";;");
};

// The card of a validated script: its size in the script's unit and its
// comment character.
TVisualCard VisualCardOf(const TDeckScript& script);

class TVisualModel {
public:
    explicit TVisualModel(const TVisualCard& card);

    // Reads the inner lines of a section (between VISUAL and ENDVISUAL);
    // the selection and the undo history start empty.
    void Load(const QStringList& lines);
    // The section's lines as they stand now.
    QStringList Lines() const;

    const std::vector<TVisualObject>& Objects() const { return m_objects; }
    // The object of that id; nullptr for none.
    const TVisualObject* Object(int id) const;
    // The object whose place holds the point (script units), the last one
    // of the section (drawn on top) first; 0 for none.
    int ObjectAt(double x, double y) const;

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
    // Some step was made since the section was read.
    bool Modified() const { return !m_history.empty(); }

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
    // The object's parameters with its place set to rect; false when it has
    // no place of plain numbers.
    bool ItemsForRect(const TVisualObject& object, const TVisualRect& rect, QStringList& items) const;
    void SetItems(TVisualObject& object, const QStringList& items);
    std::optional<TVisualRect> ReadRect(const TVisualObject& object) const;
    // Applies a step and drops the steps that could have been redone.
    bool Record(TStep step);

    TVisualCard m_card;
    QStringList m_lines;
    std::vector<TVisualObject> m_objects;
    std::vector<int> m_selection;
    std::vector<TStep> m_history;
    int m_done = 0; // steps of the history applied
    int m_nextId = 1;
};
