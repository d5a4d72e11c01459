/*
 * Checks what a deck holds when it is made, how its counters are reset, and what passes from one
 * deck to another through CloneDeck and CopyFrom. A deck joins a script, read through Script() and
 * changed through EditScript(), with the state of a run in Run and a card store of its own. A
 * clone shares the source's script until one of the two edits it, while the run state is copied or
 * starts empty, group by group. The copy tests start from FillSource, so their expected numbers
 * and texts are the ones set there. The last test changes source and clone on two threads at once,
 * which depends on this separation.
 */
#include "DeckTestSupport.h"
#include "support/ScriptKey.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(TDeck, NewDeckIsReadyForAScript)
{
    TDeck deck;
    EXPECT_EQ(deck.Script().CardWidth, 6);
    EXPECT_EQ(deck.Script().CardHeight, 9);
    EXPECT_EQ(deck.Script().Dpi, 300);
    // Pixel sizes follow from centimetres and resolution: 6 / 2.54 * 300 = 708.66 gives 709, and 9
    // / 2.54 * 300 = 1062.99 gives 1063. The canvas and the last element size start out equal to
    // the card.
    EXPECT_EQ(deck.Script().CardWidthPx, 709);
    EXPECT_EQ(deck.Script().CardHeightPx, 1063);
    EXPECT_EQ(deck.Script().CanvasWidthPx, 709);
    EXPECT_EQ(deck.Script().CanvasHeightPx, 1063);
    EXPECT_EQ(deck.Run.LastWidth, 709);
    EXPECT_EQ(deck.Run.LastHeight, 1063);
    EXPECT_EQ(deck.Script().PageWidth, 21);
    EXPECT_EQ(deck.Script().PageHeight, 29.7);
    EXPECT_TRUE(deck.Script().PagePortrait);
    // A negative margin stands for one the script has not given, so it differs from a margin of 0.
    EXPECT_EQ(deck.Script().MarginLeft, -1);
    EXPECT_EQ(deck.Script().Oversample, 1);
    EXPECT_TRUE(deck.Run.Correction);
    EXPECT_EQ(deck.Run.OriginPercentX, 100);
    EXPECT_TRUE(deck.Window.GuiAttached);
    EXPECT_EQ(deck.Script().RangeStart, 1);
    EXPECT_EQ(deck.Script().RangeEnd, 1);
    EXPECT_EQ(deck.Script().HtmlTags[0], QStringLiteral("<b>"));
    EXPECT_EQ(deck.Script().HtmlTags[11], QStringLiteral("</sub>"));
    EXPECT_EQ(deck.Script().SpecialCardNumber, QChar(0xA7));
    EXPECT_EQ(deck.Script().SpecialNewLine, QChar(0xB6));
    EXPECT_EQ(deck.Script().CommentMode, 1);
    EXPECT_TRUE(deck.Script().InlineComments);
    EXPECT_EQ(deck.Run.BaseRangeMode, kBaseRangeOn);
    EXPECT_TRUE(deck.Script().LinkRead.Uni);
    EXPECT_TRUE(deck.Script().LinkTrim);
    EXPECT_TRUE(deck.Script().LinkMultiCopy);
    EXPECT_EQ(deck.Script().LinkRead.Encode, QStringLiteral("\",;[]{}"));
    EXPECT_EQ(deck.Run.FrameExpansion.MarkerCounter(), 2);
    EXPECT_TRUE(deck.Script().Lines.IsEmpty());
    EXPECT_EQ(deck.CardStore.CardCount(), 0);
}

TEST(TDeck, NewDeckTakesTheProgramSettings)
{
    SettingsScope settings;
    // The settings are changed before the deck is made because the deck takes them over at that
    // moment.
    settings.Module.Main.BaseRangeOn = false;
    settings.Module.Main.FontMultiStep = 4;
    settings.Module.Main.HtmlExpSingle = false;
    settings.Module.Main.DefRem = 2;
    settings.Module.Main.CustRem = QStringLiteral("#");
    settings.Module.Main.InlineComment = false;
    TTestDeck deck;
    // Turning the base range setting off selects the automatic mode; it does not switch the
    // feature off altogether.
    EXPECT_EQ(deck.Run.BaseRangeMode, kBaseRangeAuto);
    EXPECT_EQ(deck.Run.HtmlFontAdjustMulti, 4);
    // With the single-brace setting off, expressions are delimited by doubled braces.
    EXPECT_EQ(deck.Script().HtmlExprOpen, QStringLiteral("{{"));
    EXPECT_EQ(deck.Script().HtmlExprClose, QStringLiteral("}}"));
    EXPECT_EQ(deck.Script().CommentMode, 2);
    EXPECT_EQ(deck.Script().CustomComment, QStringLiteral("#"));
    EXPECT_FALSE(deck.Script().InlineComments);
}

// The card store keeps the cards as the deck's owner says when it makes the
// deck, whatever the settings file says; a run attaching its own host and
// settings leaves that as it was, and a copy for another thread is made the
// same way. What the store reports goes to the host attached last, never to
// the program's host.
TEST(TDeck, TheCardStoreKeepsItsCardsAsTheOwnerSaysAndReportsThroughTheDecksHost)
{
    QTemporaryDir folder;
    const QString stores = folder.filePath(QStringLiteral("no/such/folder"));
    THeadlessHost programHost(nullptr);
    // The program's host is a global pointer. It is set here so that the test can show that no
    // message of the deck's store ends up there.
    SetCurrentHost(&programHost);
    THeadlessHost owner(nullptr);
    TDeckEnvironment environment = TDeckEnvironment::Of(owner, TDMBase());
    // This test's program folder holds no settings file: memory.
    ASSERT_EQ(environment.Store.DbType, TDMData::BackendMemory);
    // The store's settings are replaced before the deck is made, because the store takes its
    // backend, folder and suffix when the deck is constructed.
    environment.Store.DbType = TDMData::BackendEmbedded;
    environment.Store.DbPath = stores;
    environment.Store.InstanceId = QStringLiteral("a7");
    TDeck deck(environment);
    EXPECT_EQ(deck.CardStore.Backend(), TDMData::BackendEmbedded);
    // The path gains a closing slash and the suffix is upper-cased, "a7" to "A7"; both forms go on
    // into names built from them.
    EXPECT_EQ(deck.CardStore.StorePath(), stores + QLatin1Char('/'));
    EXPECT_EQ(deck.CardStore.IdSuffix(), QStringLiteral("A7"));
    EXPECT_TRUE(deck.CardStore.StoreFileName().endsWith(QStringLiteral("_A7.sqlite")));

    THeadlessHost run(nullptr);
    // The run brings its own host and a fresh snapshot of the program's settings. The deck takes
    // the host but keeps the store settings it was made with, or cards already stored would be
    // looked for in another place.
    deck.SetEnvironment({&run, TDeckEnvironment::Snapshot(TDMBase())});
    EXPECT_EQ(deck.Environment().Store, environment.Store);
    EXPECT_EQ(deck.CardStore.Backend(), TDMData::BackendEmbedded);
    // The folder cannot be made: the card goes to memory and the user learns
    // why through the deck's host.
    QImage card(2, 2, QImage::Format_RGB32);
    card.fill(Qt::red);
    // A failing folder does not fail the call: the store switches to memory, keeps the card there
    // and still returns true. The switch shows in Backend() and in one message to the host
    // attached last.
    EXPECT_TRUE(deck.CardStore.StoreCard(1, card));
    EXPECT_EQ(deck.CardStore.Backend(), TDMData::BackendMemory);
    ASSERT_EQ(run.Messages().size(), 1);
    EXPECT_TRUE(run.Messages().front().startsWith(QStringLiteral("Unable to create <")));
    EXPECT_TRUE(owner.Messages().isEmpty());
    EXPECT_TRUE(programHost.Messages().isEmpty());

    const auto clone = CloneDeck(deck);
    // The source's store has fallen back to memory by now, yet the clone starts with the embedded
    // backend again. It is made from the deck's store settings, not from the state the source's
    // store has reached.
    EXPECT_EQ(clone->CardStore.Backend(), TDMData::BackendEmbedded);
    EXPECT_EQ(clone->CardStore.StorePath(), stores + QLatin1Char('/'));
    EXPECT_EQ(clone->CardStore.IdSuffix(), QStringLiteral("A7"));
    // Both stores have the same folder and suffix, so the table name has to keep the cards of the
    // two decks apart.
    EXPECT_NE(clone->CardStore.TableName(), deck.CardStore.TableName());
    // The program's host is a local variable of this test; the global pointer must not outlive it.
    SetCurrentHost(nullptr);
}

TEST(TDeckCounters, ResetAllCountersMakesDTheStandardDie)
{
    TDeck deck;
    deck.Run.Counters.IntCounters[0].Value = 7;
    deck.Run.Counters.CardNumber = 5;
    deck.Run.Counters.FrameNumber = 3;
    deck.Run.ResetAllCounters();
    // Counters are indexed by letter from A at 0, so 3 is D. A reset does not leave it a plain
    // counter like A but sets it up as dice again.
    const TarCounter& d = deck.Run.Counters.IntCounters[3];
    EXPECT_TRUE(d.IsDice);
    EXPECT_EQ(d.DiceFaces, QStringLiteral("1-Y"));
    EXPECT_EQ(d.DiceCount, QStringLiteral("X"));
    EXPECT_EQ(d.DiceFlags, QStringLiteral("+"));
    EXPECT_EQ(deck.Run.Counters.IntCounters[0].Value, 0);
    // The limit is the largest 32-bit integer. A double holds that value exactly, so the real
    // counters can be compared with it directly.
    EXPECT_EQ(deck.Run.Counters.IntCounters[0].Limit, 2147483647);
    EXPECT_EQ(deck.Run.Counters.RealCounters[9].Limit, 2147483647.0);
    EXPECT_EQ(deck.Run.Counters.CardNumber, 0);
    EXPECT_EQ(deck.Run.Counters.FrameNumber, 0);
    // Fresh counters put -1 in the card and frame numbers where a reset puts 0, so the two ways of
    // starting over are not interchangeable.
    EXPECT_EQ(MakeEmptyCounters().CardNumber, -1);
    EXPECT_EQ(MakeEmptyCounters().FrameNumber, -1);
}

TEST(TDeckCounters, SetCounterFlagsMarksEveryCounter)
{
    TDeck deck;
    deck.Run.SetCounterFlags(true);
    for (const auto& counter : deck.Run.Counters.IntCounters)
        EXPECT_TRUE(counter.Used);
    for (const auto& counter : deck.Run.Counters.RealCounters)
        EXPECT_TRUE(counter.Used);
    deck.Run.SetCounterFlags(false);
    // The flags are lowered again after having been raised everywhere, with one counter of each
    // kind as a sample. Index 3 is the dice counter, which is flagged like the plain ones.
    EXPECT_FALSE(deck.Run.Counters.IntCounters[3].Used);
    EXPECT_FALSE(deck.Run.Counters.RealCounters[0].Used);
}

// A deck with something in every group that a copy takes or leaves.
void FillSource(TDeck& deck)
{
    deck.EditScript(TestKey()).FileName = QStringLiteral("/tmp/game.qlr");
    deck.EditScript(TestKey()).Dpi = 150;
    deck.EditScript(TestKey()).CardWidth = 6.3;
    deck.EditScript(TestKey()).CardHeight = 8.8;
    // Has to come after the resolution and the card size, since the pixel sizes are derived from
    // them. Without this call they would still be those of a 6 by 9 cm card at 300 dpi.
    deck.EditScript(TestKey()).ComputePixelSizes();
    deck.Run.IfStack = QStringLiteral("10");
    deck.Run.SelectStack = QStringLiteral("2");
    deck.Run.SelectValues << QStringLiteral("x");
    deck.EditScript(TestKey()).Lines.Add(QStringLiteral("CARDS=3"));
    // Each script line goes with a source line number at the same index, so the two lists must
    // grow together.
    deck.EditScript(TestKey()).SourceLineNumbers.Add(QStringLiteral("1"));
    deck.Run.Labels.Set(QStringLiteral("[A]"), QStringLiteral("1|2"));
    deck.EditScript(TestKey()).MacroNames.Add(QStringLiteral("M"));
    deck.EditScript(TestKey()).TodoList.Add(QStringLiteral("TODO: art"));
    deck.EditScript(TestKey()).MissingFonts.Add(QStringLiteral("Nofont"));
    deck.EditScript(TestKey()).LinkMultiColumns.Add(QStringLiteral("COL"));
    deck.Run.FrameExpansion.AddRow({QStringLiteral("@1"), QStringLiteral("1,1,1,1"), QString(), QStringLiteral("F"),
                                QStringLiteral("f")});
    deck.Run.FrameExpansion.SetMarkerCounter(7);
    deck.EditScript(TestKey()).SectionAutoCycle = true;
    deck.EditScript(TestKey()).AddPageShape(QStringLiteral("s1"), TObjShape());
    deck.EditScript(TestKey()).AddPageText(QStringLiteral("t1"), TObjText());
    deck.EditScript(TestKey()).RenderEntries.Add(QStringLiteral("all|1|10|"));
    // The list takes ownership of the frame. Its X is "1", which the independence test later looks
    // for after changing the clone's.
    deck.Run.Frames.Add(std::make_unique<TFrame>("BOX", "1", "2", "3", "4", ""));
    deck.Run.Frames.Snaps.AddObject(QStringLiteral("BOX"), TSnapData());
    deck.Run.HtmlImages.Add(std::make_unique<THImage>(THImage{.Key = QStringLiteral("h1")}));
    deck.Run.Counters.IntCounters[0].Value = 42;
    deck.Run.Counters.IntCounters[2].FirstUse = QStringLiteral("C+1");
    deck.EditScript(TestKey()).LinkAdo = true;
    deck.EditScript(TestKey()).OutputFolder = QStringLiteral("/out");
    deck.EditScript(TestKey()).SpecialCardNumber = QLatin1Char('$');
    deck.Run.LastX = 11;
    deck.Run.ElementRects.push_back(TRect{1, 2, 3, 4});
    deck.EditScript(TestKey()).HasErrors = true;
    deck.EditScript(TestKey()).FaultyLines.Add(QStringLiteral("TEXT=bad"));
    // The image's pixels are left unset, as the tests ask about the presence and number of cards
    // and not about their content.
    deck.CardStore.StoreCard(1, QImage(2, 2, QImage::Format_RGB32));
    // A fixed seed puts the random generator into a known state, which a copy has to continue
    // from.
    deck.Run.Random.Seed(99);
}

TEST(TDeckCopy, CloneTakesSettingsAndStateButNotTheRunsLists)
{
    TDeck source;
    FillSource(source);
    const auto clone = CloneDeck(source);

    EXPECT_EQ(clone->Script().FileName, source.Script().FileName);
    EXPECT_EQ(clone->Script().Dpi, 150);
    EXPECT_EQ(clone->Script().CardWidth, 6.3);
    EXPECT_EQ(clone->Script().CardWidthPx, source.Script().CardWidthPx);
    EXPECT_EQ(clone->Run.IfStack, QStringLiteral("10"));
    EXPECT_EQ(clone->Run.SelectStack, QStringLiteral("2"));
    // The marker counter is carried over although the rows of the frame expansion are not: the
    // clone goes on counting from 7 with an empty table.
    EXPECT_EQ(clone->Run.FrameExpansion.MarkerCounter(), 7);
    EXPECT_TRUE(clone->Script().SectionAutoCycle);
    EXPECT_EQ(clone->Script().RenderEntries.Count(), 1);
    EXPECT_EQ(clone->Run.Frames.Count(), 1);
    EXPECT_EQ(clone->Run.Frames.Get(0)->Name, QStringLiteral("BOX"));
    EXPECT_EQ(clone->Run.Frames.Snaps.Count(), 1);
    EXPECT_EQ(clone->Run.HtmlImages.Count(), 1);
    EXPECT_EQ(clone->Run.Counters.IntCounters[0].Value, 42);
    EXPECT_EQ(clone->Run.Counters.IntCounters[2].FirstUse, QStringLiteral("C+1"));
    EXPECT_TRUE(clone->Script().LinkAdo);
    EXPECT_EQ(clone->Script().OutputFolder, QStringLiteral("/out"));
    EXPECT_EQ(clone->Script().SpecialCardNumber, QLatin1Char('$'));
    EXPECT_EQ(clone->Run.LastX, 11);
    EXPECT_EQ(clone->Run.ElementRects.size(), 1u);
    EXPECT_TRUE(clone->Script().HasErrors);
    // Each generator is advanced once and must give the same number, which shows that its state
    // was copied. A clone that seeded itself would draw different cards from its source.
    EXPECT_EQ(clone->Run.Random.Next(), source.Run.Random.Next());

    // The clone builds from the source's validated script, shared rather
    // than copied or validated again: its lines, macros and page shapes are
    // the source's.
    EXPECT_EQ(&clone->Script(), &source.Script());
    EXPECT_EQ(&clone->Run.Script(), &source.Script());
    // What the run's own passes rebuild starts empty.
    EXPECT_TRUE(clone->Run.SelectValues.isEmpty());
    EXPECT_TRUE(clone->Run.Labels.IsEmpty());
    EXPECT_TRUE(clone->Run.FrameExpansion.IsEmpty());
    // Its card store is its own, and empty.
    EXPECT_EQ(clone->CardStore.CardCount(), 0);
    EXPECT_NE(&clone->CardStore, &source.CardStore);
    // The copy never reaches the main window.
    EXPECT_FALSE(clone->Window.GuiAttached);
}

TEST(TDeckCopy, CloneAndSourceAreIndependent)
{
    TDeck source;
    FillSource(source);
    const auto clone = CloneDeck(source);

    // Changes the object inside the list, not the list. Had the clone copied just the pointers,
    // the source's frame would change with it.
    clone->Run.Frames.Get(0)->X = QStringLiteral("9");
    clone->Run.Frames.Add(std::make_unique<TFrame>());
    clone->Run.Frames.Snaps.ObjectAs<TSnapData>(0)->Top = QStringLiteral("5");
    // Up to here both decks share one script. Editing it through the clone must give the clone its
    // own copy first, so that the source keeps its entries, faulty lines and file name.
    clone->EditScript(TestKey()).RenderEntries.Put(0, QStringLiteral("changed"));
    clone->Run.Counters.IntCounters[2].FirstUse = QStringLiteral("changed");
    clone->Run.ElementRects.clear();
    clone->EditScript(TestKey()).FaultyLines.Clear();
    clone->Run.HtmlImages.Get(0)->Key = QStringLiteral("changed");
    clone->SetFileName(QStringLiteral("other.qlr"));

    EXPECT_EQ(source.Run.Frames.Count(), 1);
    EXPECT_EQ(source.Run.Frames.Get(0)->X, QStringLiteral("1"));
    // "0" is the value a new TSnapData starts with; FillSource does not set it.
    EXPECT_EQ(source.Run.Frames.Snaps.ObjectAs<TSnapData>(0)->Top, QStringLiteral("0"));
    EXPECT_EQ(source.Script().RenderEntries[0], QStringLiteral("all|1|10|"));
    EXPECT_EQ(source.Run.Counters.IntCounters[2].FirstUse, QStringLiteral("C+1"));
    EXPECT_EQ(source.Run.ElementRects.size(), 1u);
    EXPECT_EQ(source.Script().FaultyLines.Count(), 1);
    EXPECT_EQ(source.Run.HtmlImages.Get(0)->Key, QStringLiteral("h1"));
    EXPECT_EQ(source.Script().FileName, QStringLiteral("/tmp/game.qlr"));

    // Now the other direction: emptying the source must leave the clone as it is.
    source.Run.Frames.Clear();
    source.EditScript(TestKey()).RenderEntries.Clear();
    source.Run.Counters.ResetAllCounters();
    // The frame copied from the source plus the one added to the clone above.
    EXPECT_EQ(clone->Run.Frames.Count(), 2);
    EXPECT_EQ(clone->Script().RenderEntries.Count(), 1);
    EXPECT_EQ(clone->Run.Counters.IntCounters[0].Value, 42);
}

TEST(TDeckCopy, CopyFromNothingOrItselfChangesNothing)
{
    TDeck deck;
    FillSource(deck);
    // Neither call may have an effect. Copying a deck onto itself is the delicate case: a copy
    // that emptied the target's lists before reading the source would lose them.
    deck.CopyFrom(nullptr);
    deck.CopyFrom(&deck);
    EXPECT_EQ(deck.Script().Lines.Count(), 1);
    EXPECT_EQ(deck.Run.Labels.Count(), 1);
    EXPECT_EQ(deck.Script().PageShapes.Count(), 1);
    EXPECT_EQ(deck.Run.Frames.Count(), 1);
    EXPECT_EQ(deck.Script().Dpi, 150);
}

TEST(TDeckCopy, CopyFromKeepsTheTargetsOwnRunLists)
{
    TDeck source;
    FillSource(source);
    TDeck target;
    // The target has edited its script and so has one of its own. CopyFrom must then take over
    // settings such as the resolution but leave the target's lines and page texts alone, unlike
    // CloneDeck, which shares the source's script.
    target.EditScript(TestKey()).Lines.Add(QStringLiteral("mine"));
    target.EditScript(TestKey()).AddPageText(QStringLiteral("mine"), TObjText());
    target.CardStore.StoreCard(4, QImage(1, 1, QImage::Format_RGB32));
    target.CopyFrom(&source);
    EXPECT_EQ(target.Script().Lines.Count(), 1);
    EXPECT_EQ(target.Script().PageTexts.Count(), 1);
    EXPECT_EQ(target.Script().PageTexts[0], QStringLiteral("mine"));
    // FillSource stores card 1 and the target card 4, so finding 4 shows that the target's store
    // was not replaced.
    EXPECT_TRUE(target.CardStore.HasCard(4));
    EXPECT_EQ(target.Script().Dpi, 150);
}

TEST(TDeckCopy, CloneWorksOnItsOwnThreadWhileTheSourceChanges)
{
    TDeck source;
    FillSource(source);
    // The clone is made before the thread starts, so the copying itself does not run alongside any
    // change. From then on the worker changes nothing but the clone's run state.
    auto clone = CloneDeck(source);
    std::thread worker([&clone] {
        for (int i = 0; i < 1000; ++i) {
            clone->Run.Frames.Get(0)->Name = QStringLiteral("W%1").arg(i);
            clone->Run.Labels.Set(QStringLiteral("[L%1]").arg(i), QString());
            clone->Run.Counters.IntCounters[0].Value = i;
        }
    });
    for (int i = 0; i < 1000; ++i) {
        source.Run.Frames.Get(0)->Name = QStringLiteral("S%1").arg(i);
        // The script is still shared when this loop begins, so the first edit has to separate the
        // source from it. The clone's script keeps its single entry while the source's grows by
        // 1000.
        source.EditScript(TestKey()).RenderEntries.Add(QString::number(i));
    }
    // The clone may be read here only after the worker has ended; reading earlier would be a data
    // race. Destroying a thread that has not been joined would also end the program.
    worker.join();
    EXPECT_EQ(source.Run.Frames.Get(0)->Name, QStringLiteral("S999"));
    EXPECT_EQ(clone->Run.Frames.Get(0)->Name, QStringLiteral("W999"));
    // The 1000 labels have different names, and the source's label [A] is not among them because
    // the clone's labels started empty.
    EXPECT_EQ(clone->Run.Labels.Count(), 1000);
    EXPECT_EQ(clone->Script().RenderEntries.Count(), 1);
}

} // namespace
