// Every deck test runs against its own empty program folder, so no settings
// file of the machine changes what a new deck reads.
#include "support/ProgramFolderScope.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

} // namespace
