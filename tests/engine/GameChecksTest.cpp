// The game directives: their messages in order (counts a table cannot
// hold, rules that are no words of the table and decks of cards the script
// does not have among them), the decks, tokens and draws the virtual table
// receives (only while no window shows it, and only from the deck of its
// own tab), the table's options, and the simulator's tag filters and rules.
#include "engine/DeckCheckRun.h"
#include "table/TTableSession.h"
#include "toolkit/CommandIds.h"
#include "toolkit/TRandom.h"

#include <algorithm>

namespace {

// Each row holds a case name, a script and the full log expected for it, where the leading number
// is the script line counted from 1. The lists are compared whole, so a line that must pass is
// tested by having no message: in DRAW_count 20000 cards pass and 20001 fail, and drawing from a
// deck that does not exist is not reported. Messages follow the order in which the parameters are
// checked, so reordering checks in a handler breaks rows. Flags and rules are quoted upper-cased,
// whatever the script wrote.
const TCheckCase kGameCases[] = {
    {"DECK",
     "CARDS=20\n"
     "DECK=1-10|11-20,a|b,#FF0000,5\n"
     "DECK=1-10,a,#FF0000,5,NUE,1-3,10%,,frames,f,\"max1->block\",topleft,n1|n2,d1\n"
     "DECK=3-,a,#q,1cm,Q,x,1cm,y\n",
     "4: Wrong range <3->\n"
     "4: Invalid color <#q>\n"
     "4: Invalid expression <1cm>\n"
     "4: Invalid DECK flags <Q>, only R/N/D/U/E are accepted\n"
     "4: Invalid card for deck back <x>\n"
     "4: Invalid expression <1cm>\n"
     "4: Invalid expression <y>\n"},
    // Only the second deck of the line is wrong.
    {"DECK_sequence",
     "CARDS=20\nDECK=1-10|11-20,a|b,#FF0000|qq,5\n",
     "2: Invalid color <qq>\n"},
    // A number that is no integer leaves the token out without a word.
    {"TOKEN",
     "TOKEN=2d6,1,1,,,3,10%,20%\n"
     "TOKEN=x,1,1,#000000,#FFFFFF,two\n"
     "TOKEN=x,1cm,y,#q,#k,2,1mm,z,s,f,fr,rules,topleft,FX,map,90\n",
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <y>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid color <#k>\n"
     "3: Invalid expression <1mm>\n"
     "3: Invalid expression <z>\n"
     "3: Unknown table rule <RULES>\n"
     "3: Invalid TOKEN flags <FX>, only F/B/L/D/S are accepted\n"},
    {"DRAW",
     "DRAW=deck,hand,{2*3},U,10%,10%,frames\n"
     "DRAW=deck,hand,2\n"
     "DRAW=deck,hand,x,Z,1cm,\n",
     "3: Invalid number <x>\n"
     "3: Invalid DRAW flags <Z>, only D/U/X/K are accepted\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <>\n"},
    {"TABLE",
     "TABLE=2,RU\n"
     "TABLE=x\n"
     "TABLE=1,RZ\n",
     "3: Invalid TABLE flags <RZ>, only R/L/U/B/O/P/N/A/C/I/S/T/F/M/H are accepted\n"},
    // Counts a table cannot hold: the reset would try them one by one.
    {"DRAW_count",
     "CARDS=3\nDECK=1-3,a,#FF0000,5\nDRAW=nosuchdeck,,2000000000,K\nDRAW=a,,20000\nDRAW=a,,20001\n",
     "3: Too many cards to draw <2000000000>, at most 20000 are allowed\n"
     "5: Too many cards to draw <20001>, at most 20000 are allowed\n"},
    {"TOKEN_count",
     "TOKEN=t,1,1,,,2000000000\nTOKEN=t,1,1,,,20000\n",
     "1: Too many tokens <2000000000>, at most 20000 are allowed\n"},
    // The rules of DECK and TOKEN are the table's own words.
    {"Rules",
     "CARDS=3\n"
     "DECK=1-3,a,#FF0000,5,,,,,,,max1->blok\n"
     "DECK=1-3,b,#FF0000,5,,,,,,,\"MAX1->BLOCK!MAX1->FRAMEs*!TAGFRA->EQUa>b+1!DBCLDCK->CNA>1!DRAW->FRAMRs*\"\n"
     "TOKEN=t,1,1,,,1,,,,,,\"MAX1->PUSHF!MAX1->JUMP\"\n"
     "TOKEN=t,1,1,,,1,,,,,,\"MAX1->PUSHB!MAX1->JUMPB!MAX1->JUMPF!MAX1->DELET!DBCLCRD->CNB>{B+1}!MAX1->FRAMRs*\"\n",
     "2: Unknown table rule <MAX1->BLOK>\n"
     "4: Unknown table rule <MAX1->JUMP>\n"},
    // A deck's cards and backs are cards of the script.
    {"DECK_cards",
     "CARDS=3\nDECK=1-1000000,a,#FF0000,5\nDECK=1-3,b,#FF0000,5,,2-4\nDECK=1-3|2-3,c|d,#FF0000,5,,3\n",
     "2: Range <1-1000000> goes past the 3 cards of the deck\n"
     "3: Range <2-4> goes past the 3 cards of the deck\n"},
    {"TAGF", "TAGF=power,1.5,2\nTAGF=power,x,y\n", ""},
    {"TAGS", "TAGS=suit,schema\nTAGS=suit,schema,name\n", ""},
};

// Takes its scripts from the table above and hands the fixture no table session of its own, so
// these cases rest on the messages alone.
class GameCheckCases : public DeckCheckRun, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(GameCheckCases, LogsItsMessagesInOrder)
{
    // The expected text is split into lines first, so a failure shows which message is extra, lost
    // or out of place.
    EXPECT_EQ(Validate(QString::fromUtf8(GetParam().Script)), Lines(GetParam().Log));
}

// The first argument prefixes the test names, and the names CaseName returns must be unique in the
// suite; a new row therefore needs a name of its own, as DECK_cards and DECK_sequence have.
INSTANTIATE_TEST_SUITE_P(Game, GameCheckCases, ::testing::ValuesIn(kGameCases), CaseName);

// The deck's table session, which a test shows or not.
class GameChecks : public DeckCheckRun {
protected:
    // The member is already built when the constructor's body runs, so its address can be handed
    // to the base fixture here. Validations then pass their decks, tokens and draws on to this
    // session.
    GameChecks() { tableSession = &table; }

    // A read-only view for the assertions; the test that resets the table takes the changeable
    // model from the session itself.
    const TTableModel& Model() const { return table.Model(); }

    // Built on the run state and card store of the same deck the scripts are validated for, so
    // seeding deck.Run.Random steers the table's shuffles.
    TTableSession table{deck.Run, deck.CardStore};
};

TEST_F(GameChecks, ACountOutsideTheCatalogueGivesTheSyntaxMessage)
{
    // The refused counts lie between accepted ones, not only at the ends. DECK takes four or six
    // parameters but not three, nor seven, which would give an X without its Y; TOKEN with seven
    // and DRAW with five stop at the same place.
    ExpectSyntaxMessages({{Cmd::DECK, "DECK=1,a,#000000"},     {Cmd::DECK, "DECK=1,a,#000000,5,,,1"},
                 {Cmd::TOKEN, "TOKEN=a,1,1,,,1,1"},   {Cmd::DRAW, "DRAW=a,b,1,U,1"},
                 {Cmd::TABLE, "TABLE=1,R,x"},         {Cmd::TAGF, "TAGF=a,1"},
                 {Cmd::TAGS, "TAGS=a"}});
    EXPECT_TRUE(Model().Decks().empty() && Model().Tokens().empty() && Model().Draws().empty());
}

TEST_F(GameChecks, DeckLinesMakeOneDeckPerSequenceValue)
{
    // The first line describes two decks, but qq is no colour, so only b is dropped and a stays;
    // with c, d and e that makes four. Braces are worked out before the entry is stored: 1-{2*5}
    // becomes 1-10, s{1+1} becomes s2 and d{1} becomes d1.
    Validate(QStringLiteral("CARDS=60\nDECK=1-10|11-20,a|b,#FF0000|qq,5\n"
                            "DECK=1-{2*5},c,#00FF00,3,nue,53,1,2,s{1+1},f,\"max1->block!draw->frames*\",#00FF00,n1|n2,d{1}\n"
                            "DECK=1-3,d,,4,,1-3,,,,,,topleft\n"
                            "DECK=4,e,#000000,4,R,,,,,,,qq"));
    // An assertion that ends the test, because the lines below index the list.
    ASSERT_EQ(Model().Decks().size(), 4u);
    const TTableDeckEntry& first = Model().Decks()[0];
    EXPECT_EQ(first.Range, "1-10");
    EXPECT_EQ(first.Name, "a");
    EXPECT_EQ(first.Color, MakeColor(255, 0, 0));
    EXPECT_EQ(first.Height, "5");
    // With no flags given a deck is shuffled, lies face down and stays when it runs empty; the
    // flags nue of the second deck turn all three round, in lower case too.
    EXPECT_TRUE(first.Shuffled);
    EXPECT_FALSE(first.FaceUp);
    EXPECT_FALSE(first.RemoveWhenEmpty);
    EXPECT_EQ(first.BackCard, -1);
    EXPECT_TRUE(first.BackRange.isEmpty());
    EXPECT_EQ(first.ChromaKey, kChromaKeyNone);

    const TTableDeckEntry& second = Model().Decks()[1];
    EXPECT_EQ(second.Range, "1-10");
    EXPECT_FALSE(second.Shuffled);
    EXPECT_TRUE(second.FaceUp);
    EXPECT_TRUE(second.RemoveWhenEmpty);
    // A single number is stored as the back card. A range such as 1-3 in the third deck goes to
    // BackRange instead and leaves BackCard at -1.
    EXPECT_EQ(second.BackCard, 53);
    EXPECT_EQ(second.X, "1");
    EXPECT_EQ(second.Y, "2");
    EXPECT_EQ(second.StartingFrames, "s2");
    EXPECT_EQ(second.Rules, "MAX1->BLOCK!DRAW->FRAMES*");
    EXPECT_EQ(second.ChromaKey, kChromaKeyColor);
    EXPECT_EQ(second.ChromaKeyColor, MakeColor(0, 255, 0));
    // The names stay one unsplit string: the bar does not make a second deck here, as it does in
    // the range and name of the first line.
    EXPECT_EQ(second.Names, "n1|n2");
    EXPECT_EQ(second.Descriptions, "d1");

    const TTableDeckEntry& third = Model().Decks()[2];
    EXPECT_EQ(third.BackCard, -1);
    EXPECT_EQ(third.BackRange, "1-3");
    EXPECT_EQ(third.ChromaKey, kChromaKeyTopLeft);
    // An empty colour is read as black and is no error, whereas a wrong one costs the deck.
    EXPECT_EQ(third.Color, 0u);

    // A key that is no colour stays white.
    EXPECT_EQ(Model().Decks()[3].ChromaKey, kChromaKeyColor);
    EXPECT_EQ(Model().Decks()[3].ChromaKeyColor, 0xFFFFFFu);
}

TEST_F(GameChecks, TokensTakeTheirDefaultsAndKeepWrongFlagsOff)
{
    // Four lines make three tokens: the number "two" is no integer, so the last line adds nothing.
    Validate(QStringLiteral("TOKEN=2d6,1,1,,\n"
                            "TOKEN=x,1,1,#FF0000,#0000FF,3,10%,20%,a|b,s,f,\"max1->pushf\",center,fbLds,map,\"90\"\n"
                            "TOKEN=y,1,1,,,1,,,,,,,,FX\n"
                            "TOKEN=z,1,1,,,two"));
    ASSERT_EQ(Model().Tokens().size(), 3u);
    const TTableTokenEntry& plain = Model().Tokens()[0];
    EXPECT_EQ(plain.Formula, "2d6");
    // Empty colours give black on white, and a missing number gives one token.
    EXPECT_EQ(plain.FontColor, 0u);
    EXPECT_EQ(plain.BackColor, 0xFFFFFFu);
    EXPECT_EQ(plain.Number, 1);

    const TTableTokenEntry& full = Model().Tokens()[1];
    EXPECT_EQ(full.FontColor, MakeColor(255, 0, 0));
    EXPECT_EQ(full.BackColor, MakeColor(0, 0, 255));
    EXPECT_EQ(full.Number, 3);
    EXPECT_EQ(full.X, "10%");
    // The sequence is kept as written and does not multiply the entry.
    EXPECT_EQ(full.Sequence, "a|b");
    EXPECT_EQ(full.Rules, "MAX1->PUSHF");
    EXPECT_EQ(full.ChromaKey, kChromaKeyCenter);
    // Flags are read in either case, and F and B do not exclude each other: both are stored.
    EXPECT_TRUE(full.AlwaysInFront && full.AlwaysBehind && full.NoWheelChanges && full.NoDoubleClick
                && full.SixtyDegreeSteps);
    EXPECT_EQ(full.Map, "map");
    EXPECT_EQ(full.Rotation, "90");

    const TTableTokenEntry& wrongFlags = Model().Tokens()[2];
    EXPECT_EQ(wrongFlags.Formula, "y");
    // One unknown letter voids the whole flags parameter, so the valid F before the X has no
    // effect either. The token itself is kept, and the error still marks the script.
    EXPECT_FALSE(wrongFlags.AlwaysInFront);
    EXPECT_TRUE(deck.Script().HasErrors);
}

TEST_F(GameChecks, DrawsAndTableOptions)
{
    Validate(QStringLiteral("DRAW=deck,hand,{2*3},uk,10%,20%,s{1}\nDRAW=deck,hand,1,Z\n"
                            "TABLE=3,ROPACMH\nTABLE=x,BL"));
    // Only the first line leaves an entry: wrong flags cost a draw its entry, unlike a token.
    ASSERT_EQ(Model().Draws().size(), 1u);
    const TTableDrawEntry& draw = Model().Draws()[0];
    EXPECT_EQ(draw.DeckName, "deck");
    EXPECT_EQ(draw.NewDeckName, "hand");
    EXPECT_EQ(draw.Number, 6);
    EXPECT_TRUE(draw.FaceUp);
    EXPECT_TRUE(draw.KeepStartingFrames);
    EXPECT_EQ(draw.Y, "20%");
    EXPECT_EQ(draw.StartingFrames, "s1");

    const TTableOptions& options = Model().Options();
    // The x of the second TABLE line is no number, so the 3 of the line before it stays.
    EXPECT_EQ(options.CardsPerDoubleClick, 3);
    // Of R, B, L, U the last present in this order wins.
    EXPECT_EQ(options.DrawPosition, kDrawLeft);
    // The flags of a later TABLE line replace the earlier ones instead of adding to them, so
    // nothing of ROPACMH is left after BL.
    EXPECT_FALSE(options.Rotate);
    EXPECT_FALSE(options.HideHandles);
    EXPECT_TRUE(deck.Script().OpenTableAfterBuild);

    Validate(QStringLiteral("TABLE=1,RU"));
    EXPECT_EQ(Model().Options().DrawPosition, kDrawTop);
    // Eleven letters for eleven options, so a letter that is no longer read shows up here.
    Validate(QStringLiteral("TABLE=1,OPANCISTFMH"));
    EXPECT_TRUE(Model().Options().Rotate && Model().Options().RandomPosition && Model().Options().AlignToGrid
                && Model().Options().RandomRotation && Model().Options().ShowCanvas
                && Model().Options().CanvasProportional && Model().Options().AutoSelect
                && Model().Options().ShowTags && Model().Options().BringToFront && Model().Options().MoveStacks
                && Model().Options().HideHandles);
    Validate(QStringLiteral("TABLE=1,Z"));
    // Wrong flags leave the options as they were. They also outlast a validation, while the
    // request to open the table, checked below, is made anew by each script.
    EXPECT_TRUE(Model().Options().Rotate);
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_FALSE(deck.Script().OpenTableAfterBuild);
}

TEST_F(GameChecks, EveryValidationRefillsTheLists)
{
    Validate(QStringLiteral("CARDS=1\nDECK=1,a,#000000,1\nTOKEN=t,1,1,,\nDRAW=a,b,1"));
    EXPECT_EQ(Model().Decks().size(), 1u);
    Validate(QStringLiteral("CARDS=1"));
    // The lists are replaced, not appended to: a script without such lines leaves them empty.
    EXPECT_TRUE(Model().Decks().empty() && Model().Tokens().empty() && Model().Draws().empty());
}

TEST_F(GameChecks, AShownTableIsNotChangedButTheLinesAreStillChecked)
{
    // Gives the hidden table known options, 2 cards and the top position, against which the next
    // script's 5 and L would show.
    Validate(QStringLiteral("TABLE=2,RU\nCARDS=1\nDECK=1,a,#000000,1"));
    table.SetShown(true);
    EXPECT_EQ(Fresh(QStringLiteral("DECK=1,a,#000000,1\nDECK=1,a,#q,1\nTOKEN=t,1,1,,\nDRAW=a,b,x\nTABLE=5,L\n"
                                   "TABLE=5,Z\nCARDS=1")),
              (QStringList{"2: Invalid color <#q>", "4: Invalid number <x>"}));
    EXPECT_TRUE(Model().Tokens().empty() && Model().Draws().empty());
    EXPECT_EQ(Model().Options().CardsPerDoubleClick, 2);
    EXPECT_EQ(Model().Options().DrawPosition, kDrawTop);
    EXPECT_FALSE(deck.Script().OpenTableAfterBuild);
}

TEST_F(GameChecks, ABuildThreadsCopyLeavesTheTableAlone)
{
    // Without the GUI the entries are gathered in the script but not passed on to the model, whose
    // cards per double click stay at 1 instead of 4.
    deck.Window.SetGuiAttached(false);
    Validate(QStringLiteral("CARDS=1\nDECK=1,a,#000000,1\nTOKEN=t,1,1,,\nDRAW=a,b,1\nTABLE=4"));
    EXPECT_EQ(deck.Script().Table.Decks.size(), 1u) << "the script keeps its entries";
    EXPECT_TRUE(Model().Decks().empty() && Model().Tokens().empty() && Model().Draws().empty());
    EXPECT_EQ(Model().Options().CardsPerDoubleClick, 1);
}

// The lines are the validated script's; the table model takes them over
// and plays them with the deck's generator, and one seed plays them the
// same way again. (No card is built here: the cards a draw lays on the
// table leave their deck and make no object.)
TEST_F(GameChecks, TheTableModelPlaysTheValidatedLinesAlikeForOneSeed)
{
    // BLUE finds the deck blue, as deck names are matched without regard to case, and its empty
    // target makes no new pile.
    Validate(QStringLiteral("CARDS=20\n"
                            "DECK=1-10|11-20,red|blue,#FF0000,30\n"
                            "TOKEN=score,1,1,,,2\n"
                            "DRAW=red,hand,3\n"
                            "DRAW=BLUE,,2,U"));
    EXPECT_EQ(deck.Script().Table.Decks.size(), 2u);
    ASSERT_EQ(Model().Decks().size(), 2u);
    TTableModel& model = table.Model();
    // Seeding has to come directly before the reset, which shuffles and draws with that generator.
    // The stacks are copied out, so a later reset cannot change a result already taken.
    const auto play = [&](quint32 seed) {
        deck.Run.Random.Seed(seed);
        model.ResetTable();
        std::vector<std::vector<int>> stacks;
        for (const TTableObject* object : model.ObjectsOf(TTableKind::Deck))
            stacks.push_back(object->Stack);
        return stacks;
    };
    const std::vector<std::vector<int>> first = play(7);
    // The piles come in the order red, blue, hand. Red keeps 10 - 3 = 7 cards and blue 10 - 2 = 8,
    // while the hand holds the 3 drawn.
    ASSERT_EQ(first.size(), 3u) << "red, blue and the hand the first draw made";
    EXPECT_EQ(play(7), first);
    EXPECT_EQ(first[0].size(), 7u);
    EXPECT_EQ(first[1].size(), 8u);
    EXPECT_EQ(model.ObjectsOf(TTableKind::Deck)[2]->Label, "hand");
    EXPECT_EQ(first[2].size(), 3u);
    EXPECT_EQ(model.ObjectsOf(TTableKind::Token).size(), 2u);
    // Every card of a deck is in its pile or its hand once.
    std::vector<int> red = first[0];
    // Pile and hand are joined and sorted because their order is random; a card lost or dealt
    // twice would break the run from 1 to 10.
    red.insert(red.end(), first[2].begin(), first[2].end());
    std::sort(red.begin(), red.end());
    EXPECT_EQ(red, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Another seed deals another order.
    EXPECT_NE(play(8)[0], first[0]);
}

TEST_F(GameChecks, TagFiltersAndRulesForTheSimulator)
{
    // A TAGF line with a wrong number is dropped without a message, so only the first of three
    // remains.
    Validate(QStringLiteral("TAGF=power,1.5,2\nTAGF=power,x,3\nTAGF=speed,2,y\nTAGS=suit,schema\nTAGS=rank,s2,named"));
    ASSERT_EQ(deck.Run.TagFilters.Count(), 1);
    EXPECT_EQ(deck.Run.TagFilters[0], "POWER");
    EXPECT_EQ(deck.Run.TagFilters.ObjectAs<TObjIntFloat>(0)->Number, 2);
    EXPECT_DOUBLE_EQ(deck.Run.TagFilters.ObjectAs<TObjIntFloat>(0)->Value, 1.5);
    ASSERT_EQ(deck.Run.TagsConditions.Count(), 2);
    EXPECT_EQ(deck.Run.TagsConditions[0], "SUIT");
    EXPECT_EQ(deck.Run.TagsConditions.ObjectAs<TObjStringDuo>(0)->Second, "schema");
    // With three parameters the last one is stored as the second string and s2 is not; with two it
    // is the schema itself. Tag names are upper-cased, this string is not.
    EXPECT_EQ(deck.Run.TagsConditions.ObjectAs<TObjStringDuo>(1)->Second, "named");
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_EQ(deck.Run.TagFilters.Count() + deck.Run.TagsConditions.Count(), 0);
}

} // namespace
