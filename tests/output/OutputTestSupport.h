// The output tests: a deck validated from a script in its own folder, its
// store filled with plain cards of one colour each, and the outside PDF
// tools (qpdf, pdftoppm, pdfinfo, pdffonts) run on what the output wrote.
#pragma once

#include "engine/CheckCaseSupport.h"
#include "output/PageCommands.h"
#include "output/TPageReport.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// A card of a colour all its own: red grows with the card number.
inline QColor CardColor(int num)
{
    return QColor::fromHsv((num * 37) % 360, 200, 220);
}

// The standard output of a tool run with an argument list; empty when it
// failed, and the failure is a test failure.
inline QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (exitCode)
        *exitCode = finished ? process.exitCode() : -1;
    if (!finished || (exitCode == nullptr && process.exitCode() != 0)) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// "qpdf --check" finds no error in the file.
inline void ExpectPdfClean(const QString& file)
{
    int code = -1;
    const QByteArray out = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &code);
    EXPECT_EQ(code, 0) << file.toStdString() << "\n" << out.toStdString();
    EXPECT_TRUE(out.contains("No syntax or stream encoding errors found")) << out.toStdString();
}

// The commands of a kind on a page.
inline std::vector<TPageCommand> CommandsOf(const TPageCommands& page, TPageCommandKind kind)
{
    std::vector<TPageCommand> found;
    for (const TPageCommand& command : page)
        if (command.Kind == kind)
            found.push_back(command);
    return found;
}

class OutputRun : public CheckRun {
protected:
    QString FilePath(const QString& name) const { return folder.filePath(name); }

    // Validates the script and stores count cards, each of its own colour.
    void Build(const QString& script, int count)
    {
        const QStringList lines = Validate(script);
        ASSERT_TRUE(deck.Window.Validated) << lines.join(QLatin1Char('\n')).toStdString();
        for (int num = 1; num <= count; ++num) {
            QImage card(deck.Script().CardWidthPx, deck.Script().CardHeightPx, QImage::Format_RGB32);
            card.fill(CardColor(num));
            deck.CardStore.StoreCard(num, card);
        }
    }
};
