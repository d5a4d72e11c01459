// The functions that remember what they handed out, over the cards of a
// build: RANGESUB runs on from card to card (the canvas, card 0, first) and
// starts again with the next validation, AUTORANGE starts again on every
// card, LABELRANGE tests the deck's cards and leaves its trace for the log
// window.
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ThreeCards {
    QTemporaryDir folder;
    TDMBase settings;
    THeadlessHost host{nullptr};
    TScriptSession session{host, settings};

    ThreeCards()
    {
        const QString path = folder.filePath(QStringLiteral("deck.qlr"));
        WriteTestFile(path, "CARDS=3\n"
                            "[S]=RANGESUB(1-30, 0, 10)\n"
                            "LOG=1-3,\"\",RANGESUB(1-30, 0, 2)\n"
                            "LOG=1-3,\"\",AUTORANGE(2)/AUTORANGE(3)\n"
                            "LOG=1-3,\"\",LABELRANGE(a|b|a|b, a)\n");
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

TEST(StatefulFunctions, AcrossTheCardsOfABuildAndTheNextValidation)
{
    ThreeCards run;
    ASSERT_TRUE(run.session.Validate()) << run.session.Log().History().join(QLatin1Char('\n')).toStdString();
    // The label pass took the first slice.
    EXPECT_EQ(run.session.Deck().Run.GetLabelValue(QStringLiteral("[S]")), QStringLiteral("1-10"));
    EXPECT_TRUE(run.session.Deck().Run.GetLabelRangeTrace().isEmpty());
    const QStringList perCard{QStringLiteral("1-2/3-5"), QStringLiteral("1,3")};
    // The line is evaluated for the canvas too, where LOG writes nothing.
    const QStringList first = run.Build();
    EXPECT_EQ(first, QStringList({QStringLiteral("13-14")}) + perCard + QStringList({QStringLiteral("15-16")}) + perCard
                         + QStringList({QStringLiteral("17-18")}) + perCard);
    EXPECT_EQ(run.session.Deck().Run.GetLabelRangeTrace(), QStringLiteral("a|b|a|b, a ==> 1,3\r\n"));

    // A build without validation runs on; the next validation starts again.
    EXPECT_EQ(run.Build().value(0), QStringLiteral("21-22"));
    ASSERT_TRUE(run.session.Validate());
    EXPECT_TRUE(run.session.Deck().Run.GetLabelRangeTrace().isEmpty());
    EXPECT_EQ(run.Build(), first);
}

} // namespace
