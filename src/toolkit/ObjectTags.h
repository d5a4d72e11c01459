// The name texts of the visual editor's objects, which carry the object's
// group and three switches as tags: "[Front]Title(locked)(snap)" is the
// object Title of the group Front, locked and snapping. Also the small
// rewrites of parameter lists for placeholder objects.
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>

// Remove every "(locked)" ("(snap)", "(size)") from text; true when there was one.
bool TakeLockedTag(QString& text);
bool TakeSnapTag(QString& text);
bool TakeSizeTag(QString& text);
// When text starts with "[" and holds a "]": the group between them, with
// every "[group]" removed from text; otherwise empty and text unchanged.
QString TakeBracketTag(QString& text);
// The text between the first "[" and the first "]" after it; empty unless both are there.
QString BracketContent(const QString& text);
// The tag for a switch that is on and not yet in text; empty otherwise.
QString LockedTagFor(const QString& text, bool on);
QString SnapTagFor(const QString& text, bool on);
QString SizeTagFor(const QString& text, bool on);
// "[group]", empty for an empty group.
QString BracketTagFor(const QString& group);

struct TObjectTags {
    QString Group;
    QString Name;
    bool Locked = false;
    bool Snap = false;
    bool Size = false;
};
TObjectTags ReadObjectTags(const QString& text);
// Of a name holding the character #1 only the part after its last #1 is
// written, unless wholeName is set.
QString WriteObjectTags(const TObjectTags& tags, bool wholeName = false);

// Items first..last (0-based; -1 means the first or the last item) joined by
// ","; empty for an empty range.
QString JoinItems(const TStringListD& list, int first, int last);
// As JoinItems, but empty unless one of the joined items is a label in
// brackets or an expression in braces.
QString JoinItemsIfLabels(const TStringListD& list, int first, int last);
// The RECTANGLE parameters (range, position and size, black) that stand in
// for an object that cannot be drawn: items 1, 3, 4, 5 and 6 of the list.
QString PlaceholderRectParams(const QString& params);
// The list with its third and fourth items (the size) replaced by " 000 ".
QString BlankSizeParams(const QString& list);
// " 000 " occurs exactly twice, as BlankSizeParams writes it.
bool HasBlankSizeMark(const QString& text);
