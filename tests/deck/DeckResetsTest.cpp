// The three moments the drawing state goes back to its defaults, and the
// colour parser that reads the COLORS registers.
#include "DeckTestSupport.h"

#include "toolkit/ColorTimeGeometry.h"

#include <gtest/gtest.h>

namespace {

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
    deck.Run.SetIconCaseSensitive(true);
    deck.Run.BrushImage = QImage(3, 3, QImage::Format_RGB32);
    deck.Run.ElementRects.push_back(TRect{1, 2, 3, 4});
    deck.Run.LastX = 100;
    deck.Run.ColorRegisterX = QStringLiteral("#FF00FF");

    deck.Run.ResetCardState();

    EXPECT_FALSE(deck.FontTransparent);
    EXPECT_FALSE(deck.FontVertical);
    EXPECT_TRUE(deck.GradientMap.isEmpty());
    EXPECT_TRUE(deck.GradientBands.IsEmpty());
    EXPECT_EQ(deck.BaseRangeMode, kBaseRangeOn);
    EXPECT_EQ(deck.RangeOffset, 0);
    EXPECT_EQ(deck.OriginX, 0);
    EXPECT_EQ(deck.OriginPercentY, 100);
    EXPECT_EQ(deck.LoopCount, 0);
    EXPECT_EQ(deck.Depth, 3);
    EXPECT_TRUE(deck.Correction);
    EXPECT_EQ(deck.ApplyDefaultFlags(QStringLiteral("B"), QStringLiteral("TEXT")), QStringLiteral("B"));
    EXPECT_EQ(deck.PolyPointCount(), 0);
    EXPECT_FALSE(deck.HasTransform());
    EXPECT_TRUE(deck.LimitLabelLeft.isEmpty());
    EXPECT_TRUE(deck.TextLimitLabelTop.isEmpty());
    EXPECT_EQ(deck.AutoRangeEnd, 0);
    EXPECT_EQ(deck.HtmlFontStep, 1);
    EXPECT_FALSE(deck.IconCaseSensitive);
    EXPECT_FALSE(deck.IconKeys.CaseSensitive());
    EXPECT_TRUE(deck.BrushImage.isNull());
    EXPECT_TRUE(deck.ElementRects.empty());
    EXPECT_EQ(deck.LastX, 0);
    EXPECT_EQ(deck.LastWidth, deck.CardWidthPx);
    // COLORS registers run on from card to card.
    EXPECT_EQ(deck.ColorRegisterX, QStringLiteral("#FF00FF"));
}

TEST(DeckResets, BaseRangeFollowsTheSettingAtEveryCard)
{
    SettingsScope settings;
    settings.Module.Main.BaseRangeOn = false;
    TTestDeck deck;
    deck.Run.BaseRangeMode = kBaseRangeOn;
    deck.Run.ResetCardState();
    EXPECT_EQ(deck.BaseRangeMode, kBaseRangeAuto);
}

TEST(DeckResets, HtmlKeysGoAtEveryCardOnlyWithTheSetting)
{
    SettingsScope settings;
    TTestDeck deck;
    deck.Run.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.Run.ResetCardState();
    EXPECT_EQ(deck.HtmlKeys.Count(), 1);
    settings.Module.Main.ResetHtmlx = true;
    deck.Run.ResetCardState();
    EXPECT_TRUE(deck.HtmlKeys.IsEmpty());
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
    EXPECT_EQ(deck.ChromaKeyColors.size(), 3u);
    EXPECT_EQ(deck.ChromaKeyLevels.size(), 1u);
    deck.Run.TextKeyLevels = {1, 2};

    deck.Run.ResetDrawingState();

    EXPECT_TRUE(RecordColumn(deck.SaveZips, &TSaveZipEntry::File).isEmpty());
    EXPECT_EQ(deck.ChromaKeyMode, kKeyTopLeft);
    EXPECT_TRUE(deck.IsPlainPen());
    EXPECT_FALSE(deck.PenNull);
    EXPECT_EQ(deck.BrushMode, 0);
    EXPECT_TRUE(deck.BrushImage.isNull());
    EXPECT_FALSE(deck.BrushTransparent);
    EXPECT_EQ(deck.ChromaKeyColors, std::vector<TColor>{kWhite});
    EXPECT_EQ(deck.ChromaKeyLevels, std::vector<int>{0});
    EXPECT_EQ(deck.TextKeyLevels, std::vector<int>{0});
}

TEST(DeckResets, AValidationStartsTheRunAfresh)
{
    SettingsScope settings;
    settings.Module.Main.FrameInception = 5;
    TTestDeck deck;
    deck.Run.ColorRegisterZ = QStringLiteral("#123456");
    deck.Run.FontHollow = true;
    deck.Run.LayerName = QStringLiteral("L");
    deck.Run.BeziersFirst = false;
    deck.Script().SpecialCardNumber = QLatin1Char('$');
    deck.Run.TraceCounter(QStringLiteral("A"), QStringLiteral("1"), 1);
    deck.Run.AddUsedFile(QStringLiteral("a.png"), QStringLiteral("IMAGE"), 1);
    deck.Run.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.Script().AddDisplay(QStringLiteral("d.png"), TDisplayData());
    deck.Script().AddStoreSave(QStringLiteral("s.qls"));
    deck.Script().FrameInception = 1;
    deck.Script().ThreadCount = 4;
    deck.Script().AddBatch(QStringLiteral("b.bat"), QStringLiteral("S"));
    deck.Script().AddSavePdf(QStringLiteral("p.pdf"), TPDFData());
    deck.Script().AddSavePages(QStringLiteral("p.png"), QString(), QString(), QString(), QString());
    deck.Run.AddPdfMerge(QStringLiteral("m.pdf"), QStringLiteral("a.pdf"), QString(), QString());
    deck.Run.SetCardTag(1, QStringLiteral("t"), 1);
    deck.Script().AddFontChange(QStringLiteral("a"), QStringLiteral("b"));
    deck.Script().LinkFilters << QStringLiteral("f");
    deck.Run.StoreHtmlFitSize(1, 1);
    deck.Script().CardRows << QStringLiteral("1");
    deck.Run.RecordFlipPairs({1}, QStringLiteral("1"), QStringLiteral("2"));
    deck.Window.SelectedTag = 3;
    deck.Script().PreviousLines << QStringLiteral("CARDS=1");

    deck.ResetValidationState();

    EXPECT_EQ(deck.ColorRegisterZ, QStringLiteral("#000000"));
    EXPECT_FALSE(deck.FontHollow);
    EXPECT_TRUE(deck.LayerName.isEmpty());
    EXPECT_FALSE(deck.BeziersFirst); // the BEZIERS path is the build's alone
    EXPECT_EQ(deck.SpecialCardNumber, QChar(0xA7));
    EXPECT_TRUE(deck.GetCounterTrace().isEmpty());
    EXPECT_EQ(deck.UsedFileCount(), 0);
    EXPECT_TRUE(deck.HtmlKeys.IsEmpty());
    EXPECT_EQ(deck.DisplayCount(), 0);
    EXPECT_EQ(deck.StoreSaveCount(), 0);
    EXPECT_EQ(deck.FrameInception, 5);
    EXPECT_EQ(deck.ThreadCount, 1);
    EXPECT_TRUE(RecordColumn(deck.Batches, &TBatchEntry::File).isEmpty());
    EXPECT_EQ(deck.SavePdfCount(), 0);
    EXPECT_EQ(deck.SavePagesCount(), 0);
    EXPECT_TRUE(PdfMergeKeys(deck).isEmpty());
    EXPECT_TRUE(deck.CardTagNames.IsEmpty());
    EXPECT_TRUE(deck.FontChanges.empty());
    EXPECT_TRUE(deck.LinkFilters.isEmpty());
    EXPECT_TRUE(deck.HtmlFitSizes.IsEmpty());
    EXPECT_EQ(deck.CardRowCount(), 0);
    EXPECT_TRUE(deck.FlipPairs.IsEmpty());
    EXPECT_EQ(deck.SelectedTag, 0);
    // The light build compares with the lines of the last validation.
    EXPECT_EQ(deck.PreviousLines.size(), 1);
}

TEST(DeckColors, ParserTable)
{
    TTestDeck deck;
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#FF0000")), MakeColor(255, 0, 0));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#ff8000")), MakeColor(255, 128, 0));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#GG0010")), MakeColor(0, 0, 16));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#123456")), MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(deck.LastColor, QStringLiteral("#123456"));
    // Too short: black, and the last colour stays.
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#12345")), 0u);
    EXPECT_EQ(deck.LastColor, QStringLiteral("#123456"));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#LLLLLL")), MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#IIIIII")), MakeColor(0xED, 0xCB, 0xA9));
    EXPECT_EQ(deck.LastColor, QStringLiteral("#EDCBA9"));
}

TEST(DeckColors, RegistersAndRandomDigits)
{
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#102030"));
    deck.Run.SetColorRegister(QLatin1Char('Y'), QStringLiteral("#AB"));
    deck.Run.SetColorRegister(QLatin1Char('Q'), QStringLiteral("#FFFFFF"));
    deck.Run.SetColorRegisterRule(QLatin1Char('V'), QStringLiteral("+R1"));
    EXPECT_EQ(deck.ColorRuleV, QStringLiteral("+R1"));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#ZZZZZZ")), MakeColor(0x10, 0x20, 0x30));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#ZZ00zz")), MakeColor(0x10, 0, 0));
    // A register too short for a place leaves its letter, which reads as 0.
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#YYYYYY")), MakeColor(0xAB, 0, 0));
    EXPECT_EQ(deck.LastColor, QStringLiteral("#ABYYYY"));

    deck.Run.Random.Seed(7);
    const TColor first = deck.Run.ParseColor(QStringLiteral("#HHHHHH"));
    EXPECT_FALSE(deck.LastColor.contains(QLatin1Char('H')));
    bool differs = false;
    for (int i = 0; i < 5 && !differs; ++i)
        differs = deck.Run.ParseColor(QStringLiteral("#HHHHHH")) != first;
    EXPECT_TRUE(differs);
    // A register holding H gives random digits on each use.
    deck.Run.SetColorRegister(QLatin1Char('W'), QStringLiteral("#HHHHHH"));
    deck.Run.ParseColor(QStringLiteral("#WWWWWW"));
    EXPECT_FALSE(deck.LastColor.contains(QLatin1Char('H')));
}

TEST(DeckColors, ColoursTraceOneEntryPerEvaluation)
{
    TTestDeck deck;
    deck.Run.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#FF0000"));
    deck.Run.TraceColors(2);
    deck.Run.TraceColors(3);
    const QString expected2 = QStringLiteral(
        "2) #ZZZZZZ = #FF0000\r\n2) #YYYYYY = #000000\r\n2) #XXXXXX = #000000\r\n2) #WWWWWW = #000000\r\n"
        "2) #VVVVVV = #000000\r\n\r\n");
    EXPECT_TRUE(deck.GetColorsTrace().startsWith(expected2));
    EXPECT_EQ(deck.ColorsTrace.Count(), 2);
}

} // namespace
