/*
 * Turns a text with named font tags into HTML with inline styles. ExpandHtmlFontTags orders the
 * tags by where they open, builds each one's style, settles its base size, applies the fitting
 * delta, and only then swaps the tags for elements. Tags flagged as cell or table tags are left to
 * ExpandHtmlCellTags and HtmlTableStyles. The base size and the font table are held by reference,
 * so what one pass stores is there for the next.
 */
#include "text/html/HtmlDocument.h"

#include "deck/TCardRun.h"
#include "text/CssFunctions.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <algorithm>

namespace {

const QString kFontStart = QStringLiteral("font:");
const QString kPx = QStringLiteral("px ");
// These marks enclose a size that ApplyBaseSize may exchange for the base size. A size still
// between them does not parse as a number, so ReduceSize would leave it as it is.
const QString kSizeOpen = QStringLiteral("\u00AB\u00AB\u00AB");
const QString kSizeClose = QStringLiteral("\u00BB\u00BB\u00BB");
const QString kSecondary = QStringLiteral("_secondary_font");

bool IsOn(const QString& column)
{
    return column == QLatin1String("1");
}

double DotNumber(const QString& text, bool* ok)
{
    return text.trimmed().toDouble(ok);
}

// Where the size between "font:" and the next "px " lies in style; false
// when the style has none.
bool FindSize(const QString& style, qsizetype* start, qsizetype* end)
{
    const qsizetype font = style.indexOf(kFontStart);
    if (font < 0)
        return false;
    const qsizetype px = style.indexOf(kPx, font + kFontStart.size());
    if (px < 0)
        return false;
    *start = font + kFontStart.size();
    *end = px;
    return true;
}

// The size of style less delta when it stays above 0. ImageFactor follows
// the change with the plain delta; belowZero tells a size that would not.
QString ReduceSize(const QString& style, double delta, double plainDelta, bool limitAtZero, bool* belowZero,
                   double* imageFactor)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindSize(style, &start, &end))
        return style;
    bool ok = false;
    const double size = DotNumber(style.mid(start, end - start), &ok);
    if (!ok)
        return style;
    // Size 12 with delta 12 or more would reach 0 or less, so the old style stays. The flag is
    // only raised here, never cleared, so one such tag marks the whole pass.
    if (limitAtZero && size - delta <= 0) {
        if (belowZero)
            *belowZero = true;
        return style;
    }
    // Example: size 20, scaled delta 5 and plain delta 4 write 15 into the style but give the
    // factor 16 / 20 = 0.8. Size 0 is skipped because it would be the divisor.
    if (imageFactor && size != 0)
        *imageFactor = (size - plainDelta) / size;
    return style.left(start) + CssNumber(size - delta) + style.mid(end);
}

// The horizontal origin of a transform by the text alignment of style.
QString HorizontalOrigin(const QString& style, bool withVertical)
{
    if (style.contains(QLatin1String("text-align:left; ")))
        return withVertical ? QStringLiteral("0% ") : QStringLiteral("0% 0%");
    if (style.contains(QLatin1String("text-align:center; ")) || style.contains(QLatin1String("text-align:justify; ")))
        return withVertical ? QStringLiteral("50% ") : QStringLiteral("50% 0%");
    if (style.contains(QLatin1String("text-align:right; ")))
        return withVertical ? QStringLiteral("100% ") : QStringLiteral("100% 0%");
    return {};
}

// Ends the value that HorizontalOrigin began: 1 is the middle, 2 the bottom, anything else the
// top.
QString VerticalOrigin(const QString& vAlign)
{
    if (vAlign == QLatin1String("1"))
        return QStringLiteral("50%; ");
    if (vAlign == QLatin1String("2"))
        return QStringLiteral("100%; ");
    return QStringLiteral("0%; ");
}

// The base size: a K tag takes it, any other tag gives it.
QString ApplyBaseSize(const QString& style, double& baseFontSize)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindSize(style, &start, &end))
        return style;
    QString result = style;
    const qsizetype open = result.indexOf(kSizeOpen);
    const qsizetype close = open < 0 ? -1 : result.indexOf(kSizeClose, open);
    if (open >= 0 && close >= 0) {
        const QString written = result.mid(open + kSizeOpen.size(), close - open - kSizeOpen.size());
        // A base of 0 means none is known yet. Then a marked 14 becomes 14 and sets the base; a
        // marked 10 after it is written as 14.
        if (baseFontSize != 0) {
            result.replace(open, close + kSizeClose.size() - open, CssNumber(baseFontSize));
        } else {
            bool ok = false;
            const double size = DotNumber(written, &ok);
            if (ok)
                baseFontSize = size;
            result.replace(open, close + kSizeClose.size() - open, written);
        }
        return result;
    }
    // An unmarked size becomes the base for the marked tags handled after it, so the order of the
    // calls matters. Text that is no number leaves the base alone.
    bool ok = false;
    const double size = DotNumber(result.mid(start, end - start), &ok);
    if (ok)
        baseFontSize = size;
    return result;
}

// One spelling of a tag found in the text: a tag used both plain and with the secondary suffix
// gets two entries, each with its own place in the order.
struct TTagUse {
    qsizetype Position;
    int Tag;
    bool Secondary;
};

} // namespace

QString MergeHtmlWrapper(const QString& wrapper, const QString& border, const QString& borderPercent,
                         QString* widthBefore, QString* widthAfter)
{
    QString opening = wrapper;
    if (opening.isEmpty() && !border.isEmpty())
        opening = QStringLiteral("<div style=\"margin: 0; padding: 0; \">");
    if (opening.size() < 2)
        return opening + border;
    // The last two characters, the quote and bracket that end the opening tag, are set aside so
    // that the border lands inside the style attribute.
    QString body = opening.left(opening.size() - 2);
    const QString end = opening.right(2);
    if (borderPercent != QLatin1String("0")) {
        const QString key = QStringLiteral("width: ");
        const qsizetype at = body.indexOf(key);
        const qsizetype percent = at < 0 ? -1 : body.indexOf(QLatin1Char('%'), at + key.size());
        if (percent >= 0) {
            const qsizetype from = at + key.size();
            bool widthOk = false;
            bool borderOk = false;
            const double width = DotNumber(body.mid(from, percent - from), &widthOk);
            const double room = DotNumber(borderPercent, &borderOk);
            if (widthOk && borderOk) {
                const QString before = body.mid(at, percent + 1 - at);
                // Example: width: 50% with a borderPercent of 2 becomes width: 48%. Both
                // declarations are handed out with their percent signs.
                const QString after = key + CssNumber(width - room) + QLatin1Char('%');
                body.replace(at, percent + 1 - at, after);
                if (widthBefore)
                    *widthBefore = before;
                if (widthAfter)
                    *widthAfter = after;
            }
        }
    }
    return body + border + end;
}

// state is a copy, yet its table and base size are references, so the caller's are changed. The
// styles in the table stay as they were: passes with different deltas each start from the full
// size.
THtmlBuildResult ExpandHtmlFontTags(THtmlBuildState state, const QString& text, const QString& mainTag,
                                    bool finalBuild, int layoutWidthPx, double fontDelta)
{
    THtmlBuildResult result;
    THtmlFontTable& fonts = state.Fonts;

    // The tags in order of their first opening in the text.
    std::vector<TTagUse> uses;
    for (int i = 0; i < fonts.Count(); ++i) {
        const THtmlFontTag& tag = fonts.At(i);
        if (IsOn(tag.TableTag) || IsOn(tag.Cell))
            continue;
        // The closing bracket is part of the search, so the plain name does not match the suffixed
        // one.
        const qsizetype plain = text.indexOf(QLatin1Char('<') + tag.Name + QLatin1Char('>'), 0, Qt::CaseInsensitive);
        if (plain >= 0)
            uses.push_back({plain, i, false});
        const qsizetype secondary
            = text.indexOf(QLatin1Char('<') + tag.Name + kSecondary + QLatin1Char('>'), 0, Qt::CaseInsensitive);
        if (secondary >= 0)
            uses.push_back({secondary, i, true});
    }
    // Text order decides which size is the base when a marked tag comes up. The positions serve
    // only for this order, as the replacements below shift the text.
    std::stable_sort(uses.begin(), uses.end(),
                     [](const TTagUse& a, const TTagUse& b) { return a.Position < b.Position; });

    QString document = text;
    bool unordered = false;
    bool ordered = false;
    for (const TTagUse& use : uses) {
        THtmlFontTag& tag = fonts.At(use.Tag);
        const QString name = use.Secondary ? tag.Name + kSecondary : tag.Name;
        const bool wrapped = finalBuild && !tag.Wrapper.isEmpty();

        QString style;
        if (tag.Margins.isEmpty() && tag.LineHeight.isEmpty() && tag.Border.isEmpty()) {
            style = tag.Style;
        } else {
            // The style's closing quote is cut off to let more declarations in, and put back after
            // them.
            style = tag.Style.left(tag.Style.size() - 1) + tag.Margins + QLatin1Char(' ') + tag.LineHeight;
            if (!wrapped)
                style += QLatin1Char(' ') + tag.Border;
            if (!wrapped && !tag.Transform.isEmpty())
                style += CssTransformOriginName(2) + QStringLiteral(": ") + HorizontalOrigin(style, false)
                         + QStringLiteral("; ") + tag.Transform;
            style += QLatin1Char('"');
        }

        QString borderPercent;
        if (wrapped) {
            bool ok = false;
            const double extent = DotNumber(tag.BorderExtent, &ok);
            // The border's extent as a share of the layout width: 6 of 300 pixels is 2. An extent
            // that does not parse leaves the text empty, and MergeHtmlWrapper then keeps the
            // width.
            if (ok && layoutWidthPx > 0)
                borderPercent = CssNumber(extent * 100 / layoutWidthPx);
            else if (ok && extent == 0)
                borderPercent = QStringLiteral("0");
        }

        // Has to come before the delta: ReduceSize cannot read a size that is still marked, and
        // the base must be the size before fitting.
        style = ApplyBaseSize(style, state.BaseFontSize);

        if (fontDelta != 0 && !IsOn(tag.NoResize)) {
            // Proportional tags get a delta scaled against the main tag, so they need one to be
            // given; the others lose the plain delta.
            const double delta = IsOn(tag.Proportional) && !mainTag.isEmpty()
                                     ? fonts.ScaleDelta(mainTag, name, fontDelta)
                                     : fontDelta;
            double factor = 0;
            bool changed = false;
            const QString reduced = ReduceSize(style, delta, fontDelta, true, &result.BelowZero, &factor);
            // factor stays 0 when ReduceSize leaves the style alone, and a 0 is not passed on. The
            // last changed tag in text order sets ImageFactor.
            changed = reduced != style || factor != 0;
            style = reduced;
            if (changed && factor != 0) {
                result.ImageFactor = factor;
                result.ImageFactorSet = true;
            }
        }

        QString opening = QLatin1Char('<') + tag.Element + QLatin1Char(' ') + style + QLatin1Char('>');
        QString wrapper;
        if (wrapped) {
            QString before;
            QString after;
            wrapper = MergeHtmlWrapper(tag.Wrapper, tag.Border, borderPercent, &before, &after);
            if (!before.isEmpty()) {
                tag.WidthBefore = before;
                tag.WidthAfter = after;
            }
            if (!tag.Transform.isEmpty() && wrapper.size() >= 2) {
                QString transform = tag.Transform;
                // A later transform in a style attribute overrides an earlier one, so the
                // wrapper's centring shift is taken out and joined with the scaling: scalex(0.8)
                // becomes translatey(-50%) scalex(0.8).
                if (tag.VAlign == QLatin1String("1")) {
                    wrapper.remove(QStringLiteral("transform: translatey(-50%); "));
                    transform.replace(QStringLiteral("scalex("), QStringLiteral("translatey(-50%) scalex("));
                }
                const QString origin = CssTransformOriginName(2) + QStringLiteral(": ")
                                       + HorizontalOrigin(style, true) + VerticalOrigin(tag.VAlign) + transform;
                wrapper.insert(wrapper.size() - 2, origin);
            }
            opening += wrapper;
        }
        if (use.Secondary)
            opening.remove(QStringLiteral("height:100vh; "), Qt::CaseInsensitive);

        // The wrapper opens inside the element, so its div has to close first.
        QString closing = (wrapper.isEmpty() ? QString() : QStringLiteral("</div>")) + QStringLiteral("</")
                          + tag.Element + QLatin1Char('>');
        // The element itself becomes the list and the text its item: without a wrapper, a p turns
        // into ul and li, closed in reverse order.
        const auto toList = [&](const QString& list) {
            opening.replace(QLatin1Char('<') + tag.Element, QLatin1Char('<') + list);
            opening += QStringLiteral("<li>");
            closing.replace(QStringLiteral("</") + tag.Element, QStringLiteral("</") + list);
            closing.prepend(QStringLiteral("</li>"));
        };
        if (tag.ListKind == QLatin1String("U")) {
            toList(QStringLiteral("ul"));
            unordered = true;
        } else if (tag.ListKind == QLatin1String("O")) {
            toList(QStringLiteral("ol"));
            ordered = true;
        }
        // Replaces every occurrence at once, in any case, so all uses of a name share one style
        // and one base size.
        document.replace(QLatin1Char('<') + name + QLatin1Char('>'), opening, Qt::CaseInsensitive);
        document.replace(QStringLiteral("</") + name + QLatin1Char('>'), closing, Qt::CaseInsensitive);
    }

    if (unordered)
        document = JoinListItems(document, QStringLiteral("ul"));
    if (ordered)
        document = JoinListItems(document, QStringLiteral("ol"));
    // Absolutely positioned elements leave the flow and would not add to a measured height. The
    // two blanks belong to the exact text searched for.
    if (!finalBuild)
        document.remove(QStringLiteral("position:  absolute; "));
    if (!state.Language.isEmpty())
        document = QStringLiteral("<html lang=\"") + state.Language + QStringLiteral("\">") + document
                   + QStringLiteral("</html>");
    result.Document = document;
    return result;
}

THtmlBuildResult ExpandHtmlFontTags(TCardRun& run, const QString& text, const QString& mainTag, bool finalBuild,
                                    int layoutWidthPx, double fontDelta)
{
    return ExpandHtmlFontTags({run.HtmlFonts, run.HtmlBaseFontSize, run.Script().HtmlLanguage}, text, mainTag,
                              finalBuild, layoutWidthPx, fontDelta);
}

namespace {

// A cell tag's style with its margins, wrapper and border, resized by delta.
QString CellStyle(const THtmlFontTag& tag, double fontDelta, double* imageFactor)
{
    QString style = tag.Style;
    // For a cell the wrapper text goes inside the td's style attribute, not into a div, so it has
    // to consist of declarations.
    if (!tag.Margins.isEmpty() || !tag.LineHeight.isEmpty() || !tag.Wrapper.isEmpty() || !tag.Border.isEmpty())
        style = tag.Style.left(tag.Style.size() - 1) + tag.Margins + QLatin1Char(' ') + tag.LineHeight
                + QLatin1Char(' ') + tag.Wrapper + QLatin1Char(' ') + tag.Border + QLatin1Char('"');
    if (fontDelta != 0 && !IsOn(tag.NoResize))
        style = ReduceSize(style, fontDelta, fontDelta, false, nullptr, imageFactor);
    return style;
}

} // namespace

QString ExpandHtmlCellTags(const THtmlFontTable& fonts, const QString& text, double fontDelta, double* imageFactor)
{
    QString document = text;
    for (int i = 0; i < fonts.Count(); ++i) {
        const THtmlFontTag& tag = fonts.At(i);
        if (IsOn(tag.TableTag) || !IsOn(tag.Cell))
            continue;
        const QString opening = QLatin1Char('<') + tag.Name + QLatin1Char('>');
        // An absent tag is skipped before its style is built, so it cannot touch imageFactor. With
        // several resized cell tags the last in table order decides.
        if (!document.contains(opening))
            continue;
        const QString style = CellStyle(tag, fontDelta, imageFactor);
        document.replace(opening, QStringLiteral("<td ") + style + QLatin1Char('>'));
        document.replace(QStringLiteral("</") + tag.Name + QLatin1Char('>'), QStringLiteral("</td>"));
    }
    return document;
}

QString HtmlTableStyles(const THtmlFontTable& fonts, double fontDelta)
{
    QString styles;
    for (int i = 0; i < fonts.Count(); ++i) {
        const THtmlFontTag& tag = fonts.At(i);
        if (!IsOn(tag.TableTag))
            continue;
        QString style = tag.Style;
        if (fontDelta != 0 && !IsOn(tag.NoResize))
            style = ReduceSize(style, fontDelta, fontDelta, false, nullptr, nullptr);
        // A style rule takes bare declarations, so the attribute's start, seven characters long,
        // and its closing quote come off.
        if (style.startsWith(QLatin1String("style=\"")))
            style.remove(0, 7);
        if (style.endsWith(QLatin1Char('"')))
            style.chop(1);
        styles += QStringLiteral("<style type=\"text/css\">") + tag.Name + QStringLiteral(" {") + style
                  + QStringLiteral("}</style>");
    }
    return styles;
}

QString HtmlParagraphStyle(const TCardRun& run)
{
    const TCanvasFont& font = run.CanvasFont;
    // Example: a size times factor of 100 gives 100 / 2.26 = 44.2, so 44 pixels; an exact half
    // goes to the even number.
    const int size = RoundHalfEvenInt(font.Size * run.Script().HtmlFontFactor / 2.26);
    QString decoration;
    if (font.Underline && font.StrikeOut)
        decoration = QStringLiteral("text-decoration:underline; text-decoration:line-through; ");
    else if (font.Underline)
        decoration = QStringLiteral("text-decoration:underline; ");
    else if (font.StrikeOut)
        decoration = QStringLiteral("text-decoration:line-through; ");
    else
        decoration = QStringLiteral("text-decoration:none; ");
    // The font shorthand resets weight and style to normal, so their declarations have to follow
    // it.
    return QStringLiteral("<style type=\"text/css\">p {font:") + QString::number(size) + QStringLiteral("px ")
           + QuoteIfNeeded(font.Name) + QStringLiteral("; color: ") + run.FontColor + QStringLiteral("; ")
           + (font.Bold ? QStringLiteral("font-weight:bold; ") : QStringLiteral("font-weight:normal; "))
           + (font.Italic ? QStringLiteral("font-style:italic; ") : QStringLiteral("font-style:normal; "))
           + decoration + QStringLiteral("}</style>");
}
