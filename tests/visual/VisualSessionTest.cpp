// The visual model driven as the editor drives it, without a window: drag
// sessions and nudge runs as undo steps that hold every object they moved,
// locked objects that no command moves, frames tied by name, ranges left
// open where the card count follows the data, lines whose conditions hold
// "<" or ">", bounded grids and positions far off the card.
#include "visual/TVisualModel.h"

#include "engine/BuildSupport.h"
#include "images/PictureDecoders.h"
#include "shell/VisualOptions.h"
#include "toolkit/CatalogueTables.h"
#include "visual/VisualRenderer.h"
#include "visual/VisualToolPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A card 6 x 9 units shown as 600 x 900 work pixels; a grid of 60 x 90
// steps, 10 work pixels a cell.
TVisualCard SessionCard(int cards = 3)
{
    // Width and Height are in script units; 600 work pixels over 6 units make 100 work pixels a
    // unit, the factor behind the expected places below.
    TVisualCard card;
    card.Width = 6;
    card.Height = 9;
    card.HSteps = 60;
    card.VSteps = 90;
    card.CardCount = cards;
    // The name and its values sit at the same index of two lists, so a further label needs an
    // entry in both.
    card.LabelNames = {QStringLiteral("[T]")};
    card.LabelValues = {QStringLiteral("1|2|3")};
    return card;
}

// Loading leaves nothing to undo: the tests below count undo steps from zero right after this
// call.
TVisualModel Session(const QStringList& lines, const TVisualCard& card = SessionCard())
{
    TVisualModel model(card);
    model.Load(lines);
    return model;
}

// The row counts objects only, from 0, not section lines: in kGroup row 1 is the fourth line, as
// comment lines take no row. The row is not checked, so it must exist.
int IdOf(const TVisualModel& model, int row)
{
    return model.Objects()[size_t(row)].Id;
}

// Gives the place in work pixels. The result of WorkRect is dereferenced unchecked, so this is
// only for rows whose place can be read; a test in doubt asserts WorkRect first.
TVisualRect Place(const TVisualModel& model, int row)
{
    return *model.WorkRect(IdOf(model, row));
}

// A press on the object, a move of its layer to the place and the release.
void Drag(TVisualModel& model, int row, const TVisualRect& to, bool alwaysSnap = false)
{
    const int id = IdOf(model, row);
    // A failed ASSERT returns from this helper only, which must therefore be void; the calling
    // test runs on and its own expectations then report the place that did not change.
    ASSERT_TRUE(model.BeginDrag(id));
    // The first flag is true where a layer is moved; the tests that resize pass false.
    model.DragTo(to, true, false, false, false);
    // The release ends the undo step; with alwaysSnap true it also pulls the layer to the grid.
    model.EndDrag(alwaysSnap);
}

// Places go through text such as {50/3}% and back, so the sides are compared within a tolerance
// and not for equality.
void ExpectPlace(const TVisualRect& got, const TVisualRect& want)
{
    EXPECT_NEAR(got.Left, want.Left, 1e-6);
    EXPECT_NEAR(got.Top, want.Top, 1e-6);
    EXPECT_NEAR(got.Width, want.Width, 1e-6);
    EXPECT_NEAR(got.Height, want.Height, 1e-6);
}

// What an observer of the model was told.
struct TSeen : TVisualObserver {
    // Ids pile up over calls, repeats included, until a test clears them; the counters below count
    // calls and are not reset.
    std::vector<int> Objects;
    int Rows = 0;
    int Cards = 0;
    int Frames = 0;
    void ObjectsChanged(const std::vector<int>& ids) override { Objects.insert(Objects.end(), ids.begin(), ids.end()); }
    void RowsChanged() override { ++Rows; }
    void CardsChanged() override { ++Cards; }
    void FramesChanged() override { ++Frames; }
};

// Three members of a group, off the grid.
const QStringList kGroup = {
    QStringLiteral(";[G]a"), QStringLiteral("RECTANGLE=1,1.04,1.03,1,1,#000000"),
    QStringLiteral(";[G]b"), QStringLiteral("RECTANGLE=1,3.04,1.03,1,1,#000000"),
    QStringLiteral(";[G]c"), QStringLiteral("ELLIPSE=1,1.04,3.03,1,1,#000000"),
};

} // namespace

// ---- Frames by name ----

TEST(VisualSession, AFrameDeletedAboveAnotherLeavesTheOthersReferencesAlone)
{
    // A is frame 0 and B frame 1. Deleting A shifts B to index 0, so a reference held as a plain
    // index would point past the list.
    TVisualModel model = Session({
        QStringLiteral("<A>=0,0,50%,50%"),
        QStringLiteral("<B>=50%,50%,50%,50%"),
        QStringLiteral("RECTANGLE=1,<B>,#000000"),
    });
    ASSERT_TRUE(model.DeleteFrame(model.FindFrame(QStringLiteral("A"))));
    // Setting a label has the object's line written anew, which brings out the frame it really
    // refers to; an untouched line could just keep its old text.
    ASSERT_TRUE(model.SetRangeLabel(IdOf(model, 0), QStringLiteral("[T]")));
    EXPECT_EQ(model.Lines(), (QStringList{"<B>=50%,50%,50%,50%", "RECTANGLE=LABELRANGE([T]),<B>,#000000"}))
        << "the line still names B and the section names no missing frame";
    EXPECT_EQ(model.Objects()[0].Frame, QStringLiteral("B"));
}

TEST(VisualSession, AnAddedFrameTiedAboveALaterFrameMovesOnlyItsOwnObjects)
{
    TVisualModel model = Session({
        QStringLiteral("RECTANGLE=1,1,1,1,1,#000000"),
        QStringLiteral("<B>=50%,50%,25%,25%"),
        QStringLiteral(";[H]"),
        QStringLiteral("ELLIPSE=1,<B>,#00FF00"),
    });
    // AddFrame returns an index into Frames(), not an object id. The name is read from there, as
    // the object is tied by name.
    const int added = model.AddFrame();
    const QString name = model.Frames()[size_t(added)].Name;
    EXPECT_EQ(name, QStringLiteral("FRAME1"));
    ASSERT_TRUE(model.SetObjectFrame(IdOf(model, 0), name));
    EXPECT_EQ(model.Objects()[0].Frame, name);
    // Taken after the new frame was tied but before the drag, so a change here can only come from
    // the drag.
    const TVisualRect onB = Place(model, 1);
    // Row 0 now lies on the new frame, so dragging it moves that frame. B comes later in the
    // section and must stay at 300, 450, 150, 225, which is 50%, 50%, 25%, 25% of 600 x 900.
    Drag(model, 0, {100, 200, 600, 900});
    ExpectPlace(Place(model, 0), {100, 200, 600, 900});
    ExpectPlace(Place(model, 1), onB);
    ExpectPlace(model.FrameWorkRect(model.FindFrame(QStringLiteral("B"))), {300, 450, 150, 225});
    // The new frame's line stands directly above the object that uses it. Its place is the drag's:
    // 100 of 600 is 50/3 percent and 200 of 900 is 200/9 percent, while 600 and 900 fill the card.
    EXPECT_EQ(model.Lines(), (QStringList{
        "<FRAME1>={50/3}%,{200/9}%,100%,100%",
        "RECTANGLE=1,<FRAME1>,#000000",
        "<B>=50%,50%,25%,25%",
        ";[H]",
        "ELLIPSE=1,<B>,#00FF00",
    }));
}

TEST(VisualSession, FrameNamesKeepTheirCaseAndAreMatchedWithoutIt)
{
    TVisualModel model = Session({
        QStringLiteral("<Art>=0,0,50%,50%"),
        QStringLiteral("RECTANGLE=1,<ART>,#000000"),
    });
    ASSERT_EQ(model.Frames().size(), 1u);
    EXPECT_EQ(model.Frames()[0].Name, QStringLiteral("Art")) << "kept as the script gives it";
    EXPECT_EQ(model.Objects()[0].Frame, QStringLiteral("Art")) << "a reference in any case ties";

    // Renamed in lower case, the object stays tied and follows the frame.
    ASSERT_TRUE(model.RenameFrame(0, QStringLiteral("box")));
    EXPECT_EQ(model.Objects()[0].Frame, QStringLiteral("box"));
    // Renaming writes both lines anew: 0 becomes 0%, and the reference given as <ART> takes the
    // new name in its new case.
    EXPECT_EQ(model.Lines(), (QStringList{"<box>=0%,0%,50%,50%", "RECTANGLE=1,<box>,#000000"}));
    // The frame is placed straight in work pixels, without a drag; the object has no place of its
    // own and must show the frame's.
    ASSERT_TRUE(model.PlaceFrameWork(0, {60, 90, 300, 450}));
    ExpectPlace(Place(model, 0), {60, 90, 300, 450});
}

// ---- Ranges left open ----

TEST(VisualSession, WhereTheCardCountFollowsTheDataNewAndRewrittenObjectsTakeNoRange)
{
    TVisualCard card = SessionCard();
    // With this flag a range that covers the whole deck is written as nothing before the first
    // comma, not as 1-3, so the line stays right when the number of cards changes.
    card.OmitFullRange = true;
    TVisualModel model = Session({QStringLiteral("ELLIPSE=,1,1,1,1,#000000")}, card);
    const int id = model.AddToolObject(kToolRectangle);
    EXPECT_EQ(model.Lines().last(), QStringLiteral("RECTANGLE=,0%,0%,20%,20%,#000000"));
    // A range label set and cleared again writes the range anew.
    ASSERT_TRUE(model.SetRangeLabel(IdOf(model, 0), QStringLiteral("[T]")));
    ASSERT_TRUE(model.ClearRangeLabel(IdOf(model, 0)));
    EXPECT_EQ(model.Lines().first(), QStringLiteral("ELLIPSE=,1,1,1,1,#000000"));
    // Part of the cards is a range still.
    ASSERT_EQ(model.SetCheck(id, 3, false), TCheckResult::Changed);
    EXPECT_EQ(model.Lines().last(), QStringLiteral("RECTANGLE=1-2,0%,0%,20%,20%,#000000"));
}

// A fixture needs a suite name of its own, since GoogleTest does not let TEST and TEST_F share
// one.
class VisualSessionDeck : public BuildRun {};

TEST_F(VisualSessionDeck, ALinkedOrLoadedDeckGivesNewObjectsAnOpenRange)
{
    const QString csv = folder.filePath(QStringLiteral("rows.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A heading and three rows, from which the linked case gets its card count of 3.
    file.write("Name\nA\nB\nC\n");
    // Closing flushes the buffered text, so that validation reads the whole file.
    file.close();
    struct TCase {
        const char* Name;
        QString Script;
        bool Loaded;
    };
    // The second script states a fixed CARDS=3; it is the loaded store alone that makes its range
    // open.
    const TCase cases[] = {
        {"linked data", QStringLiteral("LINK=rows.csv\nCARDSIZE=6,9\nVISUAL=\nENDVISUAL\n"), false},
        {"a loaded card store", QStringLiteral("CARDS=3\nCARDSIZE=6,9\nVISUAL=\nENDVISUAL\n"), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Validate(c.Script)) << log.History().join(QLatin1Char('\n')).toStdString();
        // Set after validation and before the card is built from the deck, as VisualCardOf is what
        // turns it into OmitFullRange.
        deck.Window.StoreLoaded = c.Loaded;
        const TVisualCard card = VisualCardOf(deck);
        EXPECT_TRUE(card.OmitFullRange);
        EXPECT_EQ(card.CardCount, 3);
        TVisualModel model(card);
        model.Load({});
        model.AddToolObject(kToolRectangle);
        EXPECT_EQ(model.Lines(), QStringList{"RECTANGLE=,0%,0%,20%,20%,#000000"});
        // Both cases share one deck, so the flag is put back before the next script is validated.
        deck.Window.StoreLoaded = false;
    }
}

// ---- Lines with conditions ----

TEST(VisualSession, AnObjectShownByAConditionMovesResizesAndAligns)
{
    // "<" also opens a frame's name in these lines, so the "<2" inside the parentheses must be
    // read as a condition and be kept unchanged by each rewrite.
    TVisualModel model = Session({
        QStringLiteral(";[G]"), QStringLiteral("RECTANGLE=LABELRANGE([T],>2),1,1,2,2,#000000"),
        QStringLiteral(";[G]"), QStringLiteral("ELLIPSE=LABELRANGE([T],<2),3,2,1,1,#FF0000"),
    });
    ASSERT_TRUE(model.WorkRect(IdOf(model, 0))) << "the place of plain numbers is read";
    // Move takes script units as an offset: 1,1 plus 1,0.5 gives 2,1.5.
    ASSERT_TRUE(model.Move(IdOf(model, 0), 1, 0.5));
    EXPECT_EQ(model.Lines()[1], QStringLiteral("RECTANGLE=LABELRANGE([T],>2),2,1.5,2,2,#000000"));
    // SetRect also takes units, but as the full new place: the corner stays at 2,1.5 and the size
    // goes from 2 x 2 to 3 x 1.
    ASSERT_TRUE(model.SetRect(IdOf(model, 0), {2, 1.5, 3, 1}));
    EXPECT_EQ(model.Lines()[1], QStringLiteral("RECTANGLE=LABELRANGE([T],>2),2,1.5,3,1,#000000"));
    // The object passed in is the one the others align to: its left edge is at 2, so the ellipse
    // goes from 3 to 2 and keeps its top.
    ASSERT_TRUE(model.AlignGroup(IdOf(model, 0), TGroupAlign::Left));
    EXPECT_EQ(model.Lines()[3], QStringLiteral("ELLIPSE=LABELRANGE([T],<2),2,2,1,1,#FF0000"));
    // Dragged, the layer keeps the place it was given.
    Drag(model, 1, {300, 300, 100, 100});
    ExpectPlace(Place(model, 1), {300, 300, 100, 100});
    // The drag speaks work pixels, the line units: 300 becomes 3. The condition survives this way
    // of rewriting too.
    EXPECT_EQ(model.Lines()[3], QStringLiteral("ELLIPSE=LABELRANGE([T],<2),3,3,1,1,#FF0000"));
}

// ---- One undo step per user action ----

TEST(VisualSession, AGroupsDragNudgeOrSnapIsUndoneInOneStepWithEveryMate)
{
    struct TCase {
        const char* Name;
        std::function<void(TVisualModel&)> Edit;
    };
    // None of the edits names row 2, so a change there shows that the group carried it along.
    const TCase cases[] = {
        {"drag", [](TVisualModel& m) { Drag(m, 0, {150, 130, 100, 100}); }},
        {"nudge", [](TVisualModel& m) { ASSERT_TRUE(m.Nudge(IdOf(m, 1), 2)); }},
        {"snap on release", [](TVisualModel& m) { Drag(m, 0, {107, 96, 100, 100}, true); }},
        {"Sn", [](TVisualModel& m) { m.SnapObjectsToGrid(IdOf(m, 0), true); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVisualModel model = Session(kGroup);
        const TVisualRect before[] = {Place(model, 0), Place(model, 1), Place(model, 2)};
        c.Edit(model);
        EXPECT_NE(Place(model, 2).Left, before[2].Left) << "the mate moved with it";
        ASSERT_TRUE(model.Undo());
        for (int row = 0; row < 3; ++row)
            ExpectPlace(Place(model, row), before[row]);
        EXPECT_FALSE(model.CanUndo()) << "one step";
        // The undone step still counts, because it is kept for Redo; CanUndo tells the position
        // and UndoCount the length of the list.
        EXPECT_EQ(model.UndoCount(), 1);
        ASSERT_TRUE(model.Redo());
        EXPECT_NE(Place(model, 2).Left, before[2].Left) << "redo moves the mates again";
    }
}

TEST(VisualSession, AFrameAndTheObjectsOnItAreUndoneTogether)
{
    // Both objects take their place from F alone, so undo has to bring back the frame for them to
    // return.
    const QStringList section = {
        QStringLiteral("<F>=10%,10%,20%,20%"),
        QStringLiteral("RECTANGLE=1,<F>,#000000"),
        QStringLiteral("ELLIPSE=1,<F>,#FF0000"),
    };
    // 10% and 20% of 600 x 900: left 60, top 90, width 120, height 180.
    const TVisualRect start{60, 90, 120, 180};
    const TVisualRect moved{120, 180, 120, 180};
    struct TCase {
        const char* Name;
        // The member has the helper's name, but the lambdas below are written outside this struct,
        // so their Drag is still the helper.
        std::function<void(TVisualModel&)> Drag;
    };
    const TCase cases[] = {
        {"the frame dragged on the frames tab", [&](TVisualModel& m) {
             // A frame drag starts from the frame's index, not an id; moving and releasing then
             // use the same calls as for an object.
             ASSERT_TRUE(m.BeginFrameDrag(0));
             m.DragTo(moved, true, false, false, false);
             m.EndDrag(false);
         }},
        {"an object on it dragged", [&](TVisualModel& m) { Drag(m, 0, moved); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVisualModel model = Session(section);
        c.Drag(model);
        // Whichever way the drag began, both objects must follow, the one that was not touched
        // included.
        for (int row = 0; row < 2; ++row)
            ExpectPlace(Place(model, row), moved);
        ASSERT_TRUE(model.Undo());
        ExpectPlace(model.FrameWorkRect(0), start);
        for (int row = 0; row < 2; ++row)
            ExpectPlace(Place(model, row), start);
        EXPECT_FALSE(model.CanUndo());
        ASSERT_TRUE(model.Redo());
        ExpectPlace(model.FrameWorkRect(0), moved);
        for (int row = 0; row < 2; ++row)
            ExpectPlace(Place(model, row), moved);
    }
}

TEST(VisualSession, EightNudgesInARunAreOneStepAndAPauseStartsAnother)
{
    // The clock reads this variable by reference, so the test sets the time between nudges itself;
    // it is declared before the models and so outlives them.
    qint64 now = 0;
    TVisualModel model = Session(kGroup);
    model.SetClock([&now] { return now; });
    const TVisualRect start = Place(model, 0);
    // A resize comes first so that the run of nudges has an earlier step it must not merge into.
    ASSERT_TRUE(model.BeginDrag(IdOf(model, 0)));
    model.DragTo({100, 100, 150, 150}, false, false, false, false);
    model.EndDrag(false);
    for (int k = 0; k < 8; ++k) {
        now += 100; // the held button's timer, or a key's repeat
        ASSERT_TRUE(model.Nudge(IdOf(model, 0), 3));
    }
    // Direction 3 goes down by one work pixel a nudge: top 100 plus 8 is 108, and the size stays.
    ExpectPlace(Place(model, 0), {100, 108, 150, 150});
    // One step for the resize and one for the eight nudges together.
    EXPECT_EQ(model.UndoCount(), 2);
    ASSERT_TRUE(model.Undo());
    // The eight nudges, not the resize.
    ExpectPlace(Place(model, 0), {100, 100, 150, 150});
    ASSERT_TRUE(model.Undo());
    ExpectPlace(Place(model, 0), start);

    // After a pause, or after another edit, a nudge begins a new step.
    TVisualModel paused = Session(kGroup);
    paused.SetClock([&now] { return now; });
    paused.Nudge(IdOf(paused, 0), 2);
    now += 5000;
    paused.Nudge(IdOf(paused, 0), 2);
    // No time passes before this nudge, so only the change of object can start the third step,
    // even though both objects are in one group.
    paused.Nudge(IdOf(paused, 1), 2);
    EXPECT_EQ(paused.UndoCount(), 3) << "a pause and another object each start a run";
}

TEST(VisualSession, APressIsAStepDescribedByItsRowAndPlace)
{
    TVisualModel model = Session(kGroup);
    ASSERT_TRUE(model.BeginDrag(IdOf(model, 0)));
    // The release follows the press without a DragTo in between; the press alone is enough for a
    // step.
    model.EndDrag(false);
    // The numbers are left, top, right and bottom in work pixels: 1.04 and 1.03 units give 104 and
    // 103, and the size of 100 gives 204 and 203.
    EXPECT_EQ(model.UndoDescriptions(), QStringList{"[G]a 104 103 204 203"});
    ASSERT_TRUE(model.Undo());
    ExpectPlace(Place(model, 0), {104, 103, 100, 100});
}

TEST(VisualSession, TheObserverHearsWhatEachEditChanged)
{
    TVisualModel model = Session(kGroup);
    TSeen seen;
    model.SetObserver(&seen);
    Drag(model, 0, {150, 100, 100, 100});
    // Searched for and not counted, so the drag may report the mate more than once; what matters
    // is that it is reported at all.
    EXPECT_NE(std::find(seen.Objects.begin(), seen.Objects.end(), IdOf(model, 2)), seen.Objects.end());
    seen.Objects.clear();
    model.Undo();
    // An undo names the three members of the group once each, without repeats.
    EXPECT_EQ(seen.Objects.size(), 3u);
    model.AddToolObject(kToolRectangle);
    // The counter has run since the observer was set, so 1 also shows that the drag and the undo
    // reported no change of rows.
    EXPECT_EQ(seen.Rows, 1);
    model.AddCards(1);
    EXPECT_EQ(seen.Cards, 1);
    model.SetCurrentCard(2);
    // Choosing another card is told through the same call as a change in the number of cards.
    EXPECT_EQ(seen.Cards, 2);
    model.AddFrame();
    EXPECT_EQ(seen.Frames, 1);
    // The observer is declared after the model and is destroyed first, so it is taken off before
    // the model could hold a pointer to a dead object.
    model.SetObserver(nullptr);
}

// ---- Locked objects stay put ----

TEST(VisualSession, NoCommandMovesALockedObject)
{
    // The locked object lies off the grid and differs from its mates in place and size, so a snap,
    // an alignment or a resize that reached it would show.
    const QStringList section = {
        QStringLiteral(";[G]"), QStringLiteral("RECTANGLE=1,1,1,1,1,#000000"),
        QStringLiteral(";[G](locked)"), QStringLiteral("RECTANGLE=1,3.03,4.07,1.03,1.03,#FF0000"),
        QStringLiteral(";[G]"), QStringLiteral("ELLIPSE=1,2,6,1,1,#0000FF"),
    };
    struct TCase {
        const char* Name;
        std::function<void(TVisualModel&)> Command;
    };
    // The inner lambda copies the alignment, because it runs long after the outer call has
    // returned.
    const auto align = [](TGroupAlign how) { return [how](TVisualModel& m) { m.AlignGroup(IdOf(m, 0), how); }; };
    // Commands reach the locked object in three ways: through a mate, by its own id, and through
    // id 0, which addresses the whole section.
    const TCase cases[] = {
        {"a mate's drag", [](TVisualModel& m) { Drag(m, 0, {150, 130, 100, 100}); }},
        {"a mate's resize", [](TVisualModel& m) {
             m.BeginDrag(IdOf(m, 0));
             m.DragTo({100, 100, 150, 150}, false, false, true, true);
             m.EndDrag(true);
         }},
        {"a mate's nudge", [](TVisualModel& m) { m.Nudge(IdOf(m, 0), 2); }},
        {"a mate's snap", [](TVisualModel& m) { Drag(m, 0, {104, 96, 100, 100}, true); }},
        {"its own drag", [](TVisualModel& m) { EXPECT_FALSE(m.BeginDrag(IdOf(m, 1))); }},
        {"its own nudge", [](TVisualModel& m) { EXPECT_FALSE(m.Nudge(IdOf(m, 1), 2)); }},
        {"align top", align(TGroupAlign::Top)},
        {"align right", align(TGroupAlign::Right)},
        {"align bottom", align(TGroupAlign::Bottom)},
        {"align left", align(TGroupAlign::Left)},
        {"align centre hor.", align(TGroupAlign::CenterH)},
        {"align centre ver.", align(TGroupAlign::CenterV)},
        {"distribute hor.", align(TGroupAlign::DistributeH)},
        {"distribute ver.", align(TGroupAlign::DistributeV)},
        {"Sn on the group", [](TVisualModel& m) { m.SnapObjectsToGrid(IdOf(m, 0), true); }},
        {"Si on the group", [](TVisualModel& m) { m.SnapObjectsToGrid(IdOf(m, 0), false); }},
        {"Sn on all", [](TVisualModel& m) { m.SnapObjectsToGrid(0, true); }},
        {"Si on all", [](TVisualModel& m) { m.SnapObjectsToGrid(0, false); }},
        {"align to the card", [](TVisualModel& m) { m.AlignToCard(IdOf(m, 1), QStringLiteral("TL")); }},
        {"extend to the card", [](TVisualModel& m) { m.ExtendToCard(IdOf(m, 1), QStringLiteral("CC")); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVisualModel model = Session(section);
        ASSERT_TRUE(model.Objects()[1].Locked);
        const TVisualRect before = Place(model, 1);
        c.Command(model);
        ExpectPlace(Place(model, 1), before);
        // Stricter than the place: its line must still be the text that was loaded, not the same
        // place written in another form.
        EXPECT_EQ(model.Objects()[1].Text(), section[3]);
    }
}

// ---- Bounded grids, positions far off the card ----

TEST(VisualSession, GridStepsAreBoundedInTheBoxAndOnTheVisualLine)
{
    // The bound is inclusive, so 1000 passes and 1001 does not. Text that is no number gets no
    // refusal from this check.
    const struct {
        const char* Text;
        bool Refused;
    } cases[] = {{"1", false}, {"100", false}, {"1000", false}, {"1001", true}, {"1e9", true},
                 {"0", true},  {"-3", true},   {"x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // An empty string means the steps are accepted; otherwise it holds the message to show.
        EXPECT_EQ(!GridStepsRefusal(QLatin1String(c.Text)).isEmpty(), c.Refused);
    }
    EXPECT_EQ(GridStepsRefusal(QStringLiteral("1e9")),
              QStringLiteral("The grid's steps must be greater than 0 and at most 1000 <1e9>"));
    // A grid of a step too many is drawn as the bound's, not run through.
    const QImage grid = VisualGridPicture(600, 900, 1e9, 1e9);
    // The bound limits the number of grid lines, not the picture, which keeps the size asked for.
    EXPECT_EQ(grid.size(), QSize(600, 900));
    TVisualCard card = SessionCard();
    card.HSteps = 1e9;
    // With the limit of 1000 from the message a cell is at least 600 / 1000 = 0.6 work pixels; 1e9
    // steps taken as given would be far below that.
    EXPECT_GE(TVisualModel(card).CellWidth(), 600.0 / kMaxGridSteps);
}

TEST_F(VisualSessionDeck, AVisualLineWithAGridTooFineIsRefusedWithItsLine)
{
    Validate(QStringLiteral("CARDS=1\nCARDSIZE=6,9\nVISUAL=G,1e9,1e9\nENDVISUAL\n"));
    // The leading 3 is the line of VISUAL= in the script, counted from 1.
    EXPECT_TRUE(log.History().join(QLatin1Char('\n'))
                    .contains(QStringLiteral("3: The grid's steps must be greater than 0 and at most 1000 <1e9>")))
        << log.History().join(QLatin1Char('\n')).toStdString();
}

TEST(VisualSession, PositionsFarOffTheCardAreWrittenWithoutAnIntegerOverflow)
{
    // A card of 600 work pixels: 1e23 units are 1e25 work pixels.
    const struct {
        double Distance;
        const char* Written;
    } cases[] = {
        {100, "{50/3}%"},
        // Beyond the int range, still a fraction of whole numbers.
        {2.5e9, "{1250000000/3}%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        // The distance is turned into percent of 600 and shortened: 100 * 100 / 600 is 50/3, and
        // 2.5e9 * 100 / 600 is 1250000000/3.
        EXPECT_EQ(FormatPosition(c.Distance, 600, 60, false, false), QLatin1String(c.Written));
    }
    // Beyond whole numbers a double holds exactly: the number itself.
    for (double distance : {1e25, -1e25, 1e300}) {
        const QString text = FormatPosition(distance, 600, 60, false, false);
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(text.endsWith(QLatin1Char('%')));
        EXPECT_FALSE(text.contains(QLatin1Char('{')));
        double percent = 0;
        ASSERT_TRUE(ReadPercentItem(text, percent));
        // distance / 600 * 100 is distance / 6. The ratio is checked because neighbouring doubles
        // near 1e25 lie about 2e9 apart, so no small absolute tolerance would fit.
        EXPECT_NEAR(percent / (distance / 6), 1, 1e-14);
    }
    TVisualModel model = Session({QStringLiteral("RECTANGLE=1,1e23,0,1,1,#000000")});
    // With default flags the whole place is written in percent, though the loaded line gave units.
    const QString line = model.VisualObjectToLine(model.Objects()[0], TVisualLineFlags());
    const QStringList items = line.split(QLatin1Char(','));
    ASSERT_EQ(items.size(), 6) << line.toStdString();
    double percent = 0;
    ASSERT_TRUE(ReadPercentItem(items[1], percent)) << line.toStdString();
    // Percent of a width of 6 units, turned back into units and compared as a ratio with the 1e23
    // that was loaded.
    EXPECT_NEAR(percent * 6 / 100 / 1e23, 1, 1e-14);
    // One unit is 50/3 percent of the width of 6 but 100/9 percent of the height of 9.
    EXPECT_EQ(items.mid(2).join(QLatin1Char(',')), QStringLiteral("0%,{50/3}%,{100/9}%,#000000"));
}

TEST(VisualSession, EveryToolHasItsRowItsDefaultsAndAPicture)
{
    // Adding or removing a tool means changing this number, a reminder to see to its row, defaults
    // and picture as well.
    EXPECT_EQ(VisualToolCount, 41);
    for (int row = kToolBrush; row < VisualToolCount; ++row) {
        const TVisualTools& tool = VisualToolRow(row);
        SCOPED_TRACE(tool.Directive.toString().toStdString());
        // Looking up the directive must lead back to the same row, so two tools in this range
        // cannot share a directive.
        EXPECT_EQ(VisualToolRowOf(tool.Directive.toString()), row);
        EXPECT_EQ(tool.DefaultWidth > 0, tool.Geometry != 0) << "a place exactly for a tool with geometry";
        EXPECT_EQ(tool.DefaultData != nullptr, !tool.MainText.isEmpty()) << "data exactly for a data tool";
        const QImage picture = VisualToolPicture(row, 24);
        if (picture.isNull())
            continue; // SVG pictures cannot be drawn on this machine
        EXPECT_EQ(picture.size(), QSize(24, 24));
        // Counts the pixels that are not fully transparent; more than 20 of the 576 rules out an
        // empty or nearly empty drawing.
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 20) << "the picture draws something";
    }
    EXPECT_TRUE(VisualToolPicture(kToolComment, 24).isNull());
}

// Every opening of the editor shows the same pictures: each tool's picture
// of a size is drawn once and then handed out as it was drawn, the same
// pixels as drawing its SVG document afresh.
TEST(VisualSession, AToolsPictureIsDrawnOnceAndHandedOutAgain)
{
    for (const int row : {kToolRectangle, kToolText, kToolLine}) {
        SCOPED_TRACE(row);
        const QImage first = VisualToolPicture(row, 24);
        if (first.isNull())
            continue; // SVG pictures cannot be drawn on this machine
        const QImage again = VisualToolPicture(row, 24);
        // Copies of a QImage share their cache key until one is changed, so equal keys mean the
        // same stored picture, which equal pixels alone would not prove.
        EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "the kept picture, not a new drawing";
        EXPECT_EQ(first, RenderSvgAt(VisualToolSvg(row), QSize(24, 24)).Pixels);
        // Another size is a picture of its own.
        const QImage large = VisualToolPicture(row, 48);
        EXPECT_EQ(large.size(), QSize(48, 48));
        // Drawing the large picture must not push out the small one: both sizes are kept side by
        // side.
        EXPECT_EQ(VisualToolPicture(row, 24).cacheKey(), first.cacheKey());
    }
}
