#include "engine/TCardContext.h"

#include "engine/THandlerTable.h"
#include "engine/TWorkLine.h"
#include "platform/PixelPool.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <limits>
#include <new>

void TCardSurface::Begin(int width, int height)
{
    End();
    // A picture still held for its file keeps the last card's memory: the
    // new card takes other memory from the pool rather than a copy of pixels
    // that its background covers anyway.
    if (m_image.width() != width || m_image.height() != height
        || m_image.format() != QImage::Format_ARGB32_Premultiplied || !m_image.isDetached()) {
        if (!m_pool)
            m_pool = TPixelPool::Make();
        m_image = QImage();
        m_image = m_pool->Picture(width, height);
    }
    // Qt gives a null picture when the memory is not there: the build stops
    // as on any failed allocation, rather than drawing into nothing.
    if (m_image.isNull() && width > 0 && height > 0)
        throw std::bad_alloc();
    m_painter.begin(&m_image);
}

void TCardSurface::End()
{
    EndLayer();
    if (m_painter.isActive())
        m_painter.end();
}

void TCardSurface::Release()
{
    End();
    m_image = QImage();
    m_pool.reset();
}

void TCardSurface::BeginLayer(int width, int height)
{
    EndLayer();
    if (m_layer.width() != width || m_layer.height() != height
        || m_layer.format() != QImage::Format_ARGB32_Premultiplied)
        m_layer = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_layer.isNull() && width > 0 && height > 0)
        throw std::bad_alloc();
    m_layerPainter.begin(&m_layer);
    m_onLayer = true;
}

void TCardSurface::EndLayer()
{
    if (m_layerPainter.isActive())
        m_layerPainter.end();
    m_onLayer = false;
}

TCardContext::TCardContext(const TCardServices& services, const TDeckScript& script, TCardRun& run,
                           TCardSurface& surface, int card)
    : m_services(services), m_script(script), m_run(run), m_surface(surface), m_card(card)
{
}

int TCardContext::ParamCount(const TDirectiveCall& call) const
{
    if (call.ParamsPrepared)
        return call.Line->Split.Count();
    if (call.Split)
        return call.Split->Count();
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
    if (call.ParamsPrepared)
        return call.Line->Split[n - 1];
    return call.Split ? (*call.Split)[n - 1] : m_split[n - 1];
}

namespace {

// The line's range is its first parameter, the range slot of every
// directive that draws; a line without one is tested by what it gives there.
constexpr int kRangeParam = 1;

} // namespace

int TCardContext::Position(const TDirectiveCall& call, TSlot slot) const
{
    const int position = SlotPosition(call.Id, slot);
    // A slot the directive lacks, or one its handler's row does not name,
    // is a fault of the handler: the test of the handler rows and every
    // debug build catch it.
    Q_ASSERT_X(position > 0 && DirectiveHandlers().Reads(call.Id, slot), "TCardContext::Position",
               qPrintable(KeywordRow(call.Id).Name.toString() + QLatin1Char(' ') + RoleName(slot.Role)
                          + QLatin1Char('#') + QString::number(slot.Index)));
    // Beyond every parameter: the line never gives it.
    return position > 0 ? position : std::numeric_limits<int>::max();
}

QString TCardContext::ResolvedRange(const TDirectiveCall& call)
{
    if (m_rangeFor == &call)
        return m_range;
    if (call.ParamsPrepared && !call.Line->RangeNeedsResolving && m_run.RangeOffset == 0)
        m_range = call.Line->Range;
    else
        m_range = m_run.ResolveRange(Param(call, kRangeParam));
    m_rangeFor = &call;
    return m_range;
}

void TCardContext::SetLineRange(const TDirectiveCall& call, const QString& range)
{
    m_range = range;
    m_rangeFor = &call;
}

bool TCardContext::InRange(const TDirectiveCall& call)
{
    return call.Forced || CardInRange(ResolvedRange(call), m_card, m_run.RangeLimit);
}

namespace {

// BASERANGE for the line: on, off, or in the automatic mode on for lines
// that call LABELRANGE.
bool BaseRangeFor(const TCardRun& run, const TDirectiveCall& call)
{
    if (run.BaseRangeMode == kBaseRangeOn)
        return true;
    if (run.BaseRangeMode != kBaseRangeAuto)
        return false;
    return call.Line ? call.Line->HasLabelRange : run.Script().LineHasLabelRange(call.LineIndex);
}

} // namespace

QString TCardContext::SequenceValue(const TDirectiveCall& call, int n)
{
    if (call.ParamsPrepared && n >= 1 && n <= int(call.Line->Sequences.size())) {
        const TPreparedPick& pick = call.Line->Sequences[size_t(n - 1)];
        return pick.Sequence() ? pick.At(SequencePosition(ResolvedRange(call), m_card, BaseRangeFor(m_run, call)))
                               : pick.At(0);
    }
    return Pick(call, Param(call, n));
}

QString TCardContext::Pick(const TDirectiveCall& call, const QString& text)
{
    if (!text.contains(u'|'))
        return text;
    return PickSeqValueAt(text, SequencePosition(ResolvedRange(call), m_card, BaseRangeFor(m_run, call)));
}

QString TCardContext::Value(const TDirectiveCall& call, int n, TValueOrder order)
{
    switch (order) {
    case TValueOrder::WholeBracesThenPick: {
        const QString raw = Param(call, n);
        return IsBraced(raw) ? Pick(call, m_run.ExpandBraces(raw, false)) : SequenceValue(call, n);
    }
    case TValueOrder::BracesThenPick: {
        const QString raw = Param(call, n);
        return HasBraces(raw) ? Pick(call, m_run.ExpandBraces(raw, false)) : SequenceValue(call, n);
    }
    case TValueOrder::PickThenBraces:
        break;
    }
    const QString value = SequenceValue(call, n);
    return HasBraces(value) ? m_run.ExpandBraces(value, false) : value;
}

QString TCardContext::Prefix(const TDirectiveCall& call) const
{
    return m_script.GetSourceLineNumber(call.LineIndex);
}

void TCardContext::Report(const TDirectiveCall& call, const QString& message)
{
    Log().AddWithPrefix(message, Prefix(call));
}

double TCardContext::Evaluate(const QString& text)
{
    return EvalExpr(text, m_script.SpecialCardNumber, m_script.SpecialFrameNumber, m_run.Counters, m_run.Random);
}

int TCardContext::SourceLine(const TDirectiveCall& call) const
{
    return m_script.GetSourceLineNumber(call.LineIndex).toInt();
}
