// Card image files: each type written with its resolution, PNG
// transparency, the names of the files, the animated GIF and the batch
// files.
#include "engine/BuildSupport.h"
#include "output/AnimatedGif.h"
#include "output/BatchFiles.h"
#include "output/CardImageFiles.h"
#include "platform/ParallelJobs.h"
#include "support/TestSupport.h"
#include "toolkit/Sequence.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <optional>

namespace {

// 12 cards of 20 x 28 cm at 10 DPI, one a page, the pages alternating red
// and blue.
const QString kImageFilesDeck = QStringLiteral("CARDS=12\nCARDSIZE=20,28\nDPI=10\nBORDER=NONE\n"
                                     "PAGE=21,29.7,PORTRAIT,HV,#FF0000|#0000FF\n");

// Each test starts from a freshly built deck and its own log. Most go through Save, which writes
// below out/ in the fixture's folder, and then compare the names or the bytes of the files
// reported in Written.
class CardImages : public BuildRun {
protected:
    void SetUp() override { Build(kImageFilesDeck); }
    // Without a name this is the out/ folder itself. It only forms the path and makes no folder,
    // so a test that writes there by other means has to make it first.
    QString Out(const QString& name = QString()) const { return folder.filePath(QStringLiteral("out/") + name); }
    // The options are taken by value: the default folder filled in here does not reach the caller,
    // who can go on changing the same options for the next call.
    TCardImageResult Save(TCardImageOptions options)
    {
        // With a Target the folder stays empty, because the target's own path has to supply it.
        if (options.OutputFolder.isEmpty() && options.Target.isEmpty())
            options.OutputFolder = Out();
        return SaveCardImageFiles(deck, log, options);
    }
    // Folders are dropped, so sub/ok.png is listed as ok.png. Tests that care where a file lands
    // compare Written or look for the file itself.
    QStringList Names(const TCardImageResult& result) const
    {
        QStringList names;
        for (const QString& file : result.Written)
            names << QFileInfo(file).fileName();
        return names;
    }
};

TEST_F(CardImages, EachTypeCarriesTheCardsSizeAndResolution)
{
    const struct {
        TImageType Type;
        const char* Name;
        // False for GIF, whose format has no field for dots per inch or metre.
        bool Resolution;
    } cases[] = {{TImageType::Bmp, "deck_01.bmp", true},   {TImageType::Jpg, "deck_01.jpg", true},
                 {TImageType::Png, "deck_01.png", true},   {TImageType::Gif, "deck_01.gif", false},
                 {TImageType::TiffRgb, "deck_01.tiff", true}, {TImageType::TiffCmyk, "deck_01.tiff", true}};
    for (const auto& c : cases) {
        TCardImageOptions options;
        options.Type = c.Type;
        const TCardImageResult result = Save(options);
        ASSERT_EQ(result.Written.size(), 12) << c.Name;
        EXPECT_TRUE(result.Failed.isEmpty());
        const QImage image(Out(QLatin1String(c.Name)));
        ASSERT_FALSE(image.isNull()) << c.Name;
        // 20 cm at 10 DPI is 20 / 2.54 * 10 = 78.7, rounded to 79 pixels; 28 cm gives 110.2,
        // rounded to 110.
        EXPECT_EQ(image.size(), QSize(79, 110)) << c.Name;
        if (c.Resolution) {
            // 10 DPI is 10 / 0.0254 = 393.7 dots per metre. The margin of 1 admits a type that
            // rounds the figure down or keeps it in another unit.
            EXPECT_NEAR(image.dotsPerMeterX(), 394, 1) << c.Name;
            EXPECT_NEAR(image.dotsPerMeterY(), 394, 1) << c.Name;
        }
        // Card 1 is red, card 2 blue, whatever the type.
        const QColor first = image.pixelColor(40, 60);
        // Limits rather than exact values, since JPG is lossy and a CMYK file has to be converted
        // back to RGB.
        EXPECT_GT(first.red(), 240) << c.Name;
        EXPECT_LT(first.blue(), 15) << c.Name;
        const QColor second = QImage(Out(QString::fromLatin1(c.Name).replace(QLatin1String("01"), QLatin1String("02")))).pixelColor(40, 60);
        EXPECT_GT(second.blue(), 240) << c.Name;
        // Written through a private temporary file, yet readable by others.
        EXPECT_TRUE(QFileInfo(Out(QLatin1String(c.Name))).permissions().testFlag(QFileDevice::ReadOther)) << c.Name;
        // Names repeat between cases: both TIFF types write deck_01.tiff. Without clearing the
        // folder, a file left by the RGB case could pass for the CMYK one.
        QDir(Out()).removeRecursively();
    }
}

TEST_F(CardImages, SaveImagesAndSaveWriteTheSameFile)
{
    // The output action and a SAVE of the whole card go through the same
    // writers: the same bytes, so the same pixels and resolution.
    const struct {
        TImageType Type;
        const char* Transparency;
        const char* Extension;
        bool Cmyk;
    } cases[] = {{TImageType::Bmp, "", ".bmp", false},           {TImageType::Jpg, "", ".jpg", false},
                 {TImageType::Png, "", ".png", false},           {TImageType::Png, "#FF0000", ".png", false},
                 {TImageType::Gif, "", ".gif", false},           {TImageType::TiffRgb, "", ".tiff", false},
                 {TImageType::TiffCmyk, "", ".tiff", true}};
    for (const auto& c : cases) {
        const std::string what = std::string(c.Extension) + " " + c.Transparency;
        TCardImageOptions options;
        options.Type = c.Type;
        options.PngTransparency = QLatin1String(c.Transparency);
        // The start is left empty and so means card 1; ending at 1 gives a single file to compare.
        options.EndText = QStringLiteral("1");
        ASSERT_EQ(Save(options).Written.size(), 1) << what;

        TSaveRequest request;
        request.FileName = Out(QStringLiteral("save/card") + QLatin1String(c.Extension));
        // The resolution is stored in most of these types, so the request needs the script's own
        // DPI for the bytes to agree.
        request.Dpi = deck.Script().Dpi;
        // The request names its type by the file's extension, and .tiff stands for two types; this
        // flag tells them apart.
        request.Flags.Cmyk = c.Cmyk;
        // The action takes the transparency as text and the request takes it parsed, so this
        // comparison also covers the two ways in.
        request.Transparency = ParseTransparencyItems(QLatin1String(c.Transparency));
        const TSaveResult saved = SaveCardImage(deck.CardStore.Card(1), request);
        ASSERT_TRUE(saved.Written) << what << ": " << saved.Error.toStdString();

        const QByteArray action = ReadTestFile(Out(QStringLiteral("deck_01") + QLatin1String(c.Extension)));
        // Two files that could not be read would both be empty and compare equal, hence this check
        // before the comparison.
        ASSERT_FALSE(action.isEmpty()) << what;
        EXPECT_EQ(action, ReadTestFile(saved.File)) << what;
        const QImage picture(saved.File);
        EXPECT_EQ(picture.size(), QSize(79, 110)) << what;
        // True only for the case with a colour, #FF0000, which is the whole of card 1. An entry
        // without alpha digits means alpha 0, so the middle pixel must be fully transparent.
        if (*c.Transparency) {
            EXPECT_EQ(qAlpha(picture.pixel(40, 60)), 0) << what << ": the red card made transparent";
        }
        QDir(Out()).removeRecursively();
    }
}

TEST_F(CardImages, NamesByCardNumberOrPositionWithTheirPadding)
{
    TCardImageOptions options;
    options.StartText = QStringLiteral("5");
    options.EndText = QStringLiteral("7");
    // Numbering by card: the files carry 05 to 07, the cards' own numbers.
    EXPECT_EQ(Names(Save(options)), QStringList({"deck_05.png", "deck_06.png", "deck_07.png"}));
    // The range stays 5 to 7, but the number is now the position in it, so card 5 becomes 01. Two
    // digits are kept although only three files are written. Each further save gets its own
    // folder.
    options.NumberByCount = true;
    options.Separator = QStringLiteral("-");
    options.OutputFolder = Out(QStringLiteral("count"));
    EXPECT_EQ(Names(Save(options)), QStringList({"deck-01.png", "deck-02.png", "deck-03.png"}));
    options.PadNumbers = false;
    options.OutputFolder = Out(QStringLiteral("plain"));
    EXPECT_EQ(Names(Save(options)), QStringList({"deck-1.png", "deck-2.png", "deck-3.png"}));
}

TEST_F(CardImages, ATargetFileGivesTheFolderAndTheStartOfTheNames)
{
    TCardImageOptions options;
    options.Target = Out(QStringLiteral("cards.png"));
    // No end is given, so the range runs to the deck's last card. Starting at 12 of 12 leaves one
    // file.
    options.StartText = QStringLiteral("12");
    const TCardImageResult result = Save(options);
    EXPECT_EQ(result.Written, QStringList({Out(QStringLiteral("cards_12.png"))}));
}

TEST_F(CardImages, ANameLabelNamesTheFilesAndStaysInTheFolder)
{
    // One value for each of cards 1 to 4. The third climbs out of the output folder and must be
    // refused; the fourth goes down into a folder that does not exist yet and must be made.
    deck.Run.SetLabelValue(QStringLiteral("[FILE]"), QStringLiteral("alpha|beta|../escape|sub/ok"));
    TCardImageOptions options;
    // The label is found from its bare name in lower case, without the brackets it is stored
    // under.
    options.NameLabel = QStringLiteral("file");
    options.EndText = QStringLiteral("4");
    const TCardImageResult result = Save(options);
    EXPECT_EQ(Names(result), QStringList({"alpha.png", "beta.png", "ok.png"}));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("sub/ok.png"))));
    // A refused name is reported as the label gave it, with the extension added, not as a full
    // path.
    EXPECT_EQ(result.Failed, QStringList({"../escape.png"}));
    // This is where out/../escape.png would have ended up.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("escape.png"))));
    // A label that does not exist: the usual names.
    options.NameLabel = QStringLiteral("NONE");
    options.OutputFolder = Out(QStringLiteral("usual"));
    EXPECT_EQ(Names(Save(options)).first(), QStringLiteral("deck_01.png"));
}

// A card of many colours, taller than one deflate part of a PNG: the
// queue's threads and the writer's parts have work to share.
QImage CardImagesBusyCard(int num)
{
    QImage card(32, 260, QImage::Format_RGB32);
    // The start depends on the card's number alone, so every run draws the same picture and the
    // cards differ from one another.
    quint32 state = 2654435761u * quint32(num);
    for (int y = 0; y < card.height(); ++y) {
        for (int x = 0; x < card.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, so the series is the same on
            // every platform.
            state = state * 1664525u + 1013904223u;
            // Shifting by 28 leaves the top four bits, a noise of 0 to 15.
            const int noise = int(state >> 28);
            // The mask keeps each channel in a byte by wrapping: in row 259 with noise 15, green
            // is 274 & 0xFF = 18.
            card.setPixel(x, y, qRgb((x * 2 + num * 40 + noise) & 0xFF, (y + noise) & 0xFF, (x + y + num) & 0xFF));
        }
    }
    return card;
}

TEST_F(CardImages, QueuedFilesHoldTheSameBytesAsFilesWrittenOneByOneOnOneOrManyThreads)
{
    constexpr int kCards = 3;
    // The drawn cards take the place of built cards 1 to 3; the later saves end at card 3 and so
    // use no others.
    for (int num = 1; num <= kCards; ++num)
        ASSERT_TRUE(deck.CardStore.StoreCard(num, CardImagesBusyCard(num)));
    const struct {
        TImageType Type;
        const char* Transparency;
    } cases[] = {{TImageType::Bmp, ""}, {TImageType::Jpg, ""},     {TImageType::Png, ""},
                 {TImageType::Png, "#80FFFFFF#00000000030G"},     {TImageType::Gif, ""},
                 {TImageType::TiffRgb, ""}, {TImageType::TiffCmyk, ""}};
    int run = 0;
    for (const bool oneThread : {false, true}) {
        for (const auto& c : cases) {
            const std::string what = ImageTypeExtension(c.Type).toStdString() + " " + c.Transparency
                + (oneThread ? ", one thread" : ", many threads");
            // The object lives until the end of this pass, so in the one-thread passes the files
            // written alone below are made under it as well.
            std::optional<TSerialParts> serial;
            if (oneThread)
                serial.emplace();
            TCardImageOptions options;
            options.Type = c.Type;
            options.PngTransparency = QLatin1String(c.Transparency);
            // A folder for each pass, queued1 to queued14 (two thread settings times seven cases),
            // since the PNG and TIFF cases would otherwise share names.
            options.OutputFolder = Out(QStringLiteral("queued%1").arg(++run));
            options.EndText = QString::number(kCards);
            const TCardImageResult result = Save(options);
            ASSERT_EQ(result.Written.size(), kCards) << what;
            EXPECT_TRUE(result.Failed.isEmpty()) << what;
            // Parsed from the same text the action was given, so that the lone writer works with
            // the same entries.
            const QList<TTransparencyItem> transparency = ParsePngTransparency(deck.Run, options.PngTransparency);
            for (int num = 1; num <= kCards; ++num) {
                // Reported in card order, each the same bytes as the card
                // written alone.
                const QString file = result.Written[num - 1];
                EXPECT_EQ(QFileInfo(file).fileName(),
                          QStringLiteral("deck_%1").arg(num, 2, 10, QLatin1Char('0')) + ImageTypeExtension(c.Type))
                    << what;
                // One file is used again for each card, so it has to be read back before the next
                // card replaces it.
                const QString alone = Out(QStringLiteral("alone") + ImageTypeExtension(c.Type));
                QString error;
                ASSERT_TRUE(WriteCardImage(deck.CardStore.Card(num), alone, c.Type, deck.Script().Dpi, &error,
                                           transparency))
                    << what << ": " << error.toStdString();
                const QByteArray expected = ReadTestFile(alone);
                ASSERT_FALSE(expected.isEmpty()) << what;
                EXPECT_EQ(ReadTestFile(file), expected) << what << ", card " << num;
            }
        }
    }
}

TEST_F(CardImages, FailuresAreReportedInCardOrderAmongTheFilesWritten)
{
    // Card 1's file cannot be written (a folder stands there), card 2's
    // name leaves the folder, card 4's folder cannot be made (a file stands
    // there); cards 3 and 5 are written.
    deck.Run.SetLabelValue(QStringLiteral("[FILE]"), QStringLiteral("blocked|../escape|ok|file/four|five"));
    // Making this folder also makes out/ itself, in which the next line puts its file.
    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("blocked.png"))));
    ASSERT_TRUE(WriteTestFile(Out(QStringLiteral("file")), "not a folder"));
    TCardImageOptions options;
    options.NameLabel = QStringLiteral("file");
    options.EndText = QStringLiteral("5");
    // The build has already logged lines of its own; only those after this point belong to the
    // save.
    const qsizetype before = log.History().size();
    const TCardImageResult result = Save(options);
    EXPECT_EQ(result.Written, QStringList({Out(QStringLiteral("ok.png")), Out(QStringLiteral("five.png"))}));
    ASSERT_EQ(result.Failed.size(), 3);
    // A file that could not be written is reported with its full path, while the name refused for
    // leaving the folder stays as the label gave it.
    EXPECT_EQ(result.Failed[0], Out(QStringLiteral("blocked.png")));
    EXPECT_EQ(result.Failed[1], QStringLiteral("../escape.png"));
    EXPECT_EQ(result.Failed[2], Out(QStringLiteral("file/four.png")));
    ASSERT_EQ(result.Errors.size(), 3);
    EXPECT_TRUE(result.Errors[0].contains(QStringLiteral("blocked.png"))) << result.Errors[0].toStdString();
    EXPECT_TRUE(result.Errors[1].contains(QStringLiteral("escape"))) << result.Errors[1].toStdString();
    EXPECT_TRUE(result.Errors[2].contains(QStringLiteral("file"))) << result.Errors[2].toStdString();
    // The log: the three failures in card order, between the first and the
    // last line.
    const QStringList lines = log.History().mid(before);
    // At least five: an opening line, three failures and the closing line. The last four are then
    // compared exactly, which also shows that nothing was logged between the failures.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(lines.size() - 4), result.Errors + QStringList({QStringLiteral("Saving done")}));
}

TEST_F(CardImages, ALabelNamesEachCardAsThePickOfItsSequenceAtTheCounter)
{
    // Twelve cards: values cycle, quotes, blanks, braces and nested segments
    // give the same names as picking the sequence card by card.
    const struct {
        // The literals with control characters are split after \x01 because a hex escape takes in
        // all hex digits that follow: written together, \x01 and 1 would become one character. The
        // last value has thirteen parts, one more than there are cards.
        const char* Value;
        const char* First; // card 1's name
    } cases[] = {
        {"a|b|c", "a"},
        {"single", "single"},
        {"\"x y|z w\"", "x y"},
        {"p{1}|q{2}|r", "p{1}"},
        {"card \x01" "1|2|3\x02 of \x01" "x|y\x02", "card 1 of x"},
        {"one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen", "one"},
    };
    int run = 0;
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.Value);
        deck.Run.SetLabelValue(QStringLiteral("[FILE]"), value);
        TCardImageOptions options;
        options.NameLabel = QStringLiteral("file");
        for (const bool byCount : {false, true}) {
            options.NumberByCount = byCount;
            // Starting at card 4 sets card number and position apart, so a name picked by the
            // wrong one would show.
            options.StartText = byCount ? QStringLiteral("4") : QString();
            options.OutputFolder = Out(QStringLiteral("names%1").arg(++run));
            const TCardImageResult result = Save(options);
            QStringList expected;
            const int first = byCount ? 4 : 1;
            for (int num = first; num <= 12; ++num) {
                // By count, card 4 has counter 1 and card 12 has counter 9; otherwise the counter
                // is the card's number.
                const int counter = byCount ? num - first + 1 : num;
                // Picking straight from the sequence gives the reference, one full pick for each
                // card.
                expected << PickSeqValue(QString(), value, counter, true) + QStringLiteral(".png");
            }
            // Names repeat when the label has fewer values than cards: the
            // later card's file replaces the earlier one.
            EXPECT_EQ(Names(result), expected) << c.Value;
            // A literal expectation, in case the save and the direct pick agree on a wrong name.
            // It holds in both passes because the first file's counter is 1 in each.
            EXPECT_EQ(Names(result).value(0), QString::fromUtf8(c.First) + QStringLiteral(".png")) << c.Value;
        }
    }
}

TEST_F(CardImages, ALongNameLabelIsSplitOnceNotOncePerCard)
{
    QStringList values;
    for (int i = 1; i <= 200; ++i)
        values << QStringLiteral("n%1").arg(i);
    deck.Run.SetLabelValue(QStringLiteral("[FILE]"), values.join(QLatin1Char('|')));
    TCardImageOptions options;
    options.NameLabel = QStringLiteral("file");
    // The count keeps running, so only the difference matters. It is taken after the label is set,
    // to leave out work done there.
    const qint64 before = SequenceValuesSplit();
    EXPECT_EQ(Save(options).Written.size(), 12);
    // Splitting the 200 values once for each of the 12 cards would add 2400; a single split stays
    // within 200.
    EXPECT_LE(SequenceValuesSplit() - before, 200);
}

TEST_F(CardImages, PngTransparencyEntries)
{
    struct TEntry {
        TColor Color = 0;
        int Alpha = 0;
        int Tolerance = 0;
        bool Gradual = false;
    };
    // Eight hex digits begin with the alpha, then three decimal digits give the tolerance and G
    // makes it gradual. Unreadable alpha or tolerance counts as 0, an entry too short, like #12,
    // is skipped, and text that does not begin with # gives no entries. TColor has red in its
    // lowest byte, so #FF0000 is expected as 0x0000FF.
    const struct {
        const char* Spec;
        std::vector<TEntry> Expected;
    } cases[] = {
        {"#FFFFFF", {{0xFFFFFF, 0, 0, false}}},
        {"#80FFFFFF", {{0xFFFFFF, 0x80, 0, false}}},
        {"#00FFFFFF010G", {{0xFFFFFF, 0, 10, true}}},
        {"#00FFFFFF010", {{0xFFFFFF, 0, 10, false}}},
        {"#ZZ0000FFabc", {{0xFF0000, 0, 0, false}}},
        {"#FF0000#12#0000FF", {{0x0000FF, 0, 0, false}, {0xFF0000, 0, 0, false}}},
        {"FFFFFF", {}},
        {"x#000000", {}},
    };
    for (const auto& c : cases) {
        const QList<TTransparencyItem> entries = ParsePngTransparency(deck.Run, QLatin1String(c.Spec));
        // An assertion, because the loop below indexes entries by the expected count.
        ASSERT_EQ(size_t(entries.size()), c.Expected.size()) << c.Spec;
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            const TTransparencyItem& entry = entries[qsizetype(i)];
            // The entry holds red in the high byte as Qt does; MakeColor puts it in the order of
            // the table.
            EXPECT_EQ(MakeColor(qRed(entry.Colour), qGreen(entry.Colour), qBlue(entry.Colour)), c.Expected[i].Color)
                << c.Spec;
            EXPECT_EQ(entry.Alpha, c.Expected[i].Alpha) << c.Spec;
            EXPECT_EQ(entry.Likeness, c.Expected[i].Tolerance) << c.Spec;
            EXPECT_EQ(entry.Graded, c.Expected[i].Gradual) << c.Spec;
        }
    }
}

TEST_F(CardImages, PngTransparencyMakesColoursTransparent)
{
    // White, almost white, black and red: an exact match, one 5 steps away in each channel, and
    // two far outside any tolerance used here.
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(250, 250, 250));
    picture.setPixel(2, 0, qRgb(0, 0, 0));
    picture.setPixel(3, 0, qRgb(255, 0, 0));
    const auto apply = [&](const QString& spec) {
        // ApplyTransparency changes the image it is given, so each call works on a copy and starts
        // from the opaque picture.
        QImage copy = picture;
        ApplyTransparency(copy, ParsePngTransparency(deck.Run, spec));
        return copy;
    };
    // With no tolerance even 250,250,250 stays opaque.
    const QImage exact = apply(QStringLiteral("#FFFFFF"));
    EXPECT_EQ(qAlpha(exact.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(exact.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(exact.pixel(3, 0)), 255);
    const QImage half = apply(QStringLiteral("#80FFFFFF"));
    EXPECT_EQ(qAlpha(half.pixel(0, 0)), 0x80);
    // Tolerance 10 takes in the pixel 5 steps from white. Being gradual, it must leave that pixel
    // partly transparent, neither 0 nor 255, while black is untouched.
    const QImage graded = apply(QStringLiteral("#00FFFFFF010G"));
    EXPECT_EQ(qAlpha(graded.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(graded.pixel(1, 0)), 0);
    EXPECT_LT(qAlpha(graded.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(graded.pixel(2, 0)), 255);
    // A later entry overrides an earlier one.
    const QImage later = apply(QStringLiteral("#FFFFFF#40FFFFFF"));
    EXPECT_EQ(qAlpha(later.pixel(0, 0)), 0x40);
}

TEST_F(CardImages, TheAnimatedGifHoldsEveryCardOfTheRangeAsAFrame)
{
    // Cards 3 to 7, both ends included, make the five frames expected below.
    deck.SetRangeStart(3);
    deck.SetRangeEnd(7);
    TAnimatedGifOptions options;
    options.DelayMs = 250;
    const QString file = Out(QStringLiteral("deck.gif"));
    // The folder is made first, as no card files have been saved here to create it.
    QDir().mkpath(Out());
    ASSERT_TRUE(SaveAnimatedGif(deck, file, options));
    QImageReader reader(file);
    EXPECT_EQ(reader.imageCount(), 5);
    // Qt reports -1 for an animation that repeats without end.
    EXPECT_EQ(reader.loopCount(), -1);
    const QImage first = reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 250);
    EXPECT_EQ(first.size(), QSize(79, 110));
    // Card 3 is red, card 4 blue.
    EXPECT_EQ(first.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    // Each read moves on one frame, so this is card 4. The mask drops the alpha byte and leaves
    // the colour alone to be compared.
    EXPECT_EQ(reader.read().pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(CardImages, SaveGifaPutsARelativeNameInTheScriptsFolder)
{
    // The process's current folder is never the script's: a relative name
    // is taken against the script's folder, its missing folders made.
    for (const char* name : {"deck.gif", "gifs/all.gif"}) {
        // The whole deck is built again for each name, now with the save as its last line; Build
        // returns the log that is searched below.
        const QStringList lines = Build(kImageFilesDeck + QStringLiteral("SAVEGIFA=%1\n").arg(QLatin1String(name)));
        const QString file = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(lines.contains("...<" + file + "> saved.")) << lines.join('\n').toStdString();
        // The script sets no range, so all 12 cards become frames.
        EXPECT_EQ(QImageReader(file).imageCount(), 12) << name;
    }
}

TEST(BatchFiles, EveryArgumentIsQuotedSoNoNameRunsACommand)
{
    QTemporaryDir folder;
    // The "program" records its arguments one per line.
    const QString recorder = folder.filePath(QStringLiteral("record.sh"));
    // The output is appended, so the runs for both scripts collect in one args.txt. It is placed
    // beside the recorder by way of $0, whatever the current folder.
    ASSERT_TRUE(WriteTestFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n"));
    // The batch file starts the recorder as a program, which needs the execute permission.
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The name holds a single quote, blanks, a semicolon and both forms of command substitution,
    // each of which means something to the shell unless quoted.
    const QString odd = folder.filePath(QStringLiteral("it's $(touch pwned) `touch pwned2`; a.qlr"));
    const QString plain = folder.filePath(QStringLiteral("b.qlr"));
    ASSERT_TRUE(WriteTestFile(odd, "CARDS=1\n"));
    // Only the first script exists on disk, yet both get a line. The first flag selects /CREATEPDF
    // with /NOPDFDIAG in place of /EXEC, the second the trailing & that sends a line to the
    // background.
    const QString batch = WriteBatchFile(recorder, {odd, plain}, true, false);
    // The batch file takes the folder and base name of the first script, with .sh in place of
    // .qlr.
    ASSERT_EQ(batch, folder.filePath(QStringLiteral("it's $(touch pwned) `touch pwned2`; a.sh")));
    EXPECT_TRUE(QFileInfo(batch).isExecutable());
    QProcess shell;
    // A touch run out of the file name would leave its file in the current folder, so that is set
    // to the place checked below.
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"), {batch});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("pwned2"))));
    // Three arguments for each of two scripts, six lines in all. The odd name on a single line
    // shows it arrived as one argument, unchanged.
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(folder.filePath(QStringLiteral("args.txt")))),
              odd + QStringLiteral("\n/CREATEPDF\n/NOPDFDIAG\n") + plain + QStringLiteral("\n/CREATEPDF\n/NOPDFDIAG\n"));
}

TEST(BatchFiles, LinesRunInTheBackgroundWhenAsynchronous)
{
    EXPECT_EQ(BatchFileText(QStringLiteral("/opt/q"), {QStringLiteral("/d/a.qlr")}, false, true),
              QStringLiteral("#!/bin/sh\n'/opt/q' '/d/a.qlr' '/EXEC' &\n"));
    // With no scripts there is nothing to name the batch file after, and the result is an empty
    // path.
    EXPECT_TRUE(WriteBatchFile(QStringLiteral("/opt/q"), {}, false, false).isEmpty());
}

} // namespace
