// The drawing state of the card being built: style directives (FONT, EDGE,
// BRUSH, GRADIENTS, CHROMAKEY, IMAGEFILTER, LAYER, CMYK, PNGCOMP, LIMIT,
// COLOR, COLORS, BEZIERS, STORE, ICONCASE, ...) draw nothing, they leave
// their settings here for the drawing lines that follow on the same card.
// Each part is its own struct so that a reset is one assignment of its
// defaults.
#pragma once

#include "deck/HtmlFontTable.h"
#include "deck/TTrack.h"
#include "toolkit/Color.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TStringListD.h"

#include <QImage>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

// The last BEZIER curve: start, the two handles, end (pixels).
using TBezierPoints = std::array<QPoint, 4>;

// How TEXT sets its letters beyond the font: on a circle or along the last
// BEZIER curve, thickened over the outline offsets, turned by the font
// angle. The text renderer draws with it as the run keeps it.
struct TTextLook {
    bool FontCircular = false;        // C: on a circle
    bool FontCircularReverse = false; // R
    bool FontBezier = false;          // Z: along the last BEZIER curve
    double FontAngle = 0;
    int FontOutlineX = 0;             // pixels; 0 = no outline
    int FontOutlineY = 0;
    int FontStepX = 3;
    int FontStepY = 3;
    TBezierPoints TextBezier{};       // BEZIER leaves it; reset with the font style

    bool OnPath() const { return FontCircular || FontCircularReverse || FontBezier; }
};

// FONT, FONTRANGE and TEXTFONT; the letter is the FONT flag of the field.
struct TDeckFontStyle : TTextLook {
    bool FontTransparent = false;     // T: text without background
    bool FontHollow = false;          // O
    bool FontNoClip = false;          // N: not clipped to its box
    quint8 FontCircleArc = 0;         // 0 whole, 2 half (H), 3 quarter (Q), 1 three quarters (E)
    bool FontDefaultSpacing = true;   // off when FONT gives a character spacing
    double FontCharSpace = 0;         // pixels
    bool FontFitSize = false;         // F
    bool FontVertical = false;        // V
    bool FontPlate = false;           // P
    bool FontDiag1 = false;           // D
    bool FontDiag2 = false;           // G
    bool FontAdjustGradient = false;  // A
    bool FontAutoShrink = false;      // X
    bool FontAutoStretch = false;     // Y
    bool FontNoAliasing = false;      // L
    QString FontColor = QStringLiteral("#000000");
    QString FontBackColor = QStringLiteral("#FFFFFF");
    bool FontSmoothing = true;        // FONTALIAS: text drawn anti-aliased
    int HtmlMinFontSize = 2147483647; // the smallest HTMLFONT size of the card
    double HtmlBaseFontSize = 0;      // pixel size of the last HTML font style giving one
};

// The font of the card's canvas, which FONT, FONTRANGE and TEXTFONT set
// and TEXT draws with. It is not reset per card: a card starts with the
// font the last one left (a build starts from the default).
struct TCanvasFont {
    QString Name = QStringLiteral("Arial");
    int Size = 8;                     // points of the canvas (already scaled to the card)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    void ClearStyle() { Bold = Italic = Underline = StrikeOut = false; }
    friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

// COLOR: the tint applied to drawn images and texts.
struct TDeckTint {
    QString ColorTint;
    QString ColorBriConSat;
};

// The BEZIERS path: the current point and handle in pixels.
struct TDeckBeziersPath {
    bool BeziersFirst = true; // the next BEZIERS line starts a new path
    int BeziersPosX = 0;
    int BeziersPosY = 0;
    int BeziersHandleX = 0;
    int BeziersHandleY = 0;
};

// EDGE.
enum TPenStyle : quint8 {
    kPenSolid, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenCustom, kPenInsideFrame
};
enum TPenEndCap : quint8 { kCapRound, kCapSquare, kCapFlat };
enum TPenJoin : quint8 { kJoinRound, kJoinBevel, kJoinMiter };

struct TDeckPen {
    quint8 PenStyle = kPenSolid;
    quint8 PenEndCap = kCapRound;
    quint8 PenJoin = kJoinRound;
    QString PenPattern;   // the dash pattern of the custom style
    bool PenNull = false; // shapes without outline

    // The pen of this state for an outline of that colour and width: the
    // dash style (the custom one from dashes, lengths in pixels), end cap
    // and join. The inside-frame style strokes solid; shapes move their
    // outline inwards for it themselves.
    QPen CreateEdgePen(TColor colour, int width, const std::vector<quint32>& dashes) const;
};

// The custom dash pattern as stroke and gap lengths in pixels, starting with
// a stroke: each run of "O" (1 pixel each) and "D" (twice the width each)
// one stroke, each run of "S" (twice the width each) one gap; a letter
// after any other character is skipped with it. Leading "S" letters move to
// the end. A pattern without a dot or dash draws as "OS".
std::vector<quint32> DashArrayFromPattern(const QString& pattern, int width);

// BRUSH. The picture is the deck's own; none while null.
struct TDeckBrush {
    quint8 BrushMode = 0;
    QImage BrushImage;
    bool BrushRelative = false;    // R (A sets it off)
    bool BrushTransparent = false; // T
    bool BrushProportional = false; // P
};

// GRADIENTS; the bands are key texts with a TObjBand each.
struct TDeckGradients {
    QString GradientMap;
    double GradientCompression = 1;
    double GradientRotation = 0;   // degrees
    quint8 GradientType = 0;       // N 0, F 1, M 2, A 3, P 4, D 5
    QPoint GradientCenter;         // flag P, pixels
    double GradientFactor = 1;     // star
    double GradientTwist = 0;
    double GradientScatter = 0;
    double GradientCenterX = 0.5;  // fractions of width and height
    double GradientCenterY = 0.5;
    TStringListD GradientBands;
};

// CHROMAKEY modes.
enum TChromaKeyMode : quint8 {
    kKeyColorList, kKeyTopLeft, kKeyTopRight, kKeyBottomLeft, kKeyBottomRight, kKeyCenter, kKeyNull
};

// IMAGEFILTER.
struct TDeckImageFilter {
    quint8 ImageResampler = 2; // NEAREST 0, DRAFT 1, LINEAR 2, COSINE 3, SPLINE 4, LANCZOS 5, MITCHELL 6
    quint8 ImageBlendMode = 0; // SOLID 0 .. BLENDMOD 15
    QString ImageFilterMask;   // mask picture; empty = none
};

// How every picture of the card is drawn (IMAGEFILTER, COLOR, CHROMAKEY):
// the image compositor takes it as the run keeps it.
struct TPictureStyle : TDeckImageFilter, TDeckTint {
    quint8 ChromaKeyMode = kKeyTopLeft;
    std::vector<TColor> ChromaKeyColors{kWhite};
    std::vector<int> ChromaKeyLevels{0};
};

// LAYER: what the open LAYER block was given.
struct TDeckLayerPlacement {
    TDrawParams LayerAlpha;
    int LayerOffsetX = 0; // pixels
    int LayerOffsetY = 0;
    double LayerAngle = 0;
    QString LayerName;    // upper-cased; empty: drawn at ENDLAYER
    double LayerWidth = 100; // percent
    double LayerHeight = 100;
};
enum TLayerMode : int { kLayerOverCard = 2, kLayerOverCanvas = 3 };

// CMYK (JPEG pictures of SAVE).
enum TJpegSpaceCode : quint8 {
    kJpegAuto, kJpegGray, kJpegRgb, kJpegCmyk, kJpegYcbcr, kJpegYcbcrk, kJpegYcck
};
struct TDeckCmyk {
    bool Cmyk = false;
    QString CmykProfile;  // ICC/ICM profile, or a JPEG to take it from
    quint8 JpegColorSpace = kJpegAuto;
    int CmykCompression = 80; // JPEG quality 0..100
};

// PNGCOMP (PNG pictures of SAVE).
struct TDeckPngComp {
    bool PngCompEnabled = false;
    int PngCompLevel = 7;  // 0 none .. 9 maximum
    quint8 PngFilter = 1;  // NONE 0, SUB 1, UP 2, AVERAGE 3, PAETH 4
};

// The COLORS registers and the last colour parsed: kept from card to card,
// reset only when a validation starts.
struct TDeckColorRegisters {
    QString ColorRegisterZ = QStringLiteral("#000000");
    QString ColorRegisterY = QStringLiteral("#000000");
    QString ColorRegisterX = QStringLiteral("#000000");
    QString ColorRegisterW = QStringLiteral("#000000");
    QString ColorRegisterV = QStringLiteral("#000000");
    QString ColorRuleZ;
    QString ColorRuleY;
    QString ColorRuleX;
    QString ColorRuleW;
    QString ColorRuleV;
    QString LastColor = QStringLiteral("#000000");
    // Per register (Z, Y, X, W, V) and component (R, G, B, H, S, L): while
    // set, the register's rule steps that component backwards; a bounce
    // flips it.
    std::array<std::array<bool, 6>, 5> ColorDirections{};

    void ResetColorDirections() { ColorDirections = {}; }
    // The register of letter Z, Y, X, W or V; nullptr for any other.
    QString* Register(QChar letter);
    const QString* Register(QChar letter) const;
    QString* Rule(QChar letter);
};

struct TDeckDrawingState : TDeckFontStyle, TDeckBeziersPath, TDeckPen, TDeckBrush, TDeckGradients, TPictureStyle,
                           TDeckLayerPlacement, TDeckCmyk, TDeckPngComp, TDeckColorRegisters {
    TCanvasFont CanvasFont;
    THtmlFontTable HtmlFonts; // HTMLFONT tags: emptied with the drawing state, not per card
    QStringList HtmlNotices;  // what HTMLTEXT told the log once in this build

    // TEXT and TEXTFONT key their own background with these.
    std::vector<TColor> TextKeyColors{kWhite};
    std::vector<int> TextKeyLevels{0};

    int LayerMode = kLayerOverCard;
    bool DrawnFlag = false;   // something was drawn since the LAYER line

    bool LimitActive = false; // every element acts as if followed by LIMIT
    bool TextLimitText = false; // every TEXT acts as if followed by TEXTLIMIT
    bool TextLimitHtml = false; // every HTMLTEXT likewise

    bool StoreEnabled = true;       // STORE: built cards go to the card store
    bool IconCaseSensitive = false; // ICONCASE; set through TDeck::SetIconCaseSensitive
    // The picture being drawn on (card, canvas or open layer) while the build
    // evaluates a line's functions (MEASURE reads it); null otherwise.
    const QImage* DrawingSurface = nullptr;
    bool DrawingCanvas = false;

    std::vector<TTrack> Tracks;     // the lane lines of the card's last TRACK section

    void ResetPen() { static_cast<TDeckPen&>(*this) = TDeckPen(); }
    // Mode 0, the picture released, the three flags off.
    void ResetBrush() { static_cast<TDeckBrush&>(*this) = TDeckBrush(); }
    // Solid, round end caps and joins: the canvas's plain pen will do.
    bool IsPlainPen() const { return PenStyle == 0 && PenEndCap == 0 && PenJoin == 0; }
    void ResetFontStyle() { static_cast<TDeckFontStyle&>(*this) = TDeckFontStyle(); }
    // The GRADIENTS settings and their bands.
    void ResetGradients() { static_cast<TDeckGradients&>(*this) = TDeckGradients(); }
    void ResetLayerPlacement() { static_cast<TDeckLayerPlacement&>(*this) = TDeckLayerPlacement(); }
    void ResetColorRegisters() { static_cast<TDeckColorRegisters&>(*this) = TDeckColorRegisters(); }
    void ClearTracks() { Tracks.clear(); }

    void SetTextBezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // One level per "|" item, an item that is no integer counting as 0.
    void SetChromaKeyLevels(const QString& list);
    // Keys may repeat; the band keeps the point and the three numbers.
    void AddGradientBand(const QString& key, QPoint point, double a, double b, double c);
    void ClearGradientBands() { GradientBands.Clear(); }
    // What every card of a build starts from again; the colour registers
    // run on from card to card.
    void ResetCardStyles();
    // What every validation starts from again, the colour registers included.
    void ResetValidationStyles();
};
