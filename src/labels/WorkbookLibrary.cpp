/*
 * Routes workbook reading to a table of functions, taken either from code linked into the program
 * or from the separately loaded module. The callers share one lookup, WorkbookFunctions. When it
 * yields null, the link readers are replaced by an object whose Read reports the reason, so the
 * failure shows at reading and not at creation.
 */
#include "labels/WorkbookLibrary.h"

#include "labels/XlsxWriter.h"
#include "platform/LazyLibrary.h"

#include <utility>

// Defined when the module's code is linked into the program.
extern "C" const void* QuillorWorkbookModule() __attribute__((weak));

namespace {

// What a workbook link reads when the readers cannot be opened.
class TUnavailableReader final : public TLinkReader {
public:
    explicit TUnavailableReader(QString reason) : m_reason(std::move(reason)) {}
    bool Read(const QString&, const QString&, TLinkTable&, QString& error) override
    {
        error = m_reason;
        return false;
    }

private:
    QString m_reason;
};

} // namespace

const TWorkbookFunctions* WorkbookFunctions(QString* reason)
{
    // The weak symbol is null unless the module's code is linked in, so it is tested before the
    // call. The static keeps one module object for the process, made at the first call.
    static TProgramModule module("Workbooks", kWorkbookModuleFile, "QuillorWorkbookModule",
                                 QuillorWorkbookModule ? QuillorWorkbookModule() : nullptr);
    return static_cast<const TWorkbookFunctions*>(module.Table(reason));
}

std::unique_ptr<TLinkReader> MakeWorkbookLinkReader(const TLinkReadOptions& options)
{
    QString reason;
    if (const TWorkbookFunctions* workbooks = WorkbookFunctions(&reason))
        return workbooks->MakeWorkbookReader(options);
    return std::make_unique<TUnavailableReader>(reason);
}

std::unique_ptr<TLinkReader> MakeXlsLinkReader(const TLinkReadOptions& options)
{
    QString reason;
    if (const TWorkbookFunctions* workbooks = WorkbookFunctions(&reason))
        return workbooks->MakeXlsReader(options);
    return std::make_unique<TUnavailableReader>(reason);
}

bool ReadWorkbookSheets(const QString& fileName, QList<TXlsxSheet>& sheets, QString& error)
{
    if (const TWorkbookFunctions* workbooks = WorkbookFunctions(&error))
        return workbooks->ReadSheets(fileName, sheets, error);
    // Leaves no sheets of an earlier call behind when the module is missing.
    sheets.clear();
    return false;
}
