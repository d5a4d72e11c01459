// The LINK pass of the validation: LINK lines become label lines, one per
// field, whose values are the field's cells joined by "|" (one per card).
// It applies the LINK switches in script order, expands the LINK..ENDLINK,
// SEQUENCE and IMAGEENC blocks, filters, sorts, shuffles and multiplies rows
// and reports the number of cards the LINK lines made.
//
// The pass reaches the engine only through TLinkPassEngine (errors, the
// files offered, the window's switches), so it lives below it; the readers of each kind of source are in LinkReader.h.
#pragma once

#include "labels/InlineFunctions.h"
#include "labels/LinkReader.h"
#include "toolkit/LabelList.h"

#include <QString>
#include <QStringList>

#include <vector>

// The parameters of a LINK line split at commas outside quotes, trimmed;
// none for an empty value.
QStringList LinkLineParams(const QString& value);

class TDeck;
class TLog;

class TLinkPassEngine {
public:
    virtual ~TLinkPassEngine() = default;
    // Errors on working line lineIndex: the fatal one ends the validation,
    // the recoverable one turns the line into a comment.
    virtual void Fatal(const QString& message, int lineIndex) = 0;
    virtual void LineError(const QString& message, int lineIndex) = 0;
    // A missing linked file the user is offered to create after the passes.
    virtual void OfferCsvFile(const QString& file) = 0;
    virtual void OfferWorkbook(const QString& file, const QString& sheet) = 0;
    // One card is being built for a preview: nothing is offered.
    virtual bool SingleCardBuild() const = 0;
    // The main window's LINKAUTO timer.
    virtual void SetLinkTimer(bool on) = 0;
    // The run's identifier (/ID=), only letters, digits, "_" and "-".
    virtual QString RunIdentifier() const { return {}; }
    // A kept download the main window deletes when the program ends.
    virtual void DeleteAtExit(const QString& /*file*/) {}
    // The main window's hint n, when hints are wanted.
    virtual void ShowHint(int /*n*/) {}
    // The main window's "Link first" box: only the first data row is read;
    // its "Link dis." box: the same, and each field's label shows its name.
    virtual bool LinkFirstRowOnly() const { return false; }
    virtual bool LinkShowsNames() const { return false; }
    // The version of linked data ticked in the main window's list (its
    // label lines stand in for those of every LINK); -1 for none.
    virtual int ActiveVersion() const { return -1; }
    // What the direct data editor edits: the linked file and its sheet (an
    // empty file: none), and the LINKMULTI field that counts a row's cards.
    virtual void SetDirectLink(const QString& /*file*/, const QString& /*sheet*/) {}
    virtual void SetDirectMultiField(const QString& /*field*/) {}
    // Asked now and then while a source is read (a long query): true when
    // the user cancelled the run; it may let the window react.
    virtual bool Cancelled() { return false; }
};

// Most copies one linked row may make, and most cards one LINK may make.
inline constexpr int kMaxLinkCopies = 100000;

class TLinkPass {
public:
    // step 0 ("step 1") or 1 ("step 2"); reset: the first call of a
    // validation. labels: the command-line label values, "[NAME]" first.
    // key: the validation's, to write the script.
    TLinkPass(TDeck& deck, TScriptKey key, TLog& log, TLinkPassEngine& engine, int step, bool reset,
              const TLabelList& labels);

    // False only when a linked file is missing in step 2.
    bool Run(int& rowCount);

private:
    // The source of one LINK line.
    struct TLinkFile {
        QString Written; // as the LINK line names it
        QString Path;    // the file read; empty for lines written in the script
        QString Sheet;
        QString Key;     // of an on-line sheet
        bool Exists = false;
        bool Temporary = false;
        QStringList Lines; // of a LINK..ENDLINK block
    };
    // One table on its way to label lines (LinkTable.cpp).
    struct TTableRun;
    enum class TStage { Next, Done, Failed };
    using TTableStage = TStage (TLinkPass::*)(TTableRun& run);
    TStage ArrangeRows(TTableRun& run);
    TStage ReadFields(TTableRun& run);
    TStage SortRows(TTableRun& run);
    TStage ReadMultiEntries(TTableRun& run);
    TStage GatherRows(TTableRun& run);
    TStage SplitFields(TTableRun& run);
    TStage WriteLabelLines(TTableRun& run);
    TStage TakeVersion(TTableRun& run);
    // The direct data editor's rows: the row of its file each card came from.
    TStage KeepDirectRows(TTableRun& run);
    TStage AddExecLines(TTableRun& run);
    // The copies row r makes (LINKMULTI); segmented, the field cut into one
    // segment per copy, or -1.
    int RowCopies(TTableRun& run, QStringList& cells, int r, int& segmented);

    void HandleLine(int& i);
    // The switches of the LINK options, one row each: its name, syntax line
    // and what it applies; ApplySwitch walks them.
    struct TSwitchLine;
    struct TSwitchRow {
        const char* Name;
        const char* Syntax;
        bool Deferrable;    // a label reference as value waits for step 2
        bool ReplaceLabels; // label names in the value replaced
        void (*Apply)(TSwitchLine& line);
    };
    static const std::vector<TSwitchRow>& SwitchRows();
    // A switch of the LINK options (upper-case name).
    static bool IsSwitchName(const QString& name);
    bool ApplySwitch(const QString& name, QString value, int i);
    void HandleLink(int& i, const QString& value);
    void HandleSequence(int& i, const QString& value);
    void HandleImageEnc(int& i, const QString& value);
    // The lines after line i up to one reading endWord; -1 when missing.
    int BlockEnd(int i, const QString& endWord) const;

    bool ResolveFile(TLinkFile& file);
    // The table's rows made label lines (appended to labelLines), in stages;
    // the cards they make, or -1 after a fatal error.
    int LinkTable(const TLinkFile& file, TLinkTable& table, const QStringList& fieldParams, int i, int firstCard,
                  QStringList& labelLines);
    void Keep(int i);
    void KeepText(const QString& line, int i);
    void SyntaxError(const QString& syntax, int i);
    bool OnOff(const QString& directive, const QString& value, int i, bool& result);
    TLineContext Context(int i);
    // The labels so far, the label lines met since the last call set first.
    const TLabelList& Labels();

    TDeck& m_deck;
    TScriptKey m_key;
    TLog& m_log;
    TLinkPassEngine& m_engine;
    // What the functions of LINK lines record goes into the script.
    TScriptRecords m_records{m_deck, m_key};
    int m_step;
    bool m_reset;
    bool m_result = true;
    int m_rowCount = 0;

    // Pass-local state.
    TLabelList m_labels;
    // Label lines not yet in m_labels: only LINK lines and a few switches
    // read the labels, so they are set when one of those asks.
    // They are working lines behind the one being read, which stay as they
    // are during the pass: their places are kept.
    std::vector<int> m_pendingLabels;
    // The upper-cased name of the line being read; its buffer serves every line.
    QString m_upperName;
    QList<QPair<QString, QString>> m_replacements;
    std::array<QStringList, 3> m_split;
    bool m_hasSplit = false;
    QString m_sortField;
    bool m_sortDescending = false;
    bool m_sortNumeric = false;
    bool m_merge = false;
    bool m_cache = false;
    bool m_deferred = false;
    bool m_inMacro = false;

    // The lines the pass keeps. While it keeps every line as it stands, in
    // order, they are only counted (m_keptInPlace: the first lines of the
    // working copy) and the working copy stays; the first other line
    // copies them over.
    QStringList m_keptLines;
    QStringList m_keptNumbers;
    int m_keptInPlace = 0;
    bool m_copying = false;
};
