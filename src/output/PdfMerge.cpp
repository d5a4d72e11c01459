/*
 * Turns range and rotation texts into page numbers and quarter turns, and passes the merging and
 * appending of PDF files to the qpdf module. When the module does not open, a merge is reported as
 * failed for each result, while appending returns false with the reason in the caller's error
 * text.
 */
#include "output/PdfMerge.h"

#include "deck/RunOutputs.h"
#include "deck/TDeck.h"
#include "labels/QpdfLibrary.h"
#include "toolkit/CardRange.h"
#include "toolkit/TextOps.h"

namespace {

// A page number of a range item; false when it is none.
bool PageNumber(const QString& text, int& page)
{
    bool ok = false;
    page = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

std::vector<int> PdfRangePages(const QString& range, int pageCount)
{
    QString text = range.trimmed();
    if (text.contains(QLatin1Char('#')))
        text = JoinWithCommas(ExpandRange(text, false));
    // An empty range becomes an ordinary item, "1-5" for five pages, so the loop below needs no
    // special case.
    if (text.isEmpty())
        text = QStringLiteral("1-") + QString::number(pageCount);
    std::vector<int> pages;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        int first = 0;
        int last = 0;
        if (dash < 0) {
            if (!PageNumber(item, first))
                continue;
            last = first;
        } else {
            // An item that is no number is skipped and the others still count; "-3" is such an
            // item, as nothing stands before its dash.
            if (!PageNumber(item.left(dash), first))
                continue;
            const QString end = item.mid(dash + 1).trimmed();
            if (end.isEmpty())
                last = pageCount;
            else if (!PageNumber(end, last))
                continue;
        }
        // Only the pages the document has; the walk never leaves 1..pageCount.
        const int step = first <= last ? 1 : -1;
        // Both ends are held to one step outside the document, so a huge number costs no long walk
        // and the direction is kept: "9-3" with 4 pages walks 5, 4, 3 and gives 4, 3, while "9-7"
        // walks only 5 and gives nothing.
        const int from = qBound(0, first, pageCount + 1);
        const int to = qBound(0, last, pageCount + 1);
        for (int page = from;; page += step) {
            if (page >= 1 && page <= pageCount)
                pages.push_back(page);
            if (page == to)
                break;
        }
    }
    return pages;
}

// The angle is not wrapped into one turn first: 90 gives 1, but -90 and 450 both give 0.
int PdfRotation(const QString& text)
{
    double degrees = 0;
    if (!TryDotStrToFloat(text.trimmed(), degrees))
        return 0;
    if (degrees >= 45 && degrees < 135)
        return 1;
    if (degrees >= 135 && degrees < 225)
        return 2;
    if (degrees >= 225 && degrees < 315)
        return 3;
    return 0;
}

void MergePdfs(TDeck& deck)
{
    if (deck.Run.PdfMerges.empty())
        return;
    QString reason;
    if (const TQpdfFunctions* qpdf = QpdfFunctions(&reason)) {
        qpdf->Merge(deck);
        return;
    }
    for (const TPdfMergeEntry& merge : deck.Run.PdfMerges)
        OutputFailed(deck.Run, merge.Result, reason, nullptr);
}

bool AppendPdfFiles(const QStringList& files, const QString& target, QString& error)
{
    if (const TQpdfFunctions* qpdf = QpdfFunctions(&error))
        return qpdf->Append(files, target, error);
    return false;
}
