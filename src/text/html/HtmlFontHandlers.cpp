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
    QString Letters;
    bool Has(char letter) const { return Letters.contains(QLatin1Char(letter)); }
};

// A size or outline width: unrounded with D, truncated with L, else rounded.
double SizeByFlags(double value, const TFontFlags& flags)
{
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
    static const char* const words[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
    for (const char* word : words) {
        if (alignment != QLatin1String(word))
            continue;
        QString css = QStringLiteral("text-align:") + alignment.toLower() + QStringLiteral("; height:100vh; ");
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
    if (flags.Has('C'))
        css += QStringLiteral("word-break: break-all; ");
    if (flags.Has('H'))
        css += CssHyphensName(2) + QStringLiteral(": auto; ");
    if (flags.Has('Y'))
        css += CssHyphensName(2) + QStringLiteral(": manual; ");
    if (flags.Has('Z'))
        css += QStringLiteral("white-space: nowrap; ");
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
    return items.isEmpty() ? QString() : items[i % items.size()];
}

// The text-shadow declaration of shadows and outline ring.
QString ShadowCss(TCardContext& context, const TDirectiveCall& call, const TFontFlags& flags)
{
    const int count = context.ParamCount(call);
    const auto param = [&](int n) { return context.Param(call, n); };
    const bool oldShadows = context.Settings().Main.HtmlShadowOld;
    const double factor = kHtmlScreenFactor * 1.002;
    const double divisor = oldShadows ? 1.0 : factor;

    QStringList xs;
    QStringList ys;
    QStringList blurs;
    QStringList colours;
    if (flags.Has('M')) {
        xs = param(7).split(QLatin1Char('|'));
        ys = param(8).split(QLatin1Char('|'));
        blurs = count >= 9 ? param(9).split(QLatin1Char('|')) : QStringList{QStringLiteral("0")};
        if (count >= 10 && !param(10).isEmpty())
            colours = param(10).split(QLatin1Char('|'));
    } else {
        xs = {DeckSeq(context, call, param(7))};
        ys = {DeckSeq(context, call, param(8))};
        blurs = {count >= 9 && !param(9).isEmpty() ? DeckSeq(context, call, param(9)) : QStringLiteral("0")};
        if (count >= 10) {
            const QString colour = DeckSeq(context, call, param(10));
            if (!colour.isEmpty())
                colours = {colour};
        }
    }
    const int shadows = int(std::max({xs.size(), ys.size(), blurs.size(), colours.size()}));

    QString outline;
    const QString outlineColour = count >= 11 ? (flags.Has('Q') ? param(11) : DeckSeq(context, call, param(11)))
                                              : QString();
    if (!outlineColour.isEmpty()) {
        double ox = 1;
        double oy = 1;
        const QString width = count >= 12 ? DeckSeq(context, call, param(12)) : QString();
        if (!width.isEmpty() && context.Run().ParseX(width) != 0) {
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

bool CmdHtmlFont(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    const int count = context.ParamCount(call);
    const auto param = [&](int n) { return count >= n ? ExpandIfBraced(context, context.Param(call, n)) : QString(); };
    const auto seq = [&](int n) { return DeckSeq(context, call, param(n)); };

    const QString tag = param(1);
    QString fontName = param(2);
    if (fontName.compare(QLatin1String(kGameIconsFamily), Qt::CaseInsensitive) == 0 && GameIconsFontInstalled())
        fontName = QString::fromLatin1(kGameIconsFamily);
    fontName = QuoteHtmlAttr(context.Script().MapFontName(fontName));
    TFontFlags flags{run.ApplyDefaultFlags(param(4).toUpper(), QStringLiteral("HTMLFONT")).toUpper()};

    double size = SizeByFlags(run.ParseFontSize(param(3)) * context.Script().HtmlFontFactor / 2.26, flags);
    if (!flags.Has('D') && size < run.HtmlMinFontSize)
        run.HtmlMinFontSize = int(size);
    const QString sizeText = flags.Has('K') ? QStringLiteral("\u00AB\u00AB\u00AB") + CssNumber(size)
                                                  + QStringLiteral("\u00BB\u00BB\u00BB")
                                            : CssNumber(size);
    QString css = QStringLiteral("style=\"font:") + sizeText + QStringLiteral("px ") + fontName + QStringLiteral("; ");

    QString colour = seq(5);
    if (colour.isEmpty())
        colour = QStringLiteral("#000000");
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
    css += AlignmentCss(param(6).toUpper().trimmed(), flags, &element);
    css += TextFormCss(flags);
    if (count > 7)
        css += ShadowCss(context, call, flags);

    const double oversample = context.Script().Oversample > 0 ? context.Script().Oversample : 1;
    if (count >= 13 && !param(13).isEmpty()) {
        const QString value = seq(13);
        const double indent = run.ParseX(value);
        if (indent != 0) {
            const double pixels = context.Script().SizeXToFloatPixels(context.IsCanvas(), std::abs(indent))
                                  / oversample * context.Script().HtmlImageFactor;
            const QString p = PercentText(context.Script().CardWidthPx, true, false, pixels);
            css += indent > 0 ? QStringLiteral("text-indent: ") + p + QStringLiteral("; ")
                              : QStringLiteral("padding-left: ") + p + QStringLiteral("; text-indent: -") + p
                                    + QStringLiteral("; ");
        }
    }
    const QString highlight = count >= 14 ? seq(14) : QString();
    if (!highlight.isEmpty()) {
        css += highlight.contains(QLatin1Char('@'))
                   ? CssGradient(highlight, false, 0)
                   : QStringLiteral("background-color: ") + highlight + QStringLiteral("; ");
    }
    if (count >= 15 && !param(15).isEmpty()) {
        const double spacing = PixelsX(context, seq(15)) / oversample / (kHtmlScreenFactor * 1.002);
        css += QStringLiteral("letter-spacing: ") + CssNumber(spacing) + QStringLiteral("px; ");
    }
    if (count >= 16 && !param(16).isEmpty()) {
        const int angle = RoundHalfEvenInt(EvaluateFor(context, seq(16)));
        if (angle != 0)
            css += CssTransformName(2) + QStringLiteral(": rotate(") + QString::number(angle)
                   + QStringLiteral("deg); ");
    }
    QString extra;
    if (count >= 17) {
        extra = context.Param(call, 17);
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
    const QString tag = ExpandIfBraced(context, context.Param(call, 1));
    if (context.Run().HtmlFonts.IndexOf(tag) < 0) {
        context.Log().Add(QStringLiteral("Warning - HTMLFONT tag not found <") + tag + QLatin1Char('>'));
        return {};
    }
    return tag;
}

QString CssPixels(double pixels)
{
    return CssNumber(pixels / kHtmlScreenFactor) + QStringLiteral("px");
}

// Each "|" item in CSS pixels, joined by blanks; the largest in card
// pixels to largest.
QString PixelList(TCardContext& context, const QString& text, double* largest)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char('|'))) {
        const double pixels = PixelsX(context, item);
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
    for (const auto& word : words)
        if (item == QLatin1String(word.Word))
            return QString::fromLatin1(word.Css);
    return {};
}

// A border picture: the file as found beside the deck or in its zip folder,
// or a downloaded copy of a web address.
QString BorderImagePath(TCardContext& context, const TDirectiveCall& call, const QString& value)
{
    const QString name = SafePath(ExpandIfBraced(context, value));
    const QFileInfo info(name);
    if (info.isAbsolute() && info.exists())
        return info.absoluteFilePath();
    const QString inFolder = QDir(context.Run().Folder()).filePath(name);
    if (QFileInfo::exists(inFolder))
        return QFileInfo(inFolder).absoluteFilePath();
    const QString zipFolder = context.Script().ZipFolder;
    if (!zipFolder.isEmpty() && QFileInfo::exists(QDir(zipFolder).filePath(info.fileName())))
        return QDir(zipFolder).filePath(info.fileName());
    if (QFileInfo::exists(QDir(context.Run().Folder()).filePath(info.fileName())))
        return QDir(context.Run().Folder()).filePath(info.fileName());
    return FetchImageUrl(name, context.Run().Folder(),
                         [&](const QString& message) { context.Report(call, message); });
}

bool CmdHtmlBorder(TCardContext& context, const TDirectiveCall& call)
{
    const QString tag = KnownTag(context, call);
    if (tag.isEmpty())
        return true;
    const int count = context.ParamCount(call);
    const auto given = [&](int n) { return count >= n && !context.Param(call, n).isEmpty(); };
    const auto seq = [&](int n) { return DeckSeq(context, call, context.Param(call, n)); };

    QString css = QStringLiteral(" ");
    if (given(2)) {
        QStringList words;
        for (const QString& item : context.Param(call, 2).toUpper().split(QLatin1Char('|'))) {
            const QString word = BorderStyleWord(item.trimmed());
            if (!word.isEmpty())
                words << word;
        }
        css += QStringLiteral("border-style: ") + words.join(QLatin1Char(' ')) + QStringLiteral("; ");
    }
    const QString colours = context.Param(call, 3).toUpper();
    css += QStringLiteral("border-color: ")
           + (colours.isEmpty() ? QStringLiteral("#000000") : colours.split(QLatin1Char('|')).join(QLatin1Char(' ')))
           + QStringLiteral("; ");
    double thickest = 0;
    css += QStringLiteral("border-width: ")
           + (given(4) ? PixelList(context, context.Param(call, 4), &thickest) : QStringLiteral("0px"))
           + QStringLiteral("; ");

    double left = 0;
    double right = 0;
    if (given(5))
        css += QStringLiteral("padding-top: ") + CssPixels(PixelsY(context, seq(5))) + QStringLiteral("; ");
    if (given(6)) {
        left = PixelsX(context, seq(6));
        css += QStringLiteral("padding-left: ") + CssPixels(left) + QStringLiteral("; ");
    }
    if (given(7)) {
        right = PixelsX(context, seq(7));
        css += QStringLiteral("padding-right: ") + CssPixels(right) + QStringLiteral("; ");
    }
    if (given(8))
        css += QStringLiteral("padding-bottom: ") + CssPixels(PixelsY(context, seq(8))) + QStringLiteral("; ");
    if (given(9))
        css += QStringLiteral("border-radius: ") + PixelList(context, context.Param(call, 9), nullptr)
               + QStringLiteral("; ");
    if (given(10)) {
        const QString colour = seq(10);
        bool alphaOk = false;
        const int alpha = given(11) ? seq(11).trimmed().toInt(&alphaOk) : 0;
        if (colour.contains(QLatin1Char('@')))
            css += CssGradient(colour, alphaOk, alpha);
        else
            css += QStringLiteral("background: ") + (alphaOk ? RgbaCss(colour, alpha) : colour)
                   + QStringLiteral("; ");
    }
    if (given(12))
        css += QStringLiteral("min-height: ") + CssPixels(PixelsY(context, seq(12))) + QStringLiteral("; ");
    if (given(13))
        css += QStringLiteral("max-height: ") + CssPixels(PixelsY(context, seq(13))) + QStringLiteral("; ");
    if (given(14)) {
        const QString path = BorderImagePath(context, call, seq(14));
        double slice = 100;
        if (given(15))
            slice = EvaluateFor(context, seq(15));
        const QString mode = slice < 0 ? QStringLiteral("round") : QStringLiteral("stretch");
        css += QStringLiteral("border-image: url(") + QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))
               + QStringLiteral(") ") + CssNumber(std::abs(slice)) + QStringLiteral("% ") + mode
               + QStringLiteral("; ");
    }
    const double extent = (2 * thickest + left + right) * context.Script().HtmlImageFactor;
    context.Run().HtmlFonts.SetBorder(tag, css, CssNumber(extent));
    return true;
}

bool CmdHtmlMargins(TCardContext& context, const TDirectiveCall& call)
{
    const QString tag = KnownTag(context, call);
    if (tag.isEmpty())
        return true;
    TCardRun& run = context.Run();
    const THtmlFontTable& fonts = run.HtmlFonts;
    const int index = fonts.IndexOf(tag);
    const bool cell = fonts.IsCell(index);
    const int count = context.ParamCount(call);
    const auto given = [&](int n) { return count >= n && !context.Param(call, n).isEmpty(); };
    const auto seq = [&](int n) { return DeckSeq(context, call, context.Param(call, n)); };
    const TDeckScript& script = context.Script();
    const double oversample = script.Oversample > 0 ? script.Oversample : 1;

    // Percent of the card (height for top and bottom, width for the sides).
    struct TMargin {
        int Param;
        bool Vertical;
        const char* Margin;
        const char* Padding;
        QString Percent;
        double Pixels = 0;
    };
    TMargin margins[] = {{2, true, " margin-top: ", " padding-top: ", {}},
                         {3, false, " margin-left: ", " padding-left: ", {}},
                         {4, false, " margin-right: ", " padding-right: ", {}},
                         {5, true, " margin-bottom: ", " padding-bottom: ", {}}};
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
        const double percent = card != 0 ? margin.Pixels * script.HtmlImageFactor * 100 / card : 0;
        margin.Percent = CssNumber(percent);
        marginCss += QString::fromLatin1(cell ? margin.Padding : margin.Margin) + margin.Percent
                     + QStringLiteral("%; ");
    }

    const QString alignment = count >= 6 ? context.Param(call, 6).toUpper().trimmed() : QString();
    QString valign = QStringLiteral("0");
    if (alignment == QLatin1String("CENTER"))
        valign = QStringLiteral("1");
    else if (alignment == QLatin1String("BOTTOM"))
        valign = QStringLiteral("2");

    QString wrapper;
    QString measureWrapper;
    QString plainWrapper;
    if (cell) {
        if (alignment == QLatin1String("TOP"))
            wrapper = QStringLiteral("vertical-align: top; ");
        else if (alignment == QLatin1String("CENTER"))
            wrapper = QStringLiteral("vertical-align: middle; ");
        else if (alignment == QLatin1String("BOTTOM"))
            wrapper = QStringLiteral("vertical-align: bottom; ");
        QString sizes;
        if (given(8)) {
            const QString width = seq(8).trimmed();
            sizes += width.endsWith(QLatin1Char('%'))
                         ? QStringLiteral("width: ") + width.chopped(1) + QStringLiteral("%; ")
                         : QStringLiteral("width: ")
                               + QString::number(script.SizeXToPixels(context.IsCanvas(), run.ParseX(width)))
                               + QStringLiteral("px; ");
        }
        if (given(9)) {
            const QString height = seq(9).trimmed();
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
            wrapper = make(absolute, QStringLiteral("; bottom: ") + bottom + QStringLiteral("%"), QString());
        } else if (topOk && bottomOk) {
            wrapper = make(absolute, QStringLiteral("; top: ") + CssNumber(t / 2 + 50 - b / 2) + QStringLiteral("%"),
                           QStringLiteral("transform: translatey(-50%); "));
        }
        if (!wrapper.isEmpty())
            measureWrapper = wrapper;
        plainWrapper = make(plain, topPart, QString());
    }

    QString lineHeight;
    if (given(7)) {
        const QString value = seq(7);
        const double v = run.ParseX(value);
        if (v > 0)
            lineHeight = fonts.KeepsDecimals(index)
                             ? QStringLiteral("line-height: ") + CssNumber(v / 100) + QStringLiteral("; ")
                             : QStringLiteral("line-height: ") + CssNumber(v) + QStringLiteral("%; ");
        else
            lineHeight = QStringLiteral("line-height: ")
                         + CssPixels(script.SizeXToFloatPixels(context.IsCanvas(), -v)) + QStringLiteral("; ");
    }

    QString transform;
    if (given(10))
        transform += QStringLiteral("scalex(") + CssNumber(EvaluateFor(context, seq(10)) / 100) + QStringLiteral(") ");
    if (given(11))
        transform += QStringLiteral("scaley(") + CssNumber(EvaluateFor(context, seq(11)) / 100) + QStringLiteral(") ");
    if (given(12))
        transform += QStringLiteral("rotate(") + CssNumber(EvaluateFor(context, seq(12))) + QStringLiteral("deg); ");
    if (!transform.isEmpty())
        transform = CssTransformName(2) + QStringLiteral(": ") + transform + QStringLiteral("; ");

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
    const int count = context.ParamCount(call);
    run.HtmlFontStep = EvaluateFor(context, context.Value(call, 2));
    if (count >= 3 && !context.Param(call, 3).isEmpty())
        run.HtmlFontWidthMin = RoundHalfEvenInt(EvaluateFor(context, context.Value(call, 3)));
    if (count >= 4 && !context.Param(call, 4).isEmpty())
        run.HtmlFontAdjustMulti = RoundHalfEvenInt(EvaluateFor(context, context.Value(call, 4)));
    return true;
}

} // namespace

void RegisterHtmlFontHandlers(THandlerTable& table)
{
    table.Set(Cmd::HTMLFONT, CmdHtmlFont);
    table.Set(Cmd::HTMLBORDER, CmdHtmlBorder);
    table.Set(Cmd::HTMLMARGINS, CmdHtmlMargins);
    table.Set(Cmd::HTMLFONTSTEP, CmdHtmlFontStep);
}
