// The deck as a whole: the state of the script file and its windows, and the
// deck-level settings that CARDS, CARDSIZE, CANVASSIZE, DPI, ZOOM, UNIT,
// ORIGIN, PAGE, MARGINS, GAP, BORDER, FOLD, DEPTH, EXPRESSION and RENDER put
// in force. Lengths are centimetres unless a field says otherwise.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TStringListD.h"

#include <QString>
#include <QtGlobal>

#include <array>

class QObject;

struct TDeckFileState {
    QString FileName;        // setter: TDeck::SetFileName
    QString Folder;          // put in front of relative file names
    QString ZipFolder;       // where a zip project was unpacked
    QString LinesTempFile;   // copy of the working lines after a validation
    int RangeStart = 1;      // the build range
    int RangeEnd = 1;
    QString RenderRange;     // RENDER's range; empty: none
    bool RenderActive = false;
    int LinkedRowCount = 0;
    int LastLinkedRowCount = 0;
    bool UseTemp = false;    // setting usetemp
    bool DpiLow = false;     // setting dpi_low
};

// The deck's editor tab and the main window's panels for it: never part of
// a build thread's copy.
struct TDeckWindowState {
    QObject* Editor = nullptr;   // the tab's script editor; not owned
    QObject* TabSheet = nullptr; // the editor tab; not owned
    bool Modified = false;   // setter: TDeck::SetModified
    bool SaveEnabled = false;
    bool ShowPreview = false;
    bool ShowCanvas = false;
    bool ShowLog = false;
    QString StatusText;
    bool GuiAttached = true; // belongs to an editor tab of the main window
    int SelectedTag = 0;     // the card "Card flip" started from; 0 none
    int ActiveVersion = -1;  // the ticked row of the linked data's version list; -1 none
    // What the window sets for the validation and build of the deck shown:
    bool Validated = false;  // setter: TDeck::SetValidated
    int UserRangeStart = 0;  // the main window's Start and End boxes; 0: all
    int UserRangeEnd = 0;
    bool StoreLoaded = false; // the card store was loaded from a file: the build draws on its cards
    bool SectionLoopRunning = false; // the sections window cycles through the sections
    // The answers file of INPUT lines while the input dialog builds a preview
    // card; empty: the script's own ".ini" file.
    QString InputIniFile;
};

// Guide codes of BORDER and GAP.
enum TGuideType : quint8 {
    kGuideNone, kGuideSolid, kGuideDotted, kGuideDashed, kGuideMark, kGuideMarkDot, kGuideMarkDash,
    kGuideCross, kGuideCrossDot, kGuideCrossDash, kGuideLine, kGuideLineDot, kGuideLineDash
};
// BORDER types.
enum TBorderType : quint8 { kBorderRectangle, kBorderRounded, kBorderMark, kBorderNone };
// PAGE's half code: which half of the page keeps no guides.
enum TPageHalf : quint8 { kHalfNone, kHalfTop, kHalfBottom, kHalfLeft, kHalfRight };

// The settings every validation starts again from (ResetDeckSettings), at
// their reset values.
struct TDeckLevelSettings {
    double CardWidth = 6;
    double CardHeight = 9;
    double CanvasWidth = 6;
    double CanvasHeight = 9;
    int Dpi = 300;
    double ZoomX = 100; // percent
    double ZoomY = 100;
    quint8 Unit = 0;    // 0 cm, 1 mm, 2 inch

    double PageWidth = 21;
    double PageHeight = 29.7;
    bool PagePortrait = true;
    bool PageCenterH = false;
    bool PageCenterV = false;
    bool PageCenterIgnoreEdges = false;
    bool PageNoGuidesEven = false;
    bool PageNoGuidesOdd = false;
    bool PageMirrorMargins = false;
    quint8 PageNoGuidesHalf = kHalfNone;
    bool PageEdgesOverGuides = false;
    QString PaperColor = QStringLiteral("#FFFFFF"); // or one colour per page, "|"
    bool PageEdgeActive = false;
    QString PageEdgeColor = QStringLiteral("#FFFFFF");
    double PageEdgeLeft = 0;
    double PageEdgeRight = 0;
    double PageEdgeTop = 0;
    double PageEdgeBottom = 0;
    QString PageBreakText;

    double MarginLeft = -1; // -1: not given (the page layout then uses 1 cm)
    double MarginRight = -1;
    double MarginTop = -1;
    double MarginBottom = -1;
    double MarginOddX = 0;
    double MarginOddY = 0;
    double MarginEvenX = 0;
    double MarginEvenY = 0;

    double GapX = 0;
    double GapY = 0;
    bool GapLineH = false;
    bool GapLineV = false;
    bool GapFill = false;
    quint8 GapGuideType = kGuideNone;
    QString GapGuideColor = QStringLiteral("#000000");
    QString GapCrossSize;        // expression
    int GapGuideCount = -1;
    double GapGuideThickness = -1; // -1: one pixel

    quint8 BorderType = kBorderRectangle;
    TColor BorderColor = 0;
    QString BorderThickness;     // expression; empty: one pixel
    quint8 BorderGuideType = kGuideNone;
    QString BorderGuideColor = QStringLiteral("#000000");
    QString BorderMarkSize;      // expression
    double BorderGuideOffsetX = 0;
    double BorderGuideOffsetY = 0;
    int BorderGuideCount = 0;
    double BorderGapOffsetX = 0;
    double BorderGapOffsetY = 0;
    double BorderGuideThickness = 0;

    bool FoldHorizontal = true;
    bool FoldReverse = false;
    bool FoldAdjustGap = false;

    quint8 DepthCanvas = 3;  // bit planes: 0 = 4, 1 = 8, 2 = 16, 3 = 24

    // EXPRESSION; the HTML pair follows the setting html_exp_single.
    QString HtmlExprOpen = QStringLiteral("{");
    QString HtmlExprClose = QStringLiteral("}");
    QString RtfExprOpen = QStringLiteral("{{");
    QString RtfExprClose = QStringLiteral("}}");

    double HtmlBackgroundFactor = 1; // FACTORS
    double HtmlFontFactor = 1;
    double HtmlImageFactor = 1;
};

// The tags LINKSTYLES sets: opening and closing tag of bold, italic,
// underline, strike-out, superscript and subscript, in that order.
using THtmlTags = std::array<QString, 12>;
THtmlTags DefaultHtmlTags();

// The settings each validation sets itself, or keeps from the last one.
struct TDeckSettings : TDeckLevelSettings {
    int CardCount = 0;
    bool CardCountGiven = false;
    QString CanvasRange;   // CANVAS
    bool CanvasCenterH = false;
    bool CanvasCenterV = false;
    int CardWidthPx = 0;   // ComputePixelSizes
    int CardHeightPx = 0;
    int CanvasWidthPx = 0;
    int CanvasHeightPx = 0;
    double Oversample = 1;
    QString NoBorderRange; // PAGE p6
    QString FoldRangeA;    // FOLD, collected afresh by each validation (ClearFold)
    QString FoldRangeB;
    QString FoldCopies;
    QString FoldFlags;
    THtmlTags HtmlTags = DefaultHtmlTags();

    bool LabelMerge = false;       // LABELMERGE
    bool HasSaveDirective = false; // the label pass met a SAVE line
    bool SaveOrMergeFound = false; // the script holds SAVE or LABELMERGE

    // PAGESHAPE keys with a TObjShape, PAGETEXT keys with a TObjText.
    TStringListD PageShapes;
    TStringListD PageTexts;
    // Named RENDER lines: name|first|last|range.
    TStringListD RenderEntries;
};
