// Build max lays HTML cards out on several threads at once: whole decks of
// HTMLTEXT through the engines A and I, with a font tag's shadow and the
// fitting loop, built on threads give the cards of one build alone. Small
// cards keep Qt's own scaling helpers out, so the thread checker sees only
// the program's threads.
#include "engine/BuildSupport.h"

#include <QColor>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace {

const QString kHtmlThreadsDeck = QStringLiteral(
    "CARDS=4\nCARDSIZE=2,1\nDPI=300\n"
    "HTMLFONT=s,Arial,10,B,#FF0000,,0.02,0.02,0.02,#000000\n"
    "HTMLTEXT=1-4,\"<s>Card {§}</s> <i>one</i>\",0,0,2,0.5,#FFFFFF,0,A\n"
    "HTMLTEXT=1-4,\"<b>Fitted text of card {§}</b>\",0,0.5,2,0.5,#FFFFFF,0,IF,,s\n");

// One deck with its own engine, log, host and settings, as a Build max
// worker has them; the cards it built.
std::vector<QImage> BuildHtmlDeckAlone(const QString& folder)
{
    THeadlessHost host(nullptr);
    TDMBase settings;
    TLog log;
    TEngine engine(log, host, settings);
    engine.SetInteractive(false);
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    deck.SetFileName(folder + QStringLiteral("/deck.qlr"));
    deck.Window.SetGuiAttached(false);
    std::vector<QImage> cards;
    if (!engine.Validate(deck, kHtmlThreadsDeck))
        return cards;
    engine.Build(deck, WholeDeck());
    for (int card = 1; card <= 4; ++card)
        cards.push_back(deck.CardStore.Card(card));
    return cards;
}

TEST(HtmlTextThreads, BuildThreadsDrawTheCardsOfOneBuildAlone)
{
    QTemporaryDir folder;
    const std::vector<QImage> alone = BuildHtmlDeckAlone(folder.path());
    ASSERT_EQ(alone.size(), 4u);
    ASSERT_FALSE(alone[0].isNull());
    // The text was drawn: the red of the font tag is on the first card.
    bool red = false;
    for (int y = 0; y < alone[0].height() && !red; ++y)
        for (int x = 0; x < alone[0].width() && !red; ++x) {
            const QColor c = alone[0].pixelColor(x, y);
            red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red);
    std::vector<std::vector<QImage>> built(3);
    std::vector<std::thread> threads;
    const QString path = folder.path();
    for (size_t i = 0; i < built.size(); ++i)
        threads.emplace_back([&built, i, path] { built[i] = BuildHtmlDeckAlone(path); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<QImage>& cards : built)
        EXPECT_EQ(cards, alone);
}

} // namespace
