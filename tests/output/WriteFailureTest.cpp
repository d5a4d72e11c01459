// Every writer of the program against a full disk and a read-only folder:
// it reports failure with the file's name and the system's reason, keeps
// the previous file byte for byte and leaves no temporary file. And card
// pictures are not synced one by one, while settings and documents are.
#include "deck/TDeck.h"
#include "engine/BuildSupport.h"
#include "images/EncodedImages.h"
#include "images/PngBridge.h"
#include "labels/XlsxWriter.h"
#include "output/AnimatedGif.h"
#include "output/CardImageFiles.h"
#include "output/PdfExport.h"
#include "output/TPageReport.h"
#include "output/TtsExport.h"
#include "platform/BmpFile.h"
#include "platform/ExifData.h"
#include "platform/FileHelpers.h"
#include "platform/GifFile.h"
#include "platform/JpegFile.h"
#include "platform/ParallelJobs.h"
#include "platform/PngFile.h"
#include "platform/TIniFile.h"
#include "platform/TiffFile.h"
#include "platform/ZipHelpers.h"
#include "support/TestSupport.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <functional>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every fdatasync of the test program, Qt's included, is counted here
// before it goes to the system.
namespace {
// Atomic, so syncs made from several threads at once are all counted.
std::atomic<int> g_dataSyncs{0};
} // namespace

// A definition in the program is found before the one in the C library, so calls from inside the
// Qt libraries land here as well. That needs C linkage and outside visibility, which is why the
// unnamed namespace is closed above and opened again below.
extern "C" int fdatasync(int fd)
{
    ++g_dataSyncs;
    // Goes straight to the kernel, because calling fdatasync by name would enter this function
    // again. On failure syscall returns -1 and sets errno, as callers of fdatasync expect.
    return int(::syscall(SYS_fdatasync, fd));
}

namespace {

// The full-disk test needs output longer than its 1024 bytes, so the picture has to stay large in
// the compressed formats too. A plain coloured one could fit under the limit, and the write would
// succeed.
QImage Noise()
{
    return NoisePicture(96);
}

// Gives the EXIF case a real JPEG to start from, because that writer changes an existing picture
// and could not work on the word "old".
QByteArray JpegBytes()
{
    QByteArray bytes;
    TJpegOptions options;
    options.Quality = 95;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteJpeg(Noise(), buffer, options);
    return bytes;
}

using TWriter = std::function<bool(const QString& file, QString& error)>;

// Write returns true on success and otherwise leaves the reason in error. File is the bare name
// used in the folder under test and also a text the error must contain. Old is written beforehand
// and must be found unchanged after a failure.
struct TWriterCase {
    const char* Name;
    const char* File;
    TWriter Write;
    // The previous file, when the writer reads it first (a JPEG for EXIF).
    QByteArray Old = "old";
};

class WriteFailures : public BuildRun {
protected:
    // The script draws nothing, so the stored cards are replaced by noise, which gives the writers
    // of the whole deck enough to write. The same noise goes as a BMP into source.bin, the input
    // of the zip and copy cases.
    void SetUp() override
    {
        Build(QStringLiteral("CARDS=3\nCARDSIZE=2,2\nDPI=96\nBORDER=NONE\nPAGE=21,29.7,PORTRAIT,HV,#FFFFFF\n"));
        for (int card = 1; card <= 3; ++card)
            deck.CardStore.StoreCard(card, Noise());
        QBuffer noise;
        noise.open(QIODevice::WriteOnly);
        Noise().save(&noise, "BMP");
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("source.bin")), noise.data()));
    }

    // The lambdas run after this function has returned, so they hold the picture, the text and the
    // source path by value. Those that capture this use the fixture's deck and must not outlive
    // it.
    std::vector<TWriterCase> Writers()
    {
        const QImage noise = Noise();
        // 6000 letters take 6000 bytes or more, far over the limit of 1024.
        const QString text(6000, u't');
        const QString source = folder.filePath(QStringLiteral("source.bin"));
        return {
            {"text file (LOG, script, SAVELABEL)", "log.txt",
             [text](const QString& file, QString& error) { return WriteTextFile(file, text, &error); }},
            {"settings file", "Quillor.ini",
             [text](const QString& file, QString& error) {
                 TIniFile ini(file);
                 ini.WriteString(QStringLiteral("main"), QStringLiteral("notes"), text);
                 return ini.UpdateFile(&error);
             }},
            {"PNG", "card.png",
             [noise](const QString& file, QString& error) { return WritePng(noise, file, TPngOptions(), &error); }},
            {"JPEG", "card.jpg",
             [noise](const QString& file, QString& error) {
                 TJpegOptions options;
                 options.Dpi = 300;
                 options.ColorSpace = TJpegColorSpace::Cmyk;
                 return WriteJpeg(noise, file, options, &error);
             }},
            {"JPEG of the standard codec", "alt.jpg",
             [noise](const QString& file, QString& error) { return SaveJpegDpi(noise, file, 300, &error); }},
            {"BMP", "card.bmp", [noise](const QString& file, QString& error) { return WriteBmp(noise, file, 300, &error); }},
            {"GIF", "card.gif",
             [noise](const QString& file, QString& error) { return WriteGif(noise, file, std::nullopt, &error); }},
            {"TIFF", "card.tif",
             [noise](const QString& file, QString& error) { return SaveTiff(noise, file, false, 300, &error); }},
            {"TIFF of pages", "pages.tif",
             [noise](const QString& file, QString& error) {
                 TTiffPages pages(file, true, 300, 2);
                 // Each step runs only if the one before succeeded, so error keeps the reason of
                 // the first that failed.
                 return pages.AddPage(noise, &error) && pages.AddPage(noise, &error) && pages.Close(&error);
             }},
            {"GIF animation", "frames.gif",
             [noise](const QString& file, QString& error) {
                 TGifAnimation animation(file, 0);
                 const bool added = animation.AddFrame(noise, 10) && animation.AddFrame(noise.mirrored(), 10);
                 // AddFrame hands back no text, so Close has to run even after a failed frame to
                 // fill in error. With the operands swapped, a failed frame would skip it.
                 return animation.Close(&error) && added;
             }},
            {"zip archive", "cards.zip",
             [source](const QString& file, QString& error) { return ZipFiles({source}, file, &error); }},
            {"EXIF resolution", "photo.jpg",
             [](const QString& file, QString& error) { return WriteExifDpi(file, 300, 300, &error); }, JpegBytes()},
            {"copy", "copy.bin",
             [source](const QString& file, QString& error) { return CopyFileOverwrite(source, file, &error); }},
            {"card store table", "store.qls",
             [this](const QString& file, QString& error) { return deck.CardStore.SaveTableToFile(file, &error); }},
            {"packed card store (STORESAVE)", "deck.qls",
             [this](const QString& file, QString& error) { return deck.SaveStore(file, true, &error); }},
            {"workbook", "labels.xlsx",
             [text](const QString& file, QString& error) {
                 TXlsxSheet sheet;
                 sheet.Name = QStringLiteral("S");
                 for (int row = 0; row < 50; ++row)
                     sheet.Rows << QList<TXlsxCell>{XlsxCellOf(text.left(100) + QString::number(row))};
                 return WriteXlsx(file, {sheet}, &error);
             }},
            {"animated GIF of the deck (SAVEGIFA)", "deck.gif",
             [this](const QString& file, QString& error) {
                 return SaveAnimatedGif(deck, file, TAnimatedGifOptions(), &error);
             }},
            {"PDF of the deck (SAVEPDF, /CREATEPDF)", "deck.pdf",
             [this](const QString& file, QString& error) {
                 const TPageReport report(deck);
                 return ExportPdf(report, file, TPdfOptions(), &error);
             }},
            {"card file BMP", "c.bmp",
             [noise](const QString& file, QString& error) {
                 return WriteCardImage(noise, file, TImageType::Bmp, 300, &error);
             }},
            {"card file JPEG", "c.jpg",
             [noise](const QString& file, QString& error) {
                 return WriteCardImage(noise, file, TImageType::Jpg, 300, &error);
             }},
            {"card file PNG", "c.png",
             [noise](const QString& file, QString& error) {
                 return WriteCardImage(noise, file, TImageType::Png, 300, &error);
             }},
            {"card file TIFF CMYK", "c.tiff",
             [noise](const QString& file, QString& error) {
                 return WriteCardImage(noise, file, TImageType::TiffCmyk, 300, &error);
             }},
            {"picture of an IMAGEENC block", "enc.png",
             [noise](const QString& file, QString& error) {
                 QByteArray png;
                 QBuffer buffer(&png);
                 buffer.open(QIODevice::WriteOnly);
                 noise.save(&buffer, "PNG");
                 return DecodeBase64LinesToFile(file, {QString::fromLatin1(png.toBase64())}, &error);
             }},
            {"PNG of a 32-bit bitmap", "bridge.png",
             [noise](const QString& file, QString& error) {
                 return SaveBitmap32AsPng(noise, false, 0, file, 6, 0, &error);
             }},
            {"Tabletop Simulator save file (/EXPORTTTS)", "save.json",
             [this](const QString& file, QString& error) {
                 TTtsDeck tts;
                 tts.Name = QStringLiteral("cards");
                 for (int card = 1; card <= 12; ++card) {
                     tts.Fronts.push_back({QStringLiteral("file:///cards/card%1.png").arg(card), card, 13});
                     tts.Backs << QStringLiteral("file:///cards/card13.png");
                 }
                 bool added = false;
                 int guid = kTtsFirstGuid;
                 // This exporter returns its error text and reports success through added. The row
                 // has its own previous file, a save file with an empty object list, in place of
                 // "old".
                 error = ExportTtsDeck(tts, file, file, deck.Run.Random, guid, &added);
                 return added;
             },
             "{\"ObjectStates\": []}"},
        };
    }

    // Runs every writer over a previous file in a folder of its own, in a
    // child limited as asked, and checks what it left.
    void RunTable(qint64 fileSizeLimit, bool readOnlyFolder, const char* reason)
    {
        for (const TWriterCase& c : Writers()) {
            const QString sub = folder.filePath(QStringLiteral("case"));
            // Starts from an empty folder, so a file left behind by one writer is not held against
            // the next.
            QDir(sub).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(sub));
            const QString file = sub + QLatin1Char('/') + QLatin1String(c.File);
            // The previous file has to be in place before the folder loses its write permission.
            // Mode 0555 still lets a writer enter the folder and read the old file, but not
            // create, rename or delete anything in it.
            ASSERT_TRUE(WriteTestFile(file, c.Old));
            ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
            ::chmod(QFile::encodeName(sub).constData(), readOnlyFolder ? 0555 : 0755);
            // The writer runs in a child process, so the size limit does not touch the test
            // program, which still has files to write and results to check.
            const TChildResult child = RunInChild(
                [&](QString& text) {
                    // Must have a name: an unnamed object would be destroyed again before the
                    // writer starts.
                    const TSerialParts serial;
                    return c.Write(file, text);
                },
                fileSizeLimit, readOnlyFolder);
            ::chmod(QFile::encodeName(sub).constData(), 0755);
            // The folder is writable again before the first check, because a failed ASSERT leaves
            // the function at once and a read-only folder could not be emptied afterwards.
            ASSERT_TRUE(child.Ran) << c.Name;
            EXPECT_FALSE(child.Result) << c.Name;
            // Every writer hands back why it failed, naming the file.
            EXPECT_TRUE(child.Text.contains(QLatin1String(reason))) << c.Name << ": " << child.Text.toStdString();
            EXPECT_TRUE(child.Text.contains(QLatin1String(c.File))) << c.Name << ": " << child.Text.toStdString();
            EXPECT_EQ(ReadTestFile(file), c.Old) << c.Name;
            // Hidden entries are listed too, so a temporary file whose name begins with a dot is
            // also found.
            EXPECT_EQ(QDir(sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QLatin1String(c.File)})
                << c.Name;
        }
    }
};

TEST_F(WriteFailures, EveryWriterOnAFullDiskKeepsThePreviousFile)
{
    // A limit on the file size takes the place of a full disk: a write beyond 1024 bytes fails
    // with EFBIG, whose system text is the one expected here.
    RunTable(1024, false, "File too large");
}

TEST_F(WriteFailures, EveryWriterInAReadOnlyFolderKeepsThePreviousFile)
{
    RunTable(0, true, "Permission denied");
}

TEST_F(WriteFailures, EveryWriterWritesWhereItMay)
{
    // The same table unhindered: each writes its file, so the failures
    // above are the limits' doing.
    for (const TWriterCase& c : Writers()) {
        const QString file = folder.filePath(QLatin1String(c.File));
        ASSERT_TRUE(WriteTestFile(file, c.Old));
        QString error;
        const TSerialParts serial;
        EXPECT_TRUE(c.Write(file, error)) << c.Name << ": " << error.toStdString();
        // Returning true is not enough: the content must have changed. For the EXIF case that
        // means the JPEG itself was altered.
        EXPECT_NE(ReadTestFile(file), c.Old) << c.Name;
    }
}

TEST_F(WriteFailures, CardPicturesAndSettingsAreNotSyncedScriptsAre)
{
    // The counter runs on through all tests of the program and through SetUp, so only differences
    // from this point mean anything.
    const int before = g_dataSyncs;
    Build(QStringLiteral("CARDS=12\nCARDSIZE=2,2\nDPI=96\nBORDER=NONE\nSAVE=1-12,\"card{§}.png\"\n"
                         "SAVE=1-12,\"card{§}.jpg\"\nSAVE=1-12,\"card{§}.bmp\"\n"));
    // A count of zero would prove nothing if the pictures had not been written.
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("card12.bmp"))));
    TCardImageOptions options;
    options.OutputFolder = folder.filePath(QStringLiteral("out"));
    EXPECT_EQ(SaveCardImageFiles(deck, log, options).Written.size(), 12);
    EXPECT_EQ(g_dataSyncs - before, 0);
    TIniFile ini(folder.filePath(QStringLiteral("Quillor.ini")));
    ini.WriteString(QStringLiteral("main"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.UpdateFile());
    // Written at the end of every run: no wait for the disk there either.
    EXPECT_EQ(g_dataSyncs - before, 0);
    ASSERT_TRUE(WriteTextFile(folder.filePath(QStringLiteral("deck.qlr")), QStringLiteral("CARDS=1\n")));
    // Exactly one sync for one text file. This also shows that the counting function is really
    // reached, without which the zeros above would pass for the wrong reason.
    EXPECT_EQ(g_dataSyncs - before, 1);
}

} // namespace
