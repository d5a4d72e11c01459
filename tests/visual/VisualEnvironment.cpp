// Every visual test runs against its own empty program folder, so no
// settings file of the machine changes what a deck reads.
#include "support/ProgramFolderScope.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

} // namespace
