// The frames a label definition made in an earlier label step, met again
// by a later step that runs the definition once more.
#include "FrameTestSupport.h"

#include "frames/FrameReferences.h"
#include "frames/functions/FrameFunctionRun.h"

#include <gtest/gtest.h>

namespace {

struct Definitions {
    TListFrame Frames;
    TFrameFunctionRun Run;
    int Defined = 0; // definitions that reached the frame list

    // One run of the definitions "name=x,y,w,h", a "!" after the name
    // replacing the first frame of the name instead of adding beside it.
    void RunOnce(const QStringList& definitions)
    {
        Run.Begin();
        for (const QString& text : definitions) {
            const QString name = text.section(u'=', 0, 0);
            const bool replace = name.endsWith(u'!');
            const QString nameText = u'<' + (replace ? name.chopped(1) : name) + u'>';
            const QString coords = text.section(u'=', 1);
            Run.Define(Frames, nameText, coords, !replace, QStringLiteral("G"), [&] {
                const TFrameDefinition d = ParseFrameDefinition(nameText, coords);
                Frames.AddFrame(d.Name, d.X, d.Y, d.W, d.H, !replace, QStringLiteral("G"));
                ++Defined;
            });
        }
    }
    QString Texts() const
    {
        QStringList texts;
        for (const auto& f : Frames)
            texts.append(f->Name + u'=' + f->RectText());
        return texts.join(u' ');
    }
};

TEST(FrameFunctionRun, ALaterRunGivesItsFramesTheirTextsAgain)
{
    Definitions d;
    const QStringList first{"A=0,0,1,1", "A=1,0,1,1", "B!=5,5,1,1"};
    d.RunOnce(first);
    EXPECT_EQ(d.Texts(), QStringLiteral("A=0,0,1,1 A=1,0,1,1 B=5,5,1,1"));
    // The same definitions again add nothing.
    d.RunOnce(first);
    d.RunOnce(first);
    EXPECT_EQ(d.Texts(), QStringLiteral("A=0,0,1,1 A=1,0,1,1 B=5,5,1,1"));
    EXPECT_EQ(d.Defined, 3);
    // A changed definition moves the frame it made.
    d.RunOnce({"A=0,0,1,1", "A=2,0,1,1", "B!=6,6,1,1"});
    EXPECT_EQ(d.Texts(), QStringLiteral("A=0,0,1,1 A=2,0,1,1 B=6,6,1,1"));
    EXPECT_EQ(d.Defined, 3);
    // A frame deleted since is made again; the others are found where the
    // deletion moved them.
    d.Frames.Delete(0);
    d.RunOnce({"A=0,0,1,1", "A=2,0,1,1", "B!=6,6,1,1"});
    EXPECT_EQ(d.Texts(), QStringLiteral("A=2,0,1,1 B=6,6,1,1 A=0,0,1,1"));
    EXPECT_EQ(d.Defined, 4);
    // A definition beyond those of the earlier runs is new.
    d.RunOnce({"A=0,0,1,1", "A=2,0,1,1", "B!=6,6,1,1", "C=9,9,1,1"});
    EXPECT_EQ(d.Texts(), QStringLiteral("A=2,0,1,1 B=6,6,1,1 A=0,0,1,1 C=9,9,1,1"));
    EXPECT_EQ(d.Defined, 5);
}

TEST(FrameFunctionRun, AFrameAlreadyThereIsNotTakenForItsOwn)
{
    Definitions d;
    d.Frames.AddFrame(QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                      QStringLiteral("1"), true, QStringLiteral("G"));
    // The same texts as the first frame of the name: nothing is added.
    d.RunOnce({"A=0,0,1,1"});
    EXPECT_EQ(d.Texts(), QStringLiteral("A=0,0,1,1"));
    // Changed later: it adds its own frame and leaves the other alone.
    d.RunOnce({"A=3,3,1,1"});
    EXPECT_EQ(d.Texts(), QStringLiteral("A=0,0,1,1 A=3,3,1,1"));
}

} // namespace
