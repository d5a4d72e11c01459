// The label pass's frame-function step: the frame functions of a label's
// value evaluated through the dispatcher of src/frames, with the deck and
// the line as its host.
#include "labels/LabelPass.h"

#include "deck/TDeck.h"
#include "frames/functions/FrameFunctionRun.h"
#include "frames/functions/FrameFunctions.h"

namespace {

class TLabelFrameHost final : public TFrameFunctionHost {
public:
    TLabelFrameHost(TLineContext& line, TLabelPassEngine& engine, TFrameFunctionRun* run)
        : m_line(line), m_engine(engine), m_run(run)
    {
    }

    double ParseX(const QString& text) override { return m_line.Deck.Run.ParseX(text); }
    double ParseY(const QString& text) override { return m_line.Deck.Run.ParseY(text); }
    QString ExpandBraces(const QString& text) override { return m_line.Deck.Run.ExpandBraces(text, false); }

    void DefineFrame(const QString& nameText, const QString& coords, bool allowDuplicate,
                     const QString& group) override
    {
        const auto define = [&] { m_engine.DefineFrame(m_line, nameText, coords, allowDuplicate, group); };
        if (m_run)
            m_run->Define(m_line.Deck.Run.Frames, nameText, coords, allowDuplicate, group, define);
        else
            define();
    }
    void DeleteFrames(const QString& name) override { m_line.Deck.Run.DeleteFrames(name); }
    void RenameFrames(const QString& oldName, const QString& newName) override
    {
        m_line.Deck.Run.RenameFrames(oldName, newName);
    }
    void SetLabelValue(const QString& label, const QString& value) override
    {
        m_line.Deck.Run.SetLabelValue(label, value);
    }

    TListFrame& Frames() override { return m_line.Deck.Run.Frames; }
    TFrameContext FrameContext() override { return m_line.Deck.Run.FrameContext(); }
    int Dpi() override { return m_line.Deck.Script().Dpi; }
    double UnitsPerInch() override
    {
        switch (m_line.Deck.Script().Unit) {
        case 1: return 25.4;
        case 2: return 1;
        default: return 2.54;
        }
    }
    QString Folder() override { return WithSlash(m_line.Deck.Run.Folder()); }
    QString ZipFolder() override { return WithSlash(m_line.Deck.Script().ZipFolder); }
    TColor ParseColor(const QString& text) override { return m_line.Deck.Run.ParseColor(text); }
    quint32 DrawSeed() override
    {
        return m_run ? m_run->Seed(m_line.Deck.Run.Random) : m_line.Deck.Run.Random.Next();
    }

    void Report(const QString& message) override
    {
        if (m_run)
            m_run->Messages.append(message);
        m_line.Log.AddWithPrefix(message, m_line.LinePrefix);
        Fail();
    }
    void Fail() override
    {
        if (m_run)
            m_run->Failed = true;
        m_line.Ok = false;
    }

private:
    static QString WithSlash(const QString& folder)
    {
        return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    }

    TLineContext& m_line;
    TLabelPassEngine& m_engine;
    TFrameFunctionRun* m_run;
};

} // namespace

QString EvalLabelFrameFunctions(TLineContext& line, const QString& value, const QString& labelName,
                                TLabelPassEngine& engine, TFrameFunctionRun* run,
                                std::span<const TFrameFunctionRow> table)
{
    TLabelFrameHost host(line, engine, run);
    return EvalFrameFunctions(host, labelName, value, table);
}

QString TLabelPass::FrameFunctionStep(const QString& name, const QString& value, bool expanded)
{
    // Every function's name starts so: a value without it calls none.
    if (!value.contains(QLatin1String("FRAME"), Qt::CaseInsensitive))
        return value;
    const QString site = m_location + u'|' + name;
    const QString key = site + u'|' + QString::number(m_frameRunCounts[site]++);
    if (m_step == 1 || expanded) {
        TFrameFunctionRun& run = m_deck.Run.FrameFunctionRuns[key];
        run.Begin();
        TLineContext line = LineContext();
        const QString result = m_engine.EvalFrameFunctions(line, value, name, &run);
        m_ok = m_ok && line.Ok;
        return result;
    }
    // Not run again: what the silent step met is reported now, once.
    const auto run = m_deck.Run.FrameFunctionRuns.constFind(key);
    if (run != m_deck.Run.FrameFunctionRuns.cend()) {
        for (const QString& message : run->Messages)
            Report(message);
        if (run->Failed)
            m_ok = false;
    }
    return value;
}
