/*
 * Prints a long script from an editor to a PDF, reads the PDF back as text and checks the pages.
 * The test is skipped where the external text extractor is not installed.
 */
#include "app/TScriptPrinter.h"

#include <Qsci/qsciscintilla.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text of each page of a PDF, through pdftotext (poppler-utils).
QStringList PdfPages(const QString& pdf)
{
    QProcess run;
    // The final "-" sends the text to standard output, which is read below.
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    run.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. A run that gave no output ends as an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

TEST(ScriptPrinter, EveryPageHasTheTitleAndItsNumberAndTheScriptKeepsItsTabs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "skipped: pdftotext (Debian package poppler-utils) is missing";
    QsciScintilla editor;
    editor.setTabWidth(3);
    QString script;
    for (int i = 1; i <= 150; ++i)
        script += QStringLiteral("TEXT=%1,\"Line\tnumber %1\",0,0,6,1\n").arg(i);
    editor.setText(script);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("script.pdf"));
    TScriptPrinter printer(QStringLiteral("wolves.qlr"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(printer.PrintScript(editor));
    // Printing must leave the editor's own tab width as it was set above.
    EXPECT_EQ(editor.tabWidth(), 3);

    const QStringList pages = PdfPages(pdf);
    // With one page, the loop could not show that the number goes up.
    ASSERT_GE(pages.size(), 2);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList lines = pages[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.first().contains(QStringLiteral("wolves.qlr"))) << "page " << i + 1;
        EXPECT_EQ(lines.last().trimmed(), QString::number(i + 1)) << "page " << i + 1;
    }
    EXPECT_TRUE(pages.first().contains(QStringLiteral("TEXT=1,\"Line")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("TEXT=150,\"Line")));
}

} // namespace
