/*
 * Keeps what script lines record for later use, and carries out the steps that consume it: zipping
 * and deleting files, running batches, deriving labels. Most lists pair a text key with a value
 * object, and the methods that store and read an entry build the key the same way. Card tags show
 * the path: SetCardTag stores a value under card and name, and CardTag, the tag conditions and the
 * tag panel's text read it back. The card run's methods work through the recorded lists at the
 * end, emptying the zip requests and, on demand, the generated files. Look-ups give an empty, zero
 * or null result, or the caller's fallback, for an entry that is not there.
 */
#include "deck/DeckRunRegistries.h"

#include "platform/OutsideProgram.h"
#include "platform/PathSafety.h"
#include "platform/ZipHelpers.h"
#include "deck/TDeck.h"
#include "deck/TagConditions.h"
#include "shell/TDMBase.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TextOps.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// Card 12 with the name "hp" gives "00000012HP". The zeros make text order equal card order, and
// CardTagListText cuts the key at position 8, so a change of the width must be made there too.
QString TagKey(int card, const QString& name)
{
    return PadLeft(QString::number(card), 8, QLatin1Char('0')) + name.toUpper();
}

} // namespace

TDeckRunRegistries::TDeckRunRegistries()
{
    // Two paths that differ just in case are two files here, each with its own date.
    LinkFileDates.SetCaseSensitive(true);
}

TDeckBuildRegistries::TDeckBuildRegistries()
{
    // The methods below look entries up with Find, so the sorting is set here, before the first
    // entry goes in.
    DefaultFlags.SetSorted(true);
    CardTagNames.SetSorted(true);
    CardTagValues.SetSorted(true);
    ImageCache.SetSorted(true);
    ImageCache.SetDuplicates(TStringListD::Duplicates::Error);
    HtmlFitSizes.SetSorted(true);
    // StoreHtmlFitSize looks for the number before it adds, so a repeated number replaces its size
    // and does not meet this refusal.
    HtmlFitSizes.SetDuplicates(TStringListD::Duplicates::Error);
}

QString TPdfMergeEntry::Key() const
{
    return Result + QLatin1Char('|') + Sources + QLatin1Char('|') + Ranges + QLatin1Char('|') + Rotations;
}

// A later call for the same directive replaces its defaults as a whole; the letters are not merged
// with the earlier ones.
void TDeckBuildRegistries::SetDefaultFlags(const QString& directive, const QString& flags)
{
    int index = 0;
    if (DefaultFlags.Find(directive, index)) {
        if (TObjString* entry = DefaultFlags.ObjectAs<TObjString>(index)) {
            entry->Value = flags;
            return;
        }
        DefaultFlags.SetObject(index, TObjString(flags));
        return;
    }
    DefaultFlags.AddObject(directive, TObjString(flags));
}

// The defaults are worked through from left to right, with marked remembering that the last
// character was "-". Flags "AB" with the defaults "C-A" become "ABC" and then "BC". Order matters:
// "-CC" removes C and then appends it. A "-" at the very end changes nothing.
QString TDeckBuildRegistries::ApplyDefaultFlags(const QString& flags, const QString& directive) const
{
    int index = 0;
    if (DefaultFlags.IsEmpty() || !DefaultFlags.Find(directive, index))
        return flags;
    const TObjString* entry = DefaultFlags.ObjectAs<TObjString>(index);
    if (!entry)
        return flags;
    QString result = flags;
    bool marked = false;
    for (const QChar c : entry->Value) {
        if (marked) {
            // The removal also takes letters that earlier defaults have just appended, and upper
            // and lower case count as different flags.
            result.remove(c, Qt::CaseSensitive);
            marked = false;
        } else if (c == QLatin1Char('-')) {
            marked = true;
        } else {
            result += c;
        }
    }
    return result;
}

// Repeats are kept: a file listed twice with the same flag letter is run twice by RunBatchHooks.
void TDeckRunRegistries::AddBatch(const QString& file, const QString& flags)
{
    Batches.push_back({file, flags});
}


void TDeckRunRegistries::AddSavePdf(const QString& file, const TPDFData& data)
{
    SavePdfTargets.AddObject(file, data);
}

QString TDeckRunRegistries::GetSavePdfName(int index) const
{
    return index >= 0 && index < SavePdfTargets.Count() ? SavePdfTargets[index] : QString();
}

// Null for an index outside the list, so the caller must test the pointer before reading it.
const TPDFData* TDeckRunRegistries::GetSavePdfData(int index) const
{
    return index >= 0 && index < SavePdfTargets.Count() ? SavePdfTargets.ObjectAs<TPDFData>(index) : nullptr;
}

void TDeckRunRegistries::AddSavePages(const QString& file, const QString& cmyk, const QString& iccProfile,
                                      const QString& transparentColor, const QString& mask)
{
    // The values are matched to the record's fields by position. All five are texts, so a changed
    // field order in TSavePagesEntry would still compile and put them in the wrong fields.
    SavePages.push_back({file, cmyk, iccProfile, transparentColor, mask});
}


void TDeckBuildRegistries::AddPdfMerge(const QString& result, const QString& sources, const QString& ranges,
                                       const QString& rotations)
{
    TPdfMergeEntry entry{result, sources, ranges, rotations};
    // Taken before the entry is moved into the list, since the move may leave its texts empty.
    const QString key = entry.Key();
    if (std::any_of(PdfMerges.begin(), PdfMerges.end(), [&](const TPdfMergeEntry& e) { return e.Key() == key; }))
        return;
    PdfMerges.push_back(std::move(entry));
}

void TDeckBuildRegistries::AddPdfModule(const TModulePDF& module)
{
    // Two placements are the same when all the fields named here agree. A field added to
    // TModulePDF must go into both lists at the same place, or placements that differ in it alone
    // are taken for one.
    const auto same = [&module](const TModulePDF& m) {
        return std::tie(m.Top, m.Left, m.Height, m.Width, m.Page, m.FieldType, m.ResultFile, m.SourceFile,
                        m.DefaultText, m.Alignment, m.Multiline, m.Transparent, m.FontName, m.FontSize, m.FontColour,
                        m.BackColour)
            == std::tie(module.Top, module.Left, module.Height, module.Width, module.Page, module.FieldType,
                        module.ResultFile, module.SourceFile, module.DefaultText, module.Alignment, module.Multiline,
                        module.Transparent, module.FontName, module.FontSize, module.FontColour, module.BackColour);
    };
    if (std::none_of(PdfModules.begin(), PdfModules.end(), same))
        PdfModules.push_back(module);
}

// A second value for the same card and name replaces the first. The name is offered to
// CardTagNames on every call, and that list keeps it once however many cards carry it.
void TDeckBuildRegistries::SetCardTag(int card, const QString& name, double value)
{
    const QString upper = name.toUpper();
    CardTagNames.Add(upper);
    const QString key = TagKey(card, upper);
    int index = 0;
    if (CardTagValues.Find(key, index))
        CardTagValues.SetObject(index, TObjFloat(value));
    else
        CardTagValues.AddObject(key, TObjFloat(value));
}

// The fallback is also returned for an entry without a value object. A stored 0 is a real value
// and comes back as 0 even when the fallback differs.
double TDeckBuildRegistries::CardTag(int card, const QString& name, double fallback) const
{
    int index = 0;
    if (!CardTagValues.Find(TagKey(card, name), index))
        return fallback;
    const TObjFloat* entry = CardTagValues.ObjectAs<TObjFloat>(index);
    return entry ? entry->Value : fallback;
}

void TDeckBuildRegistries::AddTagFilter(const QString& name, const QString& valueText, const QString& cardText)
{
    int card = 0;
    double value = 0;
    // Both texts must read as numbers before anything is stored; otherwise the filter is dropped
    // without a message.
    if (!TryStrToInt(cardText, card) || !TryDotStrToFloat(valueText, value))
        return;
    TagFilters.AddObject(name.toUpper(), TObjIntFloat(card, value));
}

void TDeckBuildRegistries::AddTagsCondition(const QString& tag, const QString& schema, const QString& schemaName)
{
    TagsConditions.AddObject(tag.toUpper(), TObjStringDuo(schema, schemaName));
}

namespace {
// A tag value as the standard number text, its integer part padded to
// width digits.
QString PaddedTagValue(double value, int width)
{
    // The sign is left off until the zeros are in place, so that they stand between it and the
    // digits: -3.5 at width 3 goes from "3.5" to "003.5" to "-003.5". The width counts neither the
    // sign nor the decimals.
    QString text = FloatToStr(std::abs(value));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype digits = point < 0 ? text.size() : point;
    if (digits < width)
        text.prepend(QString(width - digits, QLatin1Char('0')));
    return value < 0 ? QLatin1Char('-') + text : text;
}

int TagIntegerDigits(double value)
{
    // Rounding down first keeps 9.7 at one digit, where formatting it directly would give "10" and
    // two. A value below 1 counts as one digit, for its "0".
    return int(QString::number(std::floor(std::abs(value)), 'f', 0).size());
}
} // namespace

// Works in two passes over the same entries: the first finds the widest card number and the widest
// integer part, the second writes the lines with these widths. HP 12 on card 3 and HP 5.5 on card
// 10 give "HP (12) 03" and "HP (05.5) 10".
QString TDeckBuildRegistries::CardTagListText(int cardCount) const
{
    QStringList lines;
    if (CardTagValues.Count() == 0) {
        for (int card = 1; card <= cardCount; ++card)
            lines.append(QStringLiteral("CARD ") + QString::number(card));
        return lines.join(QLatin1Char('\n'));
    }
    int cardWidth = 1;
    int valueWidth = 1;
    for (int i = 0; i < CardTagValues.Count(); ++i) {
        bool ok = false;
        const int card = CardTagValues[i].left(8).toInt(&ok);
        if (!ok)
            continue;
        cardWidth = std::max(cardWidth, int(QString::number(card).size()));
        const TObjFloat* entry = CardTagValues.ObjectAs<TObjFloat>(i);
        valueWidth = std::max(valueWidth, TagIntegerDigits(entry ? entry->Value : 0));
    }
    for (int i = 0; i < CardTagValues.Count(); ++i) {
        const QString& key = CardTagValues[i];
        bool ok = false;
        const int card = key.left(8).toInt(&ok);
        if (!ok)
            continue;
        const TObjFloat* entry = CardTagValues.ObjectAs<TObjFloat>(i);
        const double value = entry ? entry->Value : 0;
        QString line = key.mid(8);
        // The key's first eight characters are the card, so the rest is the tag name in upper
        // case.
        line += value != 0 ? QStringLiteral(" (") + PaddedTagValue(value, valueWidth) + QStringLiteral(") ")
                           : QStringLiteral(" ");
        line += QStringLiteral("%1").arg(card, cardWidth, 10, QLatin1Char('0'));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString TDeckBuildRegistries::TagName(int index) const
{
    return index >= 0 && index < CardTagNames.Count() ? CardTagNames[index] : QString();
}

QString TDeckBuildRegistries::TagsConditionPart(int index, int part) const
{
    if (index < 0 || index >= TagsConditions.Count())
        return QString();
    const TObjStringDuo* parts = TagsConditions.ObjectAs<TObjStringDuo>(index);
    switch (part) {
    case 1: return TagsConditions[index];
    case 2: return parts ? parts->First : QString();
    case 3: return parts ? parts->Second : QString();
    default: return QString();
    }
}

QStringList TDeckBuildRegistries::EvalTagConditions(const QStringList& cards) const
{
    // CardTag is called without a fallback, so a card that lacks the tag is judged as if its value
    // were 0.
    return TTagConditions(TagsConditions).Met(cards, [this](int card, const QString& tag) { return CardTag(card, tag); });
}

// Filters and conditions go together with the values, so they have to be added again after this
// call.
void TDeckBuildRegistries::ClearCardTags()
{
    CardTagValues.Clear();
    CardTagNames.Clear();
    TagsConditions.Clear();
    TagFilters.Clear();
}

// A font has one entry at most: a repeated font gets the new replacement in its old place.
// MapFontName can therefore stop at the first match.
void TDeckRunRegistries::AddFontChange(const QString& font, const QString& replacement)
{
    for (TFontChange& change : FontChanges) {
        if (change.Font.compare(font, Qt::CaseInsensitive) == 0) {
            change.Replacement = replacement;
            return;
        }
    }
    FontChanges.push_back({font, replacement});
}

// The replacement is not looked up again: with A to B and B to C listed, A gives B.
QString TDeckRunRegistries::MapFontName(const QString& font) const
{
    for (const TFontChange& change : FontChanges) {
        if (change.Font.compare(font, Qt::CaseInsensitive) == 0)
            return change.Replacement;
    }
    return font;
}


// A file listed here is deleted by ClearCreatedImages.
void TDeckBuildRegistries::AddCreatedImage(const QString& key, const QString& file)
{
    CreatedImages.AddObject(key, TObjString(file));
}

QString TDeckBuildRegistries::FindCreatedImage(const QString& key) const
{
    const int index = CreatedImages.IndexOf(key);
    if (index < 0)
        return QString();
    const TObjString* entry = CreatedImages.ObjectAs<TObjString>(index);
    return entry ? entry->Value : QString();
}

void TDeckBuildRegistries::ClearCreatedImages()
{
    // The files go before the list is emptied, as their names are read from it. The isFile test
    // passes over folders and files that are already gone.
    for (int i = CreatedImages.Count() - 1; i >= 0; --i) {
        const TObjString* entry = CreatedImages.ObjectAs<TObjString>(i);
        // A name the system would cut is never deleted.
        if (entry && !HasControlCharacter(entry->Value) && QFileInfo(entry->Value).isFile())
            QFile::remove(entry->Value);
    }
    CreatedImages.Clear();
}

void TDeckBuildRegistries::StoreHtmlFitSize(int number, double size)
{
    const QString key = IntToSortKey(number);
    int index = 0;
    if (HtmlFitSizes.Find(key, index))
        HtmlFitSizes.SetObject(index, TObjFloat(size));
    else
        HtmlFitSizes.AddObject(key, TObjFloat(size));
}

// 0 stands for a number without a stored size.
double TDeckBuildRegistries::GetHtmlFitSize(int number) const
{
    int index = 0;
    if (!HtmlFitSizes.Find(IntToSortKey(number), index))
        return 0;
    const TObjFloat* entry = HtmlFitSizes.ObjectAs<TObjFloat>(index);
    return entry ? entry->Value : 0;
}

// The date of a file that does not exist is invalid and is stored all the same; LinkFilesChanged
// needs it to notice that the file has appeared. Calling this again for a listed file makes its
// present date the new point of comparison.
void TDeckRunRegistries::RememberLinkFileDate(const QString& file)
{
    const TObjDateTime date{QFileInfo(file).lastModified()};
    const int index = LinkFileDates.IndexOf(file);
    if (index >= 0)
        LinkFileDates.SetObject(index, date);
    else
        LinkFileDates.AddObject(file, date);
}

bool TDeckRunRegistries::LinkFilesChanged() const
{
    for (int i = 0; i < LinkFileDates.Count(); ++i) {
        const QDateTime now = QFileInfo(LinkFileDates[i]).lastModified();
        // A file that is gone now has no valid date and does not count as changed.
        if (!now.isValid())
            continue;
        const TObjDateTime* stored = LinkFileDates.ObjectAs<TObjDateTime>(i);
        // Just a later date counts; a file put back with an older one is taken as unchanged.
        if (!stored || !stored->Value.isValid() || now > stored->Value)
            return true;
    }
    return false;
}

// 0 means no row: the index lies outside the list, or the text there is not an integer.
int TDeckRunRegistries::GetCardRow(int index) const
{
    int row = 0;
    if (index < 0 || index >= CardRows.size() || !TryStrToInt(CardRows[index], row))
        return 0;
    return row;
}

// End holds the last card handed out, so the next block starts one after it. For one name, a count
// of 5 returns 1 and stores "5"; a following count of 3 returns 6 and stores "8". Names that
// differ in case share one counter.
int TDeckBuildRegistries::NextRangeSubStart(const QString& name, int count)
{
    const QString upper = name.toUpper();
    auto found = std::find_if(RangeSubs.begin(), RangeSubs.end(),
                              [&](const TRangeSubEntry& e) { return e.Name == upper; });
    if (found == RangeSubs.end()) {
        RangeSubs.push_back({upper, QString::number(count)});
        return 1;
    }
    int end = 0;
    // An end that is not an integer starts the name afresh at card 1.
    if (!TryStrToInt(found->End, end)) {
        found->End = QString::number(count);
        return 1;
    }
    // Added in 64 bits, so that a large count cannot overflow int.
    found->End = QString::number(qint64(end) + count);
    return end + 1;
}


void TDeckBuildRegistries::AddSaveZip(const QString& file, const QString& archive, const QString& line)
{
    SaveZips.push_back({file, archive, line});
}

void TDeckBuildRegistries::AddGeneratedFile(const QString& file)
{
    // The comparison is exact, case included.
    if (!GeneratedFiles.contains(file))
        GeneratedFiles.append(file);
}

// ---- The deck's files of SAVE lines ----

std::vector<TZipFailure> TCardRun::ZipSavedFiles()
{
    // Archives in the order their first file came; a file saved again under
    // the same name (one card after another) is one entry.
    QStringList archives;
    // A map is ordered by archive name, which is why the order of arrival is kept apart in
    // archives.
    std::map<QString, QStringList> files;
    std::map<QString, QString> lines;
    for (const TSaveZipEntry& entry : SaveZips) {
        QStringList& list = files[entry.Archive];
        // The look-up creates an empty list for an archive not met before, and the list gets its
        // first file right below. Empty therefore means new, and the line kept for a failure
        // message is that of the first request.
        if (list.isEmpty()) {
            archives.append(entry.Archive);
            lines[entry.Archive] = entry.Line;
        }
        if (!list.contains(entry.File))
            list.append(entry.File);
    }
    std::vector<TZipFailure> failed;
    for (const QString& archive : archives) {
        QString error;
        // A failure is noted and the next archive is still written.
        if (!ZipFiles(files[archive], archive, &error))
            failed.push_back({lines[archive], error});
    }
    // The requests are dropped for failed archives too, so the returned list is all that remains
    // of them.
    ClearSaveZips();
    return failed;
}

// With clear false the names stay listed, and a later call goes through them again.
void TCardRun::DeleteGeneratedFiles(bool clear)
{
    for (const QString& file : GeneratedFiles) {
        // A name the system would cut is never deleted.
        if (!HasControlCharacter(file) && QFileInfo(file).isFile())
            QFile::remove(file);
    }
    if (clear)
        ClearGeneratedFiles();
}


// ---- The deck's batches and label helpers ----

int TCardRun::RunBatch(const QString& file, int card)
{
    // enable_batch 1 asked the user when the line was validated, 2 allows
    // every batch; anything else runs none.
    const int permission = Settings().Main.EnableBatch;
    // -1 tells the caller that the batch was not started.
    if (permission != 1 && permission != 2)
        return -1;
    // A batch file is a script run directly, with its arguments as a list.
    const QString program = QFileInfo(ResolveScriptPath(Folder(), file)).absoluteFilePath();
    // The batch receives the card, the number of cards and the script's file name, in this order.
    return StartAndWait(program, {QString::number(card), QString::number(Script().CardCount), Script().FileName});
}

void TCardRun::RunBatchHooks(QChar letter, int card)
{
    // Batches run in the order they were listed, one after the other, and one with the flags "SE"
    // answers to both letters. The result of RunBatch is not looked at, so a refused batch does
    // not hold up the next.
    for (const TBatchEntry& batch : Script().Batches) {
        if (batch.Flags.contains(letter))
            RunBatch(batch.File, card);
    }
}

bool TCardRun::IsLabel(const QString& name) const
{
    return Labels.Contains(name);
}

QString TCardRun::GetLabelValue(const QString& name) const
{
    return Labels.ValueOf(name);
}

void TCardRun::AppendLabelValue(const QString& name, const QString& value)
{
    Labels.Append(name, value);
}

// Makes one label per distinct item of a label's value, holding the positions of that item counted
// from 1. If [suit] has the items Hearts, Spades and hearts, [suit_HEARTS] gets the positions 1,3
// and [suit_SPADES] gets 2. An unknown label changes nothing.
void TCardRun::ApplyRangeAuto(const QString& name)
{
    const QString* labelValue = Labels.Find(EnsureBracketed(name));
    if (!labelValue)
        return;
    // Each distinct item (upper-cased), in sorted order, with its positions.
    std::map<QString, QStringList> positions;
    // The value is split before the first Labels.Set below, because labelValue points into the
    // list that Set changes; do not read it after that.
    const TStringListD items = SplitParams(*labelValue);
    for (int i = 0; i < items.Count(); ++i)
        positions[items[i].toUpper()].append(QString::number(i + 1));
    // The name may come with or without brackets. They are taken off here so that the item's
    // suffix ends up inside the new pair.
    const QString base = IsBracketed(name) ? Unbracket(name) : name;
    for (const auto& [item, places] : positions) {
        const QString label = AddBrackets(base + QLatin1Char('_') + item);
        const QString value = QuoteIfNeeded(places.join(QLatin1Char(',')));
        Labels.Set(label, value);
    }
}
