// The modes of a validation and of a build come with the call: the quick
// look at one card ("Build card"), a build that moves no progress, a build
// with STORE off at its start (before the visual editor). Nothing stays
// switched afterwards: not the engine, not the settings, not the run.
#include "engine/BuildSupport.h"

#include "deck/TDeckView.h"
#include "deck/TInputDialogView.h"
#include "deck/TValidationView.h"
#include "platform/IniAccess.h"
#include "toolkit/ColorTimeGeometry.h"
#include "support/LocalHttpServer.h"
#include "support/PictureBytes.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <functional>

namespace {

const QString kModesCard = QStringLiteral("CARDSIZE=1,1\nDPI=30\n");

// An input dialog that can be shown: it answers every row with its value
// and "!", and counts how often it was shown.
class TCountingDialog : public TInputDialogView {
public:
    bool CanShow() const override { return true; }
    bool Execute(const std::vector<TInputRow>& rows, const QString& /*answersFile*/, TDeck* /*deck*/,
                 std::vector<TInputAnswer>& answers, bool& /*buildAfter*/) override
    {
        ++Shown;
        for (const TInputRow& row : rows)
            answers.push_back({row.Label, row.Value + QStringLiteral("!"), row.LineIndex});
        return true;
    }
    int Shown = 0;
};

class BuildModes : public BuildRun {
protected:
    BuildModes()
    {
        auto counting = std::make_unique<TCountingDialog>();
        dialog = counting.get();
        host.InstallWindow<TInputDialogView>(std::move(counting));
        server.Set(QStringLiteral("/a.png"), {200, PngBytes(), {}});
    }

    // Validates with the options; the engine and the settings come out as
    // they went in.
    bool ValidateWith(const QString& script, const TValidateOptions& options)
    {
        const bool noShowScript = settings.Main.NoShowScript;
        const bool interactive = engine.Interactive();
        const bool valid = engine.Validate(deck, script, options);
        EXPECT_EQ(settings.Main.NoShowScript, noShowScript);
        EXPECT_EQ(engine.Interactive(), interactive);
        return valid;
    }

    // What one build left: each card's picture, the count of cards built
    // and the run's STORE switch.
    struct TOutcome {
        std::vector<QImage> Cards;
        int Built = 0;
        bool StoreSwitch = false;
    };
    TOutcome Outcome() const
    {
        TOutcome outcome;
        for (int card = 1; card <= deck.Script().CardCount; ++card)
            outcome.Cards.push_back(Card(card));
        outcome.Built = engine.LastBuild().BuiltCards;
        outcome.StoreSwitch = deck.Run.StoreEnabled;
        return outcome;
    }

    TCountingDialog* dialog = nullptr;
    LocalHttpServer server;
};

TEST_F(BuildModes, ASingleCardValidationAsksNothingFetchesNothingAndKeepsTheQuickSizes)
{
    ASSERT_TRUE(server.Running());
    ProgramFolderScope program;
    TValidationView& view = host.Window<TValidationView>();
    const struct {
        const char* What;
        QString Script;
        bool StopErrors;
        bool DpiLow;
        bool InMainWindow;
        std::function<QString()> Outcome;
        const char* SingleCard; // run first
        const char* Normal;     // then the plain validation
    } cases[] = {
        {"INPUT: no dialog, the stored answer or the default", QStringLiteral("INPUTTEXT=name,\"Your name\",Bob\nCARDS=1\n"),
         false, false, false,
         [&] { return QString::number(dialog->Shown) + QLatin1Char(' ') + deck.Script().Lines[0]; }, "0 [NAME]=Bob",
         "1 [NAME]=Bob!"},
        {"DOWNLOAD: nothing fetched", QStringLiteral("CARDS=1\nDOWNLOAD=") + server.Url(QStringLiteral("/a.png")),
         false, false, false,
         [&] {
             return QString::number(server.Requests().size()) + QLatin1Char(' ')
                 + QString::number(QFileInfo::exists(folder.filePath(QStringLiteral("a.png"))));
         },
         "0 0", "1 1"},
        {"a missing linked CSV: not offered", QStringLiteral("CARDS=1\nLINK=missing.csv\n"), false, false, false,
         [&] { return QString::number(host.Questions().filter(QStringLiteral("not found")).size()); }, "0", "1"},
        {"OVERSAMPLE: stays 1", QStringLiteral("CARDS=1\nOVERSAMPLE=2\n"), false, false, false,
         [&] { return QString::number(deck.Script().Oversample); }, "1", "2"},
        {"dpi_low: DPI 75", QStringLiteral("CARDS=1\n"), false, true, false,
         [&] { return QString::number(deck.Script().Dpi); }, "75", "300"},
        {"dpi_low: a DPI line wins", QStringLiteral("CARDS=1\nDPI=200\n"), false, true, false,
         [&] { return QString::number(deck.Script().Dpi); }, "200", "200"},
        {"an error: the editor gets the focus, the caret stays", QStringLiteral("CARDS=1\nOVERSAMPLE=0\n"), true,
         false, true, [&] { return QStringLiteral("%1 %2").arg(view.Focused()).arg(view.CaretLine()); }, "1 0",
         "1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        settings.Main.StopErrors = c.StopErrors;
        IniWriteInt(QStringLiteral("main"), QStringLiteral("dpi_low"), c.DpiLow ? 1 : 0);
        deck.Window.SetGuiAttached(c.InMainWindow);
        dialog->Shown = 0;
        TValidateOptions single;
        single.SingleCard = true;
        ValidateWith(c.Script, single);
        EXPECT_EQ(c.Outcome(), QLatin1String(c.SingleCard));
        ValidateWith(c.Script, TValidateOptions());
        EXPECT_EQ(c.Outcome(), QLatin1String(c.Normal));
    }
}

TEST_F(BuildModes, TheScriptIsListedOnlyWhenNeitherTheSettingNorTheCallHidesIt)
{
    const struct {
        bool NoShowScript;
        bool HideScript;
        bool Listed;
    } cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "no_show_script " << c.NoShowScript << " hidden " << c.HideScript);
        settings.Main.NoShowScript = c.NoShowScript;
        TValidateOptions options;
        options.HideScript = c.HideScript;
        const qsizetype before = log.History().size();
        ASSERT_TRUE(ValidateWith(QStringLiteral("CARDS=1\nCARDSIZE=1,1\n"), options));
        EXPECT_EQ(log.History().mid(before).contains(QStringLiteral("2: CARDSIZE=1,1")), c.Listed);
    }
}

TEST_F(BuildModes, ASingleCardBuildKeepsTheStoreAndItsLogLinesWriteNothing)
{
    const QString script = QStringLiteral("CARDS=3\n") + kModesCard + QStringLiteral("LOG=1-3,\"log.txt\",\"Card {§}\"\n");
    const QString logFile = folder.filePath(QStringLiteral("log.txt"));
    const struct {
        bool SingleCard;
        bool OthersKept;
        bool LogWritten;
    } cases[] = {{true, true, false}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SingleCard ? "single card" : "one card of the range");
        ASSERT_TRUE(Validate(script));
        engine.Build(deck, WholeDeck());
        ASSERT_FALSE(Card(1).isNull());
        QFile::remove(logFile);
        TBuildRequest request = WholeDeck();
        request.First = 2;
        request.Last = 2;
        request.SingleCard = c.SingleCard;
        engine.Build(deck, request);
        EXPECT_EQ(engine.LastBuild().BuiltCards, 1);
        EXPECT_FALSE(Card(2).isNull());
        EXPECT_EQ(!Card(1).isNull() && !Card(3).isNull(), c.OthersKept);
        EXPECT_EQ(QFileInfo::exists(logFile), c.LogWritten);
        EXPECT_FALSE(deck.Run.SingleCardBuild) << "the mark goes with the build";
    }
}

TEST_F(BuildModes, ProgressMovesOnlyWhenTheEngineAndTheRequestAreInteractive)
{
    deck.Window.SetGuiAttached(true);
    const struct {
        bool Engine;
        bool Request;
        bool Shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.Engine << " request " << c.Request);
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=2\n") + kModesCard));
        engine.SetInteractive(c.Engine);
        host.ProgressShown = 0;
        TBuildRequest request = WholeDeck();
        request.Interactive = c.Request;
        engine.Build(deck, request);
        EXPECT_EQ(engine.LastBuild().BuiltCards, 2);
        EXPECT_EQ(host.ProgressShown > 0, c.Shown);
        EXPECT_EQ(engine.Interactive(), c.Engine);
    }
    engine.SetInteractive(true);
}

// Whether the deck is shown in the main window changes neither the progress
// a build shows nor its cards: a host without a window ignores the progress.
TEST_F(BuildModes, ProgressAndCardsDoNotDependOnTheMainWindow)
{
    std::vector<int> shown;
    std::vector<QImage> cards;
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "in the main window" : "outside it");
        deck.Window.SetGuiAttached(attached);
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=2\n") + kModesCard + QStringLiteral("RECTANGLE=2,0,0,0.5,0.5,#FF0000\n")));
        host.ProgressShown = 0;
        engine.Build(deck, WholeDeck());
        EXPECT_EQ(engine.LastBuild().BuiltCards, 2);
        shown.push_back(host.ProgressShown);
        cards.push_back(Card(2));
    }
    EXPECT_GT(shown[0], 0);
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(cards[0], cards[1]);
    EXPECT_EQ(Pixel(2, 2, 2), 0xFF0000u);
}

// "Highlight" for all lines records each drawing line of the card with the
// next colour pair and tints its element; the current (F7) line is tinted
// in its own colour. A line that draws nothing is never recorded.
TEST_F(BuildModes, HighlightsRecordTheDrawingLinesAndTintTheirElements)
{
    deck.Window.SetGuiAttached(true);
    const QString script = QStringLiteral("CARDS=2\n") + kModesCard
        + QStringLiteral("RECTANGLE=1-2,0,0,0.5,0.5,#FFFFFF\nFONT=Arial,10,,#000000\n"
                         "RECTANGLE=1-2, 0.5,0.5,0.5,0.5 ,#FFFFFF\n");
    ASSERT_TRUE(Validate(script));
    TBuildRequest request = WholeDeck();
    request.HighlightAll = true;
    engine.Build(deck, request);
    const QList<THighlight> records = engine.LastBuild().Highlights;
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].Text, QStringLiteral("RECTANGLE=1-2,0,0,0.5,0.5,#FFFFFF"));
    EXPECT_EQ(records[1].Text, QStringLiteral("RECTANGLE=1-2,0.5,0.5,0.5,0.5,#FFFFFF"));
    // Pairs 1 and 2: black and red under white.
    EXPECT_EQ(records[0].Back, HexToColor(QStringLiteral("#000000")));
    EXPECT_EQ(records[1].Back, HexToColor(QStringLiteral("#FF0000")));
    EXPECT_EQ(records[1].Fore, HexToColor(QStringLiteral("#FFFFFF")));
    // 30 % white and 70 % of the pair's background (76.5 either way).
    const auto near = [this](int x, int y, unsigned expected) {
        const unsigned got = Pixel(2, x, y);
        for (int shift : {0, 8, 16})
            if (std::abs(int((got >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 1)
                return false;
        return true;
    };
    EXPECT_TRUE(near(2, 2, 0x4D4D4D)) << std::hex << Pixel(2, 2, 2);
    EXPECT_TRUE(near(9, 9, 0xFF4D4D)) << std::hex << Pixel(2, 9, 9);

    TBuildRequest current = WholeDeck();
    current.CurrentLine = QStringLiteral("RECTANGLE=1-2,0.5,0.5,0.5,0.5,#FFFFFF");
    current.HighlightColor = QStringLiteral("#FFFF00");
    engine.Build(deck, current);
    EXPECT_TRUE(engine.LastBuild().Highlights.isEmpty());
    EXPECT_EQ(Pixel(2, 2, 2), 0xFFFFFFu);
    EXPECT_TRUE(near(9, 9, 0xFFFF4D)) << std::hex << Pixel(2, 9, 9);

    // Outside the main window nothing is tinted or recorded.
    deck.Window.SetGuiAttached(false);
    ASSERT_TRUE(Validate(script));
    engine.Build(deck, request);
    EXPECT_TRUE(engine.LastBuild().Highlights.isEmpty());
    EXPECT_EQ(Pixel(2, 9, 9), 0xFFFFFFu);
}

// The build before the visual editor used to switch the engine off and the
// run's STORE off around a plain build and switch them back afterwards: the
// request gives the same cards and leaves the same state.
TEST_F(BuildModes, AStoreOffBuildGivesWhatTheSwitchedStoreGave)
{
    const struct {
        QString Script;
        bool StoreBefore;
    } cases[] = {
        {QStringLiteral("CARDS=2\n") + kModesCard, true},
        {QStringLiteral("CARDS=2\n") + kModesCard, false},
        // The last card ends with STORE off: a plain build would leave it off.
        {QStringLiteral("CARDS=2\n") + kModesCard + QStringLiteral("STORE=2,OFF\n"), true},
        {QStringLiteral("CARDS=2\n") + kModesCard + QStringLiteral("STORE=1,OFF\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Script.toStdString() << " STORE before " << c.StoreBefore);
        ASSERT_TRUE(Validate(c.Script));
        deck.Run.StoreEnabled = c.StoreBefore;
        engine.SetInteractive(false);
        deck.Run.StoreEnabled = false;
        engine.Build(deck, WholeDeck());
        deck.Run.StoreEnabled = c.StoreBefore;
        engine.SetInteractive(true);
        const TOutcome switched = Outcome();

        ASSERT_TRUE(Validate(c.Script));
        deck.Run.StoreEnabled = c.StoreBefore;
        TBuildRequest preVisual = WholeDeck();
        preVisual.Interactive = false;
        preVisual.StoreOff = true;
        engine.Build(deck, preVisual);
        const TOutcome requested = Outcome();

        EXPECT_EQ(requested.Built, switched.Built);
        ASSERT_EQ(requested.Cards.size(), switched.Cards.size());
        for (size_t k = 0; k < requested.Cards.size(); ++k)
            EXPECT_EQ(requested.Cards[k], switched.Cards[k]) << "card " << k + 1;
        EXPECT_EQ(requested.StoreSwitch, c.StoreBefore);
        EXPECT_EQ(switched.StoreSwitch, c.StoreBefore);
        EXPECT_TRUE(engine.Interactive());
    }
}

// A build that ends before its cards (the disk cannot hold the deck) still
// takes its modes off the run.
TEST(BuildModesEarlyEnd, ABuildThatEndsEarlyLeavesTheRunAsItFoundIt)
{
    TDatabaseStoreRun store;
    TEngine& engine = store.engine;
    for (const bool storeBefore : {true, false}) {
        SCOPED_TRACE(storeBefore);
        const std::unique_ptr<TDeck> owned = store.NewDeck();
        TDeck& deck = *owned;
        // 200 terabytes: a million cards of 7087 x 7087 pixels.
        ASSERT_TRUE(engine.Validate(deck, QStringLiteral("CARDS=1000000\nCARDSIZE=30,30\nDPI=600\n")));
        deck.Run.StoreEnabled = storeBefore;
        TBuildRequest request = WholeDeck();
        request.SingleCard = true;
        request.StoreOff = true;
        request.Interactive = false;
        engine.Build(deck, request);
        EXPECT_TRUE(store.log.History().contains(QStringLiteral("Building aborted.")));
        EXPECT_EQ(deck.Run.StoreEnabled, storeBefore);
        EXPECT_FALSE(deck.Run.SingleCardBuild);
        EXPECT_TRUE(engine.Interactive());
    }
}

} // namespace

// The canvas window as the build sees it: one that follows the build gets
// the canvas after each of the canvas's lines; a shown one that does not is
// hidden for the build and shown again at its end; a hidden one is left.
namespace {

class TCanvasWatch : public TDeckView {
public:
    bool CanvasFollowsBuild(const TDeck*) const override { return Follows; }
    void ShowCanvasDrawing(const TDeck*, const QImage& canvas) override { Pictures.push_back(canvas); }
    bool HideCanvasForBuild(const TDeck*) override
    {
        Calls += QStringLiteral("hide ");
        return Shown;
    }
    void ShowCanvasAfterBuild(const TDeck*) override { Calls += QStringLiteral("show "); }

    bool Follows = false;
    bool Shown = false;
    std::vector<QImage> Pictures;
    QString Calls;
};

} // namespace

TEST_F(BuildModes, TheCanvasWindowFollowsTheBuildLineByLineOrIsHiddenForIt)
{
    auto owned = std::make_unique<TCanvasWatch>();
    TCanvasWatch& watch = *owned;
    host.InstallWindow<TDeckView>(std::move(owned));
    deck.Window.SetGuiAttached(true);
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=3\n") + kModesCard + QStringLiteral("RECTANGLE=0,0,0,1,1,#FF0000\n")));

    watch.Follows = true;
    engine.Build(deck, WholeDeck());
    EXPECT_TRUE(watch.Calls.isEmpty());
    // Only the canvas's lines send a picture, one per line, each a copy of
    // the canvas as it stood: the first before the rectangle, the last after.
    ASSERT_GE(watch.Pictures.size(), 2u);
    EXPECT_LE(watch.Pictures.size(), size_t(deck.Script().Lines.Count()));
    EXPECT_EQ(watch.Pictures.back().size(), engine.LastBuild().Canvas.size());
    EXPECT_NE(watch.Pictures.front().pixel(0, 0), watch.Pictures.back().pixel(0, 0));
    EXPECT_EQ(watch.Pictures.back().pixel(0, 0), engine.LastBuild().Canvas.pixel(0, 0));

    watch.Follows = false;
    watch.Pictures.clear();
    watch.Shown = true;
    engine.Build(deck, WholeDeck());
    EXPECT_EQ(watch.Calls, QStringLiteral("hide show "));
    EXPECT_TRUE(watch.Pictures.empty());

    watch.Calls.clear();
    watch.Shown = false;
    engine.Build(deck, WholeDeck());
    EXPECT_EQ(watch.Calls, QStringLiteral("hide "));
}
