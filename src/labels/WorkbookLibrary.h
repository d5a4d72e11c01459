// The workbook readers (.xlsx, .xlsm and .ods through liborcus, .xls
// through freexl) live in a module of their own, libquillor_workbook.so
// beside the program, opened the first time a script links a workbook:
// liborcus, ixion, freexl and the Boost libraries they bring then stay out
// of every start. Programs that link the module's code in (the tests) use
// it directly.
#pragma once

#include "labels/LinkReader.h"
#include "labels/WorkbookFiles.h"

#include <memory>

struct TWorkbookFunctions {
    std::unique_ptr<TLinkReader> (*MakeWorkbookReader)(const TLinkReadOptions& options);
    std::unique_ptr<TLinkReader> (*MakeXlsReader)(const TLinkReadOptions& options);
    bool (*ReadSheets)(const QString& fileName, QList<TXlsxSheet>& sheets, QString& error);
};

// The module's functions, or null when it cannot be opened, with the reason
// in reason.
const TWorkbookFunctions* WorkbookFunctions(QString* reason = nullptr);

// The file name of the module; its extern "C" function QuillorWorkbookModule
// gives the table.
inline constexpr const char* kWorkbookModuleFile = "libquillor_workbook.so";
