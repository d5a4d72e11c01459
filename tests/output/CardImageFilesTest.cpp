// Card image files: each type written with its resolution, PNG
// transparency, the names of the files, the animated GIF and the batch
// files.
#include "engine/BuildSupport.h"
#include "output/AnimatedGif.h"
#include "output/BatchFiles.h"
#include "output/CardImageFiles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

namespace {

// 12 cards of 20 x 28 cm at 10 DPI, one a page, the pages alternating red
// and blue.
const QString kImageFilesDeck = QStringLiteral("CARDS=12\nCARDSIZE=20,28\nDPI=10\nBORDER=NONE\n"
                                     "PAGE=21,29.7,PORTRAIT,HV,#FF0000|#0000FF\n");

class CardImages : public BuildRun {
protected:
    void SetUp() override { Build(kImageFilesDeck); }
    QString Out(const QString& name = QString()) const { return folder.filePath(QStringLiteral("out/") + name); }
    TCardImageResult Save(TCardImageOptions options)
    {
        if (options.OutputFolder.isEmpty() && options.Target.isEmpty())
            options.OutputFolder = Out();
        return SaveCardImageFiles(deck, log, options);
    }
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
        EXPECT_EQ(image.size(), QSize(79, 110)) << c.Name;
        if (c.Resolution) {
            EXPECT_NEAR(image.dotsPerMeterX(), 394, 1) << c.Name;
            EXPECT_NEAR(image.dotsPerMeterY(), 394, 1) << c.Name;
        }
        // Card 1 is red, card 2 blue, whatever the type.
        const QColor first = image.pixelColor(40, 60);
        EXPECT_GT(first.red(), 240) << c.Name;
        EXPECT_LT(first.blue(), 15) << c.Name;
        const QColor second = QImage(Out(QString::fromLatin1(c.Name).replace(QLatin1String("01"), QLatin1String("02")))).pixelColor(40, 60);
        EXPECT_GT(second.blue(), 240) << c.Name;
        // Written through a private temporary file, yet readable by others.
        EXPECT_TRUE(QFileInfo(Out(QLatin1String(c.Name))).permissions().testFlag(QFileDevice::ReadOther)) << c.Name;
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
        options.EndText = QStringLiteral("1");
        ASSERT_EQ(Save(options).Written.size(), 1) << what;

        TSaveRequest request;
        request.FileName = Out(QStringLiteral("save/card") + QLatin1String(c.Extension));
        request.Dpi = deck.Script().Dpi;
        request.Flags.Cmyk = c.Cmyk;
        request.Transparency = ParseTransparencyItems(QLatin1String(c.Transparency));
        const TSaveResult saved = SaveCardImage(deck.CardStore.Card(1), request);
        ASSERT_TRUE(saved.Written) << what << ": " << saved.Error.toStdString();

        const QByteArray action = ReadTestFile(Out(QStringLiteral("deck_01") + QLatin1String(c.Extension)));
        ASSERT_FALSE(action.isEmpty()) << what;
        EXPECT_EQ(action, ReadTestFile(saved.File)) << what;
        const QImage picture(saved.File);
        EXPECT_EQ(picture.size(), QSize(79, 110)) << what;
        if (*c.Transparency)
            EXPECT_EQ(qAlpha(picture.pixel(40, 60)), 0) << what << ": the red card made transparent";
        QDir(Out()).removeRecursively();
    }
}

TEST_F(CardImages, NamesByCardNumberOrPositionWithTheirPadding)
{
    TCardImageOptions options;
    options.StartText = QStringLiteral("5");
    options.EndText = QStringLiteral("7");
    EXPECT_EQ(Names(Save(options)), QStringList({"deck_05.png", "deck_06.png", "deck_07.png"}));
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
    options.StartText = QStringLiteral("12");
    const TCardImageResult result = Save(options);
    EXPECT_EQ(result.Written, QStringList({Out(QStringLiteral("cards_12.png"))}));
}

TEST_F(CardImages, ANameLabelNamesTheFilesAndStaysInTheFolder)
{
    deck.Run.SetLabelValue(QStringLiteral("[FILE]"), QStringLiteral("alpha|beta|../escape|sub/ok"));
    TCardImageOptions options;
    options.NameLabel = QStringLiteral("file");
    options.EndText = QStringLiteral("4");
    const TCardImageResult result = Save(options);
    EXPECT_EQ(Names(result), QStringList({"alpha.png", "beta.png", "ok.png"}));
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("sub/ok.png"))));
    EXPECT_EQ(result.Failed, QStringList({"../escape.png"}));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("escape.png"))));
    // A label that does not exist: the usual names.
    options.NameLabel = QStringLiteral("NONE");
    options.OutputFolder = Out(QStringLiteral("usual"));
    EXPECT_EQ(Names(Save(options)).first(), QStringLiteral("deck_01.png"));
}

TEST_F(CardImages, PngTransparencyEntries)
{
    struct TEntry {
        TColor Color = 0;
        int Alpha = 0;
        int Tolerance = 0;
        bool Gradual = false;
    };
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
        ASSERT_EQ(size_t(entries.size()), c.Expected.size()) << c.Spec;
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            const TTransparencyItem& entry = entries[qsizetype(i)];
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
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(250, 250, 250));
    picture.setPixel(2, 0, qRgb(0, 0, 0));
    picture.setPixel(3, 0, qRgb(255, 0, 0));
    const auto apply = [&](const QString& spec) {
        QImage copy = picture;
        ApplyTransparency(copy, ParsePngTransparency(deck.Run, spec));
        return copy;
    };
    const QImage exact = apply(QStringLiteral("#FFFFFF"));
    EXPECT_EQ(qAlpha(exact.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(exact.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(exact.pixel(3, 0)), 255);
    const QImage half = apply(QStringLiteral("#80FFFFFF"));
    EXPECT_EQ(qAlpha(half.pixel(0, 0)), 0x80);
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
    deck.SetRangeStart(3);
    deck.SetRangeEnd(7);
    TAnimatedGifOptions options;
    options.DelayMs = 250;
    const QString file = Out(QStringLiteral("deck.gif"));
    QDir().mkpath(Out());
    ASSERT_TRUE(SaveAnimatedGif(deck, file, options));
    QImageReader reader(file);
    EXPECT_EQ(reader.imageCount(), 5);
    EXPECT_EQ(reader.loopCount(), -1);
    const QImage first = reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 250);
    EXPECT_EQ(first.size(), QSize(79, 110));
    // Card 3 is red, card 4 blue.
    EXPECT_EQ(first.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(reader.read().pixel(10, 10) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(CardImages, SaveGifaPutsARelativeNameInTheScriptsFolder)
{
    // The process's current folder is never the script's: a relative name
    // is taken against the script's folder, its missing folders made.
    for (const char* name : {"deck.gif", "gifs/all.gif"}) {
        const QStringList lines = Build(kImageFilesDeck + QStringLiteral("SAVEGIFA=%1\n").arg(QLatin1String(name)));
        const QString file = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(lines.contains("...<" + file + "> saved.")) << lines.join('\n').toStdString();
        EXPECT_EQ(QImageReader(file).imageCount(), 12) << name;
    }
}

TEST(BatchFiles, EveryArgumentIsQuotedSoNoNameRunsACommand)
{
    QTemporaryDir folder;
    // The "program" records its arguments one per line.
    const QString recorder = folder.filePath(QStringLiteral("record.sh"));
    ASSERT_TRUE(WriteTestFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n"));
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString odd = folder.filePath(QStringLiteral("it's $(touch pwned) `touch pwned2`; a.qlr"));
    const QString plain = folder.filePath(QStringLiteral("b.qlr"));
    ASSERT_TRUE(WriteTestFile(odd, "CARDS=1\n"));
    const QString batch = WriteBatchFile(recorder, {odd, plain}, true, false);
    ASSERT_EQ(batch, folder.filePath(QStringLiteral("it's $(touch pwned) `touch pwned2`; a.sh")));
    EXPECT_TRUE(QFileInfo(batch).isExecutable());
    QProcess shell;
    shell.setWorkingDirectory(folder.path());
    shell.start(QStringLiteral("/bin/sh"), {batch});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("pwned2"))));
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(folder.filePath(QStringLiteral("args.txt")))),
              odd + QStringLiteral("\n/CREATEPDF\n/NOPDFDIAG\n") + plain + QStringLiteral("\n/CREATEPDF\n/NOPDFDIAG\n"));
}

TEST(BatchFiles, LinesRunInTheBackgroundWhenAsynchronous)
{
    EXPECT_EQ(BatchFileText(QStringLiteral("/opt/q"), {QStringLiteral("/d/a.qlr")}, false, true),
              QStringLiteral("#!/bin/sh\n'/opt/q' '/d/a.qlr' '/EXEC' &\n"));
    EXPECT_TRUE(WriteBatchFile(QStringLiteral("/opt/q"), {}, false, false).isEmpty());
}

} // namespace
