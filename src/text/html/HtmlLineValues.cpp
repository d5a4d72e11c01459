/*
 * Reads parameter values for the HTML directives. The two brace helpers return the text as it came
 * when the braces they look for are absent, and KnownFontTag leaves its message to CheckedFontTag.
 */
#include "text/html/HtmlLineValues.h"

#include "engine/TCardContext.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

QString DeckSeq(TCardContext& context, const TDirectiveCall& call, const QString& text)
{
    // With a CardCount of 60 the range is "1-60", whatever range the line itself covers.
    return PickSeqValue(QStringLiteral("1-") + QString::number(context.Script().CardCount), text, context.Card(),
                        context.Run().UsesBaseRange(call.LineIndex));
}

QString ExpandIfBrace(TCardContext& context, const QString& text)
{
    return text.contains(QLatin1Char('{')) ? context.Run().ExpandBraces(text, false) : text;
}

QString ExpandIfBraced(TCardContext& context, const QString& text)
{
    return HasBraces(text) ? context.Run().ExpandBraces(text, false) : text;
}

QString CheckedFontTag(TCardContext& context, const TDirectiveCall& call, const QString& tag)
{
    if (!tag.isEmpty() && context.Run().HtmlFonts.IndexOf(tag) < 0)
        context.Report(call, QStringLiteral("Font tag <") + tag + QStringLiteral("> not found"));
    return tag;
}

QString KnownFontTag(TCardContext& context, const TDirectiveCall& call, const QString& tag)
{
    if (tag.isEmpty() || context.Run().HtmlFonts.IndexOf(tag) >= 0)
        return tag;
    // Called for its message alone: the tag it returns is dropped, and the caller gets an empty
    // one.
    CheckedFontTag(context, call, tag);
    return {};
}
