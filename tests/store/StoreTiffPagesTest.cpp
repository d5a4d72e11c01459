/*
 * Saves a range of stored cards as a multi-page TIFF and reads it back through libtiff, so page
 * numbers and pixels are checked apart from the store. The same store then goes through a filter,
 * a range without cards and a folder that does not exist.
 */
#include "StoreTestSupport.h"

#include "platform/TiffFile.h"
#include "store/StoreTiffPages.h"
#include "store/TDMData.h"
#include "support/ProgramFolderScope.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

TEST(StoreTiffPages, OnePagePerStoredCardOfTheRange)
{
    ProgramFolderScope folder;
    QTemporaryDir dir;
    TDMData store;
    // The red value names the card: 3, 4 and 5 give 120, 160 and 200.
    for (int num = 3; num <= 5; ++num)
        store.StoreCard(num, Plain(qRgb(num * 40, 0, 0), 8, 6));
    const QString file = dir.filePath(QStringLiteral("deck.tif"));
    ASSERT_TRUE(SaveTiffPages(store, file, true, 300, 4, 10));
    EXPECT_EQ(store.CardNumber(), 3);

    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    int pages = 0;
    do {
        uint16_t page = 0;
        uint16_t count = 0;
        ASSERT_TRUE(TIFFGetField(tiff, TIFFTAG_PAGENUMBER, &page, &count));
        // Pages count from 1, and the total is the cards found (2), not the seven numbers of the
        // range 4 to 10.
        EXPECT_EQ(page, pages + 1);
        EXPECT_EQ(count, 2);
        uint32_t pixel = 0;
        ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff, 1, 1, &pixel, ORIENTATION_TOPLEFT, 0));
        EXPECT_EQ(int(TIFFGetR(pixel)), (pages + 4) * 40); // cards 4 and 5; card 3 adds nothing
        ++pages;
    } while (TIFFReadDirectory(tiff));
    TIFFClose(tiff);
    EXPECT_EQ(pages, 2);

    // The filter counts: card 4 filtered out leaves one page.
    store.SetFilterRange(QStringLiteral("5"));
    store.ApplyFilter();
    ASSERT_TRUE(SaveTiffPages(store, file, false, 300, 4, 10));
    EXPECT_EQ(qRed(LoadTiff(file).pixel(0, 0)), 200);

    // A range without cards succeeds but creates no file.
    const QString none = dir.filePath(QStringLiteral("none.tif"));
    EXPECT_TRUE(SaveTiffPages(store, none, true, 300, 20, 30));
    EXPECT_FALSE(QFile::exists(none));
    QString error;
    EXPECT_FALSE(SaveTiffPages(store, dir.filePath(QStringLiteral("no/folder/a.tif")), true, 300, 1, 10, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to create file '")));
}

} // namespace
