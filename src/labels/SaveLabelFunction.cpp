// SAVELABEL: labels written as the columns of a text file or a workbook.
// Each label's sequence becomes a column; a "*" in the file name puts the
// label names in a header row, a "?" separates a text file's columns by
// tabs instead of commas. Files go only into the deck's folders.
#include "deck/TDeck.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ScriptFiles.h"
#include "labels/XlsxWriter.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "toolkit/Quoting.h"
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

} // namespace

QString SaveLabelFunction(TFunctionCall& call)
{
    QString name = Unquote(call.Arg(0).trimmed()).trimmed();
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
        if (!call.Deck().Run.IsLabel(key))
            continue;
        QStringList values = Elements(call.Deck().Run.GetLabelValue(key));
        if (values.isEmpty())
            values << QString();
        if (table.Header)
            values.prepend(label);
        table.AddColumn(values);
    }

    const QString refusal = RefusedFileNameMessage(name);
    if (!refusal.isEmpty())
        return call.Fail(refusal);
    const QString folder = ScriptFolderOf(call.Deck());
    const QString path = name.isEmpty() || folder.isEmpty() ? QString() : FullPath(name, folder);
    if (path.isEmpty() || !InsideAnyFolder(path, WritableDeckFolders(call.Deck())))
        return call.Fail(QStringLiteral("SAVELABEL file outside the deck's folders <") + name + u'>');
    if (extension == QLatin1String(".xls"))
        return call.Fail(QStringLiteral("SAVELABEL writes workbooks as .xlsx only <") + name + u'>');
    QStringList created;
    QString error;
    if (!MakeFolderPath(QFileInfo(path).absolutePath(), created, &error))
        return call.Fail(UnableToCreate(path, error));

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
        return call.Fail(error);
    return call.Arg(0);
}
