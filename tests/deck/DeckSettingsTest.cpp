#include "DeckTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckSettings, ResetBringsBackTheDefaultsButKeepsWhatEachValidationSets)
{
    TTestDeck deck;
    deck.CardWidth = 3;
    deck.Dpi = 72;
    deck.ZoomX = 50;
    deck.Unit = 2;
    deck.PagePortrait = false;
    deck.PageNoGuidesEven = true;
    deck.PageNoGuidesHalf = kHalfLeft;
    deck.MarginTop = 2;
    deck.GapGuideCount = 5;
    deck.GapGuideThickness = 0.1;
    deck.BorderGuideCount = 3;
    deck.BorderThickness = QStringLiteral("0.2");
    deck.PaperColor = QStringLiteral("#FF0000");
    deck.FoldHorizontal = false;
    deck.Depth = 1;
    deck.HtmlExprOpen = QStringLiteral("[[");
    deck.HtmlFontFactor = 2;
    deck.PageBreakText = QStringLiteral("x");
    // Kept: set by every validation itself, or by the deck's life.
    deck.CardCount = 12;
    deck.Oversample = 2;
    deck.OriginX = 1;
    deck.OriginPercentX = 50;
    deck.CanvasRange = QStringLiteral("1-3");
    deck.NoBorderRange = QStringLiteral("2");
    deck.Correction = false;
    deck.FoldRangeA = QStringLiteral("1-4");
    deck.CardWidthPx = 5;

    deck.ResetDeckSettings();

    EXPECT_EQ(deck.CardWidth, 6);
    EXPECT_EQ(deck.Dpi, 300);
    EXPECT_EQ(deck.ZoomX, 100);
    EXPECT_EQ(deck.Unit, 0);
    EXPECT_TRUE(deck.PagePortrait);
    EXPECT_FALSE(deck.PageNoGuidesEven);
    EXPECT_EQ(deck.PageNoGuidesHalf, kHalfNone);
    EXPECT_EQ(deck.MarginTop, -1);
    EXPECT_EQ(deck.GapGuideCount, -1);
    EXPECT_EQ(deck.GapGuideThickness, -1);
    EXPECT_EQ(deck.BorderGuideCount, 0);
    EXPECT_TRUE(deck.BorderThickness.isEmpty());
    EXPECT_EQ(deck.PaperColor, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(deck.FoldHorizontal);
    EXPECT_EQ(deck.Depth, 3);
    EXPECT_EQ(deck.HtmlExprOpen, QStringLiteral("{"));
    EXPECT_EQ(deck.HtmlFontFactor, 1);
    EXPECT_TRUE(deck.PageBreakText.isEmpty());

    EXPECT_EQ(deck.CardCount, 12);
    EXPECT_EQ(deck.Oversample, 2);
    EXPECT_EQ(deck.OriginX, 1);
    EXPECT_EQ(deck.OriginPercentX, 50);
    EXPECT_EQ(deck.CanvasRange, QStringLiteral("1-3"));
    EXPECT_EQ(deck.NoBorderRange, QStringLiteral("2"));
    EXPECT_FALSE(deck.Correction);
    EXPECT_EQ(deck.FoldRangeA, QStringLiteral("1-4"));
    EXPECT_EQ(deck.CardWidthPx, 5); // computes nothing
}

struct PixelCase {
    double width;
    int dpi;
    int pixels;
};

TEST(DeckSettings, PixelSizesRoundHalvesToEven)
{
    const PixelCase cases[] = {
        {6, 300, 709},   // 708.66
        {9, 300, 1063},  // 1062.99
        {1.27, 1, 0},    // 0.5
        {1.27, 3, 2},    // 1.5
        {1.27, 5, 2},    // 2.5
        {1.27, 7, 4},    // 3.5
        {2.54, 300, 300},
        {0, 300, 0},
    };
    for (const PixelCase& c : cases) {
        TTestDeck deck;
        deck.CardWidth = c.width;
        deck.CanvasHeight = c.width;
        deck.Dpi = c.dpi;
        deck.ComputePixelSizes();
        EXPECT_EQ(deck.CardWidthPx, c.pixels) << c.width << " cm at " << c.dpi;
        EXPECT_EQ(deck.CanvasHeightPx, c.pixels) << c.width << " cm at " << c.dpi;
    }
}

TEST(DeckSettings, ZoomCardSizeScalesTheCard)
{
    TTestDeck deck;
    deck.ZoomX = 50;
    deck.ZoomY = 50;
    deck.ZoomCardSize();
    EXPECT_EQ(deck.CardWidth, 3);
    EXPECT_EQ(deck.CardHeight, 4.5);
}

TEST(DeckSettings, UnitFromText)
{
    TTestDeck deck;
    EXPECT_TRUE(deck.SetUnitFromText(QStringLiteral("Inch")));
    EXPECT_EQ(deck.Unit, 2);
    EXPECT_EQ(deck.UnitName(), QStringLiteral("inch"));
    EXPECT_FALSE(deck.SetUnitFromText(QStringLiteral("pt")));
    EXPECT_EQ(deck.Unit, 2);
    EXPECT_FALSE(deck.SetUnitFromText(QStringLiteral(" mm")));
    EXPECT_TRUE(deck.SetUnitFromText(QStringLiteral("mm")));
    EXPECT_EQ(deck.UnitName(), QStringLiteral("mm"));
    EXPECT_TRUE(deck.SetUnitFromText(QStringLiteral("cm")));
    EXPECT_EQ(deck.UnitName(), QStringLiteral("cm"));
    deck.Unit = 7;
    EXPECT_EQ(deck.UnitName(), QStringLiteral("unknown"));
}

TEST(DeckSettings, RenderEntries)
{
    TTestDeck deck;
    deck.RangeStart = 1;
    deck.RangeEnd = 10;
    EXPECT_EQ(deck.AddRenderEntry(QStringLiteral("full deck")), 0);
    deck.RenderRange = QStringLiteral("1-5,8");
    EXPECT_EQ(deck.AddRenderEntry(QStringLiteral("full deck")), 1);
    deck.RenderEntries.Add(QStringLiteral("short|x"));

    EXPECT_EQ(deck.RenderEntries[1], QStringLiteral("full deck|1|10|1-5,8"));
    EXPECT_EQ(deck.RenderEntryCaption(0), QStringLiteral("full deck (1, 10)"));
    EXPECT_EQ(deck.RenderEntryCaption(1), QStringLiteral("full deck (1, 10) 1-5,8"));
    EXPECT_EQ(deck.RenderEntryName(1), QStringLiteral("full deck"));
    EXPECT_EQ(deck.RenderEntryRange(0), QString());
    EXPECT_EQ(deck.RenderEntryRange(1), QStringLiteral("1-5,8"));
    EXPECT_EQ(deck.RenderEntryCards(1), std::make_pair(1, 10));
    EXPECT_EQ(deck.RenderEntryCards(2), std::make_pair(0, 0));
    EXPECT_EQ(deck.RenderEntryName(2), QStringLiteral("short"));
    EXPECT_EQ(deck.RenderEntryName(3), QString());
    EXPECT_EQ(deck.RenderEntryCaption(-1), QString());
    deck.ClearRenderEntries();
    EXPECT_TRUE(deck.RenderEntries.IsEmpty());
}

TEST(DeckSettings, FoldAndHtmlTagsReset)
{
    TTestDeck deck;
    deck.FoldRangeA = QStringLiteral("1");
    deck.FoldFlags = QStringLiteral("H");
    deck.ClearFold();
    EXPECT_TRUE(deck.FoldRangeA.isEmpty());
    EXPECT_TRUE(deck.FoldFlags.isEmpty());
    deck.HtmlTags[0] = QStringLiteral("<strong>");
    deck.ResetHtmlTags();
    EXPECT_EQ(deck.HtmlTags, DefaultHtmlTags());
}

TEST(DeckSettings, PageDecorationsKeepTheirValues)
{
    TTestDeck deck;
    TObjShape shape;
    shape.Width = 2;
    deck.AddPageShape(QStringLiteral("k1"), shape);
    TObjText text;
    text.Text = QStringLiteral("Page {p}");
    deck.AddPageText(QStringLiteral("k2"), text);
    ASSERT_NE(deck.PageShapes.ObjectAs<TObjShape>(0), nullptr);
    EXPECT_EQ(deck.PageShapes.ObjectAs<TObjShape>(0)->Width, 2);
    EXPECT_EQ(deck.PageTexts.ObjectAs<TObjText>(0)->Text, QStringLiteral("Page {p}"));
    deck.ClearPageShapes();
    deck.ClearPageTexts();
    EXPECT_TRUE(deck.PageShapes.IsEmpty());
    EXPECT_TRUE(deck.PageTexts.IsEmpty());
}

TEST(DeckSettings, CsvEncodingNames)
{
    quint8 code = 9;
    EXPECT_TRUE(CsvEncodingFromName(QStringLiteral(" utf8 "), code));
    EXPECT_EQ(code, kCsvUtf8);
    EXPECT_TRUE(CsvEncodingFromName(QStringLiteral("UTF16BE"), code));
    EXPECT_EQ(code, kCsvUtf16BE);
    EXPECT_FALSE(CsvEncodingFromName(QStringLiteral("latin1"), code));
    EXPECT_EQ(code, kCsvUtf16BE);
}

// ---- What a deck shows in the main window ----

TEST(DeckWindowState, ADeckInATabShowsItsStateInTheMainWindow)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetFileName(QStringLiteral("/games/wolf.qlr"));
    deck.SetStatusText(QStringLiteral("Deck valid"));
    deck.SetRangeStart(3);
    deck.SetRangeEnd(8);
    EXPECT_EQ(host.View().Calls, QStringList({"panel 0: Open folder", "panel 1: /games/wolf.qlr",
                                              "caption: wolf.qlr", "panel 2: Deck valid", "start: 3", "end: 8"}));
    host.View().Calls.clear();
    deck.SetFileName(QString());
    EXPECT_EQ(host.View().Calls, QStringList({"panel 0: ", "panel 1: ", "caption: "}));
}

TEST(DeckWindowState, ModifiedEnablesSaveAndDropsValidation)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetValidatedBuilt(true, true);
    host.View().Calls.clear();
    deck.SetModified(true);
    EXPECT_TRUE(deck.Modified);
    EXPECT_TRUE(deck.SaveEnabled);
    EXPECT_FALSE(deck.Validated);
    EXPECT_FALSE(deck.Built);
    EXPECT_EQ(host.View().Calls.last(), QStringLiteral("actions: save 1 validated 0 built 0"));
    deck.SetValidatedBuilt(true, false);
    deck.SetModified(false);
    EXPECT_FALSE(deck.SaveEnabled);
    EXPECT_TRUE(deck.Validated); // saving keeps the validation
}

TEST(DeckWindowState, WindowSwitchesPressButtonsAndShowWindows)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetShowCanvas(true);
    deck.SetShowLog(false);
    EXPECT_TRUE(deck.ShowCanvas);
    EXPECT_EQ(host.View().Calls, QStringList({"button 1: 1", "window 1: 1", "button 2: 0", "window 2: 0"}));
}

TEST(DeckWindowState, PreviewPanelFollowsTheCardProportions)
{
    RecordingHostScope host;
    host.View().PanelWidth = 300;
    host.View().WindowHeight = 1000;
    TTestDeck deck;
    deck.FitPreviewPanel();
    host.View().WindowHeight = 700;
    deck.FitPreviewPanel();
    EXPECT_EQ(host.View().Calls, QStringList({"panel height: 450", "panel height: 400"}));
}

TEST(DeckWindowState, ADetachedDeckNeverTouchesTheMainWindow)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetGuiAttached(false);
    deck.SetFileName(QStringLiteral("a.qlr"));
    deck.SetModified(true);
    deck.SetValidatedBuilt(true, true);
    deck.SetStatusText(QStringLiteral("x"));
    deck.SetRangeStart(2);
    deck.SetRangeEnd(2);
    deck.SetShowPreview(true);
    deck.SetShowCanvas(true);
    deck.SetShowLog(true);
    deck.FitPreviewPanel();
    deck.UpdatePreviewCaption();
    deck.ResetPreviewView();
    deck.ApplyEditorColors(TEditorColors());
    EXPECT_TRUE(host.View().Calls.isEmpty());
    EXPECT_EQ(deck.FileName, QStringLiteral("a.qlr"));
    EXPECT_TRUE(deck.ShowLog);
    EXPECT_EQ(deck.RangeEnd, 2);
}

TEST(DeckWindowState, PreviewAndEditorRequestsReachTheWindow)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.UpdatePreviewCaption();
    deck.ResetPreviewView();
    TEditorColors colors;
    colors.FontSize = 12;
    deck.ApplyEditorColors(colors);
    EXPECT_EQ(host.View().Calls, QStringList({"preview caption", "preview view", "editor colors: 12"}));
}

} // namespace
