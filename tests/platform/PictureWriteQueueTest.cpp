// Card pictures written off the drawing thread: the same files as a save
// made at once, in the order given, with failures reported, memory bounded
// and a surface drawn on after its save written as it was.
#include "PictureTestSupport.h"

#include "platform/CardImageSave.h"
#include "platform/ParallelJobs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A file that cannot be opened and an empty one both give an empty array, so a caller comparing
// two files must first check that one of them has content.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A card as the build draws it: premultiplied, opaque, many colours.
QImage DrawnCard(int seed)
{
    // The picture is opaque, so premultiplying changes no colour and the later comparisons in
    // RGB32 lose nothing.
    QImage card = ManyColours(96, 130, false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&card);
    // The seed moves and colours the rectangle so that cards can be told apart: card 1 has it at x
    // 1 with red 37, card 6 at x 6 with red 222.
    painter.fillRect(QRect(seed % 50, 10, 30, 40), QColor(seed * 37 % 256, 90, 200));
    return card;
}

// GoogleTest builds a new fixture for each test, so both folders start empty and files of the same
// name from different tests never meet.
class PictureWrites : public ::testing::Test {
protected:
    TSaveRequest Request(const QString& name, const QString& folder) const
    {
        TSaveRequest request;
        request.FileName = name;
        request.OutputFolder = folder;
        request.Dpi = 300;
        return request;
    }

    // Saves made at once go here and queued ones go to a folder of their own, so both can use the
    // same file name and be compared afterwards.
    QTemporaryDir m_now;
    QTemporaryDir m_queued;
};

struct TQueueCase {
    const char* Name;
    const char* File;
    int PngLevel;          // below 0: no PNGCOMP
    const char* Transparency;
    int DepthCode;
};

// Each surface is saved twice with the same settings, directly by SaveCardImage and through the
// queue, and the two files must match byte for byte. The direct save is the reference, so nothing
// here depends on what the encoders produce.
TEST_F(PictureWrites, TheQueueWritesTheSameBytesAsASaveMadeAtOnceOnOneOrManyThreads)
{
    const TQueueCase cases[] = {
        {"png, the fast default", "card.png", -1, "", 3},
        {"png at level 6", "level6.png", 6, "", 3},
        {"png with a transparent colour", "clear.png", -1, "#FF0000", 3},
        {"png with a palette", "palette.png", -1, "", 1},
        {"bmp", "card.bmp", -1, "", 3},
        {"jpeg", "card.jpg", -1, "", 3},
        {"tiff", "card.tif", -1, "", 3},
    };
    // Bound 0: written at once, on the build's own thread.
    for (const auto& [serial, bound] : {std::pair{false, 2}, std::pair{true, 2}, std::pair{true, 0}}) {
        // The optional lets the object live for the whole round, but only in the serial rounds. A
        // plain local inside the if would be gone before the first save.
        std::optional<TSerialParts> oneThread;
        if (serial)
            oneThread.emplace();
        // A new folder for each round, so that a file left by an earlier round cannot pass for one
        // the queue failed to write.
        QTemporaryDir queuedDir;
        // Declared outside the queue's block because the callbacks append to it until the queue
        // has ended. No Wait is called here: the end of the block has to deliver whatever is still
        // outstanding.
        std::vector<TSaveResult> results;
        {
            TPictureWriteQueue queue(bound);
            for (int card = 1; card <= 3; ++card) {
                for (const TQueueCase& c : cases) {
                    const QString name = QString::number(card) + QLatin1Char('_') + QString::fromUtf8(c.File);
                    TSaveRequest request = Request(name, m_now.path());
                    request.DepthCode = c.DepthCode;
                    // A level of -1 switches the compression setting off, and the level then comes
                    // from the writer's default.
                    request.PngCompression = c.PngLevel >= 0;
                    request.PngLevel = c.PngLevel;
                    request.Transparency = ParseTransparencyItems(QString::fromUtf8(c.Transparency));
                    const QImage surface = DrawnCard(card);
                    const TSaveResult now = SaveCardImage(surface, request);
                    ASSERT_TRUE(now.Written) << c.Name << ": " << now.Error.toStdString();
                    // Only the folder changes between the two saves, so a difference in the bytes
                    // can come only from the way of writing.
                    request.OutputFolder = queuedDir.path();
                    queue.Save(surface, request, [&results](const TSaveResult& result) { results.push_back(result); });
                }
            }
            // The highest number of waiting pictures may not exceed the bound. At bound 0 this
            // means that no picture ever waited.
            EXPECT_LE(queue.MostPending(), bound);
        }
        // Three cards of seven cases make 21 results. The test stops here on any other count,
        // because the loop below indexes the results without checking.
        ASSERT_EQ(results.size(), 3 * std::size(cases));
        size_t i = 0;
        for (int card = 1; card <= 3; ++card) {
            for (const TQueueCase& c : cases) {
                const QString name = QString::number(card) + QLatin1Char('_') + QString::fromUtf8(c.File);
                SCOPED_TRACE(std::string(c.Name) + (serial ? ", one thread" : ", many threads") + ", bound "
                             + std::to_string(bound));
                // The results come in the order of the saves.
                EXPECT_EQ(results[i].File, QDir(queuedDir.path()).filePath(name));
                EXPECT_TRUE(results[i].Written) << results[i].Error.toStdString();
                ++i;
                const QByteArray expected = FileBytes(QDir(m_now.path()).filePath(name));
                // Without this check, two files that could not be read would compare as equal.
                ASSERT_FALSE(expected.isEmpty());
                EXPECT_EQ(FileBytes(QDir(queuedDir.path()).filePath(name)), expected);
            }
        }
    }
}

// A build that is not one of many gets the default bound, even with 8 builds on 8 processors.
// Otherwise the count decides: 7 of 8 leaves a processor free and gives the bound for working
// beside others, while 8 of 8, 16 of 8 and 1 of 1 give the one for busy processors.
TEST(PictureWriteBound, AloneBesideOthersOrOnEveryProcessor)
{
    const struct {
        bool OneOfMany;
        int BuildsAtOnce;
        int Processors;
        int Bound;
    } cases[] = {
        {false, 1, 8, TPictureWriteQueue::kDefaultBound},
        {false, 8, 8, TPictureWriteQueue::kDefaultBound},
        {true, 2, 8, TPictureWriteQueue::kBesideOthersBound},
        {true, 7, 8, TPictureWriteQueue::kBesideOthersBound},
        {true, 8, 8, TPictureWriteQueue::kProcessorsBusyBound},
        {true, 16, 8, TPictureWriteQueue::kProcessorsBusyBound},
        {true, 1, 1, TPictureWriteQueue::kProcessorsBusyBound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPictureWriteQueue::BoundFor(c.OneOfMany, c.BuildsAtOnce, c.Processors), c.Bound)
            << c.OneOfMany << " " << c.BuildsAtOnce << " of " << c.Processors;
    }
}

TEST_F(PictureWrites, ASurfaceDrawnOnAfterItsSaveIsWrittenAsItWasAtTheSave)
{
    for (const int bound : {2, TPictureWriteQueue::kProcessorsBusyBound}) {
        SCOPED_TRACE(bound);
        QImage surface = DrawnCard(3);
        // copy() takes the pixels at once. A plain assignment would share them with the surface,
        // and the reference must not depend on what is drawn later.
        const QImage before = surface.copy();
        TPictureWriteQueue queue(bound);
        // The results are declared after the queue and so are destroyed before it. Wait below must
        // therefore have run the callback before the scope ends.
        std::vector<TSaveResult> results;
        {
            // The card's painter stays open across its lines, as in a build.
            QPainter painter(&surface);
            queue.Save(surface, Request(QStringLiteral("early.png"), m_queued.path()),
                       [&results](const TSaveResult& result) { results.push_back(result); });
            // The whole surface turns black straight after the save, so a queue that read the
            // pixels late would write a black card.
            painter.fillRect(surface.rect(), Qt::black);
        }
        queue.Wait();
        ASSERT_EQ(results.size(), 1u);
        ASSERT_TRUE(results[0].Written);
        const QImage written(results[0].File);
        // Both sides are brought to one format, since QImage treats pictures of different formats
        // as unequal and the file may load in another one than the surface had.
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    }
}

// SaveHolding puts the write off until the queue hears what becomes of the surface: SurfaceChanges
// before more is drawn, SurfaceDone when the card is finished, or Wait without either. In all
// three cases the file must show the surface as it was at the call.
TEST_F(PictureWrites, AHeldSurfaceIsWrittenAsItWasAtTheSaveWhateverDrawsAfter)
{
    enum class TAfter { ChangesThenDraw, DoneThenNewPainter, WaitWithoutWord };
    const struct {
        const char* Name;
        TAfter After;
    } cases[] = {
        // The card's next line: the held picture is copied before it draws.
        {"a later line draws", TAfter::ChangesThenDraw},
        // The card ends; a painter opened on the same picture afterwards
        // gives it memory of its own before it draws.
        {"the card ends and the picture is drawn on again", TAfter::DoneThenNewPainter},
        {"the queue ends with the picture held", TAfter::WaitWithoutWord},
    };
    for (const auto& c : cases) {
        for (const int bound : {2, TPictureWriteQueue::kProcessorsBusyBound}) {
            SCOPED_TRACE(std::string(c.Name) + ", bound " + std::to_string(bound));
            QImage surface = DrawnCard(5);
            const QImage before = surface.copy();
            std::vector<TSaveResult> results;
            {
                TPictureWriteQueue queue(bound);
                // Kept by pointer so that a case can end the painter at a chosen moment and open
                // another on the same surface.
                auto painter = std::make_unique<QPainter>(&surface);
                queue.SaveHolding(surface, Request(QStringLiteral("held.png"), m_queued.path()),
                                  [&results](const TSaveResult& result) { results.push_back(result); });
                // A held picture does not count as pending and has reported nothing, at either
                // bound. This shows that it is really held and not written during the call.
                EXPECT_EQ(queue.Pending(), 0) << "held, not yet written";
                EXPECT_TRUE(results.empty()) << "held, not yet written";
                switch (c.After) {
                case TAfter::ChangesThenDraw:
                    // The word has to come before the fill. Given afterwards, it would find the
                    // surface already black.
                    queue.SurfaceChanges();
                    painter->fillRect(surface.rect(), Qt::black);
                    break;
                case TAfter::DoneThenNewPainter:
                    // The painter is closed before the queue is told that the surface is done, so
                    // no open painter can still draw on the picture handed over.
                    painter.reset();
                    queue.SurfaceDone();
                    painter = std::make_unique<QPainter>(&surface);
                    painter->fillRect(surface.rect(), Qt::black);
                    break;
                // Nothing is announced here, so Wait alone has to write the held picture and
                // report it.
                case TAfter::WaitWithoutWord:
                    break;
                }
                painter.reset();
                queue.Wait();
            }
            ASSERT_EQ(results.size(), 1u);
            ASSERT_TRUE(results[0].Written) << results[0].Error.toStdString();
            const QImage written(results[0].File);
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A picture made elsewhere arrives while held.png is still held, and a second held one follows.
// The results must keep the order of the calls, so a held picture may not be overtaken by a later
// write that is ready at once.
TEST_F(PictureWrites, AHeldPictureKeepsItsTurnAmongTheWrites)
{
    for (const int bound : {2, TPictureWriteQueue::kProcessorsBusyBound}) {
        SCOPED_TRACE(bound);
        std::vector<QString> order;
        {
            TPictureWriteQueue queue(bound);
            QImage surface = DrawnCard(1);
            queue.SaveHolding(surface, Request(QStringLiteral("held.png"), m_queued.path()),
                              [&order](const TSaveResult& result) { order.push_back(QFileInfo(result.File).fileName()); });
            queue.Write(DrawnCard(2), QDir(m_queued.path()).filePath(QStringLiteral("made.png")), TSaveType::Png,
                        Request(QStringLiteral("made.png"), m_queued.path()),
                        [&order](const TSaveResult& result) { order.push_back(QFileInfo(result.File).fileName()); });
            queue.SaveHolding(surface, Request(QStringLiteral("again.png"), m_queued.path()),
                              [&order](const TSaveResult& result) { order.push_back(QFileInfo(result.File).fileName()); });
            // This releases again.png, the last one held. The surface was declared after the queue
            // and goes out of scope first, so the word is given while it still exists.
            queue.SurfaceDone();
        }
        EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("held.png"), QStringLiteral("made.png"),
                                               QStringLiteral("again.png")}));
    }
}

TEST_F(PictureWrites, AFileSavedAgainEndsAsTheLaterSaveAndIsReadBackComplete)
{
    // Six saves against a bound of 4, so they cannot all wait at the same time. They share one
    // file name, and card 6 must win whichever thread does the writing. The empty callback shows
    // that a save need not report back.
    TPictureWriteQueue queue(4);
    for (int card = 1; card <= 6; ++card)
        queue.Save(DrawnCard(card), Request(QStringLiteral("same.png"), m_queued.path()), {});
    // A reader of the file waits for the writes still queued.
    WaitForPictureWrite(QDir(m_queued.path()).filePath(QStringLiteral("same.png")));
    // The wait above names a path and not a queue, so a reader needs no access to the queue that
    // writes the file. Loading without it could meet an earlier card or a partly written file.
    const QImage read(QDir(m_queued.path()).filePath(QStringLiteral("same.png")));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), DrawnCard(6).convertToFormat(QImage::Format_RGB32));
    queue.Wait();
}

// One failure neither stops the queue nor shifts the order: the second of three results reports
// it, and last.png is still written.
TEST_F(PictureWrites, AFailedWriteIsReportedInItsTurnNamingTheFile)
{
    // A folder where the file should be: the write fails.
    ASSERT_TRUE(QDir(m_queued.path()).mkpath(QStringLiteral("blocked.png")));
    std::vector<TSaveResult> results;
    {
        TPictureWriteQueue queue(2);
        for (const char* name : {"first.png", "blocked.png", "last.png"}) {
            queue.Save(DrawnCard(1), Request(QString::fromUtf8(name), m_queued.path()),
                       [&results](const TSaveResult& result) { results.push_back(result); });
        }
    }
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].Written);
    EXPECT_FALSE(results[1].Written);
    // The result arrives long after the call, so the message itself has to say which file failed.
    EXPECT_TRUE(results[1].Error.contains(QStringLiteral("blocked.png"))) << results[1].Error.toStdString();
    EXPECT_TRUE(results[2].Written);
    EXPECT_TRUE(QFileInfo(QDir(m_queued.path()).filePath(QStringLiteral("last.png"))).isFile());
}

// The name is refused before any file could be made of it, yet the refusal still comes through the
// callback like any other result. A caller thus has one place to look for failures.
TEST_F(PictureWrites, ANameThatCannotBeWrittenIsReportedInItsTurn)
{
    std::vector<TSaveResult> results;
    TPictureWriteQueue queue(2);
    // The escape ends after \x01 because n is not a hex digit. A following letter from a to f
    // would have been taken into the character.
    queue.Save(DrawnCard(1), Request(QStringLiteral("bad\x01name.png"), m_queued.path()),
               [&results](const TSaveResult& result) { results.push_back(result); });
    queue.Wait();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Written);
    EXPECT_TRUE(results[0].Error.startsWith(QStringLiteral("A control character"))) << results[0].Error.toStdString();
}

} // namespace
