// The lists directives leave in the deck for a later stage to read. What the
// validation records (BATCH files, SAVEPDF and SAVEPAGES targets, FONTCHANGE
// replacements, the LINK filters, the dates of linked files, the linked row
// of each card) is TDeckRunRegistries; what the build also writes (FLAGS
// defaults, PDFMERGE requests, TAG values, pictures made by IMAGECREATE,
// cached pictures, HTML fit and precomputed sizes, the RANGESUB counters and
// the files SAVE puts into zip archives) is TDeckBuildRegistries. Entries of
// several values are records, so their parts never get out of step.
#pragma once

#include "toolkit/TRect.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueClasses.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The date of the last change of a linked data file.
struct TObjDateTime {
    QDateTime Value;
};

struct TBatchEntry {
    QString File;
    QString Flags; // S at the build's start, C after each card, E at its end
};

struct TSavePagesEntry {
    QString File;
    QString Cmyk;
    QString IccProfile;
    QString TransparentColor;
    QString Mask;
};

struct TFontChange {
    QString Font;
    QString Replacement;
};

struct TPdfMergeEntry {
    QString Result;
    QString Sources;
    QString Ranges;
    QString Rotations;
    // The four joined by "|": a request is listed once.
    QString Key() const;
};

struct TRangeSubEntry {
    QString Name; // upper-cased
    QString End;  // the last card handed out
};

// A rectangle COPY keeps for other cards: the cards (a resolved range), the
// picture at the size of its destination rectangle, and that rectangle.
struct TCopyArea {
    QString Cards;
    QImage Bitmap;
    TRect Dest;
};

struct TSaveZipEntry {
    QString File;    // a file SAVE wrote
    QString Archive; // the archive it goes into
    QString Line;    // the number of the SAVE line that asked for it
};

// An archive that could not be written: the SAVE line that first asked for
// it, and why.
struct TZipFailure {
    QString Line;
    QString Message;
};

// One field of every record, in order.
template <class Record>
QStringList RecordColumn(const std::vector<Record>& records, QString Record::*field)
{
    QStringList column;
    column.reserve(qsizetype(records.size()));
    for (const Record& record : records)
        column.append(record.*field);
    return column;
}

struct TDeckRunRegistries {
    std::vector<TBatchEntry> Batches;
    TStringListD SavePdfTargets; // file name with a TPDFData
    std::vector<TSavePagesEntry> SavePages; // one per SAVEPAGES line
    std::vector<TFontChange> FontChanges;   // font names compare without regard to case
    QStringList LinkFilters;     // the LINKFILTER list of the LINK pass
    TStringListD LinkFileDates;  // linked file with a TObjDateTime
    QStringList CardRows;        // per card position (from 0): the linked row it shows
    // The direct data editor's file as the LINK pass read it: for each card
    // of the LINK that named it, the row of the file the card came from (0
    // its first row), -1 where no single row made the card; and, when the
    // LINK read it without a header row, the field name of each column.
    QList<int> DirectRows;
    QStringList DirectFields;

    TDeckRunRegistries();

    // BATCH.
    void AddBatch(const QString& file, const QString& flags);
    void ClearBatches() { Batches.clear(); }

    // SAVEPDF, SAVEPAGES.
    void AddSavePdf(const QString& file, const TPDFData& data);
    void ClearSavePdfs() { SavePdfTargets.Clear(); }
    int SavePdfCount() const { return SavePdfTargets.Count(); }
    QString GetSavePdfName(int index) const;
    const TPDFData* GetSavePdfData(int index) const;
    void AddSavePages(const QString& file, const QString& cmyk, const QString& iccProfile,
                      const QString& transparentColor, const QString& mask);
    void ClearSavePages() { SavePages.clear(); }
    int SavePagesCount() const { return int(SavePages.size()); }

    // FONTCHANGE.
    void AddFontChange(const QString& font, const QString& replacement);
    QString MapFontName(const QString& font) const;
    void ClearFontChanges() { FontChanges.clear(); }

    // Linked files.
    void RememberLinkFileDate(const QString& file);
    // A listed file changed after its date was taken (or appeared since).
    bool LinkFilesChanged() const;
    void ClearLinkFileDates() { LinkFileDates.Clear(); }

    // Card rows.
    void ClearCardRows()
    {
        CardRows.clear();
        DirectRows.clear();
        DirectFields.clear();
    }
    int CardRowCount() const { return int(CardRows.size()); }
    int GetCardRow(int index) const;
};

struct TDeckBuildRegistries {
    TStringListD DefaultFlags; // sorted; directive name with a TObjString of its default flags
    std::vector<TPdfMergeEntry> PdfMerges; // PDFMERGE requests, each once
    std::vector<TModulePDF> PdfModules;    // PDFMODULE calls of the build's lines, each once
    TStringListD CardTagNames;   // sorted; each TAG name, upper-cased, once
    TStringListD CardTagValues;  // sorted; 8-digit card + tag name with a TObjFloat
    TStringListD TagFilters;     // TAGF: tag name with a TObjIntFloat (card position, value)
    TStringListD TagsConditions; // TAGS: tag with a TObjStringDuo (schema, schema name)
    TStringListD CreatedImages;  // key with a TObjString: the file IMAGECREATE wrote
    TStringListD ImageCache;     // sorted, duplicates refused: cached pictures
    TStringListD HtmlFitSizes;   // sorted, duplicates refused; 8-digit number with a TObjFloat
    TStringListD PrecomputedSizes; // key with a TObjFloatDuo, kept in the ".precomp" file
    std::vector<TRangeSubEntry> RangeSubs;
    std::vector<TSaveZipEntry> SaveZips;
    std::vector<TCopyArea> CopyAreas; // COPY's stored copies, in the order stored; kept until a validation
    QStringList GeneratedFiles;  // files SAVE wrote that go at the build's end (flag F)
    // FOLDER: the folder relative names of the later lines are taken from;
    // empty: the script's own.
    QString FolderOverride;
    bool Built = false; // the last build of the validated script ran to its end
    // The range the running or last build was asked for; 0: none yet.
    int BuildRangeStart = 0;
    int BuildRangeEnd = 0;
    // The running build is a quick look at one card ("Build card"): LOG
    // writes nothing and SAVE leaves out the BMP resolution warning.
    bool SingleCardBuild = false;
    // The outputs of the running build that could not be written, each as
    // its message said it; emptied when a build starts. A hidden run ends
    // with status 1 when the build left any.
    QStringList FailedOutputs;

    TDeckBuildRegistries();

    // FLAGS.
    void SetDefaultFlags(const QString& directive, const QString& flags);
    // The line's flags with the directive's defaults applied: each default
    // letter is appended, and a letter after "-" removed wherever it occurs.
    QString ApplyDefaultFlags(const QString& flags, const QString& directive) const;
    void ClearDefaultFlags() { DefaultFlags.Clear(); }

    // PDFMERGE: a request already listed with the same four values is not
    // added again.
    void AddPdfMerge(const QString& result, const QString& sources, const QString& ranges, const QString& rotations);
    void ClearPdfMerges() { PdfMerges.clear(); }
    // PDFMODULE in a line the build evaluates for every card: the validated
    // script is not the build's to change, and a placement already listed
    // is not added again.
    void AddPdfModule(const TModulePDF& module);
    void ClearPdfModules() { PdfModules.clear(); }

    // TAG, TAGF, TAGS.
    void SetCardTag(int card, const QString& name, double value);
    // The value TAG gave the card, or fallback when none.
    double CardTag(int card, const QString& name, double fallback = 0) const;
    // Only a card that is an integer and a value that is a number make an entry.
    void AddTagFilter(const QString& name, const QString& valueText, const QString& cardText);
    void AddTagsCondition(const QString& tag, const QString& schema, const QString& schemaName);
    void ClearCardTags();
    // The tag names, sorted; a name outside the list is empty.
    int TagCount() const { return CardTagNames.Count(); }
    QString TagName(int index) const;
    int TagsConditionCount() const { return TagsConditions.Count(); }
    // Part 1 the upper-cased tags, 2 the schema, 3 the name; empty for
    // another part or an index outside the list.
    QString TagsConditionPart(int index, int part) const;
    // The names of the TAGS conditions the cards (decimal texts) meet with
    // the values of the last build (TagConditions.h).
    QStringList EvalTagConditions(const QStringList& cards) const;
    // The tag panel's lines: "name (value) card" for each TAG entry in card
    // order, padded so the columns line up ("name card" for a value of 0);
    // without entries "CARD n" for every card of the deck.
    QString CardTagListText(int cardCount) const;

    // IMAGECREATE.
    void AddCreatedImage(const QString& key, const QString& file);
    QString FindCreatedImage(const QString& key) const;
    // Deletes the listed files and empties the list.
    void ClearCreatedImages();

    // HTML fitting.
    void StoreHtmlFitSize(int number, double size);
    double GetHtmlFitSize(int number) const;
    void ClearHtmlFitSizes() { HtmlFitSizes.Clear(); }
    void ClearPrecomputedSizes() { PrecomputedSizes.Clear(); }

    // RANGESUB: consecutive blocks of cards per name; the start of the next.
    int NextRangeSubStart(const QString& name, int count);
    void ClearRangeSubs() { RangeSubs.clear(); }

    // SAVE into zip archives.
    void AddSaveZip(const QString& file, const QString& archive, const QString& line = QString());
    void ClearSaveZips() { SaveZips.clear(); }

    void ClearCopyAreas() { CopyAreas.clear(); }
    // Files deleted at the end of the build, each listed once.
    void AddGeneratedFile(const QString& file);
    void ClearGeneratedFiles() { GeneratedFiles.clear(); }
};
