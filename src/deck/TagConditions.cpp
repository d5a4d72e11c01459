/*
 * Decides which named conditions a group of cards meets, where each rule compares the cards' value
 * texts of one tag with a parsed schema. TTagSchema parses the schema string once, and
 * TTagConditions pairs schemas with tag indexes and asks them on texts. For many hands from fixed
 * cards, TCardSetConditions numbers the distinct texts of each tag and works out beforehand what
 * each text means to each rule, so a hand is judged on integers, except runs with negative values,
 * which go back to the texts. Both ways add to the caller's counts under the first condition of a
 * name.
 */
#include "deck/TagConditions.h"

#include "toolkit/HandPattern.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueClasses.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The kinds of rule in the order their prefix widths are asked.
enum TRuleKind { kRuleGroups, kRuleRun, kRuleExact, kRuleAtLeast, kKinds };

// A character's place here is used as its TRuleKind, so both lists must keep the same order.
const QChar kPrefixes[kKinds] = {QLatin1Char('$'), QChar(0x00A3), QLatin1Char('='), QLatin1Char('+')};

// The last chunk is shorter when the length is no multiple of width: "11121" by 2 gives 11, 12, 1.
// A width of 0 would never end the loop; the constructor passes only widths above 0.
QStringList Chunks(const QString& text, int width)
{
    QStringList chunks;
    for (qsizetype at = 0; at < text.size(); at += width)
        chunks.append(text.mid(at, width));
    return chunks;
}

// Each distinct text once, with the number of times it occurs.
TStringListD CountEqual(const QStringList& texts)
{
    TStringListD groups;
    for (const QString& text : texts) {
        const int index = groups.IndexOf(text);
        if (index < 0)
            groups.AddObject(text, TObjInt(1));
        else
            groups.ObjectAs<TObjInt>(index)->Inc();
    }
    return groups;
}

// The integer chunks, each as its integer text, repeats kept.
QStringList IntegerSet(const QString& rest, int width)
{
    // Going through an integer drops leading zeros, so chunk "01" becomes "1" and can equal a
    // card's value text. Chunks that are no integers are left out and so lower the number of cards
    // the rule asks for.
    QStringList set;
    for (const QString& chunk : Chunks(rest, width)) {
        int value = 0;
        if (TryStrToInt(chunk, value))
            set.append(QString::number(value));
    }
    return set;
}

// Counts cards, not set items: for the set 1, 2 two cards of value 1 give 2, which meets "=12"
// although no card has a 2.
qsizetype CountIn(const QStringList& values, const QStringList& set)
{
    return std::count_if(values.begin(), values.end(), [&set](const QString& value) { return set.contains(value); });
}

// A list of items that is never empty, so that every rule finds one.
TStringListD Items(const QString& text)
{
    // The callers take an index modulo the count of this list, so an empty list would divide by
    // zero.
    TStringListD items = SplitParams(text);
    if (items.IsEmpty())
        items.Add(QString());
    return items;
}

} // namespace

// Met turns each card's number into text here, and the "=" and "+" rules then compare that text
// exactly with the integer texts of the set.
QString TagValueText(double value)
{
    return FloatToStr(value);
}

TTagSchema::TTagSchema(const QString& schema)
{
    // Every leading prefix character is counted under its own kind, and the first character that
    // is none starts the rest. "==1011121301" gives width 2 for kRuleExact and the chunks 10, 11,
    // 12, 13 and 01.
    int widths[kKinds] = {};
    qsizetype at = 0;
    for (; at < schema.size(); ++at) {
        const QChar* prefix = std::find(std::begin(kPrefixes), std::end(kPrefixes), schema[at]);
        if (prefix == std::end(kPrefixes))
            break;
        ++widths[prefix - std::begin(kPrefixes)];
    }
    const QString rest = schema.mid(at);
    // With mixed prefixes the kind earliest in TRuleKind wins and the other characters are
    // ignored: "+=12" is read as "=" with width 1. Without a prefix the kind stays kNever, which
    // no group meets.
    const int* kind = std::find_if(std::begin(widths), std::end(widths), [](int width) { return width > 0; });
    if (kind == std::end(widths))
        return;
    const int width = *kind;
    switch (kind - std::begin(widths)) {
    case kRuleGroups:
        m_kind = kGroups;
        m_groups = CountEqual(Chunks(rest, width));
        SortByCountDesc(m_groups);
        break;
    case kRuleRun:
        m_kind = kRun;
        // The "!" items are split off into m_substitutions first, so that only the text before
        // them is cut into gaps.
        m_gaps = TStringListD(Chunks(SplitTailItems(rest, QStringLiteral("!"), m_substitutions), width));
        break;
    case kRuleExact:
        m_kind = kExact;
        m_set = IntegerSet(rest, width);
        break;
    default:
        m_kind = kAtLeast;
        m_set = IntegerSet(rest, width);
        break;
    }
}

bool TTagSchema::Meets(const QStringList& values) const
{
    switch (m_kind) {
    case kNever:
        return false;
    case kGroups: {
        TStringListD pattern = m_groups;
        TStringListD hand = CountEqual(values);
        return MeetsGroupCounts(pattern, hand);
    }
    case kRun:
        return MeetsRunPattern(m_gaps, TStringListD(values), m_substitutions);
    case kExact:
        // The set's size includes repeats, so "=11" wants two cards of value 1. A set without
        // integers has size 0 and no card in it, which every group meets, here and under kAtLeast.
        return CountIn(values, m_set) == m_set.size();
    case kAtLeast:
        return CountIn(values, m_set) >= m_set.size();
    }
    return false;
}

bool MeetsTagSchema(const QString& schema, const QStringList& values)
{
    return TTagSchema(schema).Meets(values);
}

TTagConditions::TTagConditions(const TStringListD& conditions)
{
    m_conditions.reserve(size_t(conditions.Count()));
    // Rules that read the same tag share one index, whatever the case it is written in, so
    // TCardSetConditions looks up its texts only once.
    const auto tagIndex = [this](const QString& tag) {
        const QString upper = tag.toUpper();
        qsizetype index = m_tags.indexOf(upper);
        if (index < 0) {
            index = m_tags.size();
            m_tags.append(upper);
        }
        return int(index);
    };
    for (int i = 0; i < conditions.Count(); ++i) {
        const TObjStringDuo* parts = conditions.ObjectAs<TObjStringDuo>(i);
        TCondition condition;
        condition.Name = parts ? parts->Second : QString();
        const TStringListD tags = Items(conditions[i]);
        const TStringListD schemas = Items(parts ? parts->First : QString());
        const TStringListD names = Items(condition.Name);
        // The longest list sets the number of rules and shorter ones start over. Three tags and
        // two schemas give the index pairs (1,1), (2,0) and (0,1). There is at least one rule, so
        // a condition is never met merely for having none.
        const int rules = std::max({tags.Count(), schemas.Count(), names.Count()});
        // Rule k takes item k mod count of each list: with two of each, the
        // second items make the first rule.
        for (int k = 1; k <= rules; ++k)
            condition.Rules.push_back({tagIndex(tags[k % tags.Count()]), TTagSchema(schemas[k % schemas.Count()])});
        // The search runs before the condition is added. If no earlier one has the name, first is
        // the end and FirstOfName becomes the index the condition is about to get, that is, its
        // own.
        const auto first = std::find_if(m_conditions.begin(), m_conditions.end(), [&](const TCondition& other) {
            return other.Name.compare(condition.Name, Qt::CaseInsensitive) == 0;
        });
        condition.FirstOfName = int(first - m_conditions.begin());
        m_conditions.push_back(std::move(condition));
    }
}

// Adds to counts without clearing it, so a caller can sum over many groups. A condition stops at
// its first failing rule, and valueText is not asked for the rules after it.
void TTagConditions::CountMet(int members, const TValueText& valueText, std::vector<int>& counts) const
{
    QStringList values;
    values.reserve(members);
    for (const TCondition& condition : m_conditions) {
        const bool met = std::all_of(condition.Rules.begin(), condition.Rules.end(), [&](const TRule& rule) {
            values.clear();
            for (int m = 0; m < members; ++m)
                values.append(valueText(m, rule.Tag));
            return rule.Schema.Meets(values);
        });
        if (met)
            ++counts[size_t(condition.FirstOfName)];
    }
}

QStringList TTagConditions::Met(const QStringList& cards, const TValueOf& valueOf) const
{
    // Items that are no integers are dropped before members is counted, so a member index refers
    // to numbers and not to cards.
    std::vector<int> numbers;
    numbers.reserve(size_t(cards.size()));
    for (const QString& card : cards) {
        int number = 0;
        if (TryStrToInt(card, number))
            numbers.push_back(number);
    }
    std::vector<int> counts(m_conditions.size(), 0);
    CountMet(int(numbers.size()), [&](int member, int tag) {
        return TagValueText(valueOf(numbers[size_t(member)], m_tags[tag]));
    }, counts);
    // A later condition of the same name has its count at 0, because its hits went to the first
    // one. The name therefore comes out once, in the first one's place and spelling.
    QStringList met;
    for (size_t i = 0; i < m_conditions.size(); ++i)
        if (counts[i] > 0)
            met.append(m_conditions[i].Name);
    return met;
}

// Works out, for each distinct text of the tag, what the rule needs to know of it. The per-text
// vectors run parallel to texts, so a hand's text indexes can be used on them directly.
TCardSetConditions::TRule TCardSetConditions::Rule(int tag, const TTagSchema& schema, const std::vector<QString>& texts)
{
    TRule rule(tag, schema);
    const auto read = [](const QString& text) {
        TRule::TRunValue value;
        value.Integer = TryStrToInt(QStringView(text), value.Value);
        return value;
    };
    switch (schema.m_kind) {
    case TTagSchema::kNever:
        break;
    case TTagSchema::kGroups:
        for (int i = 0; i < schema.m_groups.Count(); ++i) {
            const TObjInt* count = schema.m_groups.ObjectAs<TObjInt>(i);
            rule.Required.push_back(count ? count->Value : 0);
        }
        std::sort(rule.Required.begin(), rule.Required.end(), std::greater<>());
        // The hand's groups are counted as CountEqual counts them: texts
        // equal without case are one group.
        {
            QHash<QString, int> first;
            for (const QString& text : texts) {
                // The distinct texts differ by case, so "a" and "A" have two indexes and must be
                // joined here. A group's number is the index of its first text, which keeps it
                // below texts.size() and inside m_counts.
                const QString folded = text.toCaseFolded();
                auto it = first.constFind(folded);
                if (it == first.constEnd())
                    it = first.insert(folded, int(rule.Group.size()));
                rule.Group.push_back(it.value());
            }
        }
        break;
    case TTagSchema::kExact:
    case TTagSchema::kAtLeast:
        for (const QString& text : texts)
            rule.InSet.push_back(schema.m_set.contains(text) ? 1 : 0);
        break;
    case TTagSchema::kRun: {
        rule.GapsRead = true;
        // Reading stops at the first gap that is no integer; GapsRead is then false and Meets
        // refuses every hand.
        for (int i = 0; i < schema.m_gaps.Count() && rule.GapsRead; ++i) {
            const TRule::TRunValue gap = read(schema.m_gaps[i]);
            rule.GapsRead = gap.Integer;
            rule.Gaps.push_back(gap.Value);
        }
        rule.Tries.emplace_back();
        for (const QString& text : texts)
            rule.Tries.back().push_back(read(text));
        // Each substitution makes a try of its own from the texts as written; they do not add up.
        // With gaps 1111 and "14>1", the hand 2, 3, 4, 5, 14 fails as written (last gap 9) but
        // passes as 1, 2, 3, 4, 5.
        for (const auto& substitution : schema.m_substitutions) {
            const qsizetype arrow = substitution.text.indexOf(QLatin1Char('>'));
            if (arrow < 0)
                continue;
            const QString from = substitution.text.left(arrow);
            const TRule::TRunValue to = read(substitution.text.mid(arrow + 1));
            rule.Tries.emplace_back();
            for (const QString& text : texts)
                rule.Tries.back().push_back(text == from ? to : read(text));
        }
        rule.ByText.assign(texts.size(), 0);
        for (const std::vector<TRule::TRunValue>& tried : rule.Tries)
            for (size_t j = 0; j < tried.size(); ++j)
                if (tried[j].Integer && tried[j].Value < 0)
                    rule.ByText[j] = 1;
        break;
    }
    }
    return rule;
}

// Judges one rule on the members' text indexes. The scratch must have been built from the same
// set, as its counters and texts are indexed by that set's numbers.
bool TCardSetConditions::Meets(const TRule& rule, const int* indexes, int members, TScratch& scratch)
{
    std::vector<int>& numbers = scratch.m_numbers;
    numbers.clear();
    switch (rule.Schema.m_kind) {
    case TTagSchema::kNever:
        return false;
    case TTagSchema::kGroups: {
        // The sizes of the hand's groups, largest first, against the
        // pattern's at the same places.
        for (int m = 0; m < members; ++m) {
            // numbers first collects each group once, when its counter leaves 0.
            const int group = rule.Group[size_t(indexes[m])];
            if (scratch.m_counts[size_t(group)]++ == 0)
                numbers.push_back(group);
        }
        // Replaces each group number by its size and sets its counter back to 0 in the same step.
        // This must come before any return, or the next hand would start with leftover counts.
        for (int& group : numbers)
            group = std::exchange(scratch.m_counts[size_t(group)], 0);
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
        // Larger or additional groups do no harm. Values 5, 5, 7, 5, 7 give sizes 3, 2, which meet
        // "$aaabb" and "$aab" but not "$aaaa", since 3 is below 4.
        for (size_t i = 0; i < rule.Required.size(); ++i)
            if (i >= numbers.size() || numbers[i] < rule.Required[i])
                return false;
        return true;
    }
    case TTagSchema::kExact:
    case TTagSchema::kAtLeast: {
        const qsizetype in = std::count_if(indexes, indexes + members, [&rule](int index) { return rule.InSet[size_t(index)] != 0; });
        return rule.Schema.m_kind == TTagSchema::kExact ? in == rule.Schema.m_set.size() : in >= rule.Schema.m_set.size();
    }
    case TTagSchema::kRun:
        break;
    }
    if (!rule.GapsRead)
        return false;
    if (std::any_of(indexes, indexes + members, [&rule](int index) { return rule.ByText[size_t(index)] != 0; })) {
        // The texts come from the scratch's own copies, not from m_texts of the shared object, so
        // threads do not contend for the strings' reference counts.
        scratch.m_values.clear();
        for (int m = 0; m < members; ++m)
            scratch.m_values.append(scratch.m_texts[size_t(rule.Tag)][size_t(indexes[m])]);
        return rule.Schema.Meets(scratch.m_values);
    }
    // Values of no sign padded to one width sort as numbers do.
    for (const std::vector<TRule::TRunValue>& tried : rule.Tries) {
        numbers.clear();
        // The check also fills numbers. It stops at the first value that is no integer, and the
        // partial list is cleared by the next try.
        const bool integers = std::all_of(indexes, indexes + members, [&](int index) {
            numbers.push_back(tried[size_t(index)].Value);
            return tried[size_t(index)].Integer;
        });
        if (!integers)
            continue;
        std::sort(numbers.begin(), numbers.end());
        bool gapsMatch = true;
        // Four gaps need at least five cards. Only the lowest values are compared, so 2, 3, 4, 5,
        // 6, 9 meets 1111, while 1, 3, 4, 5, 6, 7 fails at its first gap of 2.
        for (size_t i = 0; i < rule.Gaps.size() && gapsMatch; ++i)
            gapsMatch = i + 1 < numbers.size() && qint64(numbers[i + 1]) - numbers[i] == rule.Gaps[i];
        if (gapsMatch)
            return true;
    }
    return false;
}

TCardSetConditions::TScratch::TScratch(const TCardSetConditions& set)
{
    // Group numbers are text indexes within one tag, so counters for the tag with the most texts
    // serve every rule.
    size_t most = 0;
    for (const std::vector<QString>& texts : set.m_texts) {
        most = std::max(most, texts.size());
        m_texts.emplace_back();
        for (const QString& text : texts)
            m_texts.back().push_back(QString(text.constData(), text.size())); // a copy of its own
    }
    m_counts.assign(most, 0);
}

TCardSetConditions::TCardSetConditions(const TTagConditions& conditions, int cards, const TCardValueText& valueText)
    : m_tagCount(int(conditions.m_tags.size()))
{
    // A negative number of cards would turn into a huge size in the resize below.
    cards = std::max(0, cards);
    m_textIndex.resize(size_t(cards) * size_t(m_tagCount));
    m_texts.resize(size_t(m_tagCount));
    for (int tag = 0; tag < m_tagCount; ++tag) {
        std::vector<QString>& texts = m_texts[size_t(tag)];
        // Values 10, 11, 10 for one tag give the texts 10, 11 and the indexes 0, 1, 0. The match
        // is exact; ignoring case is left to the group rules.
        QHash<QString, int> indexOf;
        for (int card = 0; card < cards; ++card) {
            const QString text = valueText(card, tag);
            auto it = indexOf.constFind(text);
            if (it == indexOf.constEnd()) {
                it = indexOf.insert(text, int(texts.size()));
                texts.push_back(text);
            }
            m_textIndex[size_t(card) * size_t(m_tagCount) + size_t(tag)] = it.value();
        }
    }
    // Comes after the loop over the tags, because Rule sizes its per-text vectors by the finished
    // list of texts.
    for (const TTagConditions::TCondition& condition : conditions.m_conditions) {
        TCondition prepared;
        prepared.FirstOfName = condition.FirstOfName;
        for (const TTagConditions::TRule& rule : condition.Rules)
            prepared.Rules.push_back(Rule(rule.Tag, rule.Schema, m_texts[size_t(rule.Tag)]));
        m_conditions.push_back(std::move(prepared));
    }
}

// Nothing is checked here: each card must lie in 0 to cards - 1 of the constructor, and counts
// must hold Count() items. Concurrent calls need a scratch and a counts vector each, as both are
// written.
void TCardSetConditions::CountMet(const int* cards, int members, TScratch& scratch, std::vector<int>& counts) const
{
    std::vector<int>& indexes = scratch.m_indexes;
    for (const TCondition& condition : m_conditions) {
        const bool met = std::all_of(condition.Rules.begin(), condition.Rules.end(), [&](const TRule& rule) {
            indexes.clear();
            // The table has one row per card: with 3 tags, card 4 and tag 1 are found at 4 * 3 + 1
            // = 13.
            for (int m = 0; m < members; ++m)
                indexes.push_back(m_textIndex[size_t(cards[m]) * size_t(m_tagCount) + size_t(rule.Tag)]);
            return Meets(rule, indexes.data(), members, scratch);
        });
        if (met)
            ++counts[size_t(condition.FirstOfName)];
    }
}
