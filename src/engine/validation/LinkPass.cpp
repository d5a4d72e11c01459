// Steps 5, 7 and 11: the LINK pass, as the engine runs it. The pass itself
// belongs to the label subsystem (labels/LinkPass.h) and reaches the engine
// back through TLinkPassEngine.
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "engine/TEngine.h"
#include "labels/LinkPass.h"
#include "shell/TDMBase.h"
#include "shell/THost.h"
#include "shell/TLog.h"

namespace {

class TEngineLinkServices : public TLinkPassEngine {
public:
    TEngineLinkServices(TEngine& engine, ValidationState& state) : m_engine(engine), m_state(state) {}

    QString EvalFunctions(TLineContext& line, const QString& text) override
    {
        return m_engine.EvalFunctions(line, text);
    }
    void Fatal(const QString& message, int lineIndex) override { m_engine.ReportFatal(m_state, message, lineIndex); }
    void LineError(const QString& message, int lineIndex) override
    {
        m_engine.ReportLineError(m_state, message, lineIndex, true);
    }
    void OfferCsvFile(const QString& file) override
    {
        if (!m_state.CsvFilesToCreate.contains(file))
            m_state.CsvFilesToCreate.append(file);
    }
    void OfferWorkbook(const QString& file, const QString& sheet) override
    {
        if (m_state.WorkbooksToCreate.contains(file))
            return;
        m_state.WorkbooksToCreate.append(file);
        m_state.WorkbookSheets.append(sheet);
    }
    bool SingleCardBuild() const override { return m_engine.Host().SingleCardMode(); }
    void SetLinkTimer(bool on) override
    {
        if (m_state.Deck.GuiAttached)
            m_engine.Host().Window<TValidationView>().SetLinkTimer(on);
    }

private:
    TEngine& m_engine;
    ValidationState& m_state;
};

} // namespace

bool TEngine::ValidateLinks(ValidationState& state, int step, bool reset, int& rowCount)
{
    TEngineLinkServices services(*this, state);
    TLabelList labels;
    const QStringList& names = Settings().LabelOverrideNames();
    const QStringList& values = Settings().LabelOverrideValues();
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        labels.Set(names[i], values[i]);
    TLinkPass pass(state.Deck, m_log, services, step, reset, labels);
    return pass.Run(rowCount);
}
