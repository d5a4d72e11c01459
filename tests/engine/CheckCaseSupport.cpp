/*
 * Runs each case's script through validation and compares the whole log.
 */
#include "engine/CheckCaseSupport.h"

TEST_P(DirectiveCheckCases, LogsItsMessagesInOrder)
{
    const TCheckCase& c = GetParam();
    EXPECT_EQ(Validate(QString::fromUtf8(c.Script)), Lines(c.Log)) << c.Directive;
}
