/*
 * Reads the working script from top to bottom, turns its LINK lines into label lines and counts
 * the cards they make. Run hands lines to HandleLine, which drops them, keeps them or passes them
 * to a block, LINK or switch handler; a block handler moves the shared line index to its closing
 * line. Label lines are noted on the way and parsed once label values are asked for, so a LINK
 * sees the labels above it. Kept lines are merely counted until the result first differs from the
 * script; from then on they are copied, and Run writes the copy back.
 */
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

// Trimmed before unquoting, so blanks around the quotes do not hide them.
QString Unquoted(const QString& text)
{
    return Unquote(text.trimmed());
}

// The whole name must be letters, digits, "_" or "-": a dot, blank or folder separator rules it
// out, so a key can also serve as part of a file name.
bool IsSheetKey(const QString& name)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return key.match(name).hasMatch();
}

// The file an IMAGEENC block writes, as every writer's name written in the
// script: where it says, relative names from the deck's folder (the current
// folder for a deck without one). The name is read as written (no label is
// worked out in it), so no part of it comes from linked data.
TOutputPath EncodedFileTarget(const QString& written, const QString& folder)
{
    const QString base = folder.isEmpty() ? QDir::currentPath() : folder;
    return ResolveOutputPath(NormalizeSeparators(written), base, std::nullopt);
}

// A file that already holds the bytes is left alone: it keeps its date, so
// the picture decoded from it stays cached, and a build thread reading it
// while another validates never finds it missing. Otherwise it is replaced
// in one step.
bool WriteFileHolding(const QString& file, const QByteArray& bytes)
{
    const QFileInfo info(file);
    // The sizes are compared first, so a file of another length is never read just to find that it
    // differs.
    if (info.isFile() && info.size() == bytes.size() && ReadFileBytes(file) == bytes)
        return true;
    // The writer succeeds only when every byte went out; a short write counts as a failure.
    return WriteFileReplacing(file, [&bytes](QIODevice& out, QString*) { return out.write(bytes) == bytes.size(); });
}

} // namespace

QStringList LinkLineParams(const QString& value)
{
    // HandleLink takes an empty list as the sign of a LINK..ENDLINK block, and HandleSequence as a
    // SEQUENCE without a name, so a blank value must not come back as one empty parameter.
    if (value.trimmed().isEmpty())
        return {};
    QStringList params = SplitOutsideQuotes(value, u",");
    for (QString& p : params)
        p = p.trimmed();
    return params;
}

TLinkPass::TLinkPass(TDeck& deck, TScriptKey key, TLog& log, TLinkPassEngine& engine, int step, bool reset,
                     const TLabelList& labels)
    : m_deck(deck), m_key(key), m_log(log), m_engine(engine), m_step(step), m_reset(reset), m_labels(labels)
{
}

TLineContext TLinkPass::Context(int i)
{
    return TLineContext{m_deck.Run, m_log, m_deck.Script().GetSourceLineNumber(i), m_records};
}

// Parses the label lines noted since the last call, in script order, then forgets them so that
// none is set twice. The indexes stay valid because the working lines behind the current one do
// not change during the pass.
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

// Keeps one line of the result, with the source number of working line i. A replaced line, such as
// a label line made from a LINK, goes through here too and so takes the number of the line it
// stands for.
void TLinkPass::KeepText(const QString& line, int i)
{
    // The working lines change during the pass only at the line being read
    // (a switch error turns it into a comment), never behind it.
    if (!m_copying) {
        const QString& standing = m_deck.Script().Lines[i];
        // Still in place means that this is the next line in order and shares its text buffer with
        // the working line. Comparing the buffer address and the size avoids comparing the text;
        // an equal text in another buffer merely starts the copying early.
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

// Reads an ON/OFF value in any case, quoted or not. On another value it returns false, leaves
// result as it was, and has already reported and kept the line, so the caller must not keep it
// again.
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

// Carries out the whole pass. The working script is replaced after the loop, so the handlers read
// unshifted line indexes all the way through.
bool TLinkPass::Run(int& rowCount)
{
    m_log.SetStatus(QStringLiteral("Validating links (step %1)...").arg(m_step + 1));
    // Settings left by an earlier validation are cleared on its first pass alone; a later pass
    // must still find what the first one stored.
    if (m_reset) {
        m_deck.EditScript(m_key).ResetLinkSettings();
        m_engine.SetLinkTimer(false);
    }
    m_keptInPlace = 0;
    m_copying = false;
    // HandleLine takes the index by reference: a block handler leaves it on the closing line and
    // the loop then steps past it. An index set to the line count ends the pass.
    for (int i = 0; i < m_deck.Script().Lines.Count(); ++i)
        HandleLine(i);

    // Every line kept as it stood: the working copy is the result already.
    const bool inPlace = !m_copying && m_keptInPlace == m_deck.Script().Lines.Count()
        && m_deck.Script().SourceLineNumbers.Count() == m_keptInPlace;
    if (!inPlace) {
        // Copying may never have begun although lines are missing, because it starts at a kept
        // line. When just the last of ten lines is dropped, nine are counted and none is copied,
        // so they are copied here.
        if (!m_copying) {
            for (int k = 0; k < m_keptInPlace; ++k) {
                m_keptLines.append(m_deck.Script().Lines[k]);
                m_keptNumbers.append(m_deck.Script().GetSourceLineNumber(k));
            }
        }
        // Lines and source numbers are parallel lists and are replaced together; a line without
        // its number would shift the line given in later messages.
        m_deck.EditScript(m_key).Lines.Clear();
        m_deck.EditScript(m_key).Lines.AddStrings(m_keptLines);
        m_deck.EditScript(m_key).SourceLineNumbers.Clear();
        m_deck.EditScript(m_key).SourceLineNumbers.AddStrings(m_keptNumbers);
    }
    // Reported in the second step only, since a LINK put off in the first may still use the field.
    if (m_step == 1 && m_deck.Script().LinkMultiColumnCount() > 0 && !m_deck.Script().LinkMultiUsed)
        m_log.Add(QStringLiteral("LINKMULTI field(s) not used:\r\n") + m_deck.Script().LinkMultiColumnsText());
    // With merging on, the LINK lines add their cards up; otherwise the largest one counts. Two
    // LINKs of 10 and 4 cards give 14 or 10.
    rowCount = m_rowCount;
    return m_result;
}

// Decides what becomes of one line. The cheap tests come first, so that the common lines are kept
// without being split; a line not passed to Keep or KeepText is gone from the result.
void TLinkPass::HandleLine(int& i)
{
    const QString& line = m_deck.Script().Lines[i];
    // Comment lines are not kept, inside a macro as well, so a script with comments ends up being
    // copied.
    if (m_deck.Script().IsCommentLine(line))
        return;
    // A label line (its name upper-cased still starts with "[") outside a
    // macro, the most common line, is kept without splitting it.
    if (!m_inMacro && LineNameView(line).startsWith(u'[') && line.contains(u'=')) {
        // Only the place is noted; Labels splits the line if a value is ever needed.
        m_pendingLabels.push_back(i);
        Keep(i);
        return;
    }
    // Any other line the pass does not act on (a drawing line, most often)
    // is kept as it stands.
    if (!m_inMacro) {
        // Upper-cased into a member whose buffer is reused, which spares an allocation for each
        // line.
        UpperNameInto(line, m_upperName);
        static const QLatin1String kWords[] = {QLatin1String("MACRO"), QLatin1String("LINK"),
                                               QLatin1String("ENDLINK"), QLatin1String("SEQUENCE"),
                                               QLatin1String("ENDSEQUENCE"), QLatin1String("IMAGEENC"),
                                               QLatin1String("ENDIMAGEENC")};
        const bool acted = (m_upperName.startsWith(u'[') && line.contains(u'='))
            || std::any_of(std::begin(kWords), std::end(kWords), [this](QLatin1String w) { return m_upperName == w; })
            || IsSwitchName(m_upperName);
        // No keyword, label or switch, so nothing below could match and the line need not be
        // split.
        if (!acted) {
            Keep(i);
            return;
        }
    }
    const TLineParts parts = SplitLineParts(line);
    const QString name = parts.Name.toUpper();
    // A macro's body is kept untouched up to and including its END line: a LINK, SEQUENCE or
    // switch in it is not acted on, and its labels are not noted for Labels.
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
    // HandleSequence steps over its own closing line, so one met here has no opening line before
    // it.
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
    // A switch that was applied is not kept here; a line ApplySwitch does not take stays in the
    // script.
    if (!ApplySwitch(name, parts.Value, i))
        Keep(i);
}

int TLinkPass::BlockEnd(int i, const QString& endWord) const
{
    // The closing word must stand alone on its line, in any case and with blanks around it
    // allowed. The first match ends the block, so blocks of one kind do not nest.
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
    // More than one parameter is an error: a sequence has one name, or none when its lines name
    // their own labels.
    if (params.size() > 1) {
        SyntaxError(QStringLiteral("SEQUENCE = {name}"), i);
        return;
    }
    if (end < 0) {
        m_engine.Fatal(QStringLiteral("SEQUENCE closing keyword <ENDSEQUENCE> not found"), i);
        // Without a closing line nobody can tell where the block ends, so the rest of the script
        // is not read.
        i = m_deck.Script().Lines.Count();
        return;
    }
    // The named form: each line of the block, as it stands, is one more value of that label.
    // MULTI, TRIMVALUE and SEPARATOR have no meaning here and would be added as values.
    if (params.size() == 1) {
        const QString label = EnsureBracketed(Unquoted(params[0]).toUpper());
        for (int j = i + 1; j < end; ++j)
            m_deck.Run.AppendLabelValue(label, m_deck.Script().Lines[j]);
        i = end;
        return;
    }
    // The unnamed form: each line holds a label, the separator and a value. The three settings may
    // stand anywhere in the block and act on the lines after them.
    int multi = 1;
    bool trimValues = false;
    QString separator = QStringLiteral("|");
    for (int j = i + 1; j < end; ++j) {
        const QString& line = m_deck.Script().Lines[j];
        const QString upper = line.trimmed().toUpper();
        if (upper.startsWith(QLatin1String("MULTI="))) {
            // An unreadable or negative number falls back to 1, while 0 is accepted and makes the
            // following lines add nothing.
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
            // The separator is trimmed, so it cannot be a blank; an empty one leaves the previous
            // separator in force.
            const QString s = line.trimmed().mid(10).trimmed();
            if (!s.isEmpty())
                separator = s;
            continue;
        }
        // The line is cut at the first separator only. With MULTI=2, "A|x|y" adds the value "x|y"
        // twice to label A. A line without the separator is skipped silently.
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

// Writes the decoded block to its file. Nothing of the block is kept in the script, and the name
// is checked before any text is decoded.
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
    // Two checks in turn: the name itself, then the place it resolves to. Either refusal skips the
    // block without touching the disk.
    const QString refusal = RefusedFileNameMessage(written);
    if (!refusal.isEmpty()) {
        m_engine.Fatal(refusal, i);
        i = end;
        return;
    }
    const TOutputPath target = EncodedFileTarget(written, m_deck.Script().Folder);
    if (!target.Refusal.isEmpty()) {
        m_engine.Fatal(target.Refusal, i);
        i = end;
        return;
    }
    const QString file = target.Path;
    QByteArray base64;
    // The trimmed lines are joined first, so the text may be broken at any column. A character
    // outside Latin-1 becomes "?", which is not Base64 and makes the decoding below fail.
    for (int j = i + 1; j < end; ++j)
        base64 += m_deck.Script().Lines[j].trimmed().toLatin1();
    // Decoding stops at the first bad character instead of skipping it, so a damaged block is
    // reported rather than written as a broken file.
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
    // An expanded name may hold braces again, so it is expanded until nothing changes. The limit
    // of 100 rounds ends a name that keeps producing new braces.
    for (int round = 0; round < 100 && name.contains(u'{') && name.contains(u'}'); ++round) {
        const QString expanded = m_deck.Run.ExpandBraces(name, false);
        if (expanded == name)
            break;
        name = expanded;
    }
    const qsizetype bang = name.indexOf(u'!');
    // Everything after the first "!" is the sheet: "cards.xlsx!Prices" reads sheet "Prices" of
    // "cards.xlsx". Written is then stored without it, so messages show the file name alone.
    if (bang >= 0) {
        file.Sheet = name.mid(bang + 1).trimmed();
        name = name.left(bang).trimmed();
    }
    name = NormalizeSeparators(name);
    file.Written = name;
    const QString fileName = QFileInfo(name).fileName();
    // Tried in order, the first existing file winning: the path as written, the bare name in the
    // unpacked archive's folder, the bare name in the deck's folder. A deck moved along with its
    // data thus still finds a file written with an old absolute path.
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
    // Nothing was found: the first candidate is the place where a missing file is offered for
    // creation.
    file.Path = candidates.value(0);
    // A name without an extension that is no file, of the key's form, is an
    // on-line sheet: downloaded as a workbook.
    if (!LowerFileExt(name).isEmpty() || !IsSheetKey(name))
        return false;
    // Set before the download, so that after a failure HandleLink can tell an on-line sheet from a
    // missing local file.
    file.Key = name;
    const QString address = m_deck.Script().SheetExportAddress.isEmpty()
                                ? OnlineSheetExportUrl(name)
                                : m_deck.Script().SheetExportAddress + QString::fromLatin1(QUrl::toPercentEncoding(name));
    // The run's identifier keeps the files of parallel runs apart.
    const QString run = m_engine.RunIdentifier();
    QString target;
    // With caching on and a deck folder known, the download stays beside the deck and is reused:
    // key "abc" in run "7" is "abc7.xlsx". Otherwise it goes to a temporary file, which HandleLink
    // removes after reading.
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

// Turns one LINK line, with its block if it has one, into label lines. The label lines replace it
// only once all its sources have been read; until then an error leaves none of them behind.
void TLinkPass::HandleLink(int& i, const QString& rawValue)
{
    // A block moves i to its closing line; messages and source numbers must still name the LINK
    // line.
    const int lineIndex = i;
    QString value = ReplaceByTable(rawValue, Labels());
    // A bracket or brace left after the replacement means a label not known yet. The line is kept
    // as written, so the second step works it out afresh.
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
        // Lines in the script cannot be missing, so the test for missing files passes them by.
        block.Exists = true;
        for (int j = i + 1; j < end; ++j)
            block.Lines.append(m_deck.Script().Lines[j]);
        files.push_back(block);
        i = end;
    } else {
        // One LINK may name several files, "a.csv|b.csv", whose cards follow one another in that
        // order.
        for (const QString& written : Unquoted(params[0]).split(u'|')) {
            TLinkFile file;
            file.Written = written.trimmed();
            ResolveFile(file);
            files.push_back(file);
        }
    }
    QStringList fieldParams;
    // Field names may be split by commas, by "|" or both: "a.csv, Name|Cost, Text" gives Name,
    // Cost and Text.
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
            // Nothing is offered for an on-line sheet, which cannot be created locally, nor while
            // a single card is built.
            if (!m_engine.SingleCardBuild() && file.Key.isEmpty()) {
                const QString ext = LowerFileExt(file.Path);
                if (ext == QLatin1String(".csv"))
                    m_engine.OfferCsvFile(file.Path);
                else if (ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx"))
                    m_engine.OfferWorkbook(file.Path, file.Sheet);
                for (const QString& field : fieldParams)
                    m_deck.EditScript(m_key).AddLinkFieldName(field);
            }
            // Kept as it was written, so the second step looks for the file again.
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
        // The path is tested as well as the lines, because an empty block has no lines and would
        // otherwise be opened as a file.
        if (!file.Lines.isEmpty() || file.Path.isEmpty()) {
            TextLinesToTable(file.Lines, TLinkReadOptions::FromDeck(m_deck), table);
        } else {
            TLinkReadOptions options = TLinkReadOptions::FromDeck(m_deck);
            options.Replacements = m_replacements;
            options.Cancelled = [this] { return m_engine.Cancelled(); };
            options.CellProperties = std::any_of(m_deck.Script().LinkColors.begin(), m_deck.Script().LinkColors.end(),
                                                 [](const QStringList& entries) { return !entries.isEmpty(); });
            // A LINKREP pair that writes "<" as "&lt;" or ">" as "&gt;" asks for the code to stay,
            // so the matching decoding is switched off. The texts must match exactly, case
            // included.
            for (const auto& pair : m_replacements) {
                if (pair.first == QLatin1String("<") && pair.second == QLatin1String("&lt;"))
                    options.DecodeLt = false;
                if (pair.first == QLatin1String(">") && pair.second == QLatin1String("&gt;"))
                    options.DecodeGt = false;
            }
            if (!file.Temporary) // a download is gone once read
                m_deck.EditScript(m_key).RememberLinkFileDate(file.Path);
            if (!IsSpreadsheetFile(file.Path) && !IsConnFile(file.Path))
                m_engine.ShowHint(6);
            QString error;
            std::unique_ptr<TLinkReader> reader = LinkReaderFor(file.Path, options);
            if (!reader->Read(file.Path, file.Sheet, table, error)) {
                m_engine.Fatal(error, lineIndex);
                // The removal after a successful read is not reached from here, so a download is
                // deleted on this way out too.
                if (file.Temporary)
                    QFile::remove(file.Path);
                return;
            }
            if (IsConnFile(file.Path))
                m_deck.EditScript(m_key).DatabaseLinked = true;
            else if (!file.Temporary)
                m_engine.SetDirectLink(file.Path, file.Sheet);
            if (!file.Temporary)
                m_deck.Run.AddUsedFile(file.Path, QStringLiteral("LINK"), m_deck.Script().GetSourceLineNumber(lineIndex).toInt());
            else
                QFile::remove(file.Path);
        }
        // The cards made so far are passed as the first card of this table: after a file of 10
        // cards the next one starts at 10.
        const int made = LinkTable(file, table, fieldParams, lineIndex, cards, labelLines);
        if (made < 0)
            return;
        cards += made;
    }
    // The label lines take the place of the LINK line and all carry its source number, so a later
    // message about one points to the line the user wrote.
    for (const QString& label : labelLines)
        KeepText(label, lineIndex);

    // LINKEXEC: lines run per card, after the label lines.
    m_rowCount = m_merge ? m_rowCount + cards : qMax(m_rowCount, cards);
}
