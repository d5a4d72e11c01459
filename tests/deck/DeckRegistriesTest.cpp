/*
 * Checks the lists and options a deck gathers from its script, and the moments at which they are
 * emptied or set back. State of the current run is changed directly through deck.Run, while script
 * state is read through Script() and changed through EditScript with the test key. Most tests fill
 * a list, look at how duplicates, letter case and indexes out of range are treated, and then clear
 * it. The backup tests work on real files: BackupFile records a name together with its copy, and
 * RestoreBackups later writes the copies back and drops the record.
 */
#include "DeckTestSupport.h"
#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DeckLabels, AddLabelValueBuildsASequence)
{
    TTestDeck deck;
    deck.Run.AddLabelValue(QStringLiteral("[L]"), QStringLiteral("1"));
    // The name matches [L] without regard to case, so the value is appended to the first one after
    // a "|" and no second label is made.
    deck.Run.AddLabelValue(QStringLiteral("[l]"), QStringLiteral("2"));
    deck.Run.AddLabelValue(QStringLiteral("[E]"), QString());
    // The label exists with an empty value, so the new value takes its place. Joining would have
    // given "|x".
    deck.Run.AddLabelValue(QStringLiteral("[E]"), QStringLiteral("x"));
    EXPECT_EQ(deck.Run.Labels.Count(), 2);
    EXPECT_EQ(deck.Run.Labels.Value(0), QStringLiteral("1|2"));
    EXPECT_EQ(deck.Run.Labels.Value(1), QStringLiteral("x"));
    deck.Run.ClearLabels();
    EXPECT_TRUE(deck.Run.Labels.IsEmpty());
}

// Gives the label tests values of three items, two items and none. The empty value matters because
// every text contains an empty string, so a plain search would find it everywhere. The deck passed
// in is changed and returned.
TDeck& WithLabels(TDeck& deck)
{
    deck.Run.AddLabelValue(QStringLiteral("[ABC]"), QStringLiteral("a|b|c"));
    deck.Run.AddLabelValue(QStringLiteral("[XY]"), QStringLiteral("x|y"));
    deck.Run.AddLabelValue(QStringLiteral("[EMPTY]"), QString());
    return deck;
}

TEST(DeckLabels, MaxLabelItemsIn)
{
    TTestDeck deck;
    WithLabels(deck);
    // The value of [ABC] appears inside a longer text, and its three items are the result.
    EXPECT_EQ(deck.Run.MaxLabelItemsIn(QStringLiteral("see a|b|c here")), 3);
    // A text that is nothing but the value itself does not count; the value has to be part of
    // something longer.
    EXPECT_EQ(deck.Run.MaxLabelItemsIn(QStringLiteral("a|b|c")), 0);
    // Values of two and three items are both present, and the larger number wins.
    EXPECT_EQ(deck.Run.MaxLabelItemsIn(QStringLiteral("x|y and a|b|c")), 3);
    EXPECT_EQ(deck.Run.MaxLabelItemsIn(QStringLiteral("x|y!")), 2);
    EXPECT_EQ(deck.Run.MaxLabelItemsIn(QStringLiteral("nothing")), 0);
}

TEST(DeckLabels, MarkLabelValuesEnclosesEachValue)
{
    TTestDeck deck;
    WithLabels(deck);
    // Characters 1 and 2 open and close a marked value.
    const QString s(QChar(1)), e(QChar(2));
    EXPECT_EQ(deck.Run.MarkLabelValues(QStringLiteral("<a|b|c>")), "<" + s + "a|b|c" + e + ">");
    // As in MaxLabelItemsIn, a text equal to the whole value is left alone.
    EXPECT_EQ(deck.Run.MarkLabelValues(QStringLiteral("a|b|c")), QStringLiteral("a|b|c"));
    EXPECT_EQ(deck.Run.MarkLabelValues(QStringLiteral("X|Y")), QStringLiteral("X|Y")); // case counts
}

TEST(DeckLabels, ReplaceLabelNamesIgnoresCase)
{
    TTestDeck deck;
    WithLabels(deck);
    // Names are found in any case, while a name with no label, [none], stays in the text as
    // written.
    EXPECT_EQ(deck.Run.ReplaceLabelNames(QStringLiteral("[abc]-[Xy]-[none]")), QStringLiteral("a|b|c-x|y-[none]"));
}

TEST(DeckLabels, ReplaceLabelNamesStopsATextThatKeepsGrowing)
{
    TTestDeck deck;
    // Each label doubles the text of the next: 2^40 characters if nothing stopped it.
    for (int i = 0; i < 40; ++i)
        deck.Run.AddLabelValue(QStringLiteral("[L%1]").arg(i), QStringLiteral("[L%1][L%1]").arg(i + 1));
    QString error;
    // When the growth is stopped the caller gets the original text back, not a half-expanded one,
    // and the reason goes to the error string.
    EXPECT_EQ(deck.Run.ReplaceLabelNames(QStringLiteral("[L0]"), &error), QStringLiteral("[L0]"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Label values grow without end <[L0]>"))) << error.toStdString();
}

TEST(DeckLinkFields, FieldNamesOfALinkLine)
{
    TTestDeck deck;
    // With no names recorded the text falls back to three default field names; the list itself
    // stays empty.
    EXPECT_EQ(deck.Script().LinkFieldNamesText(), QStringLiteral("Field1,Field2,Field3"));
    // The first item of a link line is the data file, so a line with nothing after it adds no
    // field.
    deck.EditScript(TestKey()).AddLinkFieldNames(QStringLiteral("data.csv"));
    EXPECT_TRUE(deck.Script().LinkFieldNames.IsEmpty());
    deck.EditScript(TestKey()).AddLinkFieldNames(QStringLiteral("data.csv,Name,Cost"));
    EXPECT_EQ(deck.Script().LinkFieldNamesText(), QStringLiteral("Name,Cost"));
    // The comma inside the quotes does not split the file name. NAME repeats Name in another case
    // and is dropped, so the first spelling stays and only "Hit points" is new.
    deck.EditScript(TestKey()).AddLinkFieldNames(QStringLiteral("\"other, file.csv\",NAME,\"Hit points\""));
    EXPECT_EQ(deck.Script().LinkFieldNamesText(), QStringLiteral("Name,Cost,Hit points"));
    deck.EditScript(TestKey()).ClearLinkFieldNames();
    EXPECT_EQ(deck.Script().LinkFieldNamesText(), QStringLiteral("Field1,Field2,Field3"));
}

TEST(DeckLinkFields, MultiColumnsAndMissingFonts)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).AddLinkMultiColumn(QStringLiteral("TAGS"));
    deck.EditScript(TestKey()).AddLinkMultiColumn(QStringLiteral("tags"));
    deck.EditScript(TestKey()).AddLinkMultiColumn(QStringLiteral("KIND"));
    EXPECT_EQ(deck.Script().LinkMultiColumnCount(), 2);
    EXPECT_EQ(deck.Script().LinkMultiColumn(1), QStringLiteral("KIND"));
    // The two entries have indexes 0 and 1. An index past the end or below zero gives an empty
    // string.
    EXPECT_EQ(deck.Script().LinkMultiColumn(2), QString());
    EXPECT_EQ(deck.Script().LinkMultiColumn(-1), QString());
    EXPECT_EQ(deck.Script().IndexOfLinkMultiColumn(QStringLiteral("kind")), 1);
    EXPECT_EQ(deck.Script().IndexOfLinkMultiColumn(QStringLiteral("x")), -1);
    // Every entry is closed by a line feed, the last one too.
    EXPECT_EQ(deck.Script().LinkMultiColumnsText(), QStringLiteral("TAGS\nKIND\n"));

    deck.EditScript(TestKey()).AddMissingFont(QStringLiteral("Foo Sans"));
    // The same font in another case is not listed twice.
    deck.EditScript(TestKey()).AddMissingFont(QStringLiteral("foo sans"));
    EXPECT_EQ(deck.Script().MissingFonts.Count(), 1);
    deck.EditScript(TestKey()).ClearMissingFonts();
    EXPECT_TRUE(deck.Script().MissingFonts.IsEmpty());
}

TEST(DeckMacros, CallsAndSyntax)
{
    // Records the calls made to the host, so that the keyword removal at the end can be checked.
    // It is declared before the deck and therefore outlives it.
    RecordingHostScope host;
    TTestDeck deck;
    deck.EditScript(TestKey()).MacroNames.Add(QStringLiteral("CARD"));
    deck.EditScript(TestKey()).MacroNames.Add(QStringLiteral("BOX"));
    deck.EditScript(TestKey()).MacroBody.Add(QStringLiteral("CARD,title,cost"));
    deck.EditScript(TestKey()).MacroBody.Add(QStringLiteral("TEXT=1,{title}"));
    deck.EditScript(TestKey()).MacroBody.Add(QStringLiteral("BOX"));
    deck.EditScript(TestKey()).MacroLines = {{0, 1}, {2, 2}};
    // The result counts from 1, because 0 means that the line calls no macro. Spaces before the
    // name and around the equals sign do not matter, nor does case.
    EXPECT_EQ(deck.Script().MacroIndexOfLine(QStringLiteral("  card = a, 1")), 1);
    EXPECT_EQ(deck.Script().MacroIndexOfLine(QStringLiteral("BOX")), 2);
    // A line that starts with a semicolon is a comment, so the macro name in it is not a call.
    EXPECT_EQ(deck.Script().MacroIndexOfLine(QStringLiteral("; CARD=a")), 0);
    EXPECT_EQ(deck.Script().MacroIndexOfLine(QStringLiteral(";CARD=a")), 0);
    EXPECT_EQ(deck.Script().MacroIndexOfLine(QStringLiteral("TEXT=1")), 0);
    // This index counts from 0, unlike the result of MacroIndexOfLine. The syntax comes from the
    // macro's first body line with its first comma turned into "=", so "CARD,title,cost" becomes
    // "CARD=title,cost".
    EXPECT_EQ(deck.Script().MacroSyntax(0), QStringLiteral("CARD=title,cost"));
    EXPECT_EQ(deck.Script().MacroSyntax(1), QStringLiteral("BOX"));
    EXPECT_EQ(deck.Script().MacroSyntax(2), QString());
    EXPECT_EQ(deck.Script().MacroSyntax(-1), QString());

    deck.ClearMacros();
    EXPECT_TRUE(deck.Script().MacroNames.IsEmpty());
    EXPECT_TRUE(deck.Script().MacroLines.empty());
    EXPECT_TRUE(deck.Script().MacroBody.IsEmpty());
    // The host is told the names to remove, so ClearMacros has to read them before it empties the
    // list.
    EXPECT_EQ(host.View().Calls, QStringList({"remove keywords: CARD,BOX"}));
}

TEST(DeckRegistries, TodoLayersIconsAndFrames)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).AddTodoLine(QStringLiteral("TODO: a"));
    deck.EditScript(TestKey()).AddTodoLine(QStringLiteral("TODO: b"));
    EXPECT_EQ(deck.Script().GetTodoText(), QStringLiteral("TODO: a\nTODO: b\n"));
    deck.EditScript(TestKey()).ClearTodo();
    EXPECT_EQ(deck.Script().GetTodoText(), QString());

    deck.Run.Layers.Add(QStringLiteral("B"));
    deck.Run.Layers.Add(QStringLiteral("A"));
    // A name already present in another case is refused with -1. The list is also kept sorted,
    // which is why A comes first although B was added before it.
    EXPECT_EQ(deck.Run.Layers.Add(QStringLiteral("a")), -1);
    EXPECT_EQ(deck.Run.Layers[0], QStringLiteral("A"));
    deck.Run.ClearLayers();
    EXPECT_TRUE(deck.Run.Layers.IsEmpty());

    deck.Run.IconKeys.Add(QStringLiteral("k"));
    deck.Run.IconCompanions.Add(QStringLiteral("c"));
    deck.Run.ClearIconDefinitions();
    EXPECT_TRUE(deck.Run.IconKeys.IsEmpty());
    EXPECT_TRUE(deck.Run.IconCompanions.IsEmpty());

    // The list takes ownership of the frame through the unique pointer.
    deck.Run.Frames.Add(std::make_unique<TFrame>());
    deck.Run.Frames.Snaps.Add(QStringLiteral("F"));
    // Clearing the snaps leaves the frames alone, although the snaps are kept inside the same
    // object.
    deck.Run.ClearSnaps();
    EXPECT_EQ(deck.Run.Frames.Count(), 1);
    EXPECT_TRUE(deck.Run.Frames.Snaps.IsEmpty());
    deck.Run.FrameExpansion.AddRow({QStringLiteral("m"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("F"),
                                QStringLiteral("f")});
    deck.Run.SetFrameTag(QStringLiteral("F"), QStringLiteral("tag"));
    deck.Run.FrameExpansion.SetMarkerCounter(9);
    // One call empties the frames, the expansion rows and the frame tags together.
    deck.Run.ClearFrames();
    EXPECT_TRUE(deck.Run.Frames.IsEmpty());
    EXPECT_TRUE(deck.Run.FrameExpansion.IsEmpty());
    EXPECT_TRUE(deck.Run.FrameTags.IsEmpty());
    // The marker counter goes back to 2 and not to 0.
    EXPECT_EQ(deck.Run.FrameExpansion.MarkerCounter(), 2);
}

TEST(DeckLinkOptions, TheLinkPassResetAndTheValidationReset)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).LinkRead.Separator = QLatin1Char(';');
    deck.EditScript(TestKey()).LinkRead.TrueWord = QStringLiteral("yes");
    // The default here is true, so false is the changed value that the reset has to undo. The same
    // goes for Uni below.
    deck.EditScript(TestKey()).LinkNoMulti = false;
    deck.EditScript(TestKey()).LinkRead.Uni = false;
    deck.EditScript(TestKey()).LinkFillCount = 4;
    deck.EditScript(TestKey()).LinkRead.CsvEncoding = kCsvUtf8;
    deck.EditScript(TestKey()).LabelMerge = true;
    deck.EditScript(TestKey()).AddLinkMultiColumn(QStringLiteral("C"));
    deck.EditScript(TestKey()).LinkAdo = true;
    deck.EditScript(TestKey()).LinkRead.Encode = QStringLiteral(",");
    deck.EditScript(TestKey()).LinkRead.EncodeCsv = QStringLiteral("a=b");
    deck.EditScript(TestKey()).OutputFolder = QStringLiteral("/out");

    // The first of two resets. It covers the options that hold for one link pass and must leave
    // the ones checked last in this block as they were set.
    deck.EditScript(TestKey()).ResetLinkSettings();
    EXPECT_EQ(deck.Script().LinkRead.Separator, QLatin1Char(','));
    EXPECT_EQ(deck.Script().LinkRead.TrueWord, QStringLiteral("True"));
    EXPECT_TRUE(deck.Script().LinkNoMulti);
    EXPECT_TRUE(deck.Script().LinkRead.Uni);
    EXPECT_EQ(deck.Script().LinkFillCount, 0);
    EXPECT_EQ(deck.Script().LinkRead.CsvEncoding, kCsvAnsi);
    EXPECT_FALSE(deck.Script().LabelMerge);
    EXPECT_EQ(deck.Script().LinkMultiColumnCount(), 0);
    // Reset by each validation instead, or not at all.
    EXPECT_TRUE(deck.Script().LinkAdo);
    EXPECT_EQ(deck.Script().LinkRead.Encode, QStringLiteral(","));
    EXPECT_EQ(deck.Script().OutputFolder, QStringLiteral("/out"));

    // The link reset has just put Uni back to true. It is changed again to show that the
    // validation reset leaves it alone, so neither reset can stand in for the other.
    deck.EditScript(TestKey()).LinkRead.Uni = false;
    deck.EditScript(TestKey()).ResetForValidation();
    EXPECT_FALSE(deck.Script().LinkAdo);
    // The default is a set of special characters, and not an empty text.
    EXPECT_EQ(deck.Script().LinkRead.Encode, QStringLiteral("\",;[]{}"));
    EXPECT_TRUE(deck.Script().LinkRead.EncodeCsv.isEmpty());
    EXPECT_FALSE(deck.Script().LinkRead.Uni);
}

// ---- Backups of linked data files ----

class DeckBackups : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writes a file below the test's folder, making the subfolders first, and returns its full
    // path. A failed write is reported with EXPECT, because the fatal ASSERT macros cannot be used
    // in a function that returns a value.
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
    // The file name is the same as the one before, in another folder. Copies named after the file
    // name alone would overwrite each other.
    const QString b = Write(QStringLiteral("two/data.csv"), "two");
    const QString c = Write(QStringLiteral("two/data.xlsx"), "xlsx");
    deck.EditScript(TestKey()).BackupFile(a);
    deck.EditScript(TestKey()).BackupFile(b);
    deck.EditScript(TestKey()).BackupFile(c);
    // Fatal on purpose: the next lines index into the list and need the entries to be there.
    ASSERT_EQ(deck.Script().BackupCopies.Count(), 3);
    EXPECT_NE(deck.Script().BackupCopies[0], deck.Script().BackupCopies[1]);
    EXPECT_TRUE(deck.Script().BackupCopies[0].endsWith(QStringLiteral(".bak")));

    WriteTestFile(a, "changed");
    WriteTestFile(b, "changed");
    WriteTestFile(c, "changed");
    // The names are taken out first because the restore drops the deck's record, and the loop
    // below still needs them to check that the copies were deleted.
    const QStringList copies = deck.Script().BackupCopies.ToStringList();
    deck.EditScript(TestKey()).RestoreBackups();
    EXPECT_EQ(ReadTestFile(a), QByteArray("one"));
    EXPECT_EQ(ReadTestFile(b), QByteArray("two"));
    EXPECT_EQ(ReadTestFile(c), QByteArray("xlsx"));
    EXPECT_TRUE(deck.Script().BackupFiles.IsEmpty());
    for (const QString& copy : copies)
        EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
}

TEST_F(DeckBackups, AFileThatCannotBeReadRecordsNothing)
{
    TTestDeck deck;
    deck.EditScript(TestKey()).BackupFile(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(deck.Script().BackupFiles.IsEmpty());
    EXPECT_TRUE(deck.Script().BackupCopies.IsEmpty());
    // Copies are kept in the system's temporary folder as the file name, a middle part and ".bak".
    // The search shows that a failed backup leaves no partial copy there.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("missing.csv.*.bak")}).isEmpty());
}

TEST_F(DeckBackups, EditorFilesAreBackedUpOnce)
{
    TTestDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "d");
    const QString table = Write(QStringLiteral("table.conn"), "t");
    deck.EditScript(TestKey()).LinkEditorFiles << data;
    deck.EditScript(TestKey()).DatabaseEditorFiles << table;
    deck.EditScript(TestKey()).BackupLinkEditorFiles();
    // The second call finds data.csv already recorded and adds nothing. Copying again later could
    // replace the original state with an edited one.
    deck.EditScript(TestKey()).BackupLinkEditorFiles();
    EXPECT_EQ(deck.Script().BackupFiles.ToStringList(), QStringList({data}));
    // The database editor's files are included only when this flag is set, so table.conn joins the
    // list with the third call.
    deck.EditScript(TestKey()).DatabaseLinked = true;
    deck.EditScript(TestKey()).BackupLinkEditorFiles();
    EXPECT_EQ(deck.Script().BackupFiles.ToStringList(), QStringList({data, table}));
    deck.EditScript(TestKey()).DeleteBackups();
    EXPECT_TRUE(deck.Script().BackupCopies.IsEmpty());
}

// Restoring would write under the name as the system cuts it: a name with
// a control character gets no backup, so nothing is ever written back.
TEST_F(DeckBackups, ANameWithAControlCharacterIsNotBackedUp)
{
    TDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "mine");
    const QString tabbed = Write(QStringLiteral("da\tta.csv"), "tabbed");
    // Cut at the zero character, this name would be data.csv, a file that does exist.
    deck.EditScript(TestKey()).BackupFile(data + QChar(0) + QStringLiteral(".csv"));
    deck.EditScript(TestKey()).BackupFile(tabbed);
    EXPECT_TRUE(deck.Script().BackupFiles.IsEmpty());
    EXPECT_TRUE(deck.Script().BackupCopies.IsEmpty());
    WriteTestFile(tabbed, "changed");
    deck.EditScript(TestKey()).RestoreBackups();
    EXPECT_EQ(ReadTestFile(data), QByteArray("mine"));
    // The file keeps its later content, since no copy was recorded that could be written over it.
    EXPECT_EQ(ReadTestFile(tabbed), QByteArray("changed"));
}

TEST_F(DeckBackups, RestoreSkipsACopyThatIsGone)
{
    TTestDeck deck;
    const QString data = Write(QStringLiteral("data.csv"), "before");
    deck.EditScript(TestKey()).BackupFile(data);
    // Takes the copy away behind the deck's back, as a cleanup of the temporary folder might.
    QFile::remove(deck.Script().BackupCopies[0]);
    WriteTestFile(data, "after");
    deck.EditScript(TestKey()).RestoreBackups();
    // Without its copy the file keeps what it holds now and is not emptied or removed. The entry
    // is still dropped from the record.
    EXPECT_EQ(ReadTestFile(data), QByteArray("after"));
    EXPECT_TRUE(deck.Script().BackupFiles.IsEmpty());
}

} // namespace
