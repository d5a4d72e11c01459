// One directive line of a VISUAL section as the visual editor edits it: its
// directive and tool, its parameters as written, the fields the editor reads
// from them (range, data, labels, position, trailing parameters, the kept
// comments with the caption and its tags) and the place it takes on the card
// in script units, read through the parameter slot table (x, y, width and
// height, or the two points of a line).
#pragma once

#include "toolkit/Color.h"
#include "toolkit/ParamSlots.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a tool's line gives its place (the tool table's geometry byte).
enum class TVisualGeometry : quint8 {
    None,      // a setting (FONT, BRUSH, ...): no place
    Box,       // x, y, width, height
    Line,      // two points: x, y, x2, y2
    SignedBox, // x, y and a width and height that may be negative
};

// A rectangle in script units (the deck's unit: cm, mm or inch).
struct TVisualRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    // Whether the point lies in it, edges included, whatever the signs of
    // its width and height.
    bool Contains(double x, double y) const;
    friend bool operator==(const TVisualRect&, const TVisualRect&) = default;
};

// The character that joins the kept comment lines of a caption.
inline constexpr QChar kCaptionJoin = QChar(1);

// Which way a line object runs from its first point: 1 right and down, 2
// right and up, 3 left and down, 4 left and up; 0 for other tools.
enum TLineDirection : quint8 { kNoDirection = 0, kRightDown = 1, kRightUp = 2, kLeftDown = 3, kLeftUp = 4 };

struct TVisualObject {
    int Id = 0;              // unique within its model, kept through every edit
    int Directive = 0;       // catalogue id
    int ToolType = 0;        // row of the visual tool table (1..40)
    TVisualGeometry Geometry = TVisualGeometry::None;
    int Line = -1;           // 0-based among the section's lines; -1 for an object added since
    int CommentLines = 0;    // kept comment lines right above Line
    QString Name;            // the directive as the line writes it, before "="
    QStringList Items;       // the parameters as they stand now
    QStringList Written;     // the parameters as the section wrote them
    QString Comment;         // an inline comment with its prefix, kept as written
    bool Edited = false;     // Items differ from Written: the line is written anew
    bool NoEquals = false;   // the line is the directive's name alone
    // The place on the card; none for a setting, or when a position value
    // is no plain number or percentage (a label, braces): such an object
    // takes the place its drawing gives and cannot be moved by hand.
    std::optional<TVisualRect> Rect;

    // ---- What the editor reads from the line ----
    QString Data;            // a data tool's text, file, keys, picture or QR text (a data label's value)
    QString DataLabel;       // "[NAME]" when the data is a label of the deck
    QString RangeLabelValue; // the range label's value
    QString RangeLabel;      // LABELRANGE's label: its value per card decides whether the object shows
    QString Params;          // the items after the position (a setting's items after its range)
    int Index = -1;          // row in the command list
    TColor FillColor = 0;    // what the layer was filled with when made
    QString CardMask;        // "1" or "0" per card (character n is card n)
    QString Caption;         // kept comments first, each followed by kCaptionJoin, then the caption
    QString InlineComment;   // the text after the double comment prefix
    quint8 LineDirection = kNoDirection;
    bool Locked = false;     // the layer ignores the mouse
    QString Group;
    QString RangeValue;      // compared with the range label; empty means "1"
    QString Frame;           // the frame whose reference stands for the position, as the frame list names it; empty for none
    bool IsFrame = false;
    QString RangeText;       // the range as written, kept when a label range, a label or braces
    QString PositionText;    // the position as written, kept when a label or braces are in it
    bool SnapPosition = false;
    bool SnapSize = false;
    bool Resized = false;    // since the object was rendered
    bool Moved = false;
    // The four position items as the drawing reads them (frame references
    // worked out); empty for a setting.
    QStringList Position;
    // The caption and its tags changed since the section was read: the
    // comment lines above the line are written anew.
    bool CaptionEdited = false;
    // The inline comment changed since the section was read.
    bool CommentEdited = false;
    QStringList KeptLines;   // the comment lines above the directive, as written

    // The slot's parameter as written; empty when the line does not give it.
    QString Item(TSlot slot) const;
    // The line: the name, "=", the parameters joined by "," and the comment.
    QString Text() const;

    // The command list's row: "[group]", the caption (the whole one with its
    // kept comments, or only its part after the last kCaptionJoin), then
    // "(locked)", "(snap)" and "(size)" for the switches that are on, each
    // tag left out when the caption holds it already.
    QString RowText(bool wholeCaption) const;
    // Whether the object shows on card n (1-based) by its visibility string.
    bool IsOnCard(int n) const;
    // The string padded with "0" to n characters, character n set.
    void SetOnCard(int n, bool on);
    void AppendCard(bool on) { CardMask += on ? QLatin1Char('1') : QLatin1Char('0'); }
    void DropLastCard() { CardMask.chop(1); }
    // Drawn again, not scaled, when the card shown or its size changes.
    bool RedrawsPerCard() const;
    bool HasDataTool() const;
};
