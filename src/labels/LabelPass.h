// The label pass of the validation. It walks the working lines once per
// step: applies the few directives later definitions depend on (SEED,
// FRAMEREC, UNIT, CARDSIZE, CANVASSIZE, LABELMERGE, RANGEAUTO, ORIGIN),
// counts the IF, SELECT and FOR blocks, defines labels (plain, generated,
// conditional and looped) and frames, resolves label and frame references
// in every line and writes each line back as NAME=value. Step 1 is silent;
// step 2 reports, splits lines at "¶" and is repeated as often as the deck's
// frame inception depth says.
//
// Inline functions, frame functions and frame definitions are the label
// and frame subsystems' own: the pass needs nothing of the engine.
#pragma once

#include "frames/functions/FrameFunctions.h"
#include "labels/InlineFunctions.h"
#include "shell/TLog.h"
#include "shell/TMainSettings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class TDeck;
class TFrameFunctionRun;

// ---- Frames the label pass and the frame functions make ----
// Every call works on the line's context (its deck, log, message prefix and
// ok flag): failures are logged with the line's prefix and clear its ok flag.

// "<name>" (or "</name>" through allowDuplicate off) = x, y, w, h{, tag}.
void DefineLabelFrame(TLineContext& line, const QString& nameText, const QString& coords, bool allowDuplicate,
                      const QString& group);
// FRAMETRANS of one frame: its "x,y,w,h" moved and changed.
QString TransformLabelFrame(TLineContext& line, const QString& coords, const QString& xOffset,
                            const QString& yOffset, const QString& flag, const QString& horizChange,
                            const QString& vertChange, double angle);
// The frame of a maze cell, or of one of its walls (side 1 top, 2 right,
// 3 bottom, 4 left); nothing when the walls are not there.
void DefineMazeCellFrame(TLineContext& line, const QStringList& walls, int columns, int rows, int column, int row,
                         const QString& nameText, bool allowDuplicate, const QString& group);
void DefineMazeWallFrame(TLineContext& line, const QStringList& walls, int columns, int rows, int column, int row, int side,
                         const QString& nameText, bool allowDuplicate, const QString& group);

// The frame functions of a label's value evaluated for the line: their
// frames defined on the line's deck (and, with run, given again rather than
// added twice when an earlier step made them), their messages logged with
// the line's prefix and, with run, kept there too; the companion labels they
// set join the deck's labels.
QString EvalLabelFrameFunctions(TLineContext& line, const QString& value, const QString& labelName,
                                TFrameFunctionRun* run,
                                std::span<const TFrameFunctionRow> table = FrameFunctionTable());

// Lines starting with "{" joined with the lines after them up to one ending
// with "}" (comment lines passed over); the joined lines are left empty so
// that every line keeps its source line number. False, with "Multi-line
// start without end" in step 2, when the script ends first.
bool CheckMultiLine(TDeck& deck, TScriptKey key, TLog& log, int step);

// Most repetitions of the reference resolution of one text, and of a label
// loop; passing either is reported on the line.
inline constexpr int kMaxReferenceRounds = 10000;
inline constexpr int kMaxLabelLoop = 100000;
// The most label passes FRAMEREC may ask for: kMaxFrameInception, the
// bound of the frame_inception setting too.

class TLabelPass {
public:
    // step: 1 (silent) or 2 (reporting).
    // key: the validation's, to write the script.
    TLabelPass(TDeck& deck, TScriptKey key, TLog& log, int step);

    // The whole pass; false when an error cleared the ok flag.
    bool Run();

    // The parts, on the line being processed.
    // Every [label] reference of the text replaced.
    QString ResolveLabelRefs(const QString& text);
    // Every <frame> reference of the text replaced.
    QString ResolveFrameRefs(const QString& text);
    // The definitions of one label line; a "%" in the name part makes them
    // conditional or looped. Names without brackets make directive lines
    // that replace working line lineIndex.
    void DefineLabelLine(const QString& namePart, const QString& value, int lineIndex, bool expanded);
    // One label defined (flags, suffix, generation, sorting, merging).
    void DefineLabel(const QString& namePart, const QString& value, int lineIndex, bool expanded);
    bool Ok() const { return m_ok; }

private:
    // Messages: Report only in step 2, ReportAlways in both; each clears ok.
    void Report(const QString& message);
    void ReportAlways(const QString& message);
    TLineContext LineContext();
    QString EvalFunctions(const QString& text);
    // The frame functions of a plain label's value: run in step 1 and for
    // expanded lines; otherwise what step 1 found is reported.
    // runKey: the key of the definition's run of its frame functions, when
    // the value called one; empty otherwise.
    QString FrameFunctionStep(const QString& name, const QString& value, bool expanded, QString* runKey = nullptr);

    QStringList FrameCopies(const QString& line);
    QString ProcessLine(const QString& text, int lineIndex, int copyNumber, bool expanded, bool isLine);
    void DefineFrameLine(const QString& namePart, const QString& value, int copyNumber);
    void ApplyDirective(const QString& name, const QString& value, const QString& line);
    void ApplySize(const QStringList& params, bool card);
    void ApplyOrigin(const QStringList& params, const QString& line);
    QString PrepareName(const QString& namePart, const QString& value, int copyNumber);
    void RebuildLines();
    void ReportOpenBlocks();

    // Whether the label line of missing (bracketed), directly or through
    // the label lines it names, refers back to the label being defined: a
    // loop that no step can resolve. Read from the working lines once a
    // pass; true once a loop, its labels then noted as reported.
    bool ClosesNewLoop(const QString& missing);

    // A text holding one reference to a defined label whose value the
    // rules take as it is (the most common reference) resolved at once, as
    // ResolveLabelRefs resolves it; false for any other text.
    bool ResolvePlainReference(const QString& input, QString& result);
    QStringList ConditionResults(const QString& condition);
    QString SubstituteElements(const QString& element, qsizetype position);

    TDeck& m_deck;
    TScriptKey m_key;
    TLog& m_log;
    TLog m_silentLog;
    // What the functions of the labels record goes into the script.
    TScriptRecords m_records{m_deck, m_key};
    int m_step;
    bool m_ok = true;
    QString m_location;
    QString m_namePart;
    int m_ifDepth = 0;
    int m_selectDepth = 0;
    int m_forDepth = 0;
    bool m_sticky = false;
    // The lines that directive loops make, by the working line they replace.
    QHash<int, QStringList> m_loopLines;
    // How many definitions of each frame one source line (and copy) has
    // made in this pass: a FRAME block gives all its lines the source line
    // of its ENDFRAME, and two areas of one name are two frames.
    QHash<QString, int> m_frameDefinitionsSeen;
    // The rows of the frame expansion table by marker.
    QHash<QString, QList<int>> m_rowsByMarker;
    // The labels each label line names, by its label; made when first asked.
    QHash<QString, QStringList> m_labelRefs;
    bool m_labelRefsMade = false;
    QSet<QString> m_loopLabels;
    // Frame function runs so far in this step, by line and label name.
    QHash<QString, int> m_frameRunCounts;
};
