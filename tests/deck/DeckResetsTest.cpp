// The three moments the drawing state goes back to its defaults, and the
// colour parser that reads the COLORS registers.
#include "DeckTestSupport.h"

#include "toolkit/ColorTimeGeometry.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// Changes a wide range of drawing state, calls ResetCardState once and compares with the defaults.
// The values set first have to differ from those defaults, or the checks would pass without any
// reset. A new style field that belongs to a single card needs a line in both halves.
TEST(DeckResets, ACardDoesNotInheritTheStyleOfThePreviousOne)
{
    TTestDeck deck;
    deck.Run.FontTransparent = true;
    deck.Run.FontVertical = true;
    deck.Run.GradientMap = QStringLiteral("ABC");
    deck.Run.AddGradientBand(QStringLiteral("x"), QPoint(1, 2), 1, 2, 3);
    deck.Run.BaseRangeMode = kBaseRangeOff;
    deck.Run.RangeOffset = 10;
    deck.Run.OriginX = 2;
    // The vertical origin percentage starts at 100, while the other origin value checked here
    // starts at 0.
    deck.Run.OriginPercentY = 50;
    deck.Run.LoopCount = 77;
    deck.Run.Depth = 1;
    deck.Run.Correction = false;
    deck.Run.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("T"));
    deck.Run.AddPolyPoint(1, 1);
    deck.Run.SetTransform(false, 0, -100, 5, 5, 100, 0, 100, 100, 0, 100);
    deck.Run.LimitLabelLeft = QStringLiteral("[l]");
    deck.Run.TextLimitLabelTop = QStringLiteral("[t]");
    deck.Run.AutoRangeEnd = 9;
    deck.Run.HtmlFontStep = 3;
    // The setter changes both the flag and the way IconKeys compares its names. Both are checked
    // after the reset, since a flag put back alone would leave the list out of step.
    deck.Run.SetIconCaseSensitive(true);
    deck.Run.BrushImage = QImage(3, 3, QImage::Format_RGB32);
    deck.Run.ElementRects.push_back(TRect{1, 2, 3, 4});
    deck.Run.LastX = 100;
    deck.Run.ColorRegisterX = QStringLiteral("#FF00FF");

    deck.Run.ResetCardState();

    EXPECT_FALSE(deck.Run.FontTransparent);
    EXPECT_FALSE(deck.Run.FontVertical);
    EXPECT_TRUE(deck.Run.GradientMap.isEmpty());
    EXPECT_TRUE(deck.Run.GradientBands.IsEmpty());
    EXPECT_EQ(deck.Run.BaseRangeMode, kBaseRangeOn);
    EXPECT_EQ(deck.Run.RangeOffset, 0);
    EXPECT_EQ(deck.Run.OriginX, 0);
    EXPECT_EQ(deck.Run.OriginPercentY, 100);
    EXPECT_EQ(deck.Run.LoopCount, 0);
    EXPECT_EQ(deck.Run.Depth, 3);
    EXPECT_TRUE(deck.Run.Correction);
    // With the default flags gone, the given "B" comes back alone, without the T that was set for
    // TEXT.
    EXPECT_EQ(deck.Run.ApplyDefaultFlags(QStringLiteral("B"), QStringLiteral("TEXT")), QStringLiteral("B"));
    EXPECT_EQ(deck.Run.PolyPointCount(), 0);
    EXPECT_FALSE(deck.Run.HasTransform());
    EXPECT_TRUE(deck.Run.LimitLabelLeft.isEmpty());
    EXPECT_TRUE(deck.Run.TextLimitLabelTop.isEmpty());
    EXPECT_EQ(deck.Run.AutoRangeEnd, 0);
    EXPECT_EQ(deck.Run.HtmlFontStep, 1);
    EXPECT_FALSE(deck.Run.IconCaseSensitive);
    EXPECT_FALSE(deck.Run.IconKeys.CaseSensitive());
    EXPECT_TRUE(deck.Run.BrushImage.isNull());
    EXPECT_TRUE(deck.Run.ElementRects.empty());
    EXPECT_EQ(deck.Run.LastX, 0);
    // The last width does not go back to zero but to the full width of the card in pixels.
    EXPECT_EQ(deck.Run.LastWidth, deck.Script().CardWidthPx);
    // COLORS registers run on from card to card.
    EXPECT_EQ(deck.Run.ColorRegisterX, QStringLiteral("#FF00FF"));
}

TEST(DeckResets, BaseRangeFollowsTheSettingAtEveryCard)
{
    SettingsScope settings;
    // With the setting off, the reset gives the automatic mode. The test above gets kBaseRangeOn
    // from the same reset with the setting left as it is.
    settings.Module.Main.BaseRangeOn = false;
    TTestDeck deck;
    // Starts from a mode other than the expected one, so that the result can only come from the
    // reset.
    deck.Run.BaseRangeMode = kBaseRangeOn;
    deck.Run.ResetCardState();
    EXPECT_EQ(deck.Run.BaseRangeMode, kBaseRangeAuto);
}

TEST(DeckResets, HtmlKeysGoAtEveryCardOnlyWithTheSetting)
{
    SettingsScope settings;
    TTestDeck deck;
    deck.Run.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.Run.ResetCardState();
    // With ResetHtmlx left at its default the key survives the card. Only the second reset, made
    // after the setting is turned on, removes it.
    EXPECT_EQ(deck.Run.HtmlKeys.Count(), 1);
    settings.Module.Main.ResetHtmlx = true;
    deck.Run.ResetCardState();
    EXPECT_TRUE(deck.Run.HtmlKeys.IsEmpty());
}

TEST(DeckResets, TheBuildStartResetsPenBrushAndChromaKey)
{
    TTestDeck deck;
    deck.Run.AddSaveZip(QStringLiteral("a.png"), QStringLiteral("a.zip"));
    deck.Run.ChromaKeyMode = kKeyNull;
    deck.Run.PenStyle = kPenDot;
    deck.Run.PenNull = true;
    deck.Run.BrushMode = 4;
    deck.Run.BrushImage = QImage(2, 2, QImage::Format_RGB32);
    deck.Run.BrushTransparent = true;
    deck.Run.SetChromaKeyColors(QStringLiteral("#FF0000|#00FF00|#0000FF"));
    deck.Run.SetChromaKeyLevels(QStringLiteral("5"));
    // Confirms that the lists really were filled, three colours split at "|" and one level, so
    // that the single defaults checked later mean something.
    EXPECT_EQ(deck.Run.ChromaKeyColors.size(), 3u);
    EXPECT_EQ(deck.Run.ChromaKeyLevels.size(), 1u);
    deck.Run.TextKeyLevels = {1, 2};

    deck.Run.ResetDrawingState();

    EXPECT_TRUE(RecordColumn(deck.Run.SaveZips, &TSaveZipEntry::File).isEmpty());
    EXPECT_EQ(deck.Run.ChromaKeyMode, kKeyTopLeft);
    EXPECT_TRUE(deck.Run.IsPlainPen());
    EXPECT_FALSE(deck.Run.PenNull);
    EXPECT_EQ(deck.Run.BrushMode, 0);
    EXPECT_TRUE(deck.Run.BrushImage.isNull());
    EXPECT_FALSE(deck.Run.BrushTransparent);
    // The key lists are never left empty by this reset: one colour, white, and one level, 0,
    // remain.
    EXPECT_EQ(deck.Run.ChromaKeyColors, std::vector<TColor>{kWhite});
    EXPECT_EQ(deck.Run.ChromaKeyLevels, std::vector<int>{0});
    EXPECT_EQ(deck.Run.TextKeyLevels, std::vector<int>{0});
}

// Fills the lists and options of Run, Script and Window and then calls the one reset that reaches
// all three. It goes further than the card reset: the colour registers, which run on from card to
// card, return to black here.
TEST(DeckResets, AValidationStartsTheRunAfresh)
{
    SettingsScope settings;
    settings.Module.Main.FrameInception = 5;
    TTestDeck deck;
    deck.Run.ColorRegisterZ = QStringLiteral("#123456");
    deck.Run.FontHollow = true;
    deck.Run.LayerName = QStringLiteral("L");
    deck.Run.BeziersFirst = false;
    deck.EditScript(TestKey()).SpecialCardNumber = QLatin1Char('$');
    deck.Run.TraceCounter(QStringLiteral("A"), QStringLiteral("1"), 1);
    deck.Run.AddUsedFile(QStringLiteral("a.png"), QStringLiteral("IMAGE"), 1);
    deck.Run.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.EditScript(TestKey()).AddDisplay(QStringLiteral("d.png"), TDisplayData());
    deck.EditScript(TestKey()).AddStoreSave(QStringLiteral("s.qls"));
    // Differs from the 5 in the settings, so the check below shows that the reset takes the value
    // from the settings and not from a constant.
    deck.EditScript(TestKey()).FrameInception = 1;
    deck.EditScript(TestKey()).ThreadCount = 4;
    deck.EditScript(TestKey()).AddBatch(QStringLiteral("b.bat"), QStringLiteral("S"));
    deck.EditScript(TestKey()).AddSavePdf(QStringLiteral("p.pdf"), TPDFData());
    deck.EditScript(TestKey()).AddSavePages(QStringLiteral("p.png"), QString(), QString(), QString(), QString());
    deck.Run.AddPdfMerge(QStringLiteral("m.pdf"), QStringLiteral("a.pdf"), QString(), QString());
    deck.Run.SetCardTag(1, QStringLiteral("t"), 1);
    deck.EditScript(TestKey()).AddFontChange(QStringLiteral("a"), QStringLiteral("b"));
    deck.EditScript(TestKey()).LinkFilters << QStringLiteral("f");
    deck.Run.StoreHtmlFitSize(1, 1);
    deck.EditScript(TestKey()).CardRows << QStringLiteral("1");
    deck.Run.RecordFlipPairs({1}, QStringLiteral("1"), QStringLiteral("2"));
    deck.Window.SelectedTag = 3;
    deck.EditScript(TestKey()).PreviousLines << QStringLiteral("CARDS=1");

    deck.ResetValidationState();

    EXPECT_EQ(deck.Run.ColorRegisterZ, QStringLiteral("#000000"));
    EXPECT_FALSE(deck.Run.FontHollow);
    EXPECT_TRUE(deck.Run.LayerName.isEmpty());
    EXPECT_FALSE(deck.Run.BeziersFirst); // the BEZIERS path is the build's alone
    // 0xA7 is the section sign, the default character for the special card number.
    EXPECT_EQ(deck.Script().SpecialCardNumber, QChar(0xA7));
    EXPECT_TRUE(deck.Run.GetCounterTrace().isEmpty());
    EXPECT_EQ(deck.Run.UsedFileCount(), 0);
    EXPECT_TRUE(deck.Run.HtmlKeys.IsEmpty());
    EXPECT_EQ(deck.Script().DisplayCount(), 0);
    EXPECT_EQ(deck.Script().StoreSaveCount(), 0);
    EXPECT_EQ(deck.Script().FrameInception, 5);
    EXPECT_EQ(deck.Script().ThreadCount, 1);
    EXPECT_TRUE(RecordColumn(deck.Script().Batches, &TBatchEntry::File).isEmpty());
    EXPECT_EQ(deck.Script().SavePdfCount(), 0);
    EXPECT_EQ(deck.Script().SavePagesCount(), 0);
    EXPECT_TRUE(PdfMergeKeys(deck.Run).isEmpty());
    EXPECT_TRUE(deck.Run.CardTagNames.IsEmpty());
    EXPECT_TRUE(deck.Script().FontChanges.empty());
    EXPECT_TRUE(deck.Script().LinkFilters.isEmpty());
    EXPECT_TRUE(deck.Run.HtmlFitSizes.IsEmpty());
    EXPECT_EQ(deck.Script().CardRowCount(), 0);
    EXPECT_TRUE(deck.Run.FlipPairs.IsEmpty());
    EXPECT_EQ(deck.Window.SelectedTag, 0);
    // The light build compares with the lines of the last validation.
    EXPECT_EQ(deck.Script().PreviousLines.size(), 1);
}

TEST(DeckColors, ParserTable)
{
    TTestDeck deck;
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#FF0000")), MakeColor(255, 0, 0));
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#ff8000")), MakeColor(255, 128, 0));
    // A pair that is not hexadecimal counts as 0 without spoiling the rest: GG gives 0, 00 gives 0
    // and 10 gives 16.
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#GG0010")), MakeColor(0, 0, 16));
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#123456")), MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#123456"));
    // Too short: black, and the last colour stays.
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#12345")), 0u);
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#123456"));
    // L stands for the digit at the same place in the last colour, so six of them repeat #123456.
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#LLLLLL")), MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#IIIIII")), MakeColor(0xED, 0xCB, 0xA9));
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#EDCBA9"));
}

TEST(DeckColors, RegistersAndRandomDigits)
{
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#102030"));
    // Only two digits are stored, which leaves the last four places of this register without a
    // value.
    deck.Run.SetColorRegister(QLatin1Char('Y'), QStringLiteral("#AB"));
    deck.Run.SetColorRegister(QLatin1Char('Q'), QStringLiteral("#FFFFFF"));
    deck.Run.SetColorRegisterRule(QLatin1Char('V'), QStringLiteral("+R1"));
    EXPECT_EQ(deck.Run.ColorRuleV, QStringLiteral("+R1"));
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#ZZZZZZ")), MakeColor(0x10, 0x20, 0x30));
    // A register letter takes the digit at its own place, so ZZ at the front gives 10. The
    // lower-case zz is not read as the register: its last pair would have given 30, but the result
    // is 0.
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#ZZ00zz")), MakeColor(0x10, 0, 0));
    // A register too short for a place leaves its letter, which reads as 0.
    EXPECT_EQ(deck.Run.ParseColor(QStringLiteral("#YYYYYY")), MakeColor(0xAB, 0, 0));
    EXPECT_EQ(deck.Run.LastColor, QStringLiteral("#ABYYYY"));

    // A fixed seed makes the random digits the same in each run of the test.
    deck.Run.Random.Seed(7);
    const TColor first = deck.Run.ParseColor(QStringLiteral("#HHHHHH"));
    EXPECT_FALSE(deck.Run.LastColor.contains(QLatin1Char('H')));
    bool differs = false;
    // Several tries are allowed because one random colour may by chance equal the first. The loop
    // ends at the first difference.
    for (int i = 0; i < 5 && !differs; ++i)
        differs = deck.Run.ParseColor(QStringLiteral("#HHHHHH")) != first;
    EXPECT_TRUE(differs);
    // A register holding H gives random digits on each use.
    deck.Run.SetColorRegister(QLatin1Char('W'), QStringLiteral("#HHHHHH"));
    deck.Run.ParseColor(QStringLiteral("#WWWWWW"));
    // The letters H brought in from the register are replaced as well, so none is left in the
    // colour that is kept.
    EXPECT_FALSE(deck.Run.LastColor.contains(QLatin1Char('H')));
}

TEST(DeckColors, ColoursTraceOneEntryPerEvaluation)
{
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#FF0000"));
    // The number passed in opens each line of the entry, so the two calls can be told apart in the
    // text.
    deck.Run.TraceColors(2);
    deck.Run.TraceColors(3);
    // One entry lists the registers from Z down to V and ends with an empty line. Registers that
    // were not set read as black.
    const QString expected2 = QStringLiteral(
        "2) #ZZZZZZ = #FF0000\r\n2) #YYYYYY = #000000\r\n2) #XXXXXX = #000000\r\n2) #WWWWWW = #000000\r\n"
        "2) #VVVVVV = #000000\r\n\r\n");
    // Only the start is compared, since the entry for 3 follows in the same text.
    EXPECT_TRUE(deck.Run.GetColorsTrace().startsWith(expected2));
    // Each call adds one entry with all five lines in it, not one entry per register.
    EXPECT_EQ(deck.Run.ColorsTrace.Count(), 2);
}

} // namespace
