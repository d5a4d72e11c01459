/*
 * Gathers what a deck reports about its cards: trace texts, the files it used, and the placeholder
 * pictures made for missing ones. The Trace methods store finished lines that the Get methods
 * join, while the HTML key trace is made anew from HtmlKeys on each request. Used files are held
 * twice, as a list in order of first use and as a set of case-folded keys for quick lookup.
 * ImageFilesExist looks for a line's pictures and may write placeholders, recording a checksum for
 * each; DeletePlaceholders later relies on it to tell an untouched placeholder from a file that
 * has changed since.
 */
#include "deck/DeckTraces.h"

#include "platform/FileHelpers.h"
#include "platform/PathSafety.h"
#include "platform/PlaceholderImage.h"
#include "deck/TDeck.h"
#include "shell/TDMBase.h"
#include "shell/TLog.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Quoting.h"
#include "toolkit/CardRange.h"
#include "toolkit/Crc32.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"
#include "toolkit/ValueClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Ends each line with a line break, the last one included; an empty list gives an empty text.
QString LinesText(const TStringListD& list)
{
    QString text;
    for (const auto& item : list)
        text += item.text + kCrLf;
    return text;
}

// Operator codes count from 1, so 5 gives ">="; a code outside 1 to 8 gives an empty text.
QString OperatorText(int op)
{
    static const char* const kOperators[] = {"=", "<>", ">", "<", ">=", "<=", "@", "#"};
    return op >= 1 && op <= 8 ? QString::fromLatin1(kOperators[op - 1]) : QString();
}

// Names that differ only in case count as the same file.
QString UsedFileKey(const QString& fileName)
{
    return fileName.toCaseFolded();
}

bool HasFolder(const QString& fileName)
{
    return fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
}

} // namespace

TDeckTraces::TDeckTraces()
{
    // Sorted and without duplicates, so a label range traced again for another card is listed
    // once.
    LabelRangeTrace.SetSorted(true);
    LabelRangeTrace.SetDuplicates(TStringListD::Duplicates::Ignore);
    // Keys that differ in case are counted apart, and so are placeholder names, which may be two
    // files on a case-sensitive file system.
    HtmlKeys.SetCaseSensitive(true);
    Placeholders.SetCaseSensitive(true);
}

// Leaves HtmlKeys, the used files and the placeholders alone. Nothing is lost with HtmlKeyTrace,
// which GetHtmlKeyTrace fills again.
void TDeckTraces::ClearTraces()
{
    CounterTrace.Clear();
    IfTrace.Clear();
    LabelRangeTrace.Clear();
    ColorsTrace.Clear();
    HtmlKeyTrace.Clear();
}

void TDeckTraces::TraceCounter(const QString& counter, const QString& value, int card)
{
    CounterTrace.Add(QString::number(card) + QStringLiteral(") ") + counter + QStringLiteral(" ==> ") + value);
}

// For card 3, condition "5>2" and op 3 the line reads "3) 5>2 ==> 5 > 2 ==> TRUE": the condition
// as given, its two sides as compared, then the result. Segment marks are stripped from the texts
// before they are shown.
void TDeckTraces::TraceIf(const QString& condition, const QString& left, const QString& right, int op, int card,
                          bool result)
{
    IfTrace.Add(QString::number(card) + QStringLiteral(") ") + StripSegmentMarks(condition)
                + QStringLiteral(" ==> ") + StripSegmentMarks(left) + QLatin1Char(' ') + OperatorText(op)
                + QLatin1Char(' ') + StripSegmentMarks(right) + QStringLiteral(" ==> ")
                + (result ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
}

void TDeckTraces::TraceLabelRange(const QString& text)
{
    LabelRangeTrace.Add(StripSegmentMarks(text));
}

void TDeckTraces::AddColorsTrace(const QString& text)
{
    ColorsTrace.Add(text);
}

QString TDeckTraces::GetCounterTrace() const { return LinesText(CounterTrace); }
QString TDeckTraces::GetIfTrace() const { return LinesText(IfTrace); }
QString TDeckTraces::GetLabelRangeTrace() const { return LinesText(LabelRangeTrace); }
QString TDeckTraces::GetColorsTrace() const { return LinesText(ColorsTrace); }

// Clears the list first, so that asking twice does not double the lines. Each line holds the key,
// its cards in quotes and its count in brackets; a key without an object shows "" and (0).
QString TDeckTraces::GetHtmlKeyTrace()
{
    HtmlKeyTrace.Clear();
    for (int i = 0; i < HtmlKeys.Count(); ++i) {
        const TObjStrBool* key = HtmlKeys.ObjectAs<TObjStrBool>(i);
        const QString cards = key ? CompactRange(key->Str6) : QString();
        const int count = key ? key->Count : 0;
        HtmlKeyTrace.Add(HtmlKeys[i] + QStringLiteral(" \"") + cards + QStringLiteral("\" (")
                         + QString::number(count) + QLatin1Char(')'));
    }
    return LinesText(HtmlKeyTrace);
}

void TDeckTraces::ClearUsedFiles()
{
    UsedFiles.Clear();
    m_usedFileKeys.clear();
}

// The first use of a file wins: a later line naming it again changes neither the directive nor the
// line number kept.
void TDeckTraces::AddUsedFile(const QString& fileName, const QString& directiveName, int line)
{
    // A differing count shows that UsedFiles was changed directly, so the keys are made again from
    // the list. Code that swaps an entry without changing the count has to refresh the keys
    // itself.
    if (m_usedFileKeys.size() != UsedFiles.Count())
        rebuildUsedFileKeys();
    const QString key = UsedFileKey(fileName);
    if (m_usedFileKeys.contains(key))
        return;
    m_usedFileKeys.insert(key);
    UsedFiles.AddObject(fileName, TObjStringInt(directiveName, line));
}

void TDeckTraces::RemoveUsedFile(const QString& fileName)
{
    if (m_usedFileKeys.size() != UsedFiles.Count())
        rebuildUsedFileKeys();
    const QString key = UsedFileKey(fileName);
    // Taking the key out first also answers whether the file is listed, which spares the walk
    // through the list when it is not.
    if (!m_usedFileKeys.remove(key))
        return;
    for (int i = 0; i < UsedFiles.Count(); ++i) {
        if (UsedFileKey(UsedFiles[i]) == key) {
            UsedFiles.Delete(i);
            return;
        }
    }
}

void TDeckTraces::rebuildUsedFileKeys()
{
    m_usedFileKeys.clear();
    for (const auto& item : UsedFiles)
        m_usedFileKeys.insert(UsedFileKey(item.text));
}

QString TDeckTraces::GetUsedFileName(int index) const
{
    return index >= 0 && index < UsedFiles.Count() ? UsedFiles[index] : QString();
}

QString TDeckTraces::GetUsedFileDirective(int index) const
{
    if (index < 0 || index >= UsedFiles.Count())
        return QString();
    const TObjStringInt* entry = UsedFiles.ObjectAs<TObjStringInt>(index);
    return entry ? entry->Text : QString();
}

QString TDeckTraces::GetUsedFilesText(const QString& baseFolder) const
{
    QString text;
    for (int i = 0; i < UsedFiles.Count(); ++i) {
        const QString& name = UsedFiles[i];
        QString line = HasFolder(name) ? name : FullPath(name, baseFolder);
        const TObjStringInt* entry = UsedFiles.ObjectAs<TObjStringInt>(i);
        if (entry && !entry->Text.isEmpty())
            line += QStringLiteral(" (") + entry->Text + QStringLiteral(" - Line ") + QString::number(entry->Value)
                + QLatin1Char(')');
        text += line + kCrLf;
    }
    return text;
}

QString TDeckTraces::GetPlaceholderName(int index) const
{
    return index >= 0 && index < Placeholders.Count() ? Placeholders[index] : QString();
}

// The checksum must be that of the placeholder as written to disk, because DeletePlaceholders
// compares it with the file it finds there.
void TDeckTraces::AddPlaceholder(const QString& fileName, quint32 crc)
{
    Placeholders.AddObject(fileName, TObjDWord(crc));
}

void TDeckTraces::RemovePlaceholder(const QString& fileName)
{
    const int index = Placeholders.IndexOf(fileName);
    if (index >= 0)
        Placeholders.Delete(index);
}

void TDeckTraces::DeletePlaceholders()
{
    for (int i = 0; i < Placeholders.Count(); ++i) {
        const QString& fileName = Placeholders[i];
        const TObjDWord* crc = Placeholders.ObjectAs<TObjDWord>(i);
        // A file whose content has changed, such as a real picture saved over the placeholder,
        // fails the checksum test and stays. The checksum comes last because it has to read the
        // file.
        if (crc && !HasControlCharacter(fileName) && QFileInfo(fileName).isFile() && FileCrc32(fileName) == crc->Value)
            QFile::remove(fileName);
    }
    // Files that were kept leave the list too, so a later call does not consider them again.
    Placeholders.Clear();
    // The folders made for them go too, unless something else is in them.
    RemoveEmptyFolders(PlaceholderFolders);
    PlaceholderFolders.clear();
}

// ---- The deck's traces and picture checks ----

namespace {

// A file named by a script: as written, in the unpacked zip project, or in
// the deck's folder (each also in another case).
QString FindScriptFile(const QString& name, const QString& zipFolder, const QString& folder)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // A hit here returns the trimmed name, not the resolved path; the hits below return the path.
    if (QFileInfo(ResolveScriptPath(QString(), trimmed)).isFile())
        return trimmed;
    // The zip folder goes before the deck's folder, so its file wins when both hold one. An empty
    // base is skipped, as it would only repeat the lookup above.
    for (const QString& base : {zipFolder.trimmed(), folder.trimmed()}) {
        if (base.isEmpty())
            continue;
        const QString path = ResolveScriptPath(base, trimmed);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace

// Adds the card's five colours as a single entry. The entry already ends with a line break and
// LinesText adds another, so an empty line parts the cards.
void TCardRun::TraceColors(int card)
{
    QString entry;
    for (const char letter : {'Z', 'Y', 'X', 'W', 'V'}) {
        const QString name = QLatin1Char('#') + QString(6, QLatin1Char(letter));
        entry += QString::number(card) + QStringLiteral(") ") + name + QStringLiteral(" = ")
            + ColorToHex(PeekColor(name)) + kCrLf;
    }
    AddColorsTrace(entry);
}

// Returns false when a picture is missing and no placeholder took its place. The loop goes on
// after a miss, so one pass logs each missing picture of the parameter.
bool TCardRun::ImageFilesExist(const QString& parameter, int lineIndex, TLog& log)
{
    if (parameter.contains(kSegmentStart) || parameter.contains(kSegmentEnd))
        return true; // known only when the card is built
    bool allFound = true;
    const TStringListD items = SplitParams(parameter);
    for (const auto& item : items) {
        // Decoding comes before the checks, so they see the characters the file name would really
        // hold. The second trim removes blanks inside the quotes.
        QString name = Unquote(UnescapeCodes(item.text).trimmed()).trimmed();
        // Names with an expression in braces and web addresses cannot be looked up on disk here,
        // so they count as found.
        if (name.isEmpty() || HasBraceChar(name) || IsHttpUrl(name))
            continue;
        name = NormalizeSeparators(name);
        // A name ending in a separator, like "pics/", names a folder and no file.
        if (QFileInfo(name).fileName().isEmpty())
            continue;
        // A decoded or raw control character would cut the name: nothing is
        // looked up or written under it.
        const QString refusal = RefusedFileNameMessage(name);
        if (!refusal.isEmpty()) {
            log.AddWithPrefix(refusal, Script().GetSourceLineNumber(lineIndex));
            allFound = false;
            continue;
        }
        if (!FindScriptFile(name, Script().ZipFolder, Folder()).isEmpty())
            continue;
        // A relative name is written where the next validation looks for it;
        // nothing is written outside the deck's folders.
        const QString target = QDir::isRelativePath(name) && !Folder().trimmed().isEmpty()
            ? QDir(Folder().trimmed()).filePath(name)
            : name;
        // After a folder that is not there, ".." leads nowhere the system
        // can follow, while the file writer, which cleans the name, would
        // write elsewhere: such a name gets no placeholder.
        const bool climbsFromNowhere = name.split(QLatin1Char('/')).contains(QStringLiteral(".."))
                                       && !QFileInfo(QFileInfo(target).path()).isDir();
        if (Settings().Main.UsePlaceholders && !climbsFromNowhere && InsideAnyFolder(target, {Folder(), Script().ZipFolder})) {
            // The table holds fill and text colour in turn, so pair 3 uses entries 6 and 7. The
            // count of placeholders picks the pair, which gives neighbours different colours and
            // starts over after the last pair.
            const int pair = PlaceholderCount() % ColorPairCount;
            const TColor fill = HexToColor(ColorPairTable[2 * pair].toString());
            const TColor text = HexToColor(ColorPairTable[2 * pair + 1].toString());
            // A folder of the name that is not there yet is made for it,
            // inside the deck's folder that holds it.
            const QString within = InsideAnyFolder(target, {Folder()}) ? Folder() : Script().ZipFolder;
            if (CreatePlaceholderImage(target, true, text, fill, within, &PlaceholderFolders)) {
                // Recorded only once the file is written, with the checksum read back from disk.
                // The picture then counts as found, though the log mentions the placeholder; a
                // failed write falls through to the missing message.
                AddPlaceholder(target, FileCrc32(target));
                log.AddWithPrefix(QStringLiteral("Create placeholder image for file <") + name + QLatin1Char('>'),
                                  Script().GetSourceLineNumber(lineIndex));
                continue;
            }
        }
        log.AddWithPrefix(QStringLiteral("Missing image file <") + name + QLatin1Char('>'),
                          Script().GetSourceLineNumber(lineIndex));
        allFound = false;
    }
    return allFound;
}

// Unlike ImageFilesExist it makes no placeholders and takes names as they stand, without decoding
// or unquoting. A name with a brace counts as found.
bool TDeckScript::VectorFilesExist(const QString& parameter, int lineIndex, TLog& log)
{
    bool allFound = true;
    const TStringListD items = SplitParams(parameter);
    for (const auto& item : items) {
        const QString& name = item.text;
        if (name.isEmpty() || HasBraceChar(name))
            continue;
        if (!FindScriptFile(name, ZipFolder, Folder).isEmpty())
            continue;
        log.AddWithPrefix(QStringLiteral("Missing image file <") + name + QLatin1Char('>'),
                          GetSourceLineNumber(lineIndex));
        allFound = false;
    }
    return allFound;
}

// Completes bare names with the run's own folder. The class name is needed in the call, since this
// method hides the one of the same name that takes a folder.
QString TCardRun::GetUsedFilesText() const
{
    return TDeckTraces::GetUsedFilesText(Folder());
}
