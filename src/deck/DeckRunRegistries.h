// The lists directives leave in the deck for a later stage to read: FLAGS
// defaults, BATCH files, SAVEPDF, SAVEPAGES and PDFMERGE targets, TAG values,
// FONTCHANGE replacements, pictures made by IMAGECREATE, cached pictures,
// HTML fit sizes, the dates of linked files, the linked row of each card,
// the RANGESUB counters and the files SAVE puts into zip archives.
#pragma once

#include "toolkit/TStringListD.h"
#include "toolkit/ValueClasses.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The date of the last change of a linked data file.
struct TObjDateTime {
    QDateTime Value;
};

struct TDeckRunRegistries {
    TStringListD DefaultFlags; // sorted; directive name with a TObjString of its default flags
    QStringList BatchFiles;    // parallel: batch file, its flag letters
    QStringList BatchFlags;
    TStringListD SavePdfTargets; // file name with a TPDFData
    QStringList SavePagesFiles;  // five parallel lists, one item per SAVEPAGES line
    QStringList SavePagesCmyk;
    QStringList SavePagesIccProfiles;
    QStringList SavePagesTransparentColors;
    QStringList SavePagesMasks;
    QStringList PdfMergeResults; // PDFMERGE: result, sources, page ranges, rotations
    QStringList PdfMergeSources;
    QStringList PdfMergeRanges;
    QStringList PdfMergeRotations;
    QStringList PdfMergeKeys;    // the four joined by "|", each request once
    TStringListD CardTagNames;   // sorted; each TAG name, upper-cased, once
    TStringListD CardTagValues;  // sorted; 8-digit card + tag name with a TObjFloat
    TStringListD TagFilters;     // TAGF: tag name with a TObjIntFloat (card position, value)
    TStringListD TagsConditions; // TAGS: tag with a TObjStringDuo (schema, schema name)
    QStringList FontChanges;     // parallel: font name, its replacement
    QStringList FontReplacements;
    QStringList LinkFilters;     // the LINKFILTER list of the LINK pass
    TStringListD CreatedImages;  // key with a TObjString: the file IMAGECREATE wrote
    TStringListD ImageCache;     // sorted, duplicates refused: cached pictures
    TStringListD HtmlFitSizes;   // sorted, duplicates refused; 8-digit number with a TObjFloat
    TStringListD LinkFileDates;  // linked file with a TObjDateTime
    QStringList CardRows;        // per card position (from 0): the linked row it shows
    QStringList RangeSubNames;   // parallel: upper-cased name, last card handed out
    QStringList RangeSubEnds;
    QStringList SaveZipFiles;    // parallel: a file SAVE wrote, the archive it goes into
    QStringList SaveZipArchives;

    TDeckRunRegistries();

    // FLAGS.
    void SetDefaultFlags(const QString& directive, const QString& flags);
    // The line's flags with the directive's defaults applied: each default
    // letter is appended, and a letter after "-" removed wherever it occurs.
    QString ApplyDefaultFlags(const QString& flags, const QString& directive) const;
    void ClearDefaultFlags() { DefaultFlags.Clear(); }

    // BATCH.
    void AddBatch(const QString& file, const QString& flags);
    void ClearBatches();

    // SAVEPDF, SAVEPAGES, PDFMERGE.
    void AddSavePdf(const QString& file, const TPDFData& data);
    void ClearSavePdfs() { SavePdfTargets.Clear(); }
    int SavePdfCount() const { return SavePdfTargets.Count(); }
    QString GetSavePdfName(int index) const;
    const TPDFData* GetSavePdfData(int index) const;
    void AddSavePages(const QString& file, const QString& cmyk, const QString& iccProfile,
                      const QString& transparentColor, const QString& mask);
    void ClearSavePages();
    int SavePagesCount() const { return int(SavePagesFiles.size()); }
    // A request already listed with the same four values is not added again.
    void AddPdfMerge(const QString& result, const QString& sources, const QString& ranges, const QString& rotations);
    void ClearPdfMerges();

    // TAG, TAGF, TAGS.
    void SetCardTag(int card, const QString& name, double value);
    // The value TAG gave the card, or fallback when none.
    double CardTag(int card, const QString& name, double fallback = 0) const;
    // Only a card that is an integer and a value that is a number make an entry.
    void AddTagFilter(const QString& name, const QString& valueText, const QString& cardText);
    void AddTagsCondition(const QString& tag, const QString& schema, const QString& schemaName);
    void ClearCardTags();

    // FONTCHANGE; font names compare without regard to case.
    void AddFontChange(const QString& font, const QString& replacement);
    QString MapFontName(const QString& font) const;
    void ClearFontChanges();

    // IMAGECREATE.
    void AddCreatedImage(const QString& key, const QString& file);
    QString FindCreatedImage(const QString& key) const;
    // Deletes the listed files and empties the list.
    void ClearCreatedImages();

    // HTML fitting.
    void StoreHtmlFitSize(int number, double size);
    double GetHtmlFitSize(int number) const;
    void ClearHtmlFitSizes() { HtmlFitSizes.Clear(); }

    // Linked files.
    void RememberLinkFileDate(const QString& file);
    // A listed file changed after its date was taken (or appeared since).
    bool LinkFilesChanged() const;
    void ClearLinkFileDates() { LinkFileDates.Clear(); }

    // Card rows.
    void ClearCardRows() { CardRows.clear(); }
    int CardRowCount() const { return int(CardRows.size()); }
    int GetCardRow(int index) const;

    // RANGESUB: consecutive blocks of cards per name; the start of the next.
    int NextRangeSubStart(const QString& name, int count);
    void ClearRangeSubs();

    // SAVE into zip archives.
    void AddSaveZip(const QString& file, const QString& archive);
    void ClearSaveZips();
};
