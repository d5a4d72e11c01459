// The program run as a user runs it: `quillor deck.qlr /CREATEPNG /HIDE` and
// the other switches, the exit status and its message, overrides, THREADS
// and QUILLOR, and that no run leaves a process behind.
#include "e2e/QuillorProcess.h"
#include "labels/XlsxWriter.h"
#include "platform/Sanitizers.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three cards of 20 x 28 cm at 10 DPI, one a page: red, green, blue.
const char* const kDeck = "CARDS=3\nCARDSIZE=20,28\nDPI=10\nBORDER=NONE\n"
                          "PAGE=21,29.7,PORTRAIT,HV,#FF0000|#00FF00|#0000FF\n";

// Fixture for the tests below. googletest builds a new object for each test, so every test has its
// own temporary folder holding its scripts, outputs and program copies. That folder's unique path
// also appears in the command lines of the processes a test starts, which is how the destructor
// finds one that outlived its run.
class ProgramRun : public ::testing::Test {
protected:
    // The folder "tmp" has to be there before the first run; several tests look into it afterwards
    // for working files that should have been removed.
    ProgramRun() { QDir(folder.path()).mkpath(QStringLiteral("tmp")); }

    // The body runs before the member folder is destroyed, so the path searched for is still the
    // one the runs were given. The check is an EXPECT because googletest's ASSERT macros return
    // from the function and cannot be used in a destructor.
    ~ProgramRun() override
    {
        // No run leaves a process behind.
        EXPECT_TRUE(ProcessesInFolder().isEmpty()) << ProcessesInFolder().join(QLatin1Char('\n')).toStdString();
    }

    // An empty name gives the folder itself, which Files(QString()) relies on to list the top
    // level.
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Writes the text and hands back the full path, ready to be passed as an argument. It also
    // serves for save files, lists and settings, and loops call it again under one name to put the
    // next case's text in place. A failed write is an EXPECT, since ASSERT needs a function
    // returning void.
    QString Script(const QString& name, const QByteArray& text) const
    {
        EXPECT_TRUE(WriteTestFile(Path(name), text));
        return Path(name);
    }

    // A copy of the program whose settings keep the cards in files of the
    // folder's "store".
    void KeepCardsOnDisk(TRunLimits& limits)
    {
        // The ASSERT macros below leave only this helper, not the test that called it. Callers
        // therefore check HasFatalFailure() afterwards and return, or they would go on with limits
        // that are only half set.
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("store")));
        limits.Program = ProgramIn(Path(QStringLiteral("program")));
        ASSERT_FALSE(limits.Program.isEmpty());
        // The settings file goes beside the copied program, not beside the installed one, so the
        // changed store affects only runs that are given these limits.
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("program/Quillor.ini")),
                                  "[main]\ndbtype=0\ndbpath=" + Path(QStringLiteral("store")).toUtf8() + "\n"));
    }

    // Runs the program in the folder, its temporary folder inside it.
    TRun Quillor(const QStringList& arguments) { return RunQuillor(folder.path(), arguments); }

    // Running processes whose command line names this test's folder.
    QStringList ProcessesInFolder() const
    {
        // Walks /proc, where each running process has a directory named by its number, and
        // compares command lines with the folder's path. Where there is no /proc the walk finds
        // nothing and the list is empty.
        QStringList found;
        const QByteArray marker = folder.path().toUtf8();
        QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (proc.hasNext()) {
            const QString dir = proc.next();
            bool number = false;
            // /proc also holds directories such as "sys" and "bus". Only names that read as a
            // number are processes; toInt reports that through its second result.
            QFileInfo(dir).fileName().toInt(&number);
            if (!number)
                continue;
            // The kernel separates the arguments in cmdline with NUL bytes. The search works on
            // the raw bytes, and the NULs become spaces only for the text shown when the check
            // fails.
            QByteArray line = ReadTestFile(dir + QStringLiteral("/cmdline"));
            const QByteArray status = ReadTestFile(dir + QStringLiteral("/stat"));
            // In stat the state letter follows the command name in parentheses, as in "1234
            // (quillor) Z 1". Z marks a process that has already ended and only waits for its
            // parent to collect it, so it does not count as left behind.
            if (line.contains(marker) && !status.contains(") Z "))
                found << QString::fromUtf8(line.replace('\0', ' '));
        }
        return found;
    }

    // Names only, sorted, without folders, so a test can compare the whole result with an expected
    // list and an extra file fails as surely as a lacking one. A folder that does not exist gives
    // an empty list.
    QStringList Files(const QString& sub) const { return QDir(Path(sub)).entryList(QDir::Files, QDir::Name); }

    // Removed with everything in it when the fixture is destroyed, so tests need no cleaning up of
    // their own.
    QTemporaryDir folder;
};

// Libraries that only some scripts need are opened when first needed: a
// start, which every child of a THREADS build makes anew, loads none of them.
TEST_F(ProgramRun, AStartLoadsNoneOfTheLibrariesOnlySomeScriptsNeed)
{
    // With LD_TRACE_LOADED_OBJECTS set, the dynamic loader prints the libraries it would load,
    // indirect ones included, and ends without running the program; ldd works the same way. The
    // variable is added to the current environment so that the usual library search paths still
    // apply.
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(QUILLOR_EXE), QStringList());
    ASSERT_TRUE(loader.waitForFinished(60000));
    const QString loaded = QString::fromUtf8(loader.readAllStandardOutput());
    // Guards the loop below, which only checks that names are absent: an empty listing would pass
    // all of it. A library the program certainly links must be seen first.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core"))) << loaded.toStdString();
    // Most names stop before the version number, so the check holds for whichever version is
    // installed, and "libquillor_" covers every library whose name begins so.
    for (const char* lazy : {"librsvg-2.", "libpq.", "libcairo.", "libqpdf.", "libgnutls.", "libQt6Pdf.",
                             "libQt6Network.", "liborcus-", "libixion-", "libfreexl.", "libsqlite3.", "liblitehtml.",
                             "libgumbo.", "libtiff.", "libLerc.", "libquillor_"})
        EXPECT_FALSE(loaded.contains(QLatin1String(lazy))) << lazy;
}

// The program's modules (PDF files, PDF pictures, workbooks, HTML layout)
// each open in the program when a script needs them, and do their work there.
TEST_F(ProgramRun, TheModulesOpenWhenAScriptNeedsThem)
{
    {
        // The inner block makes the file complete before the program reads it: the painter is
        // destroyed first and ends the page, then the writer. At the writer's default 1200 DPI,
        // 20000 units are about 42 cm, more than an A4 page in either direction, so the red
        // reaches past the edges.
        QPdfWriter pdf(Path(QStringLiteral("red.pdf")));
        QPainter painter(&pdf);
        painter.fillRect(QRect(0, 0, 20000, 20000), Qt::red);
    }
    // One column with the heading NAME and one row below it; the script reads it through LINK and
    // uses it as [NAME].
    const TXlsxSheet sheet{QStringLiteral("Cards"),
                           {{{QStringLiteral("NAME"), false, false}}, {{QStringLiteral("Goblin"), false, false}}}};
    ASSERT_TRUE(WriteXlsx(Path(QStringLiteral("cards.xlsx")), {sheet}));
    // Each module gets its own line to work on: LINK the workbook, PDFPAGES and IMAGE the PDF made
    // above, HTMLTEXT the HTML layout, and SAVEPDF the writing of a PDF. SAVE keeps the card as a
    // picture whose pixels can be checked.
    const QString script = Script(QStringLiteral("deck.qlr"), "LINK=cards.xlsx\nCARDSIZE=6,8\nDPI=20\nBORDER=NONE\n"
                                                              "[PAGES]={PDFPAGES(red.pdf)}\n"
                                                              "IMAGE=1,red.pdf,0,0,6,8\n"
                                                              "TEXT=1,\"[NAME] [PAGES]\",0,0,6,2\n"
                                                              "HTMLTEXT=1,\"<p>x</p>\",0,3,6,2,#0000FF,0,A\n"
                                                              "SAVE=1,\"card.png\"\nSAVEPDF=\"deck.pdf\"\n");
    const TRun run = Quillor({script, QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_FALSE(run.Errors.contains(QStringLiteral("cannot be"))) << run.Errors.toStdString();
    const QImage card(Path(QStringLiteral("card.png")));
    ASSERT_FALSE(card.isNull());
    // The text box ends 2 cm down and the HTML box 5 cm down, while this pixel lies near the
    // bottom of the 8 cm card. Only the PDF picture covers it, so red shows that the page was
    // really drawn.
    EXPECT_EQ(card.pixelColor(card.width() / 2, card.height() - 2), QColor(Qt::red));
    // The HTML box's back colour, 4 cm down.
    EXPECT_EQ(card.pixelColor(2, 31), QColor(Qt::blue));
    QFile pdf(Path(QStringLiteral("deck.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// Runs one deck through each output switch and checks the exact list of files, then their content:
// size, resolution and colour for pictures, the signature and the PDF/A mark for PDF files.
TEST_F(ProgramRun, EveryCreateSwitchWritesItsFiles)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kDeck);
    // Picture tells whether the files can be loaded as images. Resolution is false for GIF, a
    // format with no field for dots per inch, so there is nothing to compare after loading.
    const struct {
        const char* Switch;
        QStringList Files;
        bool Picture;
        bool Resolution;
    } cases[] = {
        {"/CREATEPNG", {"deck_1.png", "deck_2.png", "deck_3.png"}, true, true},
        {"/CREATEBMP", {"deck_1.bmp", "deck_2.bmp", "deck_3.bmp"}, true, true},
        {"/CREATEJPG", {"deck_1.jpg", "deck_2.jpg", "deck_3.jpg"}, true, true},
        {"/CREATEGIF", {"deck_1.gif", "deck_2.gif", "deck_3.gif"}, true, false},
        {"/CREATETIF", {"deck_1.tiff", "deck_2.tiff", "deck_3.tiff"}, true, true},
        {"/CREATETIFCMYK", {"deck_1.tiff", "deck_2.tiff", "deck_3.tiff"}, true, true},
        {"/CREATEPDF", {"deck.pdf"}, false, false},
        {"/CREATEPDFA", {"deck.pdf"}, false, false},
    };
    for (const auto& c : cases) {
        // Each switch writes to a folder of its own, for example "outcreatepng". CREATETIF and
        // CREATETIFCMYK use the same file names, as do CREATEPDF and CREATEPDFA, so in a shared
        // folder a switch that wrote nothing could pass on the files of the one before.
        const QString out = QStringLiteral("out") + QString::fromLatin1(c.Switch).mid(1).toLower();
        const TRun run = Quillor({script, QLatin1String(c.Switch), "/OUTPUT=" + Path(out) + "/", "/HIDE"});
        ASSERT_EQ(run.Status, 0) << c.Switch << ": " << run.Errors.toStdString();
        EXPECT_EQ(Files(out), c.Files) << c.Switch;
        if (!c.Picture) {
            const QByteArray pdf = ReadTestFile(Path(out) + QStringLiteral("/deck.pdf"));
            EXPECT_TRUE(pdf.startsWith("%PDF-")) << c.Switch;
            // "pdfaid" is the prefix under which a PDF/A file declares its conformance in its
            // metadata. Comparing the two truth values checks both directions: the mark must be in
            // the PDF/A file and must not be in the plain one.
            EXPECT_EQ(pdf.contains("pdfaid"), QLatin1String(c.Switch) == QLatin1String("/CREATEPDFA")) << c.Switch;
            continue;
        }
        // The page colours of kDeck in card order. The values carry no alpha, which does no harm
        // because QColor::fromRgb takes every colour as opaque.
        const QRgb colours[] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
        for (int k = 0; k < 3; ++k) {
            const QImage card(Path(out) + QLatin1Char('/') + c.Files[k]);
            ASSERT_FALSE(card.isNull()) << c.Switch;
            // 20 cm at 10 DPI are 20 / 2.54 * 10 = 78.7 pixels and 28 cm are 110.2, rounded to 79
            // and 110.
            EXPECT_EQ(card.size(), QSize(79, 110)) << c.Switch;
            if (c.Resolution) {
                // 10 dots per inch are 10 / 0.0254 = 393.7 dots per metre. The tolerance of 1
                // accepts the value whether it was rounded or cut.
                EXPECT_NEAR(card.dotsPerMeterX(), 394, 1) << c.Switch;
            }
            const QColor pixel = card.pixelColor(40, 50);
            const QColor expected = QColor::fromRgb(colours[k]);
            // The tolerance of 8 a channel leaves room for JPEG compression and for the way to
            // CMYK and back, while red, green and blue stay far apart. A card written under the
            // wrong number would still fail.
            EXPECT_NEAR(pixel.red(), expected.red(), 8) << c.Switch << " card " << k + 1;
            EXPECT_NEAR(pixel.green(), expected.green(), 8) << c.Switch << " card " << k + 1;
            EXPECT_NEAR(pixel.blue(), expected.blue(), 8) << c.Switch << " card " << k + 1;
        }
    }
}

// CREATEGIFA puts the deck into one file named after the script, without a card number, where
// CREATEGIF writes a file a card. The number of frames shows that all three cards are in it.
TEST_F(ProgramRun, TheAnimatedGifHoldsEveryCard)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kDeck);
    const TRun run = Quillor({script, "/CREATEGIFA", "/HIDE"});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    QImageReader reader(Path(QStringLiteral("deck.gif")));
    EXPECT_EQ(reader.imageCount(), 3);
    EXPECT_EQ(reader.read().size(), QSize(79, 110));
}

TEST_F(ProgramRun, AMissingOrInvalidScriptEndsWithStatusOneAndAMessage)
{
    // The IF has no line that closes it, so validation refuses the script before a card is built.
    // The list test further down uses the same text for its bad script.
    const QString invalid = Script(QStringLiteral("bad.qlr"), "CARDS=2\nIF=1=1\n");
    const QString valid = Script(QStringLiteral("deck.qlr"), kDeck);
    // The cases cover no script named, a script that is not there, one that does not validate, and
    // two good runs, the last without any output switch. "-hide" also shows that a switch is
    // accepted with a dash and in small letters.
    const struct {
        QStringList Arguments;
        int Status;
        const char* Message;
    } cases[] = {
        {{"/HIDE"}, 1, "No script"},
        {{Path("missing.qlr"), "/CREATEPNG", "/HIDE"}, 1, "No script"},
        {{invalid, "/CREATEPNG", "-hide"}, 1, "Deck not valid"},
        {{valid, "/CREATEPNG", "/HIDE"}, 0, ""},
        {{valid, "/HIDE"}, 0, ""},
    };
    for (const auto& c : cases) {
        const TRun run = Quillor(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << c.Arguments.join(' ').toStdString() << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QLatin1String(c.Message))) << run.Errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("bad_1.png"))));
}

// A script asking for more cards than a deck may hold ends a hidden run at
// once with status 1, naming the line, instead of dying of its allocation.
TEST_F(ProgramRun, ACardCountBeyondTheBoundEndsWithStatusOneAndTheLine)
{
    // The count can be exceeded in two ways: through CARDS itself, or through a DUPLEX range that
    // reaches far past a valid CARDS=1. Both offending lines come second in their scripts, hence
    // the "2:" that opens each message.
    const struct {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"CARDS=1\nDUPLEX=1-1000000000,1-2\n", "2: Too many cards <1000000000>, at most 1000000 are allowed"},
        {"CARDSIZE=1,1\nCARDS=1000000000\n", "2: Too many cards <1000000000>, at most 1000000 are allowed"},
    };
    for (const auto& c : cases) {
        const TRun run = Quillor({Script(QStringLiteral("many.qlr"), c.Script), QStringLiteral("/CREATEPNG"),
                                  QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 1) << c.Script << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QLatin1String(c.Message))) << run.Errors.toStdString();
    }
    EXPECT_TRUE(Files(QString()).filter(QStringLiteral(".png")).isEmpty());
}

// A build that runs out of memory stops with a message and ends a hidden run
// with status 1 instead of dying: the program may allocate 1 GB, and the one
// card of the deck (within every bound) needs 870 MB beside what the program
// itself holds.
TEST_F(ProgramRun, RunningOutOfMemoryEndsWithStatusOneAndSaysSo)
{
#if QUILLOR_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer's allocator ends the process itself when memory runs out; "
                    "this runs in a build without sanitizers";
#else
    TRunLimits limits;
    // 125 cm at 300 DPI are 14764 pixels, and 14764 * 14764 * 4 bytes are about 872 MB. The limit
    // of 1 << 30 bytes is about 1074 MB, so some 200 MB remain for all else the process holds.
    limits.MemoryLimit = qint64(1) << 30;
    const TRun run = RunQuillor(folder.path(),
                                {Script(QStringLiteral("big.qlr"), "CARDS=1\nCARDSIZE=125,125\nDPI=300\n"),
                                 QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")},
                                limits);
    EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Out of memory: the build was stopped"))) << run.Errors.toStdString();
    EXPECT_TRUE(Files(QString()).filter(QStringLiteral(".png")).isEmpty());
#endif
}

// Built with the address checker, a hidden run ends as a program does, so
// that the checker's work at exit (its leak check) runs, whichever compiler
// built it: GCC and clang tell the checker by different macros. Its exit
// statistics, asked for, show that the work ran.
TEST_F(ProgramRun, AHiddenRunBuiltWithTheAddressCheckerEndsThroughItsExitWork)
{
    // Compared before the skip on purpose: if the first macro were 0 in a build that has the
    // checker, the test would otherwise skip and the mismatch would go unseen.
    EXPECT_EQ(QUILLOR_ADDRESS_SANITIZER, QUILLOR_SANITIZED_BUILD);
    if (!QUILLOR_ADDRESS_SANITIZER)
        GTEST_SKIP() << "a build without the address checker ends a hidden run at once";
    TRunLimits limits;
    // detect_leaks turns on the leak check at exit and atexit makes the checker print statistics
    // there. Those lines are what the last check looks for in the error output.
    limits.Environment << QStringLiteral("ASAN_OPTIONS=detect_leaks=1:atexit=1");
    const TRun run = RunQuillor(folder.path(),
                                {Script(QStringLiteral("one.qlr"), "CARDS=1\nCARDSIZE=1,1\nDPI=30\n"),
                                 QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")},
                                limits);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("AddressSanitizer exit stats:"))) << run.Errors.toStdString();
}

// The editor would cut a line at a NUL without a word, and SAVE would
// write under the shortened name: the line is reported instead.
// An expression nested past the evaluator's bound (200 KB of braces, or of
// parentheses inside braces) is refused once, at validation, naming its
// line; the build skips the line and writes the cards.
TEST_F(ProgramRun, AnExpressionNestedTooDeeplyIsRefusedOnceOnItsLine)
{
    // The first expression nests 100000 pairs of braces, the second a single pair of braces around
    // 100000 pairs of parentheses, so both kinds of nesting have to meet the bound. Each is about
    // 200 KB long.
    const QByteArray braces = QByteArray("{").repeated(100000) + "1" + QByteArray("}").repeated(100000);
    const QByteArray parentheses = "{" + QByteArray("(").repeated(100000) + "1" + QByteArray(")").repeated(100000) + "}";
    for (const QByteArray& expression : {braces, parentheses}) {
        const QString script = Script(QStringLiteral("deck.qlr"),
                                      QByteArray(kDeck) + "FONT=Arial,12,,#000000\nTEXT=1-3," + expression + ",1,1,5,5\n");
        const TRun run = Quillor({script, "/CREATEPNG", "/HIDE"});
        // Error texts are cut to 2000 characters here, since a message that quotes the line could
        // otherwise fill the test's output with 200 KB of brackets.
        EXPECT_EQ(run.Status, 0) << run.Errors.left(2000).toStdString();
        EXPECT_EQ(run.Errors.count(QStringLiteral("7: Expression nested too deeply in <TEXT=1-3,{")), 1)
            << run.Errors.left(2000).toStdString();
        EXPECT_EQ(Files(QString()).filter(QStringLiteral(".png")).size(), 3);
    }
}

// A NUL inside a line must be reported with its line number and stop the run, leaving neither a
// card image nor a file saved under the part of the name before it.
TEST_F(ProgramRun, ALineHoldingANulEndsWithStatusOneAndTheLine)
{
    // The length is given because the constructor would otherwise stop at the NUL. It adds up as 8
    // + 13 + 7 bytes for the first three lines, 10 for "SAVE=1,nul", 1 for the NUL and 9 for
    // "rest.png" with its line end: 48. Change the text and this number must change too.
    const TRun run = Quillor({Script(QStringLiteral("nul.qlr"), QByteArray("CARDS=1\nCARDSIZE=1,1\nDPI=30\nSAVE=1,nul\0rest.png\n", 48)),
                              QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
    EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("4: NUL character in line <SAVE=1,nul\\0\\rest.png>")))
        << run.Errors.toStdString();
    // The script is the only file allowed, so a file named just "nul" would fail here.
    EXPECT_EQ(Files(QString()), QStringList{QStringLiteral("nul.qlr")});
}

// A child of a build over several processes keeps its cards in a store of
// its own: with the cards kept on disk, the run given /ID=7 writes the file
// named by that id and leaves the name without it to its parent.
TEST_F(ProgramRun, AChildRunKeepsItsCardsInAStoreNamedByItsId)
{
    TRunLimits limits;
    KeepCardsOnDisk(limits);
    // An ASSERT that failed inside KeepCardsOnDisk ended only that function, so the test has to
    // stop itself.
    if (HasFatalFailure())
        return;
    const TRun run = RunQuillor(folder.path(),
                                {Script(QStringLiteral("child.qlr"), "CARDS=2\nCARDSIZE=1,1\nDPI=30\n"),
                                 QStringLiteral("/ID=7"), QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")},
                                limits);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QStringList stores = QDir(Path(QStringLiteral("store"))).entryList(QDir::Files);
    // Exactly one file: a second one without the id would mean that the child had also opened the
    // store that belongs to its parent.
    ASSERT_EQ(stores.size(), 1) << stores.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ffDeck[0-9]+_7\\.sqlite$")).match(stores.front()).hasMatch())
        << stores.front().toStdString();
}

// With the cards kept on disk, a deck larger than the disk's free space is
// not built: the log says why and the hidden run ends with status 1; a deck
// that fits is built after the same step.
TEST_F(ProgramRun, ADeckLargerThanTheFreeDiskSpaceIsNotBuiltAndTheRunFails)
{
    TRunLimits limits;
    KeepCardsOnDisk(limits);
    if (HasFatalFailure())
        return;
    // Message is a regular expression. Its "." does not match a line end, so the line on free
    // space must be followed directly by the refusal or by the start of the build. A million cards
    // is the highest count a deck may have, so the first script passes that bound and only the
    // disk check can stop it.
    const struct {
        const char* Script;
        int Status;
        const char* Message;
    } cases[] = {
        // 200 terabytes: a million cards of 7087 x 7087 pixels.
        {"CARDS=1000000\nCARDSIZE=30,30\nDPI=600\n", 1,
         "Free disk space: .*\nThere is not enough free space on this disk, try moving the program to another "
         "disk\\.\\.\\.\nBuilding aborted\\.\n"},
        {"CARDS=2\nCARDSIZE=1,1\nDPI=30\n", 0, "Free disk space: .*\nBuilding deck\\.\\.\\.\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunQuillor(folder.path(),
                                    {Script(QStringLiteral("disk.qlr"), c.Script), QStringLiteral("/CREATEPNG"),
                                     QStringLiteral("/HIDE")},
                                    limits);
        EXPECT_EQ(run.Status, c.Status) << c.Script << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QRegularExpression(QLatin1String(c.Message)))) << run.Errors.toStdString();
        // Both cases share the script name and so the image name disk_1.png. The refused deck has
        // to come first, or the file of the built one would already be there.
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("disk_1.png"))), c.Status == 0) << c.Script;
    }
}

// A value that is not a number, or an OVERSAMPLE of 0, must stop the run before any card is
// written, with a message naming the switch.
TEST_F(ProgramRun, ASwitchValueThatDoesNotReadEndsWithStatusOneWritingNothing)
{
    const QString valid = Script(QStringLiteral("deck.qlr"), kDeck);
    for (const char* bad : {"/RANGE=abc", "/DPI=x", "/OVERSAMPLE=0"}) {
        const TRun run = Quillor({valid, QLatin1String(bad), QStringLiteral("/CREATEPNG"), QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 1) << bad << ": " << run.Errors.toStdString();
        // Keeps the switch up to and including its "=": for "/RANGE=abc" the sign is at index 6,
        // so the first 7 characters, "/RANGE=", are looked for in the message.
        const QString name = QLatin1String(bad).left(QLatin1String(bad).indexOf(QLatin1Char('=')) + 1);
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("of the switch ") + name)) << run.Errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("deck_1.png")))) << bad;
    }
}

TEST_F(ProgramRun, LogLinesGoToStandardError)
{
    // {§} stands for the number of the card, so this one line logs "card 1" to "card 3". The loop
    // checks them together with the program's own lines on the start and end of the build.
    const QString script = Script(QStringLiteral("deck.qlr"), QByteArray(kDeck) + "LOG=1-3,\"\",\"card {§}\"\n");
    const TRun run = Quillor({script, "/EXEC", "/HIDE"});
    ASSERT_EQ(run.Status, 0);
    for (const char* line : {"Building deck...", "card 1", "card 3", "Deck built ("})
        EXPECT_TRUE(run.Errors.contains(QLatin1String(line))) << line;
}

// Builds one script twice, as written and with a label and a section overridden on the command
// line, and compares two pixels of the card to see each override by itself.
TEST_F(ProgramRun, OverridesOfLabelsAndSectionsChangeTheCards)
{
    // The black border is set first and the section, when it is on, takes it away again. Pixel
    // (0,0) therefore shows the section: red page with it on, black border with it off. Pixel
    // (10,10) lies inside the border and shows the label [BG], red or green.
    const QString script = Script(QStringLiteral("deck.qlr"), "[BG]=#FF0000\nCARDS=1\nCARDSIZE=2,3\nDPI=30\n"
                                                               "PAGE=21,29.7,PORTRAIT,HV,[BG]\nBORDER=RECTANGLE,#000000\n"
                                                               "SECTION=PLAIN,ON\nBORDER=NONE\nENDSECTION\n");
    ASSERT_EQ(Quillor({script, "/CREATEPNG", "/OUTPUT=" + Path("plain/"), "/HIDE"}).Status, 0);
    ASSERT_EQ(Quillor({script, "/[BG]=#00FF00", "/(PLAIN)=OFF", "/CREATEPNG", "/OUTPUT=" + Path("changed/"), "/HIDE"})
                  .Status,
              0);
    const QImage plain(Path(QStringLiteral("plain/deck_1.png")));
    const QImage changed(Path(QStringLiteral("changed/deck_1.png")));
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    EXPECT_EQ(plain.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(plain.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(changed.pixel(10, 10) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(changed.pixel(0, 0) & 0xFFFFFFu, 0x000000u);
}

TEST_F(ProgramRun, ThreadsBuildTheSamePixelsInChildProcesses)
{
    // Ten cards do not divide evenly among three processes, and five page colours repeat over
    // them, so a card put in the wrong place by the split is likely to show in its colour.
    const QByteArray deck = "CARDS=10\nCARDSIZE=2,3\nDPI=60\nOVERSAMPLE=2\n"
                            "PAGE=4,6,PORTRAIT,HV,#FF0000|#00FF00|#0000FF|#FFFF00|#00FFFF\n"
                            "BORDER=ROUNDED,#102030,0.1\n";
    const QString single = Script(QStringLiteral("one.qlr"), deck + "THREADS=1\n");
    const QString split = Script(QStringLiteral("three.qlr"), deck + "THREADS=3\n");
    const TRun first = Quillor({single, "/CREATEPNG", "/OUTPUT=" + Path("one/"), "/HIDE"});
    const TRun second = Quillor({split, "/CREATEPNG", "/OUTPUT=" + Path("three/"), "/HIDE"});
    ASSERT_EQ(first.Status, 0) << first.Errors.toStdString();
    ASSERT_EQ(second.Status, 0) << second.Errors.toStdString();
    // Without this line the comparison could pass on a run that never split the work.
    EXPECT_TRUE(second.Errors.contains(QStringLiteral("Building with 3 processes...")));
    ASSERT_EQ(Files(QStringLiteral("three")).size(), 10);
    for (int k = 1; k <= 10; ++k) {
        // With ten cards the file numbers have two digits, "_01" to "_10", unlike the single digit
        // of the three-card decks above.
        const QString number = QStringLiteral("_%1.png").arg(k, 2, 10, QLatin1Char('0'));
        const QImage a(Path(QStringLiteral("one/one") + number));
        const QImage b(Path(QStringLiteral("three/three") + number));
        ASSERT_FALSE(a.isNull());
        // Compares the decoded images, not the bytes of the files. The next test compares bytes.
        EXPECT_EQ(a, b) << k;
    }
    // The run's folder with the working lines and the card files is gone.
    EXPECT_TRUE(QDir(Path(QStringLiteral("tmp"))).entryList({QStringLiteral("quillor-*")}, QDir::AllEntries).isEmpty());
}

// Compares files written by SAVE lines in the script, not by an output switch. Both scripts have
// the same name in folders of their own, and their relative "out" folders lie beside them, so
// files can be matched by name.
TEST_F(ProgramRun, ThreadsWriteTheSameSavedFilesAsAPlainRun)
{
    // Nothing reads the cards after these runs: the children hand none back.
    const QByteArray deck = "CARDS=7\nCARDSIZE=2,3\nDPI=60\n"
                            "RECTANGLE=1-7,0.2,0.2,0.4|0.8|1.2|1.6,1,#FF0000|#00FF00|#0000FF\n"
                            "ELLIPSE=1-7,0.3,1.2,1.2,1.2,#204060\n"
                            "SAVE=1-7,\"out/c{\xc2\xa7}.png\"\nSAVE=1-7,\"out/c{\xc2\xa7}.bmp\"\n";
    QDir(folder.path()).mkpath(QStringLiteral("one"));
    QDir(folder.path()).mkpath(QStringLiteral("two"));
    const QString single = Script(QStringLiteral("one/deck.qlr"), deck);
    const QString split = Script(QStringLiteral("two/deck.qlr"), "THREADS=2\n" + deck);
    const TRun first = Quillor({single, "/EXEC", "/HIDE"});
    const TRun second = Quillor({split, "/EXEC", "/HIDE"});
    ASSERT_EQ(first.Status, 0) << first.Errors.toStdString();
    ASSERT_EQ(second.Status, 0) << second.Errors.toStdString();
    EXPECT_TRUE(second.Errors.contains(QStringLiteral("Building with 2 processes...")));
    const QStringList files = Files(QStringLiteral("one/out"));
    // Seven cards, each saved as PNG and as BMP.
    ASSERT_EQ(files.size(), 14);
    EXPECT_EQ(Files(QStringLiteral("two/out")), files);
    for (const QString& name : files) {
        EXPECT_EQ(ReadTestFile(Path(QStringLiteral("two/out/") + name)), ReadTestFile(Path(QStringLiteral("one/out/") + name)))
            << name.toStdString();
    }
}

// The sheets are the parent's, written once from the whole deck: a child
// that hands its cards back writes none of its slice over them.
TEST_F(ProgramRun, ThreadsChildrenLeaveTheSheetsToTheParent)
{
    // This copy of the program is needed for its settings: writelog=1 makes each process write a
    // log beside it, Quillor.log for the parent and 1Quillor.log and 2Quillor.log for the
    // children. The logs show which process wrote the sheets.
    TRunLimits limits;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("program")));
    limits.Program = ProgramIn(Path(QStringLiteral("program")));
    ASSERT_FALSE(limits.Program.isEmpty());
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("program/Quillor.ini")), "[main]\nwritelog=1\n"));
    const QString script = Script(QStringLiteral("deck.qlr"),
                                  "CARDS=4\nCARDSIZE=2,3\nDPI=60\nTHREADS=2\nPAGE=10,10,PORTRAIT\n"
                                  "SAVEPDF=\"sheets.pdf\"\n"
                                  "RECTANGLE=1-4,0.2,0.2,1.6,2.6,#FF0000|#00FF00|#0000FF|#FFFF00\n");
    const TRun run = RunQuillor(folder.path(), {script, "/EXEC", "/HIDE"}, limits);
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Building with 2 processes..."))) << run.Errors.toStdString();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("sheets.pdf"))).isFile());
    const QByteArray parent = ReadTestFile(Path(QStringLiteral("program/Quillor.log")));
    EXPECT_TRUE(parent.contains("Saving PDF...")) << parent.toStdString();
    for (const char* child : {"1Quillor.log", "2Quillor.log"}) {
        const QByteArray log = ReadTestFile(Path(QStringLiteral("program/") + QLatin1String(child)));
        // Shows that the child wrote a log and finished its build. If the log were not there, the
        // next check, which looks for an absent line, would prove nothing.
        EXPECT_TRUE(log.contains("Deck built (")) << child << ": " << log.toStdString();
        EXPECT_FALSE(log.contains("Saving PDF...")) << child << ": " << log.toStdString();
    }
}

// One failed SAVE makes the run end with status 1 but does not stop it: the file for card 3, which
// comes after the blocked one, must still be written.
TEST_F(ProgramRun, ASavedFileThatCannotBeWrittenEndsWithStatusOneAndNamesIt)
{
    // A folder stands where card 2's file would go.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("card2.png")));
    const QString script =
        Script(QStringLiteral("deck.qlr"), "CARDS=3\nCARDSIZE=1,1\nDPI=30\nSAVE=1-3,\"card{\xc2\xa7}.png\"\n");
    const TRun run = Quillor({script, "/EXEC", "/HIDE"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("card2.png"))) << run.Errors.toStdString();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("card3.png"))).isFile());
}

// The counterpart for the output switches: card 2 is blocked, and the cards before and after it
// must be written all the same.
TEST_F(ProgramRun, ACardImageThatCannotBeWrittenEndsWithStatusOneAndTheOthersAreWritten)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kDeck);
    for (const char* option : {"/CREATEPNG", "/CREATEBMP", "/CREATETIF"}) {
        const QString out = QStringLiteral("blocked") + QString::fromLatin1(option).mid(1).toLower();
        // "/CREATE" has 7 characters, so "/CREATEBMP" leaves "bmp". CREATETIF is set apart because
        // its files end in ".tiff".
        const QString extension = QLatin1String(option) == QLatin1String("/CREATETIF")
            ? QStringLiteral(".tiff")
            : QLatin1Char('.') + QString::fromLatin1(option).mid(7).toLower();
        // A folder stands where card 2's file would go.
        ASSERT_TRUE(QDir(Path(out)).mkpath(QStringLiteral("deck_2") + extension));
        const TRun run = Quillor({script, QLatin1String(option), "/OUTPUT=" + Path(out) + "/", "/HIDE"});
        EXPECT_EQ(run.Status, 1) << option << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("deck_2") + extension)) << run.Errors.toStdString();
        EXPECT_TRUE(QFileInfo(Path(out + QStringLiteral("/deck_1") + extension)).isFile()) << option;
        EXPECT_TRUE(QFileInfo(Path(out + QStringLiteral("/deck_3") + extension)).isFile()) << option;
    }
}

// Two scripts start each other. Each names its output folder after itself, so a folder tells which
// script asked for the cards in it. The refused step back to a does not make the run fail.
TEST_F(ProgramRun, QuillorRunsAnotherScriptAndStopsACycle)
{
    Script(QStringLiteral("b.qlr"), QByteArray(kDeck) + "QUILLOR=\"a.qlr\",PNG,\"from-b\"\n");
    const QString a = Script(QStringLiteral("a.qlr"), QByteArray(kDeck) + "QUILLOR=\"b.qlr\",PNG,\"from-a\"\n");
    const TRun run = Quillor({a, "/EXEC", "/HIDE"});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    // a started b, which wrote its cards; b's QUILLOR back to a was refused.
    EXPECT_EQ(Files(QStringLiteral("from-a")), QStringList({"b_1.png", "b_2.png", "b_3.png"}));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("from-b"))));
}

TEST_F(ProgramRun, ALogThatCannotBeWrittenEndsWithStatusOne)
{
    // A plain file stands where the log's folder would have to be, so the log cannot be opened
    // whatever rights the test runs with.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("blocked")), "a file\n"));
    const QString script = Script(QStringLiteral("deck.qlr"), QByteArray(kDeck) + "LOG=1-3,\"blocked/log.txt\",\"x\"\n");
    const TRun run = Quillor({script, "/CREATEPNG", "/HIDE"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("6: Unable to write the LOG file"))) << run.Errors.toStdString();
    EXPECT_TRUE(Files(QString()).filter(QStringLiteral(".png")).isEmpty());
}

// The canvas is written as card number 0, in the script's folder as no OUTPUT is given.
TEST_F(ProgramRun, SaveCanvasWritesTheCanvasBesideTheScript)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kDeck);
    const TRun run = Quillor({script, "/SAVECANVAS", "/HIDE"});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    const QImage canvas(Path(QStringLiteral("deck_0.png")));
    EXPECT_FALSE(canvas.isNull());
    // Only the canvas: no card files.
    EXPECT_EQ(Files(QString()).filter(QStringLiteral(".png")), QStringList({"deck_0.png"}));
}

// Follows a deck from its DECK line into the save file: a backup of the old text, one new object
// with its name, scale and card order, and the card images it refers to. A second run with an
// unusable save file must leave that file as it was.
TEST_F(ProgramRun, ExportTtsPutsTheScriptsDecksIntoTheSaveFile)
{
    const QString script = Script(QStringLiteral("deck.qlr"),
                                  QByteArray(kDeck) + "DECK=1-2,Heroes,#FF0000,1,NU,3\n");
    // The settings the export dialog keeps for the script: two decks' worth
    // of scale.
    Script(QStringLiteral("deck_tabletop.ini"), "[main]\nscale=2\n");
    const QString save = Script(QStringLiteral("game.json"), R"({"ObjectStates": []})");
    const TRun run = Quillor({script, "/EXPORTTTS=" + save, "/HIDE"});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Added deck Heroes in TTS file."))) << run.Errors.toStdString();
    // The backup takes the save file's name with the ending .bak and must hold the text from
    // before the export.
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("game.bak"))), QByteArray(R"({"ObjectStates": []})"));
    const QJsonArray states = QJsonDocument::fromJson(ReadTestFile(save)).object().value("ObjectStates").toArray();
    ASSERT_EQ(states.size(), 1);
    const QJsonObject heroes = states[0].toObject();
    EXPECT_EQ(heroes.value("Nickname").toString(), "Heroes");
    EXPECT_EQ(heroes.value("Transform").toObject().value("scaleX").toDouble(), 2.0);
    // Face up and not shuffled: dealt from the last card.
    EXPECT_EQ(heroes.value("DeckIDs").toArray(), QJsonArray({200, 100}));
    // Entry "1" belongs to the first card of the deck, whose id in the list above is 100; the
    // second card has 200. Its back is card 3, the number that ends the DECK line.
    const QJsonObject first = heroes.value("CustomDeck").toObject().value("1").toObject();
    EXPECT_EQ(first.value("FaceURL").toString(), "file://" + Path(QStringLiteral("card1.png")));
    EXPECT_EQ(first.value("BackURL").toString(), "file://" + Path(QStringLiteral("card3.png")));
    // The cards the save file points at are there, at the deck's size.
    EXPECT_EQ(QImage(Path(QStringLiteral("card1.png"))).size(), QSize(79, 110));
    // Blue is the page colour of the third card, so the back really shows card 3.
    EXPECT_EQ(QImage(Path(QStringLiteral("card3.png"))).pixel(5, 5), qRgb(0, 0, 255));

    // A save file the export cannot use ends the run with status 1.
    const QString broken = Script(QStringLiteral("broken.json"), "{\"SaveName\": 1}");
    // The file is valid JSON but has no ObjectStates array, so reading it succeeds and the export
    // has to find the lack itself.
    const TRun failed = Quillor({script, "/EXPORTTTS=" + broken, "/HIDE"});
    EXPECT_EQ(failed.Status, 1);
    EXPECT_TRUE(failed.Errors.contains(QStringLiteral("Array \"ObjectStates\" not found in TTS file.")))
        << failed.Errors.toStdString();
    EXPECT_EQ(ReadTestFile(broken), QByteArray("{\"SaveName\": 1}"));
}

// A save file that is not there, or that is read-only, ends the run with
// status 1 and a message, and nothing is written: no save file, no backup.
TEST_F(ProgramRun, ExportTtsToAMissingOrReadOnlySaveFileEndsWithStatusOne)
{
    const QString script = Script(QStringLiteral("deck.qlr"), QByteArray(kDeck) + "DECK=1-2,Heroes,#FF0000,1,NU,3\n");
    const QString missing = Path(QStringLiteral("none.json"));
    const TRun notFound = Quillor({script, "/EXPORTTTS=" + missing, "/HIDE"});
    EXPECT_EQ(notFound.Status, 1);
    EXPECT_TRUE(notFound.Errors.contains(QStringLiteral("Tabletop Simulator export failed: TTS file not found.")))
        << notFound.Errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QByteArray original = R"({"ObjectStates": []})";
    const QString save = Script(QStringLiteral("game.json"), original);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(save, readOnly));
    // The time is kept because a rewrite with the same text would pass a comparison of content
    // alone.
    const QDateTime before = QFileInfo(save).lastModified();
    const TRun locked = Quillor({script, "/EXPORTTTS=" + save, "/HIDE"});
    EXPECT_EQ(locked.Status, 1);
    EXPECT_TRUE(locked.Errors.contains(QStringLiteral("Tabletop Simulator export failed: TTS file is read-only.")))
        << locked.Errors.toStdString();
    EXPECT_EQ(ReadTestFile(save), original);
    // The program must not have lifted the write protection to get its work done.
    EXPECT_FALSE(QFileInfo(save).permission(QFileDevice::WriteOwner)) << "still read-only";
    EXPECT_EQ(QFileInfo(save).lastModified(), before);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("game.bak"))));
}

// A deck of more cards than the script has is refused on its line, before
// any export expands it.
TEST_F(ProgramRun, ExportTtsOfADeckPastTheCardsEndsWithStatusOneAndTheLine)
{
    const QString script =
        Script(QStringLiteral("deck.qlr"), QByteArray(kDeck) + "DECK=1-1000000,Heroes,#FF0000,1,NU,3\n");
    const QString save = Script(QStringLiteral("game.json"), R"({"ObjectStates": []})");
    const TRun run = Quillor({script, "/EXPORTTTS=" + save, "/HIDE"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("6: Range <1-1000000> goes past the 3 cards of the deck")))
        << run.Errors.toStdString();
    EXPECT_EQ(ReadTestFile(save), QByteArray(R"({"ObjectStates": []})"));
}

TEST_F(ProgramRun, AListRunsEachScriptItNamesWithTheOutputSwitch)
{
    QDir(folder.path()).mkpath(QStringLiteral("decks"));
    Script(QStringLiteral("decks/one.qlr"), kDeck);
    Script(QStringLiteral("two.qlr"), kDeck);
    const QString list = Script(QStringLiteral("decks/list.txt"), "missing.qlr\none.qlr\n../two.qlr\n");
    // InDecks is the full sorted content of the folder after the run, the list and the script
    // included, so unexpected files are caught too.
    const struct {
        const char* Switch;
        QStringList InDecks;
    } cases[] = {
        {"/CREATEPNG", {"list.txt", "one.qlr", "one_1.png", "one_2.png", "one_3.png"}},
        // One GIF a card, not an animated GIF.
        {"/CREATEGIFA", {"list.txt", "one.qlr", "one_1.gif", "one_2.gif", "one_3.gif"}},
        {"/CREATEPDF", {"list.txt", "one.pdf", "one.qlr"}},
        {"/EXEC", {"list.txt", "one.qlr"}},
    };
    for (const auto& c : cases) {
        const TRun run = Quillor({list, "/LIST", QLatin1String(c.Switch), "/HIDE"});
        ASSERT_EQ(run.Status, 0) << c.Switch << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("List completed ("))) << run.Errors.toStdString();
        EXPECT_EQ(Files(QStringLiteral("decks")), c.InDecks) << c.Switch;
        // Removes what this case wrote for one.qlr, because the next case compares the whole
        // folder again.
        for (const QString& file : Files(QStringLiteral("decks")))
            if (file.startsWith(QLatin1String("one_")) || file == QLatin1String("one.pdf"))
                QFile::remove(Path(QStringLiteral("decks/") + file));
        const QString two = QLatin1String(c.Switch) == QLatin1String("/CREATEPDF") ? "two.pdf" : "two_2.png";
        // The outputs of two.qlr are not removed between cases, so each is looked for only after
        // the switch that writes it.
        if (QLatin1String(c.Switch) == QLatin1String("/CREATEPNG") || QLatin1String(c.Switch) == QLatin1String("/CREATEPDF")) {
            EXPECT_TRUE(QFileInfo::exists(Path(two))) << c.Switch;
        }
    }
}

// A script that is there but does not validate stops the list, where a name without a file is only
// passed over. The closing line is still logged, so the status is what tells the failure.
TEST_F(ProgramRun, AListStopsAtAScriptThatDoesNotBuild)
{
    Script(QStringLiteral("bad.qlr"), "CARDS=2\nIF=1=1\n");
    Script(QStringLiteral("late.qlr"), kDeck);
    const QString list = Script(QStringLiteral("list.txt"), "bad.qlr\nlate.qlr\n");
    const TRun run = Quillor({list, "/LIST", "/CREATEPNG", "/HIDE"});
    EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("List completed ("))) << run.Errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("late_1.png"))));
}

TEST_F(ProgramRun, AutomaticLayoutSwitchesAppendAVisualBlockAndSaveTheScript)
{
    const QByteArray deck = "CARDS=2\nCARDSIZE=2,3\nDPI=20\n[NAME]=Anna|Bob\n[CITY]=Oslo|Rome\n";
    // The last case gives the INV switch first and still expects the MONO colours, which shows
    // that the place on the command line does not decide.
    const struct {
        QStringList Switches;
        const char* Font; // empty: any colours
    } cases[] = {
        {{"/AUTOMONO"}, "FONT=Arial,24,F,#000000,#FFFFFF"},
        {{"/AUTOINV"}, "FONT=Arial,24,F,#FFFFFF,#000000"},
        {{"/AUTOCOLOR"}, ""},
        // Only the first of them counts, tested in the order MONO, COLOR, INV.
        {{"/AUTOINV", "/AUTOMONOX"}, "FONT=Arial,24,F,#000000,#FFFFFF"},
    };
    for (const auto& c : cases) {
        // Written anew for each case, because the run saves its layout into the script and the
        // next case would otherwise start from that longer text.
        const QString script = Script(QStringLiteral("layout.qlr"), deck);
        const TRun run = Quillor(QStringList{script} + c.Switches + QStringList{"/HIDE"});
        ASSERT_EQ(run.Status, 0) << c.Switches.join(' ').toStdString() << ": " << run.Errors.toStdString();
        const QString text = QString::fromUtf8(ReadTestFile(script));
        // The original lines must stay unchanged at the start; the layout is added after them and
        // ends the file with ENDVISUAL.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(deck))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nVISUAL="))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("TEXT=\"1-{(NAME)}\",[NAME],<FRAME_NAME>"))) << text.toStdString();
        EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("ENDVISUAL"))) << text.toStdString();
        if (*c.Font) {
            EXPECT_TRUE(text.contains(QLatin1String(c.Font))) << c.Switches.join(' ').toStdString();
        }
        // The script with its layout still validates and builds.
        EXPECT_EQ(Quillor({script, "/EXEC", "/HIDE"}).Status, 0) << text.toStdString();
    }
}

// With PRINT=COMPARE only the cards that differ from old.qlr are written. When none differ, the
// whole deck is.
TEST_F(ProgramRun, CompareKeepsOnlyTheChangedCardsForTheOutput)
{
    Script(QStringLiteral("old.qlr"), kDeck);
    // Turns the page colour of card 2 from green to yellow and leaves cards 1 and 3 alike, hence
    // the range 2 in the log and the single file new_2.png.
    const QByteArray changed = QByteArray(kDeck).replace("#00FF00", "#FFFF00");
    const struct {
        QByteArray Script;
        QStringList Files;
        const char* Log;
    } cases[] = {
        {changed + "COMPARE=old.qlr\nPRINT=COMPARE\n", {"new_2.png"}, "COMPARE: printing range 2"},
        {QByteArray(kDeck) + "COMPARE=old.qlr\nPRINT=COMPARE\n", {"new_1.png", "new_2.png", "new_3.png"},
         "COMPARE: no difference, printing full deck"},
    };
    for (const auto& c : cases) {
        const QString script = Script(QStringLiteral("new.qlr"), c.Script);
        // Empties the output of the case before, so that the listing holds this run's files alone.
        // In the first pass there is no such folder and nothing happens.
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        const TRun run = Quillor({script, "/CREATEPNG", "/OUTPUT=" + Path("out/"), "/HIDE"});
        ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QLatin1String(c.Log))) << run.Errors.toStdString();
        EXPECT_EQ(Files(QStringLiteral("out")), c.Files);
        // The children's folders and the copy of the script are gone.
        EXPECT_TRUE(Files(QStringLiteral("tmp")).isEmpty()) << Files(QStringLiteral("tmp")).join(' ').toStdString();
        const QStringList folders = QDir(Path(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Matches names made of a 1 or a 2 and 17 more digits, the form of the children's folders;
        // folders with other names do not count.
        EXPECT_TRUE(folders.filter(QRegularExpression(QStringLiteral("^[12][0-9]{17}$"))).isEmpty())
            << folders.join(' ').toStdString();
        // Comparing must leave nothing beside the two scripts, neither working copies nor card
        // images.
        EXPECT_EQ(Files(QString()), QStringList({"new.qlr", "old.qlr"}));
    }
}

} // namespace
