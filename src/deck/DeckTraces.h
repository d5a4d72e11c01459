// What the last validation and build did beyond the log's messages, as the
// deck's log window shows it: the COUNTER values, the IF comparisons, the
// LABELRANGE results, the COLORS registers, the HTMLKEY definitions and the
// files the script used; and the placeholder pictures written for missing
// image files.
#pragma once

#include "toolkit/TStringListD.h"

#include <QSet>
#include <QString>
#include <QStringList>

struct TDeckTraces {
    TStringListD CounterTrace;
    TStringListD IfTrace;
    TStringListD LabelRangeTrace; // sorted, each result once
    TStringListD ColorsTrace;     // one entry of five lines per COLORS evaluation
    TStringListD HtmlKeyTrace;    // rebuilt from HtmlKeys when asked for
    TStringListD UsedFiles;       // with a TObjStringInt: directive name, line
    TStringListD Placeholders;    // written pictures with a TObjDWord: their CRC-32
    QStringList PlaceholderFolders; // folders made for them, outermost first
    TStringListD HtmlKeys;        // case-sensitive; with the TObjStrBool of HTMLKEY

    TDeckTraces();

    void ClearTraces();
    void TraceCounter(const QString& counter, const QString& value, int card);
    // op is the comparison's kind 1..8 ("=", "<>", ">", "<", ">=", "<=", "@", "#").
    void TraceIf(const QString& condition, const QString& left, const QString& right, int op, int card,
                 bool result);
    void TraceLabelRange(const QString& text);
    void AddColorsTrace(const QString& text);
    // The lines of a list, each followed by CR LF.
    QString GetCounterTrace() const;
    QString GetIfTrace() const;
    QString GetLabelRangeTrace() const;
    QString GetColorsTrace() const;
    // One line per HTML key: key "cards" (times applied).
    QString GetHtmlKeyTrace();
    void ClearHtmlKeys() { HtmlKeys.Clear(); }

    void ClearUsedFiles();
    // Listed once, whatever the case of later mentions, with its first directive.
    void AddUsedFile(const QString& fileName, const QString& directiveName, int line);
    void RemoveUsedFile(const QString& fileName);
    int UsedFileCount() const { return UsedFiles.Count(); }
    QString GetUsedFileName(int index) const;
    QString GetUsedFileDirective(int index) const;
    // One line per file: a name without folder taken from baseFolder (the
    // current folder when empty), then " (DIRECTIVE - Line n)" when known.
    QString GetUsedFilesText(const QString& baseFolder) const;

    int PlaceholderCount() const { return Placeholders.Count(); }
    QString GetPlaceholderName(int index) const;
    void AddPlaceholder(const QString& fileName, quint32 crc);
    void RemovePlaceholder(const QString& fileName);
    // Deletes every placeholder picture nobody changed since it was written
    // and empties the list.
    void DeletePlaceholders();

private:
    void rebuildUsedFileKeys();
    // The used files, case-folded, so that adding one per picture and card
    // costs no scan of the list.
    QSet<QString> m_usedFileKeys;
};
