/*
 * Loads a text file into lines, writes them back in the same form, and builds the new text of a
 * line whose cells changed. Read records the byte-order mark and line ends that Write puts back;
 * without a Read, Write uses the defaults of the struct. RewriteLinkLine splits a line twice, as
 * written to copy from and as read to compare with, and uses LinkCsvField for cells it cannot
 * copy.
 */
#include "labels/LinkTextFile.h"

#include "labels/LinkRows.h"
#include "toolkit/ReplacingFile.h"
#include "toolkit/TextFile.h"

#include <QFile>

#include <algorithm>

bool TLinkTextFile::Read(const QString& file, QString& error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Unable to read <") + file + QStringLiteral(">: ") + in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    Bom = bytes.startsWith("\xEF\xBB\xBF");
    QString text = DecodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // One CRLF anywhere decides for the whole file, so mixed line ends are all written back as
    // CRLF.
    LineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Empty text counts as ended: split returns one empty string for it, which is dropped below,
    // so Lines stays empty.
    FinalLineEnd = text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r');
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    Lines = text.split(u'\n');
    if (FinalLineEnd && !Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return true;
}

bool TLinkTextFile::Write(const QString& file, QString& error) const
{
    QString text = Lines.join(LineEnd);
    if (FinalLineEnd && !Lines.isEmpty())
        text += LineEnd;
    QByteArray bytes = Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += text.toUtf8();
    return WriteBytesReplacing(file, bytes, &error);
}

QString LinkCsvField(const QString& cell, QChar separator)
{
    const bool quote = cell.contains(separator) || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (!quote)
        return cell;
    return QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString LinkCsvLine(const QStringList& cells, QChar separator)
{
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString& cell : cells)
        fields << LinkCsvField(cell, separator);
    return fields.join(separator);
}

QString RewriteLinkLine(const QString& line, const QStringList& cells, const QList<int>& columns, QChar separator)
{
    const QStringList written = SplitLinkRowAsWritten(line, separator);
    const QStringList read = SplitLinkRow(line, separator);
    bool same = true;
    QStringList fields;
    fields.reserve(cells.size());
    int lastRead = -1;
    for (qsizetype c = 0; c < cells.size(); ++c) {
        const int from = columns.value(c, -1);
        // Fields below the highest one read that no cell names are dropped; those above it are
        // copied after the cells.
        lastRead = std::max(lastRead, from);
        // A field the line lacks reads as empty.
        const bool kept = from >= 0 && cells[c] == read.value(from);
        same = same && kept && from == c;
        fields << (kept && from < written.size() ? written[from] : LinkCsvField(cells[c], separator));
    }
    for (qsizetype f = lastRead + 1; f < written.size(); ++f) {
        same = same && f >= cells.size();
        fields << written[f];
    }
    // For the line "a", the cells "a" and "" from columns 0 and 1 count as unchanged, so the
    // result is "a" and not "a,".
    return same ? line : fields.join(separator);
}
