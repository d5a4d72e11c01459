// The document builder of HTML texts: font tags turned into styled elements
// (with their margin wrappers, borders, lists and the font delta of
// fitting), the table pass for table-cell tags, and the two style blocks
// every document starts with.
#pragma once

#include "deck/HtmlFontTable.h"

#include <QString>

class TCardRun;

// What one pass of the builder gives besides the document.
struct THtmlBuildResult {
    QString Document;
    bool BelowZero = false;    // a size would have fallen to 0 or below
    bool ImageFactorSet = false;
    double ImageFactor = 1;    // (size - delta) / size of the last size changed
};

// What the builder reads and writes of the deck besides the table.
struct THtmlBuildState {
    THtmlFontTable& Fonts;
    double& BaseFontSize;      // the size a tag of HTMLFONT's K flag takes
    QString Language;          // HTMLLANG
};

THtmlBuildResult ExpandHtmlFontTags(THtmlBuildState state, const QString& text, const QString& mainTag,
                                    bool finalBuild, int layoutWidthPx, double fontDelta);
// The same with the run's tags, base size and language.
THtmlBuildResult ExpandHtmlFontTags(TCardRun& run, const QString& text, const QString& mainTag, bool finalBuild,
                                    int layoutWidthPx, double fontDelta);

// Table-cell tags become td elements with their style (case respected).
// imageFactor is written only when a size changed.
QString ExpandHtmlCellTags(const THtmlFontTable& fonts, const QString& text, double fontDelta,
                           double* imageFactor = nullptr);

// One <style> rule per tr, th and td tag, in table order.
QString HtmlTableStyles(const THtmlFontTable& fonts, double fontDelta);

// The <style> rule for p from the card's font and FONT colour.
QString HtmlParagraphStyle(const TCardRun& run);

// The margin wrapper with the border appended, its width narrowed by
// borderPercent (unless that is "0"); widthBefore and widthAfter get the
// old and the new width declarations when the width changed.
QString MergeHtmlWrapper(const QString& wrapper, const QString& border, const QString& borderPercent,
                         QString* widthBefore, QString* widthAfter);
