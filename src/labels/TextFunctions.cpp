// The text functions: CASESTRING, CONCAT, CONCAT1, HTMLTOANSI, INDEX,
// LENGTH, REPEAT, REPLACE, STRINGLABEL, STRINGSUB, TOKENIZE, TOKENIZESEQ and
// TRIMSTRING. Sequences combine element by element, the shorter repeating.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "toolkit/Expression.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/SequenceOps.h"

#include <algorithm>

namespace {


// An arithmetic expression of the deck, to the nearest whole number.
qint64 RoundedExpression(TCardRun& run, const QString& text)
{
    // The run's counters and random source go into the calculation, so the same text can give a
    // different number at another point of the run.
    return RoundHalfEven(CalcExpression(text, run.Script().SpecialCardNumber, run.Script().SpecialFrameNumber, run.Counters,
                                        run.Random));
}

// Every occurrence of from replaced by to; false when the result would be
// too long. An empty search text replaces nothing.
bool ReplaceAll(QString& text, const QString& from, const QString& to, bool ignoreCase)
{
    if (from.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (to.size() > from.size()) {
        // The size is worked out before the text is touched: 10 characters with three "a" to
        // become "bcd" make 10 + 3 * 2 = 16. The count includes overlapping matches, so the
        // estimate can be too high but not too low. A replacement no longer than the search text
        // cannot grow the text and needs no check.
        const qint64 grown = qint64(text.size()) + qint64(text.count(from, cs)) * (to.size() - from.size());
        if (grown > kMaxFunctionText)
            return false;
    }
    text.replace(from, to, cs);
    return true;
}

} // namespace

QString CaseStringFunction(TFunctionCall& call)
{
    const QString flags = call.Arg(1).toUpper();
    const QString& text = call.Arg(0);
    // U wins over L and F, and L wins over F; without any of the three the text becomes upper
    // case.
    if (!flags.contains(u'U') && flags.contains(u'L'))
        return text.toLower();
    if (!flags.contains(u'U') && flags.contains(u'F'))
        return TitleCase(text);
    return text.toUpper();
}

QString ConcatFunction(TFunctionCall& call)
{
    // The element count is taken from the arguments as written.
    int m = 0;
    // Stays 0 when no argument was written with a bar. Bars that only appear in the evaluated
    // values then do not make a sequence, and with m set, items beyond m are left out.
    for (const auto& raw : call.RawArgs)
        if (raw.text.contains(u'|'))
            m = std::max(m, CountItems(raw.text));

    QStringList params;
    QStringList repeats;
    // The arguments come in pairs of a text and its repeat count; a last text without a count is
    // taken once.
    for (int i = 0; i < call.Count(); i += 2) {
        params << call.Arg(i);
        repeats << (i + 1 < call.Count() ? call.Arg(i + 1) : QStringLiteral("1"));
    }
    qint64 length = 0;
    if (m == 0) {
        QString result;
        for (qsizetype p = 0; p < params.size(); ++p) {
            QString piece;
            // The length runs over all pieces together, so many short pieces are refused just like
            // one long piece.
            if (!RepeatText(params[p], IntOr(repeats[p], 0), piece) || (length += piece.size()) > kMaxFunctionText)
                return call.TooLong();
            result += piece;
        }
        return result;
    }
    QStringList elements(m);
    for (qsizetype p = 0; p < params.size(); ++p) {
        const QStringList values = Elements(params[p]);
        const QStringList counts = Elements(repeats[p]);
        // Each pair appends to all m elements before the next pair is read, which keeps the pieces
        // in argument order: "A|B" twice and then "x" once give AAx|BBx. A count that is no
        // integer adds nothing to its element.
        for (int k = 0; k < m; ++k) {
            int r = 0;
            if (!ReadInt(Cyclic(counts, k), r))
                continue;
            QString piece;
            if (!RepeatText(Cyclic(values, k), r, piece) || (length += piece.size()) > kMaxFunctionText)
                return call.TooLong();
            elements[k] += piece;
        }
    }
    return elements.join(kBar);
}

QString Concat1Function(TFunctionCall& call)
{
    return call.RunTogether();
}

QString HtmlToAnsiFunction(TFunctionCall& call)
{
    return HtmlEntitiesToText(call.Arg(0));
}

QString IndexFunction(TFunctionCall& call)
{
    const QStringList subs = Elements(call.Arg(0));
    const QStringList texts = Elements(call.Arg(1));
    // One occurrence number serves all pairs; only the searched texts and the texts searched in
    // repeat.
    const int n = IntOr(call.Arg(2), 1);
    QStringList positions;
    const qsizetype count = std::max(subs.size(), texts.size());
    for (qsizetype i = 0; i < count; ++i)
        positions << QString::number(NthPos(Cyclic(subs, i), Cyclic(texts, i), n));
    return positions.join(kBar);
}

QString LengthFunction(TFunctionCall& call)
{
    QStringList lengths;
    // The size is in UTF-16 units, so a character outside the basic plane counts as 2.
    for (const QString& element : Elements(call.Arg(0)))
        lengths << QString::number(element.size());
    return lengths.join(kBar);
}

QString RepeatFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    const QStringList texts = Elements(call.Arg(0));
    const QStringList numbers = Elements(call.Arg(1));
    QStringList elements;
    qint64 length = 0;
    const qsizetype count = std::max(texts.size(), numbers.size());
    for (qsizetype i = 0; i < count; ++i) {
        int n = 0;
        QString piece;
        // Braces are expanded after the split, so a bar that comes out of them stays inside its
        // element. A count that is no integer leaves an empty element, which keeps the others in
        // their places.
        if (ReadInt(run.ExpandBraces(Cyclic(numbers, i), false), n)
            && (!RepeatText(run.ExpandBraces(Cyclic(texts, i), false), n, piece)
                || (length += piece.size()) > kMaxFunctionText))
            return call.TooLong();
        elements << piece;
    }
    return elements.join(kBar);
}

QString ReplaceFunction(TFunctionCall& call)
{
    const QStringList from = Elements(call.Arg(1));
    const QStringList to = Elements(call.Arg(2));
    QStringList flags{QStringLiteral("C")};
    bool elementMode = false;
    if (call.Count() > 3) {
        const QString upper = call.Arg(3).toUpper();
        elementMode = upper.contains(u'S');
        call.AsIs = upper.contains(u'Q');
        flags = Elements(upper);
    }
    const auto ignoreCase = [&](qsizetype i) { return Cyclic(flags, i).contains(u'I'); };

    if (!elementMode) {
        QString text = call.Arg(0);
        qsizetype n = std::max(from.size(), to.size());
        if (call.Count() > 3)
            n = std::max(n, flags.size());
        // The pairs work one after another on the same text, so a later pair also sees what an
        // earlier one wrote: "a" with "a|b" to "b|c" ends as c.
        for (qsizetype c = 0; c < n; ++c)
            if (!ReplaceAll(text, Cyclic(from, c), Cyclic(to, c), ignoreCase(c)))
                return call.TooLong();
        return text;
    }
    QStringList elements = Elements(call.Arg(0));
    qint64 length = 0;
    // Here element i meets pair i only: "a|a" with "a|b" to "x|y" gives x|a, as the second element
    // is searched for b alone.
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!ReplaceAll(elements[i], Cyclic(from, i), Cyclic(to, i), ignoreCase(i))
            || (length += elements[i].size()) > kMaxFunctionText)
            return call.TooLong();
    }
    return elements.join(kBar);
}

QString StringLabelFunction(TFunctionCall& call)
{
    // A length below 1 cuts single characters.
    return ChunkSeq(call.Arg(0), IntOr(call.Arg(1), 1));
}

QString StringSubFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    const QStringList texts = Elements(call.Arg(0));
    const QStringList starts = Elements(call.Arg(1));
    const QStringList lengths = call.Count() > 2 ? Elements(call.Arg(2)) : QStringList();
    QStringList elements;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& start = Cyclic(starts, i);
        // An empty start means the first character, and a result below 1 is raised to 1.
        const qint64 from = std::max<qint64>(1, start.isEmpty() ? 1 : RoundedExpression(run, start));
        const QString& length = Cyclic(lengths, i);
        const qint64 count = length.isEmpty() ? texts[i].size() : RoundedExpression(run, length);
        // A start behind the end or a length of 0 or below gives an empty element, not a missing
        // one. The length is capped at the text's size before it is narrowed: "ABCDE" from 4 for
        // 10 gives DE.
        elements << (from > texts[i].size() || count <= 0
                         ? QString()
                         : texts[i].mid(qsizetype(from - 1), qsizetype(std::min<qint64>(count, texts[i].size()))));
    }
    return elements.join(kBar);
}

namespace {

// TOKENIZE's number: a list of positions, or one number (1 when the text
// reads as none even braced).
struct TokenNumber {
    bool List = false;
    QString Positions;
    int N = 0;
};

TokenNumber ReadTokenNumber(TCardRun& run, const QString& text, bool emptyIsZero)
{
    TokenNumber number;
    // N stays 0 here, which TokenizeFunction turns into every item. TokenizeSeqFunction passes
    // false, so its empty number goes through the reading below, with 1 as the last resort.
    if (emptyIsZero && text.isEmpty())
        return number;
    if (text.contains(u'|')) {
        number.List = true;
        number.Positions = text;
        return number;
    }
    if (ReadInt(text, number.N))
        return number;
    if (!ReadInt(run.ExpandBraces(QLatin1Char('{') + text + QLatin1Char('}'), false), number.N))
        number.N = 1;
    return number;
}

QChar SeparatorOf(const QString& text)
{
    // Only the first character counts as the separator, and an empty text means the bar.
    return text.isEmpty() ? QChar(u'|') : text[0];
}

} // namespace

QString TokenizeFunction(TFunctionCall& call)
{
    QString text = call.Arg(0);
    if (IsQuoted(text))
        text = Unquote(text);
    const TokenNumber number = ReadTokenNumber(call.Run(), call.Arg(1).trimmed(), true);
    const QChar separator = SeparatorOf(Unquote(call.Arg(2).trimmed()));
    const QString def = Unquote(call.Arg(3).trimmed());
    // A list of positions is read without the default. A single number becomes a place counted
    // from 0: 3 becomes 2, 0 becomes -1 for every item, and -4 becomes -2 for the default.
    if (number.List)
        return TokensByNumbers(text, number.Positions, separator);
    // 0 gives every item; an index outside the items the default.
    return TokenAt(text, def, number.N == 0 ? -1 : number.N < 0 ? -2 : number.N - 1, separator);
}

QString TokenizeSeqFunction(TFunctionCall& call)
{
    const TokenNumber number = ReadTokenNumber(call.Run(), call.Arg(1), false);
    // Separator and default are used with their quotes here, unlike in TokenizeFunction.
    const QChar separator = SeparatorOf(call.Arg(2));
    const QString def = call.Arg(3).trimmed();
    if (number.List)
        return SeqTokensByNumbers(call.Arg(0), number.Positions, separator);
    // Item 0 and items an element lacks give the default.
    return SeqTokenAt(call.Arg(0), def, number.N >= 1 ? number.N - 1 : -2, separator);
}

QString TrimStringFunction(TFunctionCall& call)
{
    const QString flags = call.Arg(1).toUpper();
    QString text = call.Arg(0);
    static constexpr QStringView kBlankCode = u"\\32\\";
    if (flags.contains(u'L')) {
        // The start of the text loses all its blanks, but each bar only the one blank right behind
        // it: "  A|  B" becomes "A| B".
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == u' ')
            ++blanks;
        text.remove(0, blanks);
        text.replace(QStringLiteral("| "), kBar);
        // The written code goes after the plain blanks, so a blank that follows a leading code
        // stays.
        while (text.startsWith(kBlankCode))
            text.remove(0, kBlankCode.size());
        text.replace(QStringLiteral("|\\32\\"), kBar);
    }
    // Mirrors the L part at the end of the text and before the bars. The two flags work
    // independently, and without either the text is returned unchanged.
    if (flags.contains(u'R')) {
        while (text.endsWith(u' '))
            text.chop(1);
        text.replace(QStringLiteral(" |"), kBar);
        while (text.endsWith(kBlankCode))
            text.chop(kBlankCode.size());
        text.replace(QStringLiteral("\\32\\|"), kBar);
    }
    return text;
}
