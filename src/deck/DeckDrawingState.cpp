/*
 * Holds the setters for colour registers and chroma keys, and the resets that bring a deck back to
 * known defaults. The resets differ in reach: ResetCardState covers what one card may change,
 * ResetDrawingState the fonts, keys and files collected while drawing, and ClearValidationResults
 * the whole deck, calling ResetValidationState on its way. A new field belongs in each reset whose
 * span it must not outlive.
 */
#include "deck/DeckDrawingState.h"

#include "deck/TDeck.h"
#include "platform/GameIconsFamily.h"
#include "shell/TDMBase.h"

#include "toolkit/NumberRead.h"
#include "toolkit/ValueClasses.h"

// Hands out a pointer to the member itself, so writing through it changes the register. Only the
// capitals V to Z match; any other letter gives nullptr, which the caller has to check.
QString* TDeckColorRegisters::Register(QChar letter)
{
    switch (letter.unicode()) {
    case 'Z': return &ColorRegisterZ;
    case 'Y': return &ColorRegisterY;
    case 'X': return &ColorRegisterX;
    case 'W': return &ColorRegisterW;
    case 'V': return &ColorRegisterV;
    default: return nullptr;
    }
}

const QString* TDeckColorRegisters::Register(QChar letter) const
{
    // Borrows the lookup of the other overload. The cast does no harm because that overload only
    // takes an address, and the result is const again.
    return const_cast<TDeckColorRegisters*>(this)->Register(letter);
}

// Answers for the same five letters as Register, so a letter has both a register and a rule or
// neither. A letter added to one switch has to be added to the other.
QString* TDeckColorRegisters::Rule(QChar letter)
{
    switch (letter.unicode()) {
    case 'Z': return &ColorRuleZ;
    case 'Y': return &ColorRuleY;
    case 'X': return &ColorRuleX;
    case 'W': return &ColorRuleW;
    case 'V': return &ColorRuleV;
    default: return nullptr;
    }
}

void TDeckDrawingState::SetTextBezier(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    TextBezier = {QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3), QPoint(x4, y4)};
}

void TDeckDrawingState::SetChromaKeyLevels(const QString& list)
{
    // Each item yields one level, so positions are kept: "10|x|30" becomes 10, 0, 30. An empty
    // text still splits into one item, so the list is never left empty.
    const QStringList items = list.split(QLatin1Char('|'));
    ChromaKeyLevels.clear();
    ChromaKeyLevels.reserve(size_t(items.size()));
    for (const QString& item : items) {
        int level = 0;
        if (!TryStrToInt(item, level))
            level = 0;
        ChromaKeyLevels.push_back(level);
    }
}

void TDeckDrawingState::AddGradientBand(const QString& key, QPoint point, double a, double b, double c)
{
    GradientBands.AddObject(key, TObjBand(point, a, b, c));
}

void TDeckDrawingState::ResetCardStyles()
{
    ChromaKeyMode = kKeyTopLeft;
    ChromaKeyColors.assign(1, kWhite);
    ChromaKeyLevels.assign(1, 0);
    ResetFontStyle();
    // Assigning a fresh object through the base class resets just that group of fields, and takes
    // in fields added to the group later. The groups below work the same way.
    static_cast<TDeckTint&>(*this) = TDeckTint();
    static_cast<TDeckBeziersPath&>(*this) = TDeckBeziersPath();
    static_cast<TDeckImageFilter&>(*this) = TDeckImageFilter();
    static_cast<TDeckCmyk&>(*this) = TDeckCmyk();
    LayerMode = kLayerOverCard;
    ResetGradients();
    static_cast<TDeckPngComp&>(*this) = TDeckPngComp();
    LimitActive = false;
    TextLimitText = false;
    TextLimitHtml = false;
    StoreEnabled = true;
    ResetPen();
    ResetBrush();
}

void TDeckDrawingState::ResetValidationStyles()
{
    // Close to ResetCardStyles but not a subset of it: the colour registers are reset here, while
    // ResetCardStyles leaves them alone. The chroma key, pen and brush are not touched.
    ResetFontStyle();
    static_cast<TDeckTint&>(*this) = TDeckTint();
    ResetLayerPlacement();
    StoreEnabled = true;
    ResetGradients();
    ResetColorRegisters();
}

// ---- The deck's resets ----

void TCardRun::ResetCardState()
{
    ClearIconDefinitions();
    // HTML keys and images carry over from card to card unless the setting asks for a reset.
    if (Settings().Main.ResetHtmlx) {
        ClearHtmlKeys();
        HtmlImages.Clear();
    }
    ResetCardStyles();
    AutoRangeEnd = 0;
    AutoRangeEndExpr = QStringLiteral("0");
    Frames.ClearSnaps();
    // What the last card consumed is there for this one.
    Frames.RestoreConsumed();
    // The starting mode comes from the settings each time, so a change made on one card does not
    // reach the next.
    BaseRangeMode = Settings().BaseRangeOn() ? kBaseRangeOn : kBaseRangeAuto;
    RangeOffset = 0;
    OriginX = 0;
    OriginY = 0;
    OriginPercentX = 100;
    OriginPercentY = 100;
    OriginWidth = 0;
    OriginHeight = 0;
    LoopCount = 0;
    HtmlFontStep = 1;
    HtmlFontAdjustMulti = Settings().Main.FontMultiStep;
    HtmlFontWidthMin = 0;
    Depth = 3;
    ClearDefaultFlags();
    Correction = true;
    ResetTransform();
    ClearPolyPoints();
    LimitLabelLeft.clear();
    LimitLabelRight.clear();
    LimitLabelTop.clear();
    LimitLabelBottom.clear();
    TextLimitLabelLeft.clear();
    TextLimitLabelRight.clear();
    TextLimitLabelTop.clear();
    TextLimitLabelBottom.clear();
    // Goes through the setter, not the field, so that IconKeys changes together with the flag.
    SetIconCaseSensitive(false);
    ElementRects.clear();
    OutlineSegments.clear();
    ResetLastRect();
}

void TCardRun::ResetDrawingState()
{
    ClearSaveZips();
    ClearGeneratedFiles();
    CanvasFont = TCanvasFont();
    HtmlFonts.Clear();
    HtmlNotices.clear();
    ChromaKeyMode = kKeyTopLeft;
    ResetPen();
    BrushMode = 0;
    // The brush is fully reset only when it holds an image; otherwise setting BrushMode back to 0
    // is all that happens.
    if (!BrushImage.isNull())
        ResetBrush();
    ChromaKeyColors.assign(1, kWhite);
    ChromaKeyLevels.assign(1, 0);
    // The text keys get the same default as the chroma keys, one white entry with level 0.
    // ResetCardState does not reset them.
    TextKeyColors.assign(1, kWhite);
    TextKeyLevels.assign(1, 0);
}

void TDeck::ResetValidationState()
{
    // Clears the lists that a validation fills by appending; entries left from the run before
    // would otherwise show up twice.
    Run.ResetValidationStyles();
    Run.SetIconCaseSensitive(false);
    Run.BaseRangeMode = Settings().BaseRangeOn() ? kBaseRangeOn : kBaseRangeAuto;
    Run.RangeOffset = 0;
    Run.HtmlFontStep = 1;
    Run.HtmlFontAdjustMulti = Settings().Main.FontMultiStep;
    Run.HtmlFontWidthMin = 0;
    Run.ResetTransform();
    EditScript({}).ResetSpecialChars();
    EditScript({}).LoadCommentSettings(Settings());

    Run.ClearTraces();
    Run.ClearUsedFiles();
    Run.ClearHtmlKeys();
    EditScript({}).ClearDisplayEntries();
    EditScript({}).ClearStoreSaves();
    EditScript({}).FrameInception = Settings().Main.FrameInception;
    EditScript({}).ThreadCount = 1;
    EditScript({}).ClearBatches();
    EditScript({}).ClearSavePdfs();
    EditScript({}).ClearSavePages();
    Run.ClearPdfMerges();
    Run.ClearPdfModules();
    Run.ClearCardTags();
    // Has to come before the icon font is added below, or that entry would be cleared again at
    // once.
    EditScript({}).ClearFontChanges();
    // FONT=game-icons-net draws with the icons' font the program loaded,
    // whatever family its file holds; a FONTCHANGE of the script still wins.
    if (GameIconsFamilyLoaded())
        EditScript({}).AddFontChange(QString::fromLatin1(kGameIconsFamily), GameIconsFamily());
    EditScript({}).ClearMissingFonts();
    EditScript({}).HtmlLanguage.clear();
    EditScript({}).FormFontName = QStringLiteral("Arial");
    EditScript({}).FormFontSize = 10;
    EditScript({}).FormFontColor = 0;
    EditScript({}).FormFontBackColor = 0xFFFFFF;
    EditScript({}).LinkFilters.clear();
    Run.ClearHtmlFitSizes();
    EditScript({}).ClearCardRows();
    Run.ClearFlipPairs();
    Run.ClearCopyAreas();
    Window.SelectedTag = 0;
    EditScript({}).ResetOutputs();
    EditScript({}).Report.ClearDecorations();
    EditScript({}).ClearPageShapes();
    EditScript({}).ClearPageTexts();
}

void TDeck::ClearValidationResults()
{
    // Puts the deck's values back to their defaults first, then leaves the drawing defaults and
    // collected lists to ResetValidationState.
    ResetDeckSettings();
    // While the count is 0, PageCount and DeckBytes also give 0.
    EditScript({}).CardCount = 0;
    EditScript({}).CanvasRange.clear();
    EditScript({}).CanvasCenterH = false;
    EditScript({}).CanvasCenterV = false;
    EditScript({}).CanvasWorkRange.clear();
    // An empty range lifts the restriction, so InRenderRange accepts every card again.
    EditScript({}).RenderRange.clear();
    EditScript({}).RenderActive = false;
    EditScript({}).ClearRenderEntries();
    EditScript({}).NoBorderRange.clear();
    EditScript({}).PrintDuplex = false;
    EditScript({}).PrintFold = false;
    EditScript({}).PrintCompare = false;
    EditScript({}).CompareScript.clear();
    // With a factor of 1 the oversampled sizes equal the plain pixel sizes.
    EditScript({}).Oversample = 1;
    Run.Correction = true;
    Run.OriginX = 0;
    Run.OriginY = 0;
    Run.OriginPercentX = 100;
    Run.OriginPercentY = 100;
    Run.RangeLimit = 0;
    EditScript({}).SavedRangeLimit = 0;
    Run.AutoRangeEnd = 0;
    Run.BuildRangeStart = 0;
    Run.BuildRangeEnd = 0;
    Run.AutoRangeEndExpr = QStringLiteral("0");
    EditScript({}).LastLinkedRowCount = 0;
    CardStore.SetFilterRange(QString());
    EditScript({}).HasErrors = false;
    EditScript({}).FaultyLines.Clear();
    Run.ResetAllCounters();
    Run.DrawRect = TRect();
    Run.DrawRectSet = false;
    EditScript({}).ClearTodo();
    Run.ClearSnaps();
    // Blocks left open by an earlier run must not decide which branches run in this one.
    Run.ClearIfStack();
    Run.ClearSelectStack();
    EditScript({}).UsesRichText = false;
    // Drawing defaults, traces, used files, placeholders and the other lists
    // a validation fills again; the SPECIAL characters and comment rules.
    ResetValidationState();

    EditScript({}).ClearLinkFieldNames();
    EditScript({}).ClearLinkMultiColumns();
    EditScript({}).ResetForValidation();

    Run.ClearLabels();
    ClearMacros();
    Run.ClearFrames();
    EditScript({}).ClearVisualBlocks();
    // Added after the clearing, so the validation starts with one new block in place.
    EditScript({}).AddVisualBlock();
    // Cleared here whatever ResetHtmlx says, unlike in ResetCardState.
    Run.HtmlImages.Clear();
}

void TCardRun::SetIconCaseSensitive(bool caseSensitive)
{
    // The flag and the key list must agree on case, so both are set here; writing the field alone
    // would leave lookups in IconKeys on the old rule.
    IconCaseSensitive = caseSensitive;
    IconKeys.SetCaseSensitive(caseSensitive);
}

void TCardRun::SetChromaKeyColors(const QString& list)
{
    // Gives one colour for each item, as SetChromaKeyLevels gives one level, so two texts with the
    // same number of items produce lists of equal length.
    const QStringList items = list.split(QLatin1Char('|'));
    ChromaKeyColors.clear();
    ChromaKeyColors.reserve(size_t(items.size()));
    for (const QString& item : items)
        ChromaKeyColors.push_back(ParseColor(item));
}
