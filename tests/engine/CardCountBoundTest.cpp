// A deck holds at most a million cards: every way a script asks for more
// (CARDS, the largest card a range names, the extra cards of DUPLEX and
// FOLD, a count of copies) is refused on the line that asks for it, and
// the deck keeps a count within the bound, so no build sizes its tables by
// the count asked for.
#include "engine/DeckCheckRun.h"
#include "toolkit/CardRange.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> StdLines(const QStringList& lines)
{
    std::vector<std::string> out;
    for (const QString& line : lines)
        out.push_back(line.toStdString());
    return out;
}

TEST_F(DeckCheckRun, ACardCountBeyondTheBoundIsRefusedOnItsLine)
{
    const struct {
        const char* Script;
        const char* Message;
    } cases[] = {
        {"CARDS=1000001", "1: Too many cards <1000001>, at most 1000000 are allowed"},
        {"UNIT=cm\nCARDS=1000000000", "2: Too many cards <1000000000>, at most 1000000 are allowed"},
        {"RECTANGLE=1-2000000,0,0,1,1,#000000", "1: Too many cards <2000000>, at most 1000000 are allowed"},
        {"CARDS=5\nTEXT=999999-1000001,\"x\",0,0,1,1", "2: Too many cards <1000001>, at most 1000000 are allowed"},
        {"DUPLEX=1-1000000000,1-2", "1: Too many cards <1000000000>, at most 1000000 are allowed"},
        {"CARDS=2\nCOPYCARD=2-3000000,1", "2: Too many cards <3000000>, at most 1000000 are allowed"},
        // The extra cards themselves, and their sum with the ranges.
        {"DUPLEX=1-10,11-20,1000000", "1: Too many cards <10000000>, at most 1000000 are allowed"},
        {"CARDS=3\nDUPLEX=1-600000,600001-1000000", "2: Too many cards <"},
        {"FOLD=1-700000,700001-1000000\nCARDS=2", "1: Too many cards <"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = StdLines(Fresh(QString::fromUtf8(c.Script)));
        EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith(c.Message))) << c.Script;
        EXPECT_THAT(lines, ::testing::Contains("Deck not valid")) << c.Script;
        EXPECT_LE(deck.Script().CardCount, kMaxExpandedCards) << c.Script;
        EXPECT_LE(deck.Script().RangeEnd, kMaxExpandedCards) << c.Script;
    }
}

TEST_F(DeckCheckRun, ACardCountAtTheBoundIsKept)
{
    const struct {
        const char* Script;
        int Cards;
    } cases[] = {
        {"CARDS=1000000", 1000000},
        {"RECTANGLE=1-1000000,0,0,1,1,#000000", 1000000},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = StdLines(Fresh(QString::fromUtf8(c.Script)));
        EXPECT_THAT(lines, ::testing::Not(::testing::Contains("Deck not valid"))) << c.Script;
        EXPECT_EQ(deck.Script().CardCount, c.Cards) << c.Script;
    }
}

} // namespace
