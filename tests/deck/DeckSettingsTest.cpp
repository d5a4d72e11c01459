/*
 * Checks a deck's settings and the state it shows in the main window. The settings tests write
 * through EditScript with the test key, run the operation in question and read the result back
 * through Script. The window tests set up a recording host before the deck, so that the setters'
 * calls land in a list of text lines that can be compared in order. A deck detached from the
 * window changes its own state but makes none of those calls.
 */
#include "DeckTestSupport.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// The values in the first block differ from the defaults, so a member left out of the reset still
// shows its old value below. For the second block the old value is what must survive.
TEST(DeckSettings, ResetBringsBackTheDefaultsButKeepsWhatEachValidationSets)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).CardWidth = 3;
    deck.EditScript(TestKey()).Dpi = 72;
    deck.EditScript(TestKey()).ZoomX = 50;
    deck.EditScript(TestKey()).Unit = 2;
    deck.EditScript(TestKey()).PagePortrait = false;
    deck.EditScript(TestKey()).PageNoGuidesEven = true;
    deck.EditScript(TestKey()).PageNoGuidesHalf = kHalfLeft;
    deck.EditScript(TestKey()).MarginTop = 2;
    deck.EditScript(TestKey()).GapGuideCount = 5;
    deck.EditScript(TestKey()).GapGuideThickness = 0.1;
    deck.EditScript(TestKey()).BorderGuideCount = 3;
    deck.EditScript(TestKey()).BorderThickness = QStringLiteral("0.2");
    deck.EditScript(TestKey()).PaperColor = QStringLiteral("#FF0000");
    deck.EditScript(TestKey()).FoldHorizontal = false;
    deck.Run.Depth = 1;
    deck.EditScript(TestKey()).HtmlExprOpen = QStringLiteral("[[");
    deck.EditScript(TestKey()).HtmlFontFactor = 2;
    deck.EditScript(TestKey()).PageBreakText = QStringLiteral("x");
    // Kept: set by every validation itself, or by the deck's life.
    deck.EditScript(TestKey()).CardCount = 12;
    deck.EditScript(TestKey()).Oversample = 2;
    deck.Run.OriginX = 1;
    deck.Run.OriginPercentX = 50;
    deck.EditScript(TestKey()).CanvasRange = QStringLiteral("1-3");
    deck.EditScript(TestKey()).NoBorderRange = QStringLiteral("2");
    deck.Run.Correction = false;
    deck.EditScript(TestKey()).FoldRangeA = QStringLiteral("1-4");
    // Neither 3 cm at 72 dpi nor 6 cm at 300 dpi comes to 5 pixels, so a recalculation during the
    // reset would show.
    deck.EditScript(TestKey()).CardWidthPx = 5;

    deck.ResetDeckSettings();

    EXPECT_EQ(deck.Script().CardWidth, 6);
    EXPECT_EQ(deck.Script().Dpi, 300);
    EXPECT_EQ(deck.Script().ZoomX, 100);
    EXPECT_EQ(deck.Script().Unit, 0);
    EXPECT_TRUE(deck.Script().PagePortrait);
    EXPECT_FALSE(deck.Script().PageNoGuidesEven);
    EXPECT_EQ(deck.Script().PageNoGuidesHalf, kHalfNone);
    // The margin and the gap guides go back to -1, while the border guide count goes back to 0;
    // the two defaults must not be mixed up.
    EXPECT_EQ(deck.Script().MarginTop, -1);
    EXPECT_EQ(deck.Script().GapGuideCount, -1);
    EXPECT_EQ(deck.Script().GapGuideThickness, -1);
    EXPECT_EQ(deck.Script().BorderGuideCount, 0);
    EXPECT_TRUE(deck.Script().BorderThickness.isEmpty());
    EXPECT_EQ(deck.Script().PaperColor, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(deck.Script().FoldHorizontal);
    EXPECT_EQ(deck.Run.Depth, 3);
    EXPECT_EQ(deck.Script().HtmlExprOpen, QStringLiteral("{"));
    EXPECT_EQ(deck.Script().HtmlFontFactor, 1);
    EXPECT_TRUE(deck.Script().PageBreakText.isEmpty());

    EXPECT_EQ(deck.Script().CardCount, 12);
    EXPECT_EQ(deck.Script().Oversample, 2);
    EXPECT_EQ(deck.Run.OriginX, 1);
    EXPECT_EQ(deck.Run.OriginPercentX, 50);
    EXPECT_EQ(deck.Script().CanvasRange, QStringLiteral("1-3"));
    EXPECT_EQ(deck.Script().NoBorderRange, QStringLiteral("2"));
    EXPECT_FALSE(deck.Run.Correction);
    EXPECT_EQ(deck.Script().FoldRangeA, QStringLiteral("1-4"));
    EXPECT_EQ(deck.Script().CardWidthPx, 5); // computes nothing
}

// A length in centimetres and a resolution in dots per inch, with the whole pixels expected from
// them.
struct PixelCase {
    double width;
    int dpi;
    int pixels;
};

// Pixels are centimetres / 2.54 * dpi. A width of 1.27 cm is half an inch, so odd resolutions land
// exactly on a half: 0.5 gives 0 and 2.5 gives 2, where rounding halves up would give 1 and 3.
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
        deck.EditScript(TestKey()).CardWidth = c.width;
        // The same length goes into the canvas height, so that a card width and a canvas height
        // are seen to follow one rule.
        deck.EditScript(TestKey()).CanvasHeight = c.width;
        deck.EditScript(TestKey()).Dpi = c.dpi;
        deck.EditScript(TestKey()).ComputePixelSizes();
        EXPECT_EQ(deck.Script().CardWidthPx, c.pixels) << c.width << " cm at " << c.dpi;
        EXPECT_EQ(deck.Script().CanvasHeightPx, c.pixels) << c.width << " cm at " << c.dpi;
    }
}

// Zoom is a percentage, so 50 turns the default card of 6 by 9 into 3 by 4.5.
TEST(DeckSettings, ZoomCardSizeScalesTheCard)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).ZoomX = 50;
    deck.EditScript(TestKey()).ZoomY = 50;
    deck.EditScript(TestKey()).ZoomCardSize();
    EXPECT_EQ(deck.Script().CardWidth, 3);
    EXPECT_EQ(deck.Script().CardHeight, 4.5);
}

// Names match without regard to case, but not with a blank in front. A refused text leaves the
// unit as it was, here 2 after "pt".
TEST(DeckSettings, UnitFromText)
{
    TTestDeck deck;
    EXPECT_TRUE(deck.EditScript(TestKey()).SetUnitFromText(QStringLiteral("Inch")));
    EXPECT_EQ(deck.Script().Unit, 2);
    EXPECT_EQ(deck.Script().UnitName(), QStringLiteral("inch"));
    EXPECT_FALSE(deck.EditScript(TestKey()).SetUnitFromText(QStringLiteral("pt")));
    EXPECT_EQ(deck.Script().Unit, 2);
    EXPECT_FALSE(deck.EditScript(TestKey()).SetUnitFromText(QStringLiteral(" mm")));
    EXPECT_TRUE(deck.EditScript(TestKey()).SetUnitFromText(QStringLiteral("mm")));
    EXPECT_EQ(deck.Script().UnitName(), QStringLiteral("mm"));
    EXPECT_TRUE(deck.EditScript(TestKey()).SetUnitFromText(QStringLiteral("cm")));
    EXPECT_EQ(deck.Script().UnitName(), QStringLiteral("cm"));
    // The member can be set directly to a number with no unit behind it, so the name lookup needs
    // an answer for that too.
    deck.EditScript(TestKey()).Unit = 7;
    EXPECT_EQ(deck.Script().UnitName(), QStringLiteral("unknown"));
}

// An entry is text made of name, first card, last card and range, joined with bars, and adding it
// returns its index. The range is taken at the time of the call, so entry 0 keeps an empty one
// though RenderRange is set afterwards.
TEST(DeckSettings, RenderEntries)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).RangeStart = 1;
    deck.EditScript(TestKey()).RangeEnd = 10;
    EXPECT_EQ(deck.EditScript(TestKey()).AddRenderEntry(QStringLiteral("full deck")), 0);
    deck.EditScript(TestKey()).RenderRange = QStringLiteral("1-5,8");
    EXPECT_EQ(deck.EditScript(TestKey()).AddRenderEntry(QStringLiteral("full deck")), 1);
    // Added past AddRenderEntry to get an entry without card numbers: its cards read as 0 and 0,
    // while the name before the first bar is still found. The indexes 3 and -1 lie outside the
    // list and give empty text.
    deck.EditScript(TestKey()).RenderEntries.Add(QStringLiteral("short|x"));

    EXPECT_EQ(deck.Script().RenderEntries[1], QStringLiteral("full deck|1|10|1-5,8"));
    EXPECT_EQ(deck.Script().RenderEntryCaption(0), QStringLiteral("full deck (1, 10)"));
    EXPECT_EQ(deck.Script().RenderEntryCaption(1), QStringLiteral("full deck (1, 10) 1-5,8"));
    EXPECT_EQ(deck.Script().RenderEntryName(1), QStringLiteral("full deck"));
    EXPECT_EQ(deck.Script().RenderEntryRange(0), QString());
    EXPECT_EQ(deck.Script().RenderEntryRange(1), QStringLiteral("1-5,8"));
    EXPECT_EQ(deck.Script().RenderEntryCards(1), std::make_pair(1, 10));
    EXPECT_EQ(deck.Script().RenderEntryCards(2), std::make_pair(0, 0));
    EXPECT_EQ(deck.Script().RenderEntryName(2), QStringLiteral("short"));
    EXPECT_EQ(deck.Script().RenderEntryName(3), QString());
    EXPECT_EQ(deck.Script().RenderEntryCaption(-1), QString());
    deck.EditScript(TestKey()).ClearRenderEntries();
    EXPECT_TRUE(deck.Script().RenderEntries.IsEmpty());
}

TEST(DeckSettings, FoldAndHtmlTagsReset)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).FoldRangeA = QStringLiteral("1");
    deck.EditScript(TestKey()).FoldFlags = QStringLiteral("H");
    deck.EditScript(TestKey()).ClearFold();
    EXPECT_TRUE(deck.Script().FoldRangeA.isEmpty());
    EXPECT_TRUE(deck.Script().FoldFlags.isEmpty());
    // One tag is changed first, so that the reset has something to undo.
    deck.EditScript(TestKey()).HtmlTags[0] = QStringLiteral("<strong>");
    deck.EditScript(TestKey()).ResetHtmlTags();
    EXPECT_EQ(deck.Script().HtmlTags, DefaultHtmlTags());
}

TEST(DeckSettings, PageDecorationsKeepTheirValues)
{
    TTestDeck deck;
    TObjShape shape;
    shape.Width = 2;
    deck.EditScript(TestKey()).AddPageShape(QStringLiteral("k1"), shape);
    TObjText text;
    // The {p} has to come back as written; storing a page text does not expand it.
    text.Text = QStringLiteral("Page {p}");
    deck.EditScript(TestKey()).AddPageText(QStringLiteral("k2"), text);
    ASSERT_NE(deck.Script().PageShapes.ObjectAs<TObjShape>(0), nullptr);
    EXPECT_EQ(deck.Script().PageShapes.ObjectAs<TObjShape>(0)->Width, 2);
    EXPECT_EQ(deck.Script().PageTexts.ObjectAs<TObjText>(0)->Text, QStringLiteral("Page {p}"));
    deck.EditScript(TestKey()).ClearPageShapes();
    deck.EditScript(TestKey()).ClearPageTexts();
    EXPECT_TRUE(deck.Script().PageShapes.IsEmpty());
    EXPECT_TRUE(deck.Script().PageTexts.IsEmpty());
}

// A failed lookup leaves the code alone: after the unknown "latin1" it still holds the value from
// the call before. Blanks around a name are ignored here, whereas SetUnitFromText refuses a
// leading one.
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
    // The host comes first, so that it is there to record when the setters run. The caption takes
    // the file name without its folder.
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetFileName(QStringLiteral("/games/wolf.qlr"));
    deck.SetStatusText(QStringLiteral("Deck valid"));
    deck.SetRangeStart(3);
    deck.SetRangeEnd(8);
    EXPECT_EQ(host.View().Calls, QStringList({"panel 0: Open folder", "panel 1: /games/wolf.qlr",
                                              "caption: wolf.qlr", "panel 2: Deck valid", "start: 3", "end: 8"}));
    host.View().Calls.clear();
    // An empty name blanks both panels and the caption, and nothing else is sent.
    deck.SetFileName(QString());
    EXPECT_EQ(host.View().Calls, QStringList({"panel 0: ", "panel 1: ", "caption: "}));
}

// A change to the deck makes earlier results stale, so setting the flag drops validated and built
// together. Clearing the flag turns saving off again.
TEST(DeckWindowState, ModifiedEnablesSaveAndDropsValidation)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetValidatedBuilt(true, true);
    host.View().Calls.clear();
    deck.SetModified(true);
    EXPECT_TRUE(deck.Window.Modified);
    EXPECT_TRUE(deck.Window.SaveEnabled);
    EXPECT_FALSE(deck.Window.Validated);
    EXPECT_FALSE(deck.Run.Built);
    EXPECT_EQ(host.View().Calls.last(), QStringLiteral("actions: save 1 validated 0 built 0"));
    deck.SetValidatedBuilt(true, false);
    deck.SetModified(false);
    EXPECT_FALSE(deck.Window.SaveEnabled);
    EXPECT_TRUE(deck.Window.Validated); // saving keeps the validation
}

// A recorded line holds the window's number and then 1 for shown or 0 for hidden; the canvas is
// window 1 and the log window 2.
TEST(DeckWindowState, WindowSwitchesPressButtonsAndShowWindows)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.SetShowCanvas(true);
    deck.SetShowLog(false);
    EXPECT_TRUE(deck.Window.ShowCanvas);
    EXPECT_EQ(host.View().Calls, QStringList({"window 1: 1", "window 2: 0"}));
}

TEST(DeckWindowState, ADetachedDeckNeverTouchesTheMainWindow)
{
    RecordingHostScope host;
    TTestDeck deck;
    // Detaching has to come before the first setter, since a call made while attached would stay
    // in the record. The setters still change the deck, as the file name, log switch and range end
    // read back below show.
    deck.Window.SetGuiAttached(false);
    deck.SetFileName(QStringLiteral("a.qlr"));
    deck.SetModified(true);
    deck.SetValidatedBuilt(true, true);
    deck.SetStatusText(QStringLiteral("x"));
    deck.SetRangeStart(2);
    deck.SetRangeEnd(2);
    deck.SetShowPreview(true);
    deck.SetShowCanvas(true);
    deck.SetShowLog(true);
    EXPECT_TRUE(host.View().Calls.isEmpty());
    EXPECT_EQ(deck.Script().FileName, QStringLiteral("a.qlr"));
    EXPECT_TRUE(deck.Window.ShowLog);
    EXPECT_EQ(deck.Run.RangeEnd(), 2);
}

} // namespace
