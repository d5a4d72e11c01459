// The functions that remember what they handed out, over the cards of a
// build: RANGESUB runs on from card to card (the canvas, card 0, first) and
// starts again with the next validation, AUTORANGE starts again on every
// card, LABELRANGE tests the deck's cards and leaves its trace for the log
// window.
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "labels/FunctionTestSupport.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ScriptBuild {
    QTemporaryDir folder;
    TDMBase settings;
    THeadlessHost host{nullptr};
    TScriptSession session{host, settings};

    explicit ScriptBuild(const QByteArray& script)
    {
        const QString path = folder.filePath(QStringLiteral("deck.qlr"));
        WriteTestFile(path, script);
        session.LoadScript(path);
    }

    // The lines the cards' LOG lines wrote in one build.
    QStringList Build()
    {
        const qsizetype before = session.Log().History().size();
        session.BuildDeck();
        static const QRegularExpression written(QStringLiteral("^[0-9][0-9,/-]*$"));
        return session.Log().History().mid(before).filter(written);
    }
};

struct ThreeCards : ScriptBuild {
    ThreeCards()
        : ScriptBuild("CARDS=3\n"
                      "[S]=RANGESUB(1-30, 0, 10)\n"
                      "LOG=1-3,\"\",RANGESUB(1-30, 0, 2)\n"
                      "LOG=1-3,\"\",AUTORANGE(2)/AUTORANGE(3)\n"
                      "LOG=1-3,\"\",LABELRANGE(a|b|a|b, a)\n")
    {
    }
};

TEST(StatefulFunctions, AcrossTheCardsOfABuildAndTheNextValidation)
{
    ForBothLocales([](bool comma) {
        ThreeCards run;
        ASSERT_TRUE(run.session.Validate()) << run.session.Log().History().join(QLatin1Char('\n')).toStdString();
        // The label pass took the first slice.
        EXPECT_EQ(run.session.Deck().Run.GetLabelValue(QStringLiteral("[S]")), QStringLiteral("1-10"));
        EXPECT_TRUE(run.session.Deck().Run.GetLabelRangeTrace().isEmpty());
        const QStringList perCard{QStringLiteral("1-2/3-5"), QStringLiteral("1,3")};
        // The line is evaluated for the canvas too, where LOG writes nothing.
        const QStringList first = run.Build();
        EXPECT_EQ(first, QStringList({QStringLiteral("13-14")}) + perCard + QStringList({QStringLiteral("15-16")})
                             + perCard + QStringList({QStringLiteral("17-18")}) + perCard)
            << comma;
        EXPECT_EQ(run.session.Deck().Run.GetLabelRangeTrace(), QStringLiteral("a|b|a|b, a ==> 1,3\r\n"));

        // A build without validation runs on; the next validation starts again.
        EXPECT_EQ(run.Build().value(0), QStringLiteral("21-22"));
        ASSERT_TRUE(run.session.Validate());
        EXPECT_TRUE(run.session.Deck().Run.GetLabelRangeTrace().isEmpty());
        EXPECT_EQ(run.Build(), first) << comma;
    });
}

// In a directive line of a deck of 6 cards LABELRANGE tests 6 positions,
// the elements taken in turn; while the script is checked, the elements.
TEST(StatefulFunctions, LabelRangeInADirectiveLineTestsEveryCardOfTheDeck)
{
    ForBothLocales([](bool comma) {
        ScriptBuild run("CARDS=6\n"
                        "[L]=LABELRANGE(1|0, 1)\n"
                        "LOG=1-6,\"\",LABELRANGE(1|0, 1)\n"
                        "LOG=2,\"\",LABELRANGE(1|0.5|x, 0.5, 10)\n"
                        "LOG=[L],\"\",LABELRANGE(a|b, b, 100)\n");
        ASSERT_TRUE(run.session.Validate()) << run.session.Log().History().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(run.session.Deck().Run.GetLabelValue(QStringLiteral("[L]")), QStringLiteral("1")) << comma;
        const QStringList logged = run.Build();
        // Card 1 logs its two lines, card 2 its offset range, cards 3 to 6 one each.
        const QStringList expected{"1,3,5", "102,104,106", "1,3,5", "12,15", "1,3,5", "1,3,5", "1,3,5", "1,3,5"};
        EXPECT_EQ(logged, expected) << comma;
    });
}

} // namespace
