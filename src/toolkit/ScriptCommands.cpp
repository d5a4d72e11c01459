/*
 * Turns a text, a selection and a command's options into a list of edits, a new string or a
 * refusal, without changing the caller's text or keeping state between calls. The comment,
 * duplicate and delete commands locate their lines with LineStartOf, SelectionLineStarts and
 * CommentMarkLength and note edits against the text as it was before the command. Those edits must
 * be collected in ascending order, because MovedPosition stops at the first one that starts at or
 * after its position and ApplyEdits works back from the last. Re-indentation classifies each line
 * through KeyOfLine and BlockKindOf, while several other functions look at a single directive
 * line.
 */
#include "toolkit/ScriptCommands.h"

#include "toolkit/Catalogue.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/Quoting.h"

#include <algorithm>
#include <array>

namespace {

constexpr QChar kLineFeed = u'\n';

int LineStartOf(const QString& text, int position)
{
    // lastIndexOf counts a negative start from the end of the text, so position 0 would search
    // backwards from the last character and could return the start of a later line.
    if (position <= 0)
        return 0;
    // In "ab\ncd" position 4 finds the feed at 2 and gives 3; without an earlier feed, -1 + 1
    // gives 0. Searching from position - 1 keeps a position that is on a feed in the line this
    // feed ends.
    return int(text.lastIndexOf(kLineFeed, position - 1)) + 1;
}

// Index after the line's "\n", or the text's end for the last line.
int NextLineStartOf(const QString& text, int position)
{
    const qsizetype feed = text.indexOf(kLineFeed, position);
    return feed < 0 ? int(text.size()) : int(feed) + 1;
}

QString LineAt(const QString& text, int lineStart)
{
    const qsizetype feed = text.indexOf(kLineFeed, lineStart);
    // A length of -1 makes mid take the rest of the text, which a last line without a feed needs.
    return text.mid(lineStart, feed < 0 ? -1 : feed - lineStart);
}

// Length of the comment mark a line (from position) starts with: the deck's
// comment text whole, else one "'" or ";"; 0 when it is not commented.
int CommentMarkLength(const QString& text, int position, const QString& commentText)
{
    // The whole text is tried first so that a mark such as "''" is removed in one piece. An empty
    // text has to be skipped: every string starts with it, and its size 0 would hide a single "'"
    // or ";".
    if (!commentText.isEmpty() && QStringView(text).mid(position).startsWith(commentText))
        return int(commentText.size());
    if (position < text.size() && (text[position] == u'\'' || text[position] == u';'))
        return 1;
    return 0;
}

// Where a position moves to when the edits are applied.
int MovedPosition(int position, const QList<TTextEdit>& edits)
{
    int shift = 0;
    for (const TTextEdit& edit : edits) {
        // An edit that starts exactly at the position does not move it, so a prefix inserted at
        // the start of the selection ends up inside the selection.
        if (edit.Start >= position)
            break;
        // Only the removed characters in front of the position count: removing 3 from index 4
        // takes position 5 to 4, since min(3, 1) is 1.
        const int removedBefore = std::min(edit.Length, position - edit.Start);
        shift += int(edit.Text.size()) - removedBefore;
    }
    return position + shift;
}

TEditOutcome WithMovedSelection(const TEditorText& editor, QList<TTextEdit> edits)
{
    TEditOutcome outcome;
    const int end = editor.SelStart + editor.SelLength;
    outcome.SelStart = MovedPosition(editor.SelStart, edits);
    // Both ends are moved on their own and the length is their difference, so it follows edits
    // inside the selection. This has to happen before edits is moved into the outcome.
    outcome.SelLength = MovedPosition(end, edits) - outcome.SelStart;
    outcome.Edits = std::move(edits);
    return outcome;
}

QString SelectedText(const TEditorText& editor)
{
    return editor.Text.mid(editor.SelStart, editor.SelLength);
}

// Whether a line's key (blanks removed, upper case) starts with a block word:
// words ending in "=" as a prefix, others as the whole directive name, so
// FRAMEREC, LAYERDRAW and ENDLINK are not taken for FRAME, LAYER and END.
bool StartsWithBlockWord(const QString& key, QLatin1StringView word)
{
    if (!key.startsWith(word))
        return false;
    if (word.endsWith(u'='))
        return true;
    // The size test comes first so that key[word.size()] is not read past the end. For LAYER,
    // "LAYER" and "LAYER=2" pass, while "LAYERDRAW" fails on its "D".
    return key.size() == word.size() || !key[word.size()].isLetterOrNumber();
}

// In ReIndent an Opener indents the lines after it, a Closer steps back before its own line, a
// Middle does both and a Plain line leaves the level alone.
enum class TBlockKind { Plain, Opener, Middle, Closer };

// The key has to come from KeyOfLine: the words below are upper case without blanks, and the
// comparison is case-sensitive.
TBlockKind BlockKindOf(const QString& key)
{
    static constexpr std::array<QLatin1StringView, 10> kOpeners{
        QLatin1StringView("IF="),     QLatin1StringView("FOR="),      QLatin1StringView("MACRO="),
        QLatin1StringView("FRAME"),   QLatin1StringView("LAYER"),     QLatin1StringView("SECTION="),
        QLatin1StringView("SELECT="), QLatin1StringView("SEQUENCE="), QLatin1StringView("VISUAL"),
        QLatin1StringView("IMAGEENC")};
    // CASEELSE ends a CASE branch like CASE does.
    static constexpr std::array<QLatin1StringView, 4> kMiddles{
        QLatin1StringView("ELSEIF="), QLatin1StringView("ELSE"), QLatin1StringView("CASE="),
        QLatin1StringView("CASEELSE")};
    static constexpr std::array<QLatin1StringView, 10> kClosers{
        QLatin1StringView("ENDIF"),      QLatin1StringView("NEXT"),      QLatin1StringView("END"),
        QLatin1StringView("ENDFRAME"),   QLatin1StringView("ENDLAYER"),  QLatin1StringView("ENDSECTION"),
        QLatin1StringView("ENDSELECT"),  QLatin1StringView("ENDSEQUENCE"), QLatin1StringView("ENDVISUAL"),
        QLatin1StringView("ENDIMAGEENC")};
    const auto any = [&key](const auto& words) {
        return std::any_of(words.begin(), words.end(),
                           [&key](QLatin1StringView word) { return StartsWithBlockWord(key, word); });
    };
    // Tested in this order, a later match winning.
    TBlockKind kind = TBlockKind::Plain;
    if (any(kOpeners))
        kind = TBlockKind::Opener;
    if (any(kMiddles))
        kind = TBlockKind::Middle;
    if (any(kClosers))
        kind = TBlockKind::Closer;
    return kind;
}

// Dropping the inner blanks too lets "End If" match ENDIF and "if =" match "IF=". Blanks inside
// parameters go as well, so the key serves to classify a line, not to rewrite it.
QString KeyOfLine(const QString& trimmed)
{
    QString key;
    key.reserve(trimmed.size());
    for (QChar c : trimmed)
        if (c != u' ' && c != u'\t')
            key += c;
    return key.toUpper();
}

} // namespace

QString ApplyEdits(const QString& text, const QList<TTextEdit>& edits)
{
    QString result = text;
    for (auto it = edits.crbegin(); it != edits.crend(); ++it)
        result.replace(it->Start, it->Length, it->Text);
    return result;
}

QList<int> SelectionLineStarts(const QString& selected)
{
    QList<int> starts;
    // For "a\nb\n" the loop covers 0 to 2 and gives 0 and 2. In "a\nb" the "b" is the last
    // character, so only 0 is found; a selection of one character gives an empty list.
    const int last = int(selected.size()) - 1; // the last character never counts
    for (int i = 0; i < last; ++i)
        if (i == 0 || selected[i - 1] == kLineFeed)
            starts.append(i);
    return starts;
}

bool IsCommentedLine(const QString& line, const QString& commentText)
{
    return CommentMarkLength(line, 0, commentText) > 0;
}

TEditOutcome CommentAdd(const TEditorText& editor, const QString& prefix)
{
    // An empty prefix would yield edits that insert nothing, and Changed() would still report
    // true.
    if (prefix.isEmpty())
        return WithMovedSelection(editor, {});
    QList<TTextEdit> edits;
    if (editor.SelLength == 0) {
        edits.append({LineStartOf(editor.Text, editor.SelStart), 0, prefix});
        return WithMovedSelection(editor, edits);
    }
    for (int offset : SelectionLineStarts(SelectedText(editor)))
        edits.append({editor.SelStart + offset, 0, prefix});
    TEditOutcome outcome;
    outcome.SelStart = editor.SelStart;
    // The selection grows by the inserted marks: "a\nb\n" with prefix "'" goes from 4 to 6
    // characters, so a following command works on the same lines.
    outcome.SelLength = editor.SelLength + int(edits.size() * prefix.size());
    outcome.Edits = edits;
    return outcome;
}

TEditOutcome CommentRemove(const TEditorText& editor, const QString& prefix)
{
    QList<TTextEdit> edits;
    if (editor.SelLength == 0) {
        const int start = LineStartOf(editor.Text, editor.SelStart);
        if (const int mark = CommentMarkLength(editor.Text, start, prefix))
            edits.append({start, mark, QString()});
        return WithMovedSelection(editor, edits);
    }
    int removed = 0;
    for (int offset : SelectionLineStarts(SelectedText(editor))) {
        const int position = editor.SelStart + offset;
        if (const int mark = CommentMarkLength(editor.Text, position, prefix)) {
            edits.append({position, mark, QString()});
            // Summed line by line because the marks can differ in length: one line may start with
            // a longer deck text, the next with a single ";".
            removed += mark;
        }
    }
    TEditOutcome outcome;
    outcome.SelStart = editor.SelStart;
    outcome.SelLength = editor.SelLength - removed;
    outcome.Edits = edits;
    return outcome;
}

// One uncommented line is enough to add, so lines that already have a mark get a second one. With
// prefix "'", the lines "'a" and "b" become "''a" and "'b", and the next toggle takes one mark
// from each again.
TEditOutcome CommentToggle(const TEditorText& editor, const QString& prefix)
{
    bool add = false;
    if (editor.SelLength == 0) {
        add = CommentMarkLength(editor.Text, LineStartOf(editor.Text, editor.SelStart), prefix) == 0;
    } else {
        const QList<int> starts = SelectionLineStarts(SelectedText(editor));
        // Without any line starts any_of is false, and CommentRemove then returns no edits.
        add = std::any_of(starts.begin(), starts.end(), [&](int offset) {
            return CommentMarkLength(editor.Text, editor.SelStart + offset, prefix) == 0;
        });
    }
    return add ? CommentAdd(editor, prefix) : CommentRemove(editor, prefix);
}

TEditOutcome CommentMatchingLines(const TEditorText& editor, const QString& prefix, bool add)
{
    const QString caretLine = LineAt(editor.Text, LineStartOf(editor.Text, editor.SelStart));
    const qsizetype equals = caretLine.indexOf(u'=');
    // "FONT=1" gives the key "FONT"; a line without "=" is its own key. Only the line of SelStart
    // matters, however far the selection reaches.
    const QString key = (equals < 0 ? caretLine : caretLine.left(equals)).trimmed();
    QList<TTextEdit> edits;
    // An empty key has to stop here, because every line starts with it and the whole script would
    // be changed.
    if (key.isEmpty() || (add && prefix.isEmpty()))
        return WithMovedSelection(editor, edits);
    int start = 0;
    for (QStringView line : QStringView(editor.Text).split(kLineFeed)) {
        // Blanks before the text are ignored for the match only: the prefix is inserted, and a
        // mark looked for, at the first character of the line.
        if (line.trimmed().startsWith(key, Qt::CaseInsensitive)) {
            if (add)
                edits.append({start, 0, prefix});
            else if (const int mark = CommentMarkLength(editor.Text, start, prefix))
                edits.append({start, mark, QString()});
        }
        // split drops the feeds, so each line's is added back to keep start an index into the full
        // text.
        start += int(line.size()) + 1;
    }
    return WithMovedSelection(editor, edits);
}

TEditOutcome DuplicateLines(const TEditorText& editor)
{
    // The end of the selection, not its start, decides which line the copy is inserted at.
    const int caret = editor.SelStart + editor.SelLength;
    const int lineStart = LineStartOf(editor.Text, caret);
    if (editor.SelLength == 0) // the caret stays on its line, now below the copy
        return WithMovedSelection(editor, {{lineStart, 0, LineAt(editor.Text, lineStart) + kLineFeed}});
    // The copy is selected, so the command can be repeated on it.
    TEditOutcome outcome;
    // With "a\nb\n" selected in "a\nb\nc" the end is at 4, the start of "c", so the copy goes in
    // at 4 directly below the original and is selected from 4 to 8.
    outcome.Edits = {{lineStart, 0, SelectedText(editor)}};
    outcome.SelStart = lineStart;
    outcome.SelLength = editor.SelLength;
    return outcome;
}

TEditOutcome DeleteLines(const TEditorText& editor)
{
    const QString& text = editor.Text;
    TEditOutcome outcome;
    if (editor.SelLength > 0) {
        const int first = LineStartOf(text, editor.SelStart);
        const int last = LineStartOf(text, editor.SelStart + editor.SelLength);
        if (first == last) // a selection within one line deletes nothing
            return WithMovedSelection(editor, {});
        // In "aa\nbb\ncc" a selection from 1 to 7 has first 0 and last 6: "aa\nbb\n" goes, and the
        // caret moves from 7 to 1, still in column 1 of "cc".
        outcome.Edits = {{first, last - first, QString()}};
        // The caret keeps its column and moves up by the deleted lines.
        outcome.SelStart = editor.SelStart + editor.SelLength - (last - first);
        return outcome;
    }
    // An empty text has nothing to delete; returning no edits keeps Changed() false.
    if (text.isEmpty())
        return WithMovedSelection(editor, {});
    int first = LineStartOf(text, editor.SelStart);
    const int next = NextLineStartOf(text, editor.SelStart);
    // The last line has no line break of its own: the one before it goes.
    if (next == text.size() && !text.endsWith(kLineFeed) && first > 0)
        --first;
    // With the caret on "b" in "a\nb", first drops from 2 to 1 and next is 3, so "\nb" goes and
    // "a" remains without an empty line after it. The caret lands where the deleted text began.
    outcome.Edits = {{first, next - first, QString()}};
    outcome.SelStart = std::min(first, int(text.size()) - (next - first));
    return outcome;
}

QString ChangeCase(const QString& text)
{
    const QString upper = text.toUpper();
    // Mixed case goes to upper case first, so repeated calls alternate between upper and lower;
    // the original mix does not come back.
    return upper == text ? text.toLower() : upper;
}

// IF=, ELSE and ENDIF with one line in each branch get the levels 0, 1, 0, 1, 0: ELSE steps back
// for its own line and opens the next branch.
QString ReIndent(const QString& text, int spacesPerLevel)
{
    const QStringList lines = text.split(kLineFeed);
    QString result;
    result.reserve(text.size() + text.size() / 4);
    int level = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += kLineFeed;
        const QString line = lines[i].trimmed();
        const TBlockKind kind = BlockKindOf(KeyOfLine(line));
        // A surplus closer must not take the indentation of later blocks with it.
        if (kind == TBlockKind::Middle || kind == TBlockKind::Closer)
            level = std::max(0, level - 1);
        // Empty lines stay empty instead of being filled with blanks, and a negative
        // spacesPerLevel counts as 0.
        if (!line.isEmpty() && level > 0)
            result += QString(level * std::max(0, spacesPerLevel), u' ');
        result += line;
        if (kind == TBlockKind::Opener || kind == TBlockKind::Middle)
            ++level;
    }
    return result;
}

QString RemoveIndent(const QString& text, bool* changed)
{
    QString result;
    result.reserve(text.size());
    bool any = false;
    int start = 0;
    while (true) {
        int blanks = start;
        while (blanks < text.size() && (text[blanks] == u' ' || text[blanks] == u'\t'))
            ++blanks;
        // Stays true once a single line had blanks, whatever the later lines look like.
        any = any || blanks > start;
        const int next = NextLineStartOf(text, start);
        result += QStringView(text).mid(blanks, next - blanks);
        // Reached by a last line with or without a feed, and by an empty text in the first pass,
        // so the loop ends without adding a line.
        if (next >= text.size())
            break;
        start = next;
    }
    if (changed)
        *changed = any;
    return result;
}

QString ParameterDefaultsToAppend(const QString& line, const QStringList& defaults, bool every)
{
    const TStringListD items = SplitOuterCommas(line);
    const int have = items.Count();
    // Getting past this with one item means there are at least two defaults, so defaults[1] below
    // exists.
    if (have >= defaults.size())
        return {};
    const bool named = items[0].contains(u'=');
    if (!every) {
        // One step at a time: with defaults a, b, c, "TEXT" gets "=", "TEXT=" gets ",b" and
        // "TEXT=x,y" gets ",c".
        if (have == 1)
            return named ? QStringLiteral(",") + defaults[1] : QStringLiteral("=");
        return QStringLiteral(",") + defaults[have];
    }
    QString appended;
    for (int position = have; position < defaults.size(); ++position) {
        // A bare name needs its "=" before the first comma: with defaults a, b, c, "TEXT" gets
        // "=,b,c", which leaves the first parameter empty, while "TEXT=x" gets ",b,c".
        if (position == 1 && !named)
            appended += QStringLiteral("=");
        appended += QStringLiteral(",") + defaults[position];
    }
    return appended;
}

std::optional<QString> CycleFontName(const QString& line, int column, const QStringList& families, bool next)
{
    if (families.isEmpty())
        return std::nullopt;
    column = std::clamp(column, 0, int(line.size()));
    int start = column;
    while (start > 0 && line[start - 1] != u'=' && line[start - 1] != u',')
        --start;
    if (start == 0) // no "=" or "," to the left: the directive's name
        return std::nullopt;
    // Searching from the caret includes a comma directly at it, so a caret just behind a name
    // still belongs to that name.
    qsizetype end = line.indexOf(u',', column);
    if (end < 0)
        end = line.size();
    const QString name = line.mid(start, end - start);
    // The match is exact, including case and any blanks or quotes around the name.
    const qsizetype index = families.indexOf(name);
    if (index < 0)
        return std::nullopt;
    const qsizetype count = families.size();
    // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative: from index 0 of 3 families, (0 + 2) % 3 gives the last one.
    const QString& replacement = families[(index + (next ? 1 : count - 1)) % count];
    QString result = line;
    result.replace(start, end - start, replacement);
    return result;
}

// The order decides: a known directive wins over the MACRO and END prefixes, and these win over a
// function called in the line.
QString HelpTopicOfLine(const QString& line, const QString& functionName)
{
    const QString upper = line.trimmed().toUpper();
    const QString name = KeyPart(upper);
    if (!name.isEmpty() && CommandId(name) > 0)
        return name;
    if (upper.startsWith(QLatin1String("MACRO")))
        return QStringLiteral("MACRO");
    if (upper.startsWith(QLatin1String("END")))
        return QStringLiteral("END");
    if (!functionName.isEmpty())
        return functionName;
    return QStringLiteral("editor");
}

// The first test that applies gives the message, so an unrecognized line is reported as such even
// if it also calls an inline function.
std::optional<QString> WizardRefusal(const QString& line, bool isDirective, bool callsInlineFunction)
{
    if (!isDirective)
        return QStringLiteral("Unrecognized keyword");
    if (callsInlineFunction)
        return QStringLiteral("This feature is not supported if inline functions are present");
    if (FindAngledParam(line, 2, 4) >= 0)
        return QStringLiteral("This feature is not supported if frames are present");
    return std::nullopt;
}

TWizardLine SplitWizardLine(const QString& line, const QString& doubleCommentPrefix, int caretColumn)
{
    TWizardLine result;
    QString body = line;
    // An empty prefix would be found at index 0 and turn the whole line into a comment, hence the
    // -1.
    const qsizetype cut = doubleCommentPrefix.isEmpty() ? -1 : line.indexOf(doubleCommentPrefix);
    if (cut >= 0) {
        result.Comment = line.mid(cut + doubleCommentPrefix.size());
        body = line.left(cut);
    }
    while (result.LeadingBlanks < body.size() && body[result.LeadingBlanks] == u' ')
        ++result.LeadingBlanks;
    // Bounded by what the leading blanks left over, so a line of three blanks counts 3 leading and
    // 0 trailing, and the length passed to mid below does not go negative.
    while (result.TrailingBlanks < body.size() - result.LeadingBlanks &&
           body[body.size() - 1 - result.TrailingBlanks] == u' ')
        ++result.TrailingBlanks;
    body = body.mid(result.LeadingBlanks, body.size() - result.LeadingBlanks - result.TrailingBlanks);
    const qsizetype equals = body.indexOf(u'=');
    result.Parameters = equals < 0 ? QString() : body.mid(equals + 1);
    // The caret column refers to the full line, so the untrimmed line is counted: in " A=1,2"
    // column 5 has one comma to its left and gives parameter 2. A negative column is raised to 0
    // because left() would return the whole string for it.
    result.FocusParameter = CountCharOutsideQuotes(line.left(std::max(0, caretColumn)), u',') + 1;
    return result;
}
