#include "deck/TagConditions.h"

#include "toolkit/HandPattern.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Sequence.h"
#include "toolkit/ValueClasses.h"

#include <algorithm>

namespace {

// The kinds of rule in the order their prefix widths are asked.
enum TRuleKind { kRuleGroups, kRuleRun, kRuleExact, kRuleAtLeast, kKinds };

const QChar kPrefixes[kKinds] = {QLatin1Char('$'), QChar(0x00A3), QLatin1Char('='), QLatin1Char('+')};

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
    QStringList set;
    for (const QString& chunk : Chunks(rest, width)) {
        int value = 0;
        if (TryStrToInt(chunk, value))
            set.append(QString::number(value));
    }
    return set;
}

qsizetype CountIn(const QStringList& values, const QStringList& set)
{
    return std::count_if(values.begin(), values.end(), [&set](const QString& value) { return set.contains(value); });
}

// A list of items that is never empty, so that every rule finds one.
TStringListD Items(const QString& text)
{
    TStringListD items = SplitParams(text);
    if (items.IsEmpty())
        items.Add(QString());
    return items;
}

} // namespace

QString TagValueText(double value)
{
    return FloatToStr(value);
}

TTagSchema::TTagSchema(const QString& schema)
{
    int widths[kKinds] = {};
    qsizetype at = 0;
    for (; at < schema.size(); ++at) {
        const QChar* prefix = std::find(std::begin(kPrefixes), std::end(kPrefixes), schema[at]);
        if (prefix == std::end(kPrefixes))
            break;
        ++widths[prefix - std::begin(kPrefixes)];
    }
    const QString rest = schema.mid(at);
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
        const int rules = std::max({tags.Count(), schemas.Count(), names.Count()});
        // Rule k takes item k mod count of each list: with two of each, the
        // second items make the first rule.
        for (int k = 1; k <= rules; ++k)
            condition.Rules.push_back({tagIndex(tags[k % tags.Count()]), TTagSchema(schemas[k % schemas.Count()])});
        const auto first = std::find_if(m_conditions.begin(), m_conditions.end(), [&](const TCondition& other) {
            return other.Name.compare(condition.Name, Qt::CaseInsensitive) == 0;
        });
        condition.FirstOfName = int(first - m_conditions.begin());
        m_conditions.push_back(std::move(condition));
    }
}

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
    QStringList met;
    for (size_t i = 0; i < m_conditions.size(); ++i)
        if (counts[i] > 0)
            met.append(m_conditions[i].Name);
    return met;
}
