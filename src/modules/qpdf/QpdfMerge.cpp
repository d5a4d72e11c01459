/*
 * Builds PDFs out of pages taken from other PDFs, for the merges listed in a deck's run and for a
 * plain list of files. Both paths start an empty qpdf document, let AppendSource copy pages into
 * it, and hand it to WritePdf once the sources have been added. The sources must outlive that
 * write, so both paths hold them in a container declared outside the try block. A deck merge that
 * fails is reported and the next one goes on, while AppendPdfFiles stops at the first failure and
 * returns it in error.
 */
#include "modules/qpdf/QpdfParts.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "modules/qpdf/QpdfSupport.h"
#include "output/OutputMessages.h"
#include "output/PdfMerge.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/TextOps.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <map>
#include <memory>

namespace {

// Blanks around an item go before Unquote sees it, so that the quotes stand at its ends.
QStringList Items(const QString& text)
{
    QStringList items;
    const TStringListD values = SplitParams(text);
    for (int i = 0; i < values.Count(); ++i)
        items << Unquote(values[i].trimmed());
    return items;
}

QString DeckFile(const TDeck& deck, const QString& name)
{
    return ResolveScriptPath(deck.Run.Folder(), name.trimmed());
}

// The pages of one merge appended to the result; false when its source
// cannot be read (reported).
bool AppendSource(QPDF& result, QPDF& source, const QString& range, int quarterTurns)
{
    QPDFPageDocumentHelper pages(source);
    // A page may inherit its rotation, size or resources from the page tree; they are put on the
    // page itself because its copy hangs in another tree.
    pages.pushInheritedAttributesToPage();
    const std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
    QPDFPageDocumentHelper target(result);
    // Page numbers count from 1, so PdfRangePages must stay within 1 to all.size().
    for (const int page : PdfRangePages(range, int(all.size()))) {
        QPDFPageObjectHelper from = all[size_t(page - 1)];
        QPDFObjectHandle turn = from.getAttribute("/Rotate", false);
        const int before = turn.isInteger() ? turn.getIntValueAsInt() : 0;
        // False appends at the end, which is why the new page is then found at the back.
        target.addPage(from, false);
        // A page taken twice is copied again, so each gets its own turn.
        QPDFPageObjectHelper added(result.getAllPages().back());
        // The angle is absolute and brought into 0..359, since % keeps the sign: a page at 90
        // turned by -2 quarters gives -90, then 270.
        added.rotatePage(((before + quarterTurns * 90) % 360 + 360) % 360, false);
    }
    return true;
}

} // namespace

namespace QpdfModule {

void MergePdfs(TDeck& deck)
{
    for (const TPdfMergeEntry& merge : deck.Run.PdfMerges) {
        const QString resultFile = DeckFile(deck, Unquote(merge.Result.trimmed()));
        const QString refusal = OutputRefusal(deck.Run, merge.Result, resultFile);
        if (!refusal.isEmpty()) {
            OutputFailed(deck.Run, merge.Result, refusal, nullptr);
            continue;
        }
        const QStringList sources = Items(merge.Sources);
        const QStringList ranges = Items(merge.Ranges);
        const QStringList rotations = Items(merge.Rotations);
        // The longest list sets the number of steps and shorter ones start over: with 2 sources
        // and 3 ranges, the third step takes the first source again with the third range.
        const qsizetype n = qMax(sources.size(), qMax(ranges.size(), rotations.size()));
        QPDF result;
        // Sources stay open until the result is written: their pages are
        // copied from them then.
        std::map<QString, std::unique_ptr<QPDF>> opened;
        // Without sources the loop is not entered, so a % sources.size() never divides by zero.
        bool complete = !sources.isEmpty();
        try {
            result.emptyPDF();
            for (qsizetype a = 0; complete && a < n; ++a) {
                const QString sourceFile = DeckFile(deck, sources[a % sources.size()]);
                // A new key gives a null pointer, so a file used in several steps is opened once.
                auto& source = opened[sourceFile];
                QString error;
                if (!source) {
                    source = std::make_unique<QPDF>();
                    if (!QFileInfo(sourceFile).isFile() || !ReadPdf(*source, sourceFile, error)) {
                        OutputFailed(deck.Run, merge.Result, QStringLiteral("Unable to read <") + sourceFile + QLatin1Char('>'),
                                     nullptr);
                        complete = false;
                        break;
                    }
                }
                const QString range = ranges.isEmpty() ? QString() : ranges[a % ranges.size()];
                const int turns = rotations.isEmpty() ? 0 : PdfRotation(rotations[a % rotations.size()]);
                complete = AppendSource(result, *source, range, turns);
            }
        } catch (const std::exception& e) {
            OutputFailed(deck.Run, merge.Result, UnableToCreateMessage(resultFile, QString::fromLocal8Bit(e.what())),
                         nullptr);
            continue;
        }
        if (!complete)
            continue;
        // The result replaces an older file only once it is complete.
        QString error;
        if (!WritePdf(result, resultFile, 2, false, error))
            OutputFailed(deck.Run, merge.Result, UnableToCreateMessage(resultFile, error), nullptr);
    }
}

bool AppendPdfFiles(const QStringList& files, const QString& target, QString& error)
{
    QPDF result;
    // Sources stay open until the result is written: their pages are
    // copied from them then.
    std::vector<std::unique_ptr<QPDF>> sources;
    try {
        result.emptyPDF();
        for (const QString& file : files) {
            auto source = std::make_unique<QPDF>();
            QString reason;
            if (!QFileInfo(file).isFile() || !ReadPdf(*source, file, reason)) {
                error = QStringLiteral("Unable to read <") + file + QLatin1Char('>');
                return false;
            }
            AppendSource(result, *source, QString(), 0);
            // Moving the pointer leaves the QPDF itself in place, so the pages taken from it stay
            // valid.
            sources.push_back(std::move(source));
        }
    } catch (const std::exception& e) {
        error = UnableToCreateMessage(target, QString::fromLocal8Bit(e.what()));
        return false;
    }
    QString reason;
    if (WritePdf(result, target, 2, false, reason))
        return true;
    error = UnableToCreateMessage(target, reason);
    return false;
}

} // namespace QpdfModule
