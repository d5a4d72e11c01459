// Creating the workbook a LINK line names when it is missing: one sheet of
// the given name with the field names as header. The workbook writer of the
// linked-data subsystem provides it; until then no workbook is written.
#pragma once

#include <QString>

// False when the workbook was not written.
bool CreateWorkbookFile(const QString& fileName, const QString& sheetName, const QString& fieldNames);
