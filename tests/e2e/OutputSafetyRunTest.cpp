// The program's outputs as a user meets them when things go wrong: every
// output on a full disk or in a read-only folder keeps the previous file and
// ends the hidden run with status 1; names from linked data stay in the
// deck's folders while names the script writes go where it says; a killed
// run's work files go at the next build; SAVEPDF's flag C writes the CMYK
// copy through Ghostscript.
#include "e2e/QuillorProcess.h"
#include "support/FreeTexts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>


#include <sys/stat.h>
#include <utime.h>

namespace {

// A folder above the deck's, the deck in "deck/", with a noisy picture and a
// one-page PDF to merge beside the script.
class OutputSafety : public ::testing::Test {
protected:
    OutputSafety()
    {
        QDir(root.path()).mkpath(QStringLiteral("tmp/config"));
        QDir(root.path()).mkpath(QStringLiteral("deck/out"));
        EXPECT_TRUE(NoisePicture(120).save(Deck(QStringLiteral("noise.png"))));
        QPdfWriter pdf(Deck(QStringLiteral("src.pdf")));
        QPainter painter(&pdf);
        painter.drawImage(QRect(0, 0, 3000, 3000), NoisePicture(200));
    }

    QString Root(const QString& name) const { return root.filePath(name); }
    QString Deck(const QString& name) const { return root.filePath(QStringLiteral("deck/") + name); }

    // The script in the deck's folder: two noisy cards, then the lines.
    QString Script(const QString& lines) const
    {
        const QString text = QStringLiteral("CARDS=2\nCARDSIZE=2,2\nDPI=150\nBORDER=NONE\n"
                                            "PAGE=21,29.7,PORTRAIT,HV,#FFFFFF\nIMAGE=1-2,noise.png,0,0,2,2\n")
            + lines;
        EXPECT_TRUE(WriteTestFile(Deck(QStringLiteral("deck.qlr")), text.toUtf8()));
        return Deck(QStringLiteral("deck.qlr"));
    }

    TRun Run(const QStringList& arguments, TRunLimits limits = {})
    {
        // Settings of the run's own, so that no run changes another's.
        limits.Environment << QStringLiteral("XDG_CONFIG_HOME=") + Root(QStringLiteral("tmp/config"))
                           << QStringLiteral("HOME=") + Root(QStringLiteral("tmp"))
                           << QStringLiteral("TMPDIR=") + Root(QStringLiteral("tmp"));
        return RunQuillor(Deck(QString()), arguments, limits);
    }

    // Every file and folder under the root but the deck's and the run's own.
    QStringList OutsideTheDeck() const
    {
        QStringList found;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(root.path()).relativeFilePath(it.next());
            if (!path.startsWith(QLatin1String("deck")) && !path.startsWith(QLatin1String("tmp")))
                found << path;
        }
        found.sort();
        return found;
    }

    QTemporaryDir root;
};

// Each output line, its file named by NAME; what a literal name writes.
const struct {
    const char* Line;
    const char* Written; // the file written for a literal NAME
    // The files written when NAME is two rows of linked data joined, "x|y",
    // for the writers that take one element per card or sheet (";" between
    // them); nullptr: Written with NAME "x|y", one file.
    const char* Joined = nullptr;
} kWriters[] = {
    {"SAVE=1-2,\"NAME_save.png\"", "NAME_save.png", "x_save.png;y_save.png"},
    {"LOG=1,\"NAME_log.txt\",\"x\"", "NAME_log.txt", "x_log.txt"},
    {"STORESAVE=NAME_store.qls", "NAME_store.qls"},
    {"SAVEGIFA=NAME_gifa.gif", "NAME_gifa.gif"},
    {"SAVEPDF=NAME_pdf.pdf", "NAME_pdf.pdf"},
    {"SAVEPAGES=NAME_pages.png", "NAME_pages_1.png"},
    {"MERGEPDF=NAME_merge.pdf,src.pdf", "NAME_merge.pdf"},
    {"MODULEPDF=NAME_module.pdf,src.pdf,1,1,1,2,1,Hi", "NAME_module.pdf"},
    // Unquoted, a joined name makes two sheets, the first without an
    // extension of its own.
    {"DISPLAY=NAME_display.png,1,2,2x1", "NAME_display.png", "x.bmp;y_display.png"},
    {"SAVE=1,\"zipped.png\",0,0,2,2,,NAME_zip.zip", "NAME_zip.zip"},
    // Functions that write files, evaluated for each card.
    {"TEXT=1,SAVELABEL(NAME_savelabel.txt,file),0,0,2,1", "NAME_savelabel.txt"},
    {"TEXT=1,PDFMERGE(NAME_fmerge.pdf,src.pdf),0,0,2,1", "NAME_fmerge.pdf"},
    {"TEXT=1,PDFMODULE(NAME_fmodule.pdf,src.pdf,1,1,1,2,1,Hi),0,0,2,1", "NAME_fmodule.pdf"},
};

// The same functions in label definitions, evaluated by the validation: a
// refusal there ends it, so each is run alone when it is refused.
const struct {
    const char* Line;
    const char* Written;
} kDefinitionWriters[] = {
    {"[saved]=SAVELABEL(NAME_dlabel.txt,file)", "NAME_dlabel.txt"},
    {"[merged]=PDFMERGE(NAME_dmerge.pdf,src.pdf)", "NAME_dmerge.pdf"},
    {"[moduled]=PDFMODULE(NAME_dmodule.pdf,src.pdf,1,1,1,2,1,Hi)", "NAME_dmodule.pdf"},
};

QString Named(const char* text, const QString& name)
{
    return QString::fromLatin1(text).replace(QLatin1String("NAME"), name);
}

QString AllWriters(const QString& name)
{
    QString lines;
    for (const auto& writer : kWriters)
        lines += Named(writer.Line, name) + QLatin1Char('\n');
    return lines;
}

// The number of the script line writer k of kWriters stands on, after the
// deck's six lines and its LINK line.
QString WriterLine(size_t k)
{
    return QString::number(8 + k);
}

TEST_F(OutputSafety, NamesWrittenInTheScriptGoWhereTheyAreWritten)
{
    const struct {
        const char* Kind;
        QString Name;     // as the script writes it
        QString Expected; // where its files land
    } cases[] = {
        {"relative", QStringLiteral("sub/lit"), Deck(QStringLiteral("sub/lit"))},
        {"absolute", Root(QStringLiteral("abs/lit")), Root(QStringLiteral("abs/lit"))},
        {"above the deck", QStringLiteral("../up"), Root(QStringLiteral("up"))},
    };
    // A deck that links data: its literal names are not confined for it.
    ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), "file\n../x\n"));
    for (const auto& c : cases) {
        QString definitions;
        for (const auto& writer : kDefinitionWriters)
            definitions += Named(writer.Line, c.Name) + QLatin1Char('\n');
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(c.Name) + definitions),
                              QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 0) << c.Kind << ": " << run.Errors.toStdString();
        for (const auto& writer : kWriters) {
            const QString file = Named(writer.Written, c.Expected);
            EXPECT_TRUE(QFileInfo(file).isFile()) << c.Kind << ": " << file.toStdString();
        }
        for (const auto& writer : kDefinitionWriters) {
            const QString file = Named(writer.Written, c.Expected);
            EXPECT_TRUE(QFileInfo(file).isFile()) << c.Kind << ": " << file.toStdString();
        }
    }
}

TEST_F(OutputSafety, NamesFromLinkedDataStayInTheDecksFolder)
{
    const QStringList before = OutsideTheDeck();
    const struct {
        const char* Kind;
        QByteArray Cells; // the CSV file: the column "file" and its rows
    } cases[] = {
        {"../ in a cell", "file\n../x\n"},
        {"an absolute path in a cell", "file\n" + Root(QStringLiteral("abs_link")).toUtf8() + "\n"},
        {"two rows joined", "file\n../multi_a\n../multi_b\n"},
        {"a folder climbing out", "file\nsub/../../climb\n"},
    };
    const QString refusal = QStringLiteral(": File name outside the output folder <");
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), c.Cells));
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(QStringLiteral("[file]"))),
                              QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
        EXPECT_EQ(OutsideTheDeck(), before) << c.Kind;
        // The run ends with status 1; each writer's refusal names its line.
        EXPECT_EQ(run.Status, 1) << c.Kind;
        for (size_t k = 0; k < std::size(kWriters); ++k)
            EXPECT_TRUE(run.Errors.contains(WriterLine(k) + refusal))
                << c.Kind << ", " << kWriters[k].Line << ": " << run.Errors.toStdString();
        // In a label definition the refusal ends the validation.
        for (const auto& writer : kDefinitionWriters) {
            const TRun alone = Run({Script(QStringLiteral("LINK=data.csv\n") + Named(writer.Line, QStringLiteral("[file]"))),
                                    QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
            EXPECT_EQ(OutsideTheDeck(), before) << c.Kind << ", " << writer.Line;
            EXPECT_EQ(alone.Status, 1) << c.Kind << ", " << writer.Line;
            EXPECT_TRUE(alone.Errors.contains(QStringLiteral("8") + refusal))
                << c.Kind << ", " << writer.Line << ": " << alone.Errors.toStdString();
        }
    }
    // The same data inside the deck's folder is written there, also two
    // rows joined into one name.
    const struct {
        QByteArray Cells;
        const char* Name; // what NAME becomes in the files of kWriters
    } inside[] = {
        {"file\nmine\n", "mine"},
        {"file\nx\ny\n", "x|y"},
    };
    for (const auto& c : inside) {
        ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), c.Cells));
        QString definitions;
        for (const auto& writer : kDefinitionWriters)
            definitions += Named(writer.Line, QStringLiteral("[file]")) + QLatin1Char('\n');
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(QStringLiteral("[file]")) + definitions),
                              QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Errors.toStdString();
        for (const auto& writer : kWriters) {
            const QStringList files = writer.Joined && QLatin1String(c.Name) == QLatin1String("x|y")
                ? QString::fromLatin1(writer.Joined).split(QLatin1Char(';'))
                : QStringList{Named(writer.Written, QLatin1String(c.Name))};
            for (const QString& file : files)
                EXPECT_TRUE(QFileInfo(Deck(file)).isFile()) << file.toStdString();
        }
        for (const auto& writer : kDefinitionWriters) {
            const QString file = Deck(Named(writer.Written, QLatin1String(c.Name)));
            EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        }
        EXPECT_EQ(OutsideTheDeck(), before) << c.Name;
    }
}

// FOLDER moves where later names without a folder go: a folder from
// linked data stays inside the deck's folder too, so that the literal names
// after it cannot follow it out; the refusal ends the validation.
TEST_F(OutputSafety, AFolderFromLinkedDataStaysInTheDecksFolder)
{
    // The folders the data names exist: only the rule keeps them unused.
    for (const char* name : {"up", "abs_folder", "climb"})
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(name)));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("deck/sub")));
    const QStringList before = OutsideTheDeck();
    const QString writers = QStringLiteral("SAVE=1-2,\"f_save.png\"\nLOG=1,\"f_log.txt\",\"x\"\nSTORESAVE=f_store.qls\n");
    const struct {
        const char* Kind;
        QByteArray Cells;
    } cases[] = {
        {"../ in a cell", "file\n../up\n"},
        {"an absolute path in a cell", "file\n" + Root(QStringLiteral("abs_folder")).toUtf8() + "\n"},
        {"a folder climbing out", "file\nsub/../../climb\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), c.Cells));
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\nFOLDER=[file]\n") + writers), QStringLiteral("/EXEC"),
                              QStringLiteral("/HIDE")});
        EXPECT_EQ(OutsideTheDeck(), before) << c.Kind;
        EXPECT_EQ(run.Status, 1) << c.Kind;
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("8: File name outside the output folder <")))
            << c.Kind << ": " << run.Errors.toStdString();
    }
    // A folder of the deck's from the data is taken.
    ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), "file\nsub\n"));
    const TRun run = Run({Script(QStringLiteral("LINK=data.csv\nFOLDER=[file]\n") + writers), QStringLiteral("/EXEC"),
                          QStringLiteral("/HIDE")});
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    for (const char* file : {"sub/f_save.png", "sub/f_log.txt", "sub/f_store.qls"})
        EXPECT_TRUE(QFileInfo(Deck(QLatin1String(file))).isFile()) << file;
    EXPECT_EQ(OutsideTheDeck(), before);
}

TEST_F(OutputSafety, EveryWriterReadsItsNameAsEveryTextOfALineIsRead)
{
    // The text between a name's quotes, and the file name it gives: the
    // quotes go with the line's split, a doubled quote stays as one (and
    // goes with the marks no file name holds), character codes are decoded,
    // a brace group that is no expression keeps its braces.
    const struct {
        const char* Line; // NAME: the written text
        const char* File; // NAME: the name it gives
    } writers[] = {
        {"SAVE=1,\"NAME_save.png\"", "NAME_save.png"},
        {"SAVE=1,\"zipped.png\",0,0,2,2,,\"NAME_zip.zip\"", "NAME_zip.zip"},
        {"LOG=1,\"NAME_log.txt\",x", "NAME_log.txt"},
        {"STORESAVE=\"NAME_store.qls\"", "NAME_store.qls"},
        {"SAVEGIFA=\"NAME_gifa.gif\"", "NAME_gifa.gif"},
        {"SAVEPDF=\"NAME_pdf.pdf\"", "NAME_pdf.pdf"},
        {"SAVEPAGES=\"NAME_pages.png\"", "NAME_pages_1.png"},
        {"MERGEPDF=\"NAME_merge.pdf\",src.pdf", "NAME_merge.pdf"},
        {"MODULEPDF=\"NAME_module.pdf\",src.pdf,1,1,1,2,1,Hi", "NAME_module.pdf"},
        {"DISPLAY=\"NAME_display.png\",1,2,2x1", "NAME_display.png"},
    };
    for (const TFreeText& t : kFreeTexts) {
        QString lines;
        for (const auto& writer : writers)
            lines += QString::fromLatin1(writer.Line).replace(QLatin1String("NAME"), QLatin1String(t.Written)) + u'\n';
        const TRun run = Run({Script(lines), QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 0) << t.Written << ": " << run.Errors.toStdString();
        for (const auto& writer : writers) {
            const QString file = QString::fromLatin1(writer.File).replace(QLatin1String("NAME"), QLatin1String(t.Name));
            EXPECT_TRUE(QFileInfo(Deck(file)).isFile())
                << t.Written << ", " << writer.Line << ": " << QDir(Deck(QString())).entryList().join(u'|').toStdString();
        }
    }
}

TEST_F(OutputSafety, UnderAnOutputFolderNamesFromLinkedDataStayInIt)
{
    // SAVE, its zip archive, DISPLAY and the card files named by a label
    // write into the /OUTPUT= folder; linked data may not leave it, not even
    // into the deck's own folder.
    const QString lines = QStringLiteral("LINK=data.csv\n"
                                         "SAVE=1-2,\"[file]_save.png\"\n"
                                         "SAVE=1,\"zipped.png\",0,0,2,2,,[file]_zip.zip\n"
                                         "DISPLAY=[file]_display.png,1,2,2x1\n");
    const QStringList arguments{QStringLiteral("/CREATEPNG"), QStringLiteral("/NAME=file"),
                                QStringLiteral("/OUTPUT=") + Deck(QStringLiteral("out/")), QStringLiteral("/HIDE")};
    const auto besideTheOutputFolder = [this] {
        QStringList found;
        QDirIterator it(Deck(QString()), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(Deck(QString())).relativeFilePath(it.next());
            if (!path.startsWith(QLatin1String("out")) && path != QLatin1String("data.csv"))
                found << path;
        }
        found.sort();
        return found;
    };
    const QStringList outside = OutsideTheDeck();
    const QString script = Script(lines);
    const QStringList beside = besideTheOutputFolder();
    for (const QByteArray& cells : {QByteArray("file\n../x\n"), QByteArray("file\nsub/../../y\n"),
                                   "file\n" + Deck(QStringLiteral("abs")).toUtf8() + "\n"}) {
        ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), cells));
        const TRun run = Run(QStringList{script} + arguments);
        EXPECT_EQ(run.Status, 1) << cells.constData();
        for (const char* line : {"8", "9", "10"})
            EXPECT_TRUE(run.Errors.contains(QLatin1String(line) + QStringLiteral(": File name outside the output folder <")))
                << line << ": " << run.Errors.toStdString();
        // The card files' refusal has no line: the switch named the label.
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("File name outside the output folder <") + QString::fromUtf8(cells.mid(5).trimmed())))
            << run.Errors.toStdString();
        EXPECT_EQ(besideTheOutputFolder(), beside) << cells.constData();
        EXPECT_EQ(OutsideTheDeck(), outside) << cells.constData();
    }
    ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), "file\nsub/in\n"));
    const TRun run = Run(QStringList{script} + arguments);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    for (const char* file : {"out/sub/in_save.png", "out/sub/in_zip.zip", "out/sub/in_display.png", "out/sub/in.png"})
        EXPECT_TRUE(QFileInfo(Deck(QLatin1String(file))).isFile()) << file;

    // A label the script wrote names the card files where it says.
    const QString literal = Script(QStringLiteral("[nm]=\"../lit_1|../lit_2\"\n"));
    const TRun written = Run({literal, QStringLiteral("/CREATEPNG"), QStringLiteral("/NAME=nm"),
                              QStringLiteral("/OUTPUT=") + Deck(QStringLiteral("out/")), QStringLiteral("/HIDE")});
    EXPECT_EQ(written.Status, 0) << written.Errors.toStdString();
    EXPECT_TRUE(QFileInfo(Deck(QStringLiteral("lit_1.png"))).isFile());
    EXPECT_TRUE(QFileInfo(Deck(QStringLiteral("lit_2.png"))).isFile());
}

// Each output's script line or switch, the file it writes (in the deck's
// folder) and the arguments of the run.
struct TOutputCase {
    const char* Name;
    const char* Line;   // script lines, or empty
    const char* Switch; // a queued output, or empty ("FILE": the file's path)
    const char* File;
    // The script line the failure names (its lines follow the deck's six);
    // 0 when a switch asked for the output.
    int LineNumber = 7;
    // The previous file; empty: 2 KB of "old".
    const char* Old = "";
};

// What the TTS save file holds before an export: little enough to be backed
// up under the file-size limit.
constexpr const char* kTtsSave = "{\"SaveName\": \"old\", \"ObjectStates\": []}\n";

const TOutputCase kOutputs[] = {
    {"SAVE PNG", "SAVE=1-2,\"out/card.png\"", "", "out/card.png"},
    {"SAVE JPEG", "SAVE=1-2,\"out/card.jpg\"", "", "out/card.jpg"},
    {"SAVE BMP", "SAVE=1-2,\"out/card.bmp\"", "", "out/card.bmp"},
    {"SAVE GIF", "SAVE=1-2,\"out/card.gif\"", "", "out/card.gif"},
    {"SAVE TIFF", "SAVE=1-2,\"out/card.tif\"", "", "out/card.tif"},
    {"SAVE PDF", "SAVE=1-2,\"out/card.pdf\"", "", "out/card.pdf"},
    {"LOG", "LOG=1-2,\"out/log.txt\",\"a line\"", "", "out/log.txt"},
    {"STORESAVE", "STORESAVE=out/deck.qls", "", "out/deck.qls"},
    {"SAVEGIFA", "SAVEGIFA=out/anim.gif", "", "out/anim.gif"},
    {"SAVEPDF", "SAVEPDF=out/deck.pdf", "", "out/deck.pdf"},
    {"SAVEPAGES PNG", "SAVEPAGES=out/page.png", "", "out/page_1.png"},
    {"SAVEPAGES JPEG", "SAVEPAGES=out/page.jpg", "", "out/page_1.jpg"},
    {"SAVEPAGES BMP", "SAVEPAGES=out/page.bmp", "", "out/page_1.bmp"},
    {"MERGEPDF", "MERGEPDF=out/merged.pdf,src.pdf", "", "out/merged.pdf"},
    {"MODULEPDF", "MODULEPDF=out/form.pdf,src.pdf,1,1,1,2,1,Hi", "", "out/form.pdf"},
    {"DISPLAY", "DISPLAY=out/sheet.png,1,2,2x1", "", "out/sheet.png"},
    {"/CREATEPNG", "", "/CREATEPNG", "out/deck_1.png", 0},
    {"/CREATEJPG", "", "/CREATEJPG", "out/deck_1.jpg", 0},
    {"/CREATEBMP", "", "/CREATEBMP", "out/deck_1.bmp", 0},
    {"/CREATEGIF", "", "/CREATEGIF", "out/deck_1.gif", 0},
    {"/CREATETIF", "", "/CREATETIF", "out/deck_1.tiff", 0},
    {"/CREATEPDF", "", "/CREATEPDF", "out/deck.pdf", 0},
    {"/CREATETIFCMYK", "", "/CREATETIFCMYK", "out/deck_1.tiff", 0},
    {"/CREATEPDFA", "", "/CREATEPDFA", "out/deck.pdf", 0},
    {"SAVELABEL", "[a]300=abcdefghij\n[s]=SAVELABEL(out/labels.txt,a)", "", "out/labels.txt", 8},
    // Pictures small enough for the file-size limit, in a folder every
    // run may write; their archive in the output folder is not.
    {"SAVE zip archive",
     "SAVE=1,\"../tmp/z1.png\",0,0,0.2,0.2,,out/cards.zip\nSAVE=1,\"../tmp/z2.png\",0,0.2,0.2,0.2,,out/cards.zip\n"
     "SAVE=1,\"../tmp/z3.png\",0,0.4,0.2,0.2,,out/cards.zip\nSAVE=1,\"../tmp/z4.png\",0,0.6,0.2,0.2,,out/cards.zip",
     "", "out/cards.zip"},
    // Plain cards, whose pictures beside the script stay small.
    {"/EXPORTTTS", "RECTANGLE=1-2,0,0,2,2,#FFFFFF,#FFFFFF\nDECK=1-2,cards,#FF0000,5,N,1", "/EXPORTTTS=FILE",
     "out/save.json", 0, kTtsSave},
    // These two write beside the script.
    {"/CREATEGIFA", "", "/CREATEGIFA", "deck.gif", 0},
    {"/SAVECANVAS", "IMAGE=0,noise.png,0,0,2,2", "/SAVECANVAS", "deck_0.png", 0},
};

class OutputFailures : public OutputSafety {
protected:
    // Every output over a previous file of 2 KB, the run limited as given.
    // Each failure is said on the line that asked for the output, with the
    // file's name and the system's reason. On a full disk only the output
    // folder is full: what is written beside the script is left out there.
    void RunAll(TRunLimits limits, const char* reason)
    {
        const bool fullDisk = !limits.FullDiskFolder.isEmpty();
        for (const TOutputCase& c : kOutputs) {
            const QString within = QLatin1String(c.File);
            if (fullDisk && !within.startsWith(QLatin1String("out/")))
                continue;
            const QByteArray old = *c.Old ? QByteArray(c.Old) : QByteArray("old\n").repeated(500);
            const QString script = Script(QLatin1String(c.Line));
            const QString file = Deck(within);
            ASSERT_TRUE(WriteTestFile(file, old));
            for (const char* folder : {"", "deck", "deck/out"})
                ::chmod(QFile::encodeName(root.filePath(QLatin1String(folder))).constData(), 0755);
            ::chmod(QFile::encodeName(Root(QStringLiteral("tmp"))).constData(), 0777);
            ::chmod(QFile::encodeName(Root(QStringLiteral("tmp/config"))).constData(), 0777);
            if (limits.AsNobody)
                ::chmod(QFile::encodeName(Deck(QStringLiteral("out"))).constData(), 0555);
            QStringList arguments{script, QStringLiteral("/HIDE")};
            arguments << (*c.Switch ? QString::fromLatin1(c.Switch).replace(QLatin1String("FILE"), file)
                                    : QStringLiteral("/EXEC"));
            if (*c.Switch)
                arguments << QStringLiteral("/OUTPUT=") + Deck(QStringLiteral("out/"));
            const TRun run = Run(arguments, limits);
            ::chmod(QFile::encodeName(Deck(QStringLiteral("out"))).constData(), 0755);
            // What the output folder held after the run.
            const QString after = fullDisk ? Deck(QStringLiteral("out.after")) : Deck(QStringLiteral("out"));
            EXPECT_EQ(run.Status, 1) << c.Name << ": " << run.Errors.toStdString();
            EXPECT_EQ(ReadTestFile(fullDisk ? after + within.mid(3) : file), old) << c.Name;
            const QStringList said = run.Errors.split(QLatin1Char('\n'));
            const bool named = std::any_of(said.begin(), said.end(), [&](const QString& line) {
                return line.contains(QLatin1String(reason)) && line.contains(QFileInfo(file).completeBaseName())
                    && (c.LineNumber == 0 || line.startsWith(QString::number(c.LineNumber) + QStringLiteral(": ")));
            });
            EXPECT_TRUE(named) << c.Name << ": " << run.Errors.toStdString();
            // No temporary file is left beside the outputs.
            const QStringList left =
                QDir(after).entryList({QStringLiteral(".quillor-*")}, QDir::AllEntries | QDir::Hidden);
            EXPECT_TRUE(left.isEmpty()) << c.Name << ": " << left.join(' ').toStdString();
            QFile::remove(file);
            for (const char* folder : {"out", "out.before", "out.after"})
                QDir(Deck(QLatin1String(folder))).removeRecursively();
            QDir().mkpath(Deck(QStringLiteral("out")));
        }
    }
};

TEST_F(OutputFailures, AtTheFileSizeLimitEveryOutputKeepsThePreviousFileAndTheRunFails)
{
    TRunLimits limits;
    limits.FileSizeLimit = 1024;
    RunAll(limits, "File too large");
}

TEST_F(OutputFailures, OnADiskWithNoSpaceLeftEveryOutputKeepsThePreviousFileAndTheRunFails)
{
    if (!FullDiskAvailable())
        GTEST_SKIP() << "no mount namespace of the user's own here (unshare -rm): no full disk to give";
    TRunLimits limits;
    limits.FullDiskFolder = Deck(QStringLiteral("out"));
    RunAll(limits, "No space left on device");
}

TEST_F(OutputFailures, InAReadOnlyFolderEveryOutputKeepsThePreviousFileAndTheRunFails)
{
    TRunLimits limits;
    limits.AsNobody = true;
    RunAll(limits, "Permission denied");
}

TEST_F(OutputSafety, AKilledRunsWorkFilesGoAtTheNextBuild)
{
    // What a killed run left: a temporary file of a process that is gone, a
    // PDF draft and a store folder of an older version made before this run.
    const struct {
        QString Name;
        bool Folder;
        bool Stays;
    } entries[] = {
        {QStringLiteral(".quillor-2147483646-abcdefgh.png"), false, false},
        {QStringLiteral(".quillor-x1y2z3.pdf"), false, false},
        {QStringLiteral(".quillor-store-AbCdEf"), true, false},
        // The test program itself still runs: its files stay.
        {QStringLiteral(".quillor-") + QString::number(::getpid()) + QStringLiteral("-live.pdf"), false, true},
    };
    for (const auto& entry : entries) {
        const QString path = Deck(entry.Name);
        if (entry.Folder) {
            ASSERT_TRUE(QDir().mkpath(path));
            ASSERT_TRUE(WriteTestFile(path + QStringLiteral("/store.zip"), "x"));
        } else {
            ASSERT_TRUE(WriteTestFile(path, "x"));
        }
        const utimbuf old{1000000000, 1000000000};
        ::utime(QFile::encodeName(path).constData(), &old);
    }
    const TRun run = Run({Script(QString()), QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    for (const auto& entry : entries)
        EXPECT_EQ(QFileInfo::exists(Deck(entry.Name)), entry.Stays) << entry.Name.toStdString();
}

TEST_F(OutputSafety, ARunKilledWhileSavingAPdfKeepsThePreviousOne)
{
    // Enough pages of noise that the PDF takes a while to write.
    QString lines = QStringLiteral("CARDS=180\nCARDSIZE=6.3,8.8\nDPI=100\nBORDER=NONE\n"
                                   "PAGE=21,29.7,PORTRAIT,HV,#FFFFFF\nIMAGE=1-180,noise.png,0,0,6.3,8.8\n"
                                   "SAVEPDF=out/deck.pdf\n");
    ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("deck.qlr")), lines.toUtf8()));
    const QByteArray old = "%PDF-1.4 the previous deck\n" + QByteArray("old\n").repeated(500);
    const QString pdf = Deck(QStringLiteral("out/deck.pdf"));
    ASSERT_TRUE(WriteTestFile(pdf, old));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), Root(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(Deck(QString()));
    process.start(QStringLiteral(QUILLOR_EXE),
                  {Deck(QStringLiteral("deck.qlr")), QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    ASSERT_TRUE(process.waitForStarted());
    // Killed as soon as the new PDF is being written beside the old one.
    QStringList drafts;
    while (drafts.isEmpty() && process.state() != QProcess::NotRunning) {
        drafts = QDir(Deck(QStringLiteral("out"))).entryList({QStringLiteral(".quillor-*")},
                                                                QDir::Files | QDir::Hidden);
        if (drafts.isEmpty())
            process.waitForFinished(2);
    }
    ASSERT_FALSE(drafts.isEmpty()) << "the run ended before its PDF was being written";
    process.kill();
    process.waitForFinished();
    EXPECT_EQ(ReadTestFile(pdf), old);

    // The next build takes the draft away and writes the PDF whole.
    const TRun run = Run({Deck(QStringLiteral("deck.qlr")), QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(QDir(Deck(QStringLiteral("out"))).entryList({QStringLiteral(".quillor-*")}, QDir::Files | QDir::Hidden).isEmpty());
    const QByteArray written = ReadTestFile(pdf);
    EXPECT_TRUE(written.startsWith("%PDF-"));
    EXPECT_TRUE(written.trimmed().endsWith("%%EOF"));
}

TEST_F(OutputFailures, SettingsThatCannotBeKeptAtExitKeepThePreviousFileAndTheRunFails)
{
    // A program of its own, so that the settings file beside it is this test's.
    ASSERT_TRUE(QDir().mkpath(Root(QStringLiteral("program"))));
    const QString program = ProgramIn(Root(QStringLiteral("program")));
    const QString settings = Root(QStringLiteral("program/Quillor.ini"));
    const QByteArray old = "[main]\nwritelog=0\n" + QByteArray("; kept\n").repeated(300);
    const QString script = Script(QString());
    const struct {
        const char* Kind;
        qint64 FileSizeLimit;
        bool ReadOnly; // the program's folder and the user's settings folder
        const char* Reason;
    } cases[] = {
        {"file-size limit", 1024, false, "File too large"},
        {"read-only folders", 0, true, "Permission denied"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(settings, old));
        TRunLimits limits;
        limits.Program = program;
        limits.FileSizeLimit = c.FileSizeLimit;
        limits.AsNobody = c.ReadOnly;
        for (const char* folder : {"", "deck", "deck/out"})
            ::chmod(QFile::encodeName(root.filePath(QLatin1String(folder))).constData(), 0755);
        ::chmod(QFile::encodeName(Root(QStringLiteral("tmp"))).constData(), 0777);
        ::chmod(QFile::encodeName(Root(QStringLiteral("tmp/config"))).constData(), c.ReadOnly ? 0555 : 0777);
        ::chmod(QFile::encodeName(Root(QStringLiteral("program"))).constData(), c.ReadOnly ? 0555 : 0755);
        const TRun run = Run({script, QStringLiteral("/EXEC"), QStringLiteral("/HIDE")}, limits);
        ::chmod(QFile::encodeName(Root(QStringLiteral("program"))).constData(), 0755);
        ::chmod(QFile::encodeName(Root(QStringLiteral("tmp/config"))).constData(), 0777);
        EXPECT_EQ(run.Status, 1) << c.Kind << ": " << run.Errors.toStdString();
        EXPECT_EQ(ReadTestFile(settings), old) << c.Kind;
        EXPECT_TRUE(run.Errors.contains(QLatin1String(c.Reason))) << c.Kind << ": " << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("Quillor.ini"))) << c.Kind << ": " << run.Errors.toStdString();
    }
    // Where it can be written, it is, and the run succeeds.
    TRunLimits unlimited;
    unlimited.Program = program;
    const TRun run = Run({script, QStringLiteral("/EXEC"), QStringLiteral("/HIDE")}, unlimited);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_NE(ReadTestFile(settings), old);
}

TEST_F(OutputSafety, SavePdfWithFlagCWritesTheCmykCopy)
{
    const QString script = Script(QStringLiteral("SAVEPDF=out/deck.pdf,C\n"));
    TRun run = Run({script, QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(ReadTestFile(Deck(QStringLiteral("out/deck_CMYK.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(ReadTestFile(Deck(QStringLiteral("out/deck.pdf"))).startsWith("%PDF-"));

    // Without Ghostscript the copy is a failed output that names its package.
    QFile::remove(Deck(QStringLiteral("out/deck_CMYK.pdf")));
    TRunLimits limits;
    limits.Environment << QStringLiteral("PATH=") + Root(QStringLiteral("tmp"));
    run = Run({script, QStringLiteral("/EXEC"), QStringLiteral("/HIDE")}, limits);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("Debian package ghostscript"))) << run.Errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Deck(QStringLiteral("out/deck_CMYK.pdf"))));
}

} // namespace
