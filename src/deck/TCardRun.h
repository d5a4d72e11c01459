// The state of one build of a validated script: the per-card drawing state
// and card settings, measures, conditions, loops, labels, traces, counters
// and the generator, and the frames. Every build thread has a run of its
// own; all of them read the one sealed script they hold. Beside the state,
// the services that read the script and write the run: measures and
// coordinates, colour texts, brace expansion, conditions, frames, loops and
// the drawing records.
#pragma once

#include "deck/DeckLayers.h"
#include "deck/TDeckEnvironment.h"
#include "deck/TDeckScript.h"
#include "frames/FrameReferences.h"
#include "toolkit/ValueClasses.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>
#include <utility>

class TLog;
class THost;
class TDMBase;

class TCardRun
    : public TDeckLayerOf<TDeckCardSettings, TDeckMeasures, TDeckConditions, TDeckLabels, TDeckCardRegistries,
                          TDeckDrawingState, TDeckDrawingRecords, TDeckTraces, TDeckBuildRegistries, TDeckLoops,
                          TDeckCounters, TDeckFrameLists> {
public:
    // A run of script; the environment gives its host and settings.
    TCardRun(std::shared_ptr<const TDeckScript> script, const TDeckEnvironment& environment);

    // The sealed script this run builds.
    const TDeckScript& Script() const { return *m_script; }
    const std::shared_ptr<const TDeckScript>& SharedScript() const { return m_script; }

    // The host and the settings snapshot of the running validation or build.
    void SetEnvironment(const TDeckEnvironment& environment) { Env = environment; }
    const TDeckEnvironment& Environment() const { return Env; }
    THost& Host() const { return *Env.Host; }
    const TDMBase& Settings() const { return *Env.Settings; }

    // The folder relative file names are taken from: the script's, or the
    // one a FOLDER line of the build chose.
    const QString& Folder() const { return FolderOverride.isEmpty() ? Script().Folder : FolderOverride; }

    // The cards the last build was asked for; before any build, the range
    // the validation chose.
    int RangeStart() const { return BuildRangeStart > 0 ? BuildRangeStart : Script().RangeStart; }
    int RangeEnd() const { return BuildRangeEnd > 0 ? BuildRangeEnd : Script().RangeEnd; }

    // ---- Lifecycle (TDeck.cpp) ----
    void SetCounterFlags(bool used);
    void ResetAllCounters() { Counters.ResetAllCounters(); }

    // ---- Drawing state and its resets (DeckDrawingState.cpp) ----

    // Before every card: the drawing state back to its defaults, except the
    // colour registers, which run on from card to card.
    void ResetCardState();

    // At the start of a build, and before a preview of the visual editor:
    // pen, brush, chroma key and the SAVE zip list.
    void ResetDrawingState();

    // Also switches the case sensitivity of the icon keys.
    void SetIconCaseSensitive(bool caseSensitive);

    // One colour per "|" item, each through the colour parser.
    void SetChromaKeyColors(const QString& list);

    // ---- Colour texts (DeckColors.cpp) ----

    // "#RRGGBB", where a letter may stand for a digit: L of the last colour,
    // I its inverse, Z Y X W V of a colour register, H a random digit. A
    // text shorter than 7 characters is black. The resolved text becomes
    // the last colour. Each register the text used steps once by its rule.
    TColor ParseColor(const QString& text);

    // The letters resolved as ParseColor resolves them (registers step), as
    // text; the last colour is not changed by it. Texts of 6 characters or
    // fewer come back unchanged.
    QString ResolveColorLetters(const QString& text);

    // The colour the text gives now, without stepping a register or changing
    // the last colour (the log window's trace of the registers reads so).
    TColor PeekColor(const QString& text);

    // Every "#" and the 6 characters after it resolved (LOG shows colours so).
    QString ExpandColorsInText(const QString& text);
    // The channel averages of two colour texts, halves to even.
    QString MixColors(const QString& first, const QString& second);

    // Register or rule of letter Z, Y, X, W or V; other letters change nothing.
    void SetColorRegister(QChar letter, const QString& text);
    void SetColorRegisterRule(QChar letter, const QString& text);

    // The steps of a rule ("+R16&<200>20-H5$") applied to the colour for
    // register 1 (Z) .. 5 (V), whose direction bits a bounce flips.
    TColor ApplyColorRule(TColor colour, const QString& rule, int registerIndex);

    // The value brought into minimum..maximum: wrapping by the span, bouncing
    // off the limits (flipping the direction bit of register and component
    // 1..6), or clamped. A span that is not positive clamps.
    int StepColorValue(int value, int minimum, int maximum, bool wrap, bool bounce, int component,
                       int registerIndex);
    double StepColorValueF(double value, double minimum, double maximum, bool wrap, bool bounce, int component,
                           int registerIndex);

    // "#RRGGBB" of the colour text with saturation and brightness moved by
    // points (Shift) or by percent of themselves (Scale), or set where not -1
    // (Set); hue turned likewise, kept within 0..360.
    QString ShiftColorHSB(const QString& text, double saturation, double brightness, double hue);
    QString ScaleColorHSB(const QString& text, double saturation, double brightness, double hue);
    QString SetColorHSB(const QString& text, double saturation, double brightness, double hue);

    // base ">" high "<" low "$" component and threshold: high when the
    // component of base (R, G, B, H, S in percent; L or any other letter the
    // brightness) reaches the threshold (default 50), else low.
    QString ChooseColorByComponent(const QString& text);

    // A COLORS value for its register: the choice by a component (">" or
    // "<"), then the change of saturation, brightness and hue ("++"/"--"
    // shift, "+"/"-" scale, "=" set).
    QString TransformColorValue(const QString& value);

    // ---- Traces, used files and placeholders (DeckTraces.cpp) ----

    // The five registers as COLORS left them on the card, as one trace entry.
    void TraceColors(int card);

    // The picture files of a parameter ("|" items) exist, or get a
    // placeholder picture when the setting use_placeholders is on; each
    // missing one is logged with the line's number. Web addresses, braced
    // and per-card names are not examined.
    bool ImageFilesExist(const QString& parameter, int lineIndex, TLog& log);

    // ---- DISPLAY entries (DeckDisplay.cpp) ----


    // ---- Deck files (DeckFiles.cpp) ----

    // Replaces the ".precomp" file; an empty list leaves it alone. False
    // when it could not be written (the old file then stays).
    bool SavePrecomputedSizes();

    // True when a ".precomp" file was read.
    bool LoadPrecomputedSizes();

    // With save_intermediate on, the working lines beside the script as
    // NNN_name (NNN the step, at least three digits); false, writing
    // nothing, when the script's name holds a control character.
    bool SaveIntermediate(int step);

    // ---- Per-run registries (DeckRunRegistries.cpp) ----

    // Runs the batch file with the card, the card count and the script as
    // arguments, when the setting enable_batch allows batches; waits for
    // its end. The exit code, or -1 when it did not run.
    int RunBatch(const QString& file, int card);

    // Every batch whose flags hold letter: S at the build's start, C after
    // each card, E at its end.
    void RunBatchHooks(QChar letter, int card);

    // Labels, names compared without regard to case.
    bool IsLabel(const QString& name) const;
    QString GetLabelValue(const QString& name) const;

    // A new label takes the value; an existing one gets "|" + value.
    void AppendLabelValue(const QString& name, const QString& value);

    // RANGEAUTO: for every distinct item of the label's sequence a label
    // NAME_ITEM holding the item's positions.
    void ApplyRangeAuto(const QString& name);

    // After the last card: every file SAVE lines asked to zip goes into its
    // archive (one new archive per name, entries under the files' names);
    // why each archive that could not be written failed. The list is emptied.
    std::vector<TZipFailure> ZipSavedFiles();

    // Deletes the files listed for deletion at the build's end (SAVE's F
    // flag); with clear the list is emptied.
    void DeleteGeneratedFiles(bool clear);

    // ---- Drawing records and card geometry (DeckDrawingRecords.cpp) ----

    // An alpha parameter: a percentage, "@" and a gradient, "&" and its
    // length, flags "!", "$", "%"; completed with the GRADIENTS settings.
    void ParseAlphaSpec(const QString& text, TDrawParams& record);

    // Every card without a RENDER range; otherwise whether the card lies in it.
    bool InRenderRange(int card) const;

    // How far the grid of whole cards overhangs the canvas on each side, in
    // canvas pixels.
    std::pair<int, int> CanvasTileOffset() const;

    // The cell of a card of the CANVAS range: cards placed left to right in
    // rows over the canvas, from the top again when the rows are full.
    TRect CanvasCardRect(int card) const;

    // COLORS with "ç": "#X" + "ç" + "Y" gives the colour of the card's pixel
    // at that position (with any rule after "+" or "-" kept); "#X1çY1çX2çY2"
    // and optionally "çMINçMAX" the most frequent colour of that area within
    // the brightness band. "#000000" when X or Y is missing.
    QString ReadColorSpec(const QImage& card, const QString& spec);

    // ---- Loops, card pairs and change detection (DeckLoops.cpp) ----

    // NEXT at line: steps the innermost loop's counter; the line after which
    // the build goes on (the FOR line while the loop runs).
    int NextLoopStep(int line);

    // FOLD and DUPLEX ranges written as "|" lists: the two sides as parallel
    // card lists, each item resolved for the deck (PairRangeItems).
    std::pair<QString, QString> PairRanges(const QString& rangesA, const QString& rangesB, const QString& copies);

    // Whether the lines differ from the kept ones in deck-level directives only.
    bool ChangesAreDeckCommandsOnly() const;


    // ---- Deck settings (DeckSettings.cpp) ----


    // The largest card number a range names (0 for an empty range).
    int RangeMaxCard(const QString& range);

    // ---- Measures and coordinates (DeckMeasures.cpp) ----

    // A measure in the script unit: percent terms (n% of reference, in cm)
    // become lengths first; the first of them is scaled by percentScale
    // (percent), every one by 100 / zoom; without a percent term the whole
    // value is scaled.
    double EvalMeasure(const QString& text, double percentScale, double zoom, double reference);

    // A horizontal or vertical measure of the card, the ORIGIN reference
    // size or (for targets of the canvas's size) the canvas.
    double ParseX(const QString& text);
    double ParseY(const QString& text);

    // Script units to pixels of the card (or the canvas, card 0): with the
    // ORIGIN offset, the zoom, the unit and the oversampling, ties to even.
    int XToPixels(bool canvas, double x) const;
    int YToPixels(bool canvas, double y) const;
    double XToFloatPixels(bool canvas, double x) const;
    double YToFloatPixels(bool canvas, double y) const;

    // A measure text to pixels, remembered as the last element's position
    // or size; an empty text takes the last one (a width with noStore: 0).
    int ExprToPixelX(const QString& text, bool canvas);
    int ExprToPixelY(const QString& text, bool canvas);
    int ExprToPixelWidth(const QString& text, bool canvas, bool noStore = false);
    int ExprToPixelHeight(const QString& text, bool canvas);
    double ExprToFloatPixelsX(const QString& text, bool canvas);
    double ExprToFloatPixelsY(const QString& text, bool canvas);

    // The same for the card's value of a "|" sequence parameter.
    int CardExprToPixelX(const QString& range, const QString& text, int card, bool baseRange);
    int CardExprToPixelY(const QString& range, const QString& text, int card, bool baseRange);
    int CardExprToPixelWidth(const QString& range, const QString& text, int card, bool baseRange);
    int CardExprToPixelHeight(const QString& range, const QString& text, int card, bool baseRange);
    TRect RectToPixels(const QString& range, const QString& x, const QString& y, const QString& width,
                       const QString& height, int card, bool baseRange);

    // Width and height in centimetres.
    std::pair<double, double> SizeToCm(const QString& range, const QString& width, const QString& height, int card,
                                       bool baseRange);

    // A font size (points, or percent of the card's height) in pixels of
    // the drawing at Dpi.
    double ParseFontSize(const QString& text);

    // The last element's rectangle: back to the card's origin and size, and
    // one step to the right (wrapping to the next row).
    void ResetLastRect();
    void AdvanceLastRect();

    // The element just drawn: its bounding box, the LIMIT values and labels,
    // and the card's element rectangles.
    void SetDrawRect(const TRect& rect) { SetDrawRects(rect, rect); }
    void SetDrawRects(const TRect& box, const TRect& element);
    void ClearDrawRect() { DrawRect = TRect(); }
    void ClearElementRects() { ElementRects.clear(); }

    // The outline of the union of rectangles as horizontal and vertical
    // segments: the parts of the known segments inside the rectangle go, the
    // rectangle's four sides come (CONTOUR adds each element so).
    void MergeOutlineRect(const TRect& rect);

    // Appended unless the same segment is already listed.
    void AddOutlineSegment(const TRect& segment);

    // The edges of DrawRect (TextRect) in thousandths of the script unit
    // into the expression variables PL.. (TL..), and appended to the LIMIT
    // (TEXTLIMIT) labels.
    void UpdateLimitVars();
    void UpdateLimitLabels();
    void UpdateTextLimitVars();
    void UpdateTextLimitLabels();

    // ---- Conditions and block stacks (DeckConditions.cpp) ----

    // A condition of IF, ELSEIF or CASE: comparisons in parentheses joined
    // by _NOT_, _AND_, _OR_ (in that precedence) and the constants _TRUE_
    // and _FALSE_. A condition that cannot be reduced is false.
    bool EvalCondition(const QString& condition, const TarCounters& counters);

    // One comparison "left operator right", recorded in the IF trace.
    bool EvalComparison(const QString& text, const TarCounters& counters);
    void BeginIf(const QString& condition, const TarCounters& counters);
    void ElseIf(const QString& condition, const TarCounters& counters);

    // The same with a condition compiled once for the build.
    bool EvalCondition(const TConditionProgram& condition, const TarCounters& counters);
    void BeginIf(const TConditionProgram& condition, const TarCounters& counters);
    void ElseIf(const TConditionProgram& condition, const TarCounters& counters);
    void ElseBranch();
    void EndIf();
    bool IfActive() const;
    void ClearIfStack() { IfStack.clear(); }
    void BeginSelect(const QString& value);
    void CaseBranch(const QString& text, const TarCounters& counters);
    void CaseElse();
    void EndSelect();
    bool SelectActive() const;
    void ClearSelectStack();

    // ---- Registries and file backups (DeckRegistries.cpp) ----
    void ClearLabels();

    // A new label takes the value; an existing one grows by "|" + value
    // (or takes the value when it is empty).
    void AddLabelValue(const QString& name, const QString& value);

    // A new label, or the existing one's value replaced.
    void SetLabelValue(const QString& name, const QString& value);

    // The most "|" items of a label value found inside text (a value equal
    // to the whole text does not count); 0 when none.
    int MaxLabelItemsIn(const QString& text) const;
    int LabelItemsIn(const QString& text) const { return MaxLabelItemsIn(text); }

    // Every label value inside text enclosed in the segment marks #1 #2.
    QString MarkLabelValues(const QString& text) const;

    // Every label name in square brackets in text (any case) replaced by its
    // value, label after label in list order. A text that grows without end
    // is given back unchanged, with a message in error.
    QString ReplaceLabelNames(const QString& text, QString* error = nullptr) const;
    void ClearLayers() { Layers.Clear(); }
    void ClearIconDefinitions();

    // The frames, their expansion table and tags; the marker counter to 2.
    void ClearFrames();
    void ResetFrames() { ClearFrames(); }
    void ClearSnaps() { Frames.ClearSnaps(); }

    // ---- Frames (DeckFrames.cpp) ----

    // What a frame evaluation needs of the deck; error receives the first
    // message of a brace expression that failed.
    TFrameContext FrameContext(QString* error = nullptr);
    void AddFrame(const QString& name, const QString& x, const QString& y, const QString& w, const QString& h,
                  bool allowDuplicate, const QString& group);
    void DeleteFrames(const QString& name) { Frames.DeleteFrames(name); }
    void RenameFrames(const QString& oldName, const QString& newName) { Frames.RenameFrames(oldName, newName); }
    QString GetFrameGroup(const QString& name) const { return Frames.GetFrameGroup(name); }
    QString FindFrameByCoords(const QString& coords) const { return Frames.FindFrameByCoords(coords); }
    QString FindFrameContainingCoords(const QString& text) const { return Frames.FindFrameContainingCoords(text); }
    QStringList GetFrameNames() const { return Frames.GetNames(); }
    QStringList GetFrameCoordList() const { return Frames.GetCoordList(); }

    // The number of frames the pattern selects.
    int CountFrameList(const QString& pattern);

    // The x,y,w,h texts of the reference's frames.
    QStringList EvalFrameRef(const QString& reference);
    int CountFrameRef(const QString& reference);

    // The n-th result of the reference, or the coordinates outside the card.
    QString GetFrameCoords(int n, const QString& reference, bool wrap);

    // One reference resolved with the deck's frame reference expression
    // (FrameReferencePattern): coordinates, or a marker with expansion rows.
    QString ResolveFrameRef(const QString& reference);

    // Every frame reference of a line resolved; the message of the one that
    // stopped the line.
    TFrameLineResult ResolveFrameReferences(const QString& line);

    // The tag of the frames of a name (stored upper-cased); a new tag
    // replaces the old one.
    void SetFrameTag(const QString& name, const QString& tag);
    QString GetFrameTag(const QString& name) const;

    // ---- Brace expansion and line helpers (DeckBraces.cpp) ----

    // Every brace group of text worked out for the current card (Counters):
    // expressions, label items {name?index}, substrings {text:from,length},
    // number masks {exprZmask}, repeats {textXcount}; then, with
    // decodeEscapes, the escape codes \n\; then every «label» becomes its
    // whole value. A text that grows without end gives the empty text and a
    // message in error.
    QString ExpandBraces(const QString& text, bool decodeEscapes, QString* error = nullptr);

    // The same between EXPRESSION's delimiters inside an HTML (html) or RTF
    // text, for the card and frame given.
    QString ExpandTextBraces(const QString& text, int cardNumber, int frameNumber, bool html,
                             QString* error = nullptr);

    // A card-range parameter ready for the range functions: typographic
    // quotes made plain, braces expanded, RANGE's offset added.
    QString ResolveRange(const QString& range);

    // Whether an inline function may expand the text before the build: not
    // while it needs the card ("?}" or "§") and no card is being built.
    bool CanExpandNow(const QString& text) const;

    // The BASERANGE switch for the sequences of working line lineIndex.
    bool UsesBaseRange(int lineIndex) const;

    // "AxB" as two integers (each brace-expanded; 0 when no integer); a
    // text without "x" gives A and 0.
    std::pair<int, int> ParseSizePair(const QString& text);

    // The frame-name character replaced by the frame of the first frame
    // marker that occurs in the text.
    QString ReplaceFrameNameChar(const QString& text) const;
    // The used files as the log window lists them, relative names taken
    // from the deck's folder.
    QString GetUsedFilesText() const;
private:
    // Only the deck that owns the run gives it its script (TDeck::EditScript
    // and CloneDeck): a handler cannot put another in.
    friend class TDeck;
    void SetScript(std::shared_ptr<const TDeckScript> script) { m_script = std::move(script); }

    std::shared_ptr<const TDeckScript> m_script;
    TDeckEnvironment Env = TDeckEnvironment::Defaults();

    // The letters of a colour text resolved; the registers used step by
    // their rules when stepRegisters.
    QString ResolveLetters(const QString& text, bool stepRegisters);

    // Appends the rectangle's edges, in the script unit, to the labels named.
    void AppendEdgeLabels(const TRect& rect, const QString& left, const QString& right, const QString& top,
                          const QString& bottom);
};
