// A linked table made label lines, one stage after another: the rows
// arranged (LINKFILL, LINKTRIM, LINKRANDOM), the fields read from the header
// or the LINK line, the rows sorted (LINKSORT), the LINKMULTI entries read,
// each row's cells gathered into the fields' texts with its copies, the
// fields split (LINKSPLIT), the label lines written (with LINKCOLOR's), the
// version of the linked data taken, and the LINKEXEC lines added.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "labels/LinkPass.h"
#include "labels/LinkRows.h"
#include "platform/PictureFiles.h"
#include "shell/TLog.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Formatting.h"
#include "toolkit/LabelLists.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <array>
#include <vector>

namespace {

// The elements of a field's text, each preceded by "|".
QStringList FieldElements(const QString& text)
{
    // The leading "|" is dropped first, so "|a|b" gives a and b. A lone "|" is one empty element,
    // while an empty text has none; a field that holds one empty card therefore still counts.
    return text.isEmpty() ? QStringList() : text.mid(1).split(u'|');
}

bool IsRtfCell(const QString& cell)
{
    // The mark may stand anywhere in the cell. Such cells enter the label text as they are,
    // without codes.
    return cell.contains(QLatin1String("{\\rtf1"), Qt::CaseInsensitive);
}

// Double quote, comma and semicolon written as codes; most cells hold none.
QString CellWithCodes(const QString& cell)
{
    for (const char16_t c : EscapeSet)
        if (cell.contains(QChar(c)))
            return EscapeCodes(cell, QString(), true, false);
    return cell;
}

QString TooManyFields(qsizetype fields)
{
    return QStringLiteral("Too many fields <") + QString::number(fields) + QStringLiteral(">, at most ")
        + QString::number(kMaxLinkFields) + QStringLiteral(" are allowed");
}

// The index of the last name equal to name in any case; -1 for none.
int LastFieldNamed(const QStringList& names, const QString& name)
{
    // With equal names the later column wins, as it does for the header in ReadFields and the
    // column search in SortRows.
    int found = -1;
    for (int k = 0; k < names.size(); ++k)
        if (names[k].compare(name, Qt::CaseInsensitive) == 0)
            found = k;
    return found;
}

} // namespace

// What the stages of one LinkTable call hand to each other. It refers to the caller's file, table
// and label lines and lives only as long as that call.
struct TLinkPass::TTableRun {
    TTableRun(const TLinkFile& file, TLinkTable& table, const QStringList& fieldParams, int index, int firstCard,
              QStringList& labelLines)
        : File(file), Table(table), FieldParams(fieldParams), Index(index), FirstCard(firstCard), LabelLines(labelLines)
    {
    }

    const TLinkFile& File;
    TLinkTable& Table;
    const QStringList& FieldParams;
    const int Index; // the LINK line
    // The number of cards made before this table, added wherever a card's number in the whole line
    // is needed.
    const int FirstCard;
    // May already hold lines of earlier tables; this one's start at FirstLabel.
    QStringList& LabelLines;

    QStringList& Rows() { return Table.Rows; }
    QChar Separator() const { return Table.Separator; }

    // The row as read of each row, moved with it: the LINKCOLOR cell lists
    // (one row per row) follow it, and the direct data editor learns which
    // row each card came from. Rows folded by LINKFILL are none of the rows
    // read.
    bool HasProps = false;
    // False once LINKFILL has folded the rows, because a position then no longer tells a row of
    // the file.
    bool RowsAsRead = true;
    // Order[r] is the position, before shuffling and sorting, of the row that now stands at r.
    QList<int> Order;
    QList<int>* Moved() { return &Order; }
    QList<int> CardRows; // the row as read of each card, -1: none

    // The fields: their names and the columns they take (-1: none).
    QStringList FirstRow;
    QStringList Names;
    QList<int> Columns;
    bool HasHeader = true;
    int FirstData = 0;
    // The least number of cells GatherRows gives each row, so every column in Columns can be
    // indexed.
    int Width = 0;
    // Column titles for the conditions: the header, or the field names.
    QStringList Titles;

    // LINKMULTI: a count for every row, a list of counts, or the field
    // holding each row's count; LINKMULDIS's fields.
    int MultiNumber = -1;
    QStringList MultiList;
    int MultiField = -1;
    QList<bool> MulDis;

    // One text per field: its elements, each preceded by "|".
    std::vector<QString> Texts;
    // The cell lists of the cards, after the first row's.
    std::array<QStringList, 4> CardProps;
    // The cards made so far from this table, and the result of LinkTable.
    int Counter = 0;
    qsizetype FirstLabel = 0;
};

int TLinkPass::LinkTable(const TLinkFile& file, TLinkTable& table, const QStringList& fieldParams, int i,
                         int firstCard, QStringList& labelLines)
{
    // The order matters: SortRows needs the titles from ReadFields, RowCopies the entries from
    // ReadMultiEntries, and TakeVersion the lines already written. KeepDirectRows follows
    // TakeVersion because that stage may replace the card rows.
    static constexpr TTableStage kStages[] = {
        &TLinkPass::ArrangeRows,    &TLinkPass::ReadFields,  &TLinkPass::SortRows,
        &TLinkPass::ReadMultiEntries, &TLinkPass::GatherRows, &TLinkPass::SplitFields,
        &TLinkPass::WriteLabelLines, &TLinkPass::TakeVersion, &TLinkPass::KeepDirectRows,
        &TLinkPass::AddExecLines,
    };
    TTableRun run(file, table, fieldParams, i, firstCard, labelLines);
    for (const TTableStage stage : kStages) {
        // Done ends early with the cards counted so far, which is 0 for a table without rows.
        // Failed gives -1, so a caller can tell an error from an empty table.
        switch ((this->*stage)(run)) {
        case TStage::Next: continue;
        case TStage::Done: return run.Counter;
        case TStage::Failed: return -1;
        }
    }
    return run.Counter;
}

TLinkPass::TStage TLinkPass::ArrangeRows(TTableRun& run)
{
    QStringList& rows = run.Rows();
    const QChar sep = run.Separator();
    std::array<QStringList, 4>& props = run.Table.Properties;
    const bool wanted = std::any_of(m_deck.Script().LinkColors.begin(), m_deck.Script().LinkColors.end(),
                                    [](const QStringList& entries) { return !entries.isEmpty(); });
    // All four lists must be there with one entry for each row. Otherwise positions would not
    // match, and LINKCOLOR writes nothing for this table.
    run.HasProps = wanted && std::all_of(props.begin(), props.end(), [&rows](const QStringList& list) {
        return !list.isEmpty() && list.size() == rows.size();
    });
    // Folding applies to tab-separated tables only. The cell lists are folded with the same count
    // so that they stay in step with the rows.
    if (m_deck.Script().LinkFill && sep == u'\t') {
        TStringListD list(rows);
        ReflowTabRows(list, m_deck.Script().LinkFillCount);
        rows = list.ToStringList();
        for (size_t m = 0; run.HasProps && m < props.size(); ++m) {
            TStringListD folded(props[m]);
            ReflowTabRows(folded, m_deck.Script().LinkFillCount);
            props[m] = folded.ToStringList();
        }
    }
    // Removes rows at the end that hold only separators or nothing; a blank in one is enough to
    // keep it. The cell lists are not cut, which does no harm to the match, since the rows left
    // keep their positions.
    if (m_deck.Script().LinkTrim) {
        while (!rows.isEmpty()) {
            const QString& last = rows.last();
            if (!std::all_of(last.begin(), last.end(), [sep](QChar c) { return c == sep; }))
                break;
            rows.removeLast();
        }
    }
    run.RowsAsRead = !(m_deck.Script().LinkFill && sep == u'\t');
    // Numbered after trimming and before the first move, so it starts as 0, 1, 2 and the shuffle
    // and the sort both act on it.
    run.Order.resize(rows.size());
    std::iota(run.Order.begin(), run.Order.end(), 0);
    // Whether there is a header is not known yet. ShuffleLinkRows leaves the first row in place,
    // so a header would still be found there.
    if (m_deck.Script().LinkRandom)
        ShuffleLinkRows(rows, m_deck.Run.Random, run.Moved());
    // Stopping here means the later stages can rely on a first row.
    return rows.isEmpty() ? TStage::Done : TStage::Next;
}

TLinkPass::TStage TLinkPass::ReadFields(TTableRun& run)
{
    // Too many fields are refused before the header is split.
    if (const qsizetype fields = CountLinkCells(run.Rows()[0], run.Separator()); fields > kMaxLinkFields) {
        m_engine.Fatal(TooManyFields(fields), run.Index);
        return TStage::Failed;
    }
    run.FirstRow = SplitLinkRow(run.Rows()[0], run.Separator());
    const QStringList& firstRow = run.FirstRow;
    // Without fields on the LINK line the first row is always the header, and each of its cells
    // becomes a field.
    if (run.FieldParams.isEmpty()) {
        for (int c = 0; c < firstRow.size(); ++c) {
            run.Names.append(firstRow[c].trimmed());
            run.Columns.append(c);
        }
    } else {
        // The header cells by name (any case), the last of equal names.
        QHash<QString, int> header;
        // insert overwrites an equal key, which is how the last of equal names wins.
        header.reserve(firstRow.size());
        for (int c = 0; c < firstRow.size(); ++c)
            header.insert(firstRow[c].trimmed().toCaseFolded(), c);
        QList<int> found;
        for (const QString& field : run.FieldParams)
            found.append(header.value(field.toCaseFolded(), -1));
        // One match is enough to make the first row a header. For the fields name, cost and a
        // first row Name, Price the columns are 0 and -1, and cost stays empty. For a first row
        // Orc, 3 nothing matches, so the columns are 0 and 1 and that row is data.
        run.HasHeader = std::any_of(found.begin(), found.end(), [](int column) { return column >= 0; });
        for (int f = 0; f < run.FieldParams.size(); ++f) {
            run.Names.append(run.FieldParams[f]);
            run.Columns.append(run.HasHeader ? found[f] : f);
        }
    }
    // The earlier check counted the cells of the row; this one covers the names given on the LINK
    // line, which may be more.
    if (run.Names.size() > kMaxLinkFields) {
        m_engine.Fatal(TooManyFields(run.Names.size()), run.Index);
        return TStage::Failed;
    }
    for (const QString& name : run.Names) {
        if (name.contains(u':')) {
            m_engine.Fatal(QStringLiteral("Character invalid <:> in field name: <") + name + QLatin1Char('>'),
                           run.Index);
            return TStage::Failed;
        }
    }
    run.FirstData = run.HasHeader ? 1 : 0;
    // Without a header the LINK line may name more fields than the first row has cells, so the
    // larger number is taken.
    run.Width = run.HasHeader ? int(firstRow.size()) : int(qMax(firstRow.size(), qsizetype(run.Names.size())));
    // Without a header the titles are the field names at their columns, and columns without a
    // field keep an empty title. That lets LINKFILTER and LINKSORT use the names from the LINK
    // line.
    run.Titles = QStringList(run.Width);
    if (run.HasHeader)
        run.Titles = firstRow;
    for (int f = 0; f < run.Names.size(); ++f)
        if (run.Columns[f] >= 0 && run.Columns[f] < run.Titles.size() && !run.HasHeader)
            run.Titles[run.Columns[f]] = run.Names[f];
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::SortRows(TTableRun& run)
{
    if (m_sortField.isEmpty())
        return TStage::Next;
    int column = -1;
    for (int c = 0; c < run.Titles.size(); ++c)
        if (run.Titles[c].trimmed().compare(m_sortField, Qt::CaseInsensitive) == 0)
            column = c;
    // An unknown field is only logged: the rows keep their order and the stages go on.
    if (column < 0)
        m_log.AddWithPrefix(QStringLiteral("LINKSORT field not found: ") + m_sortField,
                            m_deck.Script().GetSourceLineNumber(run.Index));
    else
        SortLinkRows(run.Rows(), run.Separator(), column, run.HasHeader, m_sortNumeric, m_sortDescending,
                     run.Moved());
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::ReadMultiEntries(TTableRun& run)
{
    // The LINKMULTI entries up to the first that names a field.
    bool multiCounts = false;
    for (int e = 0; e < m_deck.Script().LinkMultiColumnCount(); ++e) {
        const QString entry = m_deck.Script().LinkMultiColumn(e).trimmed();
        // A field name is tried before a number, so a field called "3" is taken as the field.
        // Among entries before it, a later number or list replaces an earlier one.
        const int field = LastFieldNamed(run.Names, entry);
        if (field >= 0) {
            run.MultiField = field;
            multiCounts = true;
            break;
        }
        int n = 0;
        if (entry.contains(u'|')) {
            run.MultiList = entry.split(u'|');
            multiCounts = true;
        } else if (ReadInt(entry, n)) {
            run.MultiNumber = n;
            multiCounts = true;
        }
    }
    // The same test as in KeepDirectRows, so the field name is set for the very files whose rows
    // are kept. Without a count field an empty name is set.
    const TLinkFile& file = run.File;
    if (!file.Temporary && !file.Path.isEmpty() && file.Lines.isEmpty() && !IsConnFile(file.Path))
        m_engine.SetDirectMultiField(run.MultiField >= 0 ? run.Names[run.MultiField] : QString());
    // With entries given but none of use, the rows are still linked and only a log line tells of
    // it.
    if (m_deck.Script().LinkMultiColumnCount() > 0) {
        if (multiCounts)
            m_deck.EditScript(m_key).LinkMultiUsed = true;
        else
            m_log.Add(QStringLiteral("LINKMULTI field(s) not used:\r\n") + m_deck.Script().LinkMultiColumnsText());
    }
    QSet<QString> mulDisNames;
    for (const QString& name : m_deck.Script().LinkMulDis)
        mulDisNames.insert(name.toCaseFolded());
    // One flag per field in the order of Names, so GatherRows can read it by field index.
    for (const QString& name : run.Names)
        run.MulDis.append(mulDisNames.contains(name.toCaseFolded()));
    return TStage::Next;
}

// Gives the number of cards for a row. It may also rewrite a cell by cutting it into segments,
// with segmented then naming the field, so it has to run before the cell texts are taken. A list
// goes before a number and a number before a field. The result can be negative or too large;
// GatherRows bounds it.
int TLinkPass::RowCopies(TTableRun& run, QStringList& cells, int r, int& segmented)
{
    segmented = -1;
    if (!run.MultiList.isEmpty()) {
        // The list repeats by row position: with 2|1|3 the fourth data row has k = 4 and takes
        // entry 0 again, which is 2. Rows that are skipped or filtered out use up their entry as
        // well. An entry that is no integer counts as 1.
        const int k = r - run.FirstData + 1;
        int copies = 1;
        return ReadInt(run.MultiList[(k - 1) % run.MultiList.size()], copies) ? copies : 1;
    }
    if (run.MultiNumber >= 0)
        return run.MultiNumber;
    if (run.MultiField < 0 || run.Columns[run.MultiField] < 0)
        return 1;
    QString cell = StripHtmlTags(cells[run.Columns[run.MultiField]]).trimmed();
    if (cell.startsWith(u'{') && cell.endsWith(u'}'))
        cell = m_deck.Run.ExpandBraces(cell, false);
    int n = 0;
    // An empty count cell leaves the row out, while a text that names no field further down gives
    // one card.
    if (cell.isEmpty())
        return 0;
    if (ReadInt(cell, n))
        return n;
    // field/n, field\n or field\n\c: the named field cut in segments.
    static const QRegularExpression ref(QStringLiteral("^([^/\\\\]+)(?:([/\\\\])(\\d*)(?:\\\\(.*))?)?$"));
    // For text\40\, the parts are the field text, a backslash, the width 40 and a comma as word
    // separator. A bare text matches too: nothing is cut, and the items already in that cell are
    // counted.
    const QRegularExpressionMatch m = ref.match(cell);
    const int target = m.hasMatch() ? LastFieldNamed(run.Names, m.captured(1).trimmed()) : -1;
    if (target < 0 || run.Columns[target] < 0)
        return 1;
    // A reference into the row's cells, so the caller sees the segments.
    QString& targetCell = cells[run.Columns[target]];
    int widthN = 0;
    // No width or a width of 0 leaves the cell uncut.
    if (!m.captured(2).isEmpty() && ReadInt(m.captured(3), widthN) && widthN > 0) {
        const bool atSeparator = m.captured(2) == QLatin1String("\\");
        QString wordSep = m.captured(4);
        if (wordSep.isEmpty())
            wordSep = QStringLiteral(" ");
        // The backslash form passes true for atSeparator and the slash form false. The word
        // separator is a blank unless a fourth part gave one.
        targetCell = SplitAtWidth(targetCell, wordSep, m_deck.Script().LinkRead.Encode, atSeparator, widthN);
        segmented = target;
    }
    return CountItems(targetCell);
}

TLinkPass::TStage TLinkPass::GatherRows(TTableRun& run)
{
    const QStringList& rows = run.Rows();
    const QStringList& names = run.Names;
    run.Texts.assign(size_t(names.size()), QString());
    // The first row's lists go in front of the cards' own, header or not, so card n stands at
    // position n.
    if (run.HasProps)
        for (size_t m = 0; m < 4; ++m)
            run.CardProps[m].append(run.Table.Properties[m].value(run.Order.value(0)));
    const bool cardRows = m_deck.Script().LinkMultiCopy && !m_deck.Script().SaveOrMergeFound;
    // Only the first data row is needed when names or a single row are shown. In a table with just
    // a header the bound is 0 while the loop starts at 1, so it does not run.
    const int lastRow = m_engine.LinkShowsNames() || m_engine.LinkFirstRowOnly()
        ? qMin(run.FirstData, int(rows.size()) - 1)
        : int(rows.size()) - 1;
    for (int r = run.FirstData; r <= lastRow; ++r) {
        const QString& row = rows[r];
        // Looks past an opening quote, so a row whose first cell starts with a semicolon is
        // skipped in quoted form too.
        const QString lead = row.startsWith(u'"') ? row.mid(1) : row;
        if (lead.startsWith(u';'))
            continue;
        QString split = row;
        // One blank at the start or after a "|" makes every blank of the row a code, not just that
        // one.
        if (split.contains(QLatin1String("| ")) || split.startsWith(u' '))
            split.replace(QLatin1Char(' '), QLatin1String("\\32\\"));
        QStringList cells = SplitLinkRow(split, run.Separator());
        // Short rows are filled up, which is what lets RowCopies index cells by column without a
        // test.
        while (cells.size() < run.Width)
            cells.append(QString());
        bool keep = true;
        for (const QString& condition : m_deck.Script().LinkFilters)
            keep = keep && LinkFilterMatches(condition, run.Titles, cells);
        if (!keep)
            continue;

        int segmented = -1;
        const int copies = qBound(0, RowCopies(run, cells, r, segmented), kMaxLinkCopies);
        // Checked before anything is added for the row, with the cards of earlier tables included.
        if (run.FirstCard + run.Counter + copies > kMaxExpandedCards) {
            m_engine.Fatal(QStringLiteral("Too many linked cards <")
                               + QString::number(run.FirstCard + run.Counter + copies) + QLatin1Char('>'),
                           run.Index);
            return TStage::Failed;
        }
        // Read after RowCopies so that a cut field shows its segments. A field without a column
        // gives an empty text on each card.
        QStringList cellTexts(names.size());
        for (int f = 0; f < names.size(); ++f) {
            const int column = run.Columns[f];
            const QString cell = column >= 0 && column < cells.size() ? cells[column] : QString();
            cellTexts[f] = IsRtfCell(cell) ? cell : CellWithCodes(cell);
        }
        // Each copy shows its own segment of the field cut into segments.
        const QStringList segments = segmented >= 0 ? cellTexts[segmented].split(u'|') : QStringList();
        // Counted from 0 over the whole line, so it is the position of this row's first card.
        const int firstCopy = run.FirstCard + run.Counter;
        for (int c = 0; c < copies; ++c) {
            for (int f = 0; f < names.size(); ++f) {
                QString& text = run.Texts[size_t(f)];
                // Such a field gets one element for the row instead of one per copy, so its text
                // can hold fewer elements than there are cards.
                if (run.MulDis[f]) {
                    if (c == 0)
                        text += QLatin1Char('|') + ExpandCopyMarks(cellTexts[f], copies);
                    continue;
                }
                text += QLatin1Char('|');
                // For the segments A|B and three copies the cards show A, B and A.
                text += f == segmented ? Cyclic(segments, c) : cellTexts[f];
            }
            // The first copy is marked -1 and the others point to it: three copies after four
            // cards add -1, 4 and 4.
            if (cardRows)
                m_deck.EditScript(m_key).CardRows.append(c == 0 ? QStringLiteral("-1") : QString::number(firstCopy));
            if (run.HasProps)
                for (size_t m = 0; m < 4; ++m)
                    run.CardProps[m].append(run.Table.Properties[m].value(run.Order.value(r)));
            run.CardRows.append(run.RowsAsRead ? run.Order.value(r) : -1);
            ++run.Counter;
        }
    }
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::SplitFields(TTableRun& run)
{
    if (!m_hasSplit)
        return TStage::Next;
    for (int f = 0; f < run.Names.size(); ++f) {
        // The lists are tried in order, and a field named in several follows the first. A field in
        // none of them keeps its single elements.
        int list = -1;
        for (int l = 0; l < 3 && list < 0; ++l)
            if (m_split[size_t(l)].contains(run.Names[f], Qt::CaseInsensitive))
                list = l;
        if (list < 0)
            continue;
        // The text |a|b becomes |a|a|b|b for list 0, |a||b| for list 1 and ||a||b for list 2, so
        // each card turns into a pair.
        QString doubled;
        for (const QString& e : FieldElements(run.Texts[size_t(f)]))
            doubled += QLatin1Char('|') + (list == 2 ? QString() : e) + QLatin1Char('|')
                + (list == 0 ? e : (list == 1 ? QString() : e));
        run.Texts[size_t(f)] = doubled;
    }
    run.Counter *= 2;
    // Both cards of an element come from its row.
    QList<int> doubledRows;
    for (const int row : run.CardRows)
        doubledRows << row << row;
    run.CardRows = doubledRows;
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::WriteLabelLines(TTableRun& run)
{
    const QStringList& names = run.Names;
    // Repeated names numbered 1, 2, ... in field order.
    QHash<QString, int> uses;
    // Counted by exact spelling: two fields called name become name1 and name2, while name and
    // Name stay as they are.
    for (const QString& name : names)
        ++uses[name];
    QHash<QString, int> numbered;
    QStringList labelNames = names;
    for (int f = 0; f < names.size(); ++f) {
        if (uses.value(names[f]) >= 2)
            labelNames[f] = names[f] + QString::number(++numbered[names[f]]);
    }
    // Without cards no label is written, and no version is taken either.
    if (run.Counter == 0)
        return TStage::Done;
    const bool showNames = m_engine.LinkShowsNames();
    run.FirstLabel = run.LabelLines.size();
    for (int f = 0; f < names.size(); ++f) {
        // The first "|" only marks the start of the first element and is left out of the label.
        const QString joined = TrailingBlanksToCodes(run.Texts[size_t(f)].mid(1));
        if (names[f].contains(QLatin1String("&#")))
            m_engine.ShowHint(16);
        // Each label holds its own name as its value. The stage then ends the run, so no version,
        // direct rows or LINKEXEC lines follow.
        if (showNames) {
            run.LabelLines.append(QLatin1Char('[') + labelNames[f] + QStringLiteral("]=")
                                  + QuoteLinkValue(labelNames[f]));
            continue;
        }
        run.LabelLines.append(QLatin1Char('[') + labelNames[f] + QStringLiteral("]=") + QuoteLinkValue(joined));
        for (int mode = 0; mode < 4; ++mode) {
            const QStringList& entries = m_deck.Script().LinkColors[size_t(mode)];
            int found = -1;
            // An entry is LABEL,FIELD in capitals, so the part after the first comma is compared
            // with the field name. If several match, the last gives the label.
            for (int e = 0; e < entries.size(); ++e)
                if (entries[e].section(u',', 1).compare(names[f].toUpper()) == 0)
                    found = e;
            if (found < 0 || run.Columns[f] < 0 || !run.HasProps)
                continue;
            run.LabelLines.append(QLatin1Char('[') + entries[found].section(u',', 0, 0) + QStringLiteral("]=")
                                  + ColumnValues(TStringListD(run.CardProps[size_t(mode)]), run.Columns[f], -1,
                                                 QLatin1Char('\t')));
        }
    }
    return showNames ? TStage::Done : TStage::Next;
}

TLinkPass::TStage TLinkPass::TakeVersion(TTableRun& run)
{
    // Versions of the linked data: every distinct text of label lines is
    // kept; a ticked one stands in for what the file gave.
    const int active = m_engine.ActiveVersion();
    if (active < 0) {
        m_deck.EditScript(m_key).AddVersion(run.LabelLines.mid(run.FirstLabel).join(u'\n'));
        return TStage::Next;
    }
    // Only this table's lines are removed; those of earlier tables stay.
    run.LabelLines.erase(run.LabelLines.begin() + run.FirstLabel, run.LabelLines.end());
    run.Counter = 0;
    // A version's cards come from no row of the file.
    run.CardRows.clear();
    const std::vector<TScriptVersion>& versions = m_deck.Script().Versions;
    // A number past the end of the list gives an empty version, which leaves no lines and no
    // cards.
    const QString version = active < int(versions.size()) ? versions[size_t(active)].File : QString();
    for (const QString& line : version.split(u'\n', Qt::SkipEmptyParts)) {
        run.LabelLines.append(line);
        // The cards are counted anew from the lines: [a]=x|y|z has two bars and so three cards,
        // and the longest line decides.
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0)
            run.Counter = qMax(run.Counter, int(line.mid(equals + 1).count(u'|') + 1));
    }
    run.CardRows = QList<int>(run.Counter, -1);
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::KeepDirectRows(TTableRun& run)
{
    const TLinkFile& file = run.File;
    if (file.Temporary || file.Path.isEmpty() || !file.Lines.isEmpty() || IsConnFile(file.Path))
        return TStage::Next;
    // The cards of the files before this one on the line come from none of
    // its rows.
    m_deck.EditScript(m_key).DirectRows = QList<int>(run.FirstCard, -1) + run.CardRows;
    // Left empty when the file has its own header; otherwise the titles made from the field names.
    m_deck.EditScript(m_key).DirectFields = run.HasHeader ? QStringList() : run.Titles;
    return TStage::Next;
}

TLinkPass::TStage TLinkPass::AddExecLines(TTableRun& run)
{
    // LINKEXEC: lines per card after the label lines.
    const QStringList& names = run.Names;
    // An entry equal to a field name makes each element of that field a whole line. Any other
    // entry is a template whose first item is the line's name.
    for (const QString& entry : m_deck.Script().LinkExec) {
        const int field = LastFieldNamed(names, entry.trimmed());
        if (field >= 0) {
            const QStringList values = FieldElements(run.Texts[size_t(field)]);
            for (int k = 0; k < values.size(); ++k) {
                // An empty element adds no line, but k still counts it, so the later ones keep
                // their card numbers.
                if (values[k].isEmpty())
                    continue;
                // The codes put in by GatherRows are turned back first, because the commas and
                // quotes are needed to split the line.
                const QString line =
                    m_deck.Run.ExpandBraces(UnescapeSetCodes(values[k], QString(), true, false), false);
                const TLineParts parts = SplitLineParts(line);
                QStringList p = LinkLineParams(parts.Value);
                if (p.isEmpty())
                    p << QString();
                // Whatever the first parameter was, the card number takes its place: with 10 cards
                // before this table, the third element writes 13.
                p[0] = QString::number(run.FirstCard + k + 1);
                run.LabelLines.append(parts.Name + QLatin1Char('=') + p.join(u','));
            }
            continue;
        }
        const QStringList templ = LinkLineParams(entry);
        if (templ.size() < 2)
            continue;
        // The longest field sets how many lines are written. A template that names no field gives
        // none.
        int most = 0;
        QList<int> fieldOf;
        // Indexed by p like the template, with slot 0 unused, whereas fieldOf starts at the first
        // parameter and is read with p - 1.
        std::vector<QStringList> fieldElements(size_t(templ.size()));
        for (int p = 1; p < templ.size(); ++p) {
            const int fi = LastFieldNamed(names, templ[p]);
            fieldOf.append(fi);
            if (fi >= 0) {
                fieldElements[size_t(p)] = FieldElements(run.Texts[size_t(fi)]);
                most = qMax(most, int(fieldElements[size_t(p)].size()));
            }
        }
        for (int card = 1; card <= most; ++card) {
            QStringList out;
            for (int p = 1; p < templ.size(); ++p) {
                const int fi = fieldOf[p - 1];
                // A parameter that is a field gives the element of this card and starts over when
                // the field has fewer. Other text is copied, with the card number sign replaced by
                // the number in the whole line.
                out << (fi >= 0 ? Cyclic(fieldElements[size_t(p)], card - 1)
                                : QString(templ[p])
                                      .replace(m_deck.Script().SpecialCardNumber, QString::number(run.FirstCard + card)));
            }
            run.LabelLines.append(templ[0] + QLatin1Char('=') + out.join(u','));
        }
    }
    return TStage::Next;
}
