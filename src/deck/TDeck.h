// The complete state of one open deck script, from validation through build
// and output: its file and window state, the deck-level settings, the
// working copy of the script, the per-card state the handlers read and
// change, the registries of a run, the counters and the random generator,
// the card store and the frame list. The engine keeps almost nothing of its
// own: every pass and handler is handed a deck.
//
// The fields live in plain group structs (one header per group), gathered in
// three layers by who writes them (DeckLayers.h), from which TDeck derives,
// so code reads deck.CardWidth. A field is assigned directly; a named setter
// exists only where setting a field does more (a deck shown in an editor tab
// updates the main window through TDeckView).
//
// A deck belongs to one thread at a time. A build thread works on its own
// clone (CloneDeck), which shares nothing with its source.
#pragma once

#include "deck/DeckLayers.h"
#include "deck/TDeckEnvironment.h"
#include "frames/FrameReferences.h"
#include "store/TDMData.h"
#include "toolkit/ValueClasses.h"

#include <QImage>
#include <QString>

#include <memory>
#include <utility>

class TDeckView;
class TLog;
struct TEditorColors;
enum class TDeckWindow;

class TDeck : public TDeckScriptLayer, public TDeckRunLayer, public TDeckWindowLayer
{
public:
    // ---- Lifecycle (TDeck.cpp) ----

    // A deck ready for a script: every field at its default, the values a
    // new deck takes from the settings taken from the environment's (the
    // defaults without one), the pixel sizes computed.
    TDeck();
    explicit TDeck(const TDeckEnvironment& environment);
    ~TDeck();
    TDeck(const TDeck&) = delete;
    TDeck& operator=(const TDeck&) = delete;

    // Takes over source's settings and state, deep and independent, except
    // what a new run rebuilds anyway: the working copy, labels, macros,
    // link-field, link-column and missing-font lists, the SELECT values, the
    // TODO list, the frame expansion table, page shapes and texts, backups
    // and link editors; the card store stays this deck's own. Nothing
    // happens for a missing source or the deck itself.
    // The editor tab and panel state are copied too.
    void CopyFrom(const TDeck* source);
    // The same, the window layer only when asked: a build thread's copy
    // starts without one.
    void CopyLayersFrom(const TDeck* source, bool windowState);

    // Counters (in Counters): every counter to value; the Used flags; and
    // ResetCounters(0) with the standard die D and the variables cleared.
    void ResetCounters(int value) { Counters.ResetCounters(value); }
    void SetCounterFlags(bool used);
    void ResetAllCounters() { Counters.ResetAllCounters(); }

    // ---- The run's environment ----

    // The engine attaches its host and its settings snapshot at the start
    // of every validation and build; a build thread's copy gets its own.
    void SetEnvironment(const TDeckEnvironment& environment) { Env = environment; }
    const TDeckEnvironment& Environment() const { return Env; }
    THost& Host() const { return *Env.Host; }
    const TDMBase& Settings() const { return *Env.Settings; }

    // The built cards; the build stores them, nothing else writes them.
    TDMData CardStore;

    // ---- Drawing state and its resets (DeckDrawingState.cpp) ----

    // Before every card: the drawing state back to its defaults, except the
    // colour registers, which run on from card to card.
    void ResetCardState();
    // At the start of a build, and before a preview of the visual editor:
    // pen, brush, chroma key and the SAVE zip list.
    void ResetDrawingState();
    // At the start of every validation: the drawing defaults, the colour
    // registers, the traces, every list a validation fills again and the
    // outputs and page decorations the last one recorded.
    void ResetValidationState();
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
    // The channel averages of two colour texts, halves to even.
    QString MixColors(const QString& first, const QString& second);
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
    // The same for VECTOR, without placeholders.
    bool VectorFilesExist(const QString& parameter, int lineIndex, TLog& log);
    // The used files as the log window lists them, relative names taken
    // from the deck's folder.
    QString GetUsedFilesText() const;

    // ---- DISPLAY entries (DeckDisplay.cpp) ----

    // At the validation's end: open last cards become the card count, each
    // grid is computed and the canvas grows to hold the largest one.
    void CompleteDisplayEntries();

    // ---- Deck files (DeckFiles.cpp) ----

    // The script's name with the extension ".precomp"; empty without a script name.
    QString PrecomputedSizesFile() const;
    // Replaces the ".precomp" file; an empty list leaves it alone. False
    // when it could not be written (the old file then stays).
    bool SavePrecomputedSizes();
    // True when a ".precomp" file was read.
    bool LoadPrecomputedSizes();
    // With save_intermediate on, the working lines beside the script as
    // NNN_name (NNN the step, at least three digits); false, writing
    // nothing, when the script's name holds a control character.
    bool SaveIntermediate(int step);
    // After a valid validation: a copy of the working lines in a temporary
    // file of its own for the child processes of a build over several
    // processes, none for one process.
    bool KeepLinesCopy();
    // The card store to a file: a zip archive with the one entry "store.qls"
    // when packed, the table file itself otherwise. An existing file is
    // replaced only by a complete new one; otherwise error says why.
    bool SaveStore(const QString& fileName, bool packed, QString* error = nullptr);
    // Loads a store file written either way; the card count follows it. A
    // packed store whose table unpacks to more than StoreUnpackLimit bytes is
    // refused, error then telling why.
    bool LoadStore(const QString& fileName, QString* error = nullptr);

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
    QStringList ZipSavedFiles();
    // Deletes the files listed for deletion at the build's end (SAVE's F
    // flag); with clear the list is emptied.
    void DeleteGeneratedFiles(bool clear);

    // ---- Drawing records and card geometry (DeckDrawingRecords.cpp) ----

    // An alpha parameter: a percentage, "@" and a gradient, "&" and its
    // length, flags "!", "$", "%"; completed with the GRADIENTS settings.
    void ParseAlphaSpec(const QString& text, TDrawParams& record);
    // The smallest and largest coordinates of the pixels of that colour;
    // left and top stay at width - 1 and height - 1, right and bottom at 0
    // when none has it.
    TRect FindColorBounds(const QImage& card, TColor colour) const;
    int OversampledCardWidth() const;
    int OversampledCardHeight() const;
    int OversampledCanvasWidth() const;
    int OversampledCanvasHeight() const;
    double CmToPixels(double cm) const { return cm / 2.54 * Dpi; }
    // Cards across and down a page of the current layout, at least 1 each.
    int PageColumns() const;
    int PageRows() const;
    int PageOfCard(int card) const;
    int PageCount() const;
    // Memory estimates shown before a build.
    qint64 CardBytes() const;
    qint64 DeckBytes() const;
    QString DeckSizeText() const;
    QString FreeDiskText() const;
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
    // The NEXT that closes the FOR at line (inner loops passed over); line
    // itself when there is none.
    int FindMatchingNext(int line) const;
    // FOLD and DUPLEX ranges written as "|" lists: the two sides as parallel
    // card lists, each item resolved for the deck (PairRangeItems).
    std::pair<QString, QString> PairRanges(const QString& rangesA, const QString& rangesB, const QString& copies);
    // The working lines are kept when they changed since the last time.
    void RememberScript();
    // Whether the lines differ from the kept ones in deck-level directives only.
    bool ChangesAreDeckCommandsOnly() const;
    // After a valid validation: with the setting light_build, a build that
    // needs to draw no card when only deck-level lines changed.
    void UpdateLightBuild();
    // The card preview's scroll positions (horizontal, vertical).
    std::pair<int, int> GetPreviewScroll() const;
    void SetPreviewScroll(int x, int y);

    // ---- Deck settings (DeckSettings.cpp) ----

    // Every setting whose value a validation starts again from; computes nothing.
    void ResetDeckSettings();
    // The card's and the canvas's size in pixels at Dpi, ties to even.
    void ComputePixelSizes();
    // After the directive check: the card size takes the zoom.
    void ZoomCardSize();
    // "CM", "MM" or "INCH" in any case; false (unit kept) for anything else.
    bool SetUnitFromText(const QString& text);
    QString UnitName() const;
    // The largest card number a range names (0 for an empty range).
    int RangeMaxCard(const QString& range);
    void ResetHtmlTags() { HtmlTags = DefaultHtmlTags(); }
    void ClearFold();

    // Setters that also update the main window for a deck shown in it.
    void SetFileName(const QString& fileName);
    void SetModified(bool modified);
    void SetSaveEnabled(bool enabled);
    void SetValidated(bool validated);
    void SetBuilt(bool built);
    void SetValidatedBuilt(bool validated, bool built);
    void SetStatusText(const QString& text);
    void SetGuiAttached(bool attached) { GuiAttached = attached; }
    void SetRangeStart(int card);
    void SetRangeEnd(int card);
    void SetShowPreview(bool show);
    void SetShowCanvas(bool show);
    void SetShowLog(bool show);
    // The preview panel's height from its width and the card's proportions,
    // at most the main window's height less 300.
    void FitPreviewPanel();
    void UpdatePreviewCaption();
    void ResetPreviewView();
    void ApplyEditorColors(const TEditorColors& colors);

    // RENDER entries: name|first|last|range.
    void ClearRenderEntries() { RenderEntries.Clear(); }
    int AddRenderEntry(const QString& name);
    QString RenderEntryName(int index) const;
    // First and last card; both 0 for an entry of fewer than three items.
    std::pair<int, int> RenderEntryCards(int index) const;
    QString RenderEntryRange(int index) const;
    // name (first, last) and, with a range, " " + range.
    QString RenderEntryCaption(int index) const;

    // PAGESHAPE and PAGETEXT entries under their keys.
    void AddPageShape(const QString& key, const TObjShape& shape);
    void ClearPageShapes() { PageShapes.Clear(); }
    void AddPageText(const QString& key, const TObjText& text);
    void ClearPageTexts() { PageTexts.Clear(); }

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
    int SizeXToPixels(bool canvas, double x) const;
    int SizeYToPixels(bool canvas, double y) const;
    double XToFloatPixels(bool canvas, double x) const;
    double YToFloatPixels(bool canvas, double y) const;
    double SizeXToFloatPixels(bool canvas, double x) const;
    double SizeYToFloatPixels(bool canvas, double y) const;
    // Pixels of the card back to the script unit (no origin).
    double PixelsToX(int pixels) const;
    double PixelsToY(int pixels) const;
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
    double ScaleToScreenPpi(int n) const;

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
    // A point of two position items for the card, in pixels: an item wholly
    // in braces expanded, the card's sequence value picked; the last
    // element's rectangle is left alone.
    QPoint ParsePoint(const QString& range, const QString& x, const QString& y, bool baseRange, int card);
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

    void ClearLinkFieldNames() { LinkFieldNames.Clear(); }
    void AddLinkFieldName(const QString& name);
    // The field names of a LINK line's parameters (the items after the file).
    void AddLinkFieldNames(const QString& parameters);
    // The names joined by ","; "Field1,Field2,Field3" when there are none.
    QString LinkFieldNamesText() const;

    void ClearLinkMultiColumns() { LinkMultiColumns.Clear(); }
    void AddLinkMultiColumn(const QString& name);
    QString LinkMultiColumn(int index) const;
    int LinkMultiColumnCount() const { return LinkMultiColumns.Count(); }
    int IndexOfLinkMultiColumn(const QString& name) const;
    QString LinkMultiColumnsText() const { return LinkMultiColumns.Text(); }

    void ClearMissingFonts() { MissingFonts.Clear(); }
    void AddMissingFont(const QString& name);

    // Empties the macros; their names leave the editor's highlighter.
    void ClearMacros();
    // 1 + the index of the macro the line calls; 0 for none or a comment.
    int MacroIndexOfLine(const QString& line) const;
    // The call form NAME=parameters of macro index (from 0); empty outside.
    QString MacroSyntax(int index) const;

    void AddTodoLine(const QString& text) { TodoList.Add(text); }
    void ClearTodo() { TodoList.Clear(); }
    QString GetTodoText() const { return TodoList.Text(); }

    void ClearLayers() { Layers.Clear(); }
    void ClearIconDefinitions();
    // The frames, their expansion table and tags; the marker counter to 2.
    void ClearFrames();
    void ResetFrames() { ClearFrames(); }
    void ClearSnaps() { Frames.ClearSnaps(); }

    // ---- Frames (DeckFrames.cpp) ----
    // The frame list and expansion table with this deck's special
    // characters, labels, counters and generator.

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
    QString MakeFrameMarker(const QString& text) { return FrameExpansion.MakeFrameMarker(text); }
    // The tag of the frames of a name (stored upper-cased); a new tag
    // replaces the old one.
    void SetFrameTag(const QString& name, const QString& tag);
    QString GetFrameTag(const QString& name) const;

    // Backups of linked data files, each under a name of its own in the
    // temporary folder. Nothing is recorded when the copy fails.
    void BackupFile(const QString& fileName);
    // Backs up the file of every open link editor not backed up yet.
    void BackupLinkEditorFiles();
    // Copies every backup back over its file, then deletes the backups.
    void RestoreBackups();
    void DeleteBackups();

    // ---- Link options (DeckLinkOptions.cpp) ----

    // The reset the LINK pass makes at its first step.
    void ResetLinkSettings();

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
    // The line calls an inline function (LABELRANGE only when asked).
    bool ContainsFunction(const QString& line, bool countLabelRange) const;
    // Whether an inline function may expand the text before the build: not
    // while it needs the card ("?}" or "§") and no card is being built.
    bool CanExpandNow(const QString& text) const;
    bool LineHasLabelRange(int lineIndex) const;
    // The BASERANGE switch for the sequences of working line lineIndex.
    bool UsesBaseRange(int lineIndex) const;
    // "AxB" as two integers (each brace-expanded; 0 when no integer); a
    // text without "x" gives A and 0.
    std::pair<int, int> ParseSizePair(const QString& text);
    // The frame-name character replaced by the frame of the first frame
    // marker that occurs in the text.
    QString ReplaceFrameNameChar(const QString& text) const;

    // The SPECIAL characters back to their defaults.
    void ResetSpecialChars();
    // Card number, frame number, frame name and new-line characters.
    QString GetSpecialChars() const;
    // The comment rules from the settings def_rem, cust_rem, inline_comment.
    void LoadCommentSettings();
    // The line starts with the comment character.
    bool IsCommentLine(const QString& line) const;
    // What turns a line into a comment, and what starts an inline comment.
    QString GetCommentPrefix() const;
    QString GetDoubleCommentPrefix() const;
    // The editor line number (as text) of working line index; "0" outside.
    QString GetSourceLineNumber(int index) const;

private:
    TDeckEnvironment Env = TDeckEnvironment::Defaults();

    // Deletes the lines copy this deck wrote, if any.
    void DropLinesCopy();
    // The letters of a colour text resolved; the registers used step by
    // their rules when stepRegisters.
    QString ResolveLetters(const QString& text, bool stepRegisters);
    // The main window's interface, for a deck shown in it; nullptr otherwise.
    TDeckView* View() const;
    void SetShowWindow(bool& field, TDeckWindow window, bool show);
    // Appends the rectangle's edges, in the script unit, to the labels named.
    void AppendEdgeLabels(const TRect& rect, const QString& left, const QString& right, const QString& top,
                          const QString& bottom);
};

// A new deck copied from source for a build thread, without the window
// layer and detached from the main window so that the copy never touches it.
std::unique_ptr<TDeck> CloneDeck(const TDeck& source);
