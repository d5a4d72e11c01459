// The deck's HTML font tags: what HTMLFONT, HTMLBORDER and HTMLMARGINS wrote
// for each tag name, as the texts the document builder compares and
// concatenates, in order of first definition.
#pragma once

#include <QString>

#include <vector>

class TStringListD;

struct THtmlFontTag {
    QString Name;           // as written in HTMLFONT
    QString Style;          // style="...": "font:" + size + "px " + family, ...
    QString Element;        // "span", or "div" with an alignment
    QString TableTag;       // "1" for tr, th, td
    QString NoResize;       // "1": not resized by fitting (N)
    QString Cell;           // "1": table-cell syntax (T)
    QString KeepDecimals;   // "1": D
    QString Highlight;
    QString Css;
    QString Size;           // the font size as a number text ("." decimal point)
    QString Proportional;   // "1": P
    QString Border;         // HTMLBORDER's CSS
    QString BorderExtent;   // the border's horizontal room in pixels
    QString Wrapper;        // Cell tags: vertical-align, width, height; else the positioning div
    QString MeasureWrapper;
    QString PlainWrapper;
    QString WidthBefore;    // the wrapper's width before the border narrowed it
    QString WidthAfter;
    QString LineHeight;
    QString Margins;
    QString VAlign;         // "0" top or none, "1" centre, "2" bottom
    QString Transform;
    QString TopMarginPx;
    QString BottomMarginPx;
    QString ListKind;       // "U", "O" or empty
};

// The switches of one HTMLFONT definition besides its texts.
struct THtmlFontSwitches {
    bool TableTag = false;
    bool NoResize = false;
    bool Cell = false;
    bool KeepDecimals = false;
    bool Proportional = false;
    bool ListUnordered = false;
    bool ListOrdered = false;
};

// What HTMLMARGINS gives a tag.
struct THtmlFontMargins {
    QString Margins;
    QString Wrapper;
    QString MeasureWrapper;
    QString PlainWrapper;
    QString LineHeight;
    QString VAlign;
    QString Transform;
    QString TopMarginPx;
    QString BottomMarginPx;
};

class THtmlFontTable {
public:
    // Replaces the font columns of the tag of that name (its border and
    // margin columns stay), or appends a new tag without them.
    void Define(const QString& name, const QString& style, const QString& element, const QString& highlight,
                const QString& css, const THtmlFontSwitches& switches, double size);
    // Nothing happens for an unknown name.
    void SetMargins(const QString& name, const THtmlFontMargins& margins);
    void SetBorder(const QString& name, const QString& border, const QString& borderExtent);
    void Delete(const QString& name);
    void Clear() { m_tags.clear(); }

    // The first tag of that name, case ignored; -1 when none.
    int IndexOf(const QString& name) const;
    int Count() const { return int(m_tags.size()); }
    // Empty beyond the table.
    QString Name(int index) const;
    const THtmlFontTag& At(int index) const { return m_tags[size_t(index)]; }
    THtmlFontTag& At(int index) { return m_tags[size_t(index)]; }
    // The Size column; 0 when it is no number.
    double Size(int index) const;
    QString Highlight(int index) const;
    QString Css(int index) const;
    bool IsCell(int index) const;
    bool KeepsDecimals(int index) const;
    // The tag exists and has margins.
    bool HasMargins(const QString& name) const;
    // A tag of that name (blanks around it ignored) keeps to one line.
    bool IsNoWrap(const QString& name) const;
    // delta scaled by the size of tag against that of mainTag, when both
    // exist and mainTag has a size; else delta.
    double ScaleDelta(const QString& mainTag, const QString& tag, double delta) const;

    // The measuring operations over the tags of vertical alignment code:
    // whether one's measuring wrapper occurs in text; text with each such
    // wrapper replaced by the tag's plain one; the top and bottom margins
    // in pixels of the last tag (of any alignment) whose measuring wrapper
    // occurs in text.
    bool HasAlignedWrapper(const QString& text, const QString& code) const;
    QString SwapAlignedWrappers(const QString& text, const QString& code) const;
    int AlignedTopMargin(const QString& text) const;
    int AlignedBottomMargin(const QString& text) const;

private:
    // The wrapper with the width the border left it, less its closing '">'.
    QString adjustedOpening(const THtmlFontTag& tag, const QString& wrapper) const;
    int alignedMargin(const QString& text, bool top) const;

    std::vector<THtmlFontTag> m_tags;
};

// The deck's list of precomputed sizes (kept in its ".precomp" file): key
// texts, each with two numbers (a font delta first). Fitting starts a text
// in the same rectangle from an earlier result.
// Adds the entry only when the key is new: an entry is never replaced.
void StorePrecomputedSize(TStringListD& sizes, const QString& key, double first, double second);
// The entry's index, keys compared without case; -1 when absent.
int FindPrecomputedSize(const TStringListD& sizes, const QString& key);
// The second number for kind 2, the first for any other kind; 0 out of range.
double PrecomputedSizeValue(const TStringListD& sizes, int index, int kind);
