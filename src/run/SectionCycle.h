// The SECTION lines of a script as the sections window handles them: a
// section's lines found and switched ON or OFF in the text being edited,
// its ENDSECTION found, and the cycle build that builds each section alone
// in turn, its loop count times, then puts every switch back.
#pragma once

#include "deck/TSectionsView.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TDeckScript;

// The lines of the script being edited (the editor's in the window).
class TSectionScriptLines {
public:
    virtual ~TSectionScriptLines() = default;
    virtual int LineCount() const = 0;
    virtual QString Line(int index) const = 0;
    virtual void ReplaceLine(int index, const QString& text) = 0;
};

// The same on a plain list of lines.
class TSectionTextLines : public TSectionScriptLines {
public:
    explicit TSectionTextLines(QStringList lines) : m_lines(std::move(lines)) {}
    int LineCount() const override { return int(m_lines.size()); }
    QString Line(int index) const override { return m_lines.value(index); }
    void ReplaceLine(int index, const QString& text) override { m_lines[index] = text; }
    const QStringList& Lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// "SECTION" or "section"; "ON"/"OFF" or "on"/"off".
QString SectionWord(bool uppercase);
QString SwitchWord(bool on, bool uppercase);

// Whether the line is a SECTION line of that section: not a comment by the
// script's rules, its name before the first "=" is SECTION (any case), it
// has two to four parameters and the first, trimmed, is the name (without
// regard to case).
bool IsSectionLineOf(const QString& line, const QString& name, const TDeckScript& rules);
// The line written anew with the switch, the name quoted when it needs it
// and the third and fourth parameters kept; none for a line that is not
// one of the section's.
std::optional<QString> SwitchedSectionLine(const QString& line, const QString& name, bool on, bool uppercase,
                                           const TDeckScript& rules);

// Every line of the section switched; the number of lines rewritten.
int SwitchSectionLines(TSectionScriptLines& lines, const QString& name, bool on, bool uppercase,
                       const TDeckScript& rules);
// The last line of the section (from 0), -1 when none.
int LastSectionLine(const TSectionScriptLines& lines, const QString& name, const TDeckScript& rules);
// The ENDSECTION that closes the block opened above the line after
// fromLine, nested SECTION blocks skipped; -1 when the script ends first.
int SectionEndLine(const TSectionScriptLines& lines, int fromLine, const TDeckScript& rules);

// One validate-and-build of the cycle: the section built alone and the
// pass number (from 1).
struct TSectionCycleStep {
    int Section = 0;
    int Pass = 1;
    friend bool operator==(const TSectionCycleStep&, const TSectionCycleStep&) = default;
};

// The builds of a cycle in order: each section without the N flag, in list
// order, once per loop (none for a loop count below 1).
std::vector<TSectionCycleStep> SectionCyclePlan(const std::vector<TSectionEntry>& sections);

// What a cycle asks of its window.
struct TSectionCycleActions {
    // The check mark of a section and the switch of its lines.
    std::function<void(int section, bool on)> SetSection;
    // The pass number INFO(B) reads.
    std::function<void(int pass)> SetPass;
    std::function<void()> ValidateAndBuild;
};

// Runs the plan: before each section's builds every section without the N
// flag is switched on when it is that section and off otherwise; at the
// end (also when a step throws) every section gets its check mark back.
void RunSectionCycle(const std::vector<TSectionEntry>& sections, const TSectionCycleActions& actions);

// Where the cycle's PDF files are merged: the script's name with ".pdf", or
// "deck.pdf" beside the first file written for a script without a name.
QString CycleMergeTarget(const QString& scriptFile, const QStringList& written);
// Every page of the written files, in order, into the target; false with
// the message to show when it cannot be written.
bool MergeCyclePdfs(const QStringList& written, const QString& target, QString& error);
