/*
 * Evaluates the inline function calls in a line of text. EvalFunctions replaces one call after
 * another until no complete one is left, and CallFunction does a single replacement: it splits and
 * expands the arguments, checks their count, runs the row's handler and quotes the result. The
 * function's row decides how each of these steps is done. Failures are logged with the line's
 * prefix and clear the context's ok flag, while the text still receives a substitute result.
 */
#include "labels/InlineFunctions.h"

#include "deck/TDeck.h"
#include "shell/TLog.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"

#include <limits>

namespace {

TStringListD CommaList(const QString& text)
{
    TStringListD list;
    list.SetCommaText(text);
    return list;
}

// An argument expanded for the call; an expansion that failed says why on
// the call's line and clears the ok flag, as a failing function does.
QString ExpandedArgument(TFunctionCall& call, const QString& text, bool decode, bool force)
{
    QString error;
    const QString expanded = ExpandArgument(call.Run(), text, decode, force, &error);
    if (!error.isEmpty()) {
        call.Context.Log.AddWithPrefix(error, call.Context.LinePrefix);
        call.Context.Ok = false;
    }
    return expanded;
}

// Only Args is overwritten; RawArgs keeps the arguments as they stood before expansion.
void ExpandEach(TFunctionCall& call, bool decode, bool force)
{
    for (int i = 0; i < call.Args.Count(); ++i)
        call.Args.Put(i, ExpandedArgument(call, call.Args[i], decode, force));
}

// The arguments split and expanded before the count check.
void PrepareArguments(TFunctionCall& call)
{
    // These two modes build the list in their own way. Whole0 does not split at commas, so "a,b"
    // is one argument, and so is an empty text. Trimmed0 trims again after the expansion, which
    // can bring in new blanks.
    switch (call.Row.Expansion) {
    case TArgExpansion::Whole0:
        call.RawArgs.Clear();
        call.RawArgs.Add(call.ArgText);
        call.Args = call.RawArgs;
        ExpandEach(call, false, false);
        return;
    case TArgExpansion::Trimmed0:
        call.RawArgs = CommaList(call.ArgText.trimmed());
        call.Args = call.RawArgs;
        for (int i = 0; i < call.Args.Count(); ++i)
            call.Args.Put(i, ExpandedArgument(call, call.Args[i], false, false).trimmed());
        return;
    default:
        break;
    }
    call.RawArgs = CommaList(call.ArgText);
    call.Args = call.RawArgs;
    // AfterCheck falls to the default and stays unexpanded here; CallFunction expands it once the
    // count is accepted.
    switch (call.Row.Expansion) {
    case TArgExpansion::Each0: ExpandEach(call, false, false); break;
    case TArgExpansion::Each1: ExpandEach(call, true, false); break;
    case TArgExpansion::All1: ExpandEach(call, true, true); break;
    default: break;
    }
}

// CallFunction starts with AsIs false, and the handler has finished before this body runs, so a
// handler that sets AsIs overrides the quoting of its row.
QString Quoted(const TFunctionCall& call, const QString& result)
{
    if (call.AsIs)
        return result;
    switch (call.Row.Quoting) {
    case TResultQuoting::Quoted: return QuoteIfNeeded(result);
    case TResultQuoting::Always: return AddQuotes(result);
    case TResultQuoting::AsIs: break;
    }
    return result;
}

} // namespace

void TRunRecords::AddPdfModule(const TModulePDF& module)
{
    m_run.AddPdfModule(module);
}

void TScriptRecords::AddPdfModule(const TModulePDF& module)
{
    m_deck.EditScript(m_key).AddPdfModule(module);
}

void TScriptRecords::RecordResultName(const QString& name, const QString& line)
{
    m_deck.EditScript(m_key).LinkedNames.Record(name, line, std::numeric_limits<int>::max());
}

const TDeckScript& TFunctionCall::Script() const
{
    return Context.Run.Script();
}

// Unless forced, a text that the run cannot expand yet comes back unchanged and error is not
// touched, so the caller must pass in an empty one.
QString ExpandArgument(TCardRun& run, const QString& text, bool decode, bool force, QString* error)
{
    if (!force && !run.CanExpandNow(text))
        return text;
    return run.ExpandBraces(text, decode, error);
}

QString TFunctionCall::RunTogether() const
{
    QString joined;
    for (const auto& item : Args)
        joined += item.text;
    return joined;
}

// Commas gives four empty fields when split at the commas. RunTogether joins the arguments without
// a separator, so "a" and "b" give "ab".
QString TFunctionCall::FailureResult() const
{
    switch (Row.Failure) {
    case TFailureResult::Empty: return QString();
    case TFailureResult::Commas: return QStringLiteral(",,,");
    case TFailureResult::RunTogether: break;
    }
    return RunTogether();
}

// Returns the substitute result, so a handler can leave with it in one statement or, like
// GameIconsFunction, ignore it and go on with its next element.
QString TFunctionCall::Fail(const QString& message)
{
    Context.Log.AddWithPrefix(message, Context.LinePrefix);
    Context.Ok = false;
    return FailureResult();
}

QString TFunctionCall::SyntaxError()
{
    return Fail(FuncSyntaxMsg(Row.Syntax.toString()) + ArgText);
}

QString TFunctionCall::TooLong()
{
    return Fail(QStringLiteral("Function result too long: ") + Row.Name.toString() + QLatin1Char('(')
                + ArgText.left(80) + QLatin1Char(')'));
}

QString CallFunction(TLineContext& context, const QString& text, const FunctionCall& call)
{
    const TFunctionRow& row = FunctionRowOf(call.function);
    // The open position lies just after "(" and the close position just after ")". In "aINFO(S)b"
    // they are 6 and 8, which makes the argument text "S"; the name starts at 6 - 4 - 1 = 1, so
    // "a" and "b" survive around the result.
    TFunctionCall fc{context, row, text.mid(call.open, call.close - call.open - 1), {}, {}, false};
    PrepareArguments(fc);

    QString result;
    // Comes before the count check, so a row with a result for no arguments neither fails nor runs
    // its handler when called without them.
    if (fc.Count() == 0 && row.HasNoArgsResult) {
        result = row.NoArgsResult.toString();
    } else if (row.Checked() && !row.Accepts(fc.Count())) {
        result = fc.SyntaxError();
    } else {
        if (row.Expansion == TArgExpansion::AfterCheck)
            ExpandEach(fc, false, false);
        result = Quoted(fc, row.Handler(fc));
    }
    // The name is the matched entry, "(" included, before the parenthesis.
    const qsizetype nameStart = call.open - row.Name.size() - 1;
    return text.left(nameStart) + result + text.mid(call.close);
}

QString EvalFunctions(TLineContext& context, const QString& text)
{
    QString t = text;
    for (int calls = 0;; ++calls) {
        // The whole text is searched anew after each replacement, so a call that appears in a
        // result is evaluated as well.
        const FunctionCall call = FindFunctionCall(t);
        if (!call.IsComplete())
            return t;
        // The limits are tested only while another call is waiting, so a long text without calls
        // passes. When one is exceeded, the text is returned as far as it was evaluated.
        if (calls >= kMaxFunctionCalls || t.size() > kMaxFunctionText) {
            context.Log.AddWithPrefix(QStringLiteral("Inline functions do not end: ") + text.left(80),
                                      context.LinePrefix);
            context.Ok = false;
            return t;
        }
        t = CallFunction(context, t, call);
    }
}
