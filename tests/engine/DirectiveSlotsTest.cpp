// The check rows and the handlers name their parameters by slot; every one
// of them is walked through the slot table of its directive.
#include "engine/THandlerTable.h"
#include "engine/validation/DirectiveChecks.h"
#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"

#include <gtest/gtest.h>

namespace {

std::string NameOf(int id)
{
    return KeywordRow(id).Name.toString().toStdString();
}

TEST(DirectiveSlots, EveryCheckRowNamesAValueOfItsDirective)
{
    int rows = 0;
    for (int id = 1; id <= KeywordCount; ++id) {
        const TDirectiveCheck* entry = DirectiveChecks().Find(id);
        // An id without an entry has no rows to walk, so it is passed over and not counted as a
        // failure.
        if (!entry)
            continue;
        for (const TParamRow& row : entry->Rows) {
            ++rows;
            // A result above 0 is the slot's place among the directive's parameters; anything else
            // fails, and the message names the directive, role and index.
            EXPECT_GT(SlotPosition(id, row.Param), 0)
                << NameOf(id) << " row of " << RoleName(row.Param.Role).toStdString() << " #" << int(row.Param.Index);
            // Only this kind is held to a second slot; for rows of other kinds nothing is asked of
            // Param2.
            if (row.Kind == TParamKind::WarnZeroSize) {
                EXPECT_GT(SlotPosition(id, row.Param2), 0)
                    << NameOf(id) << " size warning of " << RoleName(row.Param2.Role).toStdString();
            }
        }
    }
    // The loops would pass without a single check if the table were empty, so this floor makes a
    // missing registration fail.
    EXPECT_GT(rows, 100);
}

TEST(DirectiveSlots, EverySlotAHandlerReadsIsAValueOfItsDirective)
{
    int reads = 0;
    for (int id = 1; id <= KeywordCount; ++id) {
        for (const TSlot& slot : DirectiveHandlers().ReadsOf(id)) {
            ++reads;
            EXPECT_GT(SlotPosition(id, slot), 0)
                << NameOf(id) << " reads " << RoleName(slot.Role).toStdString() << " #" << int(slot.Index);
        }
    }
    // Guards against an empty walk, as the row count does above.
    EXPECT_GT(reads, 0);
}

} // namespace
