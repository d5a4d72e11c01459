// The run tests use an empty program folder of their own.
#include "support/ProgramFolderScope.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

} // namespace
