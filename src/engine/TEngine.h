// The interpreter of deck scripts. Its validation checks the script of one
// deck and prepares the deck for a build: it takes the script into the
// deck's working copy, runs the structure passes in their fixed order (each
// may end the validation), checks every directive line against the
// catalogue and applies the deck-level directives. The build loop adds its
// own methods in this folder.
//
// The engine keeps no state of a validation: every pass receives the
// ValidationState of the running call, and every message goes to the log
// the engine was made with. Nothing here opens a window: windows are reached
// through the host's window interfaces (TValidationView, TSectionsView,
// TRenderingsView, TInputDialogView, TPlaceholdersView, TDeckView).
//
// Where the passes live: Validate.cpp (driver), ValidationErrors.cpp
// (reporting), ValidateStructure.cpp, ValidateVisualBlocks.cpp,
// ValidateSections.cpp, ExpandIncludes.cpp, ExpandFrameBlocks.cpp,
// ExpandMacros.cpp, ApplyInputs.cpp, RunLabelPass.cpp,
// ValidateDirectives.cpp with the checks of DirectiveChecks.h,
// DownloadIfMissing.cpp, and CardCount.cpp (after the last line), all in
// validation/; the LINK and label passes call into src/labels.
#pragma once

#include "deck/DeckDrawingState.h"
#include "deck/TDeckEnvironment.h"
#include "engine/TBuildRequest.h"
#include "engine/TCardContext.h"
#include "engine/TValidateOptions.h"
#include "engine/TWorkLine.h"
#include "engine/validation/ValidationState.h"
#include "shell/TDMBase.h"
#include "toolkit/TarCounters.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class TDeck;
class THandlerTable;
struct TDisplayData;
class THeadlessHost;
class THost;
struct TBuildRun;
struct TSettingLine;
struct TLineContext;
class TValidationView;
class TLog;
class TTableSession;

class TEngine {
public:
    // The engine reaches the user only through host and reads the settings
    // only from settings, of which every run takes a snapshot at its start.
    // A build thread's engine gets a headless host of its own.
    TEngine(TLog& log, THost& host, TDMBase& settings)
        : m_log(log), m_host(host), m_settingsSource(settings), m_settings(TDeckEnvironment::Snapshot(settings))
    {
    }

    TLog& Log() const { return m_log; }
    THost& Host() const { return m_host; }
    // The settings as the running validation or build took them.
    const TDMBase& Settings() const { return *m_settings; }
    // What a handler may use of the engine.
    TCardServices CardServices() const { return {m_log, m_host, *m_settings, m_pictureWrites}; }

    // "Confirm + Build" in the input dialog of the last validation: a
    // run-time switch of the settings module the engine was given, which
    // tells its caller to go on to the build.
    void SetBuildAfterValidate(bool flag) { m_settingsSource.SetBuildAfterValidate(flag); }

    // ---- The engine's own state ----

    // Interactive engines drive the main window's progress; a build
    // thread's engine is not. A single build asks for less through its
    // request (TBuildRequest::Interactive).
    bool Interactive() const { return m_interactive; }
    void SetInteractive(bool interactive) { m_interactive = interactive; }
    // The handlers the build dispatches to: every registered family
    // (DirectiveHandlers), or a table of a test's own, which outlives the
    // engine's builds.
    void UseHandlers(const THandlerTable& handlers) { m_handlers = &handlers; }
    // The text of the line being processed, the prefix of label and frame
    // messages.
    const QString& CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(const QString& line) { m_currentLine = line; }
    // Cleared by failing inline functions, frame and label definitions.
    bool Ok() const { return m_ok; }
    void SetOk(bool ok) { m_ok = ok; }

    // The virtual table of the tab whose deck this engine validates and
    // builds (none: a build thread's engine, batch mode): a validation of
    // that deck refills its entries, a build refreshes it. Neither owned.
    void SetTableSession(const TDeck* deck, TTableSession* session)
    {
        m_tableDeck = deck;
        m_tableSession = session;
    }
    // The table session of a deck shown in the main window; none otherwise.
    TTableSession* TableSessionOf(const TDeck& deck) const;

    // ---- The build (build/*.cpp) ----

    // Builds the validated deck's cards of the request into its card store,
    // then the end phase and the deferred outputs. The deck's Building flag
    // is the cancel channel: clearing it (from another thread, or through
    // the host while messages are processed) finishes the card in progress
    // and starts no other.
    //
    // A build starts from the run as the builds before it of the same
    // validation left it, not from the validation's: labels a SET line
    // changed keep their new values, and the generator runs on, so random
    // colours, dice and "H" digits differ from one build to the next. Each
    // card's drawing state, the condition stacks, the FOLDER choice and the
    // failed outputs start again with every build. A validation starts the
    // run again: the labels from the script, the generator from its seed. So
    // a preview that builds again and again without validating sees what the
    // last build left; one that must repeat its cards validates first.
    void Build(TDeck& deck, const TBuildRequest& request);
    // By card of the validated deck: whether the card loop draws it, false
    // for the copies that COPYCARD, DUPLEX, FOLD and copied linked rows
    // plan. Planned on a copy of the deck, whose run the planning moves;
    // its messages go to this engine's log.
    std::vector<bool> CardsTheLoopDraws(const TDeck& deck);
    const TBuildStats& LastBuild() const { return m_lastBuild; }
    // "Warning: counter ..." for every counter used before it was set.
    void CounterWarnings(TDeck& deck);

    // SAVE of parameters on a surface: the build's per-card lines, and the
    // writers of whole pictures (DISPLAY sheets, the canvas, pages) with
    // card 0, forced, line 0. False when the card lies outside the line's
    // range; true otherwise, whether or not a file could be written.
    bool CmdSave(const QImage& surface, TDeck& deck, const QString& parameters, int card, bool forced,
                 int lineIndex);

    // ---- DISPLAY sheets (build/DisplaySheets.cpp) ----

    // The whole canvas in the deck's paper colour.
    void ClearCanvasSheet(TDeck& deck, QImage& canvas);
    // Writes one sheet from the canvas under the entry's name ("§" the sheet
    // number, "#" the cards on it); nothing for an empty name or in a child
    // process of a build over several processes. Its messages name the
    // working line lineIndex, the DISPLAY line.
    void SaveDisplaySheet(TDeck& deck, const QImage& canvas, const QString& fileName, int cards, int sheet,
                          const TDisplayData& entry, const QString& flags, int lineIndex);

    // ---- The driver (Validate.cpp) ----

    // Validates the given script text; true when the deck is valid. The rest
    // of the outcome is read from the deck: Validated (for a deck shown in
    // the main window), HasErrors, FaultyLines and the rewritten working copy.
    bool Validate(TDeck& deck, const QString& scriptText, const TValidateOptions& options = {});

    // ---- Reporting (ValidationErrors.cpp) ----
    // lineIndex is the 0-based index in the working copy; each message is
    // logged as the line's editor number, ": " and the message.

    // Makes the deck invalid; only the first fatal error is reported.
    void ReportFatal(ValidationState& state, const QString& message, int lineIndex);
    // Marks the line faulty; fatal instead under the stop_errors setting.
    void ReportLineError(ValidationState& state, const QString& message, int lineIndex, bool commentOut);
    void ReportError(ValidationState& state, const QString& message, int lineIndex)
    {
        ReportLineError(state, message, lineIndex, false);
    }
    // The faulty line also becomes a comment, so the build skips it.
    void ReportErrorComment(ValidationState& state, const QString& message, int lineIndex)
    {
        ReportLineError(state, message, lineIndex, true);
    }

    // ---- Structure passes: true to go on ----

    bool ValidateStructure(ValidationState& state);
    bool ValidateVisualBlocks(ValidationState& state);
    bool ValidateSections(ValidationState& state);
    bool ExpandIncludes(ValidationState& state, bool secondRun);
    bool ExpandFrameBlocks(ValidationState& state);
    bool ExpandMacros(ValidationState& state);
    bool ApplyInputs(ValidationState& state);
    // step 1 tolerates failures; step 2 ends the validation on them.
    bool RunLabelPass(ValidationState& state, int step);

    // ---- Labels, links and inline functions (validation/LabelPass.cpp, LinkPass.cpp) ----

    // step 0 for the first LINK passes, 1 for the second; rowCount receives
    // the most data rows linked.
    bool ValidateLinks(ValidationState& state, int step, bool reset, int& rowCount);
    // The label pass of step 1 (silent) or 2 (reporting); false on errors.
    bool ValidateLabels(ValidationState& state, int step);
    // Lines from one starting with "{" to one ending with "}" joined.
    bool CheckMultiLine(ValidationState& state, int step);
    // Every inline-function call of the text replaced by its result, as the
    // validation evaluates a line: a failing function's message has the
    // text as its prefix, and what a function records for the end of the
    // build goes into the script. Callers test TDeck::ContainsFunction first.
    QString EvalFunctions(ValidationState& state, const QString& text);
    // As a build evaluates a line: the messages prefixed by linePrefix, a
    // failing function clears ok, and what a function records goes into the
    // run. Reads and changes nothing but the run and the log, so build
    // threads may call it at once on their own runs.
    QString EvalFunctions(TCardRun& run, const QString& text, const QString& linePrefix, bool& ok);
    // Outside a validation (a tool window): as a build, prefixed by the text.
    QString EvalFunctions(TDeck& deck, const QString& text);

    // ---- The directive check (ValidateDirectives.cpp, CardCount.cpp) ----

    void ValidateDirectives(ValidationState& state);
    // Range checks: the new largest card number (raised by offset + the
    // range's largest card); a wrong range is reported on the line.
    int CheckRange(ValidationState& state, const QString& range, int lineIndex, int maxCard, int offset);
    int CheckRangeList(ValidationState& state, const QString& ranges, int lineIndex, int maxCard, int offset);
    // "Warning: The element width is zero" (height) under the line's number.
    void WarnZeroSize(const QString& prefix, const QString& width, const QString& height);
    // After the last line: zoomed card size, FOLD, card count, build range,
    // DISPLAY canvas.
    void FinishDirectiveCheck(ValidationState& state);
    // DOWNLOAD: fetches url into file (relative to the deck's folder) unless
    // the file is there or a single card is built; errors quote the line.
    // dataParam: the line's parameter the file's name comes from, for the
    // rule of names from linked data.
    void DownloadIfMissing(ValidationState& state, const QString& url, const QString& file, const QString& line,
                           int lineIndex, int dataParam);

private:
    // The build's steps (build/Build.cpp, build/LineProcessor.cpp, build/BuildEnd.cpp).
    // The copy map and flip flags: the linked rows' copies, then those of
    // COPYCARD, DUPLEX and FOLD.
    void PlanCopies(TBuildRun& run);
    void BuildCard(TBuildRun& run, int card, int loopIndex);
    void ResetCardState(TBuildRun& run);
    void FollowCanvas(TBuildRun& run, int card);
    void PaintBackground(TBuildRun& run, int card);
    void DrawBorder(TBuildRun& run, int card);
    void StoreCard(TBuildRun& run, int card);
    // Processes working line index for the card; the index to go on with.
    int ProcessLine(TBuildRun& run, int index, int card, int loopIndex);
    void DispatchVariant(TBuildRun& run, const TWorkLine& line, const QString& text, int index, int variant,
                         int card);
    int ProcessFor(TBuildRun& run, const QString& params, int index, int card);
    // THREADS (build/MultiProcessBuild.cpp): the whole deck built by child
    // processes of the program, their cards loaded into the store.
    void BuildMultiProcess(TBuildRun& run);
    // The cards of a plain build after the first drawn side by side on
    // threads (build/SideBySide.cpp), each card's outcome taken over in card
    // order; false when the threads' work was left aside (a card drew
    // another amount of random numbers than the first), for the caller to
    // build the cards on one thread. With firstDraws the threads start from
    // the deck as it is before card 1, as though a card drew no random
    // numbers, while card 1 is drawn here; firstDraws then tells how many it
    // drew, and when it drew any the threads' work is left aside, for the
    // caller to go on from card 2 knowing it.
    struct TCardGift;
    class TCardDeal;
    struct TCardThreadOutcome;
    struct TCardThreadStart;
    class TCardThread;
    bool BuildCardsSideBySide(TBuildRun& run, int threads, const std::vector<TSettingLine>& settings,
                              quint64 drawsPerCard, quint64* firstDraws = nullptr);
    // The threads a build draws its cards on: 1 unless it is a plain build
    // of the whole deck in a process with processors to spare.
    int CardThreads(const TBuildRun& run, bool child) const;
    // One thread's part: the cards it takes from the deal drawn on its deck
    // copy, what each gave written into gifts.
    void DrawDealtCards(TDeck& deck, const THeadlessHost& host, int index, const TCardThreadStart& start,
                        const std::vector<TSettingLine>& settings, quint64 drawsPerCard, int threads,
                        TCardDeal& deal, std::vector<TCardGift>& gifts, TCardThreadOutcome& outcome);
    // The settings lines run for a thread that starts on the card after a
    // gap, leaving what the cards before it would leave to it.
    void RehearseSettings(TBuildRun& run, int card, const std::vector<TSettingLine>& settings);
    int ProcessNext(TBuildRun& run, int index);
    void FinishBuild(TBuildRun& run);
    // What ends every build, also one that built nothing: hook "E", the
    // building flag down, the all-time card count.
    void CloseBuild(TBuildRun& run);
    // With the store in a database file: the free space logged, and false
    // (with the reason logged) when the disk cannot hold the whole deck.
    bool DiskHoldsDeck(const TDeck& deck);
    void CopyPass(TBuildRun& run);
    void WriteDeferredOutputs(TBuildRun& run);
    // PRINT=COMPARE with a COMPARE script: only the changed cards stay in
    // the store's filter.
    void ApplyCompare(TBuildRun& run);
    void WriteDisplaySheets(TBuildRun& run);

    void ResetForValidation(ValidationState& state);
    void RunPasses(ValidationState& state);
    void OfferMissingLinkedFiles(ValidationState& state);
    bool FinishValidation(ValidationState& state, bool showCanvas);
    void GoToErrorLine(ValidationState& state);
    // The main window as the validation sees it.
    TValidationView& MainWindow() const;

    // Takes the settings snapshot and attaches host and snapshot to the deck.
    void BeginRun(TDeck& deck);

    TLog& m_log;
    THost& m_host;
    // The card loop's picture files, written while the next card is drawn.
    TPictureWriteQueue* m_pictureWrites = nullptr;
    TDMBase& m_settingsSource;
    std::shared_ptr<const TDMBase> m_settings;
    bool m_interactive = true;
    const THandlerTable* m_handlers = nullptr; // none: DirectiveHandlers()
    QString m_currentLine;
    bool m_ok = true;
    TBuildStats m_lastBuild;
    // The script text the last validation read: COMPARE renders it.
    QString m_validatedText;
    const TDeck* m_tableDeck = nullptr;
    TTableSession* m_tableSession = nullptr;
};
