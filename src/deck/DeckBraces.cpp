/*
 * Expands the bracketed groups in script parameters and in card text, and answers the questions
 * about script lines that expansion depends on. Parameters go through ExpandBraces, which hands
 * over to the shared toolkit routine; RTF and HTML text goes through ExpandTextBraces, which has
 * its own delimiters and loop. Both draw on the same counters, random source and labels of the
 * run, and on the special characters of the script. Ranges and size pairs are expanded as
 * parameters first and read as numbers afterwards.
 */
#include "deck/TDeck.h"

#include "shell/TDMBase.h"
#include "toolkit/BraceExpansion.h"
#include "toolkit/CardRange.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/EscapeCodes.h"
#include "toolkit/Expression.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueChecks.h"

#include <QRegularExpression>

#include <utility>

void TDeckScript::ResetSpecialChars()
{
    SpecialCardNumber = kDefaultCardNumberChar;
    SpecialFrameNumber = kDefaultFrameNumberChar;
    SpecialFrameName = kDefaultFrameNameChar;
    SpecialNewLine = kDefaultNewLineChar;
}

void TDeckScript::LoadCommentSettings(const TDMBase& settings)
{
    CommentMode = settings.Main.DefRem;
    CustomComment = settings.Main.CustRem;
    InlineComments = settings.Main.InlineComment;
}

QString TDeckScript::GetSpecialChars() const
{
    const QChar chars[] = {SpecialCardNumber, SpecialFrameNumber, SpecialFrameName, SpecialNewLine};
    return QString(chars, 4);
}

// Only the very first character is compared, so an indented prefix does not make a comment. A
// custom prefix that is empty or longer than one character matches no filled line; with an empty
// one, empty lines count as comments instead.
bool TDeckScript::IsCommentLine(const QString& line) const
{
    if (line.isEmpty())
        return CommentMode == 2 && CustomComment.isEmpty();
    const QString prefix = GetCommentPrefix();
    return prefix.size() == 1 && line[0] == prefix[0];
}

QString TDeckScript::GetCommentPrefix() const
{
    // Any mode other than 0 and 2 falls back to the semicolon.
    switch (CommentMode) {
    case 0: return QStringLiteral("'");
    case 2: return CustomComment;
    default: return QStringLiteral(";");
    }
}

QString TDeckScript::GetDoubleCommentPrefix() const
{
    return GetCommentPrefix().repeated(2);
}

QString TDeckScript::GetSourceLineNumber(int index) const
{
    return index >= 0 && index < SourceLineNumbers.Count() ? SourceLineNumbers[index] : QStringLiteral("0");
}

// ---- Brace expansion ----

namespace {

const QChar kOpenLabel(0xAB); // «

// What ExpandBraces has to look at: the plain text of nearly every
// parameter goes through with one scan.
bool NeedsExpanding(const QString& text, bool decodeEscapes)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A backslash matters only when escapes are to be decoded; the other three characters
        // always send the text on to the full expansion.
        if (u == u'{' || u == kOpenLabel.unicode() || u == 7 || (decodeEscapes && u == u'\\'))
            return true;
    }
    return false;
}

bool IsDecimalInteger(const QString& text, int& value)
{
    // The pattern runs before the conversion so that only plain decimal notation passes, whatever
    // else TryStrToInt may accept.
    static const QRegularExpression kDecimal(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    return kDecimal.match(text).hasMatch() && TryStrToInt(text, value);
}

// Whether position at of inner lies between an opening and a closing
// delimiter, nesting counted.
bool InsideDelimiters(const QString& inner, qsizetype at, const QString& open, const QString& close)
{
    int depth = 0;
    for (qsizetype i = 0; i < at;) {
        if (inner.mid(i, open.size()) == open) {
            ++depth;
            i += open.size();
        } else if (inner.mid(i, close.size()) == close) {
            --depth;
            i += close.size();
        } else {
            ++i;
        }
    }
    return depth > 0;
}

} // namespace

QString TCardRun::ExpandBraces(const QString& text, bool decodeEscapes, QString* error)
{
    if (!NeedsExpanding(text, decodeEscapes))
        return text;
    return ExpandBracesWith(text, Script().GetSpecialChars(), Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random,
                            &Labels, decodeEscapes, error);
}

// Each pass replaces one innermost group by its result and scans again, so an inner result becomes
// part of the group around it. The kind of group is chosen in a fixed order: label item (?),
// substring (:), number mask (Z), repetition (X), plain expression. A failed expression still
// yields a value and expansion goes on, while runaway growth gives up with a null string.
QString TCardRun::ExpandTextBraces(const QString& text, int cardNumber, int frameNumber, bool html, QString* error)
{
    const QString& open = html ? Script().HtmlExprOpen : Script().RtfExprOpen;
    const QString& close = html ? Script().HtmlExprClose : Script().RtfExprClose;
    if (open.isEmpty() || close.isEmpty() || !text.contains(open))
        return text.contains(QLatin1Char('\\')) ? UnescapeCodes(text) : text;

    const QString special = Script().GetSpecialChars();
    const auto eval = [&](const QString& expression) {
        QString message;
        const double value = EvalExpr(expression, Script().SpecialCardNumber, Script().SpecialFrameNumber, Counters, Random, &message);
        // The first message is kept; later failures do not replace it.
        if (error && error->isEmpty())
            *error = message;
        return value;
    };
    // Limits the text to its own length plus a fixed growth, since a group's result may itself
    // contain new groups.
    const qint64 limit = qint64(text.size()) + kMaxBraceGrowth;
    QString t = text;
    for (int pass = 0;; ++pass) {
        const MarkerPair pair = FindInnermostPair(t, open, close);
        // Positions in the pair count from 1, and 0 means that no delimiter was found; hence the -
        // 1 in the slices below.
        if (pair.opening == 0 || pair.closing == 0)
            break;
        if (pass >= kMaxBracePasses || t.size() > limit) {
            if (error)
                *error = QStringLiteral("Brace expansion does not end <") + text.left(80) + QLatin1Char('>');
            return QString();
        }
        QString prefix = t.left(pair.opening - 1);
        const QString rest = t.mid(pair.closing - 1 + close.size());
        const qsizetype innerStart = pair.opening - 1 + open.size();
        QString inner = t.mid(innerStart, pair.closing - 1 - innerStart).trimmed();
        // The card and frame characters are replaced only inside the group; outside it they stay
        // as they are.
        inner.replace(Script().SpecialCardNumber, QString::number(cardNumber));
        inner.replace(Script().SpecialFrameNumber, QString::number(frameNumber));

        QString result;
        if (const qsizetype mark = inner.indexOf(QLatin1Char('?')); mark >= 0) {
            QString name = inner.left(mark);
            // With nothing before the question mark, all the text in front of the group serves as
            // the name. It is moved out of prefix so that it does not appear twice.
            if (name.isEmpty())
                name = std::exchange(prefix, QString());
            QString index = inner.mid(mark + 1);
            if (index.isEmpty())
                index = QString::number(cardNumber);
            const QString* value = Labels.Find(AddBrackets(name));
            if (!value || !IsExpressionText(index, special)) {
                // An unknown label or an index that is no expression leaves the bare name in place
                // of the group.
                result = name;
            } else {
                const TStringListD items = SplitParams(*value);
                const qint64 n = items.Count();
                // Indexes past the end wrap round: with 3 items, index 4 gives (4 - 1) % 3 = 0,
                // the first item. Index 0 gives -1, which fails the test below and leaves the
                // result empty, as does a label without items.
                const qint64 i = n > 0 ? (RoundHalfEven(eval(index)) - 1) % n : -1;
                if (i >= 0 && i < n)
                    result = items[int(i)];
            }
        } else if (const qsizetype colon = inner.indexOf(QLatin1Char(':')); colon >= 0) {
            // As in the parameters' expansion: a start below 1 counts as 1.
            const QString s = inner.left(colon);
            const QString where = inner.mid(colon + 1);
            const qsizetype comma = where.indexOf(QLatin1Char(','));
            const qint64 start = qMax<qint64>(1, RoundHalfEven(eval(comma < 0 ? where : where.left(comma))));
            // Without a comma one character is taken: "ABCDE:2" gives B, and "ABCDE:2,3" gives
            // BCD.
            const qint64 length = comma < 0 ? 1 : RoundHalfEven(eval(where.mid(comma + 1)));
            if (start <= s.size() && length > 0)
                result = s.mid(qsizetype(start - 1), qsizetype(qMin<qint64>(length, s.size())));
        } else {
            const qsizetype z = inner.indexOf(QLatin1Char('Z'), 0, Qt::CaseInsensitive);
            const qsizetype x = inner.indexOf(QLatin1Char('X'), 0, Qt::CaseInsensitive);
            if (z >= 0 && !InsideDelimiters(inner, z, open, close)) {
                const QString expression = inner.left(z);
                if (!IsExpressionText(expression, special))
                    break; // this and every later group stay as written
                // The number stands before the Z and the mask after it, so "7Z000" formats 7 with
                // the mask "000".
                result = FormatFloatMask(inner.mid(z + 1), eval(expression));
            } else if (x >= 0 && !InsideDelimiters(inner, x, open, close)) {
                QString repeated = inner.left(x);
                // As with label names, an empty left side repeats all the text in front of the
                // group: "ab" followed by a group holding "x3" becomes "ababab".
                if (repeated.isEmpty())
                    repeated = std::exchange(prefix, QString());
                const QString count = inner.mid(x + 1);
                if (!IsExpressionText(count, special))
                    break;
                const qint64 n = RoundHalfEven(eval(count));
                // The size is checked before the text is built, in 64 bits, so a huge count is
                // refused without allocating the result.
                if (n > 0 && qint64(repeated.size()) * n > kMaxBraceGrowth) {
                    if (error)
                        *error = QStringLiteral("Brace expansion does not end <") + text.left(80) + QLatin1Char('>');
                    return QString();
                }
                result = RepeatStr(repeated, int(n));
            } else if (IsExpressionText(inner, special)) {
                result = FloatToStr(eval(inner));
            } else {
                // Text that is no expression gets escape codes in place of its delimiters. The
                // next pass then moves on to another group instead of finding this one again.
                result = QStringLiteral("\\123\\") + inner + QStringLiteral("\\125\\");
            }
        }
        QString expanded = prefix + result + rest;
        // A group that expands to itself would be found again in each pass until the limit reports
        // an error.
        if (expanded == t)
            break;
        t = std::move(expanded);
    }
    // Escapes are decoded once, after the last pass, so a character they produce is not taken for
    // a delimiter.
    return UnescapeCodes(t);
}

// Curly quotes become straight ones before the braces are expanded. With an offset of 0 the range
// comes back still in its written form; otherwise it is expanded to single items and each card
// number is shifted, so items 1, 2, 3 with offset 10 become "11,12,13". Items that are not decimal
// integers are dropped.
QString TCardRun::ResolveRange(const QString& range)
{
    QString text = range;
    text.replace(QChar(0x201C), QLatin1Char('"'));
    text.replace(QChar(0x201D), QLatin1Char('"'));
    text = ExpandBraces(text, true);
    if (RangeOffset == 0)
        return text;
    QStringList cards;
    for (const QString& item : ExpandRange(text, false)) {
        int card = 0;
        if (IsDecimalInteger(item, card))
            cards << QString::number(qint64(card) + RangeOffset);
    }
    return cards.join(QLatin1Char(','));
}

// ---- Line helpers ----

bool TDeckScript::ContainsFunction(const QString& line, bool countLabelRange) const
{
    if (IsCommentLine(line))
        return false;
    static const QStringView kLabelRange = u"LABELRANGE(";
    // Each opening parenthesis is taken as the end of a possible prefix, and the characters
    // leading up to it are compared. For "LABELRANGE(", 11 characters long, a parenthesis at index
    // 10 gives start 0.
    for (qsizetype p = line.indexOf(QLatin1Char('(')); p >= 0; p = line.indexOf(QLatin1Char('('), p + 1)) {
        for (const QStringView prefix : FunctionPrefixes) {
            const qsizetype start = p + 1 - prefix.size();
            if (start >= 0 && QStringView(line).mid(start, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0
                && (countLabelRange || prefix != kLabelRange))
                return true;
        }
    }
    return false;
}

// While the card number is 0, text that depends on the current card has to wait: a label group
// without an index, or the card number character.
bool TCardRun::CanExpandNow(const QString& text) const
{
    return Counters.CardNumber != 0
        || (!text.contains(QStringLiteral("?}")) && !text.contains(kDefaultCardNumberChar));
}

// Unlike ContainsFunction, this does not leave out comment lines. An index outside the script
// gives false.
bool TDeckScript::LineHasLabelRange(int lineIndex) const
{
    return lineIndex >= 0 && lineIndex < Lines.Count()
        && Lines[lineIndex].contains(QStringLiteral("LABELRANGE("), Qt::CaseInsensitive);
}

bool TCardRun::UsesBaseRange(int lineIndex) const
{
    switch (BaseRangeMode) {
    case kBaseRangeOn: return true;
    case kBaseRangeAuto: return Script().LineHasLabelRange(lineIndex);
    default: return false;
    }
}

// The text is split at the first x before any expansion, so each side is expanded by itself. "6x9"
// gives 6 and 9, "6" gives 6 and 0, and a side that is not an integer counts as 0.
std::pair<int, int> TCardRun::ParseSizePair(const QString& text)
{
    const auto integer = [this](const QString& part) {
        int value = 0;
        return TryStrToInt(ExpandBraces(part, true), value) ? value : 0;
    };
    const qsizetype x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    if (x < 0)
        return {integer(text), 0};
    return {integer(text.left(x)), integer(text.mid(x + 1))};
}

QString TCardRun::ReplaceFrameNameChar(const QString& text) const
{
    const QString marker = FrameExpansion.MarkerIn(text);
    if (marker.isEmpty())
        return text;
    for (const TFrameExpansionRow& row : FrameExpansion.Rows()) {
        if (row.Marker != marker)
            continue;
        // Without a separator indexOf returns -1, so mid starts at 0 and the whole item is the
        // name.
        const QString name = row.FirstItem.mid(row.FirstItem.indexOf(kFrameNameSeparator) + 1);
        QString replaced = text;
        // The first row with the marker decides, and each occurrence of the frame name character
        // gets the same name.
        return replaced.replace(Script().SpecialFrameName, name);
    }
    return text;
}
