/*
 * Turns a text into the document an engine renders, in steps that run in this order: the text is
 * prepared, the fonts are put around it, the font tags are expanded into styles, and the body goes
 * around the result. The tags WrapHtmlFontTags writes mean something only to the later build,
 * which looks them up in the run's font table. Property names stay in the embedded browser's form
 * until HtmlForEngine renames them at the end of the build.
 */
#include "text/html/HtmlText.h"

#include "deck/TCardRun.h"
#include "text/CssFunctions.h"
#include "text/html/HtmlDocument.h"
#include "text/html/HtmlImages.h"
#include "toolkit/EscapeCodes.h"

QString PrepareHtmlText(TCardRun& run, const QString& text, int card, int frame)
{
    // Decoded first, so that whatever the codes yield goes through the steps below as well.
    QString result = UnescapeCodes(text);
    const TDeckScript& script = run.Script();
    if (result.contains(script.HtmlExprOpen) && result.contains(script.HtmlExprClose))
        result = run.ExpandTextBraces(result, card, frame, true);
    result.replace(QStringLiteral("#LINE#BREAK#"), QStringLiteral("<br>"));
    // Blanks at the very start alone are counted, since HTML would collapse them: two before "a b"
    // become two hard blanks, and the one inside stays.
    qsizetype blanks = 0;
    while (blanks < result.size() && result[blanks] == QLatin1Char(' '))
        ++blanks;
    if (blanks > 0)
        result = QStringLiteral("&nbsp;").repeated(blanks) + result.mid(blanks);
    return result;
}

QString WrapHtmlFontTags(const QString& text, const QString& font1, const QString& font2, const QString& separator,
                         bool perParagraph)
{
    QString result = text;
    if (!font2.isEmpty()) {
        // One break at the end is dropped; with the break as separator it would otherwise open one
        // more, empty, secondary element.
        if (result.endsWith(QLatin1String("<br>"), Qt::CaseInsensitive))
            result.chop(4);
        if (perParagraph) {
            result = SecondaryFontTags(result, font2, separator);
        } else {
            const QString open = QLatin1Char('<') + font2 + QStringLiteral("_secondary_font>");
            const QString close = QStringLiteral("</") + font2 + QStringLiteral("_secondary_font>");
            // The separator is replaced, not kept: a, separator, b becomes two neighbouring
            // secondary elements holding a and b.
            if (!separator.isEmpty())
                result.replace(separator, close + open, Qt::CaseInsensitive);
            result = open + result + close;
        }
    }
    if (!font1.isEmpty())
        result = QLatin1Char('<') + font1 + QLatin1Char('>') + result + QStringLiteral("</") + font1 + QLatin1Char('>');
    return result;
}

QString BuildHtmlDocument(TCardRun& run, const QString& text, const THtmlDocumentRequest& request,
                          THtmlDocumentInfo* info)
{
    // The result is dropped: this build runs for the base size it leaves in the run, which the
    // next build works from.
    ExpandHtmlFontTags(run, text, request.MainTag, false, request.LayoutWidth, request.FontDelta);
    const THtmlBuildResult built
        = ExpandHtmlFontTags(run, text, request.MainTag, true, request.LayoutWidth, request.FontDelta);
    if (info) {
        info->BelowZero = built.BelowZero;
        // Compared before tables, pictures and style blocks are added, as those would make the two
        // differ.
        info->NoTagActed = built.Document == text;
    }
    QString document = ExpandHtmlCellTags(run.HtmlFonts, built.Document, request.FontDelta);
    const double imageScale
        = request.ScaleImages && built.ImageFactorSet && built.ImageFactor != 0 ? built.ImageFactor : 1.0;
    const THtmlPlacement placed
        = PlaceHtmlImages(run.HtmlImages, document, request.InsideTags, imageScale, request.MarginsInPercent);
    // When the placing asks for it, the tags are expanded once more over the document with its
    // pictures; info keeps the figures of the build before.
    document = placed.Rebuild ? ExpandHtmlFontTags(run, placed.Document, request.MainTag, true, request.LayoutWidth,
                                                   request.FontDelta)
                                    .Document
                              : placed.Document;
    // Both blocks go in front, so the paragraph style, added last, comes first in the document.
    document = HtmlTableStyles(run.HtmlFonts, request.FontDelta) + document;
    document = HtmlParagraphStyle(run) + document;
    return HtmlForEngine(document, request.Engine);
}

QString HtmlForEngine(const QString& document, int engine)
{
    // The document is already in the form of engine 2, which loses just the full-height property;
    // engine 1 alone keeps that one.
    QString result = document;
    if (engine == 2)
        return result.remove(QStringLiteral("height:100vh; "), Qt::CaseInsensitive);
    // The origin first: its name holds the transform's.
    result.replace(QStringLiteral("-ms-transform-origin"), CssTransformOriginName(engine), Qt::CaseInsensitive);
    result.replace(QStringLiteral("-ms-hyphens"), CssHyphensName(engine), Qt::CaseInsensitive);
    result.replace(QStringLiteral("-ms-transform"), CssTransformName(engine), Qt::CaseInsensitive);
    result.replace(QStringLiteral("-ms-interpolation-mode: nearest-neighbor; "), CssNoSmoothing(engine),
                   Qt::CaseInsensitive);
    if (engine != 1)
        result.remove(QStringLiteral("height:100vh; "), Qt::CaseInsensitive);
    if (engine == 3)
        result.replace(QStringLiteral("background-clip: text; color: transparent; "),
                       QStringLiteral("-webkit-background-clip: text; -webkit-text-fill-color: transparent; "));
    return result;
}

QString HtmlBody(const QString& document, int engine, const QString& colour)
{
    if (engine == 0)
        return document;
    QString attribute;
    if (engine == 1)
        attribute = QStringLiteral("style=\"height:100vh; \" ");
    else if (engine == 3)
        attribute = QStringLiteral("style=\"overflow: hidden; \" ");
    return QStringLiteral("<body ") + attribute + QStringLiteral("bgcolor=\"") + colour + QStringLiteral("\";>")
           + document + QStringLiteral("</body>");
}
