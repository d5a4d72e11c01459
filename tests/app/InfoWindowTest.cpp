// The information window's texts and the particle animation behind its logo.
#include "app/TfrmMain.h"
#include "app/setup/SetupActions.h"
#include "app/setup/TWoowAnimation.h"
#include "app/setup/TfrmInfo.h"
#include "support/EventWait.h"
#include "support/ProgramFolderScope.h"

#include <QKeyEvent>
#include <QLocale>
#include <QSet>
#include <QTimer>

#include <QMouseEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// The default locale for the lifetime of the object.
class InfoLocaleScope {
public:
    // A default-constructed QLocale is a copy of the current default, so m_previous must be set
    // before the body replaces that default. The destructor puts it back, which keeps one case's
    // separators out of the next.
    explicit InfoLocaleScope(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~InfoLocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

TEST(InfoWindow, CountersWithTheLocaleSeparatorsAndTheSystem)
{
    ProgramFolderScope program;
    const struct {
        QLocale Locale;
        const char* Cards;
        const char* Runs;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Cards: 1,234,567", "Current: 3 / All time: 12,045"},
        {QLocale(QLocale::German, QLocale::Germany), "Cards: 1.234.567", "Current: 3 / All time: 12.045"},
    };
    for (const auto& c : cases) {
        // Opened before the window and closed after it, so the default locale holds both while the
        // window is built and while its texts are read.
        InfoLocaleScope locale(c.Locale);
        // The three numbers are the cards, the current runs and the runs of all time, in that
        // order.
        TfrmInfo info({1234567, 3, 12045});
        EXPECT_EQ(info.windowTitle(), QStringLiteral("Quillor - Ver. 1.29.1"));
        EXPECT_TRUE(info.InfoText().startsWith(QStringLiteral("Quillor - Ver. 1.29.1\n")));
        EXPECT_EQ(info.CardsText(), QLatin1String(c.Cards));
        EXPECT_EQ(info.RunsText(), QLatin1String(c.Runs));
        // This fixed text ties the test to a Linux build.
        EXPECT_EQ(info.SystemText(), QStringLiteral("Linux"));
        // 212 / 255 is about 0.831; the tolerance leaves room for rounding where the opacity is
        // stored.
        EXPECT_NEAR(info.windowOpacity(), 212.0 / 255.0, 0.01);
    }
}

TEST(InfoWindow, TheInfoActionShowsTheProgramsCounts)
{
    ProgramFolderScope program;
    InfoLocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    TfrmMain window(true);
    // The count is put into the window's settings and must come out in the text, which shows that
    // the action reads it from there.
    window.Settings().Main.CardCount = 2500;
    QString cards;
    // The text is copied out inside the callback, the one place where this test has the
    // information window at hand.
    RunInfoAction(window, [&](TfrmInfo& info) { cards = info.CardsText(); });
    EXPECT_EQ(cards, QStringLiteral("Cards: 2,500"));
}

// The point is (10, 20) on a canvas of 100 by 50, so its mirror images lie at x = 100 - 10 = 90
// and y = 50 - 20 = 30. Mode 5 adds the same four with x and y swapped, such as (80, 40) from 100
// - 20 and 50 - 10. Modes 6 and 7 set four more points at a distance of 2, straight and diagonal.
// The lists are compared in order.
TEST(WoowAnimation, SymmetryModesPlotTheirPoints)
{
    using P = QPoint;
    const struct {
        int Mode;
        QList<QPoint> Points;
    } cases[] = {
        {1, {P(10, 20)}},
        {2, {P(10, 20), P(90, 20)}},
        {3, {P(10, 20), P(10, 30)}},
        {4, {P(10, 20), P(90, 20), P(90, 30), P(10, 30)}},
        {5, {P(10, 20), P(90, 20), P(90, 30), P(10, 30), P(20, 10), P(80, 10), P(80, 40), P(20, 40)}},
        {6, {P(10, 20), P(8, 20), P(10, 18), P(12, 20), P(10, 22)}},
        {7, {P(10, 20), P(8, 18), P(12, 18), P(12, 22), P(8, 22)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TWoowAnimation::SymmetryPoints(c.Mode, 10, 20, 100, 50), c.Points) << c.Mode;
}

// The expected values fit 120 + 120 * a for a channel: 0.5 gives 180, -0.25 gives 90 and the sum
// 0.25 gives 150. The six schemes are the six orders of these values. In the last check 2.0 gives
// 360, which wraps to 104, -3.0 gives -240, taken as 240, and the sum -1.0 gives 0.
TEST(WoowAnimation, SchemesArrangeTheThreeChannels)
{
    // ax 0.5 -> 180, ay -0.25 -> 90, ax + ay 0.25 -> 150.
    const struct {
        int Scheme;
        QRgb Colour;
    } cases[] = {{1, qRgb(180, 90, 150)}, {2, qRgb(180, 150, 90)}, {3, qRgb(90, 180, 150)},
                 {4, qRgb(90, 150, 180)}, {5, qRgb(150, 180, 90)}, {6, qRgb(150, 90, 180)}};
    for (const auto& c : cases)
        EXPECT_EQ(TWoowAnimation::SchemeColour(c.Scheme, 0.5, -0.25), c.Colour) << c.Scheme;
    // A channel beyond 255 wraps; a negative one is taken as its size.
    EXPECT_EQ(TWoowAnimation::SchemeColour(1, 2.0, -3.0), qRgb(360 % 256, 240, 0));
}

TEST(WoowAnimation, MovingWrapsAtTheEdgesAndBouncesTheSpeed)
{
    TWoowParticle particle;
    particle.X = 1;
    particle.Y = 49;
    particle.Vx = -3;
    particle.Vy = 2.5;
    particle.Ax = 0.5;
    particle.Ay = 0.25;
    // The arguments are the slot, the number of particles and the canvas size. The place moves by
    // the old speed before the speed changes: x goes from 1 by -3 to -2 and wraps to 98, y from 49
    // by 2.5 to 51.5 and wraps to 1.5.
    TWoowAnimation::Move(particle, 1, 2, 100, 50);
    EXPECT_DOUBLE_EQ(particle.X, 98);
    // After a wrap the previous place is the edge where the particle comes back in, so the step
    // from previous to new is 2 pixels long and does not span the canvas.
    EXPECT_DOUBLE_EQ(particle.PreviousX, 100);
    EXPECT_DOUBLE_EQ(particle.Y, 1.5);
    EXPECT_DOUBLE_EQ(particle.PreviousY, 0);
    // Slot 1 of 2 has the limit 2: |vx| = 2.5 turns ax, |vy| = 2.75 turns ay.
    EXPECT_DOUBLE_EQ(particle.Vx, -2.5);
    EXPECT_DOUBLE_EQ(particle.Ax, -0.5);
    EXPECT_DOUBLE_EQ(particle.Ay, -0.25);
    // The copy of slot 1 (slot 3 of 2 particles) has the same limit.
    TWoowParticle copy;
    copy.Vx = 3;
    copy.Ax = 1;
    // Slot 3 less 2 particles is slot 1, so the limit is again 2. The speed becomes 3 + 1 = 4,
    // beyond it, and ax turns.
    TWoowAnimation::Move(copy, 3, 2, 100, 50);
    EXPECT_DOUBLE_EQ(copy.Ax, -1);
}

TEST(WoowAnimation, BlackCopiesFollowThePathLater)
{
    // The number of particles and their values are drawn from the seed, so several seeds are run
    // and the checks below test ranges, not fixed values.
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        TWoowAnimation animation(seed);
        animation.Start(320, 200);
        const int count = animation.ParticleCount();
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 4);
        // The first half of the slots holds the particles and the second half their copies, with
        // the copy of slot i at count + i.
        ASSERT_EQ(animation.Slots().size(), 2 * count);
        for (int i = 0; i < count; ++i) {
            const TWoowParticle& particle = animation.Slots().at(i);
            EXPECT_TRUE(particle.Active);
            EXPECT_GE(particle.X, 0);
            // Half of the width 320, as 100 below is half of the height 200: particles start in
            // the top left quarter.
            EXPECT_LT(particle.X, 160);
            EXPECT_GE(particle.Y, 0);
            EXPECT_LT(particle.Y, 100);
            EXPECT_GE(particle.Points, 1);
            EXPECT_LE(particle.Points, 64);
            EXPECT_EQ(particle.Sines.size(), particle.Points);
            const TWoowParticle& copy = animation.Slots().at(count + i);
            EXPECT_FALSE(copy.Active);
            EXPECT_TRUE(QList<int>({100, 200, 400, 800, 1600, 3200}).contains(copy.StartFrame));
        }
        // Every copy of this run waits 100 frames: the copy is at frame
        // 101 + t where its particle was at frame t.
        for (int i = 0; i < count; ++i)
            animation.EditSlots()[count + i].StartFrame = 100;
        // Entry 0 is the place after frame 1, so the entry for frame t is t - 1.
        QList<QPointF> path;
        for (int frame = 1; frame <= 160; ++frame) {
            animation.Frame();
            path << QPointF(animation.Slots().at(0).X, animation.Slots().at(0).Y);
            // Frame 102 is the first one compared: 102 - 102 = 0, the place of the particle after
            // frame 1. The doubles must match because the copy repeats the same steps from the
            // same start.
            if (frame > 101) {
                const TWoowParticle& copy = animation.Slots().at(count);
                EXPECT_DOUBLE_EQ(copy.X, path.at(frame - 102).x()) << seed << " frame " << frame;
                EXPECT_DOUBLE_EQ(copy.Y, path.at(frame - 102).y());
                EXPECT_EQ(copy.Colour, qRgb(0, 0, 0));
            }
        }
        EXPECT_EQ(animation.FrameCount(), 160);
    }
}

TEST(WoowAnimation, FramesPaintTheCanvas)
{
    TWoowAnimation animation(42);
    animation.Start(200, 150);
    // Fifty frames end before the earliest start frame of a copy, 100, so no black copy has yet
    // painted over the trail.
    for (int frame = 0; frame < 50; ++frame)
        animation.Frame();
    int lit = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            lit += animation.Canvas().pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_GT(lit, 0);
}

TEST(WoowWindow, TimerStartsTheAnimationClickRestartsKeyCloses)
{
    TfrmInfo info({});
    // The checks sit inside a callback. Without this flag the test would pass if the callback were
    // never called.
    bool ran = false;
    info.ShowAnimation([&](TfrmWoow& woow) {
        ran = true;
        EXPECT_EQ(woow.windowTitle(), QStringLiteral("Click to restart - press a key to close"));
        EXPECT_TRUE(woow.windowState() & Qt::WindowMaximized);
        // The real interval is checked first, because the test then shortens it to 1 ms to avoid
        // the wait.
        EXPECT_EQ(woow.StartTimer().interval(), 1000);
        woow.resize(300, 200);
        woow.show();
        EXPECT_FALSE(woow.Running());
        // The timer starts an animation that runs on frame by frame.
        woow.StartTimer().setInterval(1);
        EXPECT_TRUE(ProcessEventsUntil([&] { return woow.Running(); }, 5000));
        EXPECT_TRUE(ProcessEventsUntil([&] { return woow.Animation().FrameCount() > 3; }, 5000));
        // A click starts a new one.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), woow.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the result can be checked at once.
        QCoreApplication::sendEvent(&woow, &click);
        // The counter was above 3 before the click, so a value of 0 or 1 shows that a fresh
        // animation has taken over.
        EXPECT_LE(woow.Animation().FrameCount(), 1);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&woow, &key);
        EXPECT_FALSE(woow.Running());
        EXPECT_FALSE(woow.isVisible());
    });
    EXPECT_TRUE(ran);
}

} // namespace
