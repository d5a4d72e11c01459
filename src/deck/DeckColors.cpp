// Colour texts: the colour parser, the COLORS registers it reads and the
// rules by which the registers step from one use to the next.
#include "deck/TDeck.h"

#include "deck/ColorHsb.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRegisterCount = 5;
// The position in this array plus one is the register index: Z is 1 and V is 5. ColorDirections
// and the used flags in ResolveLetters are addressed by it, so the order must stay as it is.
constexpr QChar kRegisterLetters[kRegisterCount] = {u'Z', u'Y', u'X', u'W', u'V'};
// Components of a rule step: R G B H S L are 1..6.
constexpr QLatin1StringView kComponents("RGBHSL");
// A bounce can send a value back and forth without ever settling (a lower
// limit above the value's distance from 0); the limits clamp after this many.
constexpr int kMaxBounces = 64;

// 1 (Z) .. 5 (V) for a register letter, 0 for any other character.
int RegisterIndex(QChar letter)
{
    for (int i = 0; i < kRegisterCount; ++i) {
        if (kRegisterLetters[i] == letter)
            return i + 1;
    }
    return 0;
}

// Brings a stepped value back between its limits. Wrapping wins when both flags are set, since
// that branch returns first; with neither flag the value is just clamped. flip is toggled once per
// reflection, so two reflections cancel out.
template <class Number>
Number StepValue(Number value, Number minimum, Number maximum, bool wrap, bool bounce, bool& flip)
{
    if (!(maximum > minimum))
        return minimum;
    const Number span = maximum - minimum;
    // The span is maximum minus minimum, so both limits stand for the same point: with 0 to 255,
    // 256 becomes 1 and -1 becomes 254, while 255 itself stays.
    if (wrap) {
        // Whole spans at once: a step far beyond the limits ends at once.
        if (value > maximum)
            value -= Number(std::ceil(double(value - maximum) / double(span))) * span;
        if (value < minimum)
            value += Number(std::ceil(double(minimum - value) / double(span))) * span;
        return std::clamp(value, minimum, maximum);
    }
    if (bounce) {
        // With limits 0 and 255, 260 is reflected to 2 * 255 - 0 - 260 = 250. The second loop
        // handles the lower side, where -5 becomes 5.
        for (int i = 0; i < kMaxBounces && value > maximum; ++i) {
            value = 2 * maximum - minimum - value;
            flip = !flip;
        }
        for (int i = 0; i < kMaxBounces && value < minimum; ++i) {
            value = minimum - value;
            flip = !flip;
        }
    }
    return std::clamp(value, minimum, maximum);
}

} // namespace

QString TCardRun::ResolveColorLetters(const QString& text)
{
    return ResolveLetters(text, true);
}

// Reads a colour without stepping registers or changing LastColor, unlike ParseColor. A random
// digit still draws from Random, so two peeks at such a text can differ.
TColor TCardRun::PeekColor(const QString& text)
{
    return text.size() < 7 ? 0 : HexToColor(ResolveLetters(text, false));
}

// Replaces the letters at positions 1 to 6 one by one and copies everything else, including
// position 0 and whatever follows position 6. Text under seven characters comes back unchanged. A
// letter whose source is too short to have that position stays as it is.
QString TCardRun::ResolveLetters(const QString& text, bool stepRegisters)
{
    if (text.size() < 7)
        return text;
    QString resolved = text;
    bool used[kRegisterCount + 1] = {};
    for (int i = 1; i <= 6; ++i) {
        const QChar letter = text[i];
        QChar digit = letter;
        if (letter == QLatin1Char('L') || letter == QLatin1Char('I')) {
            if (LastColor.size() > i)
                digit = letter == QLatin1Char('L') ? LastColor[i] : InvertHexDigit(LastColor[i]);
        } else if (const QString* source = Register(letter)) {
            used[RegisterIndex(letter)] = true;
            if (source->size() > i)
                digit = (*source)[i];
        }
        // After the other letters, so that a register holding H gives random digits.
        if (digit == QLatin1Char('H'))
            digit = RandomHexDigit(Random);
        resolved[i] = digit;
    }
    // Each register used steps once by its rule; the colour being resolved
    // keeps the value the register had before. Its rule is set aside while
    // its own text is parsed, so a register naming itself steps only once.
    for (int r = 1; r <= kRegisterCount && stepRegisters; ++r) {
        QString* rule = Rule(kRegisterLetters[r - 1]);
        if (!used[r] || rule->isEmpty())
            continue;
        // A copy is needed because clear() empties the string rule points to. The nested
        // ParseColor may step other registers, but each one clears its own rule first, so
        // registers naming each other still end: Z asks for Y, Y asks for Z, and Z has no rule
        // left to run.
        const QString kept = *rule;
        rule->clear();
        QString& target = *Register(kRegisterLetters[r - 1]);
        target = ColorToHex(ApplyColorRule(ParseColor(target), kept, r));
        *Rule(kRegisterLetters[r - 1]) = kept;
    }
    return resolved;
}

TColor TCardRun::ParseColor(const QString& text)
{
    if (text.size() < 7)
        return 0;
    const QString resolved = ResolveColorLetters(text);
    LastColor = resolved;
    return HexToColor(resolved);
}

// Treats each # with the six characters after it as a colour and goes on behind that piece, so a #
// inside it is not looked at again. A shorter piece at the end passes through unchanged. The
// pieces are not stored in LastColor, so an L in the second does not refer to the first.
QString TCardRun::ExpandColorsInText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0; hash = text.indexOf(QLatin1Char('#'), from)) {
        result += QStringView(text).mid(from, hash - from);
        const QString piece = text.mid(hash, 7);
        result += ResolveColorLetters(piece);
        from = hash + piece.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

void TCardRun::SetColorRegister(QChar letter, const QString& text)
{
    if (QString* target = Register(letter))
        *target = text;
}

void TCardRun::SetColorRegisterRule(QChar letter, const QString& text)
{
    if (QString* target = Rule(letter))
        *target = text;
}

// Works in 64 bits so that the reflection, which doubles the maximum, cannot overflow an int. An
// odd number of reflections turns the stored direction: at 250 with +10 and a limit of 255, 260
// becomes 250 and the next step runs as -10, to 240.
int TCardRun::StepColorValue(int value, int minimum, int maximum, bool wrap, bool bounce, int component,
                          int registerIndex)
{
    bool flip = false;
    const qint64 stepped = StepValue<qint64>(value, minimum, maximum, wrap, bounce, flip);
    if (flip && registerIndex >= 1 && registerIndex <= kRegisterCount && component >= 1 && component <= 6)
        ColorDirections[size_t(registerIndex - 1)][size_t(component - 1)] ^= true;
    return int(stepped);
}

double TCardRun::StepColorValueF(double value, double minimum, double maximum, bool wrap, bool bounce, int component,
                              int registerIndex)
{
    if (!std::isfinite(value))
        value = minimum;
    bool flip = false;
    const double stepped = StepValue<double>(value, minimum, maximum, wrap, bounce, flip);
    if (flip && registerIndex >= 1 && registerIndex <= kRegisterCount && component >= 1 && component <= 6)
        ColorDirections[size_t(registerIndex - 1)][size_t(component - 1)] ^= true;
    return stepped;
}

// A rule is a chain of signed steps such as +R10>20<200$, applied left to right, each to the
// colour the one before produced. The first character is dropped as the sign, so a bare R10 leaves
// 1 as the component and is skipped. Limits cannot be negative, because a minus starts the next
// step.
TColor TCardRun::ApplyColorRule(TColor colour, const QString& rule, int registerIndex)
{
    qsizetype at = 0;
    while (at < rule.size()) {
        const bool negative = rule[at] == QLatin1Char('-');
        qsizetype end = at + 1;
        while (end < rule.size() && rule[end] != QLatin1Char('+') && rule[end] != QLatin1Char('-'))
            ++end;
        const QString body = rule.mid(at + 1, end - at - 1);
        at = end;
        const int component = body.isEmpty() ? 0 : int(kComponents.indexOf(body[0])) + 1;
        if (component == 0)
            continue;
        QString rest = body.mid(1);
        const bool wrap = rest.contains(QLatin1Char('&')) || component == 4;
        rest.remove(QLatin1Char('&'));
        const bool bounce = rest.contains(QLatin1Char('$'));
        rest.remove(QLatin1Char('$'));
        const int defaultMaximum = component <= 3 ? 255 : (component == 4 ? 360 : 100);
        int maximum = defaultMaximum;
        // The maximum is cut off first and takes all the text after <, so the minimum has to be
        // written before it: 10>20<200 gives step 10, minimum 20 and maximum 200. An unreadable
        // limit falls back to its default.
        if (const qsizetype less = rest.indexOf(QLatin1Char('<')); less >= 0) {
            if (!TryStrToInt(rest.mid(less + 1), maximum))
                maximum = defaultMaximum;
            rest.truncate(less);
        }
        int minimum = 0;
        if (const qsizetype more = rest.indexOf(QLatin1Char('>')); more >= 0) {
            if (!TryStrToInt(rest.mid(more + 1), minimum))
                minimum = 0;
            rest.truncate(more);
        }
        int step = 0;
        if (!TryStrToInt(rest, step))
            step = 0;
        if (negative)
            step = -step;
        if (registerIndex >= 1 && registerIndex <= kRegisterCount
            && ColorDirections[size_t(registerIndex - 1)][size_t(component - 1)])
            step = -step;
        if (component <= 3) {
            int channels[3] = {ColorRed(colour), ColorGreen(colour), ColorBlue(colour)};
            int& channel = channels[component - 1];
            channel = std::clamp(StepColorValue(channel + step, minimum, maximum, wrap, bounce, component,
                                                registerIndex),
                                 0, 255);
            colour = MakeColor(channels[0], channels[1], channels[2]);
        } else {
            THsbColor hsb = ColorToHsb(colour);
            double& value = component == 4 ? hsb.Hue : (component == 5 ? hsb.Saturation : hsb.Brightness);
            value = StepColorValueF(value + step, minimum, maximum, wrap, bounce, component, registerIndex);
            colour = HsbToColor(hsb);
        }
    }
    return colour;
}

QString TCardRun::ShiftColorHSB(const QString& text, double saturation, double brightness, double hue)
{
    THsbColor hsb = ColorToHsb(ParseColor(text));
    hsb.Saturation = ClampPercent(hsb.Saturation + saturation);
    hsb.Brightness = ClampPercent(hsb.Brightness + brightness);
    hsb.Hue = NormalizeAngle(hsb.Hue + hue);
    return ColorToHex(HsbToColor(hsb));
}

// Each change is a percentage of the component's current value, where ShiftColorHSB adds points:
// brightness 40 with a change of 50 becomes 60 here and 90 there. A component at 0 stays 0.
QString TCardRun::ScaleColorHSB(const QString& text, double saturation, double brightness, double hue)
{
    THsbColor hsb = ColorToHsb(ParseColor(text));
    hsb.Saturation = ClampPercent(hsb.Saturation + saturation * hsb.Saturation / 100);
    hsb.Brightness = ClampPercent(hsb.Brightness + brightness * hsb.Brightness / 100);
    hsb.Hue = NormalizeAngle(hsb.Hue + hue * hsb.Hue / 100);
    return ColorToHex(HsbToColor(hsb));
}

QString TCardRun::SetColorHSB(const QString& text, double saturation, double brightness, double hue)
{
    THsbColor hsb = ColorToHsb(ParseColor(text));
    // -1 marks a component to leave alone, so it cannot be used as a hue angle.
    if (saturation != -1)
        hsb.Saturation = ClampPercent(saturation);
    if (brightness != -1)
        hsb.Brightness = ClampPercent(brightness);
    if (hue != -1)
        hsb.Hue = NormalizeAngle(hue);
    return ColorToHex(HsbToColor(hsb));
}

// Splits base>high<low$test; each separator switches the part being filled, so the parts after the
// base may come in any order. For #FF0000>#FFFFFF<#000000$R50 red is 100 percent, which is at
// least 50, and #FFFFFF is returned. Letters in the chosen part are left unresolved.
QString TCardRun::ChooseColorByComponent(const QString& text)
{
    QString parts[4]; // base, high, low, test
    int part = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('>'))
            part = 1;
        else if (c == QLatin1Char('<'))
            part = 2;
        else if (c == QLatin1Char('$'))
            part = 3;
        else
            parts[part] += c;
    }
    if (parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
        return QStringLiteral("#000000");
    const QChar letter = parts[3].isEmpty() ? QChar() : parts[3][0].toUpper();
    int threshold = 50;
    if (!TryStrToInt(parts[3].mid(1), threshold))
        threshold = 50;
    const TColor colour = ParseColor(parts[0]);
    double value = 0;
    switch (letter.unicode()) {
    // Rounding decides at the edge: a channel of 127 is 49.8 percent, becomes 50 and meets a
    // threshold of 50.
    case 'R': value = RoundHalfEven(ColorRed(colour) * 100.0 / 255); break;
    case 'G': value = RoundHalfEven(ColorGreen(colour) * 100.0 / 255); break;
    case 'B': value = RoundHalfEven(ColorBlue(colour) * 100.0 / 255); break;
    // The hue as a percentage of the full turn.
    case 'H': value = RoundHalfEven(ColorToHsb(colour).Hue * 100.0 / 360); break;
    case 'S': value = ColorToHsb(colour).Saturation; break;
    default: value = ColorToHsb(colour).Brightness; break;
    }
    return value >= threshold ? parts[1] : parts[2];
}

QString TCardRun::MixColors(const QString& first, const QString& second)
{
    // The first colour is parsed completely before the second is resolved, so an L in the second
    // copies digits of the first.
    const TColor a = ParseColor(ResolveColorLetters(first));
    const TColor b = ParseColor(ResolveColorLetters(second));
    const auto mean = [](int x, int y) { return RoundHalfEvenInt((x + y) / 2.0); };
    return ColorToHex(MakeColor(mean(ColorRed(a), ColorRed(b)), mean(ColorGreen(a), ColorGreen(b)),
                                mean(ColorBlue(a), ColorBlue(b))));
}

QString TCardRun::TransformColorValue(const QString& value)
{
    QString text = value;
    if (text.contains(QLatin1Char('>')) || text.contains(QLatin1Char('<')))
        text = ChooseColorByComponent(text);
    // The doubled signs must be tested first because they contain the single ones. One doubled
    // sign anywhere makes the whole text a shift in points, as the doubled signs are reduced to
    // single ones before parsing; single signs alone scale by percent.
    if (text.contains(QLatin1String("++")) || text.contains(QLatin1String("--"))) {
        text.replace(QLatin1String("++"), QLatin1String("+"));
        text.replace(QLatin1String("--"), QLatin1String("-"));
        const THsbChange change = ParseHsbShift(text);
        return ShiftColorHSB(change.Colour, change.Values[0], change.Values[1], change.Values[2]);
    }
    if (text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))) {
        const THsbChange change = ParseHsbShift(text);
        return ScaleColorHSB(change.Colour, change.Values[0], change.Values[1], change.Values[2]);
    }
    if (text.contains(QLatin1Char('='))) {
        const THsbChange change = ParseHsbSet(text);
        return SetColorHSB(change.Colour, change.Values[0], change.Values[1], change.Values[2]);
    }
    return text;
}
