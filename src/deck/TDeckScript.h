// A deck's validated script: what its validation produces (the script's
// file, the deck-level settings, the working lines, the registries and the
// outputs it records) and the readers that need nothing else. The
// validation fills it through a mutable reference (TDeck::EditScript); then
// it is sealed: every build of the deck, on any thread, reads it through
// std::shared_ptr<const TDeckScript> and never writes it.
#pragma once

#include "deck/DeckLayers.h"
#include "toolkit/ValueClasses.h"

#include <QImage>
#include <QString>

#include <utility>

class TDMBase;
class TLog;

class TDeckScript
    : public TDeckLayerOf<TDeckFileState, TDeckSettings, TDeckWorkingCopy, TDeckBraceState, TDeckLinkOptions,
                          TDeckRegistries, TDeckFiles, TDeckRunRegistries, TDeckChangeDetection, TDeckBuildControl,
                          TDeckDisplay, TDeckOutputs, TDeckVisualBlocks, TDeckReportGroup> {
public:
    // ---- Traces, used files and placeholders (DeckTraces.cpp) ----

    // The same for VECTOR, without placeholders.
    bool VectorFilesExist(const QString& parameter, int lineIndex, TLog& log);


    // ---- Deck files (DeckFiles.cpp) ----

    // The script's name with the extension ".precomp"; empty without a script name.
    QString PrecomputedSizesFile() const;

    // After a valid validation: a copy of the working lines in a temporary
    // file of its own for the child processes of a build over several
    // processes, none for one process.
    bool KeepLinesCopy();

    // ---- Drawing records and card geometry (DeckDrawingRecords.cpp) ----

    // The smallest and largest coordinates of the pixels of that colour;
    // left and top stay at width - 1 and height - 1, right and bottom at 0
    // when none has it.
    TRect FindColorBounds(const QImage& card, TColor colour) const;
    int OversampledCardWidth() const;
    int OversampledCardHeight() const;
    int OversampledCanvasWidth() const;
    int OversampledCanvasHeight() const;
    double CmToPixels(double cm) const { return cm / 2.54 * Dpi; }

    // Cards across and down a page of the current layout, at least 1 each.
    int PageColumns() const;
    int PageRows() const;
    int PageOfCard(int card) const;
    int PageCount() const;

    // Memory estimates shown before a build.
    qint64 CardBytes() const;
    qint64 DeckBytes() const;
    QString DeckSizeText() const;

    // ---- Loops, card pairs and change detection (DeckLoops.cpp) ----

    // The NEXT that closes the FOR at line (inner loops passed over); line
    // itself when there is none.
    int FindMatchingNext(int line) const;

    // The working lines are kept when they changed since the last time.
    void RememberScript();

    // ---- Deck settings (DeckSettings.cpp) ----

    // The card's and the canvas's size in pixels at Dpi, ties to even.
    void ComputePixelSizes();

    // After the directive check: the card size takes the zoom.
    void ZoomCardSize();

    // "CM", "MM" or "INCH" in any case; false (unit kept) for anything else.
    bool SetUnitFromText(const QString& text);
    QString UnitName() const;
    void ClearFold();
    void ResetHtmlTags() { HtmlTags = DefaultHtmlTags(); }

    // RENDER entries: name|first|last|range.
    void ClearRenderEntries() { RenderEntries.Clear(); }
    int AddRenderEntry(const QString& name);
    QString RenderEntryName(int index) const;

    // First and last card; both 0 for an entry of fewer than three items.
    std::pair<int, int> RenderEntryCards(int index) const;
    QString RenderEntryRange(int index) const;

    // name (first, last) and, with a range, " " + range.
    QString RenderEntryCaption(int index) const;

    // PAGESHAPE and PAGETEXT entries under their keys.
    void AddPageShape(const QString& key, const TObjShape& shape);
    void ClearPageShapes() { PageShapes.Clear(); }
    void AddPageText(const QString& key, const TObjText& text);
    void ClearPageTexts() { PageTexts.Clear(); }

    // ---- Measures and coordinates (DeckMeasures.cpp) ----
    int SizeXToPixels(bool canvas, double x) const;
    int SizeYToPixels(bool canvas, double y) const;
    double SizeXToFloatPixels(bool canvas, double x) const;
    double SizeYToFloatPixels(bool canvas, double y) const;

    // Pixels of the card back to the script unit (no origin).
    double PixelsToX(int pixels) const;
    double PixelsToY(int pixels) const;
    double ScaleToScreenPpi(int n) const;

    // ---- Registries and file backups (DeckRegistries.cpp) ----
    void ClearLinkFieldNames() { LinkFieldNames.Clear(); }
    void AddLinkFieldName(const QString& name);

    // The field names of a LINK line's parameters (the items after the file).
    void AddLinkFieldNames(const QString& parameters);

    // The names joined by ","; "Field1,Field2,Field3" when there are none.
    QString LinkFieldNamesText() const;
    void ClearLinkMultiColumns() { LinkMultiColumns.Clear(); }
    void AddLinkMultiColumn(const QString& name);
    QString LinkMultiColumn(int index) const;
    int LinkMultiColumnCount() const { return LinkMultiColumns.Count(); }
    int IndexOfLinkMultiColumn(const QString& name) const;
    QString LinkMultiColumnsText() const { return LinkMultiColumns.Text(); }
    void ClearMissingFonts() { MissingFonts.Clear(); }
    void AddMissingFont(const QString& name);

    // 1 + the index of the macro the line calls; 0 for none or a comment.
    int MacroIndexOfLine(const QString& line) const;

    // The call form NAME=parameters of macro index (from 0); empty outside.
    QString MacroSyntax(int index) const;
    void AddTodoLine(const QString& text) { TodoList.Add(text); }
    void ClearTodo() { TodoList.Clear(); }
    QString GetTodoText() const { return TodoList.Text(); }

    // ---- Frames (DeckFrames.cpp) ----


    // Backups of linked data files, each under a name of its own in the
    // temporary folder. Nothing is recorded when the copy fails.
    void BackupFile(const QString& fileName);

    // Backs up the file of every open link editor not backed up yet.
    void BackupLinkEditorFiles();

    // Copies every backup back over its file, then deletes the backups.
    void RestoreBackups();
    void DeleteBackups();

    // ---- Link options (DeckLinkOptions.cpp) ----

    // The reset the LINK pass makes at its first step.
    void ResetLinkSettings();

    // ---- Brace expansion and line helpers (DeckBraces.cpp) ----

    // The line calls an inline function (LABELRANGE only when asked).
    bool ContainsFunction(const QString& line, bool countLabelRange) const;
    bool LineHasLabelRange(int lineIndex) const;


    // The SPECIAL characters back to their defaults.
    void ResetSpecialChars();

    // Card number, frame number, frame name and new-line characters.
    QString GetSpecialChars() const;

    // The line starts with the comment character.
    bool IsCommentLine(const QString& line) const;

    // What turns a line into a comment, and what starts an inline comment.
    QString GetCommentPrefix() const;
    QString GetDoubleCommentPrefix() const;

    // The editor line number (as text) of working line index; "0" outside.
    QString GetSourceLineNumber(int index) const;
    // Deletes the lines copy this deck wrote, if any.
    void DropLinesCopy();
    // The comment rules from the settings def_rem, cust_rem, inline_comment.
    void LoadCommentSettings(const TDMBase& settings);
    // At the validation's end: open last cards become the card count, each
    // grid is computed and the canvas grows to hold the largest one.
    void CompleteDisplayEntries(bool factorize);
};
