// The label pass, inline functions and frame definitions as TEngine sees
// them: thin methods over the label subsystem (src/labels), which reaches
// the engine back through TLabelPassEngine.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "frames/FrameReferences.h"
#include "labels/InlineFunctions.h"
#include "labels/LabelPass.h"
#include "shell/TLog.h"
#include "toolkit/Expression.h"

namespace {

class TEngineLabelServices : public TLabelPassEngine {
public:
    explicit TEngineLabelServices(TEngine& engine) : m_engine(engine) {}

    QString EvalFunctions(TLineContext& line, const QString& text) override
    {
        return m_engine.EvalFunctions(line, text);
    }
    QString EvalFrameFunctions(TLineContext& line, const QString& value, const QString& labelName,
                               TFrameFunctionRun* run) override
    {
        return EvalLabelFrameFunctions(line, value, labelName, *this, run);
    }
    void DefineFrame(TLineContext& line, const QString& nameText, const QString& coords, bool allowDuplicate,
                     const QString& group) override
    {
        m_engine.DefineFrame(line, nameText, coords, allowDuplicate, group);
    }

private:
    TEngine& m_engine;
};

void Fail(TLineContext& line, const QString& message)
{
    line.Log.AddWithPrefix(message, line.LinePrefix);
    line.Ok = false;
}

} // namespace

bool TEngine::CheckMultiLine(ValidationState& state, int step)
{
    return ::CheckMultiLine(state.Deck, m_log, step);
}

bool TEngine::ValidateLabels(ValidationState& state, int step)
{
    TEngineLabelServices services(*this);
    TLabelPass pass(state.Deck, m_log, services, step);
    return pass.Run();
}

// ---- Inline functions ----

QString TEngine::EvalFunctions(TDeck& deck, const QString& text)
{
    bool ok = true;
    return EvalFunctions(deck, text, text, ok);
}

QString TEngine::EvalFunctions(TDeck& deck, const QString& text, const QString& linePrefix, bool& ok)
{
    if (text.isEmpty())
        return text;
    TLineContext line{deck, m_log, linePrefix};
    const QString result = EvalFunctions(line, text);
    ok = ok && line.Ok;
    return result;
}

QString TEngine::EvalFunctions(TLineContext& line, const QString& text)
{
    return ::EvalFunctions(line, text);
}

// ---- Frames ----

void TEngine::DefineFrame(TLineContext& line, const QString& nameText, const QString& coords, bool allowDuplicate,
                          const QString& group)
{
    const TFrameDefinition definition = ParseFrameDefinition(nameText, coords);
    if (!definition.Valid) {
        Fail(line, kFrameDefinitionSyntax);
        return;
    }
    line.Deck.Run.AddFrame(definition.Name, definition.X, definition.Y, definition.W, definition.H, allowDuplicate,
                       group);
    if (definition.HasTag)
        line.Deck.Run.SetFrameTag(definition.Name, definition.Tag);
}

QString TEngine::EvalFrameFunctions(TLineContext& line, const QString& value, const QString& labelName)
{
    TEngineLabelServices services(*this);
    return services.EvalFrameFunctions(line, value, labelName, nullptr);
}

QString TEngine::TransformFrame(TLineContext& line, const QString& coords, const QString& xOffset,
                                const QString& yOffset, const QString& flag, const QString& horizChange,
                                const QString& vertChange, double angle)
{
    TDeck& deck = line.Deck;
    TFrameMeasures measures;
    measures.Evaluate = [&deck](const QString& text) {
        return EvalExpr(text, deck.Script().SpecialCardNumber, deck.Script().SpecialFrameNumber, deck.Run.Counters, deck.Run.Random);
    };
    measures.ParseX = [&deck](const QString& text) { return deck.Run.ParseX(text); };
    measures.ParseY = [&deck](const QString& text) { return deck.Run.ParseY(text); };
    QString error;
    const QString result =
        TransformFrameCoords(coords, xOffset, yOffset, flag, horizChange, vertChange, angle, measures, &error);
    if (!error.isEmpty())
        Fail(line, error);
    return result;
}

void TEngine::DefineMazeCellFrame(TLineContext& line, const QStringList& walls, int columns, int /*rows*/,
                                  int column, int row, const QString& nameText, bool allowDuplicate,
                                  const QString& group)
{
    const QString coords = MazeCellCoords(walls, columns, column, row);
    if (!coords.isEmpty())
        DefineFrame(line, nameText, coords, allowDuplicate, group);
}

void TEngine::DefineMazeWallFrame(TLineContext& line, const QStringList& walls, int columns, int /*rows*/,
                                  int column, int row, int side, const QString& nameText, bool allowDuplicate,
                                  const QString& group)
{
    const QString coords = MazeWallCoords(walls, columns, column, row, side);
    if (!coords.isEmpty())
        DefineFrame(line, nameText, coords, allowDuplicate, group);
}
