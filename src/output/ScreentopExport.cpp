/*
 * Makes the Screentop JSON text from a deck, either the variants or the anchors. The options start
 * from their defaults, are overlaid with the settings file, and can then take sheets and ranges
 * from the script's DECK entries; the export works on the copy it was constructed with. Only the
 * anchors need the deck's frames, so only they can fail for want of them.
 */
#include "output/ScreentopExport.h"

#include "deck/TDeck.h"
#include "platform/IniAccess.h"
#include "toolkit/Sequence.h"

TScreentopOptions ReadScreentopOptions(const QString& iniFile)
{
    TScreentopOptions options;
    const QString main = QStringLiteral("main");
    // The field's present value is passed as the fallback, so a key missing from the file keeps
    // the default.
    const auto text = [&](const char* key, QString& field) {
        field = IniFileReadStr(iniFile, main, QLatin1String(key), field);
    };
    // Only "1", with blanks around it allowed, switches a flag on; any other stored text, "true"
    // included, switches it off.
    const auto flag = [&](const char* key, bool& field) {
        field = IniFileReadStr(iniFile, main, QLatin1String(key), field ? QStringLiteral("1") : QStringLiteral("0"))
                    .trimmed()
            == QLatin1String("1");
    };
    // Map has no key here and stays at Variants until the caller chooses.
    TScreentopVariants& v = options.Variants;
    text("kind_var", v.Kind);
    text("cntsym_var", v.CounterSymbol);
    text("name_var", v.NameTemplate);
    text("front_asset", v.FrontAssets);
    text("front_range", v.FrontRanges);
    text("front_offset", v.FrontOffsets);
    text("back_asset", v.BackAssets);
    text("back_range", v.BackRanges);
    text("back_offset", v.BackOffsets);
    TScreentopAnchors& a = options.Anchors;
    text("kind_anc", a.Kind);
    text("name_anc", a.NameTemplate);
    text("cntsym_anc", a.CounterSymbol);
    text("cap_anc", a.Capacity);
    text("rot_anc", a.AutoRotate);
    text("con_anc", a.SetContainer);
    text("til_anc", a.SetTile);
    text("frames_anc", options.Frames);
    text("cont_w", a.ContainerWidth);
    text("cont_h", a.ContainerHeight);
    text("off_x", a.OffsetX);
    text("off_y", a.OffsetY);
    flag("relative_anc", a.Relative);
    flag("ratio_anc", a.Ratio);
    return options;
}

void ReadVariantsFromScript(TScreentopVariants& variants, const TDeckScript& script)
{
    ReadVariantsFromDecks(variants, ScreentopDeckTexts(script));
}

TExportResult TScreentopExport::Export(const TExportInput& input)
{
    TDeck& deck = input.Deck;
    TExportResult result;
    if (m_options.Map == TScreentopOptions::TMap::Variants) {
        const TCardRun& run = deck.Run;
        // The builder asks for labels by name; a name that is no label of the run gives an empty
        // list.
        result.Text = BuildVariantsJson(m_options.Variants, [&run](const QString& label) {
            return run.IsLabel(label) ? SplitParams(run.GetLabelValue(label)).ToStringList() : QStringList();
        });
        return result;
    }
    QString pattern = m_options.Frames.trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    const int count = deck.Run.CountFrameList(pattern);
    if (count == 0) {
        result.Failure = QStringLiteral("Frames not found <") + pattern + QLatin1Char('>');
        result.Lines << result.Failure;
        return result;
    }
    QStringList rectangles;
    // Frames are numbered from 1 within the pattern, so the same pattern must be used for counting
    // and for fetching.
    for (int n = 1; n <= count; ++n)
        rectangles << deck.Run.GetFrameCoords(n, pattern, false);
    rectangles = DistinctRectangles(rectangles);
    result.Text = BuildAnchorsJson(m_options.Anchors, rectangles, deck.Script().CardWidth, deck.Script().CardHeight);
    // Counted after DistinctRectangles, so this can be lower than the number of frames matched.
    result.Added = int(rectangles.size());
    return result;
}
