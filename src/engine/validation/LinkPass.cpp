// Steps 5, 7 and 11: the LINK pass, as the engine runs it. The pass itself
// belongs to the label subsystem (labels/LinkPass.h) and reaches the engine
// back through TLinkPassEngine.
#include "deck/LineParts.h"
#include "deck/TDeck.h"
#include "deck/THintView.h"
#include "deck/TValidationView.h"
#include "engine/TEngine.h"
#include "labels/LinkPass.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"
#include "toolkit/NumberRead.h"

namespace {

// Adapts the engine to the interface the LINK pass calls back through, and runs one step of that
// pass. ValidateLinks builds the adapter on the stack over the engine and the validation state,
// fills a label list from the settings and hands both to the pass. Errors go from the pass to the
// engine's reporting, files to create gather in the validation state, and link settings and hints
// go through the host's windows. The adapter holds references, so it must not outlive the engine
// or the state.
class TEngineLinkServices : public TLinkPassEngine {
public:
    TEngineLinkServices(TEngine& engine, ValidationState& state)
        : m_engine(engine), m_state(state), m_running(state.Deck.Run.Building)
    {
    }

    void Fatal(const QString& message, int lineIndex) override { m_engine.ReportFatal(m_state, message, lineIndex); }
    void LineError(const QString& message, int lineIndex) override
    {
        m_engine.ReportLineError(m_state, message, lineIndex, true);
    }
    void OfferCsvFile(const QString& file) override
    {
        // The pass may offer the same file more than once; it is listed a single time.
        if (!m_state.CsvFilesToCreate.contains(file))
            m_state.CsvFilesToCreate.append(file);
    }
    void OfferWorkbook(const QString& file, const QString& sheet) override
    {
        // The two lists run in parallel, one sheet per workbook at the same index, so both must
        // grow together. The first offer wins: a file offered with sheet A and then with B keeps
        // A.
        if (m_state.WorkbooksToCreate.contains(file))
            return;
        m_state.WorkbooksToCreate.append(file);
        m_state.WorkbookSheets.append(sheet);
    }
    bool SingleCardBuild() const override { return m_state.Options.SingleCard; }
    void SetLinkTimer(bool on) override
    {
        if (m_state.Deck.Window.GuiAttached)
            m_engine.Host().Window<TValidationView>().SetLinkTimer(on);
    }

    QString RunIdentifier() const override
    {
        QString id = m_engine.Settings().InstanceId;
        // Keeps ASCII letters and digits, "_" and "-": "a b{1}-x" becomes "ab1-x". The result is
        // empty when no character qualifies.
        id.removeIf([](QChar c) { return !(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-'; });
        return id;
    }
    void DeleteAtExit(const QString& file) override { m_engine.Host().Window<TValidationView>().DeleteAtExit(file); }

    void ShowHint(int n) override
    {
        if (!m_state.Deck.Window.GuiAttached)
            return;
        THintView& hints = m_engine.Host().Window<THintView>();
        if (hints.HintWanted(n))
            hints.ShowHintPanel(n);
    }
    bool LinkFirstRowOnly() const override
    {
        // Without a window the test stops at the flag, so the host is not asked and the answer is
        // false.
        return m_state.Deck.Window.GuiAttached && m_engine.Host().Window<TValidationView>().LinkFirstRowOnly();
    }
    bool LinkShowsNames() const override
    {
        return m_state.Deck.Window.GuiAttached && m_engine.Host().Window<TValidationView>().LinkShowsNames();
    }

    // The version of the linked data ticked in the deck's tab.
    int ActiveVersion() const override
    {
        return m_state.Deck.Window.GuiAttached ? m_state.Deck.Window.ActiveVersion : -1;
    }
    void SetDirectLink(const QString& file, const QString& sheet) override
    {
        if (m_state.Deck.Window.GuiAttached)
            m_engine.Host().Window<TValidationView>().SetDirectLink(&m_state.Deck, file, sheet);
    }
    void SetDirectMultiField(const QString& field) override
    {
        if (m_state.Deck.Window.GuiAttached)
            m_engine.Host().Window<TValidationView>().SetDirectMultiField(&m_state.Deck, field);
    }

    // A validation run for a build stops its reading when the deck's
    // running flag is cleared (Cancel); the window reacts meanwhile.
    bool Cancelled() override
    {
        // Events come first, because a click on Cancel can clear the flag only while they are
        // handled.
        m_engine.Host().ProcessEvents();
        return m_running && !m_state.Deck.Run.Building;
    }

private:
    TEngine& m_engine;
    ValidationState& m_state;
    // Building as it stood at construction. A plain validation starts with it false, so its false
    // value there is not taken for a cancel.
    bool m_running;
};

// The editor line of the first LINK line, before the pass replaces it by
// its labels; 0 when there is none.
int FirstLinkLine(const TDeck& deck)
{
    for (int i = 0; i < deck.Script().Lines.Count(); ++i) {
        int line = 0;
        // A LINK line whose source line number does not read as an integer is passed over and the
        // search goes on.
        if (!deck.Script().IsCommentLine(deck.Script().Lines[i]) && UpperNameIs(deck.Script().Lines[i], QLatin1String("LINK")) &&
            TryStrToInt(deck.Script().GetSourceLineNumber(i), line))
            return line;
    }
    return 0;
}

} // namespace

bool TEngine::ValidateLinks(ValidationState& state, int step, bool reset, int& rowCount)
{
    // Must come before the pass runs; calls without reset keep the line found earlier.
    if (reset)
        state.FirstLinkLine = FirstLinkLine(state.Deck);
    TEngineLinkServices services(*this, state);
    TLabelList labels;
    const QStringList& names = Settings().LabelOverrideNames();
    const QStringList& values = Settings().LabelOverrideValues();
    // Names and values pair by position up to the shorter list: three names with two values set
    // two labels.
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        labels.Set(names[i], values[i]);
    TLinkPass pass(state.Deck, state.Key, m_log, services, step, reset, labels);
    return pass.Run(rowCount);
}
