// The printer side: the deck's pages painted on Qt's printer, here one
// that prints to a PDF file, read back with qpdf.
#include "app/TQtPagePrinter.h"

#include "output/OutputTestSupport.h"
#include "output/PagePainter.h"
#include "support/ProgramFolderScope.h"

#include <QPrinter>

namespace {

// The program folder is set up before the deck reads its settings.
struct TOwnProgramFolder {
    ProgramFolderScope ProgramFolder;
};

class QtPagePrinterTest : public TOwnProgramFolder, public OutputRun {};

TEST_F(QtPagePrinterTest, EveryPageOnItsOwnSheetOfTheDecksPaper)
{
    Build(QStringLiteral("CARDS=12\nCARDSIZE=6.3,8.8\nPAGE=21,29.7,LANDSCAPE\nBORDER=NONE,#000000,0,MARK\n"), 12);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 2) << "4 x 2 cards on a landscape sheet";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = FilePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    printer.setFullPage(true);
    printer.setPageLayout(PaperPageLayout(report.Layout()));
    TQtPagePrinter::PaintPages(printer, report);
    ExpectPdfClean(file);
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), file}).trimmed(), "2");
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains("842 x 595 pts")) << info.toStdString();
}

} // namespace
