// Batch mode through the script session: exit status and its message, the
// outputs in the order of their switches, range, resolution and overrides.
#include "run/BatchRun.h"
#include "run/RunSupport.h"

#include "deck/TDeck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <filesystem>

namespace {

// Three cards of 20 x 28 cm at 10 DPI, one a page: red, green, blue pages.
const QString kBatchDeck = QStringLiteral("CARDS=3\nCARDSIZE=20,28\nDPI=10\nBORDER=NONE\n"
                                     "PAGE=21,29.7,PORTRAIT,HV,#FF0000|#00FF00|#0000FF\n");

// Fixture for command lines run in-process. A test writes its scripts into the test's folder,
// passes the switches to Run and then reads the returned outcome, the files on disk and the state
// left in the session.
class BatchRun : public SessionTest {
protected:
    // The fixture's own session does the work, so a test can look at its deck, log and last build
    // afterwards. Several calls in one test share that session, and what a later call loads or
    // builds replaces what the checks read.
    TBatchOutcome Run(const QStringList& arguments) { return RunCommandLine(ParseCommandLine(arguments), session); }
    // File names only, sorted by name and without folders, so expected lists must be written in
    // that order. A folder that does not exist gives an empty list.
    QStringList Files(const QString& sub = QString()) const
    {
        return QDir(Path(sub)).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(BatchRun, StatusAndMessageOfEachOutcome)
{
    const QString valid = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    const QString invalid = Script(QStringLiteral("bad.qlr"), QStringLiteral("CARDS=3\nIF=1=1\n"));
    const QString goodList = Script(QStringLiteral("good.txt"), QStringLiteral("deck.qlr\n"));
    // The failing script stands first and a good one last: a status taken from the last script
    // alone would be 0 and fail this row.
    const QString badList = Script(QStringLiteral("bad.txt"), QStringLiteral("bad.qlr\ndeck.qlr\n"));
    const struct {
        QStringList Arguments;
        int Status;
        // False where no script was loaded or the deck is not valid, and for a script given
        // without further switches. A list closes even when one of its scripts fails.
        bool Close;
        // Part of the expected message. An empty text is contained in every message, so the rows
        // with status 0 check only the status and Close.
        const char* Error;
    } cases[] = {
        {{Path("missing.qlr"), "/CREATEPNG"}, 1, false, "No script"},
        {{"/CREATEPNG"}, 1, false, "No script"},
        {{invalid, "/CREATEPNG"}, 1, false, "Deck not valid"},
        {{valid}, 0, false, ""},
        {{valid, "/EXEC"}, 0, true, ""},
        {{goodList, "/LIST"}, 0, true, ""},
        {{badList, "/LIST", "/CREATEPNG"}, 1, true, "The build did not complete"},
        {{valid, "/CREATEPNG", "/SAVECANVAS"}, 0, true, ""},
    };
    // The rows share one session, so the two that end with "No script" come before any row that
    // loads a script.
    for (const auto& c : cases) {
        const TBatchOutcome outcome = Run(c.Arguments);
        EXPECT_EQ(outcome.ExitStatus, c.Status) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.Close, c.Close) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.Error.contains(QLatin1String(c.Error))) << outcome.Error.toStdString();
    }
}

// A NUL in a loaded line would cut it where an editor or the system reads
// it (a SAVE then writes under the shortened name): the line is reported
// and nothing is built or written.
TEST_F(BatchRun, ALineHoldingANulIsReportedAndNothingIsWritten)
{
    const QString script = Script(QStringLiteral("nul.qlr"),
                                  QStringLiteral("CARDS=1\nCARDSIZE=1,1\nDPI=30\nSAVE=1,nul") + QChar(0)
                                      + QStringLiteral("rest.png\n"));
    const TBatchOutcome outcome = Run({script, QStringLiteral("/CREATEPNG")});
    EXPECT_EQ(outcome.ExitStatus, 1);
    EXPECT_TRUE(session.Log().History().contains(QStringLiteral("4: NUL character in line <SAVE=1,nul\\0\\rest.png>")))
        << session.Log().History().join('\n').toStdString();
    // Only the script is left: neither the SAVE line, under a shortened or a full name, nor
    // /CREATEPNG has added a file.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("nul.qlr")});
}

TEST_F(BatchRun, OutputsRunInTheOrderOfTheirSwitches)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    // Both orders are run, since a fixed order of the outputs would still pass one of them. The
    // second pass writes the same file names again, so each comparison sees the times of its own
    // pass.
    for (const bool pdfFirst : {true, false}) {
        const QStringList switches = pdfFirst ? QStringList{"/CREATEPDF", "/CREATEPNG"} : QStringList{"/CREATEPNG", "/CREATEPDF"};
        ASSERT_EQ(Run(QStringList{script} + switches).ExitStatus, 0);
        const auto pdf = std::filesystem::last_write_time(Path("deck.pdf").toStdString());
        const auto png = std::filesystem::last_write_time(Path("deck_1.png").toStdString());
        EXPECT_EQ(pdfFirst, pdf < png);
    }
    EXPECT_EQ(Files(), QStringList({"deck.pdf", "deck.qlr", "deck_1.png", "deck_2.png", "deck_3.png"}));
}

TEST_F(BatchRun, RangeBuildsAndSavesOnlyItsCards)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    ASSERT_EQ(Run({script, "/RANGE=2-3", "/CREATEBMP", "/OUTPUT=" + Path("out/")}).ExitStatus, 0);
    // The files keep the numbers of their cards: a range of 2-3 gives 2 and 3, not 1 and 2. The
    // slash at the end of /OUTPUT= makes it a folder.
    EXPECT_EQ(Files("out"), QStringList({"deck_2.bmp", "deck_3.bmp"}));
    // The range limits the build as well as the saving: building all three cards and writing two
    // of them would give 3 here.
    EXPECT_EQ(session.Engine().LastBuild().BuiltCards, 2);
}

TEST_F(BatchRun, DpiAndOversampleChangeTheCardsAfterValidation)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    ASSERT_EQ(Run({script, "/DPI=20", "/OVERSAMPLE=2", "/CREATEPNG"}).ExitStatus, 0);
    const QImage card(Path("deck_1.png"));
    // 20 cm / 2.54 * 20 DPI is 157.48 and 28 cm / 2.54 * 20 DPI is 220.47, cut to 157 x 220. The
    // oversampling of 2 does not show in the saved size.
    EXPECT_EQ(card.size(), QSize(157, 220));
    // 20 dots an inch is 20 / 0.0254 = 787.4 dots a metre; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(card.dotsPerMeterX(), 787, 1);
}

TEST_F(BatchRun, DpiAndOversampleSwitchesMakeTheValidatedScript)
{
    // The switches give the validated script the sizes the script's own
    // DPI and OVERSAMPLE lines would give it.
    QString own = kBatchDeck;
    own.replace(QStringLiteral("DPI=10"), QStringLiteral("DPI=20\nOVERSAMPLE=2"));
    ASSERT_EQ(Run({Script(QStringLiteral("own.qlr"), own), "/EXEC"}).ExitStatus, 0);
    // The sizes are copied out now because the next run puts another script in the session's deck.
    const QSize ownCard(session.Deck().Script().OversampledCardWidth(), session.Deck().Script().OversampledCardHeight());
    const QSize ownCanvas(session.Deck().Script().OversampledCanvasWidth(),
                          session.Deck().Script().OversampledCanvasHeight());

    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    ASSERT_EQ(Run({script, "/DPI=20", "/OVERSAMPLE=2", "/EXEC"}).ExitStatus, 0);
    const TDeckScript& switched = session.Deck().Script();
    EXPECT_EQ(switched.Dpi, 20);
    EXPECT_EQ(switched.Oversample, 2.0);
    EXPECT_EQ(QSize(switched.OversampledCardWidth(), switched.OversampledCardHeight()), ownCard);
    EXPECT_EQ(QSize(switched.OversampledCanvasWidth(), switched.OversampledCanvasHeight()), ownCanvas);

    // The build reads the script the validation made and leaves it as it was.
    TValidateOptions sizes;
    sizes.Dpi = 20;
    sizes.Oversample = 2;
    ASSERT_TRUE(session.Validate(sizes));
    // Holding the pointer keeps this script alive through the build, so a new script cannot come
    // to stand at the same address and pass for it.
    const std::shared_ptr<const TDeckScript> validated = session.Deck().SharedScript();
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    EXPECT_EQ(session.Deck().SharedScript(), validated);
    // The same pointer does not rule out a change made in place, so the values are compared too.
    EXPECT_EQ(validated->Dpi, 20);
    EXPECT_EQ(validated->Oversample, 2.0);
}

// /OUTPUT= and /RANGE= reach the script through its validation: the build
// writes its cards' SAVE files there and leaves the validated script as the
// validation made it.
TEST_F(BatchRun, OutputAndRangeSwitchesMakeTheValidatedScript)
{
    const QString script =
        Script(QStringLiteral("deck.qlr"), kBatchDeck + QStringLiteral("SAVE=1-3,card{\u00a7}.png\n"));
    // No image switch is given, so the files come from the deck's SAVE line: its cards 1-3 are cut
    // to 2-3 by the range, and the section sign in braces becomes the card number.
    ASSERT_EQ(Run({script, "/OUTPUT=" + Path("out/"), "/RANGE=2-3", "/EXEC"}).ExitStatus, 0);
    EXPECT_EQ(Files("out"), QStringList({"card2.png", "card3.png"}));
    EXPECT_EQ(session.Deck().Script().OutputFolder, Path("out/"));
    EXPECT_EQ(session.Deck().Script().RenderRange, QStringLiteral("2-3"));

    // The session's later validations keep the folder; the build reads the
    // script the validation made and leaves it as it was.
    session.SetOutputFolder(Path("again/"));
    TValidateOptions range;
    range.RenderRange = QStringLiteral("1");
    ASSERT_TRUE(session.Validate(range));
    const std::shared_ptr<const TDeckScript> validated = session.Deck().SharedScript();
    session.BuildDeck();
    ASSERT_TRUE(session.Deck().Run.BuildComplete);
    EXPECT_EQ(session.Deck().SharedScript(), validated);
    EXPECT_EQ(validated->OutputFolder, Path("again/"));
    EXPECT_EQ(validated->RenderRange, QStringLiteral("1"));
    EXPECT_EQ(Files("again"), QStringList({"card1.png"}));
}

TEST_F(BatchRun, DpiOrOversampleMakingTheCardsTooLargeIsRefused)
{
    // 20 x 28 cm: 100000 DPI or an oversampling of 5000 at 10 DPI is past
    // the largest bitmap; nothing is built or written.
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    // The message names just the switches given. In the last row both count: 20 x 28 cm at 2000
    // DPI is about 15748 x 22047 pixels, and the oversampling doubles each side to about 31496 x
    // 44094.
    const struct {
        QStringList Switches;
        const char* Error;
    } cases[] = {
        {{"/DPI=100000"}, "With /DPI=100000 the card is too large: "},
        {{"/OVERSAMPLE=5000"}, "With /OVERSAMPLE=5000 the card is too large: "},
        {{"/DPI=2000", "/OVERSAMPLE=2"}, "With /DPI=2000 /OVERSAMPLE=2 the card is too large: "},
    };
    for (const auto& c : cases) {
        const TBatchOutcome outcome = Run(QStringList{script, "/CREATEPNG"} + c.Switches);
        EXPECT_EQ(outcome.ExitStatus, 1) << c.Error;
        EXPECT_TRUE(outcome.Error.startsWith(QLatin1String(c.Error))) << outcome.Error.toStdString();
        EXPECT_EQ(Files(), QStringList({"deck.qlr"}));
    }
}

// An image switch whose files are the only reader of the cards writes them
// as the build draws them: the same files, byte for byte, as from the store,
// which a second reader (a PDF) or the deck's own copies still fill.
TEST_F(BatchRun, ImageSwitchFilesWrittenAsDrawnAreThoseOfTheStore)
{
    // One inch at 60 DPI makes cards of 60 x 60 pixels. The text prints each card's number, so a
    // file written from the wrong card would not match.
    const QString lines = QStringLiteral(
        "CARDS=3\nCARDSIZE=2.54,2.54\nDPI=60\nBORDER=NONE\n"
        "RECTANGLE=1-3,0,0,2.54,2.54,#203040#A0C0E0@45,#203040#A0C0E0@45\n"
        "FONT=DejaVu Sans,12,BT,#FFFFFF\nTEXT=1-3,\"{\u00a7}\",0,0,2.54,2.54,center,center\n");
    const struct {
        const char* What;
        QString Extra;        // lines after the deck's
        QStringList Switches; // beside the image switch
        const char* Switch;
        // Whether the first run is expected to hand its cards straight to the files. COPYCARD
        // makes the deck read a card back, so that row goes through the store even without a
        // second output.
        bool Drawn;
    } cases[] = {
        {"PNG", QString(), {}, "/CREATEPNG", true},
        {"PNG, oversampled", QString(), {"/OVERSAMPLE=2"}, "/CREATEPNG", true},
        {"PNG with a transparent colour", QString(), {"/PNGTRANS=#203040"}, "/CREATEPNG", true},
        {"JPEG", QString(), {}, "/CREATEJPG", true},
        {"BMP", QString(), {}, "/CREATEBMP", true},
        {"TIFF", QString(), {}, "/CREATETIF", true},
        {"the deck copies a card: from the store", QStringLiteral("COPYCARD=1,3\n"), {}, "/CREATEPNG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each row gets a script and folders of its own, named from its description with
        // characters unfit for a file name taken out: "PNG, oversampled" becomes
        // "PNG_oversampled".
        const QString name = QString::fromLatin1(c.What).replace(QLatin1Char(' '), QLatin1Char('_'))
                                 .remove(QLatin1Char(',')).remove(QLatin1Char(':'));
        const QString script = Script(name + QStringLiteral(".qlr"), lines + c.Extra);
        const QString drawn = Path(name + QStringLiteral("-drawn/"));
        const QString stored = Path(name + QStringLiteral("-stored/"));
        ASSERT_EQ(Run(QStringList{script, QString::fromLatin1(c.Switch), "/OUTPUT=" + drawn} + c.Switches).ExitStatus, 0);
        // This must be read before the second run, whose build replaces the last one.
        EXPECT_EQ(session.Engine().LastBuild().CardsTaken, c.Drawn);
        const QStringList log = session.Log().History();
        EXPECT_TRUE(log.contains(QStringLiteral("Saving images...")) && log.contains(QStringLiteral("Saving done")));
        // The same switches with /CREATEPDF added: the PDF is a second reader of the cards, so
        // this run takes the images from the store.
        ASSERT_EQ(Run(QStringList{script, QString::fromLatin1(c.Switch), "/CREATEPDF", "/OUTPUT=" + stored}
                      + c.Switches)
                      .ExitStatus,
                  0);
        EXPECT_FALSE(session.Engine().LastBuild().CardsTaken);
        const QStringList files = QDir(drawn).entryList(QDir::Files, QDir::Name);
        // The count comes first because the loop below would pass on an empty folder without
        // comparing anything. The names are taken from the drawn folder, so the PDF in the other
        // one is not compared.
        ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
        for (const QString& file : files)
            EXPECT_EQ(ReadTestFile(drawn + file), ReadTestFile(stored + file)) << file.toStdString();
    }
}

// A file name in /OUTPUT= names the PDF itself; with a slash at the end it is a folder and the PDF
// takes the script's name.
TEST_F(BatchRun, OutputFileNamesThePdf)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    ASSERT_EQ(Run({script, "/CREATEPDF", "/OUTPUT=" + Path("pdf/cards.pdf")}).ExitStatus, 0);
    EXPECT_EQ(Files("pdf"), QStringList({"cards.pdf"}));
    ASSERT_EQ(Run({script, "/CREATEPDFA", "/OUTPUT=" + Path("pdfa/")}).ExitStatus, 0);
    EXPECT_EQ(Files("pdfa"), QStringList({"deck.pdf"}));
    // pdfaid is the prefix of the metadata entries by which a PDF declares itself PDF/A.
    EXPECT_TRUE(ReadTestFile(Path("pdfa/deck.pdf")).contains("pdfaid"));
}

TEST_F(BatchRun, LabelAndSectionOverridesChangeTheCards)
{
    // Red pages and no border, unless the command line says otherwise.
    const QString script = Script(QStringLiteral("deck.qlr"),
                                  QStringLiteral("[BG]=#FF0000\nCARDS=1\nCARDSIZE=2,3\nDPI=30\n"
                                                 "PAGE=21,29.7,PORTRAIT,HV,[BG]\nBORDER=RECTANGLE,#000000\n"
                                                 "SECTION=PLAIN,ON\nBORDER=NONE\nENDSECTION\n"));
    ASSERT_EQ(Run({script, "/CREATEPNG", "/OUTPUT=" + Path("plain/")}).ExitStatus, 0);
    const QImage plain(Path("plain/deck_1.png"));
    // The mask drops the alpha byte. Pixel 10,10 lies inside the card of about 23 x 35 pixels and
    // shows the page colour; pixel 0,0 lies where a border would be drawn.
    EXPECT_EQ(plain.pixel(10, 10) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(plain.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);

    // A second session with a base of its own, so nothing the first run loaded can affect the
    // overrides. They are written in lower case and still reach the label BG and the section
    // PLAIN.
    TDMBase fresh;
    TScriptSession other(host, fresh);
    ASSERT_EQ(RunCommandLine(ParseCommandLine({script, "/[bg]=#00FF00", "/(plain)=OFF", "/CREATEPNG",
                                               "/OUTPUT=" + Path("changed/")}),
                             other)
                  .ExitStatus,
              0);
    const QImage changed(Path("changed/deck_1.png"));
    EXPECT_EQ(changed.pixel(10, 10) & 0xFFFFFFu, 0x00FF00u);
    // With PLAIN off its BORDER=NONE is skipped, so the black rectangle set before the section
    // stays and colours the corner.
    EXPECT_EQ(changed.pixel(0, 0) & 0xFFFFFFu, 0x000000u);
}

TEST_F(BatchRun, AnUnchangedScriptIsNeverWritten)
{
    // With automatic saving on, a run could write the script. The file is made read-only and its
    // time noted, so an attempt to write it would fail or show as a new time.
    settings.Main.AutoSave = true;
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ReadGroup);
    const QDateTime written = QFileInfo(script).lastModified();
    ASSERT_EQ(Run({script, "/EXEC"}).ExitStatus, 0);
    EXPECT_EQ(QFileInfo(script).lastModified(), written);
    // An edit is saved before the build.
    session.EditText(kBatchDeck + QStringLiteral("; edited\n"));
    // Write access has to be back before the build, which saves the edited text and clears the
    // Modified flag.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
    session.Validate();
    session.BuildDeck();
    EXPECT_TRUE(ReadTestFile(script).contains("; edited"));
    EXPECT_FALSE(session.Deck().Window.Modified);
}

TEST_F(BatchRun, TheAnimatedGifGoesBesideTheScript)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    // /OUTPUT= names another folder, yet the GIF is looked for next to the script: the switch does
    // not move this output.
    ASSERT_EQ(Run({script, "/CREATEGIFA", "/OUTPUT=" + Path("elsewhere/")}).ExitStatus, 0);
    EXPECT_TRUE(QFileInfo::exists(Path("deck.gif")));
}

TEST_F(BatchRun, AFailedOutputEndsWithStatusOne)
{
    const QString script = Script(QStringLiteral("deck.qlr"), kBatchDeck);
    // A plain file stands where the output path needs a folder, so blocker/inside/ cannot be
    // created, whatever rights the user has.
    ASSERT_TRUE(WriteTestFile(Path("blocker"), "a file\n"));
    const TBatchOutcome outcome = Run({script, "/CREATEPNG", "/OUTPUT=" + Path("blocker/inside/")});
    EXPECT_EQ(outcome.ExitStatus, 1);
    // The deck was valid and the run got as far as its output, so it closes, unlike a run stopped
    // by a deck that is not valid.
    EXPECT_TRUE(outcome.Close);
    EXPECT_TRUE(outcome.Error.contains(QStringLiteral("Unable to create"))) << outcome.Error.toStdString();
}

} // namespace
