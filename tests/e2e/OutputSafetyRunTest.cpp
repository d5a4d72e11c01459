// The program's outputs as a user meets them when things go wrong: every
// output on a full disk or in a read-only folder keeps the previous file and
// ends the hidden run with status 1; names from linked data stay in the
// deck's folders while names the script writes go where it says; a killed
// run's work files go at the next build; SAVEPDF's flag C writes the CMYK
// copy through Ghostscript.
#include "e2e/QuillorProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>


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
} kWriters[] = {
    {"SAVE=1-2,\"NAME_save.png\"", "NAME_save.png"},
    {"LOG=1,\"NAME_log.txt\",\"x\"", "NAME_log.txt"},
    {"STORESAVE=NAME_store.qls", "NAME_store.qls"},
    {"SAVEGIFA=NAME_gifa.gif", "NAME_gifa.gif"},
    {"SAVEPDF=NAME_pdf.pdf", "NAME_pdf.pdf"},
    {"SAVEPAGES=NAME_pages.png", "NAME_pages_1.png"},
    {"MERGEPDF=NAME_merge.pdf,src.pdf", "NAME_merge.pdf"},
    {"MODULEPDF=NAME_module.pdf,src.pdf,1,1,1,2,1,Hi", "NAME_module.pdf"},
    {"DISPLAY=NAME_display.png,1,2,2x1", "NAME_display.png"},
    {"SAVE=1,\"zipped.png\",0,0,2,2,,NAME_zip.zip", "NAME_zip.zip"},
};

QString AllWriters(const QString& name)
{
    QString lines;
    for (const auto& writer : kWriters)
        lines += QString::fromLatin1(writer.Line).replace(QLatin1String("NAME"), name) + QLatin1Char('\n');
    return lines;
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
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(c.Name)), QStringLiteral("/EXEC"),
                              QStringLiteral("/HIDE")});
        EXPECT_EQ(run.Status, 0) << c.Kind << ": " << run.Errors.toStdString();
        for (const auto& writer : kWriters) {
            const QString file = QString::fromLatin1(writer.Written).replace(QLatin1String("NAME"), c.Expected);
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
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), c.Cells));
        const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(QStringLiteral("[file]"))),
                              QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
        EXPECT_EQ(OutsideTheDeck(), before) << c.Kind;
        // Each refusal names its line; the run ends with status 1.
        EXPECT_EQ(run.Status, 1) << c.Kind;
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("8: File name outside the output folder <")))
            << c.Kind << ": " << run.Errors.toStdString();
    }
    // The same data inside the deck's folder is written there.
    ASSERT_TRUE(WriteTestFile(Deck(QStringLiteral("data.csv")), "file\nmine\n"));
    const TRun run = Run({Script(QStringLiteral("LINK=data.csv\n") + AllWriters(QStringLiteral("[file]"))),
                          QStringLiteral("/EXEC"), QStringLiteral("/HIDE")});
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    for (const auto& writer : kWriters) {
        const QString file = Deck(QString::fromLatin1(writer.Written).replace(QLatin1String("NAME"), QLatin1String("mine")));
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    }
    EXPECT_EQ(OutsideTheDeck(), before);
}

// Each output's script line or switch, the file it writes (in the deck's
// folder) and the arguments of the run.
struct TOutputCase {
    const char* Name;
    const char* Line;   // a script line, or empty
    const char* Switch; // a queued output, or empty
    const char* File;
};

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
    {"/CREATEPNG", "", "/CREATEPNG", "out/deck_1.png"},
    {"/CREATEJPG", "", "/CREATEJPG", "out/deck_1.jpg"},
    {"/CREATEBMP", "", "/CREATEBMP", "out/deck_1.bmp"},
    {"/CREATEGIF", "", "/CREATEGIF", "out/deck_1.gif"},
    {"/CREATETIF", "", "/CREATETIF", "out/deck_1.tiff"},
    {"/CREATEPDF", "", "/CREATEPDF", "out/deck.pdf"},
    // These two write beside the script.
    {"/CREATEGIFA", "", "/CREATEGIFA", "deck.gif"},
    {"/SAVECANVAS", "IMAGE=0,noise.png,0,0,2,2", "/SAVECANVAS", "deck_0.png"},
};

class OutputFailures : public OutputSafety {
protected:
    // Every output over a previous file of 2 KB, the run limited as given.
    void RunAll(const TRunLimits& limits)
    {
        const QByteArray old = QByteArray("old\n").repeated(500);
        for (const TOutputCase& c : kOutputs) {
            const QString script = Script(QLatin1String(c.Line));
            const QString file = Deck(QLatin1String(c.File));
            ASSERT_TRUE(WriteTestFile(file, old));
            for (const char* folder : {"", "deck", "deck/out"})
                ::chmod(QFile::encodeName(root.filePath(QLatin1String(folder))).constData(), 0755);
            ::chmod(QFile::encodeName(Root(QStringLiteral("tmp"))).constData(), 0777);
            ::chmod(QFile::encodeName(Root(QStringLiteral("tmp/config"))).constData(), 0777);
            if (limits.AsNobody)
                ::chmod(QFile::encodeName(Deck(QStringLiteral("out"))).constData(), 0555);
            QStringList arguments{script, QStringLiteral("/HIDE")};
            arguments << (*c.Switch ? QString::fromLatin1(c.Switch) : QStringLiteral("/EXEC"));
            if (*c.Switch)
                arguments << QStringLiteral("/OUTPUT=") + Deck(QStringLiteral("out/"));
            const TRun run = Run(arguments, limits);
            ::chmod(QFile::encodeName(Deck(QStringLiteral("out"))).constData(), 0755);
            EXPECT_EQ(run.Status, 1) << c.Name << ": " << run.Errors.toStdString();
            EXPECT_EQ(ReadTestFile(file), old) << c.Name;
            // No temporary file is left beside the outputs.
            const QStringList left = QDir(Deck(QStringLiteral("out"))).entryList({QStringLiteral(".quillor-*")},
                                                                                  QDir::AllEntries | QDir::Hidden);
            EXPECT_TRUE(left.isEmpty()) << c.Name << ": " << left.join(' ').toStdString();
            QFile::remove(file);
            QDir(Deck(QStringLiteral("out"))).removeRecursively();
            QDir().mkpath(Deck(QStringLiteral("out")));
        }
    }
};

TEST_F(OutputFailures, OnAFullDiskEveryOutputKeepsThePreviousFileAndTheRunFails)
{
    TRunLimits limits;
    limits.FileSizeLimit = 1024;
    RunAll(limits);
}

TEST_F(OutputFailures, InAReadOnlyFolderEveryOutputKeepsThePreviousFileAndTheRunFails)
{
    TRunLimits limits;
    limits.AsNobody = true;
    RunAll(limits);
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
