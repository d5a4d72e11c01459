// Every input that once broke a fuzz target, replayed through the same
// target bodies the fuzzers run (under the sanitizers, like every test).
// The inputs live in fixtures/fuzz-regressions/<target name>/, one file each.
#include "fuzz/FuzzTargets.h"

#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

void FailTheTest(const std::string& message)
{
    ADD_FAILURE() << message;
}

QDir RegressionFolder()
{
    return QDir(FixturePath(QStringLiteral("fuzz-regressions")));
}

class FuzzRegressions : public ::testing::TestWithParam<TFuzzTarget> {
protected:
    void SetUp() override { SetFuzzFailureHandler(FailTheTest); }
    void TearDown() override { SetFuzzFailureHandler(nullptr); }
};

TEST_P(FuzzRegressions, EveryStoredInputPasses)
{
    const TFuzzTarget& target = GetParam();
    const QDir folder(RegressionFolder().filePath(QString::fromLatin1(target.Name)));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = ReadTestFile(folder.filePath(name));
        ASSERT_FALSE(bytes.isEmpty());
        target.Body(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<TFuzzTarget>& info) {
                             return std::string(info.param.Name);
                         });

// A folder whose name is no target would never be replayed.
TEST(FuzzRegressionFolders, EachNamesATarget)
{
    const QStringList folders = RegressionFolder().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_FALSE(folders.isEmpty());
    for (const QString& folder : folders) {
        const bool known = std::any_of(std::begin(kFuzzTargets), std::end(kFuzzTargets),
                                       [&](const TFuzzTarget& t) { return folder == QLatin1String(t.Name); });
        EXPECT_TRUE(known) << folder.toStdString();
    }
}

// The rules the bodies check do catch a broken one: a handler sees it.
TEST(FuzzRules, ABrokenRuleReachesTheHandler)
{
    static std::string seen;
    SetFuzzFailureHandler([](const std::string& message) { seen = message; });
    FuzzFailure("x");
    SetFuzzFailureHandler(nullptr);
    EXPECT_EQ(seen, "x");
}

} // namespace
