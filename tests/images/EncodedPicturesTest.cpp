// Pictures written into the script as IMAGEENC blocks: drawn by IMAGE like
// files beside the script, decoded once for all cards, validations and build
// threads, and bad blocks or damaged picture data reported with their line
// and name.
#include "PictureFiles.h"

#include "engine/BuildSupport.h"
#include "images/EncodedImages.h"
#include "images/PictureCache.h"
#include "run/BuildMax.h"
#include "run/ScriptSession.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

// A card of 100 x 100 pixels (1 cm at 254 dpi), white, without border.
const QString kPictureCard = QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n");

// The block of a file's bytes in lines of 100 base64 characters.
QString Block(const QString& name, const QByteArray& bytes, const QString& end = QStringLiteral("ENDIMAGEENC"))
{
    const QByteArray text = bytes.toBase64();
    QString block = QStringLiteral("IMAGEENC=") + name + QLatin1Char('\n');
    for (qsizetype at = 0; at < text.size(); at += 100)
        block += QString::fromLatin1(text.mid(at, 100)) + QLatin1Char('\n');
    return block + end + QLatin1Char('\n');
}

QByteArray Png(const QImage& picture)
{
    return Bitmap32ToPngObject(picture.convertToFormat(QImage::Format_ARGB32), false, true, 0, 9, 0);
}

// Sets the file's date an hour back, so a later rewrite shows.
bool AgeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

QDateTime FileTime(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// The number of the line that follows the script's text.
int NextLine(const QString& script)
{
    return int(script.count(QLatin1Char('\n'))) + 1;
}

class EncodedPicture : public BuildRun {
protected:
    EncodedPicture()
    {
        settings.Main.UsePlaceholders = false;
        settings.Main.CacheImg = true;
        deck.SetEnvironment(TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)});
    }
    ~EncodedPicture() override { TPictureCache::Shared().Purge(); }

    QString File(const QString& name) const { return folder.filePath(name); }
    QString Log() const { return log.History().join(QLatin1Char('\n')); }
    // The card's pixel is the colour, each channel within tolerance.
    ::testing::AssertionResult Near(int x, int y, unsigned rgb, int card = 1)
    {
        const unsigned p = Pixel(card, x, y);
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 2)
                return ::testing::AssertionFailure()
                    << "card " << card << " at " << x << "," << y << ": " << QString::number(p, 16).toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    // The spots of the quarter picture stretched over 10..90 x 10..70.
    void ExpectQuarters(int card = 1)
    {
        EXPECT_TRUE(Near(12, 12, 0xFF0000, card));
        EXPECT_TRUE(Near(88, 12, 0x00FF00, card));
        EXPECT_TRUE(Near(12, 68, 0x0000FF, card));
        EXPECT_TRUE(Near(88, 68, 0xFFFF00, card));
        EXPECT_TRUE(Near(5, 5, 0xFFFFFF, card));
        EXPECT_TRUE(Near(50, 80, 0xFFFFFF, card));
    }

    QTemporaryDir elsewhere; // where the pictures are made before they are encoded
};

TEST_F(EncodedPicture, ABlockAsTheInsertActionWritesItDrawsLikeAFile)
{
    // Made and encoded outside the deck's folder: only the block brings it.
    const QString source = elsewhere.filePath(QStringLiteral("quarters.png"));
    ASSERT_TRUE(WriteTestFile(source, Png(QuarterPicture(40, 30))));
    const QStringList block = ImageEncBlockLines(source);
    ASSERT_EQ(block.first(), QStringLiteral("IMAGEENC=quarters.png"));
    ASSERT_EQ(block.last(), QStringLiteral("ENDIMAGEENC"));
    const QString draw = QStringLiteral("IMAGE=1,quarters.png,0.1,0.1,0.8,0.6\n");

    // Line breaks as the insert action writes them (carriage returns), as
    // Linux writes them, and a closing line in another case with blanks.
    const struct {
        const char* Name;
        QString Script;
    } cases[] = {
        {"CR", kPictureCard + block.join(QLatin1Char('\r')) + QLatin1Char('\r') + draw},
        {"LF", kPictureCard + block.join(QLatin1Char('\n')) + QLatin1Char('\n') + draw},
        {"end line", kPictureCard + Block(QStringLiteral("quarters.png"), ReadTestFile(source), QStringLiteral("  endImageEnc "))
                         + draw},
    };
    for (const auto& c : cases) {
        QFile::remove(File("quarters.png"));
        const QStringList built = Build(c.Script);
        EXPECT_EQ(ReadTestFile(File("quarters.png")), ReadTestFile(source)) << c.Name;
        EXPECT_FALSE(built.join('\n').contains(QStringLiteral("Missing"))) << c.Name << built.join('\n').toStdString();
        ExpectQuarters();
    }
    Card(1).save(QStringLiteral("/tmp/imageenc_card.png"));
}

TEST_F(EncodedPicture, TransparencyOfTheEncodedPngShowsTheCard)
{
    const QImage half = WithArea(Filled(20, 20, qRgba(0, 0, 255, 0)), QRect(0, 0, 10, 20), qRgb(255, 0, 0));
    Build(kPictureCard + Block(QStringLiteral("half.png"), Png(half)) + QStringLiteral("IMAGE=1,half.png,0,0,0.2,0.2\n"));
    EXPECT_TRUE(Near(5, 5, 0xFF0000));
    EXPECT_TRUE(Near(15, 5, 0xFFFFFF));
}

TEST_F(EncodedPicture, DecodedOnceForAllCardsAndValidationsUntilTheBlockChanges)
{
    const QString script = QStringLiteral("CARDS=60\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n")
        + Block(QStringLiteral("enc.png"), Png(QuarterPicture(40, 30)))
        + QStringLiteral("IMAGE=1-60,enc.png,0.1,0.1,0.8,0.6\n");
    ASSERT_TRUE(Validate(script));
    ASSERT_TRUE(AgeFile(File("enc.png")));
    const QDateTime written = FileTime(File("enc.png"));
    const std::uint64_t before = TPictureCache::Shared().Decodes();
    engine.Build(deck, WholeDeck());
    ASSERT_EQ(deck.CardStore.CardCount(), 60);
    EXPECT_EQ(TPictureCache::Shared().Decodes() - before, 1u);
    ExpectQuarters(1);
    ExpectQuarters(60);

    // Validated again, the block finds its file as it left it: the file
    // keeps its date and the cached picture serves the next build.
    Build(script);
    EXPECT_EQ(FileTime(File("enc.png")), written);
    EXPECT_EQ(TPictureCache::Shared().Decodes() - before, 1u);
    ExpectQuarters(60);

    // Another picture under the same name is written and decoded anew.
    const QString changed = QStringLiteral("CARDS=2\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n")
        + Block(QStringLiteral("enc.png"), Png(Filled(8, 8, qRgb(0, 0, 255))))
        + QStringLiteral("IMAGE=1-2,enc.png,0.1,0.1,0.8,0.6\n");
    Build(changed);
    EXPECT_NE(FileTime(File("enc.png")), written);
    EXPECT_EQ(TPictureCache::Shared().Decodes() - before, 2u);
    EXPECT_TRUE(Near(12, 12, 0x0000FF, 2));
    EXPECT_TRUE(Near(88, 68, 0x0000FF, 2));
}

TEST_F(EncodedPicture, ABlockReplacesAnOlderFileOfItsName)
{
    const QString older = File("pic.png");
    ASSERT_TRUE(WriteTestFile(older, Png(Filled(10, 10, qRgb(0, 0, 255)))));
    const QByteArray red = Png(Filled(10, 10, qRgb(255, 0, 0)));
    Build(kPictureCard + Block(QStringLiteral("pic.png"), red) + QStringLiteral("IMAGE=1,pic.png,0,0,0.2,0.2\n"));
    EXPECT_EQ(ReadTestFile(older), red);
    EXPECT_TRUE(Near(10, 10, 0xFF0000));
}

TEST_F(EncodedPicture, BuildThreadsShareTheFileAndOneDecode)
{
    // Build max: validated once, then every worker validates its own copy
    // (its LINK pass meets the block again) while others already draw.
    THeadlessHost sessionHost{nullptr};
    TScriptSession session(sessionHost, settings);
    const QString script = folder.filePath(QStringLiteral("threads.qlr"));
    ASSERT_TRUE(WriteTestFile(script, (QStringLiteral("CARDS=48\nCARDSIZE=1,1\nDPI=254\nBORDER=NONE\n")
                                       + Block(QStringLiteral("shared.png"), Png(QuarterPicture(40, 30)))
                                       + QStringLiteral("IMAGE=1-48,shared.png,0.1,0.1,0.8,0.6\n"))
                                          .toUtf8()));
    ASSERT_TRUE(session.LoadScript(script));
    ASSERT_TRUE(session.Validate()) << session.Log().History().join('\n').toStdString();
    ASSERT_TRUE(AgeFile(File("shared.png")));
    const QDateTime written = FileTime(File("shared.png"));

    const std::uint64_t before = TPictureCache::Shared().Decodes();
    std::map<int, QImage> cards;
    TBuildMaxOptions options;
    options.Threads = 6;
    options.KeepCards = true;
    options.Inspect = [&](const TDeck& copy) {
        for (int k = 1; k <= copy.Script().CardCount; ++k) {
            const QImage card = copy.CardStore.Card(k);
            if (!card.isNull())
                cards[k] = card;
        }
    };
    const TBuildMaxResult result = BuildMax(session, options);
    ASSERT_TRUE(result.Valid);
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(TPictureCache::Shared().Decodes() - before, 1u);
    EXPECT_EQ(FileTime(File("shared.png")), written);
    ASSERT_EQ(cards.size(), 48u);
    for (const auto& [num, card] : cards) {
        EXPECT_EQ(card.pixel(12, 12) & 0xFFFFFFu, 0xFF0000u) << num;
        EXPECT_EQ(card.pixel(88, 68) & 0xFFFFFFu, 0xFFFF00u) << num;
    }
}

TEST_F(EncodedPicture, BadBlocksStopTheValidationNamingTheLineAndTheName)
{
    // The block starts on line 5, after the four lines of the card.
    const struct {
        QString Block;
        QString Message;
    } cases[] = {
        {QStringLiteral("IMAGEENC=bad.png\niVBOR@@w0KGgo=\nENDIMAGEENC\n"),
         QStringLiteral("5: Invalid Base64 text for <bad.png>")},
        {QStringLiteral("IMAGEENC=bad.png\nAAAA\n"), QStringLiteral("5: IMAGEENC closing keyword <ENDIMAGEENC> not found")},
        {QStringLiteral("IMAGEENC=no/such/x.png\nAAAA\nENDIMAGEENC\n"),
         QStringLiteral("5: Unable to create <%1>").arg(File("no/such/x.png"))},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(Validate(kPictureCard + c.Block + QStringLiteral("IMAGE=1,bad.png,0,0,0.2,0.2\n")))
            << c.Message.toStdString();
        EXPECT_TRUE(log.History().contains(c.Message)) << c.Message.toStdString() << "\n" << Log().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(File("bad.png")));
}

// A name the script writes goes where it says, as every writer's does,
// also out of the deck's folder.
TEST_F(EncodedPicture, NamesWrittenInTheScriptGoWhereTheyAreWritten)
{
    const QDir above = QFileInfo(folder.path()).dir();
    const struct {
        QString Written;
        QString Lands;
    } cases[] = {
        {QStringLiteral("../above.png"), above.filePath(QStringLiteral("above.png"))},
        {QStringLiteral("..\\above2.png"), above.filePath(QStringLiteral("above2.png"))},
        {elsewhere.filePath(QStringLiteral("abs.png")), elsewhere.filePath(QStringLiteral("abs.png"))},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_TRUE(Validate(kPictureCard + QStringLiteral("IMAGEENC=%1\nAAAA\nENDIMAGEENC\n").arg(c.Written)))
            << c.Written.toStdString() << "\n" << Log().toStdString();
        EXPECT_EQ(ReadTestFile(c.Lands), QByteArray(3, '\0')) << c.Lands.toStdString();
        QFile::remove(c.Lands);
    }
}

TEST_F(EncodedPicture, DamagedPictureDataIsReportedWhereItIsDrawn)
{
    const QByteArray good = Png(QuarterPicture(40, 30));
    QByteArray brokenData = good;
    for (qsizetype i = good.size() / 2; i < good.size() / 2 + 16; ++i)
        brokenData[i] = char(brokenData[i] ^ 0x5A);
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"text, no picture", QByteArray("this is no picture at all")},
        {"PNG cut short", good.left(60)},
        {"PNG with damaged data", brokenData},
        {"PNG signature only", good.left(8)},
        {"an empty block", QByteArray()},
    };
    for (const auto& c : cases) {
        const QString head = kPictureCard + Block(QStringLiteral("damaged.png"), c.Bytes);
        const QStringList built = Build(head + QStringLiteral("IMAGE=1,damaged.png,0.1,0.1,0.8,0.6\n"));
        EXPECT_EQ(ReadTestFile(File("damaged.png")), c.Bytes) << c.Name;
        EXPECT_TRUE(built.contains(QStringLiteral("%1: Image corrupted <%2>").arg(NextLine(head)).arg(File("damaged.png"))))
            << c.Name << "\n" << built.join('\n').toStdString();
        EXPECT_TRUE(Near(50, 40, 0xFFFFFF)) << c.Name;
        EXPECT_EQ(deck.CardStore.CardCount(), 1) << c.Name;
    }
}

TEST_F(EncodedPicture, ANameNoBlockDefinesIsAMissingFile)
{
    const QString head = kPictureCard + Block(QStringLiteral("defined.png"), Png(Filled(10, 10, qRgb(255, 0, 0))));
    const QStringList built = Build(head + QStringLiteral("IMAGE=1,undefined.png,0.5,0.5,0.2,0.2\n"
                                                          "IMAGE=1,defined.png,0,0,0.2,0.2\n"));
    EXPECT_TRUE(built.contains(QStringLiteral("%1: Missing image file <undefined.png>").arg(NextLine(head))))
        << built.join('\n').toStdString();
    EXPECT_TRUE(Near(60, 60, 0xFFFFFF));
    EXPECT_TRUE(Near(10, 10, 0xFF0000));
}

} // namespace
