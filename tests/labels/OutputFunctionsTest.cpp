// The functions with effects beyond their result: PDFMERGE and PDFMODULE
// record PDF work, IMAGECREATE has another script rendered (here by the
// batch mode run in the test's own process, on the very argument list a
// copy of the program would get), GAMEICONS names and asks for icon files.
#include "labels/FunctionServices.h"
#include "labels/FunctionTestSupport.h"

#include "engine/ChildRuns.h"
#include "run/BatchRun.h"
#include "run/CommandLine.h"
#include "run/InlineFunctionServices.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "support/ScriptKey.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ---- PDFMERGE, PDFMODULE ----

TEST(PdfFunctions, PdfMergeRecordsEachRequestOnce)
{
    FunctionBench bench;
    // The script text is out\95\1.pdf. The pair of backslashes around 95 stands for the character
    // with that code, an underscore, so the result name is out_1.pdf.
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMERGE(out\\95\\1.pdf, a.pdf, 1-2, 90)")), QStringLiteral("out_1.pdf"));
    // The name spelled plainly gives the same request as the escaped one, so it adds no entry. The
    // third call differs in its source and does, which makes two entries for three calls.
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMERGE(out_1.pdf, a.pdf, 1-2, 90)")), QStringLiteral("out_1.pdf"));
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMERGE(out_1.pdf, b.pdf)")), QStringLiteral("out_1.pdf"));
    ASSERT_EQ(bench.Deck.Run.PdfMerges.size(), 2u);
    const TPdfMergeEntry& first = bench.Deck.Run.PdfMerges.front();
    EXPECT_EQ(QStringList({first.Result, first.Sources, first.Ranges, first.Rotations}),
              QStringList({QStringLiteral("out_1.pdf"), QStringLiteral("a.pdf"), QStringLiteral("1-2"),
                           QStringLiteral("90")}));
    EXPECT_EQ(bench.Deck.Run.PdfMerges.back().Sources, QStringLiteral("b.pdf"));
    EXPECT_TRUE(bench.Messages().isEmpty());
}

TEST(PdfFunctions, AResultNameFromLinkedDataStaysInTheDecksFolder)
{
    // Gives the deck a real folder to measure the names against. The tests look at what is
    // recorded, so no PDF has to exist in it.
    QTemporaryDir folder;
    // The second name goes down one folder and up two, so it ends above the deck's folder although
    // it starts inside. The quoted one checks that quotes do not hide the way up.
    const struct {
        const char* Name;
        bool Written; // the request is recorded when the line holds linked data
    } names[] = {
        {"../up.pdf", false},
        {"sub/../../climb.pdf", false},
        {"\"../quoted.pdf\"", false},
        {"/abs/out.pdf", false},
        {"inside/out.pdf", true},
    };
    for (const auto& n : names) {
        // The literal pass is the counterpart: a name refused on a line with linked data must
        // still be accepted when the script's author wrote it out.
        for (const bool linked : {true, false}) {
            SCOPED_TRACE(std::string(n.Name) + (linked ? " linked" : " literal"));
            // A new bench for each pair of name and origin keeps the counts at 0 or 1 and lets Ok
            // start afresh.
            FunctionBench bench;
            bench.Deck.EditScript(TestKey()).Folder = folder.path() + QLatin1Char('/');
            // Line 7 (the bench's) holds linked data, or only line 8 does.
            bench.Deck.EditScript(TestKey()).LinkedNames.AddLine(QLatin1String(linked ? "7" : "8"), 2, QString());
            const QString name = QString::fromLatin1(n.Name);
            bench.Eval(QStringLiteral("PDFMERGE(%1, a.pdf)").arg(name));
            // Both functions get the same result name, so the expectations below hold for the two
            // checks alike: one record in each list, or one message from each.
            bench.Eval(QStringLiteral("PDFMODULE(%1, in.pdf, 1, 1, 1, 5, 1)").arg(name));
            // For ../up.pdf this is false || false with linked data, so refused, and false || true
            // without, so recorded. inside/out.pdf is recorded both ways.
            const bool recorded = n.Written || !linked;
            EXPECT_EQ(bench.Deck.Run.PdfMerges.size(), recorded ? 1u : 0u);
            EXPECT_EQ(bench.Deck.Script().PdfModuleCount(), recorded ? 1 : 0);
            EXPECT_EQ(bench.Ok, recorded);
            if (recorded) {
                EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(u'|').toStdString();
                // The end of the build names this line when it cannot write.
                EXPECT_EQ(bench.Deck.Script().LinkedNames.LineOf(bench.Deck.Run.PdfMerges.front().Result),
                          QStringLiteral("7"));
            } else {
                // The text stops at the opening bracket because the name that follows differs from
                // row to row.
                const QString refusal = QStringLiteral("7: File name outside the output folder <");
                // This has to be an ASSERT: the next lines index both messages and would read past
                // the end of a shorter list.
                ASSERT_EQ(bench.Messages().size(), 2);
                EXPECT_TRUE(bench.Messages()[0].startsWith(refusal)) << bench.Messages()[0].toStdString();
                EXPECT_TRUE(bench.Messages()[1].startsWith(refusal)) << bench.Messages()[1].toStdString();
                // A refused name also counts as a failed output, once for each of the two
                // functions.
                EXPECT_EQ(bench.Deck.Run.FailedOutputs.size(), 2);
            }
        }
    }
}

TEST(PdfFunctions, AValidationRecordsInTheScriptABuildInItsRun)
{
    const QString module = QStringLiteral("PDFMODULE(form.pdf, in.pdf, 1, 1, 1, 5, 1)");
    // Records is left as the bench sets it, which is the validation case: the field goes into the
    // script, and the result name is noted with its line in LinkedNames.
    FunctionBench validation;
    validation.Eval(module);
    EXPECT_EQ(validation.Deck.Script().PdfModuleCount(), 1);
    EXPECT_TRUE(validation.Deck.Run.PdfModules.empty());
    EXPECT_EQ(validation.Deck.Script().LinkedNames.LineOf(QStringLiteral("form.pdf")), QStringLiteral("7"));

    FunctionBench build;
    // Pointing Records at the bench's own BuildRecords turns the same call into a build's. The
    // field then goes into the run, and the script keeps neither the field nor a line for its
    // name.
    build.Records = &build.BuildRecords;
    build.Eval(module);
    // The repeated call is the same field again, so the run still holds one entry.
    build.Eval(module);
    EXPECT_EQ(build.Deck.Script().PdfModuleCount(), 0);
    ASSERT_EQ(build.Deck.Run.PdfModules.size(), 1u);
    EXPECT_EQ(build.Deck.Run.PdfModules.front().ResultFile, QStringLiteral("form.pdf"));
    EXPECT_EQ(build.Deck.Script().LinkedNames.LineOf(QStringLiteral("form.pdf")), QString());
    EXPECT_TRUE(build.Messages().isEmpty());
}

TEST(PdfFunctions, PdfModuleRecordsAFieldAndNamesWrongValues)
{
    FunctionBench bench;
    // The font must be set before the call, because the recorded field takes over the script's
    // form font and size, as the checks on the first field show.
    bench.Deck.EditScript(TestKey()).FormFontName = QStringLiteral("Liberation Serif");
    bench.Deck.EditScript(TestKey()).FormFontSize = 14;
    // The arguments are result, source, page, left, top, width, height, default text, alignment,
    // multiline, transparent and type. Here the text is left empty and the alignment is a word
    // that is not accepted.
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMODULE(out.pdf, in.pdf, 1, 1, 1, 5, 1, , middle)")),
              QStringLiteral("out.pdf"));
    // Millimetres, a page that is no number, every switch.
    bench.Deck.EditScript(TestKey()).Unit = 1;
    // The page x is read as 1 without a message. Lengths are now in millimetres, so 10 gives 1 cm
    // and 40 gives 4 cm in the checks below.
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMODULE(out.pdf, in.pdf, x, 10, 20, 30, 40, Hi, right, on, off, checkbox)")),
              QStringLiteral("out.pdf"));
    // Three kinds of bad value in one call: the left edge a becomes 0 silently, while yes and
    // radio are reported and leave multiline off and the type at text.
    EXPECT_EQ(bench.Eval(QStringLiteral("PDFMODULE(f.pdf, in.pdf, 2, a, 0, 0, 0, , , yes, , radio)")),
              QStringLiteral("f.pdf"));
    EXPECT_EQ(bench.Messages(),
              QStringList({QStringLiteral("7: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted"),
                           QStringLiteral("7: Invalid MODULEPDF switch value <yes>, only ON/OFF are accepted"),
                           QStringLiteral("7: Invalid type <radio>, only TEXT/CHECKBOX are accepted")}));
    // These messages leave the line valid.
    EXPECT_TRUE(bench.Ok);

    // Two of the fields share out.pdf and are still kept apart, since their other values differ.
    // The ASSERT guards the three pointers dereferenced below.
    ASSERT_EQ(bench.Deck.Script().PdfModuleCount(), 3);
    // Positions are stored in units of 96 to the inch, so one centimetre is 96 / 2.54, about 37.8.
    const double cm = 96 / 2.54;
    const TModulePDF& left = *bench.Deck.Script().GetPdfModule(0);
    // The refused word middle falls back to LEFT.
    EXPECT_EQ(left.Alignment, QStringLiteral("LEFT"));
    EXPECT_EQ(left.FieldType, 0);
    EXPECT_EQ(left.Page, 1);
    EXPECT_DOUBLE_EQ(left.Left, cm);
    EXPECT_DOUBLE_EQ(left.Width, 5 * cm);
    EXPECT_EQ(left.FontName, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(left.FontSize, 14);
    const TModulePDF& box = *bench.Deck.Script().GetPdfModule(1);
    EXPECT_EQ(box.Page, 1);
    EXPECT_DOUBLE_EQ(box.Left, cm);
    EXPECT_DOUBLE_EQ(box.Height, 4 * cm);
    EXPECT_EQ(box.DefaultText, QStringLiteral("Hi"));
    EXPECT_EQ(box.Alignment, QStringLiteral("RIGHT"));
    EXPECT_TRUE(box.Multiline);
    EXPECT_FALSE(box.Transparent);
    EXPECT_EQ(box.FieldType, 1);
    const TModulePDF& wrong = *bench.Deck.Script().GetPdfModule(2);
    EXPECT_EQ(wrong.Page, 2);
    EXPECT_DOUBLE_EQ(wrong.Left, 0);
    EXPECT_FALSE(wrong.Multiline);
    EXPECT_EQ(wrong.FieldType, 0);
}

TEST(PdfFunctions, PdfModuleReadsDecimalsWithADotWhateverTheLocale)
{
    // The body runs once with a decimal point and once with a decimal comma as the locale's own.
    // The flag is printed with a failure to tell which run it was.
    ForBothLocales([](bool comma) {
        FunctionBench bench;
        // With centimetres as the unit, the width 2.54 is exactly one inch and must come out as
        // 96. Reading it by the comma locale's rules would give another number or none.
        EXPECT_EQ(bench.Eval(QStringLiteral("PDFMODULE(out.pdf, in.pdf, 1, 1.5, 0.25, 2.54, 0.5)")),
                  QStringLiteral("out.pdf"));
        bench.Deck.EditScript(TestKey()).Unit = 2; // inches
        // In inches 0.75 gives 72, 0.1 gives 9.6 and 0.5 gives 48. The width x1.5 is not read from
        // its digits onwards but counts as no number at all.
        bench.Eval(QStringLiteral("PDFMODULE(out.pdf, in.pdf, 1, 0.75, 0.1, x1.5, 0.5)"));
        EXPECT_TRUE(bench.Messages().isEmpty());
        ASSERT_EQ(bench.Deck.Script().PdfModuleCount(), 2);
        const double cm = 96 / 2.54;
        const TModulePDF& metric = *bench.Deck.Script().GetPdfModule(0);
        EXPECT_DOUBLE_EQ(metric.Left, 1.5 * cm) << comma;
        EXPECT_DOUBLE_EQ(metric.Top, 0.25 * cm) << comma;
        EXPECT_DOUBLE_EQ(metric.Width, 96) << comma;
        EXPECT_DOUBLE_EQ(metric.Height, 0.5 * cm) << comma;
        const TModulePDF& inches = *bench.Deck.Script().GetPdfModule(1);
        EXPECT_DOUBLE_EQ(inches.Left, 72) << comma;
        EXPECT_DOUBLE_EQ(inches.Top, 9.6) << comma;
        // A value that is no number is 0.
        EXPECT_DOUBLE_EQ(inches.Width, 0) << comma;
        EXPECT_DOUBLE_EQ(inches.Height, 48) << comma;
    });
}

// ---- IMAGECREATE ----

// The program's batch mode run in this process on the argument list a copy
// of the program would get, reading the copy of the script as a child
// does: every run, its list and the text it read are kept.
struct InProcessRenderer {
    // Filled for each run asked for, failed ones included, so its size tells how often a script
    // was really rendered and not answered from an earlier picture.
    QList<QStringList> Arguments;
    QStringList Copies;     // the copy each run read, and
    QStringList CopyTexts;  // its text
    QStringList ScriptNames; // the script each rendered deck was named after
    QStringList Param1; // the label [PARAM1] as the rendered script saw it
    // Like Param1 and ScriptNames, this gets an entry when the batch mode is really run, not when
    // Failure or WriteNothing ends the call early. Its indexes then no longer match those of
    // Arguments.
    QList<std::vector<TCommandAction>> Actions;
    QString Failure;           // a status the runs report instead
    bool WriteNothing = false; // the runs end well without a picture

    // Stands in for starting the program: an empty string means the run went well, any other text
    // is the error that IMAGECREATE reports.
    QString operator()(const TScriptRun& run)
    {
        Arguments << run.Arguments;
        Copies << run.Lines;
        // The text has to be read now, because the copy and its folder are deleted once
        // IMAGECREATE is done.
        CopyTexts << QString::fromUtf8(ReadTestFile(run.Lines));
        // With WriteNothing alone Failure is empty, so the caller hears of success and must find
        // out for itself that there is no picture.
        if (!Failure.isEmpty() || WriteNothing)
            return Failure;
        const TCommandLine line = ParseCommandLine(run.Arguments);
        Actions << line.Actions;
        // A child learns from its environment which copy to read. Here the child is this very
        // process, so the orders are put into its own environment before the session starts.
        QProcessEnvironment orders;
        SetChildOrders(orders, TChildOrders{run.Lines, QString()});
        // The names are kept so that exactly the variables set here are removed again after the
        // run.
        const QStringList keys = orders.keys();
        for (const QString& key : keys)
            qputenv(key.toLocal8Bit(), orders.value(key).toLocal8Bit());
        TDMBase settings;
        THeadlessHost host(nullptr);
        TScriptSession session(host, settings);
        const TBatchOutcome outcome = RunCommandLine(line, session);
        // Without this, later runs and tests in the same process would still find the orders and
        // read a copy that no longer exists.
        for (const QString& key : keys)
            qunsetenv(key.toLocal8Bit());
        Param1 << session.Deck().Run.GetLabelValue(QStringLiteral("[PARAM1]"));
        ScriptNames << session.Deck().Script().FileName;
        return outcome.ExitStatus == 0 ? QString() : outcome.Error;
    }
};

// Puts a deck and a card script in a temporary folder and routes the rendering of scripts to the
// in-process renderer. The members' order matters: services comes last and is destroyed first,
// before the renderer its lambda calls.
class ImageCreate : public ::testing::Test {
protected:
    QTemporaryDir folder;
    FunctionBench bench;
    InProcessRenderer renderer;
    TFunctionServicesScope services{TFunctionServices{{}, [this](const TScriptRun& run) { return renderer(run); }}};

    void SetUp() override
    {
        // This name makes deck.qlr the calling script, the one that IMAGECREATE must refuse to
        // render.
        bench.Deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        bench.Deck.EditScript(TestKey()).Folder = folder.path() + QLatin1Char('/');
        ASSERT_TRUE(WriteTestFile(bench.Deck.Script().FileName, "CARDS=1\n"));
        // Card 1 takes the colour of the first parameter, the others blue.
        WriteCardScript(12);
    }
    // Created pictures outlive the call that made them, so they are deleted here at the end of
    // each test.
    void TearDown() override { bench.Deck.Run.ClearCreatedImages(); }

    void WriteCardScript(int cards)
    {
        // Both places marked %1 take the card count; the percent signs in 100% are followed by a
        // comma and stay. The label's red is a default that a parameter replaces, so red, blue and
        // the parameter's colour tell apart a lost parameter, a wrong card and a correct picture.
        const QString text = QStringLiteral("CARDS=%1\nCARDSIZE=1,1\nDPI=50\n[PARAM1]=#FF0000\n"
                                            "RECTANGLE=1,0,0,100%,100%,[PARAM1],[PARAM1]\n"
                                            "RECTANGLE=2-%1,0,0,100%,100%,#0000FF,#0000FF\n")
                                 .arg(cards);
        // A failing ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("card.qlr")), text.toUtf8()));
    }
    QRgb CentreOf(const QString& picture) const
    {
        // The mask drops the alpha byte, so 0xFF00FF00 compares as 0x00FF00. An unreadable picture
        // gives 0, the same as black, which is why the tests expect other colours.
        const QImage image(picture);
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFFu;
    }
};

TEST_F(ImageCreate, TheFirstCardOfATwelveCardScriptIsFound)
{
    const QString picture = bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, #00FF00)"));
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFileInfo(picture).isFile()) << picture.toStdString();
    EXPECT_EQ(CentreOf(picture), 0x00FF00u);
    ASSERT_EQ(renderer.Arguments.size(), 1);
    const QStringList& arguments = renderer.Arguments.front();
    // The script, the action, the card range and the first parameter are checked by position. The
    // switches after them are merely looked up.
    EXPECT_EQ(arguments.mid(0, 4),
              QStringList({folder.filePath(QStringLiteral("card.qlr")), QStringLiteral("/CREATEPNG"),
                           QStringLiteral("/RANGE=1-1"), QStringLiteral("/[PARAM1]=#00FF00")}));
    EXPECT_TRUE(arguments.contains(QStringLiteral("/HIDE")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("/NOINISAVE")));
    // The run read a copy of the script in its own folder, which is gone;
    // the picture stays until the build ends.
    EXPECT_TRUE(renderer.Copies.front().startsWith(picture.chopped(4) + QLatin1Char('/')));
    // Compares the text saved during the run, since the copy itself can no longer be read at this
    // point.
    EXPECT_EQ(renderer.CopyTexts.front(), QString::fromUtf8(ReadTestFile(folder.filePath(QStringLiteral("card.qlr")))));
    // The rendered deck carries the script's own name although its lines came from the copy, and
    // that is what lets relative names resolve beside the script.
    EXPECT_EQ(renderer.ScriptNames.front(), folder.filePath(QStringLiteral("card.qlr")));
    // Cutting the four characters of .png off the picture's name gives the folder the run worked
    // in.
    EXPECT_FALSE(QFileInfo::exists(picture.chopped(4)));
    bench.Deck.Run.ClearCreatedImages();
    EXPECT_FALSE(QFileInfo::exists(picture));
}

// The run reads the copy, not the script: the script may change meanwhile;
// names in the script still resolve beside it.
TEST_F(ImageCreate, TheRunWorksOnACopyAndFindsItsFilesBesideTheScript)
{
    // Three different channel values, so that swapped colours would show as well as a missing
    // picture.
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(dot.save(folder.filePath(QStringLiteral("dot.png"))));
    ASSERT_TRUE(WriteTestFile(folder.filePath(QStringLiteral("art.qlr")),
                              "CARDS=1\nCARDSIZE=1,1\nDPI=50\nIMAGE=1,\"dot.png\",0,0,1,1\n"));
    const QString picture = bench.Eval(QStringLiteral("IMAGECREATE(art.qlr)"));
    EXPECT_TRUE(bench.Messages().isEmpty()) << bench.Messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CentreOf(picture), 0x123456u);
    ASSERT_EQ(renderer.Copies.size(), 1);
    EXPECT_TRUE(renderer.Arguments.front().contains(QStringLiteral("/NAME=IMAGECREATE_PICTURE")));

    // A copy that says otherwise than the script is what the run draws.
    renderer.WriteNothing = false;
    // Overwrites the copy just before it is rendered. The script on disk still draws the dot, so
    // green proves which of the two was read.
    const auto otherCopy = [this](const TScriptRun& run) {
        WriteTestFile(run.Lines, "CARDS=1\nCARDSIZE=1,1\nDPI=50\nRECTANGLE=1,0,0,1,1,#00FF00,#00FF00\n");
        return renderer(run);
    };
    // Takes over from the fixture's services for the rest of this test. The parameter x in the
    // next call makes it a new request; without it the picture made above would be used again.
    const TFunctionServicesScope copied{TFunctionServices{{}, otherCopy}};
    EXPECT_EQ(CentreOf(bench.Eval(QStringLiteral("IMAGECREATE(art.qlr, x)"))), 0x00FF00u);
}

TEST_F(ImageCreate, AScriptRendersOncePerChangeOfItsFile)
{
    const QString call = QStringLiteral("IMAGECREATE(card.qlr, #00FF00)");
    const QString first = bench.Eval(call);
    EXPECT_EQ(bench.Eval(call), first);
    EXPECT_EQ(renderer.Arguments.size(), 1);
    // The same file named another way is the same script.
    for (const QString& named : {QStringLiteral("./card.qlr"), folder.filePath(QStringLiteral("card.qlr")),
                                 QStringLiteral("\"card.qlr\"")})
        EXPECT_EQ(bench.Eval(QStringLiteral("IMAGECREATE(%1, #00FF00)").arg(named)), first) << named.toStdString();
    EXPECT_EQ(renderer.Arguments.size(), 1);
    // Other parameters are another picture.
    const QString red = bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, #FF0000)"));
    EXPECT_NE(red, first);
    EXPECT_EQ(CentreOf(red), 0xFF0000u);
    EXPECT_EQ(renderer.Arguments.size(), 2);

    // Fewer cards change the text of the file, but card 1 stays as it was, so the new picture must
    // again be green.
    WriteCardScript(3);
    QFile script(folder.filePath(QStringLiteral("card.qlr")));
    ASSERT_TRUE(script.open(QIODevice::ReadWrite));
    // Moves the time five seconds ahead so that it differs from the first write even where file
    // times are coarse. The file has to be open for this, and ReadWrite keeps its content.
    script.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    script.close();
    const QString again = bench.Eval(call);
    EXPECT_EQ(renderer.Arguments.size(), 3);
    EXPECT_NE(again, first);
    EXPECT_EQ(CentreOf(again), 0x00FF00u);
}

TEST_F(ImageCreate, EachParameterIsOneArgument)
{
    // Both values look like switches once split at the blanks. Each must arrive whole behind its
    // label, or the run would print or write elsewhere.
    const QString picture = bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, \" /PRINT\", \"x /OUTPUT=/tmp\")"));
    ASSERT_EQ(renderer.Arguments.size(), 1);
    const QStringList& arguments = renderer.Arguments.front();
    EXPECT_TRUE(arguments.contains(QStringLiteral("/[PARAM1]= /PRINT")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("/[PARAM2]=x /OUTPUT=/tmp")));
    // contains compares whole arguments, so the /PRINT inside the first parameter's value does not
    // count.
    EXPECT_FALSE(arguments.contains(QStringLiteral("/PRINT")));
    // The run saw one output switch and the label's value.
    EXPECT_EQ(renderer.Actions.front(), std::vector<TCommandAction>{TCommandAction::CreatePng});
    // The leading blank survives the way through the argument list and the parser.
    EXPECT_EQ(renderer.Param1, QStringList(QStringLiteral(" /PRINT")));
    EXPECT_TRUE(QFileInfo(picture).isFile());
    // A transparency parameter becomes the switch, whatever its place.
    bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, PNGTRANS=#0000FF, PNGTRANS=#FFFFFF)"));
    EXPECT_TRUE(renderer.Arguments.back().contains(QStringLiteral("/PNGTRANS=#0000FF")));
    EXPECT_TRUE(renderer.Arguments.back().contains(QStringLiteral("/PNGTRANS=#FFFFFF")));
}

TEST_F(ImageCreate, RefusalsAndFailedRunsSaySo)
{
    struct Refusal {
        const char16_t* call;
        const char16_t* message;
    };
    const Refusal refusals[] = {
        {u"IMAGECREATE(deck.qlr, x)", u"IMAGECREATE: a script cannot render itself <"},
        {u"IMAGECREATE(nosuch.qlr)", u"IMAGECREATE: script not found <nosuch.qlr>"},
    };
    // Each row gets its own bench, so exactly one message is expected, but it shares the deck's
    // name and folder with the fixture, without which deck.qlr would not be the calling script.
    for (const Refusal& refusal : refusals) {
        FunctionBench fresh;
        fresh.Deck.SetFileName(bench.Deck.Script().FileName);
        fresh.Deck.EditScript(TestKey()).Folder = bench.Deck.EditScript(TestKey()).Folder;
        fresh.Eval(QString::fromUtf16(refusal.call));
        ASSERT_EQ(fresh.Messages().size(), 1);
        EXPECT_TRUE(fresh.Messages().front().startsWith(QStringLiteral("7: ") + QString::fromUtf16(refusal.message)))
            << fresh.Messages().front().toStdString();
        EXPECT_FALSE(fresh.Ok);
    }
    // Both refusals come before the renderer is asked.
    EXPECT_TRUE(renderer.Arguments.isEmpty());

    // A run that ends with an error, and one that writes no picture.
    renderer.Failure = QStringLiteral("<card.qlr> ended with status 1");
    // The failure result is the arguments' text joined without separators: card.qlr and a give
    // card.qlra.
    EXPECT_EQ(bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, a)")), QStringLiteral("card.qlra"));
    EXPECT_EQ(bench.Messages().last(), QStringLiteral("7: IMAGECREATE: <card.qlr> ended with status 1"));
    renderer.Failure.clear();
    renderer.WriteNothing = true;
    // Failure is cleared by now, so the run reports success and the missing picture itself has to
    // raise the message.
    bench.Eval(QStringLiteral("IMAGECREATE(card.qlr, b)"));
    EXPECT_TRUE(bench.Messages().last().endsWith(QStringLiteral("card.qlr> rendered no picture")))
        << bench.Messages().last().toStdString();
    EXPECT_FALSE(bench.Ok);
}

// The real runner refuses a script already running in the chain, a chain
// deeper than two scripts, and a test program starting itself.
TEST(ImageCreateRuns, ChainsOfScriptsAreRefused)
{
    // Makes this process look like a run started by outer.qlr: the chain is written into a
    // separate environment first and then copied into the process's own, where the runner reads
    // it.
    QProcessEnvironment chain;
    SetQuillorChain(chain, {QStringLiteral("/scripts/outer.qlr")});
    QStringList set;
    for (const QString& key : chain.keys())
        if (!chain.value(key).isEmpty()) {
            qputenv(key.toLocal8Bit(), chain.value(key).toLocal8Bit());
            set << key;
        }
    const QString itself = RunScriptCopy({QStringLiteral("/scripts/outer.qlr"), QString(), {}, QString()});
    // With outer.qlr from the environment and inner.qlr given here, third.qlr would be the third
    // script, one more than allowed.
    const QString deeper = RunScriptCopy(
        {QStringLiteral("/scripts/third.qlr"), QStringLiteral("/scripts/inner.qlr"), {}, QString()});
    // inner.qlr is new to the chain and makes it two long, so it passes the first two checks and
    // reaches the last refusal.
    const QString here = RunScriptCopy({QStringLiteral("/scripts/inner.qlr"), QString(), {}, QString()});
    for (const QString& key : set)
        qunsetenv(key.toLocal8Bit());
    EXPECT_EQ(itself, QStringLiteral("the script </scripts/outer.qlr> already runs in this chain of scripts"));
    EXPECT_EQ(deeper, QStringLiteral("more than 2 scripts in a chain </scripts/third.qlr>"));
    EXPECT_EQ(here, QStringLiteral("the program cannot start itself here </scripts/inner.qlr>"));
}

// ---- GAMEICONS ----

struct RecordingIconRenderer {
    // Requests are recorded whatever the result. An icon served from an existing file makes no
    // request, so the size shows what was drawn.
    QList<TIconRequest> Requests;
    TIconResult Result = TIconResult::Written;

    TIconResult operator()(const TIconRequest& request)
    {
        Requests << request;
        // The content is no real image; the file merely has to exist for a later call to find it
        // and skip the drawing.
        if (Result == TIconResult::Written)
            WriteTestFile(request.File, "png");
        return Result;
    }
};

// Works like the fixture for IMAGECREATE, but fills the icon service and leaves the script service
// empty. Here too services is declared after the renderer, so it goes first.
class GameIcons : public ::testing::Test {
protected:
    QTemporaryDir folder;
    FunctionBench bench;
    RecordingIconRenderer renderer;
    TFunctionServicesScope services{
        TFunctionServices{[this](const TIconRequest& request) { return renderer(request); }, {}}};

    void SetUp() override
    {
        bench.Deck.SetFileName(folder.filePath(QStringLiteral("deck.qlr")));
        bench.Deck.EditScript(TestKey()).Folder = folder.path() + QLatin1Char('/');
    }
    QString File(const QString& name) const { return folder.filePath(name); }
};

TEST_F(GameIcons, FilesAreNamedAfterTheirValues)
{
    // The code is lowered, and the colour and size left out appear in the name as their defaults,
    // #000000 and 512.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(Dice-Six)")), File(QStringLiteral("dice-six_#000000_512.png")));
    // Offset, outline colour and steps add three more parts to the name. Its last number is 3
    // where the request carries Steps 2.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(Dice-Six, #000000, 512, 10, #FFFFFF, 2)")),
              File(QStringLiteral("dice-six_#000000_512_10_#FFFFFF_3.png")));
    // Sequences pair up; values that do not read take their defaults.
    const QString pair = bench.Eval(QStringLiteral("GAMEICONS(a|b, #FF0000|red, 64|big, x, nocolour, y)"));
    // For b, red and big do not read and become #000000 and 512. As the outline values do not read
    // either, neither name has an outline part.
    EXPECT_EQ(pair, File(QStringLiteral("a_#FF0000_64.png")) + QLatin1Char('|') + File(QStringLiteral("b_#000000_512.png")));
    // One request each from the first two calls and two from the pair, so index 1 is the outlined
    // icon and index 3 is b.
    ASSERT_EQ(renderer.Requests.size(), 4);
    const TIconRequest& outlined = renderer.Requests[1];
    EXPECT_EQ(outlined.Code, QStringLiteral("dice-six"));
    EXPECT_EQ(outlined.Offset, 10);
    EXPECT_EQ(outlined.OutlineColor, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(outlined.Steps, 2);
    EXPECT_EQ(renderer.Requests[3].Size, 512);
    EXPECT_EQ(renderer.Requests[3].Steps, -1);
    // A file already drawn is used again.
    bench.Eval(QStringLiteral("GAMEICONS(dice-six)"));
    EXPECT_EQ(renderer.Requests.size(), 4);
    EXPECT_TRUE(bench.Messages().isEmpty());
    // Working in the temporary folder.
    bench.Deck.EditScript(TestKey()).UseTemp = true;
    const QString temp = bench.Eval(QStringLiteral("GAMEICONS(quillor-test-icon)"));
    EXPECT_EQ(QFileInfo(temp).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // This file lies outside the fixture's folder, which would not clean it up, and a leftover
    // would be taken as already drawn by the next run.
    QFile::remove(temp);
}

TEST_F(GameIcons, WithoutTheFontTheElementsAreEmptyAndTheLogSaysWhy)
{
    renderer.Result = TIconResult::NoFont;
    // Three elements stay three, all empty, so the result is the two separators. The missing font
    // is reported once for the call, not once per element.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(a|b|c)")), QStringLiteral("||"));
    EXPECT_EQ(bench.Messages(),
              QStringList(QStringLiteral("7: GAMEICONS: the game-icons font is not installed; install it from "
                                         "the game-icons picker")));
    EXPECT_TRUE(bench.Ok);
    // An icon the list does not know is an empty element, silently.
    renderer.Result = TIconResult::NoIcon;
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(nosuchicon)")), QString());
    // Still the one message from the missing font: the unknown icon added none.
    EXPECT_EQ(bench.Messages().size(), 1);
}

TEST_F(GameIcons, CodesCannotLeaveTheFolder)
{
    // The first element fails by its path. The second has a plain name, so it is the size 70000
    // that refuses it; both come back empty, each with its own message.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(../../escape|ok, #000000, 70000)")), QStringLiteral("|"));
    EXPECT_TRUE(renderer.Requests.isEmpty());
    EXPECT_EQ(bench.Messages().size(), 2);
    EXPECT_FALSE(bench.Ok);

    // A code is a name, never a path: written in the script or not, it
    // cannot lead out of the icons' folder.
    const QString absolute = folder.filePath(QStringLiteral("x/abs"));
    for (const QString& code : {QStringLiteral("../up"), absolute, QStringLiteral("sub/../../climb")}) {
        FunctionBench icons;
        // The deck sits one folder down, so ../up would land in a folder that exists and can be
        // written. The refusal therefore comes from the check and not from a failing write.
        icons.Deck.SetFileName(File(QStringLiteral("deck/deck.qlr")));
        ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("deck"))));
        EXPECT_EQ(icons.Eval(QStringLiteral("GAMEICONS(%1)").arg(code)), QString());
        // The message shows the file name as built, with the code lowered. The temporary folder's
        // path may hold capitals, hence toLower on the expected text.
        EXPECT_EQ(icons.Messages(), QStringList(QStringLiteral("7: File name outside the output folder <") + code.toLower()
                                                + QStringLiteral("_#000000_512.png>")));
        EXPECT_FALSE(icons.Ok);
    }
    // The benches of the loop use the fixture's services too, so this covers their calls as well.
    EXPECT_TRUE(renderer.Requests.isEmpty());
    // Folders inside it are the code's own.
    EXPECT_EQ(bench.Eval(QStringLiteral("GAMEICONS(set/dice)")), File(QStringLiteral("set/dice_#000000_512.png")));
}

} // namespace
