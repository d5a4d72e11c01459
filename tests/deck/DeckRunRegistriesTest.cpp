/*
 * Exercises the lists a deck collects for its run and build, from default flags, card tags and
 * range counters to merge and save requests. Each test starts from a fresh registries object,
 * fills it through the add or set methods, and reads the outcome through lookups or straight from
 * the lists. Reading the lists also pins the stored key format, such as upper-case names and
 * zero-padded numbers. The tests for created images and linked files work on real files in a
 * temporary directory.
 */
#include "DeckTestSupport.h"
#include "deck/DeckRunRegistries.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Both kinds of registries, as the deck holds them.
struct TRegistries : TDeckRunRegistries, TDeckBuildRegistries {};


// Flags before the mark are added at the end, and flags after it are removed from the directive's
// own. "AB-C" on "CX" drops the C, keeps the X and appends AB, giving "XAB". In "--" the second
// mark is itself the flag to remove, so "A-B" becomes "AB".
TEST(DeckRunRegistries, DefaultFlagsTable)
{
    struct Case {
        const char* defaults;
        const char* flags;
        const char* result;
    };
    const Case cases[] = {
        {"-Z", "ZA", "A"},
        {"AB-C", "CX", "XAB"},
        {"A", "A", "AA"},       // a flag already there is added again
        {"-a", "aAa", "A"},     // removal is case-sensitive and takes every occurrence
        {"-", "X", "X"},        // a mark with nothing after it
        {"--", "A-B", "AB"},
        {"", "XY", "XY"},
    };
    for (const Case& c : cases) {
        TRegistries registries;
        registries.SetDefaultFlags(QStringLiteral("RECTANGLE"), QString::fromLatin1(c.defaults));
        EXPECT_EQ(registries.ApplyDefaultFlags(QString::fromLatin1(c.flags), QStringLiteral("rectangle")),
                  QString::fromLatin1(c.result))
            << c.defaults << " on " << c.flags;
    }
}

// A second call for the same directive replaces its defaults: had "T" survived, "BC" would come
// back with a T added. FONT has no entry, so its flags return unchanged.
TEST(DeckRunRegistries, DefaultFlagsOfAnotherDirectiveDoNotApply)
{
    TRegistries registries;
    registries.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("T"));
    registries.SetDefaultFlags(QStringLiteral("TEXT"), QStringLiteral("-B"));
    EXPECT_EQ(registries.DefaultFlags.Count(), 1);
    EXPECT_EQ(registries.ApplyDefaultFlags(QStringLiteral("BC"), QStringLiteral("TEXT")), QStringLiteral("C"));
    EXPECT_EQ(registries.ApplyDefaultFlags(QStringLiteral("BC"), QStringLiteral("FONT")), QStringLiteral("BC"));
    registries.ClearDefaultFlags();
    EXPECT_EQ(registries.ApplyDefaultFlags(QStringLiteral("BC"), QStringLiteral("TEXT")), QStringLiteral("BC"));
}

// Names are kept once, in upper case, while values are kept under the card number padded to eight
// digits plus the name. Three calls therefore leave one name and two values, because "power" on
// card 1 overwrites the 3 with 4.
TEST(DeckRunRegistries, TagsOnePerCardAndName)
{
    TRegistries registries;
    registries.SetCardTag(1, QStringLiteral("Power"), 3);
    registries.SetCardTag(2, QStringLiteral("POWER"), 5);
    registries.SetCardTag(1, QStringLiteral("power"), 4);
    EXPECT_EQ(registries.CardTagNames.Count(), 1);
    EXPECT_EQ(registries.CardTagNames[0], QStringLiteral("POWER"));
    EXPECT_EQ(registries.CardTagValues.Count(), 2);
    EXPECT_EQ(registries.CardTagValues[0], QStringLiteral("00000001POWER"));
    EXPECT_EQ(registries.CardTag(1, QStringLiteral("Power")), 4);
    EXPECT_EQ(registries.CardTag(2, QStringLiteral("power")), 5);
    EXPECT_EQ(registries.CardTag(3, QStringLiteral("power"), -1), -1);
}

// The tag panel's text: padded values and card numbers, a bare blank for 0,
// and one "CARD n" line per card when no TAG gave a value.
TEST(DeckRunRegistries, TagPanelLines)
{
    struct Case {
        std::vector<std::tuple<int, const char*, double>> Tags;
        int Cards;
        const char* Text;
    };
    // Lines come out by card and then by name, not in order of entry: gold on card 1 is set last
    // but leads. Padding follows the widest whole part, so next to 100 the value 0.125 becomes
    // 000.125, and card 3 becomes 003 beside 120.
    const Case cases[] = {
        {{}, 3, "CARD 1\nCARD 2\nCARD 3"},
        {{}, 0, ""},
        {{{7, "value", 3}, {10, "value", 12}}, 12, "VALUE (03) 07\nVALUE (12) 10"},
        {{{2, "gold", 0}, {2, "armour", 2.5}, {1, "gold", -1}}, 2, "GOLD (-1) 1\nARMOUR (2.5) 2\nGOLD 2"},
        {{{3, "x", 0.125}, {120, "x", 100}}, 120, "X (000.125) 003\nX (100) 120"},
    };
    for (const Case& c : cases) {
        TRegistries registries;
        for (const auto& [card, name, value] : c.Tags)
            registries.SetCardTag(card, QString::fromUtf8(name), value);
        EXPECT_EQ(registries.CardTagListText(c.Cards), QString::fromUtf8(c.Text));
    }
}

// The arguments are name, value and card. The value needs a decimal point even while the comma
// locale is in force, so "2,5" is refused, as is the card "x"; a refused call adds nothing.
TEST(DeckRunRegistries, TagFiltersNeedAnIntegerCardAndANumber)
{
    CommaLocaleScope comma;
    TRegistries registries;
    registries.AddTagFilter(QStringLiteral("gold"), QStringLiteral("2.5"), QStringLiteral("3"));
    registries.AddTagFilter(QStringLiteral("gold"), QStringLiteral("2,5"), QStringLiteral("3"));
    registries.AddTagFilter(QStringLiteral("gold"), QStringLiteral("1"), QStringLiteral("x"));
    ASSERT_EQ(registries.TagFilters.Count(), 1);
    EXPECT_EQ(registries.TagFilters[0], QStringLiteral("GOLD"));
    const TObjIntFloat* filter = registries.TagFilters.ObjectAs<TObjIntFloat>(0);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Number, 3);
    EXPECT_EQ(filter->Value, 2.5);

    registries.AddTagsCondition(QStringLiteral("gold"), QStringLiteral("A>2"), QStringLiteral("rich"));
    registries.SetCardTag(1, QStringLiteral("gold"), 1);
    registries.ClearCardTags();
    EXPECT_TRUE(registries.TagFilters.IsEmpty());
    EXPECT_TRUE(registries.TagsConditions.IsEmpty());
    EXPECT_TRUE(registries.CardTagNames.IsEmpty());
    EXPECT_TRUE(registries.CardTagValues.IsEmpty());
}

// The original font name is matched without regard to case, so the second change replaces the
// first. A font with no change maps to itself.
TEST(DeckRunRegistries, FontChanges)
{
    TRegistries registries;
    registries.AddFontChange(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    registries.AddFontChange(QStringLiteral("ARIAL"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(registries.FontChanges.size(), 1);
    EXPECT_EQ(registries.MapFontName(QStringLiteral("arial")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(registries.MapFontName(QStringLiteral("Times")), QStringLiteral("Times"));
}

// Each name has its own counter, matched without regard to case. A takes 3 numbers from 1, then 2
// more from 4, and its next single number is 6; B starts at 1 for itself.
TEST(DeckRunRegistries, RangeSubHandsOutConsecutiveBlocks)
{
    TRegistries registries;
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("A"), 3), 1);
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("a"), 2), 4);
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("B"), 4), 1);
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("A"), 1), 6);
    // The end of a block is held as text. When it does not read as a number, counting starts over
    // at 1, and the next block of 2 continues at 3.
    registries.RangeSubs[0].End = QStringLiteral("x");
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("A"), 2), 1);
    EXPECT_EQ(registries.NextRangeSubStart(QStringLiteral("A"), 2), 3);
}

// A request equal in its four arguments is dropped; the last one differs in its third argument and
// stays.
TEST(DeckRunRegistries, PdfMergeRequestsOnce)
{
    TRegistries registries;
    registries.AddPdfMerge(QStringLiteral("all.pdf"), QStringLiteral("a.pdf|b.pdf"), QString(), QString());
    registries.AddPdfMerge(QStringLiteral("all.pdf"), QStringLiteral("a.pdf|b.pdf"), QString(), QString());
    registries.AddPdfMerge(QStringLiteral("all.pdf"), QStringLiteral("a.pdf|b.pdf"), QStringLiteral("1"), QString());
    EXPECT_EQ(RecordColumn(registries.PdfMerges, &TPdfMergeEntry::Result).size(), 2);
    // The key joins the fields with bars, so the two empty ones at the end leave two trailing
    // bars.
    EXPECT_EQ(PdfMergeKeys(registries)[0], QStringLiteral("all.pdf|a.pdf|b.pdf||"));
    registries.ClearPdfMerges();
    EXPECT_TRUE(PdfMergeKeys(registries).isEmpty());
}

TEST(DeckRunRegistries, SaveTargets)
{
    TRegistries registries;
    TPDFData pdf;
    pdf.Cmyk = true;
    registries.AddSavePdf(QStringLiteral("deck.pdf"), pdf);
    EXPECT_EQ(registries.SavePdfCount(), 1);
    EXPECT_EQ(registries.GetSavePdfName(0), QStringLiteral("deck.pdf"));
    ASSERT_NE(registries.GetSavePdfData(0), nullptr);
    EXPECT_TRUE(registries.GetSavePdfData(0)->Cmyk);
    // An index outside the list gives a null record or an empty name, not a failure.
    EXPECT_EQ(registries.GetSavePdfData(1), nullptr);
    EXPECT_TRUE(registries.GetSavePdfName(-1).isEmpty());

    registries.AddSavePages(QStringLiteral("p.png"), QStringLiteral("OFF"), QString(), QStringLiteral("#FFFFFF"),
                            QString());
    EXPECT_EQ(registries.SavePagesCount(), 1);
    EXPECT_EQ(RecordColumn(registries.SavePages, &TSavePagesEntry::TransparentColor)[0], QStringLiteral("#FFFFFF"));
    registries.ClearSavePages();
    EXPECT_EQ(registries.SavePagesCount(), 0);
    EXPECT_TRUE(RecordColumn(registries.SavePages, &TSavePagesEntry::Mask).isEmpty());
}

// Clearing deletes the files behind the entries too. The second path was never written, so a
// missing file must not stop the clearing.
TEST(DeckRunRegistries, CreatedImagesAreDeletedWhenCleared)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made.png"));
    ASSERT_TRUE(WriteTestFile(file, "x"));
    TRegistries registries;
    registries.AddCreatedImage(QStringLiteral("k1"), file);
    registries.AddCreatedImage(QStringLiteral("k2"), dir.filePath(QStringLiteral("never-written.png")));
    EXPECT_EQ(registries.FindCreatedImage(QStringLiteral("k1")), file);
    EXPECT_TRUE(registries.FindCreatedImage(QStringLiteral("k3")).isEmpty());
    registries.ClearCreatedImages();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(registries.CreatedImages.IsEmpty());
}

TEST(DeckRunRegistries, ACreatedImageNameWithAControlCharacterIsNeverDeleted)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    const QString tabbed = dir.filePath(QStringLiteral("a\tb.png"));
    ASSERT_TRUE(WriteTestFile(file, "x"));
    ASSERT_TRUE(WriteTestFile(tabbed, "x"));
    TRegistries registries;
    // A system call that takes the path as a C string stops at the null character and would hit
    // notes.txt instead. Such entries leave the list while their files stay; the tab shows that
    // the rule is not limited to the null.
    registries.AddCreatedImage(QStringLiteral("k1"), file + QChar(0) + QStringLiteral(".png"));
    registries.AddCreatedImage(QStringLiteral("k2"), tabbed);
    registries.ClearCreatedImages();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(tabbed));
    EXPECT_TRUE(registries.CreatedImages.IsEmpty());
}

// Padding the keys to eight digits makes text order equal number order: 3 comes before 12, where
// plain "12" would precede "3". Storing 12 again replaces 9.5 with 8.5, and an unknown number
// gives 0.
TEST(DeckRunRegistries, HtmlFitSizes)
{
    TRegistries registries;
    registries.StoreHtmlFitSize(12, 9.5);
    registries.StoreHtmlFitSize(3, 7);
    registries.StoreHtmlFitSize(12, 8.5);
    EXPECT_EQ(registries.HtmlFitSizes.Count(), 2);
    EXPECT_EQ(registries.HtmlFitSizes[0], QStringLiteral("00000003"));
    EXPECT_EQ(registries.GetHtmlFitSize(12), 8.5);
    EXPECT_EQ(registries.GetHtmlFitSize(4), 0);
}

TEST(DeckRunRegistries, LinkedFilesChangeOnlyWithALaterDate)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.csv"));
    ASSERT_TRUE(WriteTestFile(file, "a,b\n"));
    QFile handle(file);
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
    // An hour back, so that a minute either way still lies in the past.
    const QDateTime base = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(handle.setFileTime(base, QFileDevice::FileModificationTime));

    TRegistries registries;
    registries.RememberLinkFileDate(file);
    EXPECT_FALSE(registries.LinkFilesChanged());
    // A date earlier than the remembered one is not a change; a minute past it is.
    ASSERT_TRUE(handle.setFileTime(base.addSecs(-60), QFileDevice::FileModificationTime));
    EXPECT_FALSE(registries.LinkFilesChanged());
    ASSERT_TRUE(handle.setFileTime(base.addSecs(60), QFileDevice::FileModificationTime));
    EXPECT_TRUE(registries.LinkFilesChanged());
    registries.RememberLinkFileDate(file);
    EXPECT_EQ(registries.LinkFileDates.Count(), 1);
    EXPECT_FALSE(registries.LinkFilesChanged());
}

// Rows are held as text. One that is not a number reads as 0, and so does an index past the end,
// so a 0 does not tell which it was.
TEST(DeckRunRegistries, CardRowsAndBatches)
{
    TRegistries registries;
    registries.CardRows << QStringLiteral("4") << QStringLiteral("x");
    EXPECT_EQ(registries.CardRowCount(), 2);
    EXPECT_EQ(registries.GetCardRow(0), 4);
    EXPECT_EQ(registries.GetCardRow(1), 0);
    EXPECT_EQ(registries.GetCardRow(2), 0);

    registries.AddBatch(QStringLiteral("a.bat"), QStringLiteral("SE"));
    EXPECT_EQ(RecordColumn(registries.Batches, &TBatchEntry::Flags), QStringList{QStringLiteral("SE")});
    registries.ClearBatches();
    EXPECT_TRUE(RecordColumn(registries.Batches, &TBatchEntry::File).isEmpty());
}

} // namespace
