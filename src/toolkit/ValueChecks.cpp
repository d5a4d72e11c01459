/*
 * Decides whether a parameter text is lexically acceptable by testing its characters against fixed
 * alphabets or its words against keyword lists; values are not computed. Most public checks are
 * thin wrappers that pick an alphabet and hand it to a shared helper such as exprOrBraced,
 * IsBracedOrCharsIn or everyBarItem. These helpers differ in how they treat empty texts, braces
 * and letter case, so the choice of helper matters as much as the alphabet. CheckBracketBalance
 * and HasWildcardInAngles look at bracket structure instead.
 */
#include "toolkit/ValueChecks.h"

#include "toolkit/AsciiText.h"
#include "toolkit/Brackets.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/TStringListD.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace {

// The alphabets of the parameter kinds.
const QString kExpression = QStringLiteral(u"1234567890. +-*/^#\u00A3ABCDEFGHIJTLTRTTTBIWIHPLPRPTPBTFTO");
// The alphabets build on one another, so each must stay below the one it extends: constants in one
// source file are initialised in the order they are written. Their letters are capitals because
// the tested text is usually upper-cased first.
const QString kExpressionPercent = kExpression + QLatin1Char('%');
const QString kColor = QStringLiteral("1234567890ABCDEFHLIZYXWVG# ");
const QString kColorSpec = kColor + QStringLiteral(u"@%$\u00E7!&");
const QString kColorRule = kColorSpec + QStringLiteral(u"|+-=\u00E7><.%");
const QString kColorRef = QStringLiteral("1234567890ABCDEFHLIZYXWVG&|");
const QString kFontStyles = QStringLiteral("BIUSTNCRHQEZFVPODGAXYL");

// One brace of either kind is enough; whether it has a partner is not tested here.
bool hasBraceChar(const QString& text)
{
    return text.contains(u'{') || text.contains(u'}');
}

bool everyCharIn(const QString& text, const QString& set)
{
    // True for an empty text, so each caller decides for itself whether empty is acceptable.
    return std::all_of(text.begin(), text.end(), [&set](QChar c) { return set.contains(c); });
}

// everyCharIn(UpperAscii(text), UpperAscii(sets joined)) without the copies:
// the expression checks run on every parameter of every line.
bool everyUpperCharIn(const QString& text, std::initializer_list<QStringView> sets)
{
    // Both sides are upper-cased character by character, so sets may hold small letters. A
    // character passes when any one of the sets contains it.
    return std::all_of(text.begin(), text.end(), [&sets](QChar c) {
        const QChar upper = UpperAsciiChar(c);
        return std::any_of(sets.begin(), sets.end(), [upper](QStringView set) {
            return std::any_of(set.begin(), set.end(), [upper](QChar s) { return UpperAsciiChar(s) == upper; });
        });
    });
}

// The common core of the IsExpr...Param checks. A brace anywhere accepts the text without looking
// at its other characters. The sets are only views of the callers' strings and must not be kept
// beyond the call.
bool exprOrBraced(const QString& text, std::initializer_list<QStringView> sets)
{
    if (text.isEmpty())
        return false;
    return hasBraceChar(text) || everyUpperCharIn(text, sets);
}

bool isOneOf(const QString& word, std::initializer_list<const char*> words)
{
    // The comparison is exact. Callers that accept any case go through isWordUpper, whose words
    // must therefore be in capitals.
    return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == QLatin1String(w); });
}

bool isWordUpper(const QString& text, std::initializer_list<const char*> words)
{
    return isOneOf(UpperAscii(text), words);
}

// Non-empty, split by the standard reading at "|", every item passing.
template <class Check>
bool everyBarItem(const QString& text, Check check)
{
    // all_of is true for an empty list, so an empty text has to be refused before splitting.
    if (text.isEmpty())
        return false;
    const QStringList items = SplitStandardDelimited(text, u'|');
    return std::all_of(items.begin(), items.end(), check);
}

bool isCounterLetter(QChar c)
{
    return (c >= u'A' && c <= u'J') || (c >= u'a' && c <= u'j');
}

} // namespace

QString UpperAscii(const QString& text)
{
    // Text without lower-case letters is given back, not copied.
    const auto lower = std::find_if(text.begin(), text.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    if (lower == text.end())
        return text;
    QString out = text;
    // The non-const loop detaches out from the shared data, so the caller's text stays as it was.
    for (QChar& c : out)
        c = UpperAsciiChar(c);
    return out;
}

bool AllCharsIn(const QString& text, const QString& set)
{
    return !text.isEmpty() && everyCharIn(text, set);
}

bool IsPlainNumber(const QString& text)
{
    // Only the alphabet is tested, not the form: "1.2.3" passes, while "-5" fails because of its
    // sign.
    return AllCharsIn(text, QStringLiteral("1234567890."));
}

bool IsDigits(const QString& text)
{
    return AllCharsIn(text, QStringLiteral("1234567890"));
}

bool IsValidFlags(const QString& text, const QString& letters, bool barAllowed)
{
    if (hasBraceChar(text))
        return true;
    // With letters "bi" and bars allowed the set is "BI |", so "b|I" passes. The blank is always
    // included.
    const QString allowed = UpperAscii(letters) + (barAllowed ? QStringLiteral(" |") : QStringLiteral(" "));
    return everyCharIn(UpperAscii(text), allowed);
}

bool IsValidFontStyles(const QString& text)
{
    const TStringListD values = SplitParams(text);
    // Bars are not allowed within a value, as they are what separates the values. Each value may
    // still pass through a brace of its own.
    return std::all_of(values.begin(), values.end(),
                       [](const TStringListD::Item& v) { return IsValidFlags(v.text, kFontStyles, false); });
}

bool IsExprChars(const QString& text, const QString& extra)
{
    // Unlike IsExprParam, a brace gives no free pass: it is outside this alphabet and fails unless
    // extra contains it.
    return AllCharsIn(UpperAscii(text), kExpression + UpperAscii(extra) + QStringLiteral("()%"));
}

bool IsExprSeqChars(const QString& text, const QString& extra)
{
    return AllCharsIn(UpperAscii(text), kExpression + UpperAscii(extra) + QStringLiteral("()%|"));
}

bool IsExpressionText(const QString& text, const QString& extra)
{
    // Braces count as ordinary characters here, so the rest must fit as well: "{A}?" fails unless
    // extra holds "?", though IsExprParam accepts it. The percent sign is not part of this set.
    return AllCharsIn(UpperAscii(text), kExpression + UpperAscii(extra) + QStringLiteral("(){}"));
}

bool IsExprOrBraced(const QString& text, const QString& set)
{
    return exprOrBraced(text, {set});
}

bool IsExprParam(const QString& text, const QString& extra)
{
    // Percent signs are refused here unless extra holds them or the text has a brace; "50%" needs
    // IsExprPercentParam.
    return exprOrBraced(text, {kExpression, extra, u"()"});
}

bool IsExprSeqParam(const QString& text, const QString& extra)
{
    return exprOrBraced(text, {kExpression, extra, u"()|"});
}

bool IsExprPercentParam(const QString& text, const QString& extra)
{
    return exprOrBraced(text, {kExpressionPercent, extra, u"()"});
}

bool IsExprPercentSeqParam(const QString& text, const QString& extra)
{
    return exprOrBraced(text, {kExpressionPercent, extra, u"()|"});
}

// The characters ! $ % & are removed before the test, so "10%@5" is checked as "10" and "5".
// Without an "@" the whole text must be a non-empty expression; with one, either side may be
// empty, so "@" alone passes.
bool IsAtExpressionPair(const QString& text, const QString& extra)
{
    QString t = text;
    for (QChar c : {u'!', u'$', u'%', u'&'})
        t.remove(c);
    // The split is at the first "@". A second one stays in the right side and fails there, unless
    // extra holds it or that side has a brace.
    const qsizetype at = t.indexOf(u'@');
    if (at < 0)
        return IsExprSeqParam(t, extra);
    const auto side = [&extra](const QString& s) { return s.isEmpty() || IsExprSeqParam(s, extra); };
    return side(t.left(at)) && side(t.mid(at + 1));
}

bool IsHashCharsIn(const QString& text, const QString& set)
{
    const QString upper = UpperAscii(text);
    // The empty test must come before front(), which needs at least one character.
    return !upper.isEmpty() && upper.front() == u'#' && everyCharIn(upper, set);
}

bool IsBracedOrCharsIn(const QString& text, const QString& set)
{
    // Only the text is upper-cased, so a small letter a-z in set would never match. A character
    // such as "ç" keeps its case and matches as written.
    const QString upper = UpperAscii(text);
    return upper.isEmpty() || hasBraceChar(upper) || everyCharIn(upper, set);
}

bool IsColorLiteral(const QString& text)
{
    return IsHashCharsIn(text, kColor);
}

bool IsColorText(const QString& text)
{
    return IsBracedOrCharsIn(text, kColor);
}

bool IsColorSeqText(const QString& text)
{
    return IsBracedOrCharsIn(text, kColor + QLatin1Char('|'));
}

bool IsColorSpecText(const QString& text)
{
    return IsBracedOrCharsIn(text, kColorSpec);
}

bool IsColorSpecSeqText(const QString& text)
{
    return IsBracedOrCharsIn(text, kColorSpec + QLatin1Char('|'));
}

bool IsColorRuleText(const QString& text)
{
    return IsBracedOrCharsIn(text, kColorRule);
}

bool IsColorOrEmptyText(const QString& text)
{
    QString upper = UpperAscii(text);
    // EMPTY has letters outside the colour alphabet, so it is swapped for a colour before the
    // test: "empty|#FF0000" is checked as "#000000|#FF0000". The change is made in a copy and the
    // caller's text keeps the word.
    upper.replace(QLatin1String("EMPTY"), QLatin1String("#000000"));
    return IsColorSpecSeqText(upper);
}

bool IsColorRefText(const QString& text)
{
    // No upper-casing takes place, so "&A" passes and "&a" fails. Braces give no exemption either.
    return text.startsWith(u'&') && everyCharIn(text, kColorRef);
}

bool IsOnOff(const QString& text)
{
    return isWordUpper(text, {"ON", "OFF"});
}

bool IsHAlign(const QString& text)
{
    return isWordUpper(text, {"LEFT", "CENTER", "RIGHT"});
}

bool IsHAlignJustify(const QString& text)
{
    return isWordUpper(text, {"LEFT", "CENTER", "RIGHT", "JUSTIFY"});
}

bool IsVAlign(const QString& text)
{
    return isWordUpper(text, {"TOP", "CENTER", "BOTTOM"});
}

bool IsTextVAlign(const QString& text)
{
    return isWordUpper(text, {"TOP", "CENTER", "BOTTOM", "WORDWRAP", "CHARWRAP", "WWTOP", "WWCENTER", "WWBOTTOM"});
}

bool IsHAlignSeq(const QString& text)
{
    // Each item goes through the single-value check, so "left|RIGHT" passes and "LEFT|TOP" fails.
    return everyBarItem(text, IsHAlign);
}

bool IsHAlignJustifySeq(const QString& text)
{
    return everyBarItem(text, IsHAlignJustify);
}

bool IsVAlignSeq(const QString& text)
{
    return everyBarItem(text, IsVAlign);
}

bool IsTextVAlignSeq(const QString& text)
{
    return everyBarItem(text, IsTextVAlign);
}

bool IsHtmlBorderStyles(const QString& text)
{
    const TStringListD values = SplitParams(text);
    return std::all_of(values.begin(), values.end(), [](const TStringListD::Item& v) {
        // Compared as typed, without upper-casing: "DOTTED" passes and "dotted" does not.
        return isOneOf(v.text, {"RECTANGLE", "DOTTED", "DASHED", "DOUBLE", "GROOVE", "RIDGE", "INSET", "OUTSET", "NONE"});
    });
}

bool IsOutputFormat(const QString& text)
{
    return isOneOf(text, {"BMP", "JPG", "PNG", "GIF", "GIFA", "TIF", "PDF"});
}

bool IsCounterName(const QString& text, bool realAllowed)
{
    const qsizetype maxLength = realAllowed ? 2 : 1;
    // Small letters pass too, and the two letters of a longer name need not be the same: "aB" is
    // accepted when realAllowed is set.
    return !text.isEmpty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), isCounterLetter);
}

BracketBalance CheckBracketBalance(const QString& text)
{
    // One reading of the line: parentheses count outside double quotes,
    // brackets and braces everywhere.
    qsizetype parentheses = 0;
    qsizetype brackets = 0;
    qsizetype braces = 0;
    bool quoted = false;
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Each double quote toggles the state, so one without a partner hides the parentheses up
        // to the end of the text. In f("(")[1] the quoted "(" is skipped and all three counts end
        // at 0.
        case u'"': quoted = !quoted; break;
        case u'(': parentheses += quoted ? 0 : 1; break;
        case u')': parentheses -= quoted ? 0 : 1; break;
        case u'[': ++brackets; break;
        case u']': --brackets; break;
        case u'{': ++braces; break;
        case u'}': --braces; break;
        default: break;
        }
    }
    BracketBalance b;
    b.parentheses = parentheses == 0;
    b.brackets = brackets == 0;
    b.braces = braces == 0;
    return b;
}

bool HasWildcardInAngles(const QString& text)
{
    // Positions in the pair are 1-based, with 0 for a marker that was not found.
    const MarkerPair p = FindInnermostPair(text, QStringLiteral("<"), QStringLiteral(">"));
    if (p.opening == 0 || p.closing == 0)
        return false;
    // The 1-based position of "<" is also the 0-based index of the character after it. In "a<b*>"
    // the markers are at 2 and 5, so two characters from index 2 give "b*".
    const QString inside = text.mid(p.opening, p.closing - p.opening - 1);
    return inside.contains(u'*') || inside.contains(u'?');
}
