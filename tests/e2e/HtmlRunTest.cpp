// HTML text as a user meets it through the program: nested tables from
// linked data drawn up to their bound and refused past it, a file too large
// for the in-process engines refused before it is read, the hidden run
// ending with status 1; the browser engines leaving nothing in the
// temporary folder.
#include "e2e/QuillorProcess.h"
#include "platform/OutsideProgram.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

class HtmlRun : public ::testing::Test {
protected:
    HtmlRun() { QDir(folder.path()).mkpath(QStringLiteral("tmp")); }

    QString Path(const QString& name) const { return folder.filePath(name); }
    TRun Quillor(const QString& script)
    {
        EXPECT_TRUE(WriteTestFile(Path(QStringLiteral("deck.qlr")), script.toUtf8()));
        return RunQuillor(folder.path(), {Path(QStringLiteral("deck.qlr")), QStringLiteral("/CREATEPNG"),
                                          QStringLiteral("/OUTPUT=out/"), QStringLiteral("/HIDE")});
    }
    // The pixels of a card's file darker than light grey.
    int Ink(const QString& file) const
    {
        const QImage image(Path(file));
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        return ink;
    }

    QTemporaryDir folder;
};

QByteArray NestedTables(int depth)
{
    return QByteArray("<table><tr><td>").repeated(depth) + "x" + QByteArray("</td></tr></table>").repeated(depth);
}

TEST_F(HtmlRun, NestedTablesFromLinkedDataAreDrawnUpToTheirBound)
{
    QByteArray cells = "html\n";
    for (const int depth : {8, 9, 20, 10000})
        cells += NestedTables(depth) + "\n";
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("data.csv")), cells));
    for (const char* engine : {"A", "I"}) {
        const TRun run = Quillor(QStringLiteral("LINK=data.csv\nCARDS=4\nCARDSIZE=6,6\nDPI=100\nBORDER=NONE\n"
                                                "HTMLTEXT=1-4,[html],0,0,6,6,#FFFFFF,0,%1\n")
                                     .arg(QLatin1String(engine)));
        EXPECT_EQ(run.Status, 1) << engine << ": " << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(QStringLiteral("6: HTML tables nested deeper than 8")), 3)
            << engine << ": " << run.Errors.toStdString();
        EXPECT_GT(Ink(QStringLiteral("out/deck_1.png")), 0) << engine;
        for (const char* card : {"out/deck_2.png", "out/deck_3.png", "out/deck_4.png"})
            EXPECT_EQ(Ink(QLatin1String(card)), 0) << engine << " " << card;
    }
}

// A file of 50 MB (below the bound of files of the browser engine) is not
// read by engine A: the run stays small and ends with status 1.
TEST_F(HtmlRun, AFileTooLargeForTheInProcessEnginesIsRefusedBeforeItIsRead)
{
    QFile file(Path(QStringLiteral("large.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray block = QByteArray("<p>Many words in a paragraph of the file.</p>\n").repeated(16384);
    while (file.size() < 50 * 1024 * 1024)
        ASSERT_EQ(file.write(block), block.size());
    file.close();
    const TRun run = Quillor(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=100\n"
                                            "HTMLFILE=1,large.html,0,0,2,2,#FFFFFF,0,A\n"));
    EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(QStringLiteral("4: The HTML text file <large.html> is larger than 4 MB")))
        << run.Errors.toStdString();
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(qint64(usage.ru_maxrss) * 1024, qint64(2) << 30);
}

// A font larger than any character the program draws (Qt makes no face
// above 65535 pixels) is drawn at the largest size by engine A, as TEXT
// draws its own: the run ends normally, from a linked cell's CSS as from
// HTMLFONT.
TEST_F(HtmlRun, FontsLargerThanAnyCharacterDrawnAreDrawnAtTheLargestSize)
{
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("data.csv")),
                              "html\n<span style='font-size:100000px'>x</span>\n"
                              "<span style='font-size:70000px'>x</span><b style='font-size:1e9px'>y</b>\n"));
    const struct {
        const char* What;
        const char* Script;
    } cases[] = {
        {"linked CSS", "LINK=data.csv\nCARDSIZE=6,6\nDPI=100\nHTMLTEXT=1-2,[html],0,0,4,4,#FFFFFF,0,A\n"},
        {"HTMLFONT", "CARDS=1\nCARDSIZE=6,6\nDPI=100\nHTMLFONT=big,Arial,1000000\n"
                     "HTMLTEXT=1,\"<big>x</big>\",0,0,4,4,#FFFFFF,0,A\n"},
    };
    for (const auto& c : cases) {
        QDir(Path(QStringLiteral("out"))).removeRecursively();
        const TRun run = Quillor(QString::fromUtf8(c.Script));
        EXPECT_EQ(run.Status, 0) << c.What << ": " << run.Errors.toStdString();
        EXPECT_FALSE(run.Errors.contains(QStringLiteral("Sanitizer"))) << c.What << ": " << run.Errors.toStdString();
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/deck_1.png")))) << c.What;
    }
}

// The browser engines' profiles, documents and screenshots are gone when
// the run ends, also when a document asks for pages of the network.
TEST_F(HtmlRun, TheBrowsersLeaveNothingInTheTemporaryFolder)
{
    if (ChromePath().isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    const TRun run = Quillor(QStringLiteral(
        "CARDS=2\nCARDSIZE=2,2\nDPI=100\nBORDER=NONE\n"
        "HTMLTEXT=1-2,\"<meta http-equiv='refresh' content='0; url=http://example.com/'><iframe "
        "src='http://example.org/'></iframe><b>E</b>\",0,0,2,1,#FFFFFF,0,E\n"
        "HTMLTEXT=1-2,\"<b>K</b>\",0,1,2,1,#FFFFFF,0,K\n"));
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_GT(Ink(QStringLiteral("out/deck_1.png")), 0);
    const QStringList left = QDir(Path(QStringLiteral("tmp"))).entryList({QStringLiteral("quillor-*")},
                                                                         QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

} // namespace
