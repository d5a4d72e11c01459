// MERGEPDF: page ranges and rotations, the order of the merged pages read
// back from the written file, and sources or results that fail.
#include "OutputTestSupport.h"

#include "output/PdfMerge.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A PDF whose page n is 100 + n millimetres wide, so pages can be told apart.
void MakePdf(const QString& file, int pages, int firstWidth)
{
    QPdfWriter writer(file);
    // ExactMatch keeps the unusual width; a looser match could snap it to a nearby standard size
    // and spoil the widths the tests compare.
    writer.setPageSize(QPageSize(QSizeF(firstWidth, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (int n = 1; n <= pages; ++n) {
        if (n > 1) {
            // The new size must be set before newPage, as it holds from the next page on. With
            // firstWidth 101, page 3 becomes 103 mm wide.
            writer.setPageSize(QPageSize(QSizeF(firstWidth + n - 1, 150), QPageSize::Millimeter, QString(),
                                         QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.drawText(QPointF(100, 100), QString::number(n));
    }
}

// Width in millimetres and rotation of each page of a PDF.
std::vector<std::pair<int, int>> PagesOf(const QString& file)
{
    std::vector<std::pair<int, int>> pages;
    // A page range makes pdfinfo print a size and a rotation line for each page; 99 is simply more
    // pages than these tests write.
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("99"), file});
    for (const QByteArray& line : info.split('\n')) {
        // The lines are padded with spaces, so they are simplified first to keep the word
        // positions fixed.
        const QList<QByteArray> words = line.simplified().split(' ');
        // The width is in points: 286.3 * 25.4 / 72 rounds to 101 mm. The rotation stays 0 until
        // its own line is read.
        if (words.size() >= 5 && words[0] == "Page" && words[2] == "size:")
            pages.emplace_back(qRound(words[3].toDouble() * 25.4 / 72), 0);
        // The rotation line follows the size line of the same page, so it belongs to the last
        // entry; the empty check keeps back() valid.
        if (words.size() >= 4 && words[0] == "Page" && words[2] == "rot:" && !pages.empty())
            pages.back().second = words[3].toInt();
    }
    return pages;
}

struct TRangeCase {
    const char* Range;
    int Count;
    std::vector<int> Pages;
};

TEST(PdfRangePages, ItemsOfARange)
{
    // Order and repeats count, as whole lists are compared. An empty range means all pages, "2-"
    // runs to the end, "3-1" goes backwards and "2#2" takes two pages from page 2. Ends past the
    // last page are cut off, but items that are wholly outside or not numbers give an empty list,
    // not all pages.
    const TRangeCase cases[] = {
        {"", 3, {1, 2, 3}},
        {"1-2", 5, {1, 2}},
        {"3-1", 5, {3, 2, 1}},
        {"2-", 4, {2, 3, 4}},
        {"1,3,3", 3, {1, 3, 3}},
        {"2#2", 5, {2, 3}},
        {"4-9", 5, {4, 5}},
        {"0,7,x,-2", 5, {}},
        {"1-1000000000", 2, {1, 2}},
    };
    for (const TRangeCase& c : cases)
        EXPECT_EQ(PdfRangePages(QString::fromLatin1(c.Range), c.Count), c.Pages) << c.Range;
}

TEST(PdfRotation, QuarterTurnsOfDegrees)
{
    // Degrees go to the nearest quarter turn, halves upwards: 224 gives 2 and 225 gives 3. 320
    // would round to a fourth turn, which is 0 again. Negative values and text give 0.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"44.9", 0}, {"45", 1},  {"100", 1}, {"135", 2},
                                                 {"224", 2}, {"225", 3},  {"320", 0}, {"-90", 0}, {"abc", 0}, {"", 0}};
    for (const auto& [text, turns] : cases)
        EXPECT_EQ(PdfRotation(QString::fromLatin1(text)), turns) << text;
}

class PdfMergeTest : public OutputRun {
protected:
    void SetUp() override
    {
        // The widths 101 to 103 and 201 to 202 do not overlap, so a width alone tells both the
        // source and the page.
        MakePdf(FilePath(QStringLiteral("a.pdf")), 3, 101);
        MakePdf(FilePath(QStringLiteral("b.pdf")), 2, 201);
    }
};

TEST_F(PdfMergeTest, SourcesTakeTheirRangesInTurn)
{
    // Sources, ranges and turns are paired by position: turned.pdf takes page 2 of b.pdf at 100
    // degrees, rounded to 90, then page 3 of a.pdf at 180. In out.pdf the single range 1-2 serves
    // both sources.
    Build(QStringLiteral("CARDS=1\nMERGEPDF=out.pdf,a.pdf|b.pdf,1-2\nMERGEPDF=out.pdf,a.pdf|b.pdf,1-2\n"
                         "MERGEPDF=turned.pdf,b.pdf|a.pdf,2|3-,100|180\nMERGEPDF=whole.pdf,a.pdf,,320\n"),
          1);
    EXPECT_EQ(deck.Run.PdfMerges.size(), 3u) << "the same four values make one merge";
    MergePdfs(deck);
    const QString out = FilePath(QStringLiteral("out.pdf"));
    ExpectPdfClean(out);
    EXPECT_EQ(PagesOf(out), (std::vector<std::pair<int, int>>{{101, 0}, {102, 0}, {201, 0}, {202, 0}}));
    const QString turned = FilePath(QStringLiteral("turned.pdf"));
    ExpectPdfClean(turned);
    EXPECT_EQ(PagesOf(turned), (std::vector<std::pair<int, int>>{{202, 90}, {103, 180}}));
    EXPECT_EQ(PagesOf(FilePath(QStringLiteral("whole.pdf"))),
              (std::vector<std::pair<int, int>>{{101, 0}, {102, 0}, {103, 0}}));
    EXPECT_TRUE(host.Messages().isEmpty());
}

// A page taken twice gets its own copy and its own turn.
TEST_F(PdfMergeTest, PageTakenTwiceIsTurnedOnce)
{
    // Both entries name the same page of the same file. If they shared one page object, the turn
    // of 90 would show on both.
    Build(QStringLiteral("CARDS=1\nMERGEPDF=twice.pdf,a.pdf|a.pdf,1|1,90|0\n"), 1);
    MergePdfs(deck);
    const QString twice = FilePath(QStringLiteral("twice.pdf"));
    ExpectPdfClean(twice);
    EXPECT_EQ(PagesOf(twice), (std::vector<std::pair<int, int>>{{101, 90}, {101, 0}}));
}

TEST_F(PdfMergeTest, MissingSourceWritesNothing)
{
    // One unreadable source stops the whole result, although a.pdf could be read, so no partial
    // merge is left. Unlike a missing source of MODULEPDF, it is reported.
    Build(QStringLiteral("CARDS=1\nMERGEPDF=out.pdf,a.pdf|nothing.pdf\n"), 1);
    MergePdfs(deck);
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("out.pdf"))));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0], QStringLiteral("2: Unable to read <") + FilePath(QStringLiteral("nothing.pdf")) + '>');
}

TEST_F(PdfMergeTest, UnwritableResultIsReported)
{
    Build(QStringLiteral("CARDS=1\nMERGEPDF=no/folder/out.pdf,a.pdf\n"), 1);
    MergePdfs(deck);
    const QString out = FilePath(QStringLiteral("no/folder/out.pdf"));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0], QStringLiteral("2: Unable to create <") + out + QStringLiteral(">: No such file or directory"));
    EXPECT_EQ(deck.Run.FailedOutputs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
