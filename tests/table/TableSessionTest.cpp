// The table session of a script tab: the windows that hold it are told,
// once each, when it goes; its validations give it the script's entries
// only while no window shows the table; a build whose script holds TABLE
// asks the host's table window to open on it.
#include "TableTestSupport.h"

#include "table/TTableWindow.h"

#include <memory>

namespace {

struct TClient : TTableSessionClient {
    void SessionClosing(TTableSession& session) override
    {
        ++Told;
        session.Detach(*this);
    }
    int Told = 0;
};

struct TOpeningWindow : TTableWindow {
    void OpenOn(TTableSession& session) override { Opened.push_back(&session); }
    std::vector<TTableSession*> Opened;
};

class TableSession : public TableRun {};

TEST_F(TableSession, ItsClientsAreToldOnceWhenItGoes)
{
    TClient stays;
    TClient leaves;
    {
        TDeck other;
        TTableSession session(other.Run, other.CardStore);
        session.Attach(stays);
        session.Attach(stays);
        session.Attach(leaves);
        session.Detach(leaves);
    }
    EXPECT_EQ(stays.Told, 1);
    EXPECT_EQ(leaves.Told, 0);
}

TEST_F(TableSession, AShownTableTakesNoEntries)
{
    Play(QStringLiteral("CARDS=4\nDECK=1-2,a,#FF0000,90\n"));
    ASSERT_EQ(Table().Decks().size(), 1u);
    table.SetShown(true);
    ASSERT_TRUE(engine.Validate(deck, QStringLiteral("CARDS=4\nDECK=1-2,a|b,#FF0000,90\n")));
    EXPECT_TRUE(Table().Decks().empty()) << "emptied, and not filled while shown";
    EXPECT_EQ(deck.Script().Table.Decks.size(), 2u) << "the script keeps them";
    // Opening the table lays it out from the script whatever was shown.
    table.TakeScriptEntries();
    EXPECT_EQ(Table().Decks().size(), 2u);
    table.SetShown(false);
    ASSERT_TRUE(engine.Validate(deck, QStringLiteral("CARDS=4\nDECK=1-2,a,#FF0000,90\n")));
    EXPECT_EQ(Table().Decks().size(), 1u);
}

TEST_F(TableSession, ABuildOfAScriptWithTableOpensTheWindow)
{
    auto window = std::make_unique<TOpeningWindow>();
    TOpeningWindow& opening = *window;
    host.InstallWindow<TTableWindow>(std::move(window));
    Play(QStringLiteral("CARDS=2\nDECK=1-2,a,#FF0000,90\n"));
    EXPECT_TRUE(opening.Opened.empty());
    Play(QStringLiteral("CARDS=2\nDECK=1-2,a,#FF0000,90\nTABLE=1\n"));
    ASSERT_EQ(opening.Opened.size(), 1u);
    EXPECT_EQ(opening.Opened[0], &table);
}

} // namespace
