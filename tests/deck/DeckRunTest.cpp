// The deck-level operations of the per-run lists, DISPLAY entries, loops and
// light build, and what a copy of a deck takes along.
#include "DeckTestSupport.h"

#include "support/TestSupport.h"
#include "toolkit/Crc32.h"
#include "support/ScriptKey.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A batch that writes its arguments beside itself.
QString WriteBatch(const QTemporaryDir& dir)
{
    const QString file = dir.filePath(QStringLiteral("hook.bat"));
    // Appends rather than overwrites, so several runs leave one line each, and finds its directory
    // through $0, so the caller's working directory does not matter.
    const QByteArray script = "#!/bin/sh\necho \"$1|$2|$3\" >> \"$(dirname \"$0\")/out.txt\"\n";
    if (!WriteTestFile(file, script))
        return QString();
    // Without the owner's execute bit the file could not be started as a program.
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
    deck.EditScript(TestKey()).CardCount = 12;
    deck.EditScript(TestKey()).FileName = QStringLiteral("/decks/my game.qlr");
    // The settings 0, 3 and -1 refuse the run with -1. The missing output file below shows that no
    // batch ran, which the result alone would not.
    for (int permission : {0, 3, -1}) {
        settings.Module.Main.EnableBatch = permission;
        EXPECT_EQ(deck.Run.RunBatch(batch, 4), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.txt"))));

    // The output is read right after the call, so RunBatch has to wait for the batch to end. The
    // arguments are the card, the card count and the script's file name.
    settings.Module.Main.EnableBatch = 2;
    EXPECT_EQ(deck.Run.RunBatch(batch, 4), 0);
    // The arguments arrive as they are, a blank in the script name included.
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("out.txt"))), QByteArray("4|12|/decks/my game.qlr\n"));
}

// A hook letter runs the batches whose flags contain it. The first batch answers S and E, the
// second C, so three cards give five lines: 0 at the start, 1 to 3, and 3 again at the end. The
// script has no file name here, which leaves the third field empty.
TEST(DeckBatch, HooksRunByTheirFlags)
{
    SettingsScope settings;
    settings.Module.Main.EnableBatch = 1;
    QTemporaryDir dir;
    const QString batch = WriteBatch(dir);
    TTestDeck deck;
    deck.EditScript(TestKey()).CardCount = 3;
    deck.EditScript(TestKey()).AddBatch(batch, QStringLiteral("SE"));
    deck.EditScript(TestKey()).AddBatch(batch, QStringLiteral("C"));
    deck.Run.RunBatchHooks(QLatin1Char('S'), 0);
    for (int card = 1; card <= 3; ++card)
        deck.Run.RunBatchHooks(QLatin1Char('C'), card);
    deck.Run.RunBatchHooks(QLatin1Char('E'), deck.Script().CardCount);
    EXPECT_EQ(ReadTestFile(dir.filePath(QStringLiteral("out.txt"))),
              QByteArray("0|3|\n1|3|\n2|3|\n3|3|\n3|3|\n"));
}

// A file without execute permission and a path that does not exist give the same -1 as a setting
// that forbids batches.
TEST(DeckBatch, AFileThatDoesNotStartGivesNoResult)
{
    SettingsScope settings;
    settings.Module.Main.EnableBatch = 2;
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("plain.bat"));
    ASSERT_TRUE(WriteTestFile(notExecutable, "echo hi\n"));
    TTestDeck deck;
    EXPECT_EQ(deck.Run.RunBatch(notExecutable, 1), -1);
    EXPECT_EQ(deck.Run.RunBatch(dir.filePath(QStringLiteral("missing.bat")), 1), -1);
}

TEST(DeckLabels, AppendAndLookUp)
{
    TTestDeck deck;
    deck.Run.AppendLabelValue(QStringLiteral("[name]"), QStringLiteral("Ann"));
    deck.Run.AppendLabelValue(QStringLiteral("[NAME]"), QStringLiteral("Bob"));
    // An empty first value still counts as an item, so the next one is joined behind a bar and the
    // result is "|x", not "x".
    deck.Run.AppendLabelValue(QStringLiteral("[empty]"), QString());
    deck.Run.AppendLabelValue(QStringLiteral("[empty]"), QStringLiteral("x"));
    EXPECT_TRUE(deck.Run.IsLabel(QStringLiteral("[Name]")));
    EXPECT_FALSE(deck.Run.IsLabel(QStringLiteral("[other]")));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[name]")), QStringLiteral("Ann|Bob"));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[empty]")), QStringLiteral("|x"));
    EXPECT_TRUE(deck.Run.GetLabelValue(QStringLiteral("[other]")).isEmpty());
}

// Each distinct item gets a label named after the base label and the item, holding the item's
// positions counted from 1. Two and two differ only in case and share one label with "2,3", in
// quotes. The old value of [test_one] is replaced, so the base and three item labels make 4.
TEST(DeckLabels, RangeAutoMakesOneLabelPerItem)
{
    TTestDeck deck;
    deck.Run.AddLabelValue(QStringLiteral("[test]"), QStringLiteral("One|Two|two|Three"));
    deck.Run.AddLabelValue(QStringLiteral("[test_one]"), QStringLiteral("old"));
    deck.Run.ApplyRangeAuto(QStringLiteral("test"));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[TEST_ONE]")), QStringLiteral("1"));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[TEST_TWO]")), QStringLiteral("\"2,3\""));
    EXPECT_EQ(deck.Run.GetLabelValue(QStringLiteral("[TEST_THREE]")), QStringLiteral("4"));
    EXPECT_EQ(deck.Run.Labels.Count(), 4);

    const int before = deck.Run.Labels.Count();
    deck.Run.ApplyRangeAuto(QStringLiteral("[missing]"));
    EXPECT_EQ(deck.Run.Labels.Count(), before);
}

TEST(DeckDisplayEntries, CompletedAtTheValidationsEnd)
{
    SettingsScope settings;
    TTestDeck deck;
    deck.EditScript(TestKey()).CardCount = 54;
    TDisplayData open;
    // No last card is given here; completion fills it in with the card count, 54.
    open.FirstCard = 1;
    deck.EditScript(TestKey()).AddDisplay(QStringLiteral("all.png"), open);
    TDisplayData area;
    area.FirstCard = 1;
    area.LastCard = 4;
    // The cells take the given 2 by 3 area instead of the card's size: four cards make two columns
    // and two rows, so the totals are 4 and 6.
    area.AreaGiven = true;
    area.SetAreaSize(2, 3);
    deck.EditScript(TestKey()).AddDisplay(QStringLiteral("area.png"), area);

    deck.EditScript(TestKey()).CompleteDisplayEntries(deck.Settings().Main.FactorizeDisp);

    const TDisplayData* all = deck.Script().GetDisplay(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->LastCard, 54);
    EXPECT_EQ(all->GridColumns, 8); // ceil(sqrt 54)
    // 54 cards in 8 columns need 7 rows, the last one not full. With cards of 6 by 9 that makes 48
    // by 63.
    EXPECT_EQ(all->GridRows, 7);
    EXPECT_DOUBLE_EQ(all->TotalWidth, 48);
    EXPECT_DOUBLE_EQ(all->TotalHeight, 63);
    EXPECT_EQ(deck.Script().GetDisplay(1)->GridColumns, 2);
    EXPECT_DOUBLE_EQ(deck.Script().GetDisplay(1)->TotalWidth, 4);
    EXPECT_DOUBLE_EQ(deck.Script().GetDisplay(1)->TotalHeight, 6);
    // The canvas grows to the largest grid.
    EXPECT_DOUBLE_EQ(deck.Script().CanvasWidth, 48);
    EXPECT_DOUBLE_EQ(deck.Script().CanvasHeight, 63);

    // Completing again works the grid out anew. With factorizing on it takes two factors of the
    // card count, 9 and 6, which leaves no empty cell where 8 by 7 left two.
    settings.Module.Main.FactorizeDisp = true;
    deck.EditScript(TestKey()).CompleteDisplayEntries(deck.Settings().Main.FactorizeDisp);
    EXPECT_EQ(deck.Script().GetDisplay(0)->GridColumns, 9);
    EXPECT_EQ(deck.Script().GetDisplay(0)->GridRows, 6);
}

// A clone copies the working state of the run, shares the script, and takes over neither the files
// the source wrote nor its merge requests. The source is filled first, so that a member forgotten
// in the copy would show up as empty or default.
TEST(DeckCopies, TheRunStateTravelsWithACloneAndStaysIndependent)
{
    QTemporaryDir dir;
    TTestDeck source;
    source.Run.FontVertical = true;
    source.Run.ColorRegisterZ = QStringLiteral("#112233");
    source.Run.BrushImage = QImage(2, 2, QImage::Format_RGB32);
    source.Run.BrushImage.fill(Qt::red);
    source.Run.SetChromaKeyColors(QStringLiteral("#FF0000|#00FF00"));
    source.Run.Tracks.push_back(TTrack{QStringLiteral("road"), {QPoint(1, 1)}, true, {}});
    source.Run.TraceCounter(QStringLiteral("A"), QStringLiteral("1"), 1);
    source.Run.AddUsedFile(QStringLiteral("a.png"), QStringLiteral("IMAGE"), 2);
    source.EditScript(TestKey()).AddDisplay(QStringLiteral("d.png"), TDisplayData());
    source.Run.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("B"));
    source.Run.SetCardTag(1, QStringLiteral("gold"), 2);
    source.Run.AddPolyPoint(4, 5);
    source.Run.SetTransform(true, 10, 20, 1, 2, 3, 4, 5, 6, 7, 8);
    source.Run.ForStack << QStringLiteral("A|3|1|5");
    source.EditScript(TestKey()).LightBuild = true;
    source.Run.BuildComplete = true;
    source.Run.PrecomputedSizes.AddObject(QStringLiteral("k"), TObjFloatDuo(1, 2));
    // Placeholders and created images are real files here, because the last checks ask whether
    // they outlive the clone.
    const QString placeholder = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(WriteTestFile(placeholder, "x"));
    source.Run.AddPlaceholder(placeholder, FileCrc32(placeholder));
    const QString created = dir.filePath(QStringLiteral("c.png"));
    ASSERT_TRUE(WriteTestFile(created, "x"));
    source.Run.AddCreatedImage(QStringLiteral("c"), created);
    source.Run.AddPdfMerge(QStringLiteral("m.pdf"), QStringLiteral("a.pdf"), QString(), QString());
    source.EditScript(TestKey()).PreviousLines << QStringLiteral("CARDS=2");
    source.Run.Building = true;

    auto clone = CloneDeck(source);
    EXPECT_TRUE(clone->Run.FontVertical);
    EXPECT_EQ(clone->Run.ColorRegisterZ, QStringLiteral("#112233"));
    EXPECT_EQ(clone->Run.BrushImage.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(clone->Run.ChromaKeyColors.size(), 2u);
    EXPECT_EQ(clone->Run.Tracks.size(), 1u);
    EXPECT_EQ(clone->Run.GetCounterTrace(), source.Run.GetCounterTrace());
    EXPECT_EQ(clone->Run.UsedFileCount(), 1);
    EXPECT_EQ(clone->Script().DisplayCount(), 1);
    EXPECT_EQ(clone->Run.ApplyDefaultFlags(QString(), QStringLiteral("TEXT")), QStringLiteral("B"));
    EXPECT_EQ(clone->Run.CardTag(1, QStringLiteral("gold")), 2);
    EXPECT_EQ(clone->Run.PolyPointCount(), 1);
    EXPECT_TRUE(clone->Run.HasTransform());
    EXPECT_EQ(clone->Run.ForStack, source.Run.ForStack);
    EXPECT_TRUE(clone->Script().LightBuild && clone->Run.Building && clone->Run.BuildComplete);
    EXPECT_EQ(clone->Run.PrecomputedSizes.Count(), 1);
    // What the source wrote stays the source's; the merges are the copy's
    // own run's. The script, the change list with it, is the source's own,
    // shared.
    EXPECT_EQ(clone->Run.PlaceholderCount(), 0);
    EXPECT_TRUE(clone->Run.CreatedImages.IsEmpty());
    EXPECT_TRUE(PdfMergeKeys(clone->Run).isEmpty());
    // Addresses are compared, so an equal copy of the script would not do: the clone must refer to
    // the same object.
    EXPECT_EQ(&clone->Script(), &source.Script());

    // Changes on either side stay there.
    clone->Run.BrushImage.fill(Qt::blue);
    clone->Run.ChromaKeyColors[0] = 1;
    clone->Run.Tracks.clear();
    clone->Run.AddUsedFile(QStringLiteral("b.png"), QString(), 0);
    clone->Run.ColorRegisterZ = QStringLiteral("#000000");
    // The other direction: the source gains a second point while the clone keeps its one.
    source.Run.AddPolyPoint(6, 7);
    // QImage shares its pixels between copies until one is written to, so filling the clone blue
    // must leave the source red.
    EXPECT_EQ(source.Run.BrushImage.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(source.Run.ChromaKeyColors[0], MakeColor(255, 0, 0));
    EXPECT_EQ(source.Run.Tracks.size(), 1u);
    EXPECT_EQ(source.Run.UsedFileCount(), 1);
    EXPECT_EQ(source.Run.ColorRegisterZ, QStringLiteral("#112233"));
    EXPECT_EQ(clone->Run.PolyPointCount(), 1);

    // Destroying a deck deletes the files it has listed. The clone listed none of these, so both
    // must still be there.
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
        // The inner scope makes the deck's destructor run while the directory still exists;
        // otherwise removing the directory would hide a file the deck had left behind.
        TTestDeck deck;
        ASSERT_TRUE(WriteTestFile(placeholder, "x"));
        deck.Run.AddPlaceholder(placeholder, FileCrc32(placeholder));
        ASSERT_TRUE(WriteTestFile(created, "x"));
        deck.Run.AddCreatedImage(QStringLiteral("c"), created);
    }
    EXPECT_FALSE(QFileInfo::exists(placeholder));
    EXPECT_FALSE(QFileInfo::exists(created));
}

} // namespace
