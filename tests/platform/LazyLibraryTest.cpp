#include "platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TZlibVersion = const char*();

const char* LazyLibraryPlaceholder()
{
    return "";
}

TEST(LazyLibrary, ResolvesAFunctionOfALibraryOpenedOnFirstUse)
{
    TLazyLibrary zlib(QStringLiteral("z"), 1);
    TZlibVersion* version = nullptr;
    ASSERT_TRUE(zlib.Resolve("zlibVersion", version));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::strncmp(version(), "1.", 2), 0);
    EXPECT_TRUE(zlib.Error().isEmpty());
}

TEST(LazyLibrary, AMissingFunctionOrLibraryGivesNullAndSaysWhy)
{
    TLazyLibrary zlib(QStringLiteral("z"), 1);
    TZlibVersion* function = &LazyLibraryPlaceholder;
    EXPECT_FALSE(zlib.Resolve("quillorNoSuchFunction", function));
    EXPECT_EQ(function, nullptr);

    TLazyLibrary missing(QStringLiteral("quillor-no-such-library"), 7);
    function = &LazyLibraryPlaceholder;
    EXPECT_FALSE(missing.Resolve("zlibVersion", function));
    EXPECT_EQ(function, nullptr);
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(missing.Error().contains(QStringLiteral("quillor-no-such-library"))) << missing.Error().toStdString();
}

} // namespace
