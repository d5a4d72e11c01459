// CALC, ROUND and the colour functions COLHSB, COLRGB and GRADIENTSEQ.
// Every element of a sequence is worked on its own; numbers are read and
// written with "." as decimal point.
#include "deck/TCardRun.h"
#include "labels/FunctionHandlers.h"
#include "labels/FunctionSupport.h"
#include "labels/InlineFunctions.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Crc32.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextOps.h"
#include "toolkit/ValueChecks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Angles are in degrees on the CALC side and radians in the standard library: multiply by this on
// the way in, divide on the way out.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// ---- CALC ----

const QString kCalcFlags = QStringLiteral("SCTROGYVWPMNAIHEFDX123456JKLUB");
// The order in which the flags add their results, whatever order they are given in.
constexpr QStringView kOneValueOrder = u"SCTROGVWAIHEFMN123456JKLB";
// A valid flag missing from the list for the number of values given adds nothing: S with two
// values, or P with one, leaves no trace in the result.
constexpr QStringView kTwoValueOrder = u"MNDXJKUY";

QString ExpandedElement(TCardRun& run, const QString& element)
{
    return run.ExpandBraces(element, true);
}

// A result element of a computation; non-finite results (an arcsine of 2)
// give no element.
void AddNumber(QStringList& out, double value)
{
    if (std::isfinite(value))
        out << NumberText(value);
}

// Moves the first places elements to the end; a negative count moves the last ones to the front.
QStringList Rotated(QStringList elements, qint64 places)
{
    // The remainders below would divide by zero for an empty list.
    if (elements.isEmpty())
        return elements;
    const qint64 n = elements.size();
    // The C++ remainder keeps the sign, so n is added to bring the shift into 0 .. n - 1. With
    // four elements, -1 becomes 3 and A|B|C|D turns into D|A|B|C.
    const qint64 shift = ((places % n) + n) % n;
    std::rotate(elements.begin(), elements.begin() + shift, elements.end());
    return elements;
}

// The folder part (up to the last separator) or the file-name part.
qsizetype LastSeparator(const QString& path)
{
    // Without a separator this is -1, so callers that add 1 get an empty folder and the whole text
    // as file name.
    return std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
}

// The extension must bring its own dot, as none is added here.
QString WithExtension(const QString& path, const QString& extension)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: "a.b/card" with ".png" becomes
    // "a.b/card.png", not "a.png".
    return dot > LastSeparator(path) ? path.left(dot) + extension : path + extension;
}

// The colour of an element's first seven characters; false for a shorter one.
bool ElementColor(TCardRun& run, const QString& element, TColor& colour)
{
    if (element.size() <= 6)
        return false;
    colour = run.ParseColor(element.left(7));
    return true;
}

QString ColorComponent(TCardRun& run, const QString& element, QChar flag)
{
    TColor colour = 0;
    // The caller appends this empty text as an item, so the components stay in step with the
    // elements they came from.
    if (!ElementColor(run, element, colour))
        return QString();
    switch (flag.unicode()) {
    case u'1': return QString::number(ColorRed(colour));
    case u'2': return QString::number(ColorGreen(colour));
    case u'3': return QString::number(ColorBlue(colour));
    default: break;
    }
    const THsb hsb = RgbToHsb(colour);
    // Flag 6 is what remains here, as 1 to 3 have returned above.
    const double part = flag == u'4' ? hsb.Hue : flag == u'5' ? hsb.Saturation : hsb.Brightness;
    return QString::number(RoundHalfEven(part));
}

// CALC L: the condition for the cards 1 .. n, n the most elements of a
// label value the condition holds.
QString ConditionPerCard(TCardRun& run, const QString& condition)
{
    const int n = run.LabelItemsIn(condition);
    const QString marked = run.MarkLabelValues(condition);
    QStringList results;
    // The evaluation takes the card number from the run's shared counters, so it is set for each
    // card and must be put back afterwards, or later work on the current card would see n.
    const int saved = run.Counters.CardNumber;
    for (int card = 1; card <= n; ++card) {
        run.Counters.CardNumber = card;
        results << (run.EvalCondition(marked, run.Counters) ? QStringLiteral("_TRUE_") : QStringLiteral("_FALSE_"));
    }
    run.Counters.CardNumber = saved;
    return results.join(kBar);
}

// The numeric flags expand the braces of each element before reading it. The text, code and colour
// flags take the element as written, and L gets the whole value undivided.
QString OneValue(TCardRun& run, QChar flag, const QString& value)
{
    const QStringList elements = Elements(value);
    QStringList out;
    // Elements that do not read as numbers are dropped, so the result can have fewer items than
    // the value.
    const auto each = [&](auto&& compute) {
        for (const QString& element : elements) {
            double x = 0;
            if (ReadNumber(ExpandedElement(run, element), x))
                AddNumber(out, compute(x));
        }
    };
    const auto sine = [](double x) { return RoundTo10(std::sin(x * kRadiansPerDegree)); };
    // The tangent relies on this rounding: in doubles the cosine of 90 degrees is about 6e-17, and
    // unrounded it would miss the test for 0 and give a huge quotient instead of 0.
    const auto cosine = [](double x) { return RoundTo10(std::cos(x * kRadiansPerDegree)); };
    switch (flag.unicode()) {
    case u'S': each(sine); break;
    case u'C': each(cosine); break;
    case u'T':
        each([&](double x) { return cosine(x) == 0 ? 0.0 : RoundTo10(sine(x) / cosine(x)); });
        break;
    case u'R': each([](double x) { return RoundTo10(std::asin(x) / kRadiansPerDegree); }); break;
    case u'O': each([](double x) { return RoundTo10(std::acos(x) / kRadiansPerDegree); }); break;
    case u'G': each([](double x) { return RoundTo10(std::atan(x) / kRadiansPerDegree); }); break;
    case u'V': each([](double x) { return RoundTo10(x * kRadiansPerDegree); }); break;
    case u'W': each([](double x) { return RoundTo10(x / kRadiansPerDegree); }); break;
    case u'A': each([](double x) { return std::fabs(x); }); break;
    case u'I':
        // Works by code point, not UTF-16 unit, so a character outside the basic plane gives one
        // number. An element of several characters gives several items: "AB" becomes 65|66.
        for (const QString& element : elements)
            for (const char32_t code : element.toUcs4())
                out << QString::number(code);
        break;
    case u'H':
        for (const QString& element : elements) {
            int code = 0;
            // Surrogates and values past the last code point are no characters and give no item;
            // 65 gives "A".
            if (ReadInt(element, code) && code >= 0 && code <= 0x10FFFF && !QChar::isSurrogate(char32_t(code))) {
                const char32_t c = char32_t(code);
                out << QString::fromUcs4(&c, 1);
            }
        }
        break;
    case u'B':
        for (const QString& element : elements)
            out << QStringLiteral("%1").arg(StrCrc32(element), 8, 16, QLatin1Char('0')).toUpper();
        break;
    case u'E':
        for (const QString& element : elements)
            out << element.left(LastSeparator(element) + 1);
        break;
    case u'F':
        for (const QString& element : elements)
            out << element.mid(LastSeparator(element) + 1);
        break;
    case u'M':
    case u'N': {
        // Elements that are no numbers count as 0 here.
        double best = 0;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            double x = 0;
            if (!ReadNumber(ExpandedElement(run, elements[i]), x))
                x = 0;
            // The first element is taken whatever its value; starting from 0 would make the
            // maximum of -5|-3 come out as 0 instead of -3.
            if (i == 0 || (flag == u'M' ? x > best : x < best))
                best = x;
        }
        AddNumber(out, best);
        break;
    }
    case u'1': case u'2': case u'3': case u'4': case u'5': case u'6':
        for (const QString& element : elements)
            out << ColorComponent(run, element, flag);
        break;
    // J turns A|B|C into B|C|A, and K turns it into C|A|B.
    case u'J': out = Rotated(elements, 1); break;
    case u'K': out = Rotated(elements, -1); break;
    case u'L': return ConditionPerCard(run, value);
    default: break;
    }
    return out.join(kBar);
}

QString TwoValues(TCardRun& run, QChar flag, const QString& value1, const QString& value2)
{
    const QStringList first = Elements(value1);
    const QStringList second = Elements(value2);
    // For J and K the second value is a number of places, not a sequence, so they are handled
    // before the pairing below. A count that cannot be read means one place.
    if (flag == u'J' || flag == u'K') {
        int places = 1;
        if (!ReadInt(value2, places))
            places = 1;
        // Widened before the negation, since the smallest int has no positive counterpart in 32
        // bits.
        return Rotated(first, flag == u'J' ? places : -qint64(places)).join(kBar);
    }
    QStringList out;
    // The longer value sets the number of pairs and the shorter one is cycled: M on 1|2|3 and 10
    // gives 10|10|10.
    const qsizetype count = std::max(first.size(), second.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString& a = Cyclic(first, i);
        const QString& b = Cyclic(second, i);
        switch (flag.unicode()) {
        case u'M':
        case u'N':
        case u'Y': {
            double x = 0, y = 0;
            // Leaves the switch, not the loop: this pair gives no item and the next one is still
            // worked out.
            if (!ReadNumber(ExpandedElement(run, a), x) || !ReadNumber(ExpandedElement(run, b), y))
                break;
            if (flag == u'Y')
                AddNumber(out, RoundTo10(std::atan2(x, y) / kRadiansPerDegree));
            else
                AddNumber(out, flag == u'M' ? std::max(x, y) : std::min(x, y));
            break;
        }
        case u'D': out << WithExtension(a, b); break;
        case u'X':
            out << BlendHexColors(ColorToHex(run.ParseColor(a)), ColorToHex(run.ParseColor(b)), 0.5);
            break;
        case u'U': out << QString::number(CountPattern(a, b)); break;
        default: break;
        }
    }
    return out.join(kBar);
}

// ---- Colours ----

// COLHSB and COLRGB: a single value is an expression, a sequence is
// expanded as it is; then three numbers per element.
QString ColorFunction(TFunctionCall& call, TColor (*make)(double, double, double))
{
    TCardRun& run = call.Run();
    QStringList parts[3];
    qsizetype count = 0;
    for (int i = 0; i < 3; ++i) {
        QString arg = call.RawArg(i);
        // The braces have to go round the raw text before it is expanded, so that 100+20 is worked
        // out as 120.
        if (run.CanExpandNow(arg))
            arg = run.ExpandBraces(arg.contains(u'|') ? arg : QLatin1Char('{') + arg + QLatin1Char('}'), false);
        parts[i] = Elements(arg);
        count = std::max(count, parts[i].size());
    }
    QStringList out;
    for (qsizetype e = 0; e < count; ++e) {
        double v[3] = {0, 0, 0};
        bool numbers = true;
        for (int i = 0; i < 3; ++i)
            numbers = ReadNumber(Cyclic(parts[i], e), v[i]) && numbers;
        // An element with an unreadable part keeps its place as an empty item, unlike in CALC,
        // where it would be dropped.
        out << (numbers ? ColorToHex(make(v[0], v[1], v[2])) : QString());
    }
    return out.join(kBar);
}

TColor FromHsb(double h, double s, double b)
{
    return HsbToRgb(h, s, b);
}

TColor FromRgb(double r, double g, double b)
{
    // Values outside the channel range stop at its ends: 300 becomes 255 and -5 becomes 0.
    const auto channel = [](double x) { return std::clamp(RoundHalfEvenInt(x), 0, 255); };
    return MakeColor(channel(r), channel(g), channel(b));
}

} // namespace

QString CalcFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    const QString flags = call.Arg(0).toUpper();
    const bool valid = IsValidFlags(flags, kCalcFlags, false);
    // This comes before the flag check, so wrong flags without a value give empty text and no
    // message.
    if (call.Count() == 1)
        return valid && flags.contains(u'P') ? NumberText(std::numbers::pi) : QString();
    if (!valid)
        return call.Fail(QStringLiteral("Invalid CALC flags <") + flags + QStringLiteral(">, only ")
                         + QStringLiteral("S/C/T/R/O/G/Y/V/W/P/M/N/A/I/H/E/F/D/X/1/2/3/4/5/6/J/K/L/U/B")
                         + QStringLiteral(" are accepted"));
    QString result;
    if (call.Count() == 2) {
        const QString value = call.Arg(1).trimmed();
        // The results of several flags are joined without a separator: MN on 3|7 gives "73".
        for (const QChar flag : kOneValueOrder)
            if (flags.contains(flag))
                result += OneValue(run, flag, value);
    } else {
        const QString value1 = call.Arg(1).trimmed();
        const QString value2 = call.Arg(2).trimmed();
        for (const QChar flag : kTwoValueOrder)
            if (flags.contains(flag))
                result += TwoValues(run, flag, value1, value2);
    }
    if (result.size() > kMaxFunctionText)
        return call.TooLong();
    return result;
}

QString RoundFunction(TFunctionCall& call)
{
    TCardRun& run = call.Run();
    int precision = 0;
    if (!ReadInt(call.Arg(1), precision))
        precision = 0;
    // Keeps the powers of ten below within the range of a double, neither infinite nor zero, so
    // the divisions by them stay defined.
    precision = std::clamp(precision, -300, 300);
    const QString keyword = call.Arg(2).trimmed().toUpper();
    QStringList out;
    for (const QString& element : Elements(call.Arg(0))) {
        // Each element is evaluated as an expression, so 7/2 is rounded as 3.5.
        const double x = EvalExpr(element, run.Script().SpecialCardNumber, run.Script().SpecialFrameNumber, run.Counters,
                                  run.Random);
        double rounded = 0;
        if (keyword == QLatin1String("UP") || keyword == QLatin1String("DOWN")) {
            const double scale = std::pow(10.0, precision);
            // UP and DOWN go towards plus and minus infinity, not away from and towards zero: at
            // precision 0, -2.5 gives -2 with UP and -3 with DOWN.
            const double scaled = keyword == QLatin1String("UP") ? std::ceil(x * scale) : std::floor(x * scale);
            // The whole-number step is 32-bit: values beyond it stop at its ends.
            const double whole = std::isfinite(scaled) ? std::clamp(scaled, double(INT_MIN), double(INT_MAX)) : 0;
            // The 32-bit limit applies to the scaled number, so a higher precision lowers the
            // largest result: at precision 2 it is 21474836.47.
            rounded = whole / scale;
        } else {
            // Any other keyword, or none, rounds to the nearest step. A negative precision rounds
            // before the decimal point: at -2 the step is 100 and 1234 becomes 1200.
            const double step = std::pow(10.0, -precision);
            rounded = double(RoundHalfEven(x / step)) * step;
        }
        out << NumberText(rounded);
    }
    return out.join(kBar);
}

QString ColHsbFunction(TFunctionCall& call)
{
    return ColorFunction(call, FromHsb);
}

QString ColRgbFunction(TFunctionCall& call)
{
    return ColorFunction(call, FromRgb);
}

QString GradientSeqFunction(TFunctionCall& call)
{
    int number = 0;
    if (!ReadInt(call.Arg(1), number))
        return call.SyntaxError();
    int element = 0;
    // Element 0 asks for all bands, which is also the answer for a missing or unreadable element
    // number.
    if (!ReadInt(call.Arg(2), element))
        element = 0;

    QString text = call.Arg(0);
    QStringList colours;
    // Takes seven characters for each leading "#"; the rest is the suffix put after each band.
    // "#FF0000#0000FF@90" gives two colours and "@90".
    while (text.startsWith(u'#')) {
        colours << text.left(7);
        text.remove(0, 7);
    }
    const QString& suffix = text;
    if (colours.size() < 2 || number < 2)
        return QString();
    // Each band is two colours and the suffix.
    if (qint64(number) * (15 + suffix.size()) > kMaxFunctionText)
        return call.TooLong();

    const qsizetype m = colours.size();
    QStringList g;
    // One point more than there are bands, because neighbouring bands share the colour at their
    // common edge.
    for (int j = 0; j <= number; ++j) {
        const double t = j == number ? 1.0 : double(j) / number;
        for (qsizetype c = 0; c + 1 < m; ++c) {
            const double lower = double(c) / double(m - 1);
            const double upper = c + 1 == m - 1 ? 1.0 : double(c + 1) / double(m - 1);
            // With three colours and four bands, t = 0.25 lies halfway through the first pair. At
            // t = 0.5 both pairs match, and the break keeps the point from being added twice.
            if (t >= lower && t <= upper) {
                g << BlendHexColors(colours[c], colours[c + 1], (t - lower) / (upper - lower));
                break;
            }
        }
    }
    // The band lambda reads g[j + 1], so one missing point would make it read past the end.
    if (g.size() != number + 1)
        return QString();
    const auto band = [&](int j) { return g[j] + g[j + 1] + suffix; };
    if (element == 0) {
        QStringList bands;
        // Bands are listed from the end of the gradient to its start; the single-element case
        // below counts the same way, so element 1 is the last band.
        for (int j = number - 1; j >= 0; --j)
            bands << band(j);
        return bands.join(kBar);
    }
    if (element >= 1 && element <= number)
        return band(number - element);
    return QString();
}
