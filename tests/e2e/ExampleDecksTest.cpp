// The example decks of examples/ build as a new user builds them: the
// program run on a copy of the folder, each deck with its output switch,
// ends with status 0, reports no fault and writes every card (or the PDF
// sheets) it promises.
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The examples folder copied, subfolders included.
bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

int Colours(const QImage& picture)
{
    std::set<QRgb> seen;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            seen.insert(picture.pixel(x, y) & 0xFFFFFFu);
    return int(seen.size());
}

struct TExample {
    const char* Script;
    const char* Switch;
    QSize CardSize;       // of each PNG
    int Cards;            // PNG files written, "<name>_<n>.png"
    const char* Pdf;      // a PDF the deck writes itself, or null
    int PdfPages;
};

const TExample kExamples[] = {
    {"starter.qlr", "/CREATEPNG", QSize(372, 520), 6, nullptr, 0},
    {"text-and-fonts.qlr", "/CREATEPNG", QSize(372, 520), 4, nullptr, 0},
    {"shapes-and-fills.qlr", "/CREATEPNG", QSize(372, 520), 2, nullptr, 0},
    {"pictures.qlr", "/CREATEPNG", QSize(372, 520), 3, nullptr, 0},
    {"csv-deck.qlr", "/CREATEPNG", QSize(372, 520), 4, nullptr, 0},
    // Four fronts on the first sheet, their backs on the second.
    {"pdf-sheets.qlr", "/EXEC", QSize(), 0, "pdf-sheets.pdf", 2},
};

TEST(ExampleDecks, EveryExampleBuildsWithoutAFault)
{
    QTemporaryDir folder;
    ASSERT_TRUE(CopyFolder(QStringLiteral(QUILLOR_EXAMPLES_DIR), folder.path()));
    const QDir dir(folder.path());
    const QRegularExpression fault(QStringLiteral("Invalid|Missing|not valid|Unable|Warning|Wrong|not found|error"),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const TExample& example : kExamples) {
        SCOPED_TRACE(example.Script);
        const QString script = dir.filePath(QLatin1String(example.Script));
        ASSERT_TRUE(QFileInfo::exists(script));
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(QUILLOR_EXE), {script, QLatin1String(example.Switch), QStringLiteral("/HIDE")});
        ASSERT_TRUE(process.waitForFinished(300000));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
        EXPECT_FALSE(errors.contains(fault)) << errors.toStdString();

        const QString base = QFileInfo(script).completeBaseName();
        const QStringList cards = dir.entryList({base + QStringLiteral("_*.png")}, QDir::Files);
        EXPECT_EQ(cards.size(), example.Cards) << cards.join(' ').toStdString();
        for (const QString& card : cards) {
            const QImage picture(dir.filePath(card));
            EXPECT_EQ(picture.size(), example.CardSize) << card.toStdString();
            // Drawn on: far more colours than a paper and a border.
            EXPECT_GT(Colours(picture), 8) << card.toStdString();
        }
        if (example.Pdf) {
            QPdfDocument pdf;
            EXPECT_EQ(pdf.load(dir.filePath(QLatin1String(example.Pdf))), QPdfDocument::Error::None);
            EXPECT_EQ(pdf.pageCount(), example.PdfPages);
        }
    }
}

} // namespace
