/*
 * Runs one service's export to its end, then logs its lines in order.
 */
#include "output/DeckExport.h"

#include "shell/TLog.h"

TExportResult TDeckExport::Run(const TExportInput& input)
{
    const TExportResult result = Export(input);
    for (const QString& line : result.Lines)
        input.Log.Add(line);
    return result;
}
