// TAGS conditions over a group of cards: the virtual table asks them for the
// cards lying in each quarter of the table, the card-draw simulator for each
// hand. A condition is one or more rules, each a tag with a schema whose
// prefix says how the cards' values of that tag are compared:
//
//   $  groups: chunks of the rest name groups of equal values ("$aaaab" four
//      of a kind); the hand needs groups at least as large, largest first;
//   £  a run: chunks of the rest are the gaps between the sorted values
//      ("£1111" a straight), "!a>b" substitutions tried when it fails;
//   =  exactly as many cards as the set of integer chunks names have values
//      in it ("==1011121301": the cards 10, 11, 12, 13, 1);
//   +  at least that many.
//
// A prefix character given n times cuts the rest into chunks of n.
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A card's value as the conditions compare it: the shortest decimal form.
QString TagValueText(double value);

// One rule's schema, read once and asked for any group of values.
class TTagSchema {
public:
    explicit TTagSchema(const QString& schema);
    // Whether the value texts of the group's cards for the rule's tag meet it.
    bool Meets(const QStringList& values) const;

private:
    friend class TCardSetConditions;
    enum TKind { kNever, kGroups, kRun, kExact, kAtLeast };
    TKind m_kind = kNever;
    TStringListD m_groups;        // pattern groups with their counts, largest first
    TStringListD m_gaps;          // a run's gaps
    TStringListD m_substitutions; // a run's "a>b" rules, last written first
    QStringList m_set;            // the integer chunks of "=" and "+"
};

// One rule on the value texts of the group's cards for its tag.
bool MeetsTagSchema(const QString& schema, const QStringList& values);

// The conditions of a deck's TAGS lines, read once and asked for any group.
class TTagConditions {
public:
    // From the deck's condition list: key the upper-cased tags, object a
    // TObjStringDuo of the schema and the name.
    explicit TTagConditions(const TStringListD& conditions);

    // A card's value of a tag (any case); 0 when it has none.
    using TValueOf = std::function<double(int card, const QString& tag)>;

    // The names of the conditions the cards meet, in the order of the TAGS
    // lines, each name once. Cards are decimal texts; other items are
    // skipped. A met condition counts under its whole name, so two
    // conditions of one name give that name when either is met.
    QStringList Met(const QStringList& cards, const TValueOf& valueOf) const;

    // The same for groups asked many times (the simulator's hands), by
    // indexes: the tags the rules read, each once, upper-cased; the
    // conditions and their names in the order of the TAGS lines.
    const QStringList& Tags() const { return m_tags; }
    int Count() const { return int(m_conditions.size()); }
    const QString& Name(int condition) const { return m_conditions[size_t(condition)].Name; }
    // The value text of member m of the group (0 to members - 1) for the
    // tag of index t in Tags().
    using TValueText = std::function<QString(int member, int tag)>;
    // Adds 1 to counts[i] for each condition met, i being the first
    // condition of its name; counts holds Count() items.
    void CountMet(int members, const TValueText& valueText, std::vector<int>& counts) const;

private:
    friend class TCardSetConditions;
    struct TRule {
        int Tag = 0; // in m_tags
        TTagSchema Schema;
    };
    struct TCondition {
        QString Name;
        int FirstOfName = 0;
        std::vector<TRule> Rules;
    };
    QStringList m_tags;
    std::vector<TCondition> m_conditions;
};

// The conditions asked again and again of hands from one set of cards whose
// values do not change (the simulator's deck, dealt by several threads).
// Every card's value text of every tag the rules read is looked at once,
// here, and named by its index among the tag's distinct texts; a hand is
// then asked with numbers only. The threads share this object read-only and
// each keeps a TScratch of its own, so that asking touches no text another
// thread holds (copying a QString writes its shared count) and allocates
// nothing per hand. The answers are those of TTagConditions::CountMet on the
// same value texts.
class TCardSetConditions {
public:
    // The value text of card 0 .. cards - 1 for the tag of index tag in
    // the conditions' Tags().
    using TCardValueText = std::function<QString(int card, int tag)>;
    TCardSetConditions(const TTagConditions& conditions, int cards, const TCardValueText& valueText);

    int Count() const { return int(m_conditions.size()); }

    // What one thread reuses from hand to hand; made on the thread that
    // uses it, so that its memory is that thread's own.
    class TScratch {
    public:
        explicit TScratch(const TCardSetConditions& set);

    private:
        friend class TCardSetConditions;
        std::vector<int> m_counts;   // per text index; all 0 between hands
        std::vector<int> m_indexes;  // the members' text indexes for one tag
        std::vector<int> m_numbers;  // group sizes, or a run's values
        std::vector<std::vector<QString>> m_texts; // this thread's copy of the texts
        QStringList m_values;        // for the few hands asked on the texts
    };

    // Adds 1 to counts[i] for each condition the group of cards (indexes
    // from 0) meets, i being the first condition of its name.
    void CountMet(const int* cards, int members, TScratch& scratch, std::vector<int>& counts) const;

private:
    // A rule over one tag's text indexes.
    struct TRule {
        TRule(int tag, const TTagSchema& schema) : Tag(tag), Schema(schema) {}
        // A value as a run reads it.
        struct TRunValue {
            bool Integer = false;
            int Value = 0;
        };
        int Tag;
        TTagSchema Schema;
        std::vector<int> Required;  // groups: their sizes, largest first
        std::vector<int> Group;     // groups: per text, the first text equal to it without case
        std::vector<char> InSet;    // "=" and "+": per text, whether the set holds it
        std::vector<int> Gaps;      // a run's gaps, when all of them are integers
        bool GapsRead = false;
        // A run's tries, per text: as written, then after each substitution.
        std::vector<std::vector<TRunValue>> Tries;
        // Per text: negative in some try. Padded as texts, negative values do
        // not sort as numbers: a hand with one is asked on its texts.
        std::vector<char> ByText;
    };
    static TRule Rule(int tag, const TTagSchema& schema, const std::vector<QString>& texts);
    static bool Meets(const TRule& rule, const int* indexes, int members, TScratch& scratch);
    struct TCondition {
        int FirstOfName = 0;
        std::vector<TRule> Rules;
    };
    int m_tagCount = 0;
    std::vector<int> m_textIndex; // card * m_tagCount + tag
    std::vector<std::vector<QString>> m_texts; // per tag, its distinct texts
    std::vector<TCondition> m_conditions;
};
