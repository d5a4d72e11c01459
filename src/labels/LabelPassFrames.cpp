// The label pass's frame-function step: the frame functions of a label's
// value evaluated through the dispatcher of src/frames, with the deck and
// the line as its host.
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "frames/functions/FrameFunctionRun.h"
#include "frames/FrameReferences.h"
#include "frames/functions/FrameFunctions.h"
#include "toolkit/AsciiText.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Expression.h"

#include <algorithm>

namespace {

// value.contains("FRAME", Qt::CaseInsensitive): every frame function's name
// starts so. An ASCII value is searched without folding every character.
bool MayCallFrameFunction(const QString& value)
{
    // Other text is left to Qt's case-insensitive search, since the loop below compares single
    // code units and folds ASCII letters only.
    if (!IsAsciiText(value))
        return value.contains(QLatin1String("FRAME"), Qt::CaseInsensitive);
    // The bound leaves room for the five letters of FRAME, so a value of four characters or fewer
    // never enters the loop and calls nothing.
    for (qsizetype at = 0; at + 5 <= value.size(); ++at) {
        // Setting bit 0x20 turns F (0x46) into f (0x66) and leaves f as it is, so one cheap test
        // passes over most positions before the whole word is compared.
        if ((value[at].unicode() | 0x20) == u'f'
            && StartsWithUpperAscii(QStringView(value).mid(at), QLatin1String("FRAME")))
            return true;
    }
    return false;
}

// Adapts one line's context to the interface the frame function dispatcher calls. It holds the
// line by reference and the run by pointer, owning neither, so it must not outlive the call it is
// made for.
class TLabelFrameHost final : public TFrameFunctionHost {
public:
    TLabelFrameHost(TLineContext& line, TFrameFunctionRun* run) : m_line(line), m_run(run)
    {
    }

    double ParseX(const QString& text) override { return m_line.Run.ParseX(text); }
    double ParseY(const QString& text) override { return m_line.Run.ParseY(text); }
    QString ExpandBraces(const QString& text) override { return m_line.Run.ExpandBraces(text, false); }

    void DefineFrame(const QString& nameText, const QString& coords, bool allowDuplicate,
                     const QString& group) override
    {
        // Captures by reference, so it may only be called before this method returns. With a run,
        // the run gets it together with the deck's frames and decides about the adding; without
        // one the frame is defined straight away.
        const auto define = [&] { DefineLabelFrame(m_line, nameText, coords, allowDuplicate, group); };
        if (m_run)
            m_run->Define(m_line.Run.Frames, nameText, coords, allowDuplicate, group, define);
        else
            define();
    }
    void DeleteFrames(const QString& name) override { m_line.Run.DeleteFrames(name); }
    void RenameFrames(const QString& oldName, const QString& newName) override
    {
        m_line.Run.RenameFrames(oldName, newName);
    }
    void SetLabelValue(const QString& label, const QString& value) override
    {
        m_line.Run.SetLabelValue(label, value);
    }

    TListFrame& Frames() override { return m_line.Run.Frames; }
    TFrameContext FrameContext() override { return m_line.Run.FrameContext(); }
    int Dpi() override { return m_line.Run.Script().Dpi; }
    // How many of the script's units make one inch: 25.4 millimetres for unit 1, 1 for inches, and
    // 2.54 centimetres for every other value.
    double UnitsPerInch() override
    {
        switch (m_line.Run.Script().Unit) {
        case 1: return 25.4;
        case 2: return 1;
        default: return 2.54;
        }
    }
    QString Folder() override { return WithSlash(m_line.Run.Folder()); }
    QString ZipFolder() override { return WithSlash(m_line.Run.Script().ZipFolder); }
    TColor ParseColor(const QString& text) override { return m_line.Run.ParseColor(text); }
    quint32 DrawSeed() override
    {
        // With a run the seed comes through the run, which is handed the generator; without one
        // each call takes the generator's next number.
        return m_run ? m_run->Seed(m_line.Run.Random) : m_line.Run.Random.Next();
    }

    void Report(const QString& message) override
    {
        // Kept in the run as well, because the reporting step may not evaluate the functions again
        // and then has only these messages to show.
        if (m_run)
            m_run->Messages.append(message);
        m_line.Log.AddWithPrefix(message, m_line.LinePrefix);
        Fail();
    }
    void Fail() override
    {
        // Recorded apart from the messages, so that a failure without a message still clears the
        // ok flag when FrameFunctionStep reads the run later.
        if (m_run)
            m_run->Failed = true;
        m_line.Ok = false;
    }

private:
    static QString WithSlash(const QString& folder)
    {
        // "img" becomes "img/" and "img/" stays. An empty folder stays empty, as a lone slash
        // would turn a relative file name into one from the root.
        return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }

    TLineContext& m_line;
    // Null when the caller keeps no record; each use has to check it.
    TFrameFunctionRun* m_run;
};

void FailLabelFrameLine(TLineContext& line, const QString& message)
{
    line.Log.AddWithPrefix(message, line.LinePrefix);
    line.Ok = false;
}

} // namespace

void DefineLabelFrame(TLineContext& line, const QString& nameText, const QString& coords, bool allowDuplicate,
                      const QString& group)
{
    const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
    if (!definition.Valid) {
        FailLabelFrameLine(line, kFrameDefinitionSyntax);
        return;
    }
    line.Run.AddFrame(definition.Name, definition.X, definition.Y, definition.W, definition.H, allowDuplicate,
                           group);
    // The tag is set by name, so the frame has to be added first. A definition without a tag makes
    // no tag call at all.
    if (definition.HasTag)
        line.Run.SetFrameTag(definition.Name, definition.Tag);
}

QString TransformLabelFrame(TLineContext& line, const QString& coords, const QString& xOffset,
                            const QString& yOffset, const QString& flag, const QString& horizChange,
                            const QString& vertChange, double angle)
{
    TCardRun& run = line.Run;
    TFrameMeasures measures;
    // The three callbacks hold the run by reference and serve only this call. They let the frame
    // arithmetic evaluate expressions and lengths with the deck's own counters, random generator
    // and special card and frame numbers.
    measures.Evaluate = [&run](const QString& text) {
        return EvalExpr(text, run.Script().SpecialCardNumber, run.Script().SpecialFrameNumber, run.Counters,
                        run.Random);
    };
    measures.ParseX = [&run](const QString& text) { return run.ParseX(text); };
    measures.ParseY = [&run](const QString& text) { return run.ParseY(text); };
    QString error;
    const QString result =
        TransformFrameCoords(coords, xOffset, yOffset, flag, horizChange, vertChange, angle, measures, &error);
    // An error fails the line but does not stop the return: the caller still gets whatever text
    // came back and must look at the line's ok flag.
    if (!error.isEmpty())
        FailLabelFrameLine(line, error);
    return result;
}

void DefineMazeCellFrame(TLineContext& line, const QStringList& walls, int columns, int /*rows*/, int column, int row,
                         const QString& nameText, bool allowDuplicate, const QString& group)
{
    const QString coords = MazeCellCoords(walls, columns, column, row);
    // Empty coordinates mean there is no frame to make; the line is not failed for it.
    if (!coords.isEmpty())
        DefineLabelFrame(line, nameText, coords, allowDuplicate, group);
}

void DefineMazeWallFrame(TLineContext& line, const QStringList& walls, int columns, int /*rows*/, int column, int row, int side,
                         const QString& nameText, bool allowDuplicate, const QString& group)
{
    const QString coords = MazeWallCoords(walls, columns, column, row, side);
    if (!coords.isEmpty())
        DefineLabelFrame(line, nameText, coords, allowDuplicate, group);
}

QString EvalLabelFrameFunctions(TLineContext& line, const QString& value, const QString& labelName,
                                TFrameFunctionRun* run, std::span<const TFrameFunctionRow> table)
{
    TLabelFrameHost host(line, run);
    return EvalFrameFunctions(host, labelName, value, table);
}

QString TLabelPass::FrameFunctionStep(const QString& name, const QString& value, bool expanded, QString* runKey)
{
    // Every function's name starts so: a value without it calls none.
    if (!MayCallFrameFunction(value))
        return value;
    const QString site = m_location + u'|' + name;
    // Numbers repeated definitions at one place: the first gets a key ending in 0, the next 1. The
    // count goes up before it is known whether the functions will run, so both steps arrive at the
    // same keys as long as they meet the same definitions in the same order.
    const QString key = site + u'|' + QString::number(m_frameRunCounts[site]++);
    if (runKey)
        *runKey = key;
    if (m_step == 1 || expanded) {
        // Creates the run on first use. The reference points into the hash, so nothing called
        // before the return may insert another run there, as that could move the entries.
        TFrameFunctionRun& run = m_deck.Run.FrameFunctionRuns[key];
        run.Begin();
        TLineContext line = LineContext();
        const QString result = EvalLabelFrameFunctions(line, value, name, &run);
        // Joined with the old flag, so a success here cannot hide an earlier failure of the pass.
        m_ok = m_ok && line.Ok;
        return result;
    }
    // Not run again: what the silent step met is reported now, once.
    const auto run = m_deck.Run.FrameFunctionRuns.constFind(key);
    // Looked up without creating an entry; a key that no earlier evaluation left behind reports
    // nothing.
    if (run != m_deck.Run.FrameFunctionRuns.cend()) {
        for (const QString& message : run->Messages)
            Report(message);
        if (run->Failed)
            m_ok = false;
    }
    return value;
}
