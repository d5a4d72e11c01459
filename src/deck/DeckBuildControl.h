// What the directive check of a validation puts in force for the build and
// the output: the CANVASWORK range, the COMPARE script, PRINT's choices, the
// highest card the build must cover, whether rich text is drawn, the HTML
// language and the font of PDF form fields.
#pragma once

#include "toolkit/Color.h"

#include <QString>

struct TDeckBuildControl {
    QString CanvasWorkRange;  // CANVASWORK: the canvas is drawn again after these cards
    QString CompareScript;    // COMPARE: the script built beside this one
    bool PrintDuplex = false; // PRINT=DUPLEX, FOLD, COMPARE: only those cards stay in the store's filter
    bool PrintFold = false;
    bool PrintCompare = false;
    int SavedRangeLimit = 0;  // RangeLimit as the validation left it; every build starts from it
    bool UsesRichText = false; // an HTML or RTF directive is drawn
    QString HtmlLanguage;      // HTMLLANG: the lang attribute of every HTML text
    // FONT: the font PDFMODULE writes its form fields with.
    QString FormFontName = QStringLiteral("Arial");
    int FormFontSize = 10;
    TColor FormFontColor = 0;
    TColor FormFontBackColor = 0xFFFFFF;
};
