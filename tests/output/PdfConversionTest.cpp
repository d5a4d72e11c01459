/*
 * Exercises the turning of PDF pages into pictures by way of Ghostscript. The first test covers
 * the pure text helpers, the second the checks that refuse a conversion, and the third a real run
 * on a PDF drawn here. The last two share the stored dpi, so each opens a ProgramFolderScope
 * before touching it.
 */
#include "output/PdfConversion.h"

#include "platform/IniAccess.h"
#include "platform/OutsideProgram.h"
#include "support/ProgramFolderScope.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QChar kNumber(0xA7); // the deck's number character

TEST(PdfConversion, ProposedPatternAndTypedDpi)
{
    // The ending is cut in either letter case and the number character goes in before ".png". A
    // dot in a folder name, or earlier in the file name, is no ending: "v1.2/rules" keeps its
    // "v1.2".
    EXPECT_EQ(ProposedPagePattern(QStringLiteral("/home/me/rules.pdf"), kNumber), QStringLiteral("/home/me/rules§.png"));
    EXPECT_EQ(ProposedPagePattern(QStringLiteral("/home/me/v1.2/rules"), kNumber),
              QStringLiteral("/home/me/v1.2/rules§.png"));
    EXPECT_EQ(ProposedPagePattern(QStringLiteral("deck.v2.PDF"), QLatin1Char('#')), QStringLiteral("deck.v2#.png"));
    // Blanks around the number are ignored; text that is not a whole number gives 0 as a whole, so
    // "12a" is not read as 12.
    const struct {
        const char* Text;
        int Dpi;
    } cases[] = {{"300", 300}, {" 150 ", 150}, {"12a", 0}, {"abc", 0}, {"", 0}, {"7.5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ConversionDpi(QString::fromLatin1(c.Text)), c.Dpi) << c.Text;
}

TEST(PdfConversion, ChecksInTheirOrderAndNothingRunsOrIsStoredWhenOneFails)
{
    const ProgramFolderScope folder;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rules.pdf"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement; the
    // checks need the file to exist, not to hold a page.
    QFile(pdf).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("missing.pdf"));
    const QString noProgram = dir.filePath(QStringLiteral("no-gs"));
    const QString pattern = dir.filePath(QStringLiteral("p§.png"));
    // The second row has both faults and expects the program's message, which fixes the order of
    // the checks. The last row passes a folder that exists, which does not count as a PDF file.
    const struct {
        QString Ghostscript;
        QString Pdf;
        const char* Message;
    } cases[] = {
        {noProgram, pdf, "Ghostscript executable not found"},
        {noProgram, missing, "Ghostscript executable not found"},
        {QStringLiteral("/bin/true"), missing, "PDF file not found"},
        {QStringLiteral("/bin/true"), dir.path(), "PDF file not found"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ConvertPdfPages({c.Ghostscript, c.Pdf, pattern, QStringLiteral("150")}, kNumber, error));
        EXPECT_EQ(error, QString::fromLatin1(c.Message)) << c.Ghostscript.toStdString() << " " << c.Pdf.toStdString();
    }
    EXPECT_EQ(CheckPdfConversion({QStringLiteral("/bin/true"), pdf, pattern, QString()}), QString());
    EXPECT_EQ(StoredConversionDpi(), QStringLiteral("300"));
}

TEST(PdfConversion, PagesBecomePicturesAndTheDpiIsRemembered)
{
    if (FindOnPath(QStringLiteral("gs")).isEmpty())
        GTEST_SKIP() << "skipped: Ghostscript (Debian package ghostscript) is missing";
    const ProgramFolderScope folder;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rules.pdf"));
    {
        // The painter is destroyed before the writer at the end of this block, so the file is
        // complete before Ghostscript reads it.
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(100, 80), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 80), Qt::red);
        writer.newPage();
        painter.fillRect(QRect(0, 0, 100, 80), Qt::blue);
    }
    QString error;
    ASSERT_TRUE(ConvertPdfPages({QString(), pdf, ProposedPagePattern(pdf, kNumber), QStringLiteral("36")}, kNumber,
                                error))
        << error.toStdString();
    const QImage first(dir.filePath(QStringLiteral("rules1.png")));
    const QImage second(dir.filePath(QStringLiteral("rules2.png")));
    // 100 x 80 points at 36 dpi, half of 72, are 50 x 40 pixels, and (25, 20) is the middle.
    EXPECT_EQ(first.size(), QSize(50, 40));
    EXPECT_EQ(first.pixel(25, 20), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(25, 20), qRgb(0, 0, 255));
    EXPECT_EQ(StoredConversionDpi(), QStringLiteral("36"));
}

} // namespace
