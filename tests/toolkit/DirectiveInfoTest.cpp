/*
 * Checks that the directive table agrees with the keyword catalogue and sorts directives into the
 * right build kinds. Ids start at 1 and serve as the key to both tables, so a row inserted in only
 * one of them shows up as a wrong count, id or name.
 */
#include "toolkit/CatalogueTables.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectiveInfo, EveryRowNamesItsCatalogueDirective)
{
    // The counts must agree before the loop uses one limit for both tables, so a mismatch ends the
    // test here.
    ASSERT_EQ(DirectiveCount(), KeywordCount);
    for (int id = 1; id <= KeywordCount; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(DirectiveInfo(id).Id, id);
        EXPECT_EQ(QString::fromLatin1(DirectiveInfo(id).Name), KeywordRow(id).Name.toString());
    }
}

// Lookups just below and just above the valid ids return a row with id 0 or kind None, so callers
// can look up an unknown id without a range check.
TEST(DirectiveInfo, IdsOutsideTheTableGiveAnEmptyRow)
{
    EXPECT_EQ(DirectiveInfo(0).Id, 0);
    EXPECT_EQ(DirectiveInfo(KeywordCount + 1).Kind, TBuildKind::None);
}

TEST(DirectiveInfo, BuildKindsOfTheLineProcessor)
{
    for (int id : {Cmd::IF, Cmd::ELSE, Cmd::ELSEIF, Cmd::ENDIF, Cmd::SELECT, Cmd::CASE, Cmd::CASEELSE,
                   Cmd::ENDSELECT, Cmd::FOR, Cmd::NEXT})
        EXPECT_EQ(DirectiveInfo(id).Kind, TBuildKind::Flow) << DirectiveInfo(id).Name;
    for (int id : {Cmd::COPYCARD, Cmd::DUPLEX, Cmd::FOLD})
        EXPECT_EQ(DirectiveInfo(id).Kind, TBuildKind::Copy) << DirectiveInfo(id).Name;
    // TEXT and FONT share the kind Surface; only ResultCounts separates them.
    EXPECT_EQ(DirectiveInfo(Cmd::TEXT).Kind, TBuildKind::Surface);
    EXPECT_TRUE(DirectiveInfo(Cmd::TEXT).ResultCounts);
    EXPECT_EQ(DirectiveInfo(Cmd::FONT).Kind, TBuildKind::Surface);
    EXPECT_FALSE(DirectiveInfo(Cmd::FONT).ResultCounts);
    EXPECT_EQ(DirectiveInfo(Cmd::COUNTER).Kind, TBuildKind::Deck);
    EXPECT_EQ(DirectiveInfo(Cmd::CARDS).Kind, TBuildKind::None);
    EXPECT_EQ(DirectiveInfo(Cmd::ZOOM).Kind, TBuildKind::None);
}

} // namespace
