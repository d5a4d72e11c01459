// MANDALA: a random ornament of turned and mirrored curves in a rectangle,
// drawn from the deck's generator so that a seed repeats it.
#include "engine/THandlerTable.h"
#include "shapes/Mandala.h"
#include "shapes/ShapeLine.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"

namespace {

// The argument numbers of the directives of this file.
namespace MandalaArg {
enum { kX = 1, kGlyphs = 5, kAngles = 6, kSegments = 7, kMinWidth = 8, kMaxWidth = 9,
       kMinLength = 10, kMaxLength = 11, kColours = 12, kRed = 13, kGreen = 14, kBlue = 15, kFlags = 16 };
} // namespace MandalaArg

// Beyond these the ornament only takes longer to draw: a script asking for
// more is refused.
constexpr int kMaxAngles = 360;
constexpr int kMaxSegments = 100000;
constexpr int kMaxStrokeWidth = 1000;

QString Expanded(TCardContext& context, const QString& text)
{
    return HasBraces(text) ? context.Run().ExpandBraces(text, false) : text;
}

// Glyphs, angles and segments: an integer, or the default.
int ReadCount(TShapeLine& line, int item, int fallback)
{
    TCardContext& context = line.Context();
    const QString value = Expanded(context, line.PickFrom(Expanded(context, line.Raw(item))));
    int count = 0;
    return TryStrToInt(value.trimmed(), count) ? count : fallback;
}

// Widths and lengths, read as horizontal positions; the fallback when empty.
int ReadPixels(TShapeLine& line, int item, int fallback)
{
    TCardContext& context = line.Context();
    const QString value = line.PickFrom(Expanded(context, line.Raw(item)));
    if (value.trimmed().isEmpty())
        return fallback;
    return context.Run().XToPixels(line.Canvas(), context.Run().ParseX(value));
}

// Red, green and blue variability: an integer, or -1.
int ReadVariability(TShapeLine& line, int item)
{
    int value = -1;
    return TryStrToInt(Expanded(line.Context(), line.Raw(item)).trimmed(), value) ? value : -1;
}

void ReadFlags(const QString& flags, TMandalaSettings& settings)
{
    const auto has = [&flags](char c) { return flags.contains(QLatin1Char(c)); };
    settings.Direction = has('N') ? 1 : has('E') ? 2 : has('S') ? 3 : has('W') ? 4 : 0;
    settings.Modes.clear();
    for (char mode : {'B', 'L', 'P', 'Q'})
        if (has(mode))
            settings.Modes += QLatin1Char(mode);
    if (settings.Modes.isEmpty())
        settings.Modes = QStringLiteral("B");
    settings.DrawAll = !has('X');
}

// The message for a value past its bound or a range that holds nothing;
// empty when the settings can be drawn.
QString Refusal(const TMandalaSettings& s)
{
    if (s.Angles > kMaxAngles)
        return QStringLiteral("Too many MANDALA angles (at most %1) <%2>").arg(kMaxAngles).arg(s.Angles);
    if (s.Segments > kMaxSegments)
        return QStringLiteral("Too many MANDALA segments (at most %1) <%2>").arg(kMaxSegments).arg(s.Segments);
    if (s.MaxWidth > kMaxStrokeWidth)
        return QStringLiteral("MANDALA width too large (at most %1 pixels) <%2>").arg(kMaxStrokeWidth).arg(s.MaxWidth);
    if (s.MaxWidth < s.MinWidth)
        return QStringLiteral("MANDALA maximum width below its minimum <%1,%2>").arg(s.MinWidth).arg(s.MaxWidth);
    if (s.MaxLength < s.MinLength)
        return QStringLiteral("MANDALA maximum length below its minimum <%1,%2>").arg(s.MinLength).arg(s.MaxLength);
    return QString();
}

bool CmdMandala(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    const TRect box = line.PositionSizeBox(MandalaArg::kX);
    const int w = box.Width();

    TMandalaSettings settings;
    settings.Glyphs = ReadCount(line, MandalaArg::kGlyphs, 8);
    settings.Angles = ReadCount(line, MandalaArg::kAngles, 16);
    settings.Segments = ReadCount(line, MandalaArg::kSegments, 32);
    if (line.Count() > MandalaArg::kMaxWidth) {
        settings.MinWidth = ReadPixels(line, MandalaArg::kMinWidth, settings.MinWidth);
        settings.MaxWidth = ReadPixels(line, MandalaArg::kMaxWidth, settings.MaxWidth);
    }
    settings.MinLength = w / 10;
    settings.MaxLength = w / 5;
    if (line.Count() > MandalaArg::kMaxLength) {
        settings.MinLength = ReadPixels(line, MandalaArg::kMinLength, settings.MinLength);
        settings.MaxLength = ReadPixels(line, MandalaArg::kMaxLength, settings.MaxLength);
    }
    // Colours written one after the other, seven characters each.
    const QString colours = line.PickFrom(Expanded(context, line.Raw(MandalaArg::kColours)));
    for (qsizetype i = 0, n = colours.count(QLatin1Char('#')); i < n; ++i)
        settings.Colours.push_back(context.Run().ParseColor(colours.mid(7 * i, 7)));
    settings.RedVariability = ReadVariability(line, MandalaArg::kRed);
    settings.GreenVariability = ReadVariability(line, MandalaArg::kGreen);
    settings.BlueVariability = ReadVariability(line, MandalaArg::kBlue);
    ReadFlags(context.Run().ApplyDefaultFlags(line.Pick(MandalaArg::kFlags).toUpper(), QStringLiteral("MANDALA")), settings);

    if (const QString refusal = Refusal(settings); !refusal.isEmpty()) {
        context.Report(call, refusal);
        return false;
    }
    const int grow = context.Run().Correction ? 1 : 0;
    TMandala mandala(context.Painter(), TRect{box.Left, box.Top, box.Right + grow, box.Bottom + grow},
                     context.Surface().size(), context.Run().Random);
    mandala.Draw(settings);
    line.Record(box);
    return true;
}

} // namespace

void RegisterMandalaHandlers(THandlerTable& table)
{
    table.Set(Cmd::MANDALA, CmdMandala);
}
