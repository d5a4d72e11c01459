// SAVELABEL: labels written as the columns of a text file or a workbook.
// Each label's sequence becomes a column; a "*" in the file name puts the
// label names in a header row, a "?" separates a text file's columns by
// tabs instead of commas. A name the script wrote goes where it says; what
// came from linked data stays in the script's folder.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ScriptFiles.h"
#include "labels/XlsxWriter.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

namespace {

struct TLabelTable {
    QStringList Rows;
    bool Header = false;
    bool Tabs = false;

    // Index i into a list of n entries that wraps round; with the header
    // option the wrap starts again after the header (the first entry).
    int Wrapped(qsizetype i, qsizetype n) const
    {
        if (i < n)
            return int(i);
        if (Header && n > 1)
            return int(1 + (i - n) % (n - 1));
        return int(i % n);
    }

    // One label's values as the next column.
    void AddColumn(const QStringList& values)
    {
        const QString separator = Tabs ? QStringLiteral("\t") : QStringLiteral(",");
        const auto cell = [this](const QString& value) { return Tabs ? value : QuoteIfNeeded(value); };
        const qsizetype n = values.size();
        if (Rows.isEmpty()) {
            for (const QString& value : values)
                Rows << QuoteIfNeeded(value);
        } else if (Rows.size() >= n) {
            // Tabs take the values in turn and wrap past the header; commas
            // wrap onto it.
            for (qsizetype i = 0; i < Rows.size(); ++i)
                Rows[i] += separator + cell(values[Tabs ? Wrapped(i, n) : int(i % n)]);
        } else {
            const QStringList old = Rows;
            Rows.clear();
            for (qsizetype i = 0; i < n; ++i)
                Rows << old[Wrapped(i, old.size())] + separator + cell(values[i]);
        }
    }
};

// A row split at its commas into workbook cells; a quoted value keeps its
// commas and loses its quotes.
QList<TXlsxCell> WorkbookRow(const QString& row)
{
    QList<TXlsxCell> cells;
    for (const QString& value : SplitOutsideQuotes(row, u","))
        cells << XlsxCellOf(IsQuoted(value) ? Unquote(value) : value);
    return cells;
}

// A file that was not written: reported on the line, and a build that
// goes on ends as a failed output.
QString Failed(TFunctionCall& call, const QString& message)
{
    call.Run().FailedOutputs.append(message);
    return call.Fail(message);
}

} // namespace

QString SaveLabelFunction(TFunctionCall& call)
{
    // A sequence from a label is the name's text, without its marks.
    QString name = StripSegmentMarks(Unquote(call.Arg(0).trimmed()).trimmed());
    TLabelTable table;
    table.Header = name.contains(u'*');
    name.remove(u'*');
    table.Tabs = name.contains(u'?');
    name.remove(u'?');
    name = NormalizeSeparators(name);
    const QString extension = LowerFileExt(name);
    const bool workbook = extension == QLatin1String(".xls") || extension == QLatin1String(".xlsx");
    if (workbook)
        table.Tabs = false;

    for (int i = 1; i < call.Count(); ++i) {
        const QString label = call.Arg(i).trimmed();
        const QString key = AddBrackets(label);
        if (!call.Run().IsLabel(key))
            continue;
        QStringList values = Elements(call.Run().GetLabelValue(key));
        if (values.isEmpty())
            values << QString();
        if (table.Header)
            values.prepend(label);
        table.AddColumn(values);
    }

    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty())
        return Failed(call, refusal);
    // A name the script wrote goes where it says, from the script's folder;
    // what came from linked data stays in that folder.
    const QString folder = ScriptFolderOf(call.Script());
    if (name.isEmpty() || (folder.isEmpty() && QFileInfo(name).isRelative()))
        return Failed(call, QStringLiteral("File name outside the output folder <") + name + u'>');
    const TOutputPath output =
        ResolveOutputPath(name, folder, call.Script().LinkedNames.LineDataPart(call.Context.LinePrefix));
    if (!output.Refusal.isEmpty())
        return Failed(call, output.Refusal);
    const QString& path = output.Path;
    if (extension == QLatin1String(".xls"))
        return Failed(call, QStringLiteral("SAVELABEL writes workbooks as .xlsx only <") + name + u'>');
    QStringList created;
    QString error;
    if (!MakeFolderPath(QFileInfo(path).absolutePath(), created, &error))
        return Failed(call, UnableToCreate(path, error));

    bool written = false;
    if (workbook) {
        TXlsxSheet sheet;
        sheet.Name = QStringLiteral("SAVELABEL");
        for (const QString& row : table.Rows)
            sheet.Rows << WorkbookRow(row);
        written = WriteXlsx(path, {sheet}, &error);
    } else {
        written = WriteTextFile(path, table.Rows.isEmpty() ? QString() : table.Rows.join(u'\n') + u'\n', &error);
    }
    if (!written)
        return Failed(call, error);
    return call.Arg(0);
}
