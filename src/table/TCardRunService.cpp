/*
 * Answers what the table asks of a script (values, frames, tags, counters, folders, dice) from the
 * deck's own run, held by reference and not copied, so counters and random draws are shared with
 * whatever else uses that run. ResetCounterValues leaves its change in the run. MeasureFrame and
 * UndefinedCounters change the run only while they work and put back what they switched before
 * returning.
 */
#include "table/TCardRunService.h"

#include "deck/TCardRun.h"
#include "table/TableServices.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"

#include <QFileInfo>

// Handed out by reference, so each draw a caller makes moves the run's own sequence on.
TRandom& TCardRunService::Random()
{
    return m_run.Random;
}

double TCardRunService::Evaluate(const QString& expression)
{
    const TDeckScript& script = m_run.Script();
    return EvalExpr(expression, script.SpecialCardNumber, script.SpecialFrameNumber, m_run.Counters, m_run.Random);
}

QString TCardRunService::ExpandBraces(const QString& text)
{
    return m_run.ExpandBraces(text, false);
}

QString TCardRunService::Folder() const
{
    return m_run.Folder();
}

// A script with a file name gives that file's folder, made absolute; one without a name falls back
// on the folder stored in the script.
QString TCardRunService::ScriptFolder() const
{
    const TDeckScript& script = m_run.Script();
    return script.FileName.isEmpty() ? script.Folder : QFileInfo(script.FileName).absolutePath();
}

QSize TCardRunService::CardPixels() const
{
    return QSize(m_run.Script().CardWidthPx, m_run.Script().CardHeightPx);
}

QString TCardRunService::DisplayRange(const QString& name) const
{
    return m_run.Script().FindDisplayRange(name);
}

QStringList TCardRunService::FrameList(const QString& reference)
{
    return m_run.EvalFrameRef(reference);
}

// Takes exactly four items, x, y, width and height. Another count, or an area without a positive
// size, gives nothing, and that is decided before the run is touched.
std::optional<TFrameMeasure> TCardRunService::MeasureFrame(const QStringList& items, bool canvas)
{
    const TDeckScript& script = m_run.Script();
    TFrameMeasure frame;
    frame.AreaWidth = canvas ? script.CanvasWidth : script.CardWidth;
    frame.AreaHeight = canvas ? script.CanvasHeight : script.CardHeight;
    if (items.size() != 4 || frame.AreaWidth <= 0 || frame.AreaHeight <= 0)
        return std::nullopt;
    // Percentages of the frame measure the card, or the canvas.
    const int target = m_run.TargetBitmap;
    m_run.TargetBitmap = canvas ? 1 : 0;
    frame.X = UnitToCm(script.Unit, m_run.ParseX(items[0]));
    frame.Width = UnitToCm(script.Unit, m_run.ParseX(items[2]));
    frame.Y = UnitToCm(script.Unit, m_run.ParseY(items[1]));
    frame.Height = UnitToCm(script.Unit, m_run.ParseY(items[3]));
    // The run is borrowed, so later measures must find the target they had before this call.
    m_run.TargetBitmap = target;
    return frame;
}

double TCardRunService::CardTag(int card, const QString& tag) const
{
    return m_run.CardTag(card, tag);
}

QStringList TCardRunService::TagNames() const
{
    QStringList names;
    for (int t = 0; t < m_run.TagCount(); ++t)
        names.append(m_run.TagName(t));
    return names;
}

QStringList TCardRunService::MetConditions(const QStringList& cards) const
{
    return m_run.EvalTagConditions(cards);
}

// Only the integer counters go to 0; the real ones keep their values, and the Used and Initialized
// marks stay.
void TCardRunService::ResetCounterValues()
{
    for (TarCounter& counter : m_run.Counters.IntCounters)
        counter.Value = 0;
}

// The handler is a hook that may not be set; the first test keeps an empty one from being called,
// and the result is then false.
bool TCardRunService::RunCounter(const QString& parameters)
{
    return TableServices().RunDirective && TableServices().RunDirective(m_run, Cmd::COUNTER, parameters);
}

TSimDeckData TCardRunService::SimulationData() const
{
    return SimDeckData(m_run, m_run.Script().CardCount);
}

// Braces make the item an expression for the run: "A+1" is expanded as "{A+1}".
QString TCardRunService::EvaluateDice(const QString& item)
{
    return m_run.ExpandBraces(QLatin1Char('{') + item + QLatin1Char('}'), false);
}

QStringList TCardRunService::UndefinedCounters(const QStringList& items)
{
    // The items are read once on the run's own counters, the marks of what
    // they read cleared first; then everything goes back as it was.
    const TarCounters counters = m_run.Counters;
    // Reading an item may draw random numbers, so the generator is saved along with the counters;
    // asking this question must not alter later rolls.
    const TRandom random = m_run.Random;
    for (TarCounter& counter : m_run.Counters.IntCounters)
        counter.Used = false;
    for (TarCountfl& counter : m_run.Counters.RealCounters)
        counter.Used = false;
    for (const QString& item : items)
        EvaluateDice(item);
    QStringList undefined;
    for (size_t k = 0; k < m_run.Counters.IntCounters.size(); ++k) {
        const TarCounter& counter = m_run.Counters.IntCounters[k];
        // Integer counters are named by one letter from their index: k = 2 gives "C". Dice are not
        // reported.
        if (counter.Used && !counter.Initialized && !counter.IsDice)
            undefined.append(QChar(u'A' + int(k)));
    }
    for (size_t k = 0; k < m_run.Counters.RealCounters.size(); ++k) {
        const TarCountfl& counter = m_run.Counters.RealCounters[k];
        // Real counters double the letter, so k = 2 gives "CC" and cannot be confused with integer
        // counter "C".
        if (counter.Used && !counter.Initialized)
            undefined.append(QString(2, QChar(u'A' + int(k))));
    }
    m_run.Counters = counters;
    m_run.Random = random;
    return undefined;
}
