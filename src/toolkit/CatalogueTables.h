// The command catalogue of the script language as constant tables: the
// directives with their parameter templates and flag letters, the inline
// functions, the visual-editor tools, the frame anchor codes and the fixed
// word lists. Nothing writes them at run time.
//
// The arrays are stored from index 0; the accessors below take the numbers
// the rest of the program uses (directive ids 1..192, template ids 0..415,
// function ids 1..87, tool rows 0..40, anchor rows 1..66).
#pragma once

#include "toolkit/VisualToolRows.h"

#include <QStringView>
#include <QtGlobal>

inline constexpr int KeywordCount = 192;
inline constexpr int KeywordSlots = 18;
inline constexpr int ParaDefaultCount = 416;
inline constexpr int FunctionCount = 87;
inline constexpr int FunctionPrefixCount = 65;
inline constexpr int VisualToolCount = kVisualToolRows;
static_assert(VisualToolCount == 41);
inline constexpr int FrameInfoCount = 66;
inline constexpr int HtmlTagCount = 12;
inline constexpr int ColorPairCount = 28;
inline constexpr int BlockKeywordCount = 15;
inline constexpr int BlockOpenerCount = 10;
inline constexpr int BlockMiddleCount = 3;
inline constexpr int BlockCloserCount = 10;
inline constexpr int TipTextCount = 20;

// The template that marks a card-range parameter.
inline constexpr quint16 RangeTemplate = 315;

// One directive.
struct TKeyword {
    QStringView Name;               // upper case
    qint32 MandatoryCount;          // leading templates that must be given
    quint16 Templates[KeywordSlots]; // template ids, used slots first, 0 = unused
    QStringView AllowedCounts;      // allowed parameter counts as a range text; empty: not checked
};

// The flags parameter of one directive.
struct TKeyword_flags {
    QStringView Name;
    qint32 FlagsParam;    // 1-based template slot of the flags, 0 = none
    qint32 FlagsTemplate; // the template in that slot, 0 = none
    QStringView Legend;   // "B) Bold|I) Italic|...", empty when none
};

// One parameter template.
struct TParaDefault {
    qint32 Id;
    qint32 ValueCount; // comma-separated values it stands for (0 only in row 0)
    qint32 Numeric;    // 1 when the values are numbers
    QStringView Defaults[4]; // only the first ValueCount are used
    QStringView Description;
};

// One inline function.
struct TFunction {
    QStringView Name;
    QStringView Syntax; // "[label]=NAME(param{, optional})"
};

// One tool of the visual editor (its row of VisualToolRows.h).
struct TVisualTools {
    QStringView Caption;
    QStringView Directive;
    quint8 PreviewMode; // 0 opaque, 1 key colour, 2 by the font's T flag, 3 by flags T/B, 4 half opacity
    quint8 Rerender;    // 1: rendered again through the engine on every change
    quint8 Geometry;    // 0 none, 1 box, 2 line, 3 line with a box
    quint8 RangeFirst;  // 1: the first parameter is a card range
    qint32 ImageIndex;  // button picture, -1 for none
    QStringView MainText; // caption of the main text field, empty when none
    // ---- A new object from the tool palette ----
    qint32 DefaultWidth;  // per cent of the card; 0 for a tool without a place
    qint32 DefaultHeight;
    const char* DefaultData;     // nullptr for a tool without data
    const char* DefaultTrailing; // the parameters after the place
    // ---- Drawing ----
    TToolStates States;    // the settings objects above it it draws with
    TToolCascade Cascade;  // what is drawn again when it changes
    bool Forced;           // drawn whether or not the card is in its range
    bool DrawsFromItsBox;  // every stroke touches the box it records
    bool Placeholder;      // drawn as a black rectangle while it has no data
    qint32 DefinitionItem; // the item naming the HTML definition it makes; -1 for none
    const char* Picture;   // SVG elements on a 24 x 24 grid; empty for none
};

// One frame anchor code and the family (1-6) it belongs to.
struct TFrameInfo {
    QStringView Code;
    qint32 Group;
};

extern const TKeyword KeywordTable[KeywordCount];
extern const TKeyword_flags KeywordFlagsTable[KeywordCount];
extern const TParaDefault ParaDefaultTable[ParaDefaultCount];
extern const TFunction FunctionTable[FunctionCount];
extern const TVisualTools VisualToolsTable[VisualToolCount];
extern const TFrameInfo FrameInfoTable[FrameInfoCount];

// "AUTOLABEL(" .. "TRIMSTRING(": the inline functions evaluated by the
// function dispatcher; an entry's number is its index + 1.
extern const QStringView FunctionPrefixes[FunctionPrefixCount];
extern const QStringView HtmlTagTable[HtmlTagCount];
// Pair n (1-based) is [2n-2] (background) and [2n-1] (text colour).
extern const QStringView ColorPairTable[2 * ColorPairCount];
extern const QStringView BlockKeywords[BlockKeywordCount];
extern const QStringView BlockOpeners[BlockOpenerCount];
extern const QStringView BlockMiddles[BlockMiddleCount];
extern const QStringView BlockClosers[BlockCloserCount];
// Hint n (1-based) is [n-1].
extern const QStringView TipTexts[TipTextCount];

// Rows by their numbers; outside the range an empty row (no name, no
// templates) or, for templates, the empty template 0.
const TKeyword& KeywordRow(int id);
const TKeyword_flags& KeywordFlagsRow(int id);
const TParaDefault& ParaDefaultRow(int templateId);
const TFunction& FunctionRow(int id);
const TVisualTools& VisualToolRow(int row);
const TFrameInfo& FrameInfoRow(int row);
