/*
 * Checks the record TDeckTraces keeps while a deck is worked on: text lines for counters,
 * conditions, label ranges and HTML keys, the list of used files, and the placeholder pictures.
 * The tests feed an object through its trace and add calls or its key list, then compare the text
 * or list it gives back. The placeholder tests work on real files in a temporary folder, because
 * deletion depends on the checksum recorded when the file was added.
 */
#include "deck/DeckTraces.h"
#include "platform/PlaceholderImage.h"
#include "support/TestSupport.h"
#include "toolkit/Crc32.h"
#include "toolkit/ValueClasses.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These two characters enclose a segment inside an expression. They are internal marks, so the
// traces have to leave them out.
const QChar kStart(1);
const QChar kEnd(2);

TEST(DeckTraces, CounterLinesInOrderOfEvaluation)
{
    TDeckTraces traces;
    traces.TraceCounter(QStringLiteral("A"), QStringLiteral("5"), 3);
    traces.TraceCounter(QStringLiteral("BB"), QStringLiteral("2.5"), 3);
    EXPECT_EQ(traces.GetCounterTrace(), QStringLiteral("3) A ==> 5\r\n3) BB ==> 2.5\r\n"));
}

TEST(DeckTraces, IfLineWithEveryOperator)
{
    const char* const operators[] = {"=", "<>", ">", "<", ">=", "<=", "@", "#"};
    // The operator codes start at 1, hence the index op - 1. The outcome is passed in and only
    // printed: code 6 gives "5 <= 7 ==> FALSE", so the trace does not evaluate the condition
    // again.
    for (int op = 1; op <= 8; ++op) {
        TDeckTraces traces;
        traces.TraceIf(QStringLiteral("[x]<7"), QStringLiteral("5"), QStringLiteral("7"), op, 2, op == 4);
        const QString expected = QStringLiteral("2) [x]<7 ==> 5 ") + QString::fromLatin1(operators[op - 1])
            + QStringLiteral(" 7 ==> ") + (op == 4 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        EXPECT_EQ(traces.IfTrace[0], expected);
    }
}

TEST(DeckTraces, IfLineDropsSegmentMarks)
{
    TDeckTraces traces;
    // The marks go from the expression and from the compared value alike, while the bar between
    // the segments stays.
    traces.TraceIf(kStart + QStringLiteral("a|b") + kEnd + QStringLiteral("=b"), kStart + QStringLiteral("b") + kEnd,
                   QStringLiteral("b"), 1, 1, true);
    EXPECT_EQ(traces.GetIfTrace(), QStringLiteral("1) a|b=b ==> b = b ==> TRUE\r\n"));
}

TEST(DeckTraces, LabelRangesSortedOnceWithoutMarks)
{
    TDeckTraces traces;
    // Three cards report the same two ranges, "[b]" before "[a]". The result holds each once and
    // in sorted order.
    for (int card = 1; card <= 3; ++card) {
        traces.TraceLabelRange(QStringLiteral("[b]=2-4"));
        traces.TraceLabelRange(kStart + QStringLiteral("[a]=1") + kEnd);
    }
    EXPECT_EQ(traces.GetLabelRangeTrace(), QStringLiteral("[a]=1\r\n[b]=2-4\r\n"));
    traces.ClearTraces();
    EXPECT_TRUE(traces.GetLabelRangeTrace().isEmpty());
}

TEST(DeckTraces, HtmlKeyTraceIsRebuiltFromTheKeys)
{
    TDeckTraces traces;
    TObjStrBool key;
    // The card list is sorted and runs are joined, so "5,1,2,3" becomes "1-3,5". The number in
    // parentheses is the Count field, and the keys keep the order in which they were added.
    key.Str6 = QStringLiteral("5,1,2,3");
    key.Count = 4;
    traces.HtmlKeys.AddObject(QStringLiteral("(star)"), key);
    traces.HtmlKeys.AddObject(QStringLiteral("(moon)"), TObjStrBool());
    EXPECT_EQ(traces.GetHtmlKeyTrace(), QStringLiteral("(star) \"1-3,5\" (4)\r\n(moon) \"\" (0)\r\n"));
    EXPECT_EQ(traces.HtmlKeyTrace.Count(), 2);
    traces.ClearHtmlKeys();
    EXPECT_TRUE(traces.GetHtmlKeyTrace().isEmpty());
}

TEST(DeckTraces, AUsedFileIsListedOnceWithItsFirstDirective)
{
    TDeckTraces traces;
    traces.AddUsedFile(QStringLiteral("/data/Hero.png"), QStringLiteral("IMAGE"), 4);
    // Differs from the first name in case only, so it adds nothing and the first directive, IMAGE,
    // stays.
    traces.AddUsedFile(QStringLiteral("/data/hero.PNG"), QStringLiteral("ICON"), 9);
    traces.AddUsedFile(QStringLiteral("/data/list.csv"), QStringLiteral("LINK"), 1);
    ASSERT_EQ(traces.UsedFileCount(), 2);
    EXPECT_EQ(traces.GetUsedFileName(0), QStringLiteral("/data/Hero.png"));
    EXPECT_EQ(traces.GetUsedFileDirective(0), QStringLiteral("IMAGE"));
    // Index 2 is one past the end and gives an empty text.
    EXPECT_TRUE(traces.GetUsedFileDirective(2).isEmpty());

    traces.RemoveUsedFile(QStringLiteral("/DATA/HERO.PNG"));
    EXPECT_EQ(traces.UsedFileCount(), 1);
    // After its removal the file counts as new: it goes to the end, behind list.csv, with the new
    // directive.
    traces.AddUsedFile(QStringLiteral("/data/hero.png"), QStringLiteral("ICON"), 9);
    EXPECT_EQ(traces.UsedFileCount(), 2);
    EXPECT_EQ(traces.GetUsedFileDirective(1), QStringLiteral("ICON"));

    // A copy keeps its own list.
    TDeckTraces copy = traces;
    copy.AddUsedFile(QStringLiteral("/data/other.png"), QString(), 0);
    EXPECT_EQ(copy.UsedFileCount(), 3);
    EXPECT_EQ(traces.UsedFileCount(), 2);
    // Already known to the copy from the source's list, so the count stays at 3.
    copy.AddUsedFile(QStringLiteral("/data/LIST.csv"), QString(), 0);
    EXPECT_EQ(copy.UsedFileCount(), 3);
}

TEST(DeckTraces, UsedFilesText)
{
    TDeckTraces traces;
    traces.AddUsedFile(QStringLiteral("/data/a.png"), QStringLiteral("IMAGE"), 12);
    traces.AddUsedFile(QStringLiteral("b.qlr"), QString(), 0);
    EXPECT_EQ(traces.GetUsedFilesText(QStringLiteral("/work/deck")),
              QStringLiteral("/data/a.png (IMAGE - Line 12)\r\n/work/deck/b.qlr\r\n"));
}

TEST(DeckTraces, PlaceholdersAreDeletedOnlyWhenUntouched)
{
    QTemporaryDir dir;
    const QString untouched = dir.filePath(QStringLiteral("a.png"));
    const QString replaced = dir.filePath(QStringLiteral("b.png"));
    const QString removedByUser = dir.filePath(QStringLiteral("c.png"));
    TDeckTraces traces;
    for (const QString& file : {untouched, replaced, removedByUser}) {
        ASSERT_TRUE(CreatePlaceholderImage(file, true, 0xFFFFFF, 0));
        // The checksum is taken right after creation; a file that no longer matches it is the
        // user's and has to stay.
        traces.AddPlaceholder(file, FileCrc32(file));
    }
    ASSERT_TRUE(WriteTestFile(replaced, QByteArray("the user's own picture")));
    // A file that has already gone must not disturb the cleanup, which still empties the list.
    ASSERT_TRUE(QFile::remove(removedByUser));
    EXPECT_EQ(traces.PlaceholderCount(), 3);
    EXPECT_EQ(traces.GetPlaceholderName(1), replaced);

    traces.DeletePlaceholders();

    EXPECT_FALSE(QFileInfo::exists(untouched));
    EXPECT_TRUE(QFileInfo::exists(replaced));
    EXPECT_EQ(traces.PlaceholderCount(), 0);
}

TEST(DeckTraces, ARemovedPlaceholderIsNotDeleted)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(CreatePlaceholderImage(file, false, 0, 0));
    TDeckTraces traces;
    traces.AddPlaceholder(file, FileCrc32(file));
    // Unlike used files, placeholders are matched with exact case, so this call removes nothing.
    traces.RemovePlaceholder(dir.filePath(QStringLiteral("KEPT.png")));
    EXPECT_EQ(traces.PlaceholderCount(), 1);
    traces.RemovePlaceholder(file);
    EXPECT_EQ(traces.PlaceholderCount(), 0);
    traces.DeletePlaceholders();
    EXPECT_TRUE(QFileInfo::exists(file));
}

} // namespace
