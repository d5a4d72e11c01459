#include "frames/functions/FrameFunctions.h"

#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

namespace {

// Where a call of one function stands in the value (0-based): its name,
// the first character of its parameters and its closing parenthesis.
struct TCallSpan {
    qsizetype Start = -1;
    qsizetype Params = 0;
    qsizetype End = 0;
};

// The next call of the function: the call ends at the parenthesis that
// closes the first "(" of the whole value. When that one closes before the
// call begins (an earlier pair of parentheses), the call's own parenthesis
// ends it, so the call is replaced and never found again.
TCallSpan FindCall(const QString& value, QStringView name)
{
    TCallSpan span;
    const QString upper = value.toUpper();
    const QString callText = name.toString() + QLatin1Char('(');
    const qsizetype start = upper.indexOf(callText);
    const int end = MatchingParenPos(upper);
    if (start < 0 || end == 0)
        return span;
    span.Start = start;
    span.Params = start + callText.size();
    span.End = end - 1;
    if (span.End < span.Params) {
        const int own = MatchingParenPos(upper.mid(span.Params - 1));
        if (own == 0)
            return TCallSpan{};
        span.End = span.Params - 1 + own - 1;
    }
    return span;
}

// The letters of a row without the "/" the message writes between them.
QString FlagLetters(const TFrameFunctionRow& row)
{
    return row.Letters.toString().remove(QLatin1Char('/'));
}

// One call evaluated: its replacement text, or the parameters run together
// when it fails.
QString EvaluateCall(TFrameFunctionHost& host, const TFrameFunctionRow& row, const QString& labelName,
                     const QString& value, const QStringList& params)
{
    const QString runTogether = StripCRLF(params.join(QString()));
    if (!row.Accepts(int(params.size()))) {
        // A value with wildcards stands for frames yet to come: no message.
        if (value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?')))
            host.Fail();
        else
            host.Report(FuncSyntaxMsg(row.Hint.toString()) + value);
        return runTogether;
    }
    TFrameFunctionCall call{host, row, labelName, Unbracket(labelName).toUpper(), params, QString(), QString(), value};
    if (row.FlagsParam > 0 && row.FlagsParam <= params.size()) {
        call.Flags = params[row.FlagsParam - 1].toUpper();
        if (!IsValidFlags(call.Flags, FlagLetters(row), row.FlagsBar)) {
            host.Report(FrameFunctionFlagsMessage(row, call.Flags));
            if (row.OnBadFlags == TBadFlags::Stop)
                return runTogether;
            if (row.OnBadFlags == TBadFlags::SetAside)
                call.Flags.clear();
        }
    }
    if (!row.Handler(call))
        return runTogether;
    const QString bare = Unbracket(labelName);
    if (row.SlashReplaces && bare.contains(QLatin1Char('/'))) {
        const QString plain = QString(bare).remove(QLatin1Char('/'));
        host.DeleteFrames(plain);
        host.RenameFrames(bare, plain);
    }
    return call.Result;
}

} // namespace

void TFrameFunctionCall::SetCompanion(const QString& value)
{
    const QString label = CompanionLabelName(Row, LabelName);
    if (!label.isEmpty())
        Host.SetLabelValue(label, value);
}

QStringList TFrameFunctionCall::EvalRef(const QString& reference)
{
    return Host.Frames().Evaluate(Unangle(reference), false, Host.FrameContext());
}

QString TFrameFunctionCall::PlainName() const
{
    return Unbracket(LabelName);
}

void TFrameFunctionCall::Define(const QString& name, const QString& coords, const QString& group)
{
    Host.DefineFrame(QLatin1Char('<') + name + QLatin1Char('>'), coords, true, group);
}

QString TFrameFunctionCall::RunTogether() const
{
    return StripCRLF(Params.join(QString()));
}

QString CompanionLabelName(const TFrameFunctionRow& row, const QString& labelName)
{
    if (row.Companion.isEmpty())
        return QString();
    return QLatin1Char('[') + Unbracket(labelName).toUpper() + row.Companion.toString() + QLatin1Char(']');
}

QString FrameFunctionFlagsMessage(const TFrameFunctionRow& row, const QString& flags)
{
    return QStringLiteral("Invalid ") + row.Name.toString() + QStringLiteral(" flags <") + flags
           + QStringLiteral(">, only ") + row.Letters.toString() + QStringLiteral(" are accepted");
}

QString EvalFrameFunctions(TFrameFunctionHost& host, const QString& labelName, const QString& value,
                           std::span<const TFrameFunctionRow> table, int maxCalls)
{
    QString result = value;
    int calls = 0;
    for (const TFrameFunctionRow& row : table) {
        for (;;) {
            const TCallSpan span = FindCall(result, row.Name);
            if (span.Start < 0)
                break;
            // A grid over a frame reference that opens the value is left for
            // the frame references.
            if (row.KeepsAngleStart && span.Start == 0 && span.Params < result.size()
                && result[span.Params] == QLatin1Char('<') && result.contains(QLatin1Char('>')))
                break;
            if (++calls > maxCalls) {
                host.Report(QStringLiteral("More than ") + QString::number(maxCalls)
                            + QStringLiteral(" frame function calls in one value"));
                return result;
            }
            TStringListD params;
            params.SetCommaText(result.mid(span.Params, span.End - span.Params));
            const QString replacement = EvaluateCall(host, row, labelName, result, params.ToStringList());
            result = result.left(span.Start) + QuoteIfNeeded(replacement) + result.mid(span.End + 1);
        }
    }
    return result;
}
