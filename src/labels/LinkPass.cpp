#include "labels/LinkPass.h"

#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "labels/FunctionSupport.h"
#include "labels/LinkRows.h"
#include "platform/Downloads.h"
#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/PictureFiles.h"
#include "platform/TempFiles.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Formatting.h"
#include "toolkit/LabelLists.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace {

QString Unquoted(const QString& text)
{
    return Unquote(text.trimmed());
}

// The elements of a field's text, each preceded by "|".
QStringList FieldElements(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.mid(1).split(u'|');
}

bool IsRtfCell(const QString& cell)
{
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

bool IsSheetKey(const QString& name)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return key.match(name).hasMatch();
}

// The file an IMAGEENC block writes: inside the deck's folder (the current
// folder for a deck without one), never outside it; empty otherwise.
QString EncodedFileTarget(const QString& written, const QString& folder)
{
    const QString base = folder.isEmpty() ? QDir::currentPath() : folder;
    if (!NameStaysInside(written))
        return {};
    const QString file = FullPath(NormalizeSeparators(written), base);
    return InsideFolder(file, base) ? file : QString();
}

// A file that already holds the bytes is left alone: it keeps its date, so
// the picture decoded from it stays cached, and a build thread reading it
// while another validates never finds it missing. Otherwise it is replaced
// in one step.
bool WriteFileHolding(const QString& file, const QByteArray& bytes)
{
    const QFileInfo info(file);
    if (info.isFile() && info.size() == bytes.size() && ReadFileBytes(file) == bytes)
        return true;
    return WriteFileReplacing(file, [&bytes](QIODevice& out, QString*) { return out.write(bytes) == bytes.size(); });
}

} // namespace

QStringList LinkLineParams(const QString& value)
{
    if (value.trimmed().isEmpty())
        return {};
    QStringList params = SplitOutsideQuotes(value, u",");
    for (QString& p : params)
        p = p.trimmed();
    return params;
}

struct TLinkPass::TLinkFile {
    QString Written; // as the LINK line names it
    QString Path;    // the file read; empty for lines written in the script
    QString Sheet;
    QString Key;     // of an on-line sheet
    bool Exists = false;
    bool Temporary = false;
    QStringList Lines; // of a LINK..ENDLINK block
};

TLinkPass::TLinkPass(TDeck& deck, TLog& log, TLinkPassEngine& engine, int step, bool reset,
                     const TLabelList& labels)
    : m_deck(deck), m_log(log), m_engine(engine), m_step(step), m_reset(reset), m_labels(labels)
{
}

TLineContext TLinkPass::Context(int i)
{
    return TLineContext{m_deck.Run, m_log, m_deck.Script().GetSourceLineNumber(i), m_records};
}

const TLabelList& TLinkPass::Labels()
{
    for (const int index : m_pendingLabels) {
        const QString& line = m_deck.Script().Lines[index];
        const TLineParts parts = SplitLineParts(line);
        m_labels.Set(parts.Name.toUpper(), parts.Value);
    }
    m_pendingLabels.clear();
    return m_labels;
}

void TLinkPass::Keep(int i)
{
    KeepText(m_deck.Script().Lines[i], i);
}

void TLinkPass::KeepText(const QString& line, int i)
{
    // The working lines change during the pass only at the line being read
    // (a switch error turns it into a comment), never behind it.
    if (!m_copying) {
        const QString& standing = m_deck.Script().Lines[i];
        if (i == m_keptInPlace && line.constData() == standing.constData() && line.size() == standing.size()) {
            ++m_keptInPlace;
            return;
        }
        m_copying = true;
        m_keptLines.reserve(m_deck.Script().Lines.Count());
        m_keptNumbers.reserve(m_deck.Script().Lines.Count());
        for (int k = 0; k < m_keptInPlace; ++k) {
            m_keptLines.append(m_deck.Script().Lines[k]);
            m_keptNumbers.append(m_deck.Script().GetSourceLineNumber(k));
        }
    }
    m_keptLines.append(line);
    m_keptNumbers.append(m_deck.Script().GetSourceLineNumber(i));
}

void TLinkPass::SyntaxError(const QString& syntax, int i)
{
    m_engine.Fatal(QStringLiteral("Incorrect directive syntax <") + syntax + QStringLiteral("> : ") + m_deck.Script().Lines[i],
                   i);
}

bool TLinkPass::OnOff(const QString& directive, const QString& value, int i, bool& result)
{
    const QString v = Unquoted(value).toUpper();
    if (v == QLatin1String("ON") || v == QLatin1String("OFF")) {
        result = v == QLatin1String("ON");
        return true;
    }
    m_engine.LineError(QStringLiteral("Invalid ") + directive + QStringLiteral(" switch value <") + value +
                           QStringLiteral(">, only ON/OFF are accepted"),
                       i);
    Keep(i); // now a comment
    return false;
}

bool TLinkPass::Run(int& rowCount)
{
    m_log.SetStatus(QStringLiteral("Validating links (step %1)...").arg(m_step + 1));
    if (m_reset) {
        m_deck.EditScript().ResetLinkSettings();
        m_engine.SetLinkTimer(false);
    }
    m_keptInPlace = 0;
    m_copying = false;
    for (int i = 0; i < m_deck.Script().Lines.Count(); ++i)
        HandleLine(i);

    // Every line kept as it stood: the working copy is the result already.
    const bool inPlace = !m_copying && m_keptInPlace == m_deck.Script().Lines.Count()
        && m_deck.Script().SourceLineNumbers.Count() == m_keptInPlace;
    if (!inPlace) {
        if (!m_copying) {
            for (int k = 0; k < m_keptInPlace; ++k) {
                m_keptLines.append(m_deck.Script().Lines[k]);
                m_keptNumbers.append(m_deck.Script().GetSourceLineNumber(k));
            }
        }
        m_deck.EditScript().Lines.Clear();
        m_deck.EditScript().Lines.AddStrings(m_keptLines);
        m_deck.EditScript().SourceLineNumbers.Clear();
        m_deck.EditScript().SourceLineNumbers.AddStrings(m_keptNumbers);
    }
    if (m_step == 1 && m_deck.Script().LinkMultiColumnCount() > 0 && !m_deck.Script().LinkMultiUsed)
        m_log.Add(QStringLiteral("LINKMULTI field(s) not used:\r\n") + m_deck.Script().LinkMultiColumnsText());
    rowCount = m_rowCount;
    return m_result;
}

void TLinkPass::HandleLine(int& i)
{
    const QString& line = m_deck.Script().Lines[i];
    if (m_deck.Script().IsCommentLine(line))
        return;
    // A label line (its name upper-cased still starts with "[") outside a
    // macro, the most common line, is kept without splitting it.
    if (!m_inMacro && LineNameView(line).startsWith(u'[') && line.contains(u'=')) {
        m_pendingLabels.push_back(i);
        Keep(i);
        return;
    }
    // Any other line the pass does not act on (a drawing line, most often)
    // is kept as it stands.
    if (!m_inMacro) {
        UpperNameInto(line, m_upperName);
        static const QLatin1String kWords[] = {QLatin1String("MACRO"), QLatin1String("LINK"),
                                               QLatin1String("ENDLINK"), QLatin1String("SEQUENCE"),
                                               QLatin1String("ENDSEQUENCE"), QLatin1String("IMAGEENC"),
                                               QLatin1String("ENDIMAGEENC")};
        const bool acted = (m_upperName.startsWith(u'[') && line.contains(u'='))
            || std::any_of(std::begin(kWords), std::end(kWords), [this](QLatin1String w) { return m_upperName == w; })
            || IsSwitchName(m_upperName);
        if (!acted) {
            Keep(i);
            return;
        }
    }
    const TLineParts parts = SplitLineParts(line);
    const QString name = parts.Name.toUpper();
    if (m_inMacro) {
        Keep(i);
        if (name == QLatin1String("END"))
            m_inMacro = false;
        return;
    }
    if (name == QLatin1String("MACRO")) {
        m_inMacro = true;
        Keep(i);
        return;
    }
    if (name.startsWith(u'[') && parts.Equals > 0) {
        m_labels.Set(name, parts.Value);
        Keep(i);
        return;
    }
    if (name == QLatin1String("LINK")) {
        HandleLink(i, parts.Value);
        return;
    }
    if (name == QLatin1String("ENDLINK"))
        return; // ends nothing outside a block
    if (name == QLatin1String("SEQUENCE")) {
        HandleSequence(i, parts.Value);
        return;
    }
    if (name == QLatin1String("ENDSEQUENCE")) {
        m_engine.Fatal(QStringLiteral("SEQUENCE opening keyword <ENDSEQUENCE> not found"), i);
        return;
    }
    if (name == QLatin1String("IMAGEENC")) {
        HandleImageEnc(i, parts.Value);
        return;
    }
    if (name == QLatin1String("ENDIMAGEENC")) {
        m_engine.Fatal(QStringLiteral("IMAGEENC opening keyword <ENDIMAGEENC> not found"), i);
        return;
    }
    if (!ApplySwitch(name, parts.Value, i))
        Keep(i);
}

int TLinkPass::BlockEnd(int i, const QString& endWord) const
{
    for (int j = i + 1; j < m_deck.Script().Lines.Count(); ++j)
        if (m_deck.Script().Lines[j].trimmed().compare(endWord, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

// ---- Blocks ----

void TLinkPass::HandleSequence(int& i, const QString& value)
{
    const QStringList params = LinkLineParams(value);
    const int end = BlockEnd(i, QStringLiteral("ENDSEQUENCE"));
    if (params.size() > 1) {
        SyntaxError(QStringLiteral("SEQUENCE = {name}"), i);
        return;
    }
    if (end < 0) {
        m_engine.Fatal(QStringLiteral("SEQUENCE closing keyword <ENDSEQUENCE> not found"), i);
        i = m_deck.Script().Lines.Count();
        return;
    }
    if (params.size() == 1) {
        const QString label = EnsureBracketed(Unquoted(params[0]).toUpper());
        for (int j = i + 1; j < end; ++j)
            m_deck.Run.AppendLabelValue(label, m_deck.Script().Lines[j]);
        i = end;
        return;
    }
    int multi = 1;
    bool trimValues = false;
    QString separator = QStringLiteral("|");
    for (int j = i + 1; j < end; ++j) {
        const QString& line = m_deck.Script().Lines[j];
        const QString upper = line.trimmed().toUpper();
        if (upper.startsWith(QLatin1String("MULTI="))) {
            if (!ReadInt(line.trimmed().mid(6), multi) || multi < 0)
                multi = 1;
            multi = qMin(multi, kMaxLinkCopies);
            continue;
        }
        if (upper == QLatin1String("TRIMVALUE=ON") || upper == QLatin1String("TRIMVALUE=OFF")) {
            trimValues = upper.endsWith(QLatin1String("=ON"));
            continue;
        }
        if (upper.startsWith(QLatin1String("SEPARATOR="))) {
            const QString s = line.trimmed().mid(10).trimmed();
            if (!s.isEmpty())
                separator = s;
            continue;
        }
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        const QString label = EnsureBracketed(TrimUnguarded(line.left(at)).toUpper());
        QString element = line.mid(at + separator.size());
        if (trimValues)
            element = TrimUnguarded(element);
        for (int k = 0; k < multi; ++k)
            m_deck.Run.AppendLabelValue(label, element);
    }
    i = end;
}

void TLinkPass::HandleImageEnc(int& i, const QString& value)
{
    const QStringList params = LinkLineParams(value);
    const int end = BlockEnd(i, QStringLiteral("ENDIMAGEENC"));
    if (params.size() != 1 || params[0].isEmpty()) {
        SyntaxError(QStringLiteral("IMAGEENC = file"), i);
        return;
    }
    if (end < 0) {
        m_engine.Fatal(QStringLiteral("IMAGEENC closing keyword <ENDIMAGEENC> not found"), i);
        i = m_deck.Script().Lines.Count();
        return;
    }
    const QString written = Unquoted(params[0]);
    const QString refusal = RefusedFileNameMessage(written);
    if (!refusal.isEmpty()) {
        m_engine.Fatal(refusal, i);
        i = end;
        return;
    }
    const QString file = EncodedFileTarget(written, m_deck.Script().Folder);
    if (file.isEmpty()) {
        m_engine.Fatal(QStringLiteral("Invalid IMAGEENC file name <") + written + QLatin1Char('>'), i);
        i = end;
        return;
    }
    QByteArray base64;
    for (int j = i + 1; j < end; ++j)
        base64 += m_deck.Script().Lines[j].trimmed().toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_engine.Fatal(QStringLiteral("Invalid Base64 text for <") + written + QLatin1Char('>'), i);
        i = end;
        return;
    }
    if (!WriteFileHolding(file, *decoded))
        m_engine.Fatal(QStringLiteral("Unable to create <") + file + QLatin1Char('>'), i);
    else
        m_deck.Run.AddUsedFile(file, QStringLiteral("IMAGEENC"), m_deck.Script().GetSourceLineNumber(i).toInt());
    i = end;
}

// ---- LINK lines ----

bool TLinkPass::ResolveFile(TLinkFile& file)
{
    QString name = file.Written;
    for (int round = 0; round < 100 && name.contains(u'{') && name.contains(u'}'); ++round) {
        const QString expanded = m_deck.Run.ExpandBraces(name, false);
        if (expanded == name)
            break;
        name = expanded;
    }
    const qsizetype bang = name.indexOf(u'!');
    if (bang >= 0) {
        file.Sheet = name.mid(bang + 1).trimmed();
        name = name.left(bang).trimmed();
    }
    name = NormalizeSeparators(name);
    file.Written = name;
    const QString fileName = QFileInfo(name).fileName();
    QStringList candidates;
    if (QFileInfo(name).isAbsolute())
        candidates << name;
    else
        candidates << ResolveScriptPath(m_deck.Script().Folder, name);
    if (!m_deck.Script().ZipFolder.isEmpty())
        candidates << WithTrailingSlash(m_deck.Script().ZipFolder) + fileName;
    if (!m_deck.Script().Folder.isEmpty())
        candidates << WithTrailingSlash(m_deck.Script().Folder) + fileName;
    for (const QString& c : candidates) {
        if (QFileInfo(c).isFile()) {
            file.Path = c;
            file.Exists = true;
            return true;
        }
    }
    file.Path = candidates.value(0);
    // A name without an extension that is no file, of the key's form, is an
    // on-line sheet: downloaded as a workbook.
    if (!LowerFileExt(name).isEmpty() || !IsSheetKey(name))
        return false;
    file.Key = name;
    const QString address = m_deck.Script().SheetExportAddress.isEmpty()
                                ? OnlineSheetExportUrl(name)
                                : m_deck.Script().SheetExportAddress + QString::fromLatin1(QUrl::toPercentEncoding(name));
    // The run's identifier keeps the files of parallel runs apart.
    const QString run = m_engine.RunIdentifier();
    QString target;
    if (m_cache && !m_deck.Script().Folder.isEmpty()) {
        target = WithTrailingSlash(m_deck.Script().Folder) + name + run + QStringLiteral(".xlsx");
        if (QFileInfo(target).isFile()) {
            m_engine.DeleteAtExit(target);
            file.Path = target;
            file.Exists = true;
            return true;
        }
    } else {
        target = RandomTempPath(QStringLiteral("temp"), QStringLiteral(".xlsx"), run);
        file.Temporary = true;
    }
    QString error;
    if (!DownloadFile(address, target, &error)) {
        m_log.Add(QStringLiteral("Unable to download file from <") + address + QLatin1Char('>'));
        return false;
    }
    file.Path = target;
    file.Exists = true;
    return true;
}

void TLinkPass::HandleLink(int& i, const QString& rawValue)
{
    const int lineIndex = i;
    QString value = ReplaceByTable(rawValue, Labels());
    if (m_step == 0 && (m_deferred || HasSquareBracket(value) || HasBraceChar(value))) {
        Keep(i);
        return;
    }
    if (FindFunctionCall(value).IsComplete()) {
        TLineContext context = Context(i);
        value = ::EvalFunctions(context, value);
    }
    const QStringList params = LinkLineParams(value);
    std::vector<TLinkFile> files;
    if (params.isEmpty()) {
        const int end = BlockEnd(i, QStringLiteral("ENDLINK"));
        if (end < 0) {
            m_engine.Fatal(QStringLiteral("LINK closing keyword <ENDLINK> not found"), i);
            i = m_deck.Script().Lines.Count();
            return;
        }
        TLinkFile block;
        block.Exists = true;
        for (int j = i + 1; j < end; ++j)
            block.Lines.append(m_deck.Script().Lines[j]);
        files.push_back(block);
        i = end;
    } else {
        for (const QString& written : Unquoted(params[0]).split(u'|')) {
            TLinkFile file;
            file.Written = written.trimmed();
            ResolveFile(file);
            files.push_back(file);
        }
    }
    QStringList fieldParams;
    for (int p = 1; p < params.size(); ++p)
        for (const QString& name : Unquoted(params[p]).split(u'|'))
            fieldParams.append(name.trimmed());

    // A missing file: offered for creation in step 1, an error in step 2.
    for (const TLinkFile& file : files) {
        if (file.Exists)
            continue;
        m_engine.SetDirectLink(QString(), QString());
        const QString shown = QFileInfo(file.Written).fileName();
        if (m_step == 0) {
            if (!m_engine.SingleCardBuild() && file.Key.isEmpty()) {
                const QString ext = LowerFileExt(file.Path);
                if (ext == QLatin1String(".csv"))
                    m_engine.OfferCsvFile(file.Path);
                else if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx"))
                    m_engine.OfferWorkbook(file.Path, file.Sheet);
                for (const QString& field : fieldParams)
                    m_deck.EditScript().AddLinkFieldName(field);
            }
            KeepText(m_deck.Script().Lines[lineIndex], lineIndex);
            return;
        }
        m_engine.Fatal(file.Key.isEmpty() ? QStringLiteral("Link file not found: ") + shown
                                          : QStringLiteral("Unable to link Google Sheet file"),
                       lineIndex);
        m_log.Add(QStringLiteral("Validation aborted"));
        m_result = false;
        return;
    }

    QStringList labelLines;
    int cards = 0;
    for (const TLinkFile& file : files) {
        TLinkTable table;
        if (!file.Lines.isEmpty() || file.Path.isEmpty()) {
            TextLinesToTable(file.Lines, TLinkReadOptions::FromDeck(m_deck), table);
        } else {
            TLinkReadOptions options = TLinkReadOptions::FromDeck(m_deck);
            options.Replacements = m_replacements;
            options.Cancelled = [this] { return m_engine.Cancelled(); };
            options.CellProperties = std::any_of(m_deck.Script().LinkColors.begin(), m_deck.Script().LinkColors.end(),
                                                 [](const QStringList& entries) { return !entries.isEmpty(); });
            for (const auto& pair : m_replacements) {
                if (pair.first == QLatin1String("<") && pair.second == QLatin1String("&lt;"))
                    options.DecodeLt = false;
                if (pair.first == QLatin1String(">") && pair.second == QLatin1String("&gt;"))
                    options.DecodeGt = false;
            }
            if (!file.Temporary) // a download is gone once read
                m_deck.EditScript().RememberLinkFileDate(file.Path);
            if (!IsSpreadsheetFile(file.Path) && !IsConnFile(file.Path))
                m_engine.ShowHint(6);
            QString error;
            std::unique_ptr<TLinkReader> reader = LinkReaderFor(file.Path, options);
            if (!reader->Read(file.Path, file.Sheet, table, error)) {
                m_engine.Fatal(error, lineIndex);
                if (file.Temporary)
                    QFile::remove(file.Path);
                return;
            }
            if (IsConnFile(file.Path))
                m_deck.EditScript().DatabaseLinked = true;
            else if (!file.Temporary)
                m_engine.SetDirectLink(file.Path, file.Sheet);
            if (!file.Temporary)
                m_deck.Run.AddUsedFile(file.Path, QStringLiteral("LINK"), m_deck.Script().GetSourceLineNumber(lineIndex).toInt());
            else
                QFile::remove(file.Path);
        }
        const int made = LinkTable(file, table, fieldParams, lineIndex, cards, labelLines);
        if (made < 0)
            return;
        cards += made;
    }
    for (const QString& label : labelLines)
        KeepText(label, lineIndex);

    // LINKEXEC: lines run per card, after the label lines.
    m_rowCount = m_merge ? m_rowCount + cards : qMax(m_rowCount, cards);
}

int TLinkPass::LinkTable(const TLinkFile& file, TLinkTable& table, const QStringList& fieldParams, int i,
                         int firstCard, QStringList& labelLines)
{
    QStringList& rows = table.Rows;
    const QChar sep = table.Separator;
    // The LINKCOLOR cell lists, one row per row, go with the rows: folded,
    // sorted, shuffled, filtered and copied the same way.
    std::array<QStringList, 4>& props = table.Properties;
    const bool wanted = std::any_of(m_deck.Script().LinkColors.begin(), m_deck.Script().LinkColors.end(),
                                    [](const QStringList& entries) { return !entries.isEmpty(); });
    const bool hasProps = wanted && std::all_of(props.begin(), props.end(), [&rows](const QStringList& list) {
        return !list.isEmpty() && list.size() == rows.size();
    });
    if (m_deck.Script().LinkFill && sep == u'\t') {
        TStringListD list(rows);
        ReflowTabRows(list, m_deck.Script().LinkFillCount);
        rows = list.ToStringList();
        for (size_t m = 0; hasProps && m < props.size(); ++m) {
            TStringListD folded(props[m]);
            ReflowTabRows(folded, m_deck.Script().LinkFillCount);
            props[m] = folded.ToStringList();
        }
    }
    if (m_deck.Script().LinkTrim) {
        while (!rows.isEmpty()) {
            const QString& last = rows.last();
            if (!std::all_of(last.begin(), last.end(), [sep](QChar c) { return c == sep; }))
                break;
            rows.removeLast();
        }
    }
    QList<int> order; // the row of the cell lists for each row
    if (hasProps)
        for (int r = 0; r < rows.size(); ++r)
            order.append(r);
    QList<int>* moved = hasProps ? &order : nullptr;
    if (m_deck.Script().LinkRandom)
        ShuffleLinkRows(rows, m_deck.Run.Random, moved);
    if (rows.isEmpty())
        return 0;

    // Fields and the columns they take; too many are refused before the
    // header is split.
    if (const qsizetype fields = CountLinkCells(rows[0], sep); fields > kMaxLinkFields) {
        m_engine.Fatal(TooManyFields(fields), i);
        return -1;
    }
    const QStringList firstRow = SplitLinkRow(rows[0], sep);
    QStringList names;
    QList<int> columns;
    bool hasHeader = true;
    if (fieldParams.isEmpty()) {
        for (int c = 0; c < firstRow.size(); ++c) {
            names.append(firstRow[c].trimmed());
            columns.append(c);
        }
    } else {
        // The header cells by name (any case), the last of equal names.
        QHash<QString, int> header;
        header.reserve(firstRow.size());
        for (int c = 0; c < firstRow.size(); ++c)
            header.insert(firstRow[c].trimmed().toCaseFolded(), c);
        QList<int> found;
        for (const QString& field : fieldParams)
            found.append(header.value(field.toCaseFolded(), -1));
        hasHeader = std::any_of(found.begin(), found.end(), [](int column) { return column >= 0; });
        for (int f = 0; f < fieldParams.size(); ++f) {
            names.append(fieldParams[f]);
            columns.append(hasHeader ? found[f] : f);
        }
    }
    if (names.size() > kMaxLinkFields) {
        m_engine.Fatal(TooManyFields(names.size()), i);
        return -1;
    }
    for (const QString& name : names) {
        if (name.contains(u':')) {
            m_engine.Fatal(QStringLiteral("Character invalid <:> in field name: <") + name + QLatin1Char('>'), i);
            return -1;
        }
    }
    const int firstData = hasHeader ? 1 : 0;
    const int width = hasHeader ? int(firstRow.size()) : int(qMax(firstRow.size(), qsizetype(names.size())));
    // Column titles for the conditions: the header, or the field names.
    QStringList titles(width);
    if (hasHeader)
        titles = firstRow;
    for (int f = 0; f < names.size(); ++f)
        if (columns[f] >= 0 && columns[f] < titles.size() && !hasHeader)
            titles[columns[f]] = names[f];

    if (!m_sortField.isEmpty()) {
        int column = -1;
        for (int c = 0; c < titles.size(); ++c)
            if (titles[c].trimmed().compare(m_sortField, Qt::CaseInsensitive) == 0)
                column = c;
        if (column < 0)
            m_log.AddWithPrefix(QStringLiteral("LINKSORT field not found: ") + m_sortField,
                                m_deck.Script().GetSourceLineNumber(i));
        else
            SortLinkRows(rows, sep, column, hasHeader, m_sortNumeric, m_sortDescending, moved);
    }

    // The LINKMULTI entries up to the first that names a field.
    int multiNumber = -1;
    QStringList multiList;
    int multiField = -1;
    bool multiCounts = false;
    for (int e = 0; e < m_deck.Script().LinkMultiColumnCount(); ++e) {
        const QString entry = m_deck.Script().LinkMultiColumn(e).trimmed();
        const qsizetype f = names.indexOf(entry, 0);
        int field = -1;
        for (int k = 0; k < names.size(); ++k)
            if (names[k].compare(entry, Qt::CaseInsensitive) == 0)
                field = k;
        Q_UNUSED(f);
        if (field >= 0) {
            multiField = field;
            multiCounts = true;
            break;
        }
        int n = 0;
        if (entry.contains(u'|')) {
            multiList = entry.split(u'|');
            multiCounts = true;
        } else if (ReadInt(entry, n)) {
            multiNumber = n;
            multiCounts = true;
        }
    }
    if (!file.Temporary && !file.Path.isEmpty() && file.Lines.isEmpty() && !IsConnFile(file.Path))
        m_engine.SetDirectMultiField(multiField >= 0 ? names[multiField] : QString());
    if (m_deck.Script().LinkMultiColumnCount() > 0) {
        if (multiCounts)
            m_deck.EditScript().LinkMultiUsed = true;
        else
            m_log.Add(QStringLiteral("LINKMULTI field(s) not used:\r\n") + m_deck.Script().LinkMultiColumnsText());
    }
    QSet<QString> mulDisNames;
    for (const QString& name : m_deck.Script().LinkMulDis)
        mulDisNames.insert(name.toCaseFolded());
    QList<bool> mulDis;
    for (const QString& name : names)
        mulDis.append(mulDisNames.contains(name.toCaseFolded()));

    // One text per field: its elements, each preceded by "|".
    std::vector<QString> texts(size_t(names.size()));
    // The cell lists of the cards, after the first row's.
    std::array<QStringList, 4> cardProps;
    if (hasProps)
        for (size_t m = 0; m < 4; ++m)
            cardProps[m].append(props[m].value(order.value(0)));
    int counter = 0;
    const bool cardRows = m_deck.Script().LinkMultiCopy && !m_deck.Script().SaveOrMergeFound;
    const bool showNames = m_engine.LinkShowsNames();
    const int lastRow = showNames || m_engine.LinkFirstRowOnly() ? qMin(firstData, int(rows.size()) - 1)
                                                                 : int(rows.size()) - 1;
    for (int r = firstData; r <= lastRow; ++r) {
        const QString& row = rows[r];
        const QString lead = row.startsWith(u'"') ? row.mid(1) : row;
        if (lead.startsWith(u';'))
            continue;
        QString split = row;
        if (split.contains(QLatin1String("| ")) || split.startsWith(u' '))
            split.replace(QLatin1Char(' '), QLatin1String("\\32\\"));
        QStringList cells = SplitLinkRow(split, sep);
        while (cells.size() < width)
            cells.append(QString());
        bool keep = true;
        for (const QString& condition : m_deck.Script().LinkFilters)
            keep = keep && LinkFilterMatches(condition, titles, cells);
        if (!keep)
            continue;

        int copies = 1;
        int segmented = -1; // the field cut into one segment per copy
        if (!multiList.isEmpty()) {
            const int k = r - firstData + 1;
            if (!ReadInt(multiList[(k - 1) % multiList.size()], copies))
                copies = 1;
        } else if (multiNumber >= 0) {
            copies = multiNumber;
        } else if (multiField >= 0 && columns[multiField] >= 0) {
            QString cell = StripHtmlTags(cells[columns[multiField]]).trimmed();
            if (cell.startsWith(u'{') && cell.endsWith(u'}'))
                cell = m_deck.Run.ExpandBraces(cell, false);
            int n = 0;
            if (cell.isEmpty()) {
                copies = 0;
            } else if (ReadInt(cell, n)) {
                copies = n;
            } else {
                // field/n, field\n or field\n\c: the named field cut in segments.
                static const QRegularExpression ref(QStringLiteral("^([^/\\\\]+)(?:([/\\\\])(\\d*)(?:\\\\(.*))?)?$"));
                const QRegularExpressionMatch m = ref.match(cell);
                int target = -1;
                if (m.hasMatch())
                    for (int k = 0; k < names.size(); ++k)
                        if (names[k].compare(m.captured(1).trimmed(), Qt::CaseInsensitive) == 0)
                            target = k;
                if (target < 0 || columns[target] < 0) {
                    copies = 1;
                } else {
                    QString& targetCell = cells[columns[target]];
                    int widthN = 0;
                    if (!m.captured(2).isEmpty() && ReadInt(m.captured(3), widthN) && widthN > 0) {
                        const bool atSeparator = m.captured(2) == QLatin1String("\\");
                        QString wordSep = m.captured(4);
                        if (wordSep.isEmpty())
                            wordSep = QStringLiteral(" ");
                        targetCell = SplitAtWidth(targetCell, wordSep, m_deck.Script().LinkRead.Encode, atSeparator,
                                                  widthN);
                        segmented = target;
                    }
                    copies = CountItems(targetCell);
                }
            }
        }
        copies = qBound(0, copies, kMaxLinkCopies);
        if (firstCard + counter + copies > kMaxExpandedCards) {
            m_engine.Fatal(QStringLiteral("Too many linked cards <") + QString::number(firstCard + counter + copies) +
                               QLatin1Char('>'),
                           i);
            return -1;
        }
        QStringList cellTexts(names.size());
        for (int f = 0; f < names.size(); ++f) {
            const QString cell = columns[f] >= 0 && columns[f] < cells.size() ? cells[columns[f]] : QString();
            cellTexts[f] = IsRtfCell(cell) ? cell : CellWithCodes(cell);
        }
        // Each copy shows its own segment of the field cut into segments.
        const QStringList segments = segmented >= 0 ? cellTexts[segmented].split(u'|') : QStringList();
        const int firstCopy = firstCard + counter;
        for (int c = 0; c < copies; ++c) {
            for (int f = 0; f < names.size(); ++f) {
                QString& text = texts[size_t(f)];
                if (mulDis[f]) {
                    if (c == 0)
                        text += QLatin1Char('|') + ExpandCopyMarks(cellTexts[f], copies);
                    continue;
                }
                text += QLatin1Char('|');
                text += f == segmented ? Cyclic(segments, c) : cellTexts[f];
            }
            if (cardRows)
                m_deck.EditScript().CardRows.append(c == 0 ? QStringLiteral("-1") : QString::number(firstCopy));
            if (hasProps)
                for (size_t m = 0; m < 4; ++m)
                    cardProps[m].append(props[m].value(order.value(r)));
            ++counter;
        }
    }

    if (m_hasSplit) {
        for (int f = 0; f < names.size(); ++f) {
            int list = -1;
            for (int l = 0; l < 3 && list < 0; ++l)
                if (m_split[size_t(l)].contains(names[f], Qt::CaseInsensitive))
                    list = l;
            if (list < 0)
                continue;
            QString doubled;
            for (const QString& e : FieldElements(texts[size_t(f)]))
                doubled += QLatin1Char('|') + (list == 2 ? QString() : e) + QLatin1Char('|') +
                           (list == 0 ? e : (list == 1 ? QString() : e));
            texts[size_t(f)] = doubled;
        }
        counter *= 2;
    }

    // Repeated names numbered 1, 2, ... in field order.
    QHash<QString, int> uses;
    for (const QString& name : names)
        ++uses[name];
    QHash<QString, int> numbered;
    QStringList labelNames = names;
    for (int f = 0; f < names.size(); ++f) {
        if (uses.value(names[f]) >= 2)
            labelNames[f] = names[f] + QString::number(++numbered[names[f]]);
    }
    if (counter == 0)
        return 0;
    const qsizetype firstLabel = labelLines.size();
    for (int f = 0; f < names.size(); ++f) {
        const QString joined = TrailingBlanksToCodes(texts[size_t(f)].mid(1));
        if (names[f].contains(QLatin1String("&#")))
            m_engine.ShowHint(16);
        if (showNames) {
            labelLines.append(QLatin1Char('[') + labelNames[f] + QStringLiteral("]=") + QuoteLinkValue(labelNames[f]));
            continue;
        }
        labelLines.append(QLatin1Char('[') + labelNames[f] + QStringLiteral("]=") + QuoteLinkValue(joined));
        for (int mode = 0; mode < 4; ++mode) {
            const QStringList& entries = m_deck.Script().LinkColors[size_t(mode)];
            int found = -1;
            for (int e = 0; e < entries.size(); ++e)
                if (entries[e].section(u',', 1).compare(names[f].toUpper()) == 0)
                    found = e;
            if (found < 0 || columns[f] < 0 || !hasProps)
                continue;
            labelLines.append(QLatin1Char('[') + entries[found].section(u',', 0, 0) + QStringLiteral("]=") +
                              ColumnValues(TStringListD(cardProps[size_t(mode)]), columns[f], -1, QLatin1Char('\t')));
        }
    }
    if (showNames)
        return counter;
    // Versions of the linked data: every distinct text of label lines is
    // kept; a ticked one stands in for what the file gave.
    if (const int active = m_engine.ActiveVersion(); active >= 0) {
        labelLines.erase(labelLines.begin() + firstLabel, labelLines.end());
        counter = 0;
        const std::vector<TScriptVersion>& versions = m_deck.Script().Versions;
        const QString version = active < int(versions.size()) ? versions[size_t(active)].File : QString();
        for (const QString& line : version.split(u'\n', Qt::SkipEmptyParts)) {
            labelLines.append(line);
            const qsizetype equals = line.indexOf(u'=');
            if (equals >= 0)
                counter = qMax(counter, int(line.mid(equals + 1).count(u'|') + 1));
        }
    } else {
        m_deck.EditScript().AddVersion(labelLines.mid(firstLabel).join(u'\n'));
    }
    // LINKEXEC: lines per card after the label lines.
    for (const QString& entry : m_deck.Script().LinkExec) {
        int field = -1;
        for (int f = 0; f < names.size(); ++f)
            if (names[f].compare(entry.trimmed(), Qt::CaseInsensitive) == 0)
                field = f;
        if (field >= 0) {
            const QStringList values = FieldElements(texts[size_t(field)]);
            for (int k = 0; k < values.size(); ++k) {
                if (values[k].isEmpty())
                    continue;
                const QString line = m_deck.Run.ExpandBraces(UnescapeSetCodes(values[k], QString(), true, false), false);
                const TLineParts parts = SplitLineParts(line);
                QStringList p = LinkLineParams(parts.Value);
                if (p.isEmpty())
                    p << QString();
                p[0] = QString::number(firstCard + k + 1);
                labelLines.append(parts.Name + QLatin1Char('=') + p.join(u','));
            }
            continue;
        }
        const QStringList templ = LinkLineParams(entry);
        if (templ.size() < 2)
            continue;
        int most = 0;
        QList<int> fieldOf;
        std::vector<QStringList> fieldElements(size_t(templ.size()));
        for (int p = 1; p < templ.size(); ++p) {
            int fi = -1;
            for (int f = 0; f < names.size(); ++f)
                if (names[f].compare(templ[p], Qt::CaseInsensitive) == 0)
                    fi = f;
            fieldOf.append(fi);
            if (fi >= 0) {
                fieldElements[size_t(p)] = FieldElements(texts[size_t(fi)]);
                most = qMax(most, int(fieldElements[size_t(p)].size()));
            }
        }
        for (int card = 1; card <= most; ++card) {
            QStringList out;
            for (int p = 1; p < templ.size(); ++p) {
                const int fi = fieldOf[p - 1];
                out << (fi >= 0 ? Cyclic(fieldElements[size_t(p)], card - 1)
                                : QString(templ[p]).replace(m_deck.Script().SpecialCardNumber, QString::number(firstCard + card)));
            }
            labelLines.append(templ[0] + QLatin1Char('=') + out.join(u','));
        }
    }
    return counter;
}
