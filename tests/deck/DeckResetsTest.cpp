// The three moments the drawing state goes back to its defaults, and the
// colour parser that reads the COLORS registers.
#include "DeckTestSupport.h"

#include "toolkit/ColorTimeGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(DeckResets, ACardDoesNotInheritTheStyleOfThePreviousOne)
{
    TTestDeck deck;
    deck.FontTransparent = true;
    deck.FontVertical = true;
    deck.GradientMap = QStringLiteral("ABC");
    deck.AddGradientBand(QStringLiteral("x"), QPoint(1, 2), 1, 2, 3);
    deck.BaseRangeMode = kBaseRangeOff;
    deck.RangeOffset = 10;
    deck.OriginX = 2;
    deck.OriginPercentY = 50;
    deck.LoopCount = 77;
    deck.Depth = 1;
    deck.Correction = false;
    deck.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("T"));
    deck.AddPolyPoint(1, 1);
    deck.SetTransform(false, 0, -100, 5, 5, 100, 0, 100, 100, 0, 100);
    deck.LimitLabelLeft = QStringLiteral("[l]");
    deck.TextLimitLabelTop = QStringLiteral("[t]");
    deck.AutoRangeEnd = 9;
    deck.HtmlFontStep = 3;
    deck.SetIconCaseSensitive(true);
    deck.BrushImage = QImage(3, 3, QImage::Format_RGB32);
    deck.ElementRects.push_back(TRect{1, 2, 3, 4});
    deck.LastX = 100;
    deck.ColorRegisterX = QStringLiteral("#FF00FF");

    deck.ResetCardState();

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
    deck.BaseRangeMode = kBaseRangeOn;
    deck.ResetCardState();
    EXPECT_EQ(deck.BaseRangeMode, kBaseRangeAuto);
}

TEST(DeckResets, HtmlKeysGoAtEveryCardOnlyWithTheSetting)
{
    SettingsScope settings;
    TTestDeck deck;
    deck.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.ResetCardState();
    EXPECT_EQ(deck.HtmlKeys.Count(), 1);
    settings.Module.Main.ResetHtmlx = true;
    deck.ResetCardState();
    EXPECT_TRUE(deck.HtmlKeys.IsEmpty());
}

TEST(DeckResets, TheBuildStartResetsPenBrushAndChromaKey)
{
    TTestDeck deck;
    deck.AddSaveZip(QStringLiteral("a.png"), QStringLiteral("a.zip"));
    deck.ChromaKeyMode = kKeyNull;
    deck.PenStyle = kPenDot;
    deck.PenNull = true;
    deck.BrushMode = 4;
    deck.BrushImage = QImage(2, 2, QImage::Format_RGB32);
    deck.BrushTransparent = true;
    deck.SetChromaKeyColors(QStringLiteral("#FF0000|#00FF00|#0000FF"));
    deck.SetChromaKeyLevels(QStringLiteral("5"));
    EXPECT_EQ(deck.ChromaKeyColors.size(), 3u);
    EXPECT_EQ(deck.ChromaKeyLevels.size(), 1u);
    deck.TextKeyLevels = {1, 2};

    deck.ResetDrawingState();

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
    deck.ColorRegisterZ = QStringLiteral("#123456");
    deck.FontHollow = true;
    deck.LayerName = QStringLiteral("L");
    deck.BeziersFirst = false;
    deck.SpecialCardNumber = QLatin1Char('$');
    deck.TraceCounter(QStringLiteral("A"), QStringLiteral("1"), 1);
    deck.AddUsedFile(QStringLiteral("a.png"), QStringLiteral("IMAGE"), 1);
    deck.HtmlKeys.AddObject(QStringLiteral("(k)"), TObjStrBool());
    deck.AddDisplay(QStringLiteral("d.png"), TDisplayData());
    deck.AddStoreSave(QStringLiteral("s.qls"));
    deck.FrameInception = 1;
    deck.ThreadCount = 4;
    deck.AddBatch(QStringLiteral("b.bat"), QStringLiteral("S"));
    deck.AddSavePdf(QStringLiteral("p.pdf"), TPDFData());
    deck.AddSavePages(QStringLiteral("p.png"), QString(), QString(), QString(), QString());
    deck.AddPdfMerge(QStringLiteral("m.pdf"), QStringLiteral("a.pdf"), QString(), QString());
    deck.SetCardTag(1, QStringLiteral("t"), 1);
    deck.AddFontChange(QStringLiteral("a"), QStringLiteral("b"));
    deck.LinkFilters << QStringLiteral("f");
    deck.StoreHtmlFitSize(1, 1);
    deck.CardRows << QStringLiteral("1");
    deck.RecordFlipPairs({1}, QStringLiteral("1"), QStringLiteral("2"));
    deck.SelectedTag = 3;
    deck.PreviousLines << QStringLiteral("CARDS=1");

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
    deck.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#102030"));
    deck.SetColorRegister(QLatin1Char('Y'), QStringLiteral("#AB"));
    deck.SetColorRegister(QLatin1Char('Q'), QStringLiteral("#FFFFFF"));
    deck.SetColorRegisterRule(QLatin1Char('V'), QStringLiteral("+R1"));
    EXPECT_EQ(deck.ColorRuleV, QStringLiteral("+R1"));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#ZZZZZZ")), MakeColor(0x10, 0x20, 0x30));
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#ZZ00zz")), MakeColor(0x10, 0, 0));
    // A register too short for a place leaves its letter, which reads as 0.
    EXPECT_EQ(deck.ParseColor(QStringLiteral("#YYYYYY")), MakeColor(0xAB, 0, 0));
    EXPECT_EQ(deck.LastColor, QStringLiteral("#ABYYYY"));

    deck.Random.Seed(7);
    const TColor first = deck.ParseColor(QStringLiteral("#HHHHHH"));
    EXPECT_FALSE(deck.LastColor.contains(QLatin1Char('H')));
    bool differs = false;
    for (int i = 0; i < 5 && !differs; ++i)
        differs = deck.ParseColor(QStringLiteral("#HHHHHH")) != first;
    EXPECT_TRUE(differs);
    // A register holding H gives random digits on each use.
    deck.SetColorRegister(QLatin1Char('W'), QStringLiteral("#HHHHHH"));
    deck.ParseColor(QStringLiteral("#WWWWWW"));
    EXPECT_FALSE(deck.LastColor.contains(QLatin1Char('H')));
}

TEST(DeckColors, ColoursTraceOneEntryPerEvaluation)
{
    TTestDeck deck;
    deck.SetColorRegister(QLatin1Char('Z'), QStringLiteral("#FF0000"));
    deck.TraceColors(2);
    deck.TraceColors(3);
    const QString expected2 = QStringLiteral(
        "2) #ZZZZZZ = #FF0000\r\n2) #YYYYYY = #000000\r\n2) #XXXXXX = #000000\r\n2) #WWWWWW = #000000\r\n"
        "2) #VVVVVV = #000000\r\n\r\n");
    EXPECT_TRUE(deck.GetColorsTrace().startsWith(expected2));
    EXPECT_EQ(deck.ColorsTrace.Count(), 2);
}

} // namespace
