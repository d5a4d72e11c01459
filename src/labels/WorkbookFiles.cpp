#include "labels/WorkbookFiles.h"

// Placeholder of the linked-data subsystem: the workbook writer replaces it.
bool CreateWorkbookFile(const QString& /*fileName*/, const QString& /*sheetName*/, const QString& /*fieldNames*/)
{
    return false;
}
