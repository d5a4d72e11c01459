// HTMLFONT, HTMLBORDER, HTMLMARGINS and HTMLFONTSTEP: the CSS of the font
// tags HTML texts use, stored in the deck's font-tag table, and the numbers
// that steer the fitting of HTMLTEXT. The CSS texts keep their exact order
// and spacing: the document builder and HTMLTEXT search them.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "platform/Downloads.h"
#include "shell/TLog.h"
#include "shell/TDMBase.h"
#include "text/CssFunctions.h"
#include "text/GameIconRenderer.h"
#include "text/TextLineReader.h"
#include "text/html/HtmlImages.h"
#include "text/html/HtmlLineValues.h"
#include "text/html/HtmlScreen.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// An empty measure counts as 0.
double PixelsX(TCardContext& context, const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return context.Script().SizeXToFloatPixels(context.IsCanvas(), context.Run().ParseX(text));
}

double PixelsY(TCardContext& context, const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    return context.Script().SizeYToFloatPixels(context.IsCanvas(), context.Run().ParseY(text));
}

// ---- HTMLFONT ----

struct TFontFlags {
    // Held in capitals by CmdHtmlFont; Has compares exactly, so ask with a capital letter.
    QString Letters;
    bool Has(char letter) const { return Letters.contains(QLatin1Char(letter)); }
};

// A size or outline width: unrounded with D, truncated with L, else rounded.
double SizeByFlags(double value, const TFontFlags& flags)
{
    // D is tested first and wins over L. A value of 12.7 stays 12.7 with D, becomes 12 with L and
    // 13 without either; a half goes to the even neighbour, so 12.5 gives 12.
    if (flags.Has('D'))
        return value;
    if (flags.Has('L'))
        return std::trunc(value);
    return double(RoundHalfEven(value));
}

QString Decoration(const TFontFlags& flags)
{
    const bool underline = flags.Has('U');
    const bool strike = flags.Has('S');
    if (underline && strike)
        return QStringLiteral("text-decoration:underline; text-decoration:line-through; ");
    if (underline)
        return QStringLiteral("text-decoration:underline; ");
    if (strike)
        return QStringLiteral("text-decoration:line-through; ");
    return QStringLiteral("text-decoration:none; ");
}

// Alignment: the element, and the declarations of a known alignment word.
QString AlignmentCss(const QString& alignment, const TFontFlags& flags, QString* element)
{
    *element = alignment.isEmpty() ? QStringLiteral("span") : QStringLiteral("div");
    // The caller passes the word trimmed and in capitals. A word that is not in this list still
    // makes the element a div, but adds no declarations.
    static const char* const words[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
    for (const char* word : words) {
        if (alignment != QLatin1String(word))
            continue;
        QString css = QStringLiteral("text-align:") + alignment.toLower() + QStringLiteral("; height:100vh; ");
        // Only one rule for the last line is written; G goes before E, and E before J.
        if (flags.Has('G'))
            css += QStringLiteral("text-align-last: right; ");
        else if (flags.Has('E'))
            css += QStringLiteral("text-align-last: center; ");
        else if (flags.Has('J'))
            css += QStringLiteral("text-align-last: justify; ");
        return css;
    }
    return {};
}

QString TextFormCss(const TFontFlags& flags)
{
    QString css;
    // The flags C, H, Y and Z are independent and their declarations add up. With both H and Y the
    // browser follows the later one, manual.
    if (flags.Has('C'))
        css += QStringLiteral("word-break: break-all; ");
    if (flags.Has('H'))
        css += CssHyphensName(2) + QStringLiteral(": auto; ");
    if (flags.Has('Y'))
        css += CssHyphensName(2) + QStringLiteral(": manual; ");
    if (flags.Has('Z'))
        css += QStringLiteral("white-space: nowrap; ");
    // The letter case can have only one value, so W goes before V, and V before F.
    if (flags.Has('W'))
        css += QStringLiteral("text-transform: uppercase; ");
    else if (flags.Has('V'))
        css += QStringLiteral("text-transform: lowercase; ");
    else if (flags.Has('F'))
        css += QStringLiteral("text-transform: capitalize; ");
    return css;
}

// Item i of a "|" list, cycling; empty for an empty list.
QString Cycled(const QStringList& items, int i)
{
    // Two colours over three shadows give items 0, 1 and 0. The empty test also keeps the modulo
    // from dividing by zero.
    return items.isEmpty() ? QString() : items[i % items.size()];
}

// The text-shadow declaration of shadows and outline ring.
QString ShadowCss(TCardContext& context, const TDirectiveCall& call, const TFontFlags& flags)
{
    const auto param = [&](TSlot n) { return context.Param(call, n); };
    const bool oldShadows = context.Settings().Main.HtmlShadowOld;
    const double factor = kHtmlScreenFactor * 1.002;
    // With the old shadows setting the card pixels are written as CSS pixels unscaled; otherwise
    // they are divided by the screen factor.
    const double divisor = oldShadows ? 1.0 : factor;

    QStringList xs;
    QStringList ys;
    QStringList blurs;
    QStringList colours;
    // With M every parameter is a list with one item per shadow, so it is split whole. Without M,
    // DeckSeq picks one value for the card and there is a single shadow. Splitting an empty text
    // still gives one empty item, which PixelsX counts as 0.
    if (flags.Has('M')) {
        xs = param(Slot::ShadowX).split(QLatin1Char('|'));
        ys = param(Slot::ShadowY).split(QLatin1Char('|'));
        blurs = context.Has(call, Slot::ShadowBlur) ? param(Slot::ShadowBlur).split(QLatin1Char('|')) : QStringList{QStringLiteral("0")};
        // Without a colour the list stays empty and Cycled adds nothing, so CSS draws the shadow
        // in the element's own text colour.
        if (context.Has(call, Slot::ShadowColor) && !param(Slot::ShadowColor).isEmpty())
            colours = param(Slot::ShadowColor).split(QLatin1Char('|'));
    } else {
        xs = {DeckSeq(context, call, param(Slot::ShadowX))};
        ys = {DeckSeq(context, call, param(Slot::ShadowY))};
        blurs = {context.Has(call, Slot::ShadowBlur) && !param(Slot::ShadowBlur).isEmpty() ? DeckSeq(context, call, param(Slot::ShadowBlur)) : QStringLiteral("0")};
        if (context.Has(call, Slot::ShadowColor)) {
            const QString colour = DeckSeq(context, call, param(Slot::ShadowColor));
            if (!colour.isEmpty())
                colours = {colour};
        }
    }
    // The longest list sets the number of shadows and the shorter ones repeat: three x offsets
    // with one colour give three shadows of that colour.
    const int shadows = int(std::max({xs.size(), ys.size(), blurs.size(), colours.size()}));

    QString outline;
    // With Q the colour text is handed over whole instead of being picked for the card.
    const QString outlineColour = context.Has(call, Slot::OutlineColor) ? (flags.Has('Q') ? param(Slot::OutlineColor) : DeckSeq(context, call, param(Slot::OutlineColor)))
                                              : QString();
    if (!outlineColour.isEmpty()) {
        // The ring is one CSS pixel wide when no width is given or the width comes to 0.
        double ox = 1;
        double oy = 1;
        const QString width = context.Has(call, Slot::OutlineWidth) ? DeckSeq(context, call, param(Slot::OutlineWidth)) : QString();
        if (!width.isEmpty() && context.Run().ParseX(width) != 0) {
            // One width is converted along both axes, so the ring follows the card's horizontal
            // and vertical scales separately.
            ox = SizeByFlags(PixelsX(context, width) / divisor, flags);
            oy = SizeByFlags(PixelsY(context, width) / divisor, flags);
        }
        outline = CssOutlineShadows(outlineColour, flags.Has('R'), ox, oy);
    }

    QStringList list;
    bool firstNonZero = false;
    for (int i = 0; i < shadows; ++i) {
        const double x = PixelsX(context, Cycled(xs, i)) / divisor;
        const double y = PixelsY(context, Cycled(ys, i)) / divisor;
        const double blur = PixelsX(context, Cycled(blurs, i)) / divisor;
        // The first shadow decides for all: if its offsets and blur are 0, none of the list is
        // written, even when a later one is not 0, and only the outline can remain.
        if (i == 0)
            firstNonZero = x != 0 || y != 0 || blur != 0;
        QString shadow = CssNumber(x) + QStringLiteral("px ") + CssNumber(y) + QStringLiteral("px ");
        if (blur != 0)
            shadow += CssNumber(blur) + QStringLiteral("px ");
        shadow += Cycled(colours, i);
        list << shadow;
    }
    if (firstNonZero) {
        QString css = QStringLiteral("text-shadow: ");
        // CSS paints the first shadow of the list on top. The outline therefore comes first and
        // covers the shadows, unless O puts it last, beneath them.
        if (!outline.isEmpty() && !flags.Has('O'))
            css += outline + QStringLiteral(", ");
        css += list.join(QStringLiteral(", "));
        if (!outline.isEmpty() && flags.Has('O'))
            css += QStringLiteral(", ") + outline;
        return css + QStringLiteral("; ");
    }
    if (!outline.isEmpty())
        return QStringLiteral("text-shadow: ") + outline + QStringLiteral("; ");
    return {};
}

// Builds one style attribute: it is opened at the font, grows declaration by declaration and is
// closed after the Css parameter. HtmlFonts.Define then stores it under the tag, where HTMLBORDER
// and HTMLMARGINS look it up. There is no range test here, unlike in CmdHtmlFontStep.
bool CmdHtmlFont(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    // param only expands braces; seq also picks the card's item. Slots that hold one value for the
    // whole deck, such as the tag and the font name, use param.
    const auto param = [&](TSlot n) { return context.Has(call, n) ? ExpandIfBraced(context, context.Param(call, n)) : QString(); };
    const auto seq = [&](TSlot n) { return DeckSeq(context, call, param(n)); };

    const QString tag = param(Slot::Tag);
    QString fontName = param(Slot::FontName);
    // The installed family's own name replaces the general one only when the font is there;
    // otherwise the name goes on to MapFontName as written.
    if (fontName.compare(QLatin1String(kGameIconsFamily), Qt::CaseInsensitive) == 0 && GameIconsFontInstalled())
        fontName = GameIconsFamily();
    fontName = QuoteHtmlAttr(context.Script().MapFontName(fontName));
    TFontFlags flags{run.ApplyDefaultFlags(param(Slot::Flags).toUpper(), QStringLiteral("HTMLFONT")).toUpper()};

    double size = SizeByFlags(run.ParseFontSize(param(Slot::FontSize)) * context.Script().HtmlFontFactor / 2.26, flags);
    // Keeps the smallest size defined so far in the run. Sizes with D may have decimals and take
    // no part, so the conversion to int drops nothing.
    if (!flags.Has('D') && size < run.HtmlMinFontSize)
        run.HtmlMinFontSize = int(size);
    // With K a size of 24 is stored as «««24»»»px, so the number stays marked inside the CSS text.
    const QString sizeText = flags.Has('K') ? QStringLiteral("\u00AB\u00AB\u00AB") + CssNumber(size)
                                                  + QStringLiteral("\u00BB\u00BB\u00BB")
                                            : CssNumber(size);
    // Has to stand first: the CSS font shorthand resets weight, style and variant, and would undo
    // the declarations below if it followed them.
    QString css = QStringLiteral("style=\"font:") + sizeText + QStringLiteral("px ") + fontName + QStringLiteral("; ");

    QString colour = seq(Slot::Color);
    if (colour.isEmpty())
        colour = QStringLiteral("#000000");
    // A colour with "@" is a gradient. It is painted as a background cut to the letters' shape,
    // and the transparent text colour lets it show through.
    if (colour.contains(QLatin1Char('@')))
        css += CssGradient(colour, false, 0) + QStringLiteral("background-clip: text; color: transparent; ");
    else
        css += QStringLiteral("color: ") + colour + QStringLiteral("; ");

    css += flags.Has('B') ? QStringLiteral("font-weight:bold; ") : QStringLiteral("font-weight:normal; ");
    css += flags.Has('I') ? QStringLiteral("font-style:italic; ") : QStringLiteral("font-style:normal; ");
    css += Decoration(flags);
    if (flags.Has('A'))
        css += QStringLiteral("font-variant: small-caps; ");
    if (flags.Has('X'))
        css += QStringLiteral("overflow: auto; ");

    QString element;
    css += AlignmentCss(param(Slot::HAlign).toUpper().trimmed(), flags, &element);
    css += TextFormCss(flags);
    // The outline is written by ShadowCss too, so a line without the ShadowY parameter gets no
    // outline either.
    if (context.Has(call, Slot::ShadowY))
        css += ShadowCss(context, call, flags);

    // An oversampling of 0 counts as 1, which keeps the divisions below defined.
    const double oversample = context.Script().Oversample > 0 ? context.Script().Oversample : 1;
    if (context.Has(call, Slot::Indent) && !param(Slot::Indent).isEmpty()) {
        const QString value = seq(Slot::Indent);
        const double indent = run.ParseX(value);
        if (indent != 0) {
            // Oversampling is taken out and the length becomes a percentage of the card's width.
            // The sign is dropped here because it only chooses the form below.
            const double pixels = context.Script().SizeXToFloatPixels(context.IsCanvas(), std::abs(indent))
                                  / oversample * context.Script().HtmlImageFactor;
            const QString p = PercentText(context.Script().CardWidthPx, true, false, pixels);
            // A positive value moves the first line in. A negative one makes a hanging indent: the
            // padding moves the whole block in by p and the first line goes back by the same p, so
            // it starts at the edge.
            css += indent > 0 ? QStringLiteral("text-indent: ") + p + QStringLiteral("; ")
                              : QStringLiteral("padding-left: ") + p + QStringLiteral("; text-indent: -") + p
                                    + QStringLiteral("; ");
        }
    }
    // Also handed to Define, from where CmdHtmlMargins reads it again to colour the block it wraps
    // around the text.
    const QString highlight = context.Has(call, Slot::HighlightColor) ? seq(Slot::HighlightColor) : QString();
    if (!highlight.isEmpty()) {
        css += highlight.contains(QLatin1Char('@'))
                   ? CssGradient(highlight, false, 0)
                   : QStringLiteral("background-color: ") + highlight + QStringLiteral("; ");
    }
    if (context.Has(call, Slot::CharSpacing) && !param(Slot::CharSpacing).isEmpty()) {
        const double spacing = PixelsX(context, seq(Slot::CharSpacing)) / oversample / (kHtmlScreenFactor * 1.002);
        css += QStringLiteral("letter-spacing: ") + CssNumber(spacing) + QStringLiteral("px; ");
    }
    if (context.Has(call, Slot::Angle) && !param(Slot::Angle).isEmpty()) {
        // Whole degrees only: 0.5 rounds to the even 0 and then no transform is written.
        const int angle = RoundHalfEvenInt(EvaluateFor(context, seq(Slot::Angle)));
        if (angle != 0)
            css += CssTransformName(2) + QStringLiteral(": rotate(") + QString::number(angle)
                   + QStringLiteral("deg); ");
    }
    QString extra;
    // Added last, so that its declarations override the ones above, as CSS takes the later of two
    // equal properties. The raw parameter is read because braces and quotes are handled here: a
    // braced text is expanded, a quoted one loses its quotes, and only one of the two happens.
    if (context.Has(call, Slot::Css)) {
        extra = context.Param(call, Slot::Css);
        if (IsBraced(extra))
            extra = run.ExpandBraces(extra, false);
        else if (IsQuoted(extra))
            extra = Unquote(extra);
        extra = DeckSeq(context, call, extra);
        css += extra;
    }
    css += QLatin1Char('"');

    const QString lower = tag.toLower();
    THtmlFontSwitches switches;
    // Compared in lower case, so TD and td are the same; the tag itself is stored as written.
    switches.TableTag = lower == QLatin1String("tr") || lower == QLatin1String("th") || lower == QLatin1String("td");
    switches.NoResize = flags.Has('N');
    switches.Cell = flags.Has('T');
    switches.KeepDecimals = flags.Has('D');
    switches.Proportional = flags.Has('P');
    switches.ListUnordered = flags.Has('1');
    switches.ListOrdered = flags.Has('2');
    run.HtmlFonts.Define(tag, css, element, highlight, extra, switches, size);
    return true;
}

// ---- HTMLBORDER and HTMLMARGINS ----

// The tag of parameter 1, or empty with the warning when HTMLFONT did not
// define it.
QString KnownTag(TCardContext& context, const TDirectiveCall& call)
{
    // HTMLFONT has to come before the HTMLBORDER or HTMLMARGINS of its tag. When it did not, both
    // callers take the empty text as a sign to stop, store nothing and still return true.
    const QString tag = ExpandIfBraced(context, context.Param(call, Slot::HtmlFont));
    if (context.Run().HtmlFonts.IndexOf(tag) < 0) {
        context.Log().Add(QStringLiteral("Warning - HTMLFONT tag not found <") + tag + QLatin1Char('>'));
        return {};
    }
    return tag;
}

QString CssPixels(double pixels)
{
    // Divides by the plain screen factor, without the extra 1.002 that shadows and letter spacing
    // use.
    return CssNumber(pixels / kHtmlScreenFactor) + QStringLiteral("px");
}

// Each "|" item in CSS pixels, joined by blanks; the largest in card
// pixels to largest.
QString PixelList(TCardContext& context, const QString& text, double* largest)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char('|'))) {
        const double pixels = PixelsX(context, item);
        // Only ever raises the value, so the caller has to start it at 0. For "2|5|3" it ends as
        // the pixels of 5; a null pointer means the caller does not need it.
        if (largest)
            *largest = std::max(*largest, pixels);
        items << CssPixels(pixels);
    }
    return items.join(QLatin1Char(' '));
}

QString BorderStyleWord(const QString& item)
{
    static const struct {
        const char* Word;
        const char* Css;
    } words[] = {{"RECTANGLE", "solid"}, {"DOTTED", "dotted"}, {"DASHED", "dashed"}, {"DOUBLE", "double"},
                 {"GROOVE", "groove"},   {"RIDGE", "ridge"},   {"INSET", "inset"},   {"OUTSET", "outset"},
                 {"NONE", "none"}};
    // Matches capitals only, which the caller provides; an unknown word gives an empty text.
    for (const auto& word : words)
        if (item == QLatin1String(word.Word))
            return QString::fromLatin1(word.Css);
    return {};
}

// A border picture: the file as found beside the deck or in its zip folder,
// or a downloaded copy of a web address.
QString BorderImagePath(TCardContext& context, const TDirectiveCall& call, const QString& value)
{
    return FindOrFetchHtmlPicture(ExpandIfBraced(context, value), context.Run().Folder(), context.Script().ZipFolder,
                                  [&](const QString& message) { context.Report(call, message); });
}

// Gathers the declarations in a fixed order and stores them with SetBorder, together with the
// width the border takes from the text. Style, colour, thickness and corner rounding are read
// whole and not through DeckSeq, because their "|" separates sides or corners, not cards.
bool CmdHtmlBorder(TCardContext& context, const TDirectiveCall& call)
{
    const QString tag = KnownTag(context, call);
    if (tag.isEmpty())
        return true;
    const auto given = [&](TSlot n) { return context.Has(call, n) && !context.Param(call, n).isEmpty(); };
    const auto seq = [&](TSlot n) { return DeckSeq(context, call, context.Param(call, n)); };

    QString css = QStringLiteral(" ");
    if (given(Slot::Type)) {
        QStringList words;
        for (const QString& item : context.Param(call, Slot::Type).toUpper().split(QLatin1Char('|'))) {
            const QString word = BorderStyleWord(item.trimmed());
            // An unknown word is dropped and the next one moves up: "RECTANGLE|FOO|DOTTED" gives
            // "solid dotted", which CSS reads as solid above and below and dotted at the sides.
            if (!word.isEmpty())
                words << word;
        }
        css += QStringLiteral("border-style: ") + words.join(QLatin1Char(' ')) + QStringLiteral("; ");
    }
    const QString colours = context.Param(call, Slot::Color).toUpper();
    // CSS takes the items as top, right, bottom and left; a single one serves all four sides.
    css += QStringLiteral("border-color: ")
           + (colours.isEmpty() ? QStringLiteral("#000000") : colours.split(QLatin1Char('|')).join(QLatin1Char(' ')))
           + QStringLiteral("; ");
    double thickest = 0;
    // PixelList also fills thickest, which the extent below needs. Without a thickness the border
    // is 0px wide, whatever its style.
    css += QStringLiteral("border-width: ")
           + (given(Slot::Thickness) ? PixelList(context, context.Param(call, Slot::Thickness), &thickest) : QStringLiteral("0px"))
           + QStringLiteral("; ");

    // Kept in card pixels for the extent; only the CSS text gets them converted.
    double left = 0;
    double right = 0;
    if (given(Slot::GapTop))
        css += QStringLiteral("padding-top: ") + CssPixels(PixelsY(context, seq(Slot::GapTop))) + QStringLiteral("; ");
    if (given(Slot::GapLeft)) {
        left = PixelsX(context, seq(Slot::GapLeft));
        css += QStringLiteral("padding-left: ") + CssPixels(left) + QStringLiteral("; ");
    }
    if (given(Slot::GapRight)) {
        right = PixelsX(context, seq(Slot::GapRight));
        css += QStringLiteral("padding-right: ") + CssPixels(right) + QStringLiteral("; ");
    }
    if (given(Slot::GapBottom))
        css += QStringLiteral("padding-bottom: ") + CssPixels(PixelsY(context, seq(Slot::GapBottom))) + QStringLiteral("; ");
    if (given(Slot::CornerRounding))
        css += QStringLiteral("border-radius: ") + PixelList(context, context.Param(call, Slot::CornerRounding), nullptr)
               + QStringLiteral("; ");
    // The second colour is the one behind the text. Alpha counts only when it reads as a whole
    // number; otherwise alphaOk stays false and the colour is written without transparency.
    if (given(Slot::Color.Nth(2))) {
        const QString colour = seq(Slot::Color.Nth(2));
        bool alphaOk = false;
        const int alpha = given(Slot::Alpha) ? seq(Slot::Alpha).trimmed().toInt(&alphaOk) : 0;
        if (colour.contains(QLatin1Char('@')))
            css += CssGradient(colour, alphaOk, alpha);
        else
            css += QStringLiteral("background: ") + (alphaOk ? RgbaCss(colour, alpha) : colour)
                   + QStringLiteral("; ");
    }
    if (given(Slot::MinHeight))
        css += QStringLiteral("min-height: ") + CssPixels(PixelsY(context, seq(Slot::MinHeight))) + QStringLiteral("; ");
    if (given(Slot::MaxHeight))
        css += QStringLiteral("max-height: ") + CssPixels(PixelsY(context, seq(Slot::MaxHeight))) + QStringLiteral("; ");
    if (given(Slot::ImageFile)) {
        const QString path = BorderImagePath(context, call, seq(Slot::ImageFile));
        // The sign chooses the mode and the amount is the slice: -30 gives 30% with "round", 30
        // gives 30% with "stretch", and no parameter gives 100%.
        double slice = 100;
        if (given(Slot::Slice))
            slice = EvaluateFor(context, seq(Slot::Slice));
        const QString mode = slice < 0 ? QStringLiteral("round") : QStringLiteral("stretch");
        css += QStringLiteral("border-image: url(") + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))
               + QStringLiteral(") ") + CssNumber(std::abs(slice)) + QStringLiteral("% ") + mode
               + QStringLiteral("; ");
    }
    // What the border and its side paddings add to the text's width, counting the thickest side
    // twice: thickness 3 with gaps 10 and 5 comes to 21 before the image factor. For uneven sides
    // this is the upper bound.
    const double extent = (2 * thickest + left + right) * context.Script().HtmlImageFactor;
    context.Run().HtmlFonts.SetBorder(tag, css, CssNumber(extent));
    return true;
}

// Turns the margins into percentages of the card and, from them, the wrapper that places the text
// vertically. A tag used as a table cell is aligned by CSS for cells; another tag gets a
// positioned div. The parts go into one THtmlFontMargins, stored only when a margin was given.
bool CmdHtmlMargins(TCardContext& context, const TDirectiveCall& call)
{
    const QString tag = KnownTag(context, call);
    if (tag.isEmpty())
        return true;
    TCardRun& run = context.Run();
    const THtmlFontTable& fonts = run.HtmlFonts;
    const int index = fonts.IndexOf(tag);
    const bool cell = fonts.IsCell(index);
    const auto given = [&](TSlot n) { return context.Has(call, n) && !context.Param(call, n).isEmpty(); };
    const auto seq = [&](TSlot n) { return DeckSeq(context, call, context.Param(call, n)); };
    const TDeckScript& script = context.Script();
    const double oversample = script.Oversample > 0 ? script.Oversample : 1;

    // Percent of the card (height for top and bottom, width for the sides).
    struct TMargin {
        TSlot Param;
        bool Vertical;
        const char* Margin;
        const char* Padding;
        QString Percent;
        double Pixels = 0;
    };
    // The order is fixed: the wrapper and the pixel margins below address these entries by index
    // as top, left, right and bottom.
    TMargin margins[] = {{Slot::MarginTop, true, " margin-top: ", " padding-top: ", {}},
                         {Slot::MarginLeft, false, " margin-left: ", " padding-left: ", {}},
                         {Slot::MarginRight, false, " margin-right: ", " padding-right: ", {}},
                         {Slot::MarginBottom, true, " margin-bottom: ", " padding-bottom: ", {}}};
    QString marginCss = QStringLiteral(" ");
    bool anyMargin = false;
    for (TMargin& margin : margins) {
        if (!given(margin.Param))
            continue;
        anyMargin = true;
        const QString value = seq(margin.Param);
        margin.Pixels = margin.Vertical ? PixelsY(context, value) : PixelsX(context, value);
        const double card = double(RoundHalfEven((margin.Vertical ? script.CardHeightPx : script.CardWidthPx)
                                                  * oversample));
        // With both factors 1, a margin of 50 pixels on a card 1000 wide gives 5. A card without
        // size gives 0 instead of a division by zero.
        const double percent = card != 0 ? margin.Pixels * script.HtmlImageFactor * 100 / card : 0;
        margin.Percent = CssNumber(percent);
        // CSS margins have no effect on table cells, so a cell gets the same amount as padding.
        marginCss += QString::fromLatin1(cell ? margin.Padding : margin.Margin) + margin.Percent
                     + QStringLiteral("%; ");
    }

    const QString alignment = context.Has(call, Slot::ParagraphAlignment) ? context.Param(call, Slot::ParagraphAlignment).toUpper().trimmed() : QString();
    // The alignment as a digit: 1 for the centre, 2 for the bottom, and 0 for the top, for no
    // alignment and for unknown words.
    QString valign = QStringLiteral("0");
    if (alignment == QLatin1String("CENTER"))
        valign = QStringLiteral("1");
    else if (alignment == QLatin1String("BOTTOM"))
        valign = QStringLiteral("2");

    QString wrapper;
    QString measureWrapper;
    QString plainWrapper;
    // For a cell the wrapper holds only declarations, and the measuring and plain wrappers stay
    // empty. For another tag it is the opening of a div.
    if (cell) {
        if (alignment == QLatin1String("TOP"))
            wrapper = QStringLiteral("vertical-align: top; ");
        else if (alignment == QLatin1String("CENTER"))
            wrapper = QStringLiteral("vertical-align: middle; ");
        else if (alignment == QLatin1String("BOTTOM"))
            wrapper = QStringLiteral("vertical-align: bottom; ");
        QString sizes;
        if (given(Slot::CellWidth)) {
            const QString width = seq(Slot::CellWidth).trimmed();
            // A value ending in "%" stays a percentage; a plain number is a card measure and is
            // converted to whole pixels.
            sizes += width.endsWith(QLatin1Char('%'))
                         ? QStringLiteral("width: ") + width.chopped(1) + QStringLiteral("%; ")
                         : QStringLiteral("width: ")
                               + QString::number(script.SizeXToPixels(context.IsCanvas(), run.ParseX(width)))
                               + QStringLiteral("px; ");
        }
        if (given(Slot::CellHeight)) {
            const QString height = seq(Slot::CellHeight).trimmed();
            sizes += height.endsWith(QLatin1Char('%'))
                         ? QStringLiteral("height: ") + height.chopped(1) + QStringLiteral("%; ")
                         : QStringLiteral("height: ")
                               + QString::number(
                                   script.SizeYToPixels(context.IsCanvas(), run.ParseY(height) / 3.27))
                               + QStringLiteral("px; ");
        }
        if (!sizes.isEmpty())
            wrapper += (wrapper.isEmpty() ? QString() : QStringLiteral(" ")) + sizes;
    } else if (alignment == QLatin1String("TOP") || alignment == QLatin1String("BOTTOM")
               || alignment == QLatin1String("CENTER")) {
        const QString& top = margins[0].Percent;
        const QString& left = margins[1].Percent;
        const QString& right = margins[2].Percent;
        const QString& bottom = margins[3].Percent;
        bool leftOk = false;
        bool rightOk = false;
        const double l = left.toDouble(&leftOk);
        const double r = right.toDouble(&rightOk);
        // The width the side margins leave: 10 and 5 give 85. A margin that was not given is an
        // empty text and no number, and then the full 100 is used.
        const QString width = leftOk && rightOk ? CssNumber(100 - l - r) : QStringLiteral("100");
        const int highlightIndex = fonts.IndexOf(tag);
        const QString highlight = fonts.Highlight(highlightIndex);
        const QString background
            = highlight.isEmpty() ? QString() : QStringLiteral("background-color: ") + highlight + QStringLiteral("; ");
        const QString ending = QStringLiteral("; ") + background + QStringLiteral(" ") + fonts.Css(highlightIndex)
                               + QStringLiteral("\">");
        const QString absolute = QStringLiteral("<div style=\"position:  absolute; width: ");
        const QString plain = QStringLiteral("<div style=\"width: ");
        const QString topPart = QStringLiteral("; top: ") + top + QStringLiteral("%");
        // The wrappers' own separators: "; left: 0%" then "; margin-left: ".
        const auto make = [&](const QString& start, const QString& vertical, const QString& translate) {
            return start + width + QStringLiteral("%") + vertical + QStringLiteral("; left: 0%") + QStringLiteral("; ")
                   + translate + QStringLiteral("margin-left: ") + left + QStringLiteral("%")
                   + QStringLiteral("; margin-right: ") + right + QStringLiteral("%") + ending;
        };
        bool topOk = false;
        bool bottomOk = false;
        const double t = top.toDouble(&topOk);
        const double b = bottom.toDouble(&bottomOk);
        if (alignment == QLatin1String("TOP")) {
            wrapper = make(absolute, topPart, QString());
        } else if (alignment == QLatin1String("BOTTOM")) {
            // Anchored at the lower edge, so the text grows upwards from the bottom margin.
            wrapper = make(absolute, QStringLiteral("; bottom: ") + bottom + QStringLiteral("%"), QString());
        } else if (topOk && bottomOk) {
            // The point halfway between the margins: top 10 and bottom 20 leave 10 to 80, and 5 +
            // 50 - 10 is 45. The translation then lifts the block by half its own height, so its
            // middle lies there. If either margin is missing, no such point can be computed and
            // the wrapper stays empty.
            wrapper = make(absolute, QStringLiteral("; top: ") + CssNumber(t / 2 + 50 - b / 2) + QStringLiteral("%"),
                           QStringLiteral("transform: translatey(-50%); "));
        }
        if (!wrapper.isEmpty())
            measureWrapper = wrapper;
        // The form without absolute positioning stays in the normal flow of the document. It is
        // made for all three alignments, even when the centred wrapper is empty.
        plainWrapper = make(plain, topPart, QString());
    }

    QString lineHeight;
    if (given(Slot::LineSpacing)) {
        const QString value = seq(Slot::LineSpacing);
        const double v = run.ParseX(value);
        // A positive value is a percentage of the font size: 120 is written as "120%", or as 1.2
        // for a font that keeps decimals. CSS passes the bare factor on to nested elements, which
        // apply it to their own size, whereas a percentage is passed on as a computed length. Zero
        // or a negative value is a fixed height, its amount taken as a card measure.
        if (v > 0)
            lineHeight = fonts.KeepsDecimals(index)
                             ? QStringLiteral("line-height: ") + CssNumber(v / 100) + QStringLiteral("; ")
                             : QStringLiteral("line-height: ") + CssNumber(v) + QStringLiteral("%; ");
        else
            lineHeight = QStringLiteral("line-height: ")
                         + CssPixels(script.SizeXToFloatPixels(context.IsCanvas(), -v)) + QStringLiteral("; ");
    }

    // The stretches and the turn share one declaration, because a second transform would replace
    // the first. A stretch of 150 gives a scale of 1.5. CSS applies the functions from the right,
    // so the text is turned first and stretched afterwards.
    QString transform;
    if (given(Slot::StretchHorizontal))
        transform += QStringLiteral("scalex(") + CssNumber(EvaluateFor(context, seq(Slot::StretchHorizontal)) / 100) + QStringLiteral(") ");
    if (given(Slot::StretchVertical))
        transform += QStringLiteral("scaley(") + CssNumber(EvaluateFor(context, seq(Slot::StretchVertical)) / 100) + QStringLiteral(") ");
    if (given(Slot::Angle))
        transform += QStringLiteral("rotate(") + CssNumber(EvaluateFor(context, seq(Slot::Angle))) + QStringLiteral("deg); ");
    if (!transform.isEmpty())
        transform = CssTransformName(2) + QStringLiteral(": ") + transform + QStringLiteral("; ");

    // At least one margin has to be given, even if it is 0. Without one nothing is stored, so
    // alignment, line spacing, cell size and stretch on the same line have no effect.
    if (!anyMargin)
        return true;
    THtmlFontMargins stored;
    stored.Margins = marginCss;
    stored.Wrapper = wrapper;
    stored.MeasureWrapper = measureWrapper;
    stored.PlainWrapper = plainWrapper;
    stored.LineHeight = lineHeight;
    stored.VAlign = valign;
    stored.Transform = transform;
    // The top and bottom margins are also kept as whole card pixels, before the image factor; one
    // that was not given counts as 0.
    stored.TopMarginPx = QString::number(RoundHalfEvenInt(margins[0].Pixels));
    stored.BottomMarginPx = QString::number(RoundHalfEvenInt(margins[3].Pixels));
    run.HtmlFonts.SetMargins(tag, stored);
    return true;
}

// ---- HTMLFONTSTEP ----

bool CmdHtmlFontStep(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // The step is set by every line in range, while the other two keep their former values when
    // their parameter is missing or empty. THtmlFitLoop raises a multiplier below 1 to 1, so none
    // is refused here.
    run.HtmlFontStep = EvaluateFor(context, context.Value(call, Slot::FontSizeStep));
    if (context.Has(call, Slot::WidthMin) && !context.Param(call, Slot::WidthMin).isEmpty())
        run.HtmlFontWidthMin = RoundHalfEvenInt(EvaluateFor(context, context.Value(call, Slot::WidthMin)));
    if (context.Has(call, Slot::AdjustMulti) && !context.Param(call, Slot::AdjustMulti).isEmpty())
        run.HtmlFontAdjustMulti = RoundHalfEvenInt(EvaluateFor(context, context.Value(call, Slot::AdjustMulti)));
    return true;
}

} // namespace

void RegisterHtmlFontHandlers(THandlerTable& table)
{
    table.Set(Cmd::HTMLFONT, CmdHtmlFont,
              {Slot::Tag, Slot::FontName, Slot::FontSize, Slot::Flags, Slot::Color, Slot::HAlign, Slot::ShadowX,
               Slot::ShadowY, Slot::ShadowBlur, Slot::ShadowColor, Slot::OutlineColor, Slot::OutlineWidth, Slot::Indent,
               Slot::HighlightColor, Slot::CharSpacing, Slot::Angle, Slot::Css});
    // Color stands here twice: the first holds the border's colours, Nth(2) the background behind
    // the text.
    table.Set(Cmd::HTMLBORDER, CmdHtmlBorder,
              {Slot::HtmlFont, Slot::Type, Slot::Color, Slot::Thickness, Slot::GapTop, Slot::GapLeft, Slot::GapRight,
               Slot::GapBottom, Slot::CornerRounding, Slot::Color.Nth(2), Slot::Alpha, Slot::MinHeight, Slot::MaxHeight,
               Slot::ImageFile, Slot::Slice});
    table.Set(Cmd::HTMLMARGINS, CmdHtmlMargins,
              {Slot::HtmlFont, Slot::MarginTop, Slot::MarginLeft, Slot::MarginRight, Slot::MarginBottom,
               Slot::ParagraphAlignment, Slot::LineSpacing, Slot::CellWidth, Slot::CellHeight, Slot::StretchHorizontal,
               Slot::StretchVertical, Slot::Angle});
    table.Set(Cmd::HTMLFONTSTEP, CmdHtmlFontStep, {Slot::FontSizeStep, Slot::WidthMin, Slot::AdjustMulti});
}
