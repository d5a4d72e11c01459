#include "DeckTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeckLabels, AddLabelValueBuildsASequence)
{
    TTestDeck deck;
    deck.AddLabelValue(QStringLiteral("[L]"), QStringLiteral("1"));
    deck.AddLabelValue(QStringLiteral("[l]"), QStringLiteral("2"));
    deck.AddLabelValue(QStringLiteral("[E]"), QString());
    deck.AddLabelValue(QStringLiteral("[E]"), QStringLiteral("x"));
    EXPECT_EQ(deck.Labels.Count(), 2);
    EXPECT_EQ(deck.Labels.Value(0), QStringLiteral("1|2"));
    EXPECT_EQ(deck.Labels.Value(1), QStringLiteral("x"));
    deck.ClearLabels();
    EXPECT_TRUE(deck.Labels.IsEmpty());
}

TDeck& WithLabels(TDeck& deck)
{
    deck.AddLabelValue(QStringLiteral("[ABC]"), QStringLiteral("a|b|c"));
    deck.AddLabelValue(QStringLiteral("[XY]"), QStringLiteral("x|y"));
    deck.AddLabelValue(QStringLiteral("[EMPTY]"), QString());
    return deck;
}

TEST(DeckLabels, MaxLabelItemsIn)
{
    TTestDeck deck;
    WithLabels(deck);
    EXPECT_EQ(deck.MaxLabelItemsIn(QStringLiteral("see a|b|c here")), 3);
    EXPECT_EQ(deck.MaxLabelItemsIn(QStringLiteral("a|b|c")), 0);
    EXPECT_EQ(deck.MaxLabelItemsIn(QStringLiteral("x|y and a|b|c")), 3);
    EXPECT_EQ(deck.MaxLabelItemsIn(QStringLiteral("x|y!")), 2);
    EXPECT_EQ(deck.MaxLabelItemsIn(QStringLiteral("nothing")), 0);
}

TEST(DeckLabels, MarkLabelValuesEnclosesEachValue)
{
    TTestDeck deck;
    WithLabels(deck);
    const QString s(QChar(1)), e(QChar(2));
    EXPECT_EQ(deck.MarkLabelValues(QStringLiteral("<a|b|c>")), "<" + s + "a|b|c" + e + ">");
    EXPECT_EQ(deck.MarkLabelValues(QStringLiteral("a|b|c")), QStringLiteral("a|b|c"));
    EXPECT_EQ(deck.MarkLabelValues(QStringLiteral("X|Y")), QStringLiteral("X|Y")); // case counts
}

TEST(DeckLabels, ReplaceLabelNamesIgnoresCase)
{
    TTestDeck deck;
    WithLabels(deck);
    EXPECT_EQ(deck.ReplaceLabelNames(QStringLiteral("[abc]-[Xy]-[none]")), QStringLiteral("a|b|c-x|y-[none]"));
}

TEST(DeckLabels, ReplaceLabelNamesStopsATextThatKeepsGrowing)
{
    TTestDeck deck;
    // Each label doubles the text of the next: 2^40 characters if nothing stopped it.
    for (int i = 0; i < 40; ++i)
        deck.AddLabelValue(QStringLiteral("[L%1]").arg(i), QStringLiteral("[L%1][L%1]").arg(i + 1));
    QString error;
    EXPECT_EQ(deck.ReplaceLabelNames(QStringLiteral("[L0]"), &error), QStringLiteral("[L0]"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Label values grow without end <[L0]>"))) << error.toStdString();
}

TEST(DeckLinkFields, FieldNamesOfALinkLine)
{
    TTestDeck deck;
    EXPECT_EQ(deck.LinkFieldNamesText(), QStringLiteral("Field1,Field2,Field3"));
    deck.AddLinkFieldNames(QStringLiteral("data.csv"));
    EXPECT_TRUE(deck.LinkFieldNames.IsEmpty());
    deck.AddLinkFieldNames(QStringLiteral("data.csv,Name,Cost"));
    EXPECT_EQ(deck.LinkFieldNamesText(), QStringLiteral("Name,Cost"));
    deck.AddLinkFieldNames(QStringLiteral("\"other, file.csv\",NAME,\"Hit points\""));
    EXPECT_EQ(deck.LinkFieldNamesText(), QStringLiteral("Name,Cost,Hit points"));
    deck.ClearLinkFieldNames();
    EXPECT_EQ(deck.LinkFieldNamesText(), QStringLiteral("Field1,Field2,Field3"));
}

TEST(DeckLinkFields, MultiColumnsAndMissingFonts)
{
    TTestDeck deck;
    deck.AddLinkMultiColumn(QStringLiteral("TAGS"));
    deck.AddLinkMultiColumn(QStringLiteral("tags"));
    deck.AddLinkMultiColumn(QStringLiteral("KIND"));
    EXPECT_EQ(deck.LinkMultiColumnCount(), 2);
    EXPECT_EQ(deck.LinkMultiColumn(1), QStringLiteral("KIND"));
    EXPECT_EQ(deck.LinkMultiColumn(2), QString());
    EXPECT_EQ(deck.LinkMultiColumn(-1), QString());
    EXPECT_EQ(deck.IndexOfLinkMultiColumn(QStringLiteral("kind")), 1);
    EXPECT_EQ(deck.IndexOfLinkMultiColumn(QStringLiteral("x")), -1);
    EXPECT_EQ(deck.LinkMultiColumnsText(), QStringLiteral("TAGS\nKIND\n"));

    deck.AddMissingFont(QStringLiteral("Foo Sans"));
    deck.AddMissingFont(QStringLiteral("foo sans"));
    EXPECT_EQ(deck.MissingFonts.Count(), 1);
    deck.ClearMissingFonts();
    EXPECT_TRUE(deck.MissingFonts.IsEmpty());
}

TEST(DeckMacros, CallsAndSyntax)
{
    RecordingHostScope host;
    TTestDeck deck;
    deck.MacroNames.Add(QStringLiteral("CARD"));
    deck.MacroNames.Add(QStringLiteral("BOX"));
    deck.MacroBody.Add(QStringLiteral("CARD,title,cost"));
    deck.MacroBody.Add(QStringLiteral("TEXT=1,{title}"));
    deck.MacroBody.Add(QStringLiteral("BOX"));
    deck.MacroLines = {{0, 1}, {2, 2}};
    EXPECT_EQ(deck.MacroIndexOfLine(QStringLiteral("  card = a, 1")), 1);
    EXPECT_EQ(deck.MacroIndexOfLine(QStringLiteral("BOX")), 2);
    EXPECT_EQ(deck.MacroIndexOfLine(QStringLiteral("; CARD=a")), 0);
    EXPECT_EQ(deck.MacroIndexOfLine(QStringLiteral(";CARD=a")), 0);
    EXPECT_EQ(deck.MacroIndexOfLine(QStringLiteral("TEXT=1")), 0);
    EXPECT_EQ(deck.MacroSyntax(0), QStringLiteral("CARD=title,cost"));
    EXPECT_EQ(deck.MacroSyntax(1), QStringLiteral("BOX"));
    EXPECT_EQ(deck.MacroSyntax(2), QString());
    EXPECT_EQ(deck.MacroSyntax(-1), QString());

    deck.ClearMacros();
    EXPECT_TRUE(deck.MacroNames.IsEmpty());
    EXPECT_TRUE(deck.MacroLines.empty());
    EXPECT_TRUE(deck.MacroBody.IsEmpty());
    EXPECT_EQ(host.View().Calls, QStringList({"remove keywords: CARD,BOX"}));
}

TEST(DeckRegistries, TodoLayersIconsAndFrames)
{
    TTestDeck deck;
    deck.AddTodoLine(QStringLiteral("TODO: a"));
    deck.AddTodoLine(QStringLiteral("TODO: b"));
    EXPECT_EQ(deck.GetTodoText(), QStringLiteral("TODO: a\nTODO: b\n"));
    deck.ClearTodo();
    EXPECT_EQ(deck.GetTodoText(), QString());

    deck.Layers.Add(QStringLiteral("B"));
    deck.Layers.Add(QStringLiteral("A"));
    EXPECT_EQ(deck.Layers.Add(QStringLiteral("a")), -1);
    EXPECT_EQ(deck.Layers[0], QStringLiteral("A"));
    deck.ClearLayers();
    EXPECT_TRUE(deck.Layers.IsEmpty());

    deck.IconKeys.Add(QStringLiteral("k"));
    deck.IconCompanions.Add(QStringLiteral("c"));
    deck.ClearIconDefinitions();
    EXPECT_TRUE(deck.IconKeys.IsEmpty());
    EXPECT_TRUE(deck.IconCompanions.IsEmpty());

    deck.Frames.Add(std::make_unique<TFrame>());
    deck.Frames.Snaps.Add(QStringLiteral("F"));
    deck.ClearSnaps();
    EXPECT_EQ(deck.Frames.Count(), 1);
    EXPECT_TRUE(deck.Frames.Snaps.IsEmpty());
    deck.FrameExpansion.AddRow({QStringLiteral("m"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("F"),
                                QStringLiteral("f")});
    deck.SetFrameTag(QStringLiteral("F"), QStringLiteral("tag"));
    deck.FrameExpansion.SetMarkerCounter(9);
    deck.ClearFrames();
    EXPECT_TRUE(deck.Frames.IsEmpty());
    EXPECT_TRUE(deck.FrameExpansion.IsEmpty());
    EXPECT_TRUE(deck.FrameTags.IsEmpty());
    EXPECT_EQ(deck.FrameExpansion.MarkerCounter(), 2);
}

TEST(DeckLinkOptions, TheLinkPassResetAndTheValidationReset)
{
    TTestDeck deck;
    deck.LinkSeparator = QLatin1Char(';');
    deck.LinkTrue = QStringLiteral("yes");
    deck.LinkNoMulti = false;
    deck.LinkUni = false;
    deck.LinkFillCount = 4;
    deck.LinkCsvEncoding = kCsvUtf8;
    deck.LabelMerge = true;
    deck.AddLinkMultiColumn(QStringLiteral("C"));
    deck.LinkAdo = true;
    deck.LinkEncode = QStringLiteral(",");
    deck.LinkEncodeCsv = QStringLiteral("a=b");
    deck.OutputFolder = QStringLiteral("/out");

    deck.ResetLinkSettings();
    EXPECT_EQ(deck.LinkSeparator, QLatin1Char(','));
    EXPECT_EQ(deck.LinkTrue, QStringLiteral("True"));
    EXPECT_TRUE(deck.LinkNoMulti);
    EXPECT_TRUE(deck.LinkUni);
    EXPECT_EQ(deck.LinkFillCount, 0);
    EXPECT_EQ(deck.LinkCsvEncoding, kCsvAnsi);
    EXPECT_FALSE(deck.LabelMerge);
    EXPECT_EQ(deck.LinkMultiColumnCount(), 0);
    // Reset by each validation instead, or not at all.
    EXPECT_TRUE(deck.LinkAdo);
    EXPECT_EQ(deck.LinkEncode, QStringLiteral(","));
    EXPECT_EQ(deck.OutputFolder, QStringLiteral("/out"));

    deck.LinkUni = false;
    deck.ResetForValidation();
    EXPECT_FALSE(deck.LinkAdo);
    EXPECT_EQ(deck.LinkEncode, QStringLiteral("\",;[]{}"));
    EXPECT_TRUE(deck.LinkEncodeCsv.isEmpty());
    EXPECT_FALSE(deck.LinkUni);
}

// ---- Backups of linked data files ----

class DeckBackups : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(WriteTestFile(path, bytes));
        return path;
    }
};

TEST_F(DeckBackups, RestoreBringsEachFileBackUnderItsOwnName)
{
    TTestDeck deck;
    const QString a = Write(QStringLiteral("one/data.csv"), "one");
    const QString b = Write(QStringLiteral("two/data.csv"), "two");
    const QString c = Write(QStringLiteral("two/data.xlsx"), "xlsx");
    deck.BackupFile(a);
    deck.BackupFile(b);
    deck.BackupFile(c);
    ASSERT_EQ(deck.BackupCopies.Count(), 3);
    EXPECT_NE(deck.BackupCopies[0], deck.BackupCopies[1]);
    EXPECT_TRUE(deck.BackupCopies[0].endsWith(QStringLiteral(".bak")));

    WriteTestFile(a, "changed");
    WriteTestFile(b, "changed");
    WriteTestFile(c, "changed");
    const QStringList copies = deck.BackupCopies.ToStringList();
    deck.RestoreBackups();
    EXPECT_EQ(ReadTestFile(a), QByteArray("one"));
    EXPECT_EQ(ReadTestFile(b), QByteArray("two"));
    EXPECT_EQ(ReadTestFile(c), QByteArray("xlsx"));
    EXPECT_TRUE(deck.BackupFiles.IsEmpty());
    for (const QString& copy : copies)
        EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
}

TEST_F(DeckBackups, AFileThatCannotBeReadRecordsNothing)
{
    TTestDeck deck;
    deck.BackupFile(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(deck.BackupFiles.IsEmpty());
    EXPECT_TRUE(deck.BackupCopies.IsEmpty());
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("missing.csv.*.bak")}).isEmpty());
}

TEST_F(DeckBackups, EditorFilesAreBackedUpOnce)
{
    TTestDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "d");
    const QString table = Write(QStringLiteral("table.conn"), "t");
    deck.LinkEditorFiles << data;
    deck.DatabaseEditorFiles << table;
    deck.BackupLinkEditorFiles();
    deck.BackupLinkEditorFiles();
    EXPECT_EQ(deck.BackupFiles.ToStringList(), QStringList({data}));
    deck.DatabaseLinked = true;
    deck.BackupLinkEditorFiles();
    EXPECT_EQ(deck.BackupFiles.ToStringList(), QStringList({data, table}));
    deck.DeleteBackups();
    EXPECT_TRUE(deck.BackupCopies.IsEmpty());
}

// Restoring would write under the name as the system cuts it: a name with
// a control character gets no backup, so nothing is ever written back.
TEST_F(DeckBackups, ANameWithAControlCharacterIsNotBackedUp)
{
    TDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "mine");
    const QString tabbed = Write(QStringLiteral("da\tta.csv"), "tabbed");
    deck.BackupFile(data + QChar(0) + QStringLiteral(".csv"));
    deck.BackupFile(tabbed);
    EXPECT_TRUE(deck.BackupFiles.IsEmpty());
    EXPECT_TRUE(deck.BackupCopies.IsEmpty());
    WriteTestFile(tabbed, "changed");
    deck.RestoreBackups();
    EXPECT_EQ(ReadTestFile(data), QByteArray("mine"));
    EXPECT_EQ(ReadTestFile(tabbed), QByteArray("changed"));
}

TEST_F(DeckBackups, RestoreSkipsACopyThatIsGone)
{
    TTestDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "before");
    deck.BackupFile(data);
    QFile::remove(deck.BackupCopies[0]);
    WriteTestFile(data, "after");
    deck.RestoreBackups();
    EXPECT_EQ(ReadTestFile(data), QByteArray("after"));
    EXPECT_TRUE(deck.BackupFiles.IsEmpty());
}

} // namespace
