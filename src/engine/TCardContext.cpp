#include "engine/TCardContext.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "engine/TWorkLine.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

void TCardSurface::Begin(int width, int height)
{
    End();
    if (m_image.width() != width || m_image.height() != height
        || m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_painter.begin(&m_image);
}

void TCardSurface::End()
{
    EndLayer();
    if (m_painter.isActive())
        m_painter.end();
}

void TCardSurface::BeginLayer(int width, int height)
{
    EndLayer();
    if (m_layer.width() != width || m_layer.height() != height
        || m_layer.format() != QImage::Format_ARGB32_Premultiplied)
        m_layer = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    m_layerPainter.begin(&m_layer);
    m_onLayer = true;
}

void TCardSurface::EndLayer()
{
    if (m_layerPainter.isActive())
        m_layerPainter.end();
    m_onLayer = false;
}

TCardContext::TCardContext(TEngine& engine, TDeck& deck, TCardSurface& surface, int card)
    : m_engine(engine), m_deck(deck), m_surface(surface), m_card(card)
{
}

const TDeckScriptLayer& TCardContext::Script() const
{
    return m_deck;
}

TDeckRunLayer& TCardContext::Run()
{
    return m_deck;
}

const TDeckRunLayer& TCardContext::Run() const
{
    return m_deck;
}

TLog& TCardContext::Log()
{
    return m_engine.Log();
}

THost& TCardContext::Host()
{
    return m_engine.Host();
}

const TDMBase& TCardContext::Settings() const
{
    return m_engine.Settings();
}

int TCardContext::ParamCount(const TDirectiveCall& call) const
{
    if (call.ParamsPrepared)
        return call.Line->Split.Count();
    if (m_splitFor != &call) {
        m_split.SetCommaText(call.Params);
        m_splitFor = &call;
    }
    return m_split.Count();
}

QString TCardContext::Param(const TDirectiveCall& call, int n) const
{
    if (n < 1 || n > ParamCount(call))
        return QString();
    return call.ParamsPrepared ? call.Line->Split[n - 1] : m_split[n - 1];
}

QString TCardContext::ResolvedRange(const TDirectiveCall& call)
{
    if (m_rangeFor == &call)
        return m_range;
    if (call.ParamsPrepared && !call.Line->RangeNeedsResolving && m_deck.RangeOffset == 0)
        m_range = call.Line->Range;
    else
        m_range = m_deck.ResolveRange(Param(call, 1));
    m_rangeFor = &call;
    return m_range;
}

bool TCardContext::InRange(const TDirectiveCall& call)
{
    return call.Forced || CardInRange(ResolvedRange(call), m_card, m_deck.RangeLimit);
}

namespace {

// BASERANGE for the line: on, off, or in the automatic mode on for lines
// that call LABELRANGE.
bool BaseRangeFor(const TDeck& deck, const TDirectiveCall& call)
{
    if (deck.BaseRangeMode == kBaseRangeOn)
        return true;
    if (deck.BaseRangeMode != kBaseRangeAuto)
        return false;
    return call.Line ? call.Line->HasLabelRange : deck.LineHasLabelRange(call.LineIndex);
}

} // namespace

QString TCardContext::SequenceValue(const TDirectiveCall& call, int n)
{
    if (call.ParamsPrepared && n >= 1 && n <= int(call.Line->Sequences.size())) {
        const QStringList& values = call.Line->Sequences[size_t(n - 1)];
        if (!values.isEmpty())
            return ValueAtPosition(values, SequencePosition(ResolvedRange(call), m_card, BaseRangeFor(m_deck, call)));
    }
    return PickSeqValue(ResolvedRange(call), Param(call, n), m_card, BaseRangeFor(m_deck, call));
}

QString TCardContext::Value(const TDirectiveCall& call, int n)
{
    const QString value = SequenceValue(call, n);
    return HasBraces(value) ? m_deck.ExpandBraces(value, false) : value;
}

QString TCardContext::Prefix(const TDirectiveCall& call) const
{
    return m_deck.GetSourceLineNumber(call.LineIndex);
}

void TCardContext::Report(const TDirectiveCall& call, const QString& message)
{
    m_engine.Log().AddWithPrefix(message, Prefix(call));
}

double TCardContext::Evaluate(const QString& text)
{
    return EvalExpr(text, m_deck.SpecialCardNumber, m_deck.SpecialFrameNumber, m_deck.Counters, m_deck.Random);
}
