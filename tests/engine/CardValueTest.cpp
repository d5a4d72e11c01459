// A parameter's value for a card: every directive family reaches it through
// the card context, in its own order of pick and braces, and a line's
// sequences are picked from what was prepared once per build.
#include "engine/BuildSupport.h"

#include "engine/TCardContext.h"
#include "engine/TWorkLine.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <limits>
#include <vector>

namespace {

// The parameter's value as each family worked it out before it went
// through the one function: picked with the whole text split per card.
QString FamilyRoad(TCardRun& run, TValueOrder order, const QString& range, const QString& raw, int card)
{
    const bool base = run.UsesBaseRange(0);
    const auto pick = [&](const QString& text) { return PickSeqValue(range, text, card, base); };
    switch (order) {
    case TValueOrder::WholeBracesThenPick:
        return pick(IsBraced(raw) ? run.ExpandBraces(raw, false) : raw);
    case TValueOrder::BracesThenPick:
        return pick(HasBraces(raw) ? run.ExpandBraces(raw, false) : raw);
    case TValueOrder::PickThenBraces:
        break;
    }
    const QString value = pick(raw);
    return HasBraces(value) ? run.ExpandBraces(value, false) : value;
}

const char* OrderName(TValueOrder order)
{
    switch (order) {
    case TValueOrder::WholeBracesThenPick: return "whole braces, then pick";
    case TValueOrder::BracesThenPick: return "braces, then pick";
    case TValueOrder::PickThenBraces: break;
    }
    return "pick, then braces";
}

class CardValue : public BuildRun {
protected:
    // Validates and builds the whole deck of that many cards; the sequence
    // values split meanwhile.
    qint64 ValuesSplitByBuild(const QString& script, int cards)
    {
        EXPECT_TRUE(Validate(script));
        const qint64 before = SequenceValuesSplit();
        engine.Build(deck, WholeDeck());
        EXPECT_TRUE(deck.Run.BuildComplete);
        EXPECT_EQ(engine.LastBuild().BuiltCards, cards);
        return SequenceValuesSplit() - before;
    }
};

TEST_F(CardValue, EveryFamilyGetsItsValueThroughTheOneFunction)
{
    ASSERT_TRUE(Validate(S("CARDS=8\n[N]=5\n[S]=p|q|r\n")));
    const QString seg = QString(kSegmentStart) + S("x|y") + QString(kSegmentEnd);
    const struct {
        const char* range;
        QString value;
        TValueOrder order;
        std::vector<const char*> cards; // the values of cards 1, 2, 3, ...
    } cases[] = {
        // A sequence, whatever the order.
        {"1-8", S("a|b|c"), TValueOrder::PickThenBraces, {"a", "b", "c", "a"}},
        {"1-8", S("a|b|c"), TValueOrder::BracesThenPick, {"a", "b", "c", "a"}},
        {"1-8", S("a|b|c"), TValueOrder::WholeBracesThenPick, {"a", "b", "c", "a"}},
        // A label's sequence written in as a segment, with text around it.
        {"1-8", S("n") + seg + S("!"), TValueOrder::PickThenBraces, {"nx!", "ny!", "nx!"}},
        {"1-8", seg + S("|z"), TValueOrder::BracesThenPick, {"x", "z", "x"}},
        // Braces alone.
        {"1-8", S("{N}"), TValueOrder::PickThenBraces, {"5", "5"}},
        {"1-8", S("{N+1}"), TValueOrder::WholeBracesThenPick, {"6", "6"}},
        // Braces that give a sequence: picked only where the braces come first.
        {"1-8", S("{S}"), TValueOrder::PickThenBraces, {"p|q|r", "p|q|r"}},
        {"1-8", S("{S}"), TValueOrder::BracesThenPick, {"p", "q", "r", "p"}},
        {"1-8", S("{S}"), TValueOrder::WholeBracesThenPick, {"p", "q", "r"}},
        // Both: a sequence holding braces.
        {"1-8", S("1|{N}"), TValueOrder::PickThenBraces, {"1", "5", "1"}},
        {"1-8", S("1|{N}"), TValueOrder::BracesThenPick, {"1", "5", "1"}},
        {"1-8", S("1|{N}"), TValueOrder::WholeBracesThenPick, {"1", "{N}", "1"}}, // not wholly braced
        // Ranges: the card's place among the range's cards.
        {"2-3", S("a|b|c"), TValueOrder::PickThenBraces, {"", "a", "b", ""}},
        {"3-4", S("a|b"), TValueOrder::BracesThenPick, {"", "", "a", "b"}},
        {"1-8", S("plain"), TValueOrder::PickThenBraces, {"plain", "plain"}},
    };
    for (const auto& c : cases) {
        const QString params = S(c.range) + u',' + c.value;
        const TWorkLine line = PrepareWorkLine(deck, S("TEXT=") + params);
        ASSERT_TRUE(line.SplitReady) << c.range;
        for (const bool prepared : {true, false}) {
            TDirectiveCall call;
            call.Id = Cmd::TEXT;
            call.Params = params;
            call.Line = prepared ? &line : nullptr;
            call.ParamsPrepared = prepared;
            for (size_t k = 0; k < c.cards.size(); ++k) {
                const int card = int(k) + 1;
                TCardSurface surface;
                TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, card);
                SCOPED_TRACE(Str(params) + " " + OrderName(c.order) + (prepared ? " prepared" : " as written")
                             + " card " + std::to_string(card));
                const QString value = context.Value(call, 2, c.order);
                // The plain sequences and ranges say their values; every
                // case gives what the family's own road gave.
                if (!HasBraces(c.value) && !c.value.contains(kSegmentStart) && S(c.range) == S("1-8")) {
                    EXPECT_EQ(value, S(c.cards[k]));
                }
                EXPECT_EQ(value, FamilyRoad(deck.Run, c.order, S(c.range), context.Param(call, 2), card));
            }
        }
    }
}

// The label's items are split once for the build, not once per card: the
// cost of a card does not grow with the sequence (a linked column's label
// is such a sequence), in a text and in an HTML text.
TEST_F(CardValue, ALongLabelIsPickedWithoutSplittingItPerCard)
{
    const struct {
        int Cards;
        const char* Line;
        bool Colours; // the label's values are colours, not names
    } cases[] = {
        {5400, "TEXT=1-%1,[names],0,0,0.3,0.3", false},
        {1500, "HTMLTEXT=1-%1,\"[names]\",0,0,0.3,0.3", false},
        // A parameter the line does not prepare: each card picks from the
        // label's text.
        {1500, "HTMLTEXT=1-%1,\"x\",0,0,0.3,0.3,[names]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        QStringList items;
        for (int i = 1; i <= c.Cards; ++i)
            items << (c.Colours ? S("#%1").arg(i, 6, 16, QLatin1Char('0')) : S("n%1").arg(i));
        const QString script = S("CARDS=%1\nCARDSIZE=0.3,0.3\nDPI=20\nBORDER=NONE\n[names]=").arg(c.Cards)
            + items.join(u'|') + u'\n' + S(c.Line).arg(c.Cards) + u'\n';
        // Once for the prepared line, a few values per card at most.
        EXPECT_LT(ValuesSplitByBuild(script, c.Cards), qint64(c.Cards) + 4 * c.Cards);
    }
}

// Prepared picks are the build's own: a second build of the same
// validation gives the same cards.
TEST_F(CardValue, TwoBuildsOfOneValidationGiveTheSameLabelCards)
{
    Build(S("CARDS=6\nCARDSIZE=1,1\nDPI=30\nBORDER=NONE\n[C]=#FF0000|#00FF00|#0000FF\n"
            "[W]=0.2|0.5|1\nRECTANGLE=1-6,0,0,[W],1,[C]\n"));
    ASSERT_TRUE(deck.Run.BuildComplete);
    std::vector<QImage> first;
    for (int k = 1; k <= 6; ++k)
        first.push_back(Card(k));
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(first[0], first[3]);
    engine.Build(deck, WholeDeck());
    ASSERT_TRUE(deck.Run.BuildComplete);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Card(k), first[size_t(k) - 1]) << k;
}

} // namespace

namespace {

// A ";" line's parameters for a card as its whole text gave them: each item
// replaced by its value, ";" turned into ",", the text split again.
QStringList SemicolonRoad(TCardRun& run, const QString& params, int card, bool base, bool& inRange)
{
    TStringListD items;
    items.SetCommaText(params);
    const QString range = run.ResolveRange(items[0]);
    inRange = CardInRange(range, card, std::numeric_limits<int>::max());
    QString resolved = items[0];
    for (int i = 1; i < items.Count(); ++i)
        resolved += u',' + ReplaceOutsideQuotes(PickSeqValue(range, items[i], card, base), u';', u',');
    TStringListD split;
    split.SetCommaText(resolved);
    return split.ToStringList();
}

TEST_F(CardValue, ASemicolonLineGivesItsCardsTheParametersItsWholeTextGave)
{
    ASSERT_TRUE(Validate(S("CARDS=8\n")));
    const QString s1 = QString(kSegmentStart);
    const QString s2 = QString(kSegmentEnd);
    const QString cases[] = {
        S("1-4,0;0;1;1|1;1;2;2,#FF0000"),
        S("1-4, 1;2 | 3;4 ,x"),
        S("\"2-3\",a;b|c;d|e;f"),
        S("\"1,3\",a;b|c"),            // a range holding a comma splits in two
        S("1-4,\"q,r\",x;y|z"),         // a quoted item with a comma splits in two
        S("1-4,a;;b|c;,d"),             // empty values
        S("1-4,;"),
        S(",a;b|c;d"),                  // no range: the card number places
        s1 + S("0;1|2;3") + s2 + S(",t;u"),
        S("1-4,") + s1 + S("p;q|r;s") + s2 + S(",t"),
        S("1-4,a") + s1 + S("x|y") + s2 + S(";b"),
        S("1-4, ;x|y; "),               // leading and trailing blanks
        S("1-4,\"\"\"a\"\";b\"|c;d,e"), // values holding quotes
        S("1-4,a\"b;c|d,e\"f;g"),
        S("1-4,x;\"m|n\",o"),
        S("1-4,only;one"),
        S("1-4,x;y|z") + s2 + S(",w"),  // unpaired segment marks
        S("1-4,") + s1 + S("a;b|c,d"),
    };
    for (const QString& params : cases) {
        const TWorkLine line = PrepareWorkLine(deck, S("POLYGON=") + params);
        ASSERT_TRUE(line.SemicolonReady) << Str(params);
        ASSERT_FALSE(line.SplitReady) << Str(params);
        for (const bool base : {false, true}) {
            for (int card = 1; card <= 6; ++card) {
                bool inRange = false;
                const QStringList expected = SemicolonRoad(deck.Run, params, card, base, inRange);
                if (!inRange)
                    continue;
                TStringListD got;
                SemicolonParams(line, SequencePosition(deck.Run.ResolveRange(line.Range), card, base), got);
                EXPECT_EQ(got.ToStringList(), expected) << Str(params) << " card " << card << " base " << base;
            }
        }
    }
}

// The coordinate groups of a label's 1,500 items, written in as one ";"
// sequence, are split once for the build: each card indexes into them.
TEST_F(CardValue, ASemicolonLineIsNotSplitAgainForEachCard)
{
    constexpr int kCards = 1500;
    QStringList groups;
    for (int i = 1; i <= kCards; ++i)
        groups << (i % 2 ? S("0,0,0.1,0.3") : S("0.2,0,0.1,0.3"));
    const QString script = S("CARDS=%1\nCARDSIZE=0.3,0.3\nDPI=100\nBORDER=NONE\n[R]=").arg(kCards)
        + groups.join(u'|') + S("\nRECTANGLE=1-%1,[R],#FF0000\n").arg(kCards);
    EXPECT_LT(ValuesSplitByBuild(script, kCards), qint64(4) * kCards);
    // Odd cards have the rectangle on the left, even ones on the right.
    for (const int card : {1, 2, 3, kCards}) {
        const bool left = card % 2 == 1;
        EXPECT_EQ(Pixel(card, 1, 5), left ? 0xFF0000u : 0xFFFFFFu) << card;
        EXPECT_EQ(Pixel(card, 10, 5), left ? 0xFFFFFFu : 0xFF0000u) << card;
    }
}

} // namespace
