// COLORCHANGE: changes what is already drawn in a rectangle of the card.
// Its flags run pixel effects (blur, invert, noise, pixelation, pixel
// sort, edge contour, posterize, twirl, emboss), store the card and draw
// the stored copy back, in the order they stand; then source colours are
// replaced by destination colours or by fill descriptions. It lives beside
// the shapes because a destination may be a fill description.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/ColorChange.h"
#include "images/DeckPictureOptions.h"
#include "images/ImageCompositor.h"
#include "images/LineValues.h"
#include "images/PixelEffects.h"
#include "images/PngMask.h"
#include "platform/PathSafety.h"
#include "shapes/FillStyle.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Sequence.h"
#include "toolkit/TextFile.h"

#include <QFileInfo>

#include <memory>

namespace {

// The rectangle and the other readings of a COLORCHANGE line for the card.
class TColorChangeLine : public TLineValues {
public:
    TColorChangeLine(TCardContext& context, const TDirectiveCall& call) : TLineValues(context, call), m_context(context)
    {
        // The rectangle's braces are expanded once, before anything else.
        const TSlot sides[] = {Slot::X, Slot::Y, Slot::Width, Slot::Height};
        // The expanded texts are kept rather than pixels: Rectangle and FillSize pick the card's
        // item and convert it at each call.
        for (int i = 0; i < 4; ++i)
            m_rectangle[i] = Expand(Param(sides[i]));
    }

    // Callers set their own fallback after a false result and do not rely on what value then
    // holds.
    static bool Integer(const QString& text, int& value) { return TryStrToInt(text.trimmed(), value); }

    // The rectangle in pixels for the card: right and bottom one further
    // with CORRECTION when corrected.
    TRect Rectangle(bool corrected) const
    {
        const bool canvas = m_context.IsCanvas();
        const double x = m_context.Run().ParseX(Pick(m_rectangle[0]));
        const double y = m_context.Run().ParseY(Pick(m_rectangle[1]));
        const double w = m_context.Run().ParseX(Pick(m_rectangle[2]));
        const double h = m_context.Run().ParseY(Pick(m_rectangle[3]));
        const int grow = corrected && m_context.Run().Correction ? 1 : 0;
        // The far edges are converted from x + w and y + h, not by adding a pixel width, so
        // rounding falls on the edge itself and a neighbour starting there meets it.
        return TRect{m_context.Run().XToPixels(canvas, x), m_context.Run().YToPixels(canvas, y),
                     m_context.Run().XToPixels(canvas, x + w) + grow, m_context.Run().YToPixels(canvas, y + h) + grow};
    }
    // The size of the rectangle for the fill descriptions.
    QSize FillSize() const
    {
        const bool canvas = m_context.IsCanvas();
        const int grow = m_context.Run().Correction ? 1 : 0;
        // Converted as sizes, not as positions like the rectangle's edges, and grown whenever
        // CORRECTION is on.
        return QSize(m_context.Script().SizeXToPixels(canvas, m_context.Run().ParseX(Pick(m_rectangle[2]))) + grow,
                     m_context.Script().SizeYToPixels(canvas, m_context.Run().ParseY(Pick(m_rectangle[3]))) + grow);
    }
    // The corner radius: picked over every card of the deck.
    int CornerRadius() const
    {
        const QString text = Param(Slot::CornerRounding);
        if (text.isEmpty())
            return 0;
        // The range spans the whole deck instead of the line's own cards: "1-60" for 60 cards. The
        // minimum of 1 keeps it a proper range when the count is zero.
        const QString all = QStringLiteral("1-") + QString::number(std::max(m_context.Script().CardCount, 1));
        return m_context.Run().XToPixels(m_context.IsCanvas(), m_context.Run().ParseX(PickWithin(text, all)));
    }

private:
    TCardContext& m_context;
    QString m_rectangle[4];
};

// The colours of the slot: the card's one, or with "All colors" a "|"
// list of several.
QStringList ColourList(const TColorChangeLine& line, TSlot slot, bool all)
{
    // The single value may be empty or no colour at all; the caller keeps only items starting with
    // "#".
    if (!all)
        return {line.Value(slot)};
    const TStringListD items = SplitParams(line.Expand(line.Param(slot)));
    QStringList list;
    for (int k = 0; k < items.Count(); ++k)
        list.append(items[k]);
    return list;
}

// The flags that act as steps, in the loop of CmdColorChange. A letter added here needs its own
// case there, since the default branch takes whatever is left for a digit. H, V, L and A are
// absent because they set modes and have no place in the order.
constexpr char kSteps[] = "BINCPODETFWMXY1234567890";

// Reads the whole line first, then runs the steps in flag order and last replaces colours. level,
// level2, draw and stored carry over from step to step, so the order of the flags changes the
// result.
bool CmdColorChange(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const TColorChangeLine line(context, call);

    QString flags;
    if (line.Has(Slot::Flags))
        flags = run.ApplyDefaultFlags(line.Pick(line.Param(Slot::Flags).toUpper()),
                                      QStringLiteral("COLORCHANGE"));
    QString steps;
    for (const QChar c : flags) {
        // The bound of 128 comes before the narrowing to char, which would otherwise turn U+0142
        // into "B".
        if (c.unicode() < 128 && std::strchr(kSteps, char(c.unicode())))
            steps += c;
    }
    // H wins over V when both are given.
    const int mode = flags.contains(QLatin1Char('H'))   ? kChangeVariableHsl
        : flags.contains(QLatin1Char('V'))             ? kChangeVariableRgb
                                                       : kChangeSolid;
    const bool useRgb = !flags.contains(QLatin1Char('L'));
    const bool all = flags.contains(QLatin1Char('A'));

    QStringList sources;
    for (const QString& s : ColourList(line, Slot::Color, all)) {
        // A source must be one plain "#RRGGBB" colour, while a destination below only has to start
        // with "#", as a fill description can be longer.
        if (s.startsWith(QLatin1Char('#')) && s.size() == 7)
            sources.append(s);
    }
    QStringList destinations;
    for (const QString& d : ColourList(line, Slot::Color.Nth(2), all)) {
        if (d.startsWith(QLatin1Char('#')))
            destinations.append(d);
    }

    int level = 0;
    if (!TColorChangeLine::Integer(line.Value(Slot::Level), level))
        level = 0;
    std::shared_ptr<const TPngMask> mask;
    if (line.Has(Slot::MaskFile)) {
        const QString name = SafePath(line.Value(Slot::MaskFile));
        const QString refusal = RefusedFileNameMessage(name);
        // A refused name is reported and never opened; the steps then run without a mask.
        if (!refusal.isEmpty()) {
            context.Report(call, refusal);
        } else if (!name.isEmpty()) {
            const QString path = ResolveScriptPath(context.Script().Folder, name);
            const bool png = path.right(4).toLower() == QLatin1String(".png");
            // An existing file that is not a PNG is passed over silently, while a missing one goes
            // to the loader so that its failure is reported.
            if (!QFileInfo(path).isFile() || png) {
                mask = LoadPngMask(path);
                if (!mask)
                    context.Report(call, QStringLiteral("Unable to read the mask <%1>").arg(name));
            }
        }
    }
    const QString schema = line.Has(Slot::Schema) ? line.Value(Slot::Schema) : QString();
    const int corner = line.CornerRadius();
    // -1 stands for "not given"; the separate flag tells that apart from a value of -1 written on
    // the line.
    int level2 = -1;
    const bool level2Given = line.Has(Slot::Level2) && TColorChangeLine::Integer(line.Value(Slot::Level2), level2);
    if (!level2Given)
        level2 = -1;
    const TStringListD alphaPresets = line.Has(Slot::AlphaPreset) ? SplitParams(line.Param(Slot::AlphaPreset)) : SplitParams(QStringLiteral("100"));
    const TStringListD levelPresets = line.Has(Slot::LevelPreset) ? SplitParams(line.Param(Slot::LevelPreset)) : SplitParams(QString());

    QImage& surface = context.Surface();
    QImage stored;
    TDrawParams draw;
    // Changed by the digit steps and used by Y, so a digit affects only the copies drawn after it.
    InitDrawParams(draw);
    for (const QChar step : steps) {
        const TRect r = line.Rectangle(true);
        TEffectArea area{r.Left, r.Top, r.Right, r.Bottom, corner, mask.get()};
        switch (step.unicode()) {
        case 'B':
            // The raised level stays for later steps and for the colour replacement: without a
            // level, "BT" posterizes with 1 but "TB" with 0.
            level = level == 0 ? 1 : level;
            BlurArea(surface, area, level, schema);
            break;
        case 'I': InvertArea(surface, area); break;
        case 'N':
        case 'C':
            level = level == 0 ? 1 : level;
            // Without a second level, C passes the level itself and N passes 0.
            NoiseArea(surface, area, level, level2Given ? level2 : (step == QLatin1Char('C') ? level : 0), schema,
                      run.Random);
            break;
        case 'P':
            level = level == 0 ? 1 : level;
            PixelateArea(surface, area, level);
            break;
        case 'O':
        case 'D':
            // The 100 stays in level2 for the steps that follow, although level2Given remains
            // false.
            level2 = level2 == -1 ? 100 : level2;
            // Takes only the four sides, so the corner radius and the mask have no effect here,
            // nor in the twirl.
            PixelSortArea(surface, r.Left, r.Top, r.Right, r.Bottom, level, level2, step == QLatin1Char('D'));
            break;
        case 'E': {
            // The contour takes the first source and destination as its
            // colours, and no colour replacement follows.
            const QString outline = sources.isEmpty() ? QString() : sources.front();
            const QString background = destinations.isEmpty() ? QString() : destinations.front();
            // Emptying both lists makes the test after the loop end the command, and a second E
            // finds no colours.
            sources.clear();
            destinations.clear();
            SobelContourArea(surface, area, level, level2, outline, background);
            break;
        }
        case 'T':
        case 'F': PosterizeArea(surface, area, level, step == QLatin1Char('F')); break;
        case 'W': TwirlArea(surface, r.Left, r.Top, r.Right, r.Bottom, level, level2, level2Given); break;
        case 'M': EmbossArea(surface, area, level, level2); break;
        // A separate copy of the whole card, which later steps do not touch; another X replaces
        // it. "XB1Y" with the alpha preset "50" stores the card, blurs the rectangle and draws the
        // unblurred copy over it with that alpha.
        case 'X': stored = surface.copy(); break;
        case 'Y': {
            // Y without an earlier X does nothing.
            if (stored.isNull())
                break;
            TPictureOptions options = PictureOptionsOf(context);
            options.EditStyle().ChromaKeyMode = kKeyModeTopLeft;
            options.EditStyle().ChromaKeyColors = run.TextKeyColors;
            options.EditStyle().ChromaKeyLevels = run.TextKeyLevels;
            // The copy goes back to exactly where it came from, so the deck's placing and tile
            // scale are reset.
            options.UsePlace = false;
            InitPlaceParams(options.Place);
            options.TileScale = 1;
            TImageDraw request;
            request.SrcRect = r;
            request.DestRect = r;
            request.Transparent = true;
            request.Draw = draw;
            const QString error = DrawImageEx(surface, stored, request, options);
            if (!error.isEmpty())
                context.Report(call, error);
            break;
        }
        default: {
            // Preset k (0 is the tenth): the alpha and the level of item k - 1.
            const int k = step == QLatin1Char('0') ? 10 : step.unicode() - '0';
            // The presets repeat when there are fewer than the digit asks for: of three, "5" takes
            // item (5 - 1) % 3 = 1, the second, and "0" takes 9 % 3 = 0, the first.
            if (alphaPresets.Count() > 0)
                context.Run().ParseAlphaSpec(alphaPresets[(k - 1) % alphaPresets.Count()], draw);
            int preset = 0;
            // Read into a variable of its own, so that an unreadable preset leaves the level as it
            // was.
            if (levelPresets.Count() > 0 && TColorChangeLine::Integer(levelPresets[(k - 1) % levelPresets.Count()], preset))
                level = preset;
            break;
        }
        }
    }

    // A line that only runs effects ends here, before the drawn rectangle is set.
    if (sources.isEmpty() || destinations.isEmpty())
        return true;
    const TRect r = line.Rectangle(true);
    TColorChange change;
    change.X1 = r.Left;
    change.Y1 = r.Top;
    change.X2 = r.Right;
    change.Y2 = r.Bottom;
    // The level as the steps left it, not necessarily the one on the line.
    change.Level = level;
    change.CornerRadius = corner;
    change.UseRgb = useRgb;
    change.Mode = mode;
    change.Mask = mask.get();
    for (const QString& s : sources)
        change.Sources.push_back(context.Run().ParseColor(s));
    // Two "#" in one item, as in "#FF0000#0000FF", make it a fill description, and a single such
    // item sends all destinations through the key colours.
    const bool solid = std::all_of(destinations.begin(), destinations.end(),
                                   [](const QString& d) { return d.count(QLatin1Char('#')) == 1; });
    if (solid) {
        for (const QString& d : destinations)
            change.Destinations.push_back(context.Run().ParseColor(d));
        ColorChangeArea(surface, change);
    } else {
        // The sources first take a key colour per destination, which each
        // fill description then repaints.
        const TFillReader reader{[&context](const QString& text) { return context.Run().ParseColor(text); },
                                 [&context](const QString& text) { return context.Evaluate(text); }};
        std::vector<TColor> keys;
        // One key per destination in the same order, because the painting loop pairs them by
        // index.
        for (qsizetype i = 0; i < destinations.size(); ++i)
            keys.push_back(HexToColor(GradientKeyColor(QString(), QString(), reader, run.Random)));
        change.Destinations = keys;
        ColorChangeArea(surface, change);
        const QSize size = line.FillSize();
        // Starts at the corrected rectangle's corner but takes its extent from FillSize, not from
        // the converted far edges.
        const TRect fillArea{r.Left, r.Top, r.Left + size.width(), r.Top + size.height()};
        for (qsizetype i = 0; i < destinations.size(); ++i)
            PaintFillStyle(surface, fillArea, destinations[i], run, keys[size_t(i)], true, reader, run.Random);
    }
    // Recorded without the extra pixel of CORRECTION, unlike the rectangle that was painted.
    context.Run().SetDrawRect(line.Rectangle(false));
    return true;
}

} // namespace

void RegisterColorChangeHandlers(THandlerTable& table)
{
    // The first Color slot holds the sources, the second the destinations.
    table.Set(Cmd::COLORCHANGE, CmdColorChange,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Color.Nth(2), Slot::Level, Slot::Flags,
               Slot::MaskFile, Slot::Schema, Slot::CornerRounding, Slot::Level2, Slot::AlphaPreset, Slot::LevelPreset});
}
