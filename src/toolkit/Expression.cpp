/*
 * Evaluates arithmetic by rewriting its text: Calc replaces groups, placeholders, variables,
 * counters and finally operators by number texts until one number is left. That order matters,
 * because each step relies on what the earlier ones have removed. Values go back into the text
 * through ExpressionNumberText or an equally plain form, since the "E" of an exponent would be
 * read as a counter. The TarCounters passed in are shared and are advanced by reading them, so
 * evaluating a text twice can give two results. Depth and total length are limited, and exceeding
 * either throws Failure.
 */
#include "toolkit/Expression.h"

#include "toolkit/ExpressionEvaluation.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isOperandChar(QChar c)
{
    // A to J name the ten counters, so a letter next to digits belongs to the same operand and is
    // worked out by Operand.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'.' || u == u'%' || (u >= u'A' && u <= u'J')
        || (u >= u'a' && u <= u'j');
}

bool isOperatorChar(QChar c)
{
    return QStringView(u"+-*/^#").contains(c) || c == kPound;
}

bool hasLetter(const QString& s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetter(); });
}

// "1.5E20" becomes "150000000000000000000" and "-1.25E-7" "-0.000000125":
// the same digits with the point moved.
QString withoutExponent(const QString& s)
{
    // An exponent must not stay in the text, where "E" is the letter of a counter.
    const qsizetype e = s.indexOf(u'E');
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    const qint64 exponent = s.mid(e + 1).toLongLong();
    // The sign is set aside so that padding zeros go between it and the digits.
    const bool negative = mantissa.startsWith(u'-');
    if (negative)
        mantissa.remove(0, 1);
    qsizetype dot = mantissa.indexOf(u'.');
    QString digits = mantissa;
    if (dot >= 0)
        digits.remove(dot, 1);
    else
        dot = mantissa.size();
    // For "1.5E20" the digits are "15" and point is 1 + 20 = 21, so 19 zeros follow. For "1.25E-7"
    // point is 1 - 7 = -6, so six zeros stand between "0." and "125".
    const qint64 point = dot + exponent; // digits before the decimal point
    QString out;
    if (point <= 0)
        out = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        out = digits + QString(point - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(point) + QLatin1Char('.') + digits.mid(point);
    return negative ? QLatin1Char('-') + out : out;
}

// "/" and "-" write a result whose standard form is a tiny exponent form
// with eight decimals.
QString eightDecimalsIfTiny(double x)
{
    // What lies beyond the eighth decimal is rounded away: 1.2E-7 gives "0.00000012", and 1E-9
    // leaves only zeros.
    if (std::isfinite(x) && FloatToStr(x).contains(QLatin1String("E-")))
        return QString::number(x, 'f', 8);
    return ExpressionNumberText(x);
}

int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// After a counter advanced: at or past its limit it starts again.
void advance(TarCounter& c, qint64 value)
{
    // The sign of Step tells from which side the limit is approached. With Step 1, Limit 5 and
    // ResetValue 1 a counter reads 1, 2, 3, 4 and then 1 again, as the limit itself is replaced.
    // The wide value is compared before it is cut to int, so an overflow cannot slip past the
    // limit.
    const bool reached = c.Step >= 0 ? value >= c.Limit : value <= c.Limit;
    c.Value = reached ? c.ResetValue : clampToInt(value);
}

void advance(TarCountfl& c, double value)
{
    const bool reached = c.Step >= 0 ? value >= c.Limit : value <= c.Limit;
    c.Value = reached ? c.ResetValue : value;
}

template <class Counter>
void markUsed(Counter& c, const QString& given)
{
    c.Used = true;
    if (c.FirstUse.isEmpty())
        c.FirstUse = given;
}

} // namespace

QString ExpressionNumberText(double x)
{
    // Infinity and NaN have no digits to put back into the text, so they count as 0.
    if (!std::isfinite(x))
        return QStringLiteral("0");
    return withoutExponent(FloatToStr(x));
}

// Holds one level of Calc for as long as it lives, and gives it back also when an exception leaves
// Calc. A copy would give the same level back twice, hence no copying.
class ExpressionEvaluation::DepthGuard {
public:
    explicit DepthGuard(ExpressionEvaluation& e) : m_e(e)
    {
        if (++m_e.m_depth > kMaxExpressionDepth) {
            // The destructor does not run for an object whose constructor throws, so the level is
            // given back here.
            --m_e.m_depth;
            throw Failure{QStringLiteral("Expression nested too deeply")};
        }
    }
    ~DepthGuard() { --m_e.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    ExpressionEvaluation& m_e;
};

QString ExpressionEvaluation::Abbreviated(const QString& text)
{
    constexpr qsizetype kShown = 80;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

void ExpressionEvaluation::Spend(qint64 chars)
{
    // Charges at least one unit, so rewriting an empty text still uses up the budget and a loop
    // that spends cannot run on without end.
    m_budget -= std::max<qint64>(chars, 1);
    if (m_budget < 0)
        throw Failure{QStringLiteral("Expression too long")};
}

QString ExpressionNestingRefusal(const QString& line)
{
    // Counts without evaluating, so a line can be refused beforehand. Parentheses count only
    // within braces, where they add to the depth, and those left open are forgotten once the
    // outermost brace closes.
    int braces = 0;
    int parentheses = 0; // inside braces
    for (const QChar c : line) {
        switch (c.unicode()) {
        case u'{': ++braces; break;
        case u'}':
            if (braces > 0 && --braces == 0)
                parentheses = 0;
            break;
        case u'(':
            if (braces > 0)
                ++parentheses;
            break;
        case u')':
            if (parentheses > 0)
                --parentheses;
            break;
        // Other characters leave the depth unchanged, so the test below is skipped for them.
        default: continue;
        }
        if (braces + parentheses > kMaxExpressionDepth)
            return QStringLiteral("Expression nested too deeply in <") + ExpressionEvaluation::Abbreviated(line)
                + QLatin1Char('>');
    }
    return QString();
}

double ExpressionEvaluation::Operand(const QString& text)
{
    // A missing operand counts as 0, which is what lets "+5" work as 0 + 5.
    if (text.isEmpty())
        return 0;
    double v = 0;
    // Letters are counters, so only a plain number is read directly.
    if (!hasLetter(text) && TryDotStrToFloat(text, v))
        return v;
    // The operand runs through the full evaluation, so a counter letter in it is read and advanced
    // here.
    return Calc(text);
}

double ExpressionEvaluation::Eval(const QString& text)
{
    QString s = text;
    // Calc knows only parentheses, so braces become parentheses before it starts.
    s.replace(u'{', u'(').replace(u'}', u')');
    return Calc(s);
}

double ExpressionEvaluation::Calc(const QString& text)
{
    DepthGuard guard(*this);
    QString s = text;
    s.remove(u' ');
    Spend(s.size());

    // Groups in parentheses, the last top-level one first, each on its own;
    // a parenthesis without its partner is dropped.
    for (;;) {
        // Taking the last group first also fixes the order of the counters: in "(A)+(A)" the
        // right-hand group reads the counter before the left one. In "2*(3+(4-1))" the group spans
        // 3 to 11; the nested Calc returns 6, and "2*6" remains.
        const GroupPosition g = FindLastTopLevelGroup(s);
        if (g.opening > 0 && g.closing > 0) {
            const double v = Calc(s.mid(g.opening, g.closing - g.opening - 1));
            s = s.left(g.opening - 1) + ExpressionNumberText(v) + s.mid(g.closing);
        } else if (g.opening > 0) {
            // Takes out every "(" at once; any ")" left over goes in the next round. "(1+2)*(3" is
            // therefore worked out as "1+2*3", which is 7.
            s.remove(u'(');
        } else if (g.closing > 0) {
            s.remove(u')');
        } else {
            break;
        }
        Spend(s.size());
    }

    // Both placeholders are matched as written, so they are replaced before the upper-casing,
    // after which a lower-case one would no longer be found.
    if (!m_cardChar.isNull())
        s.replace(m_cardChar, QString::number(m_counters.CardNumber));
    if (!m_frameChar.isNull())
        s.replace(m_frameChar, QString::number(m_counters.FrameNumber));
    s = UpperAscii(s);

    // Most texts are plain arithmetic by now: no variable, no counter.
    const bool letters = std::any_of(s.cbegin(), s.cend(), [](QChar ch) { return ch >= u'A' && ch <= u'Z'; });
    if (letters) {
        // Variables go first: names such as "TB" or "IH" contain counter letters, which
        // ApplyCounters would otherwise take for itself.
        s = ApplyVariables(s);
        // Passes the text as Calc received it, so that FirstUse records the expression and not a
        // half-rewritten form.
        s = ApplyCounters(s, text);
    }
    s = ApplyOperators(s);
    double result = 0;
    // Whatever has not been reduced to a number counts as 0.
    return TryDotStrToFloat(s, result) ? result : 0;
}

QString ExpressionEvaluation::ApplyVariables(QString s) const
{
    const TarCounters& c = m_counters;
    const struct {
        const char* name;
        double value;
    } variables[] = {
        {"TL", c.TextLimitLeft / 1000.0}, {"TR", c.TextLimitRight / 1000.0}, {"TT", c.TextLimitTop / 1000.0},
        {"TB", c.TextLimitBottom / 1000.0}, {"IW", double(c.ImageWidth)},    {"IH", double(c.ImageHeight)},
        {"PL", c.LimitLeft / 1000.0},     {"PR", c.LimitRight / 1000.0},    {"PT", c.LimitTop / 1000.0},
        {"PB", c.LimitBottom / 1000.0},   {"TF", c.TextFit},                {"TO", c.TextOther},
    };
    // The values put in hold no letters, so none can be taken for a later name. A negative value
    // may follow a minus: "5--3" is read as 5 minus -3 and gives 8.
    for (const auto& v : variables) {
        const QLatin1String name(v.name);
        if (s.contains(name))
            s.replace(name, ExpressionNumberText(v.value));
    }
    return s;
}

QString ExpressionEvaluation::ApplyCounters(QString s, const QString& given)
{
    for (int k = 0; k < 10; ++k) {
        const QChar letter(u'A' + k);

        // The real counter, written as the letter twice.
        const QString pair(2, letter);
        // Pairs are handled before single letters, since "AA" would otherwise be read as the
        // integer counter twice.
        qsizetype from = 0;
        for (qsizetype pos; (pos = s.indexOf(pair, from)) >= 0;) {
            const LeftOperand l = SplitLeftOperand(s.left(pos), m_counters, true);
            const RightOperand r = SplitRightOperand(s.mid(pos + 2), m_counters, true);
            // Both operands are worked out before the counter's value is used, because a letter in
            // them may advance this same counter.
            const int before = RoundHalfEvenInt(Operand(l.operand));
            const int after = RoundHalfEvenInt(Operand(r.operand));
            TarCountfl& counter = m_counters.RealCounters[size_t(k)];
            counter.Value += before;
            const QString value = ExpressionNumberText(counter.Value);
            s = l.prefix + value + r.suffix;
            from = l.prefix.size() + value.size();
            // The number after the letters shifts only later readings: the value already written
            // stays, and the sum with Step is what the counter continues from.
            advance(counter, counter.Value + after + counter.Step);
            markUsed(counter, given);
            Spend(s.size());
        }

        // The integer counter: read and advanced, or rolled when it is a die.
        from = 0;
        for (qsizetype pos; (pos = s.indexOf(letter, from)) >= 0;) {
            TarCounter& counter = m_counters.IntCounters[size_t(k)];
            const bool dice = counter.IsDice;
            // A die takes its neighbouring operands even when NoAdjacentOperands is set; that
            // switch concerns counters alone.
            const LeftOperand l = SplitLeftOperand(s.left(pos), m_counters, !dice);
            const RightOperand r = SplitRightOperand(s.mid(pos + 1), m_counters, !dice);
            int before = RoundHalfEvenInt(Operand(l.operand));
            int after = RoundHalfEvenInt(Operand(r.operand));
            QString value;
            if (dice) {
                // An operand of 0 and a missing one look alike here, and both take the counter's
                // default.
                if (before == 0)
                    before = counter.DefaultBefore;
                if (after == 0)
                    after = counter.DefaultAfter;
                value = Roll(k, before, after);
                // A roll moves the counter on as well, by Step alone; the operands went into the
                // roll.
                advance(counter, qint64(counter.Value) + counter.Step);
            } else {
                // With Value 5 and Step 1, "2A3" adds 2, writes "7" and moves on to 7 + 3 + 1 =
                // 11, unless the limit resets it. The sums are made in 64 bits and then clamped,
                // so they do not wrap.
                counter.Value = clampToInt(qint64(counter.Value) + before);
                value = QString::number(counter.Value);
                advance(counter, qint64(counter.Value) + after + counter.Step);
            }
            // The search goes on after the value, so a die whose faces hold
            // its own letter cannot roll forever.
            s = l.prefix + value + r.suffix;
            from = l.prefix.size() + value.size();
            markUsed(counter, given);
            Spend(s.size());
        }
    }
    return s;
}

QString ExpressionEvaluation::ApplyOperators(QString s)
{
    // Replaces one operator and its two operands by their value and returns the new text. The
    // prefix is passed by reference because the minus step may have to remove a sign from it.
    const auto apply = [&](qsizetype op, auto&& compute) {
        const LeftOperand l = SplitLeftOperand(s.left(op), m_counters, false);
        const RightOperand r = SplitRightOperand(s.mid(op + 1), m_counters, false);
        const double a = Operand(l.operand);
        const double b = Operand(r.operand);
        QString prefix = l.prefix;
        const QString value = compute(a, b, prefix);
        QString next = prefix + value + r.suffix;
        Spend(next.size());
        return next;
    };

    // Powers, left to right: 2^3^2 is 64.
    for (qsizetype op; (op = s.indexOf(u'^')) >= 0;) {
        s = apply(op, [](double a, double b, QString&) { return ExpressionNumberText(std::pow(a, b)); });
    }

    // The four operators rank alike and the leftmost goes first, so "8/4*2" is 4. In "5-2*3" the
    // minus moves into the operand and leaves a plus, giving "5+-6" and then -1.
    for (;;) {
        const auto it = std::find_if(s.cbegin(), s.cend(), [](QChar c) {
            return c == u'*' || c == u'/' || c == u'#' || c == kPound;
        });
        if (it == s.cend())
            break;
        const qsizetype op = it - s.cbegin();
        const QChar o = *it;
        s = apply(op, [o](double a, double b, QString&) {
            if (o == u'*')
                return ExpressionNumberText(a * b);
            // A divisor of 0 is replaced by 1, so "7/0" gives 7.
            if (o == u'/')
                return eightDecimalsIfTiny(a / (b == 0 ? 1 : b));
            // The remainder takes the sign of the left operand: "7#3" is 1 and "-7#3" is -1. With
            // 0 on the right the left operand comes back unchanged.
            if (o == u'#')
                return ExpressionNumberText(b == 0 ? a : std::fmod(a, b));
            // Whole-number division: both operands are rounded first and the quotient drops its
            // fraction, so 7 by 2 gives 3.
            const qint64 x = RoundHalfEven(a);
            qint64 y = RoundHalfEven(b);
            if (y == 0)
                y = 1;
            // The smallest 64-bit number divided by -1 does not fit the type, and the division
            // would be undefined, so the largest value stands in.
            const qint64 q = (x == std::numeric_limits<qint64>::min() && y == -1)
                ? std::numeric_limits<qint64>::max()
                : x / y;
            return QString::number(q);
        });
    }

    // A "-" in first place is a sign, not an operator.
    for (;;) {
        qsizetype op = -1;
        for (qsizetype i = 0; i < s.size() && op < 0; ++i) {
            if (s[i] == u'+' || (s[i] == u'-' && i > 0))
                op = i;
        }
        if (op < 0)
            break;
        const bool plus = s[op] == u'+';
        const QString next = apply(op, [plus](double a, double b, QString& prefix) {
            if (plus)
                return ExpressionNumberText(a + b);
            // A prefix of "-" alone means the left operand was empty. For "--3" a is 0 and b is 3,
            // so the sign is removed and -(0 - 3) gives 3.
            if (prefix == QLatin1String("-")) { // --3
                prefix.clear();
                return eightDecimalsIfTiny(-(a - b));
            }
            return eightDecimalsIfTiny(a - b);
        });
        // A pass that changes nothing would repeat forever, so the loop gives up.
        if (next == s)
            break;
        s = next;
    }
    return s;
}

namespace {

// A plain decimal number ("12", "-3.5", " 7 "): read directly, without the
// locale and without the rewriting the evaluator does for everything else.
bool TryPlainNumber(QStringView text, double& value)
{
    text = text.trimmed();
    // The limit of 40 characters keeps the copy within the buffer of 48, so the loop needs no
    // bounds test.
    if (text.isEmpty() || text.size() > 40)
        return false;
    char buffer[48];
    int digits = 0;
    bool point = false;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return false;
        buffer[n++] = char(c);
    }
    // Turns away "-" and ".", which pass the character test without being numbers.
    if (digits == 0)
        return false;
    const auto result = std::from_chars(buffer, buffer + n, value);
    // The number must use up the whole copy; anything else is left to the evaluator.
    return result.ec == std::errc() && result.ptr == buffer + n;
}

} // namespace

double EvalExpr(const QString& text, QChar cardChar, QChar frameChar, TarCounters& counters, TRandom& random,
                QString* error)
{
    // A plain number returns before any counter is touched, and *error keeps what the caller had
    // in it.
    double plain = 0;
    if (TryPlainNumber(text, plain))
        return plain;
    // A new object for each call keeps depth and budget to this text, while counters and random
    // belong to the caller and carry over.
    ExpressionEvaluation e(counters, cardChar, frameChar, random);
    return ExpressionEvaluation::Guarded(error, text, 0.0, [&] { return e.Eval(text); });
}

double CalcExpression(const QString& text, QChar cardChar, QChar frameChar, TarCounters& counters,
                      TRandom& random, QString* error)
{
    double plain = 0;
    if (TryPlainNumber(text, plain))
        return plain;
    ExpressionEvaluation e(counters, cardChar, frameChar, random);
    // Unlike EvalExpr, this goes straight to Calc, so braces are not turned into parentheses.
    return ExpressionEvaluation::Guarded(error, text, 0.0, [&] { return e.Calc(text); });
}

double UnitToCm(int unit, double value)
{
    // Unit 1 is a tenth of a centimetre and unit 2 an inch, so 5 in unit 2 is 12.7; any other unit
    // number passes the value through as centimetres.
    return unit == 1 ? value / 10 : unit == 2 ? value * 2.54 : value;
}

double CmToUnit(int unit, double value)
{
    // Must stay the inverse of UnitToCm: 12.7 in unit 2 gives 5 again.
    return unit == 1 ? value * 10 : unit == 2 ? value / 2.54 : value;
}

LeftOperand SplitLeftOperand(const QString& text, const TarCounters& counters, bool counterMode)
{
    // The neighbours then stay in the text and the counter's value is set between them: "2A3" with
    // Value 5 becomes "253".
    if (counterMode && counters.NoAdjacentOperands)
        return {text, {}};
    qsizetype i = text.size();
    while (i > 0 && isOperandChar(text[i - 1]))
        --i;
    LeftOperand out{text.left(i), text.mid(i)};
    if (!out.operand.isEmpty() && out.prefix.endsWith(u'-')) {
        // The "-" becomes the operand's sign; a binary minus leaves a "+"
        // behind ("5-2" gives "5+" and "-2"), one after an operator nothing.
        out.prefix.chop(1);
        out.operand.prepend(u'-');
        if (!out.prefix.isEmpty() && !isOperatorChar(out.prefix.back()))
            out.prefix.append(u'+');
    }
    return out;
}

RightOperand SplitRightOperand(const QString& text, const TarCounters& counters, bool counterMode)
{
    if (counterMode && counters.NoAdjacentOperands)
        return {{}, text};
    // A "-" directly after the operator is a sign: for "4*-2+1" the operand is "-2" and the suffix
    // "+1".
    const bool negative = text.startsWith(u'-');
    const qsizetype start = negative ? 1 : 0;
    qsizetype i = start;
    while (i < text.size() && isOperandChar(text[i]))
        ++i;
    RightOperand out{text.mid(start, i - start), text.mid(i)};
    if (negative && !out.operand.isEmpty())
        out.operand.prepend(u'-');
    return out;
}

GroupPosition FindLastTopLevelGroup(const QString& text)
{
    // Positions are 1-based and 0 means none. "(1)+(2" gives opening 5 and closing 0, which tells
    // Calc that the last group is not closed.
    GroupPosition g;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') {
            if (depth == 0) {
                g.opening = int(i + 1);
                g.closing = 0; // a closing before this group is not its partner
            }
            ++depth;
        } else if (text[i] == u')') {
            // A ")" at greater depth ends an inner group, which Calc meets later when it evaluates
            // the outer one.
            if (depth <= 1)
                g.closing = int(i + 1);
            --depth;
        }
    }
    return g;
}

QString SubstituteXY(const QString& text, int x, int y)
{
    QString out = text;
    // Only capitals are replaced, and the digits join their neighbours: "2X" with x = 3 becomes
    // "23", not a product.
    out.replace(u'X', QString::number(x));
    out.replace(u'Y', QString::number(y));
    return out;
}
