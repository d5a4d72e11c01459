// Every deck test runs against its own empty program folder, so no settings
// file of the machine changes what a new deck reads.
#include "support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DeckEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_folder = std::make_unique<ProgramFolderScope>(); }
    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<ProgramFolderScope> m_folder;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new DeckEnvironment);

} // namespace
