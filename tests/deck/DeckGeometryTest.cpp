// Alpha parameters, colour bounds, pages and memory estimates of a deck.
#include "DeckTestSupport.h"

#include "support/TestSupport.h"
#include "support/ScriptKey.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// One alpha text and the record expected from it. Levels are on the scale of 0 to 255. A distance
// of 9999 and a percent of 100 are what a text without those parts gives.
struct AlphaCase {
    const char* text;
    int start, end;
    double distance;
    int percent;
    bool exclamation, dollar, percentFlag;
};

TEST(DeckAlpha, SpecTable)
{
    // Levels are percentages of 255 with the fraction cut: 50 gives 127.5 and so 127. In
    // "100040@3" the last three digits are the start, 40 % or 102, and the digits before them the
    // end, 100 % or 255. The number after "&" sets the percent, and a text there that is no number
    // leaves 100. Braces and sums are worked out first, so "{50}@1+1" has the distance 2.
    const AlphaCase cases[] = {
        {"50", 127, 0, 9999, 100, false, false, false},
        {"100", 255, 0, 9999, 100, false, false, false},
        {"200", 510, 0, 9999, 100, false, false, false}, // no upper bound
        {"-20", 51, 0, 9999, 100, false, false, false},  // a leading "-" only marks the end level
        {"0-20", 0, 0, 9999, 100, false, false, false},  // negatives become 0
        {"50@2", 127, 0, 2, 100, false, false, false},
        {"100040@3", 102, 255, 3, 100, false, false, false},
        {"-100040@3", 102, -255, 3, 100, false, false, false},
        {"@", 255, 0, 0, 100, false, false, false},
        {"80&50", 204, 0, 9999, 50, false, false, false},
        {"80&x", 204, 0, 9999, 100, false, false, false},
        {"!50$@360%", 127, 0, 360, 100, true, true, true},
        {"{50}@1+1", 127, 0, 2, 100, false, false, false},
        {"{5*10}", 127, 0, 9999, 100, false, false, false},
        {"99.6", 255, 0, 9999, 100, false, false, false}, // rounded to 100 first
    };
    // The fraction in "99.6" has to be read with a point here too. It gives 255 only when rounded
    // before scaling, since 99.6 % of 255 is just under 254.
    CommaLocaleScope comma;
    for (const AlphaCase& c : cases) {
        TDeck deck;
        // A new record for each row, because parsing can leave a field as it was. The next test
        // shows this for the end level.
        TDrawParams record;
        deck.Run.ParseAlphaSpec(QString::fromLatin1(c.text), record);
        EXPECT_EQ(record.StartAlpha, c.start) << c.text;
        EXPECT_EQ(record.EndAlpha, c.end) << c.text;
        EXPECT_EQ(record.Distance, c.distance) << c.text;
        EXPECT_EQ(record.Percent, c.percent) << c.text;
        EXPECT_EQ(record.FlagExclamation, c.exclamation) << c.text;
        EXPECT_EQ(record.FlagDollar, c.dollar) << c.text;
        EXPECT_EQ(record.FlagPercent, c.percentFlag) << c.text;
    }
}

TEST(DeckAlpha, GradientSettingsAreCopied)
{
    TDeck deck;
    // These fields belong to the run, not to the alpha text. They reach the record although the
    // text names only a distance.
    deck.Run.GradientCenterX = 0.25;
    deck.Run.GradientCenterY = 0.75;
    deck.Run.GradientRotation = 30;
    deck.Run.GradientFactor = 2;
    deck.Run.GradientTwist = 3;
    deck.Run.GradientScatter = 4;
    TDrawParams record;
    // Set beforehand to a value that the parser would not produce from this text.
    record.EndAlpha = 17;
    deck.Run.ParseAlphaSpec(QStringLiteral("@5"), record);
    EXPECT_EQ(record.StartAlpha, 255);
    EXPECT_EQ(record.EndAlpha, 17); // "@" alone keeps the end level
    EXPECT_EQ(record.CenterX, 0.25);
    EXPECT_EQ(record.CenterY, 0.75);
    EXPECT_EQ(record.Rotation, 30);
    EXPECT_EQ(record.Factor, 2);
    EXPECT_EQ(record.Twist, 3);
    EXPECT_EQ(record.Scatter, 4);
}

TEST(DeckColorBounds, SmallestAndLargestCoordinates)
{
    TDeck deck;
    QImage card(10, 8, QImage::Format_ARGB32);
    card.fill(qRgb(255, 255, 255));
    card.setPixel(3, 6, qRgb(10, 20, 30));
    // The alpha of 128 does not matter, only red, green and blue are compared. With the pixel at
    // 3,6 this gives left 3, top 2, right 7 and bottom 6, and the right and bottom edges are the
    // pixels themselves.
    card.setPixel(7, 2, qRgba(10, 20, 30, 128));
    EXPECT_EQ(deck.Script().FindColorBounds(card, MakeColor(10, 20, 30)), (TRect{3, 2, 7, 6}));
    // Without a match the bounds stay crossed: left and top at the last pixel, right and bottom at
    // 0. A caller can tell this by a left edge beyond the right one.
    EXPECT_EQ(deck.Script().FindColorBounds(card, MakeColor(1, 2, 3)), (TRect{9, 7, 0, 0}));
    // An image without an alpha channel and with three bytes per pixel gives the same bounds.
    EXPECT_EQ(deck.Script().FindColorBounds(card.convertToFormat(QImage::Format_RGB888), MakeColor(10, 20, 30)),
              (TRect{3, 2, 7, 6}));
}

TEST(DeckPages, ColumnsRowsAndPagesOfCards)
{
    TDeck deck;
    // Three cards fit each way: 3 x 6.3 = 18.9 within 19 cm and 3 x 8.8 = 26.4 within 27.7 cm, so
    // a page holds nine.
    deck.EditScript(TestKey()).CardWidth = 6.3;
    deck.EditScript(TestKey()).CardHeight = 8.8;
    EXPECT_EQ(deck.Script().PageColumns(), 3);
    EXPECT_EQ(deck.Script().PageRows(), 3);
    // Cards and pages count from 1: card 9 is the last of page 1 and card 10 the first of page 2.
    EXPECT_EQ(deck.Script().PageOfCard(9), 1);
    EXPECT_EQ(deck.Script().PageOfCard(10), 2);
    // A page that is only partly filled counts as a whole one, so ten cards need two pages. No
    // cards need none.
    deck.EditScript(TestKey()).CardCount = 10;
    EXPECT_EQ(deck.Script().PageCount(), 2);
    deck.EditScript(TestKey()).CardCount = 9;
    EXPECT_EQ(deck.Script().PageCount(), 1);
    deck.EditScript(TestKey()).CardCount = 0;
    EXPECT_EQ(deck.Script().PageCount(), 0);

    // Landscape turns the sheet.
    deck.EditScript(TestKey()).PagePortrait = false;
    // Four cards take 25.2 cm across. Two rows take 17.6 cm, and a third would need 26.4.
    EXPECT_EQ(deck.Script().PageColumns(), 4); // 6.3 n <= 27.7
    EXPECT_EQ(deck.Script().PageRows(), 2);    // 8.8 n <= 19

    // A page narrower than one card still holds one.
    deck.EditScript(TestKey()).PagePortrait = true;
    deck.EditScript(TestKey()).CardWidth = 30;
    EXPECT_EQ(deck.Script().PageColumns(), 1);
}

TEST(DeckPages, MarginsGapsAndCentring)
{
    TDeck deck;
    deck.EditScript(TestKey()).CardWidth = 6.3;
    deck.EditScript(TestKey()).MarginLeft = 0.5;
    deck.EditScript(TestKey()).MarginRight = 0.5;
    deck.EditScript(TestKey()).GapX = 0.5;
    // The gap eats the right margin: 0.5 + 6.3 n + 0.5 (n - 1) <= 21.
    EXPECT_EQ(deck.Script().PageColumns(), 3);
    deck.EditScript(TestKey()).GapX = 0;
    deck.EditScript(TestKey()).MarginLeft = 0;
    deck.EditScript(TestKey()).MarginRight = 0;
    // Three cards of 7 cm fill the 21 cm exactly, and an exact fit still counts.
    deck.EditScript(TestKey()).CardWidth = 7;
    EXPECT_EQ(deck.Script().PageColumns(), 3);
    deck.EditScript(TestKey()).MarginLeft = -1;
    deck.EditScript(TestKey()).MarginRight = -1;
    deck.EditScript(TestKey()).PageCenterH = true;
    EXPECT_EQ(deck.Script().PageColumns(), 3); // centred: the margins do not count
    // Without centring, margins of -1 take room instead of giving it: two columns are left where
    // the same sheet with no margins held three.
    deck.EditScript(TestKey()).PageCenterH = false;
    EXPECT_EQ(deck.Script().PageColumns(), 2);
}

TEST(DeckSizes, OversampledSizesAndMemory)
{
    TDeck deck;
    // The card is rounded to whole pixels first and scaled afterwards: 6 cm at 300 dots per inch
    // is 708.66, so 709, and twice that is 1418. Scaling first would give 1417.
    deck.EditScript(TestKey()).Oversample = 2;
    EXPECT_EQ(deck.Script().OversampledCardWidth(), 1418);
    EXPECT_EQ(deck.Script().OversampledCardHeight(), 2126);
    EXPECT_EQ(deck.Script().OversampledCanvasWidth(), 1418);
    deck.EditScript(TestKey()).Oversample = 1.5;
    EXPECT_EQ(deck.Script().OversampledCardWidth(), 1064); // 1063.5 to even
    // 2.54 cm are one inch, which is 300 pixels.
    EXPECT_DOUBLE_EQ(deck.Script().CmToPixels(2.54), 300);

    deck.EditScript(TestKey()).CardCount = 100;
    // Memory is counted from the unrounded sizes: 753302 pixels with four bytes each, or 3013208
    // bytes. The oversampling of 1.5 set above does not enter.
    EXPECT_EQ(deck.Script().CardBytes(), qint64(708.661417 * 1062.992126 + 0.5) * 4);
    EXPECT_EQ(deck.Script().DeckBytes(), deck.Script().CardBytes() * 100);
    // A hundred cards take 301320800 bytes, which is 287.4 times 1048576, shown without the
    // fraction.
    EXPECT_EQ(deck.Script().DeckSizeText(), QStringLiteral("Deck size: 287 MBytes"));
    // The number depends on the disk of the machine, so only the words around it are checked.
    EXPECT_TRUE(deck.FreeDiskText().startsWith(QStringLiteral("Free disk space: ")));
    EXPECT_TRUE(deck.FreeDiskText().endsWith(QStringLiteral(" MBytes")));
}

TEST(DeckRender, CardsOfTheRenderRange)
{
    TDeck deck;
    deck.EditScript(TestKey()).CardCount = 10;
    // A new deck has no range, and card 7 of 10 is then rendered.
    EXPECT_TRUE(deck.Run.InRenderRange(7));
    // The range can mix spans and single cards. Card 5 lies between the two parts and is left out.
    deck.EditScript(TestKey()).RenderRange = QStringLiteral("2-4,9");
    EXPECT_TRUE(deck.Run.InRenderRange(3));
    EXPECT_TRUE(deck.Run.InRenderRange(9));
    EXPECT_FALSE(deck.Run.InRenderRange(5));
}

TEST(DeckCanvas, TileOffsetIsHalfTheOverhang)
{
    TDeck deck;
    deck.EditScript(TestKey()).CanvasWidth = 14;
    deck.EditScript(TestKey()).CanvasHeight = 18;
    // The pixel sizes are derived from the centimetres, so this call has to follow the new canvas
    // size.
    deck.EditScript(TestKey()).ComputePixelSizes();
    const auto [x, y] = deck.Run.CanvasTileOffset();
    EXPECT_EQ(x, deck.Run.XToPixels(true, 2)); // three cards of 6 cm over 14 cm
    EXPECT_EQ(x, 236);
    EXPECT_EQ(y, 0);                       // two cards of 9 cm fill 18 cm
    deck.EditScript(TestKey()).Unit = 1; // mm: the same centimetres, written in millimetres
    EXPECT_EQ(deck.Run.CanvasTileOffset().first, 236);
}

TEST(DeckCanvas, CardsOfTheCanvasRangeInRows)
{
    TDeck deck;
    deck.EditScript(TestKey()).CanvasWidth = 14;
    deck.EditScript(TestKey()).CanvasHeight = 20;
    deck.EditScript(TestKey()).ComputePixelSizes();
    // Cells are given by the place of a card in the range, not by its number: card 5 is first and
    // takes the top left cell.
    deck.EditScript(TestKey()).CanvasRange = QStringLiteral("5-20");
    EXPECT_EQ(deck.Run.CanvasCardRect(5), (TRect{0, 0, 709, 1063}));
    // Third in the range, so two cards of 709 pixels stand to its left. Its cell runs past the
    // canvas, which is only about 1654 pixels wide.
    EXPECT_EQ(deck.Run.CanvasCardRect(7), (TRect{1418, 0, 2127, 1063}));
    // Fifth in the range: with three cells in a row it is the second one of the second row.
    EXPECT_EQ(deck.Run.CanvasCardRect(9), (TRect{709, 1063, 1418, 2126}));
    // Nine cells: the tenth card starts at the top again.
    EXPECT_EQ(deck.Run.CanvasCardRect(14), (TRect{0, 0, 709, 1063}));
    // Without a range the places follow the card numbers, so card 2 takes the second cell.
    deck.EditScript(TestKey()).CanvasRange.clear();
    EXPECT_EQ(deck.Run.CanvasCardRect(2), (TRect{709, 0, 1418, 1063}));
}

TEST(DeckColorSpec, PixelAndAreaOfTheCard)
{
    CommaLocaleScope comma;
    TDeck deck;
    // The image has the pixel size of the deck's card, so percentages and centimetres lead to
    // pixels that exist in it.
    QImage card(deck.Script().CardWidthPx, deck.Script().CardHeightPx, QImage::Format_RGB32);
    card.fill(qRgb(255, 255, 255));
    card.setPixel(354, 532, qRgb(255, 0, 0)); // the centre: 354.5 and 531.5 round to even
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#50%ç50%")), QStringLiteral("#FF0000"));
    // The rule at the end is handed on behind the colour read, not applied to it.
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#50%ç50%+R10-G5")), QStringLiteral("#FF0000+R10-G5"));
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#1.5ç0")), QStringLiteral("#FFFFFF"));
    // With one coordinate missing no pixel can be read, and the result is black. In the next check
    // the rule is kept behind that black.
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QStringLiteral("#50%")), QStringLiteral("#000000"));
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#ç3+B1")), QStringLiteral("#000000+B1"));
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#20ç20")), QStringLiteral("#000000")); // off the card

    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 60; ++x)
            card.setPixel(x, y, qRgb(0, 0, 200));
    for (int x = 0; x < 30; ++x)
        card.setPixel(x, 0, qRgb(10, 10, 10));
    // Four numbers give an area, here about 59 by 59 pixels from the corner. The result is the
    // exact blue that covers nearly all of it, not a mean, which the 30 dark pixels of the top row
    // would shift.
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#0ç0ç0.5ç0.5")), QStringLiteral("#0000C8"));
    // Two more numbers limit the choice. From 0 to 10 the dark pixels win although the blue ones
    // far outnumber them, and the rule does not show up in the result.
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#0ç0ç0.5ç0.5ç0ç10+R1")), QStringLiteral("#0A0A0A"));
    // The area lies within the painted block, so this white is not the colour of one of its
    // pixels.
    EXPECT_EQ(deck.Run.ReadColorSpec(card, QString::fromUtf8("#0ç0ç0.5ç0.5ç95ç99")), QStringLiteral("#FFFFFF"));
}

TEST(DeckRecords, SchemaTable)
{
    TDeck deck;
    const TSchemaEntry* a = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('A'));
    const TSchemaEntry* m = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('M'));
    const TSchemaEntry* n = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('N'));
    const TSchemaEntry* z = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('Z'));
    const TSchemaEntry* la = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('a'));
    const TSchemaEntry* lz = SchemaEntry(deck.Run.SchemaTable, QLatin1Char('z'));
    // Stops the test before any of the pointers is used, since the lookup gives null for a
    // character without an entry, as for the digit below.
    ASSERT_TRUE(a && m && n && z && la && lz);
    EXPECT_EQ(SchemaEntry(deck.Run.SchemaTable, QLatin1Char('1')), nullptr);
    // Capitals fall into two halves of 13 letters: A to M have mode 1 and N to Z mode 2, and the
    // amount runs from 5 to 65 in each. Small letters are of kind 0, from 1/26 for a up to 1 for
    // z.
    EXPECT_EQ(a->Kind, 1);
    EXPECT_EQ(a->Amount, 5);
    EXPECT_EQ(a->Mode, 1);
    EXPECT_EQ(m->Amount, 65);
    EXPECT_EQ(n->Amount, 5);
    EXPECT_EQ(n->Mode, 2);
    EXPECT_EQ(z->Amount, 65);
    EXPECT_EQ(la->Kind, 0);
    EXPECT_DOUBLE_EQ(la->Amount, 1.0 / 26);
    EXPECT_EQ(lz->Amount, 1);
    for (const TSchemaEntry& entry : deck.Run.SchemaTable) {
        EXPECT_EQ(entry.Width, 4);
        EXPECT_EQ(entry.Extra, 0);
    }
}

TEST(DeckRecords, TransformAndPolyPoints)
{
    TDeck deck;
    // The last eight numbers are the four corners, here in their normal places at 0 and 100.
    deck.Run.SetTransform(true, 45, 50, 0, 0, 100, 0, 100, 100, 0, 100);
    EXPECT_FALSE(deck.Run.HasTransform()); // the light alone moves no corner
    EXPECT_TRUE(deck.Run.GetTransform().TransformFlag);
    // The last corner moves from 100 to 90, and that alone makes it a transform.
    deck.Run.SetTransform(false, 0, -100, 0, 0, 100, 0, 100, 100, 0, 90);
    EXPECT_TRUE(deck.Run.HasTransform());
    // The reset puts the corners back but keeps the light level of the last call.
    deck.Run.ResetTransform();
    EXPECT_FALSE(deck.Run.HasTransform());
    EXPECT_EQ(deck.Run.GetTransform().LightLevel, -100);

    // Points are kept in the order in which they were added, so index 1 is the second one.
    deck.Run.AddPolyPoint(1, 2);
    deck.Run.AddPolyPoint(3, 4);
    EXPECT_EQ(deck.Run.PolyPointCount(), 2);
    EXPECT_EQ(deck.Run.PolyPoints[1], QPoint(3, 4));
    deck.Run.ClearPolyPoints();
    EXPECT_EQ(deck.Run.PolyPointCount(), 0);
}

} // namespace
