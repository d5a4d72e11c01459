// The sequence functions: AUTOLABEL, EVAL, EXPAND, GROUP, JOIN, JOINIF,
// LABELSTRING, LOOKUP, PRODUCT, SCHEMA and TRANSLATE. Sequences are "|"
// lists; where two combine element by element the shorter one repeats.
// Results that multiply (EXPAND, PRODUCT, EVAL) stop at kMaxSequenceElements
// elements or kMaxFunctionText characters with a message on the line.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "labels/ValueComparison.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"

#include <QHash>

#include <map>

namespace {

// An element whose braces never go is expanded this often.
constexpr int kMaxEvalRounds = 1001;

// A sequence argument of JOIN and JOINIF: an empty text is one empty
// element, a text without "|" one element exactly as written.
QStringList JoinElements(const QString& text)
{
    if (text.isEmpty() || !text.contains(u'|'))
        return {text};
    return Elements(text);
}

// Collects the elements of a result, refusing more than the bounds allow.
class TBoundedList {
public:
    bool Add(const QString& element)
    {
        // The 1 is for the bar that will follow the element in the joined text. The length is
        // raised before the check, so after a refusal the total no longer matches the list;
        // callers stop at the first false.
        m_length += element.size() + 1;
        if (m_list.size() >= kMaxSequenceElements || m_length > kMaxFunctionText)
            return false;
        m_list << element;
        return true;
    }
    const QStringList& List() const { return m_list; }

private:
    QStringList m_list;
    qint64 m_length = 0;
};

// Gives the failure text for both bounds, since callers can't tell which one was hit. Only the
// first 80 characters of the arguments are quoted, so an oversized call does not fill the message.
QString TooManyElements(TFunctionCall& call)
{
    return call.Fail(QStringLiteral("Too many elements for ") + call.Row.Name.toString()
                     + QStringLiteral(" (more than ") + QString::number(kMaxSequenceElements) + QStringLiteral(" or ")
                     + QString::number(kMaxFunctionText) + QStringLiteral(" characters): ") + call.ArgText.left(80));
}

// ---- JOINIF ----

// I compared with K as JOINIF compares: texts for "@" and "#"; otherwise as
// integers when K is one, as decimals when K is one (false when I is not),
// else as texts.
bool JoinIfHolds(TCompareOp op, const QString& i, const QString& k)
{
    if (!IsTextOnly(op)) {
        int ki = 0;
        if (ReadInt(k, ki)) {
            int ii = 0;
            return ReadInt(i, ii) && CompareOrdered(op, ii, ki);
        }
        double kd = 0;
        if (ReadNumber(k, kd)) {
            double id = 0;
            return ReadNumber(i, id) && CompareOrdered(op, id, kd);
        }
    }
    return TTextComparison(op, k).Holds(i);
}

// ---- GROUP ----

struct TGroupData {
    QString Element; // as first met, integers padded
    int Count = 0;
    // How many zeros the padding put in front, so that GroupFunction can cut them off again and
    // give the element as it was written.
    int Zeros = 0;
};

// Orders the groups and also decides what one group is: keys that differ only in case count as
// equal, so "a" joins the group that "A" opened.
struct TNoCaseLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

// ---- SCHEMA ----

struct TSchemaMarks {
    // How many values one body uses up; 0 means as many as the body has placeholders.
    int PerBody = 0;
    QString Separator = QStringLiteral("_");
    QString Opener = QStringLiteral("((");
    QString Closer = QStringLiteral("))");
};

// The smaller of the two counts, so an opener without its closer adds nothing: "((1)) ((" counts
// as 1.
int Placeholders(const QString& text, const TSchemaMarks& marks)
{
    return std::min(CountOccurrences(marks.Opener, text), CountOccurrences(marks.Closer, text));
}

// Every placeholder opener + k + closer replaced by value offset + k - 1,
// or by nothing when there is no such value or k is no integer.
QString FillSchema(QString text, const QStringList& values, qint64 offset, const TSchemaMarks& marks)
{
    for (;;) {
        const qsizetype open = text.indexOf(marks.Opener);
        if (open < 0)
            return text;
        const qsizetype inner = open + marks.Opener.size();
        const qsizetype close = text.indexOf(marks.Closer, inner);
        // An opener that is never closed ends the filling and stays in the text as it is.
        if (close < 0)
            return text;
        int k = 0;
        QString value;
        if (ReadInt(text.mid(inner, close - inner), k)) {
            // Placeholders count from 1, so with offset 2 the placeholder 1 takes values[2], the
            // third value. The sum is 64 bits wide, so a very large k falls outside the list
            // instead of overflowing.
            const qint64 at = offset + k - 1;
            if (at >= 0 && at < values.size())
                value = values[at];
        }
        text.replace(open, close + marks.Closer.size() - open, value);
    }
}

} // namespace

QString AutoLabelFunction(TFunctionCall& call)
{
    // Start and end are held in 64 bits so that the last step past an end near the int limit does
    // not overflow the counter.
    const qint64 start = IntOr(call.Arg(0), 1);
    const qint64 end = IntOr(call.Arg(1), 1);
    int step = IntOr(call.Arg(2), 1);
    // A step of 0 would never move the counter, so it counts as 1.
    if (step == 0)
        step = 1;
    QString separator = Unquote(call.Arg(3));
    if (separator.isEmpty())
        separator = kBar;
    const int padding = IntOr(call.Arg(4), 0);
    QStringList numbers;
    qint64 length = 0;
    // The sign of the step sets the direction: 10 to 1 by -3 gives 10|7|4|1, while 1 to 5 by -1
    // gives nothing. The bounds are checked inside the loop, so a huge range stops early instead
    // of being built first.
    for (qint64 n = start; step > 0 ? n <= end : n >= end; n += step) {
        const QString number = padding > 0 ? PadLeft(QString::number(n), padding, u'0') : QString::number(n);
        length += number.size() + separator.size();
        if (numbers.size() >= kMaxSequenceElements || length > kMaxFunctionText)
            return TooManyElements(call);
        numbers << number;
    }
    return numbers.join(separator);
}

QString EvalFunction(TFunctionCall& call)
{
    QString text = call.Arg(0);
    for (int round = 1;; ++round) {
        // The text is split again in each round, because bars that an expansion brought in make
        // new elements, and each of these is then expanded on its own.
        QStringList elements = Elements(text);
        for (QString& element : elements) {
            QString error;
            element = call.Run().ExpandBraces(element, true, &error);
            if (!error.isEmpty())
                return call.Fail(error);
        }
        text = elements.join(kBar);
        if (text.size() > kMaxFunctionText)
            return call.TooLong();
        // Going on while a brace is left lets an expansion yield braces that are expanded in turn.
        // When the rounds run out, the text is returned with its remaining braces and without a
        // message.
        if (!text.contains(u'{') || round >= kMaxEvalRounds)
            return text;
    }
}

QString ExpandFunction(TFunctionCall& call)
{
    QString result = call.Arg(0);
    int copies = 0;
    // A count that is no integer or is below 2, 0 included, leaves the sequence as it is.
    if (ReadInt(call.Arg(1), copies) && copies > 1) {
        // Both bounds are worked out before anything is copied. "A|B" three times is taken as (3 +
        // 1) * 3 = 12 characters, one bar to each copy, and 2 * 3 = 6 elements.
        if (qint64(result.size() + 1) * copies > kMaxFunctionText
            || qint64(CountItems(result)) * copies > kMaxSequenceElements)
            return TooManyElements(call);
        result = QStringList(copies, result).join(kBar);
    }
    if (call.Count() < 3)
        return result;
    const QStringList elements = Elements(result);
    const QStringList times = Elements(call.Arg(2));
    TBoundedList repeated;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // The counts repeat over the elements, and a count of 0 or below drops its element:
        // "A|B|C" with "2|0" gives A|A|C|C, as C takes the first count again.
        const int n = IntOr(Cyclic(times, i), 0);
        for (int k = 0; k < n; ++k)
            if (!repeated.Add(elements[i]))
                return TooManyElements(call);
    }
    return repeated.List().join(kBar);
}

QString GroupFunction(TFunctionCall& call)
{
    const QString function = call.Arg(1).trimmed().toUpper();
    if (!function.isEmpty() && function != QLatin1String("COUNT"))
        return call.Fail(QStringLiteral("Invalid parameter <") + call.Arg(1)
                         + QStringLiteral(">, only COUNT (or none) are accepted"));
    // Integers of up to 8 digits are padded so that they sort by value.
    std::map<QString, TGroupData, TNoCaseLess> groups;
    for (const QString& element : Elements(call.Arg(0))) {
        int ignored = 0;
        // Without the padding "10" would sort before "9" as text. It also puts "007" and "7" under
        // the one key 00000007; the first met sets Zeros, so "007|7" comes out as 007.
        const QString key = ReadInt(element, ignored) ? PadLeft(element, 8, u'0') : element;
        auto [entry, added] = groups.try_emplace(key);
        if (added) {
            entry->second.Element = key;
            entry->second.Zeros = int(key.size() - element.size());
        }
        ++entry->second.Count;
    }
    QStringList result;
    // The map hands out its groups in key order, not in the order they were met. A COUNT call
    // therefore lines up with a plain one: "b|A|a" gives A|b, and with COUNT 2|1.
    for (const auto& [key, data] : groups)
        result << (function.isEmpty() ? data.Element.mid(data.Zeros) : QString::number(data.Count));
    return result.join(kBar);
}

QString JoinFunction(TFunctionCall& call)
{
    if (call.Count() < 2)
        return call.ArgText;
    QStringList joined = JoinElements(call.Arg(0));
    // The arguments are joined from left to right, each onto the result so far, so the result is
    // as long as the longest argument: "A|B|C" and "1|2" give A1|B2|C1. An empty argument is one
    // empty element and adds nothing.
    for (int a = 1; a < call.Count(); ++a) {
        const QStringList next = JoinElements(call.Arg(a));
        const qsizetype n = std::max(joined.size(), next.size());
        TBoundedList combined;
        for (qsizetype i = 0; i < n; ++i)
            if (!combined.Add(Cyclic(joined, i) + Cyclic(next, i)))
                return TooManyElements(call);
        joined = combined.List();
    }
    return joined.join(kBar);
}

QString JoinIfFunction(TFunctionCall& call)
{
    QStringList sequence = JoinElements(call.Arg(0));
    const QStringList value1 = JoinElements(call.Arg(1));
    const QStringList conditions = JoinElements(call.Arg(2));
    const QStringList value2 = JoinElements(call.Arg(3));
    const QStringList ifTrue = JoinElements(call.Arg(4));
    const QStringList ifFalse = JoinElements(call.Arg(5));
    const QString flags = call.Arg(6).toUpper();
    const bool multi = flags.contains(u'M');
    const bool onlyTrue = flags.contains(u'N');
    // A single element is repeated to the longer of the two value lists, so that one text can be
    // tested against a whole list of pairs. A sequence of two or more keeps its own length.
    if (sequence.size() == 1)
        sequence = QStringList(std::max(value1.size(), value2.size()), sequence.front());

    TBoundedList kept;
    for (qsizetype g = 0; g < sequence.size(); ++g) {
        const QString& left = Cyclic(value1, g);
        QString element = sequence[g];
        bool yes = false;
        if (!multi) {
            yes = JoinIfHolds(OperatorOf(Cyclic(conditions, g)), left, Cyclic(value2, g));
            element += yes ? Cyclic(ifTrue, g) : Cyclic(ifFalse, g);
        } else {
            QString part;
            // With M the left value is tested against the whole of value2, and the conditions and
            // result texts run along with value2 instead of with the sequence. If only the second
            // of three tests holds, the texts y and n append nyn.
            for (qsizetype i = 0; i < value2.size(); ++i)
                part += JoinIfHolds(OperatorOf(Cyclic(conditions, i)), left, value2[i]) ? Cyclic(ifTrue, i)
                                                                                         : Cyclic(ifFalse, i);
            element += part;
            // With M and N together an element stays when anything was appended to it, be it from
            // ifTrue or ifFalse. Without M, N keeps the elements whose condition held.
            yes = !onlyTrue || !part.isEmpty();
        }
        if (onlyTrue && !yes)
            continue;
        if (!kept.Add(element))
            return TooManyElements(call);
    }
    return kept.List().join(kBar);
}

QString LabelStringFunction(TFunctionCall& call)
{
    int number = 0;
    // A missing number stays 0, which runs all elements together without a bar; one that is given
    // but is no integer is a syntax error.
    if (call.Count() >= 2 && !ReadInt(call.Arg(1), number))
        return call.SyntaxError();
    const QStringList elements = Elements(call.Arg(0));
    QString result;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        result += elements[i];
        // A bar goes after each full group but not after the last element: "A|B|C|D|E" with 2
        // gives AB|CD|E. The test on the remainder makes -2 group just as 2 does.
        if (number != 0 && (i + 1) % number == 0 && i + 1 < elements.size())
            result += u'|';
    }
    return result;
}

QString LookupFunction(TFunctionCall& call)
{
    const QStringList list = Elements(call.Arg(1).toUpper());
    QHash<QString, qsizetype> firstPlace;
    // Filled from the back so that the first of several equal entries overwrites the later ones.
    // Places count from 1, which leaves 0 for a value not found: "B|X" in "A|B|B" gives 2|0.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        firstPlace.insert(list[i], i + 1);
    QStringList places;
    for (const QString& value : Elements(call.Arg(0).toUpper()))
        places << QString::number(firstPlace.value(value, 0));
    return places.join(kBar);
}

QString ProductFunction(TFunctionCall& call)
{
    if (call.Count() < 2)
        return call.RunTogether();
    QStringList product = Elements(call.Arg(0));
    for (int a = 1; a < call.Count(); ++a) {
        const QStringList inner = Elements(call.Arg(a));
        // Each argument multiplies the product so far, and the last one varies fastest: "A|B" and
        // "1|2" give A1|A2|B1|B2. A fresh list per argument applies the bounds to each
        // intermediate product too.
        TBoundedList next;
        for (const QString& outer : product)
            for (const QString& element : inner)
                if (!next.Add(outer + element))
                    return TooManyElements(call);
        product = next.List();
    }
    return product.join(kBar);
}

QString SchemaFunction(TFunctionCall& call)
{
    const QStringList number = Elements(call.Arg(1));
    TSchemaMarks marks;
    marks.PerBody = IntOr(number.value(0), 0);
    const std::pair<int, QString*> fields[] = {{1, &marks.Separator}, {2, &marks.Opener}, {3, &marks.Closer}};
    // An entry that is left out or empty reads as an empty text here and keeps the default mark.
    for (const auto& [index, field] : fields)
        if (!number.value(index).isEmpty())
            *field = number.value(index);
    const QString& header = call.Arg(2);
    const QString& footer = call.Arg(3);
    QStringList bodies;
    for (int i = 4; i < call.Count(); ++i)
        bodies << call.Arg(i);
    const int d = Placeholders(header, marks);
    const int e = Placeholders(footer, marks);

    TBoundedList result;
    for (const QString& element : Elements(call.Arg(0))) {
        // The replacement works in place, so it is done on a copy; "a_b_c" becomes the three
        // values a, b and c.
        const QStringList values = Elements(QString(element).replace(marks.Separator, kBar));
        QString text = FillSchema(header, values, 0, marks);
        // The header is filled from the first value on, and the bodies start behind as many values
        // as it has placeholders.
        qint64 f = d;
        for (qsizetype n = 0; f < values.size() - d - e; ++n) {
            const QString& body = bodies[n % bodies.size()];
            text += FillSchema(body, values, f, marks);
            if (text.size() > kMaxFunctionText)
                return call.TooLong();
            // A body that takes no value would never reach the end.
            const int step = marks.PerBody != 0 ? marks.PerBody : Placeholders(body, marks);
            if (step <= 0)
                break;
            // With PerBody set, f moves by that number whatever the body used: 3 with a body of
            // two placeholders skips every third value.
            f += step;
        }
        text += FillSchema(footer, values, f, marks);
        if (!result.Add(text))
            return TooManyElements(call);
    }
    return result.List().join(kBar);
}

QString TranslateFunction(TFunctionCall& call)
{
    const auto unquoted = [&call](int i) { return IsQuoted(call.Arg(i)) ? Unquote(call.Arg(i)) : call.Arg(i); };
    const QStringList keys = Elements(unquoted(1).toUpper());
    const QStringList values = Elements(unquoted(2));
    QHash<QString, qsizetype> index;
    // Filled from the back, so the first of several equal keys wins.
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        index.insert(keys[i], i);
    QStringList translated;
    for (const QString& element : Elements(unquoted(0))) {
        const auto found = index.constFind(element.toUpper());
        // An element without a key becomes an empty one, so the result keeps the places of the
        // input. Values shorter than the keys repeat: with keys "A|B|C" and values "x|y", C gives
        // x.
        translated << (found == index.cend() ? QString() : Cyclic(values, *found));
    }
    return translated.join(kBar);
}
