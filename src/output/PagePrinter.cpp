/*
 * Checks that a report's cards fit the page, showing the reason through the report's host when
 * they do not, and otherwise hands the report to the host's TPagePrinter window for preview or
 * direct printing.
 */
#include "output/PagePrinter.h"

#include "output/OutputMessages.h"
#include "output/TPageReport.h"

namespace {

// Without a printer system nothing is printed; the pages sent are counted.
class THeadlessPagePrinter : public TPagePrinter {
public:
    void Preview(const TPageReport& report) override { m_pages += report.PageCount(); }
    void Print(const TPageReport& report) override { m_pages += report.PageCount(); }

private:
    int m_pages = 0;
};

// An empty FitProblem means the cards fit. The message is shown here, so callers only pass the
// false on.
bool Fits(const TPageReport& report)
{
    if (report.FitProblem().isEmpty())
        return true;
    report.Host().ShowMessage(UnableToPrintMessage(report.FitProblem()));
    return false;
}

} // namespace

std::unique_ptr<TPagePrinter> TPagePrinter::Headless()
{
    return std::make_unique<THeadlessPagePrinter>();
}

bool PreviewOnScreen(const TPageReport& report)
{
    if (!Fits(report))
        return false;
    report.Host().Window<TPagePrinter>().Preview(report);
    return true;
}

bool PrintOnPrinter(const TPageReport& report)
{
    if (!Fits(report))
        return false;
    report.Host().Window<TPagePrinter>().Print(report);
    return true;
}
