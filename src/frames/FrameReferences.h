// How frames come into a deck and how script lines reach them: frame
// definition lines, the frame references of directive lines resolved into
// coordinates (with markers and expansion rows for references that select
// several frames), the coordinates COOFRAME and its twins read, and the
// moved and maze frames of the frame functions. The deck and the engine
// call these with their own frame list, expansion table and context; the
// messages come back as texts for the caller to log with its line.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TFrameExpansion.h"
#include "frames/TListFrame.h"

#include <QString>
#include <QStringList>

#include <functional>

inline const QString kFrameDefinitionSyntax =
    QStringLiteral("Invalid frame definition, syntax: <name> = position x, position y, width, height");
inline const QString kFrameDefinitionInIf =
    QStringLiteral("Frame definition not supported between IF/ENDIF directives");
inline const QString kFrameDefinitionInSelect =
    QStringLiteral("Frame definition not supported between SELECT/ENDSELECT directives");

// ---- Definitions ----

// A script line "<name> = x, y, w, h": the left part (before the first
// "=") holds "<" and ">" and no "%". "</name> = ..." redefines the first
// frame of the name instead of adding one (allowDuplicate off).
struct TFrameDefinitionLine {
    bool IsDefinition = false;
    QString NameText; // the left part, "</" made "<"
    QString Coords;   // the right part
    bool AllowDuplicate = true;
};
TFrameDefinitionLine SplitFrameDefinitionLine(const QString& line);

// The name between the first "<" and the first ">" of nameText, and the
// four (trimmed) coordinates and optional tag (as written) of a
// quote-aware comma list; not Valid when either is missing or the list
// has other than 4 or 5 items (kFrameDefinitionSyntax).
struct TFrameDefinition {
    bool Valid = false;
    QString Name;
    QString X, Y, W, H;
    bool HasTag = false;
    QString Tag;
};
TFrameDefinition ParseFrameDefinition(const QString& nameText, const QString& coords);

// ---- References in lines ----

// One reference resolved: a single frame gives its coordinates; several
// give a marker (the first frame's coordinates, or with an expression its
// position and " 000 " sizes) and expansion rows for the others (every
// one with an expression). Empty when the reference selects nothing.
QString ResolveFrameRef(TListFrame& frames, const QString& reference, const QString& expression,
                        TFrameExpansion& table, const TFrameContext& context);

struct TFrameLineResult {
    QString Line;
    QString Error; // the message of the reference that stopped the line; empty when all went well
};
// Every "<...>" of a line outside double quotes that names frames, replaced
// by its coordinates. "<>" and references that select no frame (HTML
// tags, text) stay as written; "<0~...>" and "<0!...>" become a point far
// outside the card. An unknown anchor code or a wrong number of items
// stops the line with the reference kept; a reference that evaluates to
// nothing is replaced by nothing and stops the line.
TFrameLineResult ResolveFrameReferences(const QString& line, TListFrame& frames, TFrameExpansion& table,
                                        const TFrameContext& context);

// ---- Coordinates on request ----

// The n-th result (1-based) of the reference; with wrap n counts round the
// results. Beyond them, coordinates outside the card: "-10,-10" for a
// point anchor, six of them for a triangle, else four.
QString GetFrameCoords(TListFrame& frames, int n, const QString& reference, bool wrap,
                       const TFrameContext& context);

// ---- Frames made from other frames ----

// What moving a frame needs of the deck: an expression's value, and the
// card units of a position or size given in per cent of the card.
struct TFrameMeasures {
    std::function<double(const QString&)> Evaluate;
    std::function<double(const QString&)> ParseX;
    std::function<double(const QString&)> ParseY;
};
// The value rounded (half to even) to 8 decimals, in the standard form.
QString EightDecimalsText(double value);

// "x,y,w,h" of the frame moved by the offsets and changed by the flag: S
// sizes changed, C the same about the centre, F a new size about the
// centre, H, V, M mirrored about x = change, y = change or both, R turned
// by angle degrees about (change x, change y), N unchanged; any other flag
// keeps the position with size 0. Values rounded to 8 decimals. Coordinates
// that are not four items give an empty text and kFrameDefinitionSyntax.
QString TransformFrameCoords(const QString& coords, const QString& xOffset, const QString& yOffset,
                             const QString& flag, const QString& horizChange, const QString& vertChange,
                             double angle, const TFrameMeasures& measures, QString* error = nullptr);

// A maze of columns x rows cells as its list of walls ("x,y,w,h" texts):
// the top walls of row 1, then per row its columns + 1 upright walls and its
// bottom walls. The frame between the four walls of cell (column, row),
// both from 1, and the frame of one wall (side 1 top, 2 right, 3 bottom,
// 4 left); empty when the column lies outside the maze or a wall is
// missing.
QString MazeCellCoords(const QStringList& walls, int columns, int column, int row);
QString MazeWallCoords(const QStringList& walls, int columns, int column, int row, int side);
