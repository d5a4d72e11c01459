// TAGS conditions: the four kinds of rule with their chunk widths and
// substitutions, poker hands among them, the conditions of a deck over a
// group of cards, and the same conditions asked by card index of a set of
// cards prepared once.
#include "deck/DeckRunRegistries.h"
#include "deck/TagConditions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QStringList Values(std::initializer_list<const char*> values)
{
    QStringList list;
    for (const char* value : values)
        list.append(QString::fromUtf8(value));
    return list;
}

TEST(TagConditions, OneRuleOnTheValuesOfAGroup)
{
    struct Case {
        const char* Schema;
        std::initializer_list<const char*> Values;
        bool Met;
    };
    const Case cases[] = {
        // Groups: four of a kind needs a second group; two pairs are no full house.
        {"$aaaab", {"7", "7", "7", "7", "9"}, true},
        {"$aaaab", {"7", "7", "7", "7", "7"}, false},
        {"$aabbc", {"3", "3", "3", "5", "5"}, false},
        {"$aabbc", {"3", "5", "9", "5", "3"}, true},
        {"$aaabb", {"3", "3", "5", "3", "5"}, true},
        {"$AAabb", {"3", "3", "5", "3", "5"}, true},    // chunk letters compare without case
        {"$aab", {"1", "2", "3"}, false},
        // Two "$": chunks of two characters, beyond 26 group names.
        {"$$p1p1p2", {"4", "9", "4"}, true},
        {"$$p1p1p2", {"4", "9", "8"}, false},
        {"$$aaab", {"4", "9", "8"}, true},             // "aa" and "ab": two groups of one
        // Runs: the gaps between the sorted values; the ace high or low
        // through a substitution.
        {"£1111", {"6", "2", "4", "3", "5"}, true},
        {"£1111", {"2", "3", "4", "5", "7"}, false},
        {"£1111!1>14", {"10", "11", "12", "13", "1"}, true},
        {"£1111", {"10", "11", "12", "13", "1"}, false},
        {"£1111!1>14", {"1", "2", "3", "4", "5"}, true},
        {"£1111!x!1>14", {"10", "11", "12", "13", "1"}, true}, // a substitution without ">" is skipped
        {"£1111!1>14", {"1.5", "2", "3", "4", "5"}, false},   // values that are not all integers
        {"££0102", {"7", "8", "10"}, true},
        {"£2", {"3", "5", "6"}, true},                // differences beyond the pattern are not looked at
        {"£11", {"3", "4"}, false},                   // a pattern longer than the differences
        {"£1", {"9", "10"}, true},                    // sorted as padded texts: 09, 10
        // Exactly the set: cards are counted, not distinct values.
        {"==1011121301", {"10", "11", "12", "13", "1"}, true},
        {"==1011121301", {"10", "10", "11", "12", "13"}, true},
        {"==1011121301", {"10", "11", "12", "13"}, false},
        {"==1011121301", {"10", "11", "12", "13", "1", "1"}, false},
        {"=1x2", {"1", "2"}, true},                    // chunks that are no integer are dropped
        {"==0701", {"7", "1"}, true},                  // integer texts without leading zeros
        // At least the set.
        {"++0102", {"1", "2", "3"}, true},
        {"++0102", {"1", "3"}, false},
        {"+5", {"5", "5"}, true},
        // Empty groups and schemas without a prefix.
        {"$", {}, true},
        {"$a", {}, false},
        {"=1", {}, false},
        {"+1", {}, false},
        {"=x", {}, true},
        {"aabb", {"1", "1", "2", "2"}, false},
        {"", {"1"}, false},
        // The first prefix in the order $ £ = + decides, whatever the order written.
        {"=$aa", {"4", "4"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetsTagSchema(QString::fromUtf8(c.Schema), Values(c.Values)), c.Met) << c.Schema;
}

// A deck's tags and conditions as TAG and TAGS leave them.
struct TTags : TDeckBuildRegistries {
    void Set(std::initializer_list<std::pair<int, double>> values, const char* tag)
    {
        for (const auto& [card, value] : values)
            SetCardTag(card, QString::fromLatin1(tag), value);
    }
};

TEST(TagConditions, ConditionsOfTheDeckOverAGroupOfCards)
{
    struct Case {
        const char* Name;
        std::initializer_list<const char*> Cards;
        std::initializer_list<const char*> Met;
    };
    TTags deck;
    // A royal straight in one suit on cards 1-5, a full house of values on 6-10.
    deck.Set({{1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 1}}, "value");
    deck.Set({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}, "seed");
    deck.Set({{6, 3}, {7, 3}, {8, 3}, {9, 5}, {10, 5}}, "value");
    deck.Set({{6, 1}, {7, 2}, {8, 3}, {9, 4}, {10, 1}}, "seed");
    // Rule 1 pairs VALUE with the straight, rule 2 SEED with the flush.
    deck.AddTagsCondition(QStringLiteral("seed|value"), QStringLiteral("$aaaaa|==1011121301"), QStringLiteral("royal"));
    deck.AddTagsCondition(QStringLiteral("value"), QStringLiteral("$aaabb"), QStringLiteral("full house"));
    // Two schemas on one tag; one schema on two tags.
    deck.AddTagsCondition(QStringLiteral("value"), QStringLiteral("£1111!1>14|++10"), QStringLiteral("straight to 10"));
    deck.AddTagsCondition(QStringLiteral("value|seed"), QStringLiteral("$a"), QStringLiteral("any"));
    // A second condition of a name already used counts under the first.
    deck.AddTagsCondition(QStringLiteral("seed"), QStringLiteral("$aaaaa"), QStringLiteral("flush"));
    deck.AddTagsCondition(QStringLiteral("value"), QStringLiteral("$aaabb"), QStringLiteral("FLUSH"));
    // Without a name the schema names the condition.
    deck.AddTagsCondition(QStringLiteral("missing"), QStringLiteral("$aaaaa"), QStringLiteral("$aaaaa"));
    const Case cases[] = {
        {"royal flush", {"1", "2", "3", "4", "5"}, {"royal", "straight to 10", "any", "flush", "$aaaaa"}},
        {"full house", {"6", "7", "8", "9", "10"}, {"full house", "any", "flush", "$aaaaa"}},
        // Items that are no card number are skipped; card 99 has no values: 0.
        {"skipped", {"x", "1", "2", "3", "4", "5", ""}, {"royal", "straight to 10", "any", "flush", "$aaaaa"}},
        {"zeros", {"99", "98", "97", "96", "95"}, {"any", "flush", "$aaaaa"}},
        {"empty group", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deck.EvalTagConditions(Values(c.Cards)), Values(c.Met)) << c.Name;
    }
}

TEST(TagConditions, ReadersOfTheStore)
{
    TTags deck;
    deck.Set({{3, 1}}, "Speed");
    deck.Set({{1, 2}}, "armour");
    deck.AddTagsCondition(QStringLiteral("speed|Armour"), QStringLiteral("$a"), QStringLiteral("fast"));
    EXPECT_EQ(deck.TagCount(), 2);
    EXPECT_EQ(deck.TagName(0), "ARMOUR");
    EXPECT_EQ(deck.TagName(1), "SPEED");
    EXPECT_EQ(deck.TagName(2), "");
    EXPECT_EQ(deck.TagName(-1), "");
    EXPECT_EQ(deck.TagsConditionCount(), 1);
    EXPECT_EQ(deck.TagsConditionPart(0, 1), "SPEED|ARMOUR");
    EXPECT_EQ(deck.TagsConditionPart(0, 2), "$a");
    EXPECT_EQ(deck.TagsConditionPart(0, 3), "fast");
    EXPECT_EQ(deck.TagsConditionPart(0, 4), "");
    EXPECT_EQ(deck.TagsConditionPart(1, 1), "");
    EXPECT_EQ(TagValueText(1.0), "1");
    EXPECT_EQ(TagValueText(2.5), "2.5");
}

TEST(TagConditions, ACardSetAnswersAsTheValueTexts)
{
    // Cards 0-8 are -3 .. 5, 9-12 are 10 .. 13, then texts no run reads,
    // two that differ only in case, and repeated values.
    const QStringList tTexts = Values({"-3", "-2", "-1", "0", "1", "2", "3", "4", "5", "10", "11", "12", "13",
                                       "1.5", "x", "X", "9", "1", "3"});
    const QStringList uTexts = Values({"1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1",
                                       "2", "1", "2", "1", "2", "1"});
    const int cards = int(tTexts.size());
    struct Case {
        const char* Tags;
        const char* Schema;
        bool Both; // random hands meet it and miss it
    };
    const Case cases[] = {
        {"t", "$aa", true},
        {"t", "$aaab", true},
        {"t", "$aabbc", true},
        {"t", "$$aaab", true},
        {"t", "$aaa", true},
        {"t", "$", false},
        {"t", "£11", true},
        {"t", "£1111", true},
        {"t", "£1111!1>14", true},
        {"t", "£1111!x!1>14", true},
        {"t", "£11!1.5>6!X>7", true},
        {"t", "£11!5>-4", true},   // a substitution that gives a negative value
        {"t", "£1!-1>20", true},
        {"t", "££0102", true},
        {"t", "£2", true},
        {"t", "£", true},          // all values integers
        {"t", "£1x", false},       // a gap that is no integer: never
        {"t", "==1011121301", true},
        {"t", "=1x2", true},
        {"t", "++0102", true},
        {"t", "+5", true},
        {"t", "=x", false},        // no integer chunk: always
        {"t", "", false},
        {"t", "=$aa", true},
        {"u|t", "$aaa|£11", true},
        {"t|u", "$a", true},
        {"u", "$aaa", true},
        {"missing", "+0", true},   // a tag the cards lack: the callback's text
    };
    TTags deck;
    for (const Case& c : cases)
        deck.AddTagsCondition(QString::fromUtf8(c.Tags), QString::fromUtf8(c.Schema),
                              QString::fromUtf8(c.Tags) + QLatin1Char(' ') + QString::fromUtf8(c.Schema));
    deck.AddTagsCondition(QStringLiteral("t"), QStringLiteral("$aa"), QStringLiteral("T $AA")); // counts under "t $aa"
    const TTagConditions conditions(deck.TagsConditions);
    const auto text = [&](int card, int tag) {
        const QString& name = conditions.Tags()[tag];
        return name == "T" ? tTexts[card] : name == "U" ? uTexts[card] : QStringLiteral("0");
    };
    const TCardSetConditions set(conditions, cards, text);
    TCardSetConditions::TScratch scratch(set);

    std::mt19937 random(7);
    std::vector<bool> met(size_t(conditions.Count()), false);
    std::vector<bool> missed(met.size(), false);
    for (int h = 0; h < 4000; ++h) {
        // Random cards (a card may come twice), or a stretch of the ordered
        // values, shuffled, so that runs are met too.
        const int members = int(random() % 8);
        std::vector<int> hand;
        if (h % 2 == 0) {
            for (int m = 0; m < members; ++m)
                hand.push_back(int(random() % unsigned(cards)));
        } else {
            const int start = int(random() % 13);
            for (int m = 0; m < members && start + m < 13; ++m)
                hand.push_back(start + m);
            std::shuffle(hand.begin(), hand.end(), random);
        }
        std::vector<int> byText(met.size(), 0);
        conditions.CountMet(int(hand.size()), [&](int member, int tag) { return text(hand[size_t(member)], tag); },
                            byText);
        std::vector<int> byIndex(met.size(), 0);
        set.CountMet(hand.data(), int(hand.size()), scratch, byIndex);
        QStringList shown;
        for (const int card : hand)
            shown.append(tTexts[card]);
        ASSERT_EQ(byIndex, byText) << shown.join(QLatin1Char(' ')).toStdString();
        for (size_t c = 0; c < met.size(); ++c) {
            met[c] = met[c] || byText[c] > 0;
            missed[c] = missed[c] || byText[c] == 0;
        }
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        if (cases[c].Both) {
            EXPECT_TRUE(met[c]) << cases[c].Schema;
            EXPECT_TRUE(missed[c]) << cases[c].Schema;
        }
    }
}

} // namespace
