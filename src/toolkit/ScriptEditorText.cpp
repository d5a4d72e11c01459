/*
 * Turns single script lines into what an editor needs: coloured runs, whole-line colours,
 * catalogue ids, completion items and selections. The functions hold no editor state; text arrives
 * as a string or through a TLineSource callback, and results go back as 0-based positions.
 * TEditorKeywords must be filled before TokenizeScriptLine uses it, and TLineColorRules must have
 * received its records before ColorOf answers. Completion runs in two steps: CompletionWordAt
 * finds the word at the caret, then CompletionItems filters the label and frame names by it.
 * Parameter hopping rests on ParamSpan, whose 1-based columns are converted here.
 */
#include "toolkit/ScriptEditorText.h"

#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Formatting.h"

namespace {

const char* const kEditorOptionWords[] = {
    "MACRO", "END", "RECTANGLE", "ROUNDED", "MARK", "NONE", "SOLID", "DOTTED", "DASHED", "MARKDOT", "MARKDASH",
    "CROSS", "CROSSDOT", "CROSSDASH", "LINE", "LINEDOT", "LINEDASH", "LANDSCAPE", "PORTRAIT", "LEFT", "CENTER",
    "RIGHT", "TOP", "BOTTOM", "WORDWRAP", "CHARWRAP", "WWTOP", "WWCENTER", "WWBOTTOM", "JUSTIFY", "TOPLEFT",
    "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CM", "MM", "INCH", "INLINE", "EMPTY", "CLEAR", "NEAREST", "DRAFT",
    "LINEAR", "COSINE", "SPLINE", "LANCZOS", "MITCHELL", "ADD", "SUB", "MOD", "DIV", "DARKEN", "LIGHTEN", "SCREEN",
    "DODGE", "BURN", "DIFFERENCE", "EXCLUSION", "AVERAGE", "SCALE", "BLENDADD", "BLENDMOD", "_TRUE_", "_FALSE_",
    "_NOT_", "_AND_", "_OR_", "INSIDE", "DOT", "DASH", "DASHDOT", "DASHDOTDOT", "NULL", "CUSTOM", "ROUND", "SQUARE",
    "FLAT", "BEVEL", "MITER", "DIAGLEFT", "DIAGRIGHT", "HORIZONTAL", "VERTICAL", "ON", "OFF", "MASK=", "COUNT", "UP",
    "DOWN", "DOUBLE", "GROOVE", "RIDGE", "INSET", "OUTSET", "PAETH", "NONE/SUB/UP/AVERAGE/PAETH", "AUTO", "GRAY",
    "RGB", "CMYK", "YCBCR", "YCBCRK", "YCCK", "MULTI", "TRIMVALUE", "SEPARATOR", "TEXT", "CHECKBOX",
};

// Digits belong to this set too, so a digit inside a word does not end it; TokenizeScriptLine
// tests for a leading digit first, which makes "A1" one identifier but "12AB" a number followed by
// an identifier.
bool IsEditorIdentChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'#'
        || c == u'%' || c == u'.' || c == u'\\' || c == u'_';
}

// Only the characters are checked, not the shape of the number: "1.5e3" and "1.2.3" are each one
// run.
bool IsEditorNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'x';
}

QString CutCompletionValue(const QString& value)
{
    // A value of exactly 32 characters stays whole; a longer one becomes 35 characters, dots
    // included.
    return value.size() > 32 ? value.left(32) + QStringLiteral("...") : value;
}

// Span of the parameter at the caret's column 1 of a line: its name, or on a
// line without "=" the text up to its first outer comma.
TParamSelection FirstParameterOf(const QString& line, int lineIndex)
{
    // ParamSpan counts columns from 1 with an inclusive end, while TParamSelection counts from 0
    // with an exclusive end. Columns 1 to 4 therefore become 0 and 4: only the start is lowered.
    if (line.contains(QLatin1Char('='))) {
        const ParamBounds name = ParamSpan(line, 0);
        return {lineIndex, name.start - 1, name.end};
    }
    // The line read as the first value of a directive: its outer commas are
    // counted by the same rules as a directive's.
    const ParamBounds first = ParamSpan(QLatin1Char('=') + line, 1);
    // The "=" put in front moves every column by one more, so both ends drop by one further than
    // above. For "10,20" the first value sits in columns 2 to 3 of "=10,20" and comes out as 0 to
    // 2.
    return {lineIndex, first.start - 2, first.end - 1};
}

TParamSelection LastParameterOf(const QString& line, int lineIndex)
{
    // Index 0 is the name, so a line without any value selects its name. The loop steps through
    // the values until ParamSpan reports a start of 0, and keeps the last span that existed.
    ParamBounds last = ParamSpan(line, 0);
    for (int n = 1;; ++n) {
        const ParamBounds span = ParamSpan(line, n);
        if (span.start == 0)
            break;
        last = span;
    }
    return {lineIndex, last.start - 1, last.end};
}

} // namespace

// ---- Highlighter ----

QStringList EditorOptionWords()
{
    QStringList words;
    for (const char* word : kEditorOptionWords)
        words.append(QLatin1String(word));
    return words;
}

// Catalogue ids run from 1 to the count inclusive. A word present in several of the three sources
// is counted once for each, so removing a macro of the same name later leaves the built-in word in
// place.
TEditorKeywords::TEditorKeywords()
{
    for (int id = 1; id <= KeywordCount; ++id)
        Add(KeywordRow(id).Name.toString());
    for (int id = 1; id <= FunctionCount; ++id)
        Add(FunctionRow(id).Name.toString());
    for (const char* word : kEditorOptionWords)
        Add(QLatin1String(word));
}

void TEditorKeywords::Add(const QString& word)
{
    // A new key starts at 0 in the hash, so the first Add makes its count 1.
    ++m_words[word.toUpper()];
}

void TEditorKeywords::Remove(const QString& word)
{
    const auto found = m_words.find(word.toUpper());
    if (found == m_words.end())
        return;
    // The entry has to go when its count reaches 0, because Contains tests for the key and not for
    // the count.
    if (--found.value() <= 0)
        m_words.erase(found);
}

// Each pass of the loop takes one run from i on, and the order of the tests decides its kind. With
// X not a keyword, X="a",12 gives identifier X at 0, symbol at 1, string at 2 to 4, symbol at 5
// and number at 6 to 7. Every branch moves i forward by at least one character, which is what ends
// the loop. The joining step at the end also merges two strings that touch.
void TokenizeScriptLine(QStringView line, QStringView commentPrefix, const TEditorKeywords& words,
                        std::vector<TTokenRun>& runs)
{
    runs.clear();
    const int length = int(line.size());
    QString word;
    int i = 0;
    while (i < length) {
        const int start = i;
        const char16_t c = line[i].unicode();
        TEditorToken kind = TEditorToken::Default;
        // The prefix is looked for only where a run starts, so one inside a string is passed over
        // with the string. An empty prefix must be excluded, since every text starts with it.
        if (!commentPrefix.isEmpty() && line.mid(i).startsWith(commentPrefix)) {
            kind = TEditorToken::Comment;
            i = length;
        } else if (c == u'"') {
            kind = TEditorToken::String;
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the string takes the rest of the line; otherwise the quote
            // itself belongs to the run.
            i = close < 0 ? length : int(close) + 1;
        } else if (c <= u' ') {
            kind = TEditorToken::Space;
            while (i < length && line[i].unicode() <= u' ')
                ++i;
        } else if (c >= u'0' && c <= u'9') {
            // This test has to precede the identifier test, which would accept a digit as well.
            kind = TEditorToken::Number;
            while (i < length && IsEditorNumberChar(line[i].unicode()))
                ++i;
        } else if (IsEditorIdentChar(c)) {
            while (i < length && IsEditorIdentChar(line[i].unicode()))
                ++i;
            // Keywords are stored in upper case and Contains does not fold, so the word is folded
            // here.
            word = line.mid(start, i - start).toString().toUpper();
            kind = words.Contains(word) ? TEditorToken::Keyword : TEditorToken::Identifier;
        } else if (c < 0x80) {
            kind = TEditorToken::Symbol;
            ++i;
        } else {
            // Characters from 0x80 on keep the Default kind set at the top of the loop.
            while (i < length && line[i].unicode() >= 0x80)
                ++i;
        }
        // Neighbouring symbols and unknown characters join one run.
        if (!runs.empty() && runs.back().Kind == kind && kind != TEditorToken::Keyword
            && kind != TEditorToken::Identifier && kind != TEditorToken::Number)
            runs.back().Length += i - start;
        else
            runs.push_back({start, i - start, kind});
    }
}

// ---- Line colours ----

void TLineColorRules::SetHighlights(const QList<THighlight>& records)
{
    m_highlights.clear();
    // A later record with the same text overwrites the earlier one. The texts are stored as given,
    // so they must already have the form UpperNoBlanks produces, or ColorOf will not find them.
    for (const THighlight& record : records)
        m_highlights.insert(record.Text, record);
}

void TLineColorRules::SetFaultyLines(const QStringList& lines)
{
    m_faulty = QSet<QString>(lines.begin(), lines.end());
}

// Leading blanks and control characters are dropped to match the left-trimmed texts of the set.
// Case and trailing blanks still count in the comparison.
bool TLineColorRules::IsFaulty(const QString& line) const
{
    if (m_faulty.isEmpty())
        return false;
    qsizetype first = 0;
    while (first < line.size() && line.at(first).unicode() <= 0x20)
        ++first;
    return m_faulty.contains(line.mid(first));
}

// Highlights and block keywords are compared with the reduced key, but IsFaulty needs the line as
// it stands. The order of the tests is the precedence, so moving one changes which colour wins.
TLineColor TLineColorRules::ColorOf(const QString& line) const
{
    const QString key = UpperNoBlanks(line);
    if (const auto found = m_highlights.constFind(key); found != m_highlights.constEnd())
        return {true, true, found->Fore, found->Back};
    if (IsFaulty(line))
        return {true, true, ErrorFore, ErrorBack};
    // An empty text stands for no current highlight; without the first test it would equal the key
    // of a line that reduces to nothing.
    if (!m_current.Text.isEmpty() && m_current.Text == key)
        return {true, true, m_current.Fore, m_current.Back};
    // This is a plain prefix test, so text may follow the keyword directly. The background stays
    // unset and is left to the caller.
    for (QStringView keyword : BlockKeywords) {
        if (key.startsWith(keyword))
            return {true, false, StructureColor, 0};
    }
    return {};
}

// ---- Directive and function of a line ----

bool StartsWithCommentChar(QStringView line, QStringView commentPrefix)
{
    // A prefix of two or more characters gives false here, and a comment character after leading
    // blanks does not count.
    return commentPrefix.size() == 1 && !line.isEmpty() && line[0] == commentPrefix[0];
}

int CommandIdOfLine(const QString& line, bool commentLine)
{
    if (commentLine)
        return 0;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return FindKeyword(TrimBlanks(equals < 0 ? line : line.left(equals)));
}

int FunctionIdOfLine(const QString& line, bool commentLine)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (commentLine || equals < 0)
        return 0;
    // The search starts behind the "=", so a parenthesis in the part before it is ignored. In
    // "[N]=ABC(1,2)" the "=" is at 3 and the "(" at 7, which leaves 7 - 3 - 1 = 3 characters,
    // "ABC". Without a parenthesis the length -1 takes the rest of the line.
    const qsizetype paren = line.indexOf(QLatin1Char('('), equals + 1);
    const QString name = line.mid(equals + 1, paren < 0 ? -1 : paren - equals - 1);
    return FindFunction(TrimBlanks(name).toUpper());
}

// ---- Completion ----

std::optional<QString> LineCompletion(const TLineSource& lineAt, int lineIndex, const QString& line, int caret)
{
    // Only the comparison ignores case; the text returned keeps the case of the line above. With
    // "FONT=Ar", the caret at 7 and "font=Arial,12" above, the result is "ial,12". An empty line
    // matches the line directly above it.
    const QString typed = line.toUpper();
    for (int above = lineIndex - 1; above >= 0; --above) {
        const QString candidate = lineAt(above);
        if (candidate.size() >= typed.size() && candidate.left(typed.size()).toUpper() == typed)
            return candidate.mid(qBound(0, caret, int(candidate.size())));
    }
    return std::nullopt;
}

// Walks left from the caret to the nearest bracket of either sort. For "TEXT=1,[Na" with the caret
// at 10 it stops at 7 and yields a Label with the word "[NA"; the bracket stays in the word
// because the names are compared with theirs.
TCompletionWord CompletionWordAt(const QString& line, int caret)
{
    TCompletionWord word;
    caret = qBound(0, caret, int(line.size()));
    for (int i = caret - 1; i >= 0; --i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('[') || c == QLatin1Char('<')) {
            word.Kind = c == QLatin1Char('[') ? TCompletionKind::Label : TCompletionKind::Frame;
            word.Start = i;
            break;
        }
        // A closing bracket means the caret is outside any open name. Kind stays None, so
        // CompletionItems falls back to the full label list.
        if (c == QLatin1Char(']') || c == QLatin1Char('>')) {
            word.Start = i + 1;
            break;
        }
    }
    // At least one character must stand between the start and the caret's last character, so a
    // bare "[" gives a start but an empty word.
    if (word.Start >= 0 && word.Start < caret - 1)
        word.Word = line.mid(word.Start, caret - word.Start).toUpper();
    return word;
}

QStringList CompletionItems(const TCompletionWord& word, const TCompletionSources& sources)
{
    QStringList items;
    // This return comes before the frame branch, so frames are not offered either when there are
    // no labels.
    if (sources.LabelNames.isEmpty())
        return items;
    const auto labelItem = [&sources](int i) {
        // The value list may be shorter than the name list; a label without a value gets an empty
        // text after the tab.
        return sources.LabelNames.at(i) + QLatin1Char('\t')
            + CutCompletionValue(i < sources.LabelValues.size() ? sources.LabelValues.at(i) : QString());
    };
    if (!word.Word.isEmpty() && word.Kind == TCompletionKind::Label) {
        for (int i = 0; i < sources.LabelNames.size(); ++i) {
            if (sources.LabelNames.at(i).toUpper().startsWith(word.Word))
                items.append(labelItem(i));
        }
    } else if (!word.Word.isEmpty() && word.Kind == TCompletionKind::Frame) {
        for (int i = 0; i < sources.FrameNames.size(); ++i) {
            QString name = sources.FrameNames.at(i);
            // The word begins with "<", so a name stored without brackets could not match until
            // they are added.
            if (!name.startsWith(QLatin1Char('<')))
                name = QLatin1Char('<') + name + QLatin1Char('>');
            if (name.toUpper().startsWith(word.Word))
                items.append(name + QLatin1Char('\t')
                             + CutCompletionValue(i < sources.FrameCoords.size() ? sources.FrameCoords.at(i) : QString()));
        }
    }
    // Reached with an empty word, with Kind None and when no name matches, so one fallback serves
    // all three.
    if (items.isEmpty()) {
        for (int i = 0; i < sources.LabelNames.size(); ++i)
            items.append(labelItem(i));
    }
    items.sort();
    return items;
}

QString CompletionItemText(const QString& item)
{
    return item.section(QLatin1Char('\t'), 0, 0);
}

// ---- Parameters and brackets ----

TParamSelection NextParameter(const TLineSource& lineAt, int lineCount, int lineIndex, int caret, bool forward)
{
    // A line index out of range gives the default selection, whose Line of -1 tells the caller to
    // leave the selection alone.
    if (lineIndex < 0 || lineIndex >= lineCount)
        return {};
    const QString line = lineAt(lineIndex);
    // The line helpers count the caret as a 1-based column.
    const int index = ParamIndexAt(line, caret + 1);
    // A start above 0 means the parameter exists. When the line has no further one, the hop goes
    // to the neighbouring line only, and at the script's last line it yields nothing.
    if (forward) {
        const ParamBounds next = ParamSpan(line, index + 1);
        if (next.start > 0)
            return {lineIndex, next.start - 1, next.end};
        if (lineIndex + 1 < lineCount)
            return FirstParameterOf(lineAt(lineIndex + 1), lineIndex + 1);
        return {};
    }
    // Index 0 is the name, which has nothing before it on its line, so going back from there leads
    // to the line above.
    if (index > 0) {
        const ParamBounds previous = ParamSpan(line, index - 1);
        if (previous.start > 0)
            return {lineIndex, previous.start - 1, previous.end};
    }
    if (lineIndex > 0)
        return LastParameterOf(lineAt(lineIndex - 1), lineIndex - 1);
    return {};
}

int BracketAtCaret(QStringView line, int caret)
{
    static const QString kBrackets = QStringLiteral("()<>[]{}");
    // The upper limit excludes the line's end, where no character follows the caret. In "(a)" with
    // the caret at 3 only the second test applies and returns 2.
    if (caret >= 0 && caret < line.size() && kBrackets.contains(line[caret]))
        return caret;
    if (caret > 0 && caret <= line.size() && kBrackets.contains(line[caret - 1]))
        return caret - 1;
    return -1;
}

// ---- Mouse ----

TEditorRightClick RightClickActionOf(const QString& line, bool ctrlHeld, bool rightClickAlt)
{
    // "[NAME]=" fits: its length is 7 and the character at 5 is "]". The length test protects the
    // index.
    if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char('=')) && line.size() >= 2
        && line.at(line.size() - 2) == QLatin1Char(']'))
        return TEditorRightClick::FunctionMenu;
    if (line.isEmpty())
        return TEditorRightClick::DirectiveMenu;
    // The switch swaps the two roles: when it is off a plain click opens the wizard, when it is on
    // only a click with Ctrl does.
    return ctrlHeld == rightClickAlt ? TEditorRightClick::Wizard : TEditorRightClick::DirectiveMenu;
}
