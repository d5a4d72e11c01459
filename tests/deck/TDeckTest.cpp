#include "DeckTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(TDeck, NewDeckIsReadyForAScript)
{
    TDeck deck;
    EXPECT_EQ(deck.CardWidth, 6);
    EXPECT_EQ(deck.CardHeight, 9);
    EXPECT_EQ(deck.Dpi, 300);
    EXPECT_EQ(deck.CardWidthPx, 709);
    EXPECT_EQ(deck.CardHeightPx, 1063);
    EXPECT_EQ(deck.CanvasWidthPx, 709);
    EXPECT_EQ(deck.CanvasHeightPx, 1063);
    EXPECT_EQ(deck.LastWidth, 709);
    EXPECT_EQ(deck.LastHeight, 1063);
    EXPECT_EQ(deck.PageWidth, 21);
    EXPECT_EQ(deck.PageHeight, 29.7);
    EXPECT_TRUE(deck.PagePortrait);
    EXPECT_EQ(deck.MarginLeft, -1);
    EXPECT_EQ(deck.Oversample, 1);
    EXPECT_TRUE(deck.Correction);
    EXPECT_EQ(deck.OriginPercentX, 100);
    EXPECT_TRUE(deck.GuiAttached);
    EXPECT_EQ(deck.RangeStart, 1);
    EXPECT_EQ(deck.RangeEnd, 1);
    EXPECT_EQ(deck.HtmlTags[0], QStringLiteral("<b>"));
    EXPECT_EQ(deck.HtmlTags[11], QStringLiteral("</sub>"));
    EXPECT_EQ(deck.SpecialCardNumber, QChar(0xA7));
    EXPECT_EQ(deck.SpecialNewLine, QChar(0xB6));
    EXPECT_EQ(deck.CommentMode, 1);
    EXPECT_TRUE(deck.InlineComments);
    EXPECT_EQ(deck.BaseRangeMode, kBaseRangeOn);
    EXPECT_TRUE(deck.LinkUni);
    EXPECT_TRUE(deck.LinkTrim);
    EXPECT_TRUE(deck.LinkMultiCopy);
    EXPECT_EQ(deck.LinkEncode, QStringLiteral("\",;[]{}"));
    EXPECT_EQ(deck.FrameExpansion.MarkerCounter(), 2);
    EXPECT_TRUE(deck.Lines.IsEmpty());
    EXPECT_EQ(deck.CardStore.CardCount(), 0);
}

TEST(TDeck, NewDeckTakesTheProgramSettings)
{
    SettingsScope settings;
    settings.Module.Main.BaseRangeOn = false;
    settings.Module.Main.FontMultiStep = 4;
    settings.Module.Main.HtmlExpSingle = false;
    settings.Module.Main.DefRem = 2;
    settings.Module.Main.CustRem = QStringLiteral("#");
    settings.Module.Main.InlineComment = false;
    TTestDeck deck;
    EXPECT_EQ(deck.BaseRangeMode, kBaseRangeAuto);
    EXPECT_EQ(deck.HtmlFontAdjustMulti, 4);
    EXPECT_EQ(deck.HtmlExprOpen, QStringLiteral("{{"));
    EXPECT_EQ(deck.HtmlExprClose, QStringLiteral("}}"));
    EXPECT_EQ(deck.CommentMode, 2);
    EXPECT_EQ(deck.CustomComment, QStringLiteral("#"));
    EXPECT_FALSE(deck.InlineComments);
}

TEST(TDeckCounters, ResetAllCountersMakesDTheStandardDie)
{
    TDeck deck;
    deck.Run.Counters.IntCounters[0].Value = 7;
    deck.Run.Counters.CardNumber = 5;
    deck.Run.Counters.FrameNumber = 3;
    deck.Run.ResetAllCounters();
    const TarCounter& d = deck.Run.Counters.IntCounters[3];
    EXPECT_TRUE(d.IsDice);
    EXPECT_EQ(d.DiceFaces, QStringLiteral("1-Y"));
    EXPECT_EQ(d.DiceCount, QStringLiteral("X"));
    EXPECT_EQ(d.DiceFlags, QStringLiteral("+"));
    EXPECT_EQ(deck.Counters.IntCounters[0].Value, 0);
    EXPECT_EQ(deck.Counters.IntCounters[0].Limit, 2147483647);
    EXPECT_EQ(deck.Counters.RealCounters[9].Limit, 2147483647.0);
    EXPECT_EQ(deck.Counters.CardNumber, 0);
    EXPECT_EQ(deck.Counters.FrameNumber, 0);
    EXPECT_EQ(MakeEmptyCounters().CardNumber, -1);
    EXPECT_EQ(MakeEmptyCounters().FrameNumber, -1);
}

TEST(TDeckCounters, SetCounterFlagsMarksEveryCounter)
{
    TDeck deck;
    deck.Run.SetCounterFlags(true);
    for (const auto& counter : deck.Run.Counters.IntCounters)
        EXPECT_TRUE(counter.Used);
    for (const auto& counter : deck.Run.Counters.RealCounters)
        EXPECT_TRUE(counter.Used);
    deck.Run.SetCounterFlags(false);
    EXPECT_FALSE(deck.Counters.IntCounters[3].Used);
    EXPECT_FALSE(deck.Counters.RealCounters[0].Used);
}

// A deck with something in every group that a copy takes or leaves.
void FillSource(TDeck& deck)
{
    deck.Script().FileName = QStringLiteral("/tmp/game.qlr");
    deck.Script().Dpi = 150;
    deck.Script().CardWidth = 6.3;
    deck.Script().CardHeight = 8.8;
    deck.Script().ComputePixelSizes();
    deck.Run.IfStack = QStringLiteral("10");
    deck.Run.SelectStack = QStringLiteral("2");
    deck.Run.SelectValues << QStringLiteral("x");
    deck.Script().Lines.Add(QStringLiteral("CARDS=3"));
    deck.Script().SourceLineNumbers.Add(QStringLiteral("1"));
    deck.Run.Labels.Set(QStringLiteral("[A]"), QStringLiteral("1|2"));
    deck.Script().MacroNames.Add(QStringLiteral("M"));
    deck.Script().TodoList.Add(QStringLiteral("TODO: art"));
    deck.Script().MissingFonts.Add(QStringLiteral("Nofont"));
    deck.Script().LinkMultiColumns.Add(QStringLiteral("COL"));
    deck.Script().FrameExpansion.AddRow({QStringLiteral("@1"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("F"),
                                QStringLiteral("f")});
    deck.Script().FrameExpansion.SetMarkerCounter(7);
    deck.Script().SectionAutoCycle = true;
    deck.Script().AddPageShape(QStringLiteral("s1"), TObjShape());
    deck.Script().AddPageText(QStringLiteral("t1"), TObjText());
    deck.Script().RenderEntries.Add(QStringLiteral("all|1|10|"));
    deck.Run.Frames.Add(std::make_unique<TFrame>("BOX", "1", "2", "3", "4", ""));
    deck.Run.Frames.Snaps.AddObject(QStringLiteral("BOX"), TSnapData());
    deck.Run.HtmlImages.Add(std::make_unique<THImage>(THImage{QStringLiteral("h1")}));
    deck.Run.Counters.IntCounters[0].Value = 42;
    deck.Run.Counters.IntCounters[2].FirstUse = QStringLiteral("C+1");
    deck.Script().LinkAdo = true;
    deck.Script().OutputFolder = QStringLiteral("/out");
    deck.Script().SpecialCardNumber = QLatin1Char('$');
    deck.Run.LastX = 11;
    deck.Run.ElementRects.push_back(TRect{1, 2, 3, 4});
    deck.Script().HasErrors = true;
    deck.Script().FaultyLines.Add(QStringLiteral("TEXT=bad"));
    deck.CardStore.StoreCard(1, QImage(2, 2, QImage::Format_RGB32));
    deck.Run.Random.Seed(99);
}

TEST(TDeckCopy, CloneTakesSettingsAndStateButNotTheRunsLists)
{
    TDeck source;
    FillSource(source);
    const auto clone = CloneDeck(source);

    EXPECT_EQ(clone->FileName, source.FileName);
    EXPECT_EQ(clone->Dpi, 150);
    EXPECT_EQ(clone->CardWidth, 6.3);
    EXPECT_EQ(clone->CardWidthPx, source.CardWidthPx);
    EXPECT_EQ(clone->IfStack, QStringLiteral("10"));
    EXPECT_EQ(clone->SelectStack, QStringLiteral("2"));
    EXPECT_EQ(clone->FrameExpansion.MarkerCounter(), 7);
    EXPECT_TRUE(clone->SectionAutoCycle);
    EXPECT_EQ(clone->RenderEntries.Count(), 1);
    EXPECT_EQ(clone->Frames.Count(), 1);
    EXPECT_EQ(clone->Frames.Get(0)->Name, QStringLiteral("BOX"));
    EXPECT_EQ(clone->Frames.Snaps.Count(), 1);
    EXPECT_EQ(clone->HtmlImages.Count(), 1);
    EXPECT_EQ(clone->Counters.IntCounters[0].Value, 42);
    EXPECT_EQ(clone->Counters.IntCounters[2].FirstUse, QStringLiteral("C+1"));
    EXPECT_TRUE(clone->LinkAdo);
    EXPECT_EQ(clone->OutputFolder, QStringLiteral("/out"));
    EXPECT_EQ(clone->SpecialCardNumber, QLatin1Char('$'));
    EXPECT_EQ(clone->LastX, 11);
    EXPECT_EQ(clone->ElementRects.size(), 1u);
    EXPECT_TRUE(clone->HasErrors);
    EXPECT_EQ(clone->Random.Next(), source.Random.Next());

    // What the clone's own validation rebuilds starts empty.
    EXPECT_TRUE(clone->Lines.IsEmpty());
    EXPECT_TRUE(clone->SourceLineNumbers.IsEmpty());
    EXPECT_TRUE(clone->SelectValues.isEmpty());
    EXPECT_TRUE(clone->Labels.IsEmpty());
    EXPECT_TRUE(clone->MacroNames.IsEmpty());
    EXPECT_TRUE(clone->TodoList.IsEmpty());
    EXPECT_TRUE(clone->MissingFonts.IsEmpty());
    EXPECT_TRUE(clone->LinkMultiColumns.IsEmpty());
    EXPECT_TRUE(clone->FrameExpansion.IsEmpty());
    EXPECT_TRUE(clone->PageShapes.IsEmpty());
    EXPECT_TRUE(clone->PageTexts.IsEmpty());
    // Its card store is its own, and empty.
    EXPECT_EQ(clone->CardStore.CardCount(), 0);
    EXPECT_NE(&clone->CardStore, &source.CardStore);
    // The copy never reaches the main window.
    EXPECT_FALSE(clone->GuiAttached);
}

TEST(TDeckCopy, CloneAndSourceAreIndependent)
{
    TDeck source;
    FillSource(source);
    const auto clone = CloneDeck(source);

    clone->Run.Frames.Get(0)->X = QStringLiteral("9");
    clone->Run.Frames.Add(std::make_unique<TFrame>());
    clone->Run.Frames.Snaps.ObjectAs<TSnapData>(0)->Top = QStringLiteral("5");
    clone->Script().RenderEntries.Put(0, QStringLiteral("changed"));
    clone->Run.Counters.IntCounters[2].FirstUse = QStringLiteral("changed");
    clone->Run.ElementRects.clear();
    clone->Script().FaultyLines.Clear();
    clone->Run.HtmlImages.Get(0)->Key = QStringLiteral("changed");
    clone->SetFileName(QStringLiteral("other.qlr"));

    EXPECT_EQ(source.Frames.Count(), 1);
    EXPECT_EQ(source.Frames.Get(0)->X, QStringLiteral("1"));
    EXPECT_EQ(source.Frames.Snaps.ObjectAs<TSnapData>(0)->Top, QStringLiteral("0"));
    EXPECT_EQ(source.RenderEntries[0], QStringLiteral("all|1|10|"));
    EXPECT_EQ(source.Counters.IntCounters[2].FirstUse, QStringLiteral("C+1"));
    EXPECT_EQ(source.ElementRects.size(), 1u);
    EXPECT_EQ(source.FaultyLines.Count(), 1);
    EXPECT_EQ(source.HtmlImages.Get(0)->Key, QStringLiteral("h1"));
    EXPECT_EQ(source.FileName, QStringLiteral("/tmp/game.qlr"));

    source.Run.Frames.Clear();
    source.Script().RenderEntries.Clear();
    source.Run.Counters.ResetAllCounters();
    EXPECT_EQ(clone->Frames.Count(), 2);
    EXPECT_EQ(clone->RenderEntries.Count(), 1);
    EXPECT_EQ(clone->Counters.IntCounters[0].Value, 42);
}

TEST(TDeckCopy, CopyFromNothingOrItselfChangesNothing)
{
    TDeck deck;
    FillSource(deck);
    deck.CopyFrom(nullptr);
    deck.CopyFrom(&deck);
    EXPECT_EQ(deck.Lines.Count(), 1);
    EXPECT_EQ(deck.Labels.Count(), 1);
    EXPECT_EQ(deck.PageShapes.Count(), 1);
    EXPECT_EQ(deck.Frames.Count(), 1);
    EXPECT_EQ(deck.Dpi, 150);
}

TEST(TDeckCopy, CopyFromKeepsTheTargetsOwnRunLists)
{
    TDeck source;
    FillSource(source);
    TDeck target;
    target.Script().Lines.Add(QStringLiteral("mine"));
    target.Script().AddPageText(QStringLiteral("mine"), TObjText());
    target.CardStore.StoreCard(4, QImage(1, 1, QImage::Format_RGB32));
    target.CopyFrom(&source);
    EXPECT_EQ(target.Lines.Count(), 1);
    EXPECT_EQ(target.PageTexts.Count(), 1);
    EXPECT_EQ(target.PageTexts[0], QStringLiteral("mine"));
    EXPECT_TRUE(target.CardStore.HasCard(4));
    EXPECT_EQ(target.Dpi, 150);
}

TEST(TDeckCopy, CloneWorksOnItsOwnThreadWhileTheSourceChanges)
{
    TDeck source;
    FillSource(source);
    auto clone = CloneDeck(source);
    std::thread worker([&clone] {
        for (int i = 0; i < 1000; ++i) {
            clone->Run.Frames.Get(0)->Name = QStringLiteral("W%1").arg(i);
            clone->Run.Labels.Set(QStringLiteral("[L%1]").arg(i), QString());
            clone->Run.Counters.IntCounters[0].Value = i;
        }
    });
    for (int i = 0; i < 1000; ++i) {
        source.Run.Frames.Get(0)->Name = QStringLiteral("S%1").arg(i);
        source.Script().RenderEntries.Add(QString::number(i));
    }
    worker.join();
    EXPECT_EQ(source.Frames.Get(0)->Name, QStringLiteral("S999"));
    EXPECT_EQ(clone->Frames.Get(0)->Name, QStringLiteral("W999"));
    EXPECT_EQ(clone->Labels.Count(), 1000);
    EXPECT_EQ(clone->RenderEntries.Count(), 1);
}

} // namespace
