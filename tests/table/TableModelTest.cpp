// The table's objects without a deck behind them: decks from the entries,
// tokens, the options of TABLE lines, the drawing order, the offset texts
// the export modules read, the objects' own pictures and the stack's
// rectangle list.
#include "table/TRectList.h"
#include "table/TTableModel.h"

#include <QColor>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the table's model directly, without a script. Entries made by hand, with this helper for
// the decks, go into TakeEntries together with the number of cards, and ResetTable then lays the
// objects. Options and offset texts can be read after TakeEntries alone. Selecting, dragging,
// turning and the wheel act on objects by their index or on the selected one. The last tests use a
// single TTableObject and a TRectList on their own.
TTableDeckEntry Deck(const QString& name, const QString& range, bool shuffled)
{
    TTableDeckEntry entry;
    entry.Name = name;
    entry.Range = range;
    entry.Shuffled = shuffled;
    entry.Height = QStringLiteral("120");
    return entry;
}

TEST(TableModel, DecksKeepTheirRangesOrderUnlessShuffled)
{
    TDeckTableEntries entries;
    // A range may run downwards: 5-3 gives 5, 4, 3. Card 9 stays in the stack although the table
    // is told of only 4 cards.
    entries.Decks = {Deck("a", "5-3,9", false), Deck("b", "", false)};
    TTableModel model;
    model.TakeEntries(entries, 4);
    model.ResetTable();
    const auto decks = model.ObjectsOf(TTableKind::Deck);
    ASSERT_EQ(decks.size(), 2u);
    EXPECT_EQ(decks[0]->Stack, (std::vector<int>{5, 4, 3, 9}));
    EXPECT_EQ(decks[1]->Stack, (std::vector<int>{1, 2, 3, 4})) << "an empty range: every card";
    // Each card number is padded with zeros to eight digits.
    EXPECT_EQ(decks[0]->StackText(), "00000005,00000004,00000003,00000009");
    EXPECT_EQ(decks[0]->DeckId, 1);
    EXPECT_EQ(decks[1]->DeckId, 2);
    // A centred row with 20 pixels between the decks, each as high as given.
    EXPECT_EQ(decks[0]->Location.height(), 120);
    EXPECT_EQ(decks[1]->Location.left() - decks[0]->Location.right(), 20);
    EXPECT_EQ(model.Description(0), "a - This deck has 4 cards");
}

TEST(TableModel, WithoutDecksOneRedDeckOfEveryCardInTheMiddle)
{
    TTableModel model;
    model.TakeEntries({}, 5);
    model.ResetTable();
    const auto decks = model.ObjectsOf(TTableKind::Deck);
    ASSERT_EQ(decks.size(), 1u);
    std::vector<int> cards = decks[0]->Stack;
    // The stack may come in any order, so a sorted copy is compared: every card once, none
    // missing.
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(QColor(decks[0]->Picture.pixel(1, 1)), QColor(255, 0, 0));
    const TTableGeometry& view = model.Geometry();
    EXPECT_EQ(decks[0]->Location.height(), view.ViewHeight / 3);
    EXPECT_NEAR(decks[0]->Center().x(), view.ViewWidth / 2.0, 1);
    EXPECT_NEAR(decks[0]->Center().y(), view.ViewHeight / 2.0, 1);
    // The reset must also take away the deck laid before, or the count would still be 1.
    model.TakeEntries({}, 0);
    model.ResetTable();
    EXPECT_EQ(model.ObjectCount(), 0) << "no cards, no deck";
}

TEST(TableModel, TokensLieStackedTurnInTheirStepsAndMove)
{
    TDeckTableEntries entries;
    // The second entry never sets its number, so the default has to give one token. A number of 0
    // gives none.
    entries.Tokens.resize(3);
    for (TTableTokenEntry& token : entries.Tokens) {
        token.Formula = QStringLiteral("7");
        token.Width = token.Height = QStringLiteral("40");
    }
    entries.Tokens[0].Number = 3;
    entries.Tokens[1].SixtyDegreeSteps = true;
    entries.Tokens[2].Number = 0;
    TTableModel model;
    model.TakeEntries(entries, 0);
    model.ResetTable();
    const auto tokens = model.ObjectsOf(TTableKind::Token);
    ASSERT_EQ(tokens.size(), 4u) << "three of the first, one of the second, none of a number below 1";
    EXPECT_EQ(tokens[0]->Location, tokens[2]->Location) << "stacked on one spot";
    EXPECT_EQ(tokens[0]->Location.topLeft(), QPointF(20, 20));
    // The first stack starts at 20 and is 40 wide, so it ends at 60; 20 pixels further is 80.
    EXPECT_EQ(tokens[3]->Location.left(), 80) << "the next token beside, 20 pixels apart";
    EXPECT_EQ(tokens[0]->Value, 7);
    // Four quarter turns come back to 0, while five steps of sixty degrees stay one short of the
    // full six.
    for (int k = 0; k < 4; ++k)
        model.Rotate(0);
    for (int k = 0; k < 5; ++k)
        model.Rotate(3);
    EXPECT_EQ(model.Object(0).Rotation, 0);
    EXPECT_EQ(model.Object(3).Rotation, 5);
    // The press picks object 1 and the drag gives its new rectangle. The other tokens of the stack
    // must stay where they are, which the Ctrl part relies on.
    model.MouseDown(1, false, {});
    model.DragSelection(QRectF(100, 200, 40, 40), {});
    model.MouseUp(QPointF(120, 220), {});
    EXPECT_EQ(model.Object(1).Location, QRectF(100, 200, 40, 40));
    // With Ctrl a move only points.
    model.MouseDown(2, false, {});
    model.DragSelection(QRectF(300, 300, 40, 40), {.Ctrl = true});
    EXPECT_EQ(model.Object(2).Location.topLeft(), QPointF(20, 20));
}

TEST(TableModel, TableLinesSetTheOptionsInOrderAndKeepWhatTheyDoNotSay)
{
    TTableModel model;
    // Set before the entries arrive, to see that a line which keeps the draw position leaves this
    // value alone.
    model.Options().DrawPosition = kDrawLeft;
    TDeckTableEntries entries;
    TTableOptions named;
    named.Rotate = true;
    named.DrawPosition = kDrawPositionKept;
    // The first line sets the cards of a double click and the named options. The second says
    // nothing, and must not put either back to a default.
    entries.Settings = {{3, named}, {std::nullopt, std::nullopt}};
    model.TakeEntries(entries, 0);
    EXPECT_EQ(model.Options().CardsPerDoubleClick, 3);
    EXPECT_TRUE(model.Options().Rotate);
    EXPECT_EQ(model.Options().DrawPosition, kDrawLeft);
    model.TakeEntries({}, 0);
    EXPECT_TRUE(model.Options().Rotate) << "the options are the table's: no TABLE line leaves them";
}

TEST(TableModel, DrawingOrderFollowsTheLayers)
{
    TDeckTableEntries entries;
    entries.Decks = {Deck("a", "1", false), Deck("b", "2", false), Deck("c", "3", false)};
    TTableModel model;
    model.TakeEntries(entries, 3);
    model.ResetTable();
    // The order is asked for anew at each call and runs from the back to the front, so the last
    // name is the topmost deck.
    const auto names = [&model] {
        QStringList order;
        for (const TTableObject* object : model.DrawingOrder())
            order.append(object->Label);
        return order;
    };
    EXPECT_EQ(names(), (QStringList{"a", "b", "c"}));
    model.Select(0);
    EXPECT_EQ(names(), (QStringList{"b", "c", "a"})) << "Bring to front";
    // Deck a is still selected from above; the wheel with Ctrl moves the selected object in the
    // order.
    model.Wheel(-1, {.Ctrl = true});
    EXPECT_EQ(names(), (QStringList{"b", "a", "c"})) << "Ctrl and the wheel up: one place back";
    model.Wheel(1, {.Ctrl = true});
    model.Wheel(1, {.Ctrl = true});
    EXPECT_EQ(names(), (QStringList{"b", "c", "a"})) << "not beyond the front";
    // The index belongs to the object and not to its place in the order: 1 is deck b, wherever it
    // lies.
    model.Select(1);
    model.DeleteSelected();
    EXPECT_EQ(model.Status(), "Deck deleted");
    EXPECT_EQ(names(), (QStringList{"c", "a"}));
    EXPECT_EQ(model.Selected(), -1);
    // Deleting cleared the selection, so a second try only leaves a message and takes nothing
    // away.
    model.DeleteSelected();
    EXPECT_EQ(model.Status(), "You must select an object");
}

TEST(TableModel, OffsetTextsOfTheDecks)
{
    TDeckTableEntries entries;
    entries.Decks = {Deck("a", "5-7", false), Deck("b", "", false), Deck("c", "12,3", false)};
    // A single back card and a range of backs are both written as given; deck c has neither and
    // gets -1.
    entries.Decks[0].BackCard = 53;
    entries.Decks[1].BackRange = QStringLiteral("54-55");
    TTableModel model;
    // No reset follows: the texts come from the entries, not from objects on the table.
    model.TakeEntries(entries, 60);
    EXPECT_EQ(model.DeckNamesText(), "a|b|c");
    EXPECT_EQ(model.DeckRangesText(), "5-7||12,3");
    EXPECT_EQ(model.DeckBacksText(), "53|54-55|-1");
    // An offset moves the deck's first card to 1: 1 - 5 = -4 and 1 - 12 = -11. It goes by the
    // first card of the range and not the lowest, or 12,3 would give -2. Deck b has no part here,
    // though the other texts keep an empty or -1 part for such decks.
    EXPECT_EQ(model.DeckFrontOffsets(), "-4|-11") << "the deck of every card adds nothing";
}

TEST(TableObject, StepsChromaAndPictureFiles)
{
    TTableObject token;
    token.Sixty = true;
    // Six steps of sixty degrees make a full turn and return to 0; below, five quarter turns pass
    // 0 and end at 1.
    for (int k = 0; k < 6; ++k)
        token.StepRotation();
    EXPECT_EQ(token.Rotation, 0);
    token.Sixty = false;
    for (int k = 0; k < 5; ++k)
        token.StepRotation();
    EXPECT_EQ(token.Rotation, 1);
    token.SetKind(TTableKind::Deck);
    token.Stack = {1, 2};
    token.SetKind(TTableKind::Card);
    EXPECT_TRUE(token.Stack.empty()) << "another kind empties the stack";

    // A card picture white with a red top-left pixel and a green centre.
    QImage card(10, 10, QImage::Format_RGB32);
    card.fill(Qt::white);
    card.setPixel(0, 0, qRgb(255, 0, 0));
    card.setPixel(5, 5, qRgb(0, 255, 0));
    struct Case {
        quint8 Mode;
        QPoint Clear;
        QPoint Kept;
    };
    // The first three modes take the colour to clear from a pixel of the card itself: red, green
    // and the white of the last corner. Clear is a point that must turn transparent, Kept one of
    // another colour that must stay opaque.
    const Case cases[] = {
        {kChromaKeyTopLeft, {0, 0}, {1, 1}},
        {kChromaKeyCenter, {5, 5}, {0, 0}},
        {kChromaKeyBottomRight, {9, 9}, {0, 0}},
        {kChromaKeyColor, {3, 3}, {0, 0}}, // the chroma colour white
    };
    for (const Case& c : cases) {
        TTableObject object;
        // The same size as the card, so no scaling can blend the single red or green pixel with
        // the white around it.
        object.Width = object.Height = 10;
        object.ChromaMode = c.Mode;
        object.LoadCardPicture(card);
        EXPECT_EQ(qAlpha(object.Picture.pixel(c.Clear)), 0) << int(c.Mode);
        EXPECT_EQ(qAlpha(object.Picture.pixel(c.Kept)), 255) << int(c.Mode);
    }
    TTableObject opaque;
    opaque.Width = opaque.Height = 10;
    opaque.Rotation = 1;
    // Width and height must differ for the turn to show: 20 x 10 becomes 10 x 20.
    opaque.Width = 20;
    opaque.LoadCardPicture(card);
    EXPECT_EQ(opaque.Picture.size(), QSize(10, 20)) << "a quarter turn";
    // With no chroma mode set nothing may be cleared. A picture without an alpha channel passes as
    // well as one whose pixel is fully opaque.
    EXPECT_FALSE(opaque.Picture.hasAlphaChannel() && qAlpha(opaque.Picture.pixel(0, 0)) < 255);

    QTemporaryDir folder;
    // A PNG named .gif too: the extension decides.
    const std::pair<const char*, const char*> files[] = {
        {"t.png", "PNG"}, {"t.bmp", "BMP"}, {"t.jpg", "JPEG"}, {"t.jpeg", "JPEG"}, {"t.gif", "PNG"}};
    // The format is named outright, as Qt would otherwise take it from the extension, and it can't
    // write GIF.
    for (const auto& [name, format] : files)
        card.save(folder.filePath(QString::fromLatin1(name)), format);
    for (const char* name : {"t.png", "t.bmp", "t.jpg", "t.jpeg", "t.gif"}) {
        TTableObject picture;
        picture.Width = picture.Height = 10;
        const bool loaded = picture.LoadPictureFile(folder.filePath(QString::fromLatin1(name)));
        EXPECT_EQ(loaded, QByteArray(name) != "t.gif") << name << ": another extension gives an empty picture";
        // After a failed load the picture still has pixels to read, but they are transparent.
        EXPECT_EQ(qAlpha(picture.Picture.pixel(4, 4)), loaded ? 255 : 0) << name;
    }
}

TEST(TableRects, OverlapsOnALowerLayerTouchingEdgesCount)
{
    TRectList stack;
    // The rectangle is given by its corners, followed by its layer and its key.
    stack.Add({0, 0, 10, 10}, 2, -1);
    stack.Add({20, 0, 30, 10}, 5, 7);
    EXPECT_TRUE(stack.Overlaps({10, 10, 15, 15}, 3)) << "touching at a corner";
    EXPECT_FALSE(stack.Overlaps({11, 0, 19, 10}, 9)) << "between the two";
    // The layer must be strictly lower: a rectangle on layer 2 doesn't count for something on
    // layer 2.
    EXPECT_FALSE(stack.Overlaps({5, 5, 8, 8}, 2)) << "not on a lower layer";
    EXPECT_TRUE(stack.Overlaps({25, 5, 26, 6}, 6));
    EXPECT_EQ(stack.IndexOfKey(7), 1);
    EXPECT_EQ(stack.IndexOfKey(3), -1);
    // -1 is the key this rectangle was added with, while the -1 for index 2 means there is no such
    // entry. A caller can't tell the two apart by the value alone.
    EXPECT_EQ(stack.KeyAt(0), -1);
    EXPECT_EQ(stack.KeyAt(2), -1);
}

} // namespace
