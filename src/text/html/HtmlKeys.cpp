/*
 * Keeps the deck's HTML keys in a string list, whose strings are the keys and whose attached
 * objects hold the replacement, its options and a record of use. Defining and deleting find an
 * entry by exact comparison, so both must bring the key to the same case first. Applying walks the
 * list in order and feeds the result of one key into the next, so a later key can also match text
 * or tags that an earlier one inserted. Compiled expressions are cached per thread and need no
 * lock.
 */
#include "text/html/HtmlKeys.h"

#include "deck/TCardRun.h"
#include "toolkit/TStringListD.h"
#include "toolkit/ValueClasses.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace {

// Compiled expressions of this thread, so that a key is not compiled again
// for every card; bounded by clearing when it grows.
const QRegularExpression& CompiledPattern(const QString& pattern, bool caseSensitive)
{
    // The leading "1" or "0" keeps the two case variants of one pattern apart. The returned
    // reference is good until the next call, which may clear or regrow the table.
    thread_local QHash<QString, QRegularExpression> cache;
    const QString key = (caseSensitive ? QStringLiteral("1") : QStringLiteral("0")) + pattern;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 256)
        cache.clear();
    return *cache.insert(key, QRegularExpression(pattern, caseSensitive ? QRegularExpression::NoPatternOption
                                                                          : QRegularExpression::CaseInsensitiveOption));
}

// Compares exactly, case included, and returns the first match or -1; callers upper-case the key
// beforehand where that applies.
int IndexOfKey(const TStringListD& keys, const QString& key)
{
    for (int i = 0; i < keys.Count(); ++i)
        if (keys[i] == key)
            return i;
    return -1;
}

// The found text with every From item (expanded) replaced by the To item of
// the same place, cycling through To.
QString SubstituteFound(TCardRun& run, const QString& found, const QString& from, const QString& to)
{
    if (from.isEmpty())
        return found;
    // The items are applied one after another to the same text. From "a|b|c" with To "x|y" turns
    // "cab" into "cxb", "cxy" and then "xxy", since the third item wraps round to "x". An empty To
    // still splits into one empty item, so the modulo is never by zero and the found items are
    // removed.
    const QStringList fromItems = from.split(QLatin1Char('|'));
    const QStringList toItems = to.split(QLatin1Char('|'));
    QString result = found;
    for (int i = 0; i < fromItems.size(); ++i) {
        const QString what = run.ExpandBraces(fromItems[i], false);
        // Replacing an empty string would insert the To item between all characters.
        if (what.isEmpty())
            continue;
        result.replace(what, run.ExpandBraces(toItems[i % toItems.size()], false));
    }
    return result;
}

} // namespace

void DefineHtmlKey(TStringListD& keys, const THtmlKeyDefinition& d)
{
    // "Abc" is stored as "ABC" unless it is case-sensitive or an expression. A case-sensitive
    // "ABC" therefore shares its entry with a plain "abc", and the later definition wins.
    const QString key = d.CaseSensitive || d.Regex ? d.Key : d.Key.toUpper();
    const int index = IndexOfKey(keys, key);
    if (index >= 0) {
        TObjStrBool* entry = keys.ObjectAs<TObjStrBool>(index);
        if (entry) {
            // The use record is copied out first because the assignment overwrites the whole
            // object. Updating in place also keeps the key's position, and with it the order of
            // application.
            const QString cards = entry->Str6;
            const int count = entry->Count;
            *entry = TObjStrBool(d.Text, d.ReplaceChar, d.FontTag, d.From, d.To, cards, d.CaseSensitive, d.Regex,
                                 d.NoBreak, d.FontOnFound, count);
            return;
        }
    }
    keys.AddObject(key, TObjStrBool(d.Text, d.ReplaceChar, d.FontTag, d.From, d.To, QString(), d.CaseSensitive,
                                    d.Regex, d.NoBreak, d.FontOnFound, 0));
}

void DeleteHtmlKey(TStringListD& keys, const QString& key, bool caseSensitive)
{
    // For an expression the caller passes true, as it was stored as written. A key that is not in
    // the list is ignored.
    const int index = IndexOfKey(keys, caseSensitive ? key : key.toUpper());
    if (index >= 0)
        keys.Delete(index);
}

QString WrapInFontTag(const QString& text, const QString& tag)
{
    if (tag.isEmpty())
        return text;
    // The tag is repeated unchanged in the closing tag, so it has to be a bare name without
    // attributes.
    return QLatin1Char('<') + tag + QLatin1Char('>') + text + QStringLiteral("</") + tag + QLatin1Char('>');
}

QString ApplyHtmlKeys(TCardRun& run, const QString& text, int card)
{
    QString result = text;
    TStringListD& keys = run.HtmlKeys;
    for (int i = 0; i < keys.Count(); ++i) {
        TObjStrBool* entry = keys.ObjectAs<TObjStrBool>(i);
        if (!entry)
            continue;
        const QString key = keys[i];
        const QString& replacement = entry->Str1;
        const QString& replaceChar = entry->Str2;
        const QString& fontTag = entry->Str3;
        const bool caseSensitive = entry->Flag1;
        const bool regex = entry->Flag2;
        const QString open = entry->Flag3 ? QStringLiteral("<nobr>") : QString();
        const QString close = entry->Flag3 ? QStringLiteral("</nobr>") : QString();
        const QString wrapped = open + WrapInFontTag(replacement, fontTag) + close;

        // The use record looks for the key (less its last character when it
        // is an expression) as plain text.
        const QString probe = regex ? key.left(key.size() - 1) : key;
        const bool used = caseSensitive ? result.contains(probe) : result.toUpper().contains(probe.toUpper());
        // Counts one use per text, however often the key occurs in it, and does not influence the
        // replacement below.
        if (used) {
            entry->AddCount(1);
            entry->AppendText(QString::number(card));
        }

        if (!regex) {
            result.replace(key, wrapped, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            continue;
        }
        const QRegularExpression& pattern = CompiledPattern(key, caseSensitive);
        if (!pattern.isValid())
            continue;
        // The matches are joined by hand so that the replacement goes in literally; a "\1" in it
        // is not taken as a back-reference.
        if (replaceChar.isEmpty()) {
            QString replaced;
            qsizetype last = 0;
            auto matches = pattern.globalMatch(result);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                replaced += result.mid(last, match.capturedStart() - last) + wrapped;
                last = match.capturedEnd();
            }
            result = replaced + result.mid(last);
            continue;
        }
        std::vector<std::pair<qsizetype, qsizetype>> found;
        auto matches = pattern.globalMatch(result);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            found.emplace_back(match.capturedStart(), match.capturedLength());
        }
        // Works from the last match to the first, because a piece may differ in length from what
        // it replaces and would shift the stored positions behind it.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const QString match = SubstituteFound(run, result.mid(it->first, it->second), entry->Str4, entry->Str5);
            QString piece;
            // With text "[#]", replace character "#", tag "b" and found text "7", the flag gives
            // "[<b>7</b>]"; without it the result is "<b>[7]</b>". The replacement is copied first
            // so that the stored text stays unchanged.
            if (entry->Flag4)
                piece = open + QString(replacement).replace(replaceChar, WrapInFontTag(match, fontTag)) + close;
            else
                piece = open + WrapInFontTag(replacement, fontTag).replace(replaceChar, match) + close;
            result.replace(it->first, it->second, piece);
        }
    }
    return result;
}
