// The table filled from a script validated and built headless: its decks,
// tokens and draws, their places, backs and pictures, and tokens laid from
// a map.
#include "TableTestSupport.h"

#include <QColor>
#include <QImage>

namespace {

// Fills a table and reads back the objects lying on it. Most tests hand a whole script to Play;
// others validate and build in separate steps, or give the table hand-made entries with
// TakeEntries and lay them with ResetTable. Decks, Cards and Tokens then return the objects by
// kind, and Status holds the table's last word. Draws take their cards out of the decks of the
// same table, so stack counts are what remains after the draws.
class TableFill : public TableRun {};

TEST_F(TableFill, DecksTokensAndDrawsOfTheScript)
{
    // Deck a starts with 13 cards and gives 3 to the new deck "hand", leaving 10. Deck b gives 2
    // loose cards, leaving 11; the draw names it "B", so case doesn't matter. The draw of 0 cards
    // makes nothing.
    Play(QStringLiteral("CARDS=26\nCARDSIZE=2.54,3.81\nDPI=20\n"
                        "DECK=1-13|14-26,a|b,#0000FF,120\n"
                        "TOKEN=score,40,40,#000000,#FFFF00,3\n"
                        "TOKEN=x,40,40,,,two\n"
                        "DRAW=a,hand,3\n"
                        "DRAW=B,,2,U\n"
                        "DRAW=none,,1\n"
                        "DRAW=a,,0\n"));
    const auto decks = Decks();
    ASSERT_EQ(decks.size(), 3u);
    EXPECT_EQ(decks[0]->Label, "a");
    EXPECT_EQ(decks[0]->RangeOrFormula, "1-13");
    EXPECT_EQ(decks[1]->Label, "b");
    EXPECT_EQ(decks[1]->RangeOrFormula, "14-26");
    EXPECT_EQ(decks[0]->StackCount(), 10);
    EXPECT_EQ(decks[1]->StackCount(), 11);
    EXPECT_EQ(decks[2]->Label, "hand");
    EXPECT_EQ(decks[2]->StackCount(), 3);
    EXPECT_FALSE(decks[2]->Shuffle);
    EXPECT_FALSE(decks[2]->DeckFaceUp);
    // Only the range is checked, as the order in which the cards leave deck a is not fixed here.
    for (int card : decks[2]->Stack)
        EXPECT_TRUE(card >= 1 && card <= 13) << card;
    // The decks' height as given, the width from the cards' proportions.
    EXPECT_EQ(decks[0]->Location.size(), QSizeF(80, 120));

    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    for (const TTableObject* card : cards) {
        EXPECT_TRUE(card->CardFaceUp);
        EXPECT_TRUE(card->CardNumber >= 14 && card->CardNumber <= 26);
        // A drawn card remembers the deck it came from by that deck's id.
        EXPECT_EQ(card->OriginDeckId, decks[1]->DeckId);
        EXPECT_EQ(card->Location.size(), QSizeF(80, 120));
        // Beside the deck on the right, centred on it.
        EXPECT_EQ(card->Location.left(), decks[1]->Location.right() + 20);
        EXPECT_EQ(card->Center().y(), decks[1]->Center().y());
    }
    const auto tokens = Tokens();
    ASSERT_EQ(tokens.size(), 3u) << "a number that is no integer gives none";
    // Tokens of one line lie on the same spot, one on the other.
    EXPECT_EQ(tokens[0]->Location, tokens[2]->Location);
    EXPECT_EQ(tokens[0]->ShownText, "score");
    EXPECT_EQ(QColor(tokens[0]->Picture.pixel(0, 0)), QColor(Qt::yellow));
    // The message of the failed draw is still there although another DRAW line follows it: a draw
    // of 0 cards doesn't replace it.
    EXPECT_EQ(Table().Status(), "Draw action not taken because deck none not found");
}

TEST_F(TableFill, PlacesInPixelsAndPercentOfTheView)
{
    TTableGeometry view;
    // The scroll bar takes 17 pixels, so decks reckon with 1000 x 800: a height of 30% is 240, and
    // 50%,50% is the point (500, 400).
    view.ViewWidth = 1017;
    view.ViewHeight = 817;
    // The view must be set before Play, because percentages are turned into pixels while the table
    // is filled.
    Table().SetGeometry(view);
    Play(QStringLiteral("CARDS=4\nCARDSIZE=2.54,3.81\nDPI=20\n"
                        "DECK=1-2,p,#FF0000,30%,N,,50%,50%\n"
                        "DECK=3-4,q,#FF0000,90,N,,100,200\n"
                        "TOKEN=1,10%,5%,,,1,25%,50\n"
                        "DRAW=p,,1,,500,400\n"));
    const auto decks = Decks();
    ASSERT_EQ(decks.size(), 2u);
    EXPECT_EQ(decks[0]->Location.height(), 240) << "30% of the view less its scroll bar";
    EXPECT_EQ(decks[0]->Center().x(), 500) << "centred on the view less its scroll bar";
    EXPECT_EQ(decks[0]->Center().y(), 400);
    EXPECT_EQ(decks[1]->Center(), QPointF(100, 200)) << "a position is the deck's centre";
    ASSERT_EQ(Tokens().size(), 1u);
    // Token widths go by the full view, unlike the decks' places: 10% of 1017 is 101.7, rounded to
    // 102. Heights leave out the bar: 5% of 800 is 40.
    EXPECT_EQ(Tokens()[0]->Location.size(), QSizeF(102, 40)) << "10% of the view's width, 5% of its height less the bar";
    // 25% of 1017 is 254.25; the tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(Tokens()[0]->Center().x(), 1017 * 0.25, 0.5);
    EXPECT_EQ(Tokens()[0]->Center().y(), 50);
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Cards()[0]->Center(), QPointF(500, 400));
    EXPECT_EQ(Cards()[0]->CardNumber, 1) << "N: the range's order";
    EXPECT_FALSE(Cards()[0]->CardFaceUp);
}

TEST_F(TableFill, BacksOfDecksAndCardsFromTheStore)
{
    // Card 6 is green: the back of deck a; deck b's back card is not built.
    Play(QStringLiteral("CARDS=6\nCARDSIZE=2.54,3.81\nDPI=20\n"
                        "RECTANGLE=6,0,0,6,9,#00FF00,#00FF00\n"
                        "DECK=1-5,a,#FF0000,90,N,6\n"
                        "DECK=1-5,b,#0000FF,90,N,60\n"
                        "DECK=1-5,A,#00FFFF,90,N,60\n"
                        "DRAW=a,,1\n"));
    const auto decks = Decks();
    ASSERT_EQ(decks.size(), 3u);
    // The decks are 90 high and so 60 wide by the cards' proportions, which puts this point inside
    // their pictures.
    const QPoint middle(40, 45);
    EXPECT_EQ(QColor(decks[0]->Picture.pixel(middle)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(decks[1]->Picture.pixel(middle)), QColor(0, 0, 255)) << "a back the store lacks: the colour";
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_FALSE(Cards()[0]->CardFaceUp);
    EXPECT_EQ(QColor(Cards()[0]->Picture.pixel(middle)), QColor(0, 255, 0)) << "a face-down card shows its back";
    EXPECT_EQ(Cards()[0]->BackCard, 6);
    // Two decks of one name share their back entries: the first one's win.
    EXPECT_EQ(QColor(decks[2]->Picture.pixel(middle)), QColor(0, 255, 0));
    // The text lists the back number each entry gave, even for the third deck, whose picture came
    // from the first.
    EXPECT_EQ(Table().DeckBacksText(), "6|60|60");
}

TEST_F(TableFill, TheBuildRefreshesTheTablesPictures)
{
    // Validating alone builds no card, so the deck falls back to its own colour until the build
    // below.
    ASSERT_TRUE(engine.Validate(deck, QStringLiteral("CARDS=3\nCARDSIZE=2.54,3.81\nDPI=20\n"
                                                     "RECTANGLE=3,0,0,6,9,#00FF00,#00FF00\n"
                                                     "DECK=1-2,a,#FF0000,90,N,3\n")));
    Table().RedrawTable();
    ASSERT_EQ(Decks().size(), 1u);
    EXPECT_EQ(QColor(Decks()[0]->Picture.pixel(10, 10)), QColor(255, 0, 0)) << "nothing built yet";
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = 1;
    // The range has to reach card 3, the back card of the deck, or its green picture would not be
    // there to show.
    request.Last = 3;
    engine.Build(deck, request);
    // No redraw is asked for here: the build itself must have brought the new back to the table.
    EXPECT_EQ(QColor(Decks()[0]->Picture.pixel(10, 10)), QColor(0, 255, 0));
}

TEST_F(TableFill, TokenFormulasAndPictures)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    // Only two.png is written; one.png stays missing so that the last token has to fall back to
    // its name.
    picture.save(FilePath(QStringLiteral("two.png")));
    Play(QStringLiteral("CARDS=1\n"
                        "TOKEN={3*4},40,40,,\n"
                        "TOKEN=first|second,40,40,,\n"
                        "TOKEN=2,40,40,,,1,,,one.png|two.png\n"
                        "TOKEN=3,40,40,,,1,,,one.png|two.png\n"));
    const auto tokens = Tokens();
    ASSERT_EQ(tokens.size(), 4u) << log.History().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tokens[0]->Value, 12);
    EXPECT_EQ(tokens[0]->ShownText, "12");
    EXPECT_EQ(tokens[1]->ShownText, "second") << "the first drawing takes the second item";
    // The token's value picks the picture, counted from 1: 2 takes two.png, and 3 goes past the
    // two names and starts over at one.png.
    EXPECT_EQ(QFileInfo(tokens[2]->PictureFile).fileName(), "two.png");
    EXPECT_EQ(QColor(tokens[2]->Picture.pixel(20, 20)), QColor(Qt::magenta));
    EXPECT_TRUE(tokens[3]->PictureFile.isEmpty());
    EXPECT_EQ(tokens[3]->ShownText, "one.png") << "a file that is not there shows its name";
    // The next drawing goes on to the item after "second", which is past the end, so it comes
    // round to "first".
    Table().RenderToken(IndexOf(tokens[1]), 0);
    EXPECT_EQ(Tokens()[1]->ShownText, "first");
}

// A map of the digits 0, 1, 0, 2: with 12 pictures two-digit chunks (01 and
// 02) in frames 1 and 2; with 9 pictures one-digit chunks, picture 1 in
// frame 2 and picture 2 in frame 4.
TEST_F(TableFill, TokensFromAMap)
{
    QStringList twelve;
    QStringList nine;
    for (int n = 1; n <= 12; ++n) {
        twelve.append(QStringLiteral("p%1.png").arg(n));
        if (n <= 9)
            nine.append(QStringLiteral("p%1.png").arg(n));
    }
    QImage picture(8, 8, QImage::Format_RGB32);
    for (int n = 1; n <= 12; ++n) {
        // Red rises by 20 a picture, up to 240 for the twelfth, so each file has its own colour
        // within the range of 255.
        picture.fill(QColor(n * 20, 0, 0));
        picture.save(FilePath(QStringLiteral("p%1.png").arg(n)));
    }
    // The percent signs of the frames are followed by commas or line ends, never by digits, so arg
    // replaces only the two picture lists.
    Play(QStringLiteral("CARDS=1\n"
                        "<m1>=0%,0%,10%,10%\n<m2>=20%,0%,10%,10%\n<m3>=40%,0%,10%,10%\n<m4>=60%,0%,10%,10%\n"
                        "TOKEN=1,30,30,,,1,,,%1,,m*,,,,0102,0123\n"
                        "TOKEN=1,30,30,,,1,,,%2,,m*,,,,0102,3\n")
             .arg(twelve.join(QLatin1Char('|')), nine.join(QLatin1Char('|'))));
    const auto tokens = Tokens();
    ASSERT_EQ(tokens.size(), 4u);
    // The expected place is worked out from the frame itself, so the test doesn't depend on the
    // size of the view.
    const auto frame = [&](int n) { return Table().FrameCenter(deck.Run.EvalFrameRef(QStringLiteral("m%1").arg(n))[0], 0); };
    EXPECT_EQ(tokens[0]->Center(), frame(1));
    EXPECT_EQ(tokens[0]->Value, 1);
    EXPECT_EQ(tokens[0]->Rotation, 0);
    EXPECT_EQ(tokens[1]->Center(), frame(2));
    EXPECT_EQ(tokens[1]->Value, 2);
    EXPECT_EQ(tokens[1]->Rotation, 1) << "the rotation digit of the chunk's place";
    EXPECT_EQ(QFileInfo(tokens[1]->PictureFile).fileName(), "p2.png");
    EXPECT_EQ(tokens[2]->Center(), frame(2));
    EXPECT_EQ(tokens[2]->Value, 1);
    EXPECT_EQ(tokens[3]->Center(), frame(4));
    EXPECT_EQ(tokens[3]->Value, 2);
    // The second line gives the single rotation digit 3, which still serves the map's fourth
    // place.
    EXPECT_EQ(tokens[3]->Rotation, 3);
    // Both TOKEN lines name the same frames, and the name is listed once.
    EXPECT_EQ(Table().TokenFrameNames(), QStringList{"m*"});
}

// Entries whose every try makes nothing end the reset at once, with a
// word, whatever number they ask for: a draw from a deck the table does not
// have, kept to its starting frames, and a token whose map lays none.
TEST_F(TableFill, EntriesThatMakeNothingEndTheResetWithAWord)
{
    Play(QStringLiteral("CARDS=3\nCARDSIZE=2.54,3.81\nDPI=20\n<m1>=0%,0%,10%,10%\n<m2>=20%,0%,10%,10%\n"));
    TDeckTableEntries entries;
    TTableDrawEntry draw;
    draw.DeckName = QStringLiteral("nosuchdeck");
    // Close to the largest int but still inside it. Trying every draw would keep the test running
    // for ages, so the reset has to give up when a try makes nothing.
    draw.Number = 2000000000;
    draw.KeepStartingFrames = true;
    entries.Draws.push_back(draw);
    Table().TakeEntries(entries, 3);
    Table().ResetTable();
    EXPECT_EQ(Table().Status(), "Draw action not taken because deck nosuchdeck not found");
    EXPECT_TRUE(Cards().empty());

    TTableTokenEntry token;
    token.Formula = QStringLiteral("1");
    token.Width = QStringLiteral("30");
    token.Height = QStringLiteral("30");
    token.Number = 2000000000;
    // Two pictures make one-digit chunks, so the map 00 is two places that are both 0, and a 0
    // lays nothing.
    token.Sequence = QStringLiteral("a.png|b.png");
    token.Frames = QStringLiteral("m*");
    token.Map = QStringLiteral("00");
    // Starting from empty entries drops the draw, whose message could otherwise end up in the
    // status instead.
    entries = TDeckTableEntries();
    entries.Tokens.push_back(token);
    Table().TakeEntries(entries, 3);
    Table().ResetTable();
    EXPECT_TRUE(Tokens().empty());
    EXPECT_EQ(Table().Status(), "Token map <00> lays no token on the frames <m*>");
}

} // namespace
