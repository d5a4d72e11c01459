// The deck-level operations of the per-run lists, DISPLAY entries, loops and
// light build, and what a copy of a deck takes along.
#include "DeckTestSupport.h"

#include "support/TestSupport.h"
#include "toolkit/Crc32.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A batch that writes its arguments beside itself.
QString WriteBatch(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("hook.bat"));
    const QByteArray script = "#!/bin/sh\necho \"$1|$2|$3\" >> \"$(dirname \"$0\")/out.txt\"\n";
    if (!WriteTestFile(file, script))
        return QString();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return file;
}

TEST(DeckBatch, NothingRunsUnlessTheSettingAllowsBatches)
{
    SettingsScope settings;
    QTemporaryDir dir;
    const QString batch = WriteBatch(dir);
    ASSERT_FALSE(batch.isEmpty());
    TTestDeck deck;
    deck.CardCount = 12;
    deck.FileName = QStringLiteral("/decks/my game.qlr");
    for (int permission : {0, 3, -1}) {
        settings.Module.Main.EnableBatch = permission;
        EXPECT_EQ(deck.RunBatch(batch, 4), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.txt"))));

    settings.Module.Main.EnableBatch = 2;
    EXPECT_EQ(deck.RunBatch(batch, 4), 0);
    // The arguments arrive as they are, a blank in the script name included.
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("out.txt"))), QByteArray("4|12|/decks/my game.qlr\n"));
}

TEST(DeckBatch, HooksRunByTheirFlags)
{
    SettingsScope settings;
    settings.Module.Main.EnableBatch = 1;
    QTemporaryDir dir;
    const QString batch = WriteBatch(dir);
    TTestDeck deck;
    deck.CardCount = 3;
    deck.AddBatch(batch, QStringLiteral("SE"));
    deck.AddBatch(batch, QStringLiteral("C"));
    deck.RunBatchHooks(QLatin1Char('S'), 0);
    for (int card = 1; card <= 3; ++card)
        deck.RunBatchHooks(QLatin1Char('C'), card);
    deck.RunBatchHooks(QLatin1Char('E'), deck.CardCount);
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("out.txt"))),
              QByteArray("0|3|\n1|3|\n2|3|\n3|3|\n3|3|\n"));
}

TEST(DeckBatch, AFileThatDoesNotStartGivesNoResult)
{
    SettingsScope settings;
    settings.Module.Main.EnableBatch = 2;
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("plain.bat"));
    ASSERT_TRUE(WriteTestFile(notExecutable, "echo hi\n"));
    TTestDeck deck;
    EXPECT_EQ(deck.RunBatch(notExecutable, 1), -1);
    EXPECT_EQ(deck.RunBatch(dir.filePath(QStringLiteral("missing.bat")), 1), -1);
}

TEST(DeckLabels, AppendAndLookUp)
{
    TTestDeck deck;
    deck.AppendLabelValue(QStringLiteral("[name]"), QStringLiteral("Ann"));
    deck.AppendLabelValue(QStringLiteral("[NAME]"), QStringLiteral("Bob"));
    deck.AppendLabelValue(QStringLiteral("[empty]"), QString());
    deck.AppendLabelValue(QStringLiteral("[empty]"), QStringLiteral("x"));
    EXPECT_TRUE(deck.IsLabel(QStringLiteral("[Name]")));
    EXPECT_FALSE(deck.IsLabel(QStringLiteral("[other]")));
    EXPECT_EQ(deck.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Ann|Bob"));
    EXPECT_EQ(deck.GetLabelValue(QStringLiteral("[empty]")), QStringLiteral("|x"));
    EXPECT_TRUE(deck.GetLabelValue(QStringLiteral("[other]")).isEmpty());
}

TEST(DeckLabels, RangeAutoMakesOneLabelPerItem)
{
    TTestDeck deck;
    deck.AddLabelValue(QStringLiteral("[test]"), QStringLiteral("One|Two|two|Three"));
    deck.AddLabelValue(QStringLiteral("[test_one]"), QStringLiteral("old"));
    deck.ApplyRangeAuto(QStringLiteral("test"));
    EXPECT_EQ(deck.GetLabelValue(QStringLiteral("[TEST_ONE]")), QStringLiteral("1"));
    EXPECT_EQ(deck.GetLabelValue(QStringLiteral("[TEST_TWO]")), QStringLiteral("\"2,3\""));
    EXPECT_EQ(deck.GetLabelValue(QStringLiteral("[TEST_THREE]")), QStringLiteral("4"));
    EXPECT_EQ(deck.Labels.Count(), 4);

    const int before = deck.Labels.Count();
    deck.ApplyRangeAuto(QStringLiteral("[missing]"));
    EXPECT_EQ(deck.Labels.Count(), before);
}

TEST(DeckDisplayEntries, CompletedAtTheValidationsEnd)
{
    SettingsScope settings;
    TTestDeck deck;
    deck.CardCount = 54;
    TDisplayData open;
    open.FirstCard = 1;
    deck.AddDisplay(QStringLiteral("all.png"), open);
    TDisplayData area;
    area.FirstCard = 1;
    area.LastCard = 4;
    area.AreaGiven = true;
    area.SetAreaSize(2, 3);
    deck.AddDisplay(QStringLiteral("area.png"), area);

    deck.CompleteDisplayEntries();

    const TDisplayData* all = deck.GetDisplay(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->LastCard, 54);
    EXPECT_EQ(all->GridColumns, 8); // ceil(sqrt 54)
    EXPECT_EQ(all->GridRows, 7);
    EXPECT_DOUBLE_EQ(all->TotalWidth, 48);
    EXPECT_DOUBLE_EQ(all->TotalHeight, 63);
    EXPECT_EQ(deck.GetDisplay(1)->GridColumns, 2);
    EXPECT_DOUBLE_EQ(deck.GetDisplay(1)->TotalWidth, 4);
    EXPECT_DOUBLE_EQ(deck.GetDisplay(1)->TotalHeight, 6);
    // The canvas grows to the largest grid.
    EXPECT_DOUBLE_EQ(deck.CanvasWidth, 48);
    EXPECT_DOUBLE_EQ(deck.CanvasHeight, 63);

    settings.Module.Main.FactorizeDisp = true;
    deck.CompleteDisplayEntries();
    EXPECT_EQ(deck.GetDisplay(0)->GridColumns, 9);
    EXPECT_EQ(deck.GetDisplay(0)->GridRows, 6);
}

TEST(DeckCopies, TheRunStateTravelsWithACloneAndStaysIndependent)
{
    QTemporaryDir dir;
    TTestDeck source;
    source.FontVertical = true;
    source.ColorRegisterZ = QStringLiteral("#112233");
    source.BrushImage = QImage(2, 2, QImage::Format_RGB32);
    source.BrushImage.fill(Qt::red);
    source.SetChromaKeyColors(QStringLiteral("#FF0000|#00FF00"));
    source.Tracks.push_back(TTrack{QStringLiteral("road"), {QPoint(1, 1)}});
    source.TraceCounter(QStringLiteral("A"), QStringLiteral("1"), 1);
    source.AddUsedFile(QStringLiteral("a.png"), QStringLiteral("IMAGE"), 2);
    source.AddDisplay(QStringLiteral("d.png"), TDisplayData());
    source.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("B"));
    source.SetCardTag(1, QStringLiteral("gold"), 2);
    source.AddPolyPoint(4, 5);
    source.SetTransform(true, 10, 20, 1, 2, 3, 4, 5, 6, 7, 8);
    source.ForStack << QStringLiteral("A|3|1|5");
    source.LightBuild = true;
    source.Building = true;
    source.BuildComplete = true;
    source.PrecomputedSizes.AddObject(QStringLiteral("k"), TObjFloatDuo(1, 2));
    const QString placeholder = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(WriteTestFile(placeholder, "x"));
    source.AddPlaceholder(placeholder, FileCrc32(placeholder));
    const QString created = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(WriteTestFile(created, "x"));
    source.AddCreatedImage(QStringLiteral("c"), created);
    source.AddPdfMerge(QStringLiteral("m.pdf"), QStringLiteral("a.pdf"), QString(), QString());
    source.PreviousLines << QStringLiteral("CARDS=2");

    auto clone = CloneDeck(source);
    EXPECT_TRUE(clone->FontVertical);
    EXPECT_EQ(clone->ColorRegisterZ, QStringLiteral("#112233"));
    EXPECT_EQ(clone->BrushImage.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(clone->ChromaKeyColors.size(), 2u);
    EXPECT_EQ(clone->Tracks.size(), 1u);
    EXPECT_EQ(clone->GetCounterTrace(), source.GetCounterTrace());
    EXPECT_EQ(clone->UsedFileCount(), 1);
    EXPECT_EQ(clone->DisplayCount(), 1);
    EXPECT_EQ(clone->ApplyDefaultFlags(QString(), QStringLiteral("TEXT")), QStringLiteral("B"));
    EXPECT_EQ(clone->CardTag(1, QStringLiteral("gold")), 2);
    EXPECT_EQ(clone->PolyPointCount(), 1);
    EXPECT_TRUE(clone->HasTransform());
    EXPECT_EQ(clone->ForStack, source.ForStack);
    EXPECT_TRUE(clone->LightBuild && clone->Building && clone->BuildComplete);
    EXPECT_EQ(clone->PrecomputedSizes.Count(), 1);
    // What the source wrote stays the source's; the change list and the
    // merges are the copy's own run's.
    EXPECT_EQ(clone->PlaceholderCount(), 0);
    EXPECT_TRUE(clone->CreatedImages.IsEmpty());
    EXPECT_TRUE(PdfMergeKeys(*clone).isEmpty());
    EXPECT_TRUE(clone->PreviousLines.isEmpty());

    // Changes on either side stay there.
    clone->BrushImage.fill(Qt::blue);
    clone->ChromaKeyColors[0] = 1;
    clone->Tracks.clear();
    clone->AddUsedFile(QStringLiteral("b.png"), QString(), 0);
    clone->ColorRegisterZ = QStringLiteral("#000000");
    source.AddPolyPoint(6, 7);
    EXPECT_EQ(source.BrushImage.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(source.ChromaKeyColors[0], MakeColor(255, 0, 0));
    EXPECT_EQ(source.Tracks.size(), 1u);
    EXPECT_EQ(source.UsedFileCount(), 1);
    EXPECT_EQ(source.ColorRegisterZ, QStringLiteral("#112233"));
    EXPECT_EQ(clone->PolyPointCount(), 1);

    clone.reset();
    EXPECT_TRUE(QFileInfo::exists(placeholder));
    EXPECT_TRUE(QFileInfo::exists(created));
}

TEST(DeckCopies, ADeckDeletesTheFilesItWroteWhenItGoes)
{
    QTemporaryDir dir;
    const QString placeholder = dir.filePath(QStringLiteral("p.png"));
    const QString created = dir.filePath(QStringLiteral("c.png"));
    {
        TTestDeck deck;
        ASSERT_TRUE(WriteTestFile(placeholder, "x"));
        deck.AddPlaceholder(placeholder, FileCrc32(placeholder));
        ASSERT_TRUE(WriteTestFile(created, "x"));
        deck.AddCreatedImage(QStringLiteral("c"), created);
    }
    EXPECT_FALSE(QFileInfo::exists(placeholder));
    EXPECT_FALSE(QFileInfo::exists(created));
}

} // namespace
