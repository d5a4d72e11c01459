// The small text rules of a VISUAL section's lines: the tool groups, items
// joined across parentheses, a line's direction, the data label's range
// form, LABELRANGE's arguments, frame references worked out, labels turned
// into card expressions, the visibility of a range over the cards, the
// numbers of positions (per cent, exact fractions, grid steps) and where
// the next new object goes.
#pragma once

#include "toolkit/VisualToolRows.h"
#include "visual/TVisualObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TFrameCoo;

// ---- Tools ----

// The row of a directive's tool (2..40); 0 when it is no tool.
int VisualToolRowOf(const QString& directive);
TVisualGeometry VisualToolGeometry(int row);
// A data item before the position: HTMLFILE, HTMLTEXT, ICONS, IMAGE,
// QRCODE, RTFFILE, RTFTEXT, SYMBOL, TEXT, TEXTFONT, VECTOR.
bool IsDataTool(int row);
// No place: BRUSH, EDGE, FONT, ... (geometry 0).
bool IsStateTool(int row);
// The first parameter is a card range.
bool ToolHasRange(int row);

// ---- Items ----

// Item position, while it holds "(" but no ")", joined with the next one
// (directly when that is ")", else with ","); the later items move up.
void JoinParenItems(QStringList& items, int position);
// The direction of the four items from first: as two points (x1, y1, x2,
// y2) or as a box with a signed width and height; "%" and "." read, text
// that is no number 0.
quint8 LineDirectionOf(const QStringList& items, int first, bool asPoints);
// The range form a data label is saved with: "1-{(" ... ")}".
bool IsLabelCountRange(const QString& text);
// Everything up to the first ")}" (and a double quote right after it)
// replaced by range.
QString ReplaceLabelCountRange(const QString& parameters, const QString& range);
// LABELRANGE(name,value): the name and the value, trimmed.
void LabelRangeArgs(const QString& text, QString& name, QString& value);
// The text from "LABELRANGE(" to the first ")" after it replaced by range.
QString ReplaceLabelRange(const QString& parameters, const QString& range);
// Every "<NAME>" of a frame of the list (in any case) replaced by its
// coordinates; frame becomes the name of the last frame that matched, as
// the list spells it (else it is left as it was).
struct TNamedFrame {
    QString Name; // without angle brackets, as the section gives it
    const TFrameCoo* Coords = nullptr;
};
QString ExpandFrameRefs(const QString& parameters, const std::vector<TNamedFrame>& frames, QString& frame);
// Every label name of the list ("[NAME]", any case) in text replaced by the
// card expression "{NAME?}".
QString LabelsToExpressions(const QString& text, const QStringList& labelNames);
// "1" or "0" per card 1..cardCount by whether the range (its braces worked
// out by expand, when given) holds it.
QString RangeToVisibility(const QString& range, int cardCount,
                          const std::function<QString(const QString&)>& expand = {});
// The cards whose character of the visibility string is "1" as a compact
// range ("-1" when there is none).
QString VisibilityToRange(const QString& mask);

// ---- Numbers of positions ----

// "{a/b}": an exact fraction as the section writes positions.
bool ReadExactFraction(QStringView text, double& value);
// A position item in per cent of the card ("12.5%", "{55/3}%") or "0".
bool ReadPercentItem(const QString& item, double& percent);

// A distance of work pixels on a card side of workSide pixels as the
// section writes it, in per cent of the side scaled by originPercent: a
// number with at most two decimals and "%", else the exact fraction
// "{t/w}%"; with snap, the nearest multiple of one of steps grid steps (a
// size of 0 becomes one step), with more than two decimals written as the
// number of steps over the steps ("{100/3}%").
QString FormatPosition(double distance, double workSide, double steps, bool snap, bool isSize,
                       double originPercent = 100);

// ---- Placement of new objects ----

// Where the tool palette puts new objects: left to right in rows, each
// row as high as its first object, in whole per cent of the card.
class TVisualPlacement {
public:
    // "x%,y%,w%,h%" of the next object w x h per cent in size; the whole
    // card once the rows have run past its bottom.
    QString NextPlacement(int width, int height);
    void Reset() { m_x = m_y = m_rowBottom = 0; }

private:
    int m_x = 0;
    int m_y = 0;
    int m_rowBottom = 0;
};
