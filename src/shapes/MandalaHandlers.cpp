// MANDALA: a random ornament of turned and mirrored curves in a rectangle,
// drawn from the deck's generator so that a seed repeats it.
#include "engine/THandlerTable.h"
#include "shapes/Mandala.h"
#include "shapes/ShapeLine.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"

namespace {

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
int ReadCount(TShapeLine& line, TSlot slot, int fallback)
{
    TCardContext& context = line.Context();
    const QString value = Expanded(context, line.PickFrom(Expanded(context, line.Raw(slot))));
    int count = 0;
    return TryStrToInt(value.trimmed(), count) ? count : fallback;
}

// Widths and lengths, read as horizontal positions; the fallback when empty.
int ReadPixels(TShapeLine& line, TSlot slot, int fallback)
{
    TCardContext& context = line.Context();
    const QString value = line.PickFrom(Expanded(context, line.Raw(slot)));
    if (value.trimmed().isEmpty())
        return fallback;
    return context.Run().XToPixels(line.Canvas(), context.Run().ParseX(value));
}

// Red, green and blue variability: an integer, or -1.
int ReadVariability(TShapeLine& line, TSlot slot)
{
    int value = -1;
    return TryStrToInt(Expanded(line.Context(), line.Raw(slot)).trimmed(), value) ? value : -1;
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
    const TRect box = line.PositionSizeBox(Slot::X);
    const int w = box.Width();

    TMandalaSettings settings;
    settings.Glyphs = ReadCount(line, Slot::Glyphs, 8);
    settings.Angles = ReadCount(line, Slot::Angles, 16);
    settings.Segments = ReadCount(line, Slot::Segments, 32);
    if (line.Has(Slot::MaxWidth)) {
        settings.MinWidth = ReadPixels(line, Slot::MinWidth, settings.MinWidth);
        settings.MaxWidth = ReadPixels(line, Slot::MaxWidth, settings.MaxWidth);
    }
    settings.MinLength = w / 10;
    settings.MaxLength = w / 5;
    if (line.Has(Slot::MaxLength)) {
        settings.MinLength = ReadPixels(line, Slot::MinLength, settings.MinLength);
        settings.MaxLength = ReadPixels(line, Slot::MaxLength, settings.MaxLength);
    }
    // Colours written one after the other, seven characters each.
    const QString colours = line.PickFrom(Expanded(context, line.Raw(Slot::Color)));
    for (qsizetype i = 0, n = colours.count(QLatin1Char('#')); i < n; ++i)
        settings.Colours.push_back(context.Run().ParseColor(colours.mid(7 * i, 7)));
    settings.RedVariability = ReadVariability(line, Slot::Red);
    settings.GreenVariability = ReadVariability(line, Slot::Green);
    settings.BlueVariability = ReadVariability(line, Slot::Blue);
    ReadFlags(context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("MANDALA")), settings);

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
    table.Set(Cmd::MANDALA, CmdMandala,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Glyphs, Slot::Angles, Slot::Segments, Slot::MinWidth,
               Slot::MaxWidth, Slot::MinLength, Slot::MaxLength, Slot::Color, Slot::Red, Slot::Green, Slot::Blue,
               Slot::Flags});
}
