// SAVE lines written while the next card is drawn: the files are those of a
// build on one thread, failures are reported in the line's name, Cancel stops,
// and a build whose cards nothing reads back does not pack them.
#include "engine/BuildSupport.h"

#include "platform/ParallelJobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <optional>

namespace {

QByteArray BytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Six cards that differ, each saved as PNG, BMP and JPEG, and what follows
// the saves on the card.
QString QueuedDeck(const char* after)
{
    return QStringLiteral(
               "CARDS=6\nCARDSIZE=2.54,3.81\nDPI=120\n"
               "RECTANGLE=1-6,0.2,0.2,0.6|0.8|1|1.2|1.4|1.6,1,#FF0000|#00FF00|#0000FF|#808000|#008080|#800080\n"
               "ELLIPSE=1-6,0.5,1.5,1.5,1.5,#203040\n"
               "SAVE=1-6,\"out/card{§}.png\"\n"
               "SAVE=1-6,\"out/card{§}.bmp\"\n"
               "SAVE=1-6,\"out/card{§}.jpg\"\n")
        + QString::fromUtf8(after);
}

class SaveQueue : public BuildRun {
protected:
    QString File(const QString& name) const { return folder.filePath(name); }

    std::map<QString, QByteArray> Outputs() const
    {
        std::map<QString, QByteArray> files;
        const QDir out(File(QStringLiteral("out")));
        for (const QString& name : out.entryList(QDir::Files))
            files[name] = BytesOf(out.filePath(name));
        return files;
    }
};

TEST_F(SaveQueue, TheFilesAreTheSameOnOneThreadAndOnManyAndShowTheCardAtItsSave)
{
    const struct {
        const char* Name;
        const char* After;
    } cases[] = {
        // The card's surface is copied for its files before the line draws.
        {"a line drawn after the saves", "RECTANGLE=1-6,0,0,2.54,3.81,#000000\n"},
        // The files are made from the card's own pixels once it is done.
        {"the saves end the card", ""},
        {"a border drawn when the lines are done", "BORDER=RECTANGLE,#000000\n"},
        {"a line that draws nothing", "IF=0=1\nENDIF\n"},
    };
    const QRgb colours[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x808000u, 0x008080u, 0x800080u};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::map<QString, QByteArray> many;
        std::map<QString, QByteArray> one;
        for (const bool serial : {false, true}) {
            QDir(File(QStringLiteral("out"))).removeRecursively();
            std::optional<TSerialParts> oneThread;
            if (serial)
                oneThread.emplace();
            Build(QueuedDeck(c.After));
            ASSERT_TRUE(deck.Run.BuildComplete);
            ASSERT_TRUE(deck.Run.FailedOutputs.isEmpty())
                << deck.Run.FailedOutputs.join(QLatin1Char('\n')).toStdString();
            (serial ? one : many) = Outputs();
        }
        ASSERT_EQ(many.size(), 18u);
        EXPECT_TRUE(many == one);
        for (int card = 1; card <= 6; ++card) {
            const QImage saved(File(QStringLiteral("out/card%1.png").arg(card)));
            ASSERT_FALSE(saved.isNull());
            // Each file holds its own card as it was at its save: its
            // rectangle, and neither the black drawn after nor the border.
            EXPECT_EQ(saved.pixel(20, 20) & 0xFFFFFFu, colours[card - 1]) << card;
            EXPECT_NE(saved.pixel(1, 1) & 0xFFFFFFu, 0u) << card;
            EXPECT_NE(saved.pixel(0, 0) & 0xFFFFFFu, 0u) << card;
        }
    }
}

TEST_F(SaveQueue, AFailedWriteFailsTheBuildsOutputsAndNamesItsFile)
{
    // A folder stands where card 2's file would go.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("card2.png")));
    const QStringList lines = Build(QStringLiteral("CARDS=3\nCARDSIZE=1,1\nDPI=60\nSAVE=1-3,\"card{§}.png\"\n"));
    ASSERT_EQ(deck.Run.FailedOutputs.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(deck.Run.FailedOutputs.first().contains(QStringLiteral("card2.png")))
        << deck.Run.FailedOutputs.first().toStdString();
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("card2.png")));
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("card1.png"))).isFile());
    EXPECT_TRUE(QFileInfo(File(QStringLiteral("card3.png"))).isFile());
}

TEST_F(SaveQueue, CancelStopsTheCardsAndTheFilesOfTheCardsBuiltAreComplete)
{
    ASSERT_TRUE(Validate(QStringLiteral("CARDS=40\nCARDSIZE=2,2\nDPI=150\nSAVE=1-40,\"c{§}.png\"\n")));
    TCancellingHost cancelling(deck, 3);
    TEngine interactive(log, cancelling, settings);
    deck.Window.SetGuiAttached(true);
    interactive.Build(deck, WholeDeck());
    EXPECT_FALSE(interactive.LastBuild().Completed);
    const QStringList written = QDir(folder.path()).entryList({QStringLiteral("c*.png")}, QDir::Files);
    EXPECT_EQ(written.size(), 3) << written.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : written)
        EXPECT_FALSE(QImage(folder.filePath(name)).isNull()) << name.toStdString();
}

TEST_F(SaveQueue, CardsAreNotPackedWhenNothingReadsThemBack)
{
    const struct {
        const char* Extra;
        bool Dropped;
        int Packed;
    } cases[] = {
        {"", false, 4},
        {"", true, 0},
        // A copy reads its source back from the store.
        {"COPYCARD=4,1\n", true, 4},
        {"STORESAVE=\"cards.qcs\"\n", true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Extra) + (c.Dropped ? " dropped" : " kept"));
        TBuildRequest request = WholeDeck();
        request.CardsDropped = c.Dropped;
        Build(QStringLiteral("CARDS=4\nCARDSIZE=1,1\nDPI=60\nSAVE=1-4,\"p{§}.png\"\n") + QString::fromUtf8(c.Extra),
              request);
        ASSERT_TRUE(deck.Run.BuildComplete);
        EXPECT_EQ(engine.LastBuild().PackedCards, c.Packed);
        // The files are written either way.
        EXPECT_TRUE(QFileInfo(File(QStringLiteral("p4.png"))).isFile());
    }
}

} // namespace
