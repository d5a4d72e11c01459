// The version comparison and the check of the version file, served by a
// local HTTP server.
#include "platform/IniAccess.h"
#include "shell/VersionCheck.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// CompareVersions must return exactly -1, 0 or 1, since the results are matched with EXPECT_EQ and
// not by sign alone.
TEST(VersionCheck, VersionsCompareNumberByNumber)
{
    // Parts are weighed from the left and the first difference decides: in 1.3 against 1.29.1 the
    // second parts give 3 < 29, so the result is -1 although the text "3" sorts after "29".
    const struct {
        const char* Left;
        const char* Right;
        int Expected;
    } cases[] = {
        {"1.10.0", "1.9.0", 1},     // as numbers, not as texts
        {"1.3", "1.29.1", -1},
        {"1.29.1", "1.29.1", 0},
        {"1.29.1", "1.29.1.0", 0},  // a missing part is 0
        {"1.29", "1.29.1", -1},
        {"01.029.1", "1.29.1", 0},  // leading zeros do not count
        {"1.30.0", "1.29.1", 1},
        {" 1.29.1\r", "1.29.1", 0},
        {"1.29.1b", "1.29.1a", 1},  // the rest of a part as text
        {"1.29.1B", "1.29.1b", 0},
        {"2", "1.99.99", 1},
        {"99999999999999999999.1", "99999999999999999998.9", 1}, // beyond any integer type
        {"", "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareVersions(QLatin1String(c.Left), QLatin1String(c.Right)), c.Expected) << c.Left << " / " << c.Right;
        // Swapping the sides must give the exact negation, so each row also covers the opposite
        // case; rows expecting 0 must be equal both ways.
        EXPECT_EQ(CompareVersions(QLatin1String(c.Right), QLatin1String(c.Left)), -c.Expected) << c.Right << " / " << c.Left;
    }
}

// GoogleTest builds a new fixture for each TEST_F, so no answer set on the server by one test
// reaches the next. The server is declared last and therefore stops before the folder scope ends.
class VersionFileCheck : public ::testing::Test {
protected:
    QString Target() const { return program.FilePath(QStringLiteral("Quillor.ver")); }
    ProgramFolderScope program;
    LocalHttpServer server;
};

TEST_F(VersionFileCheck, FirstLineOfTheFileDecides)
{
    ASSERT_TRUE(server.Running());
    // The captions spell out the running version, 1.29.1, and the kinds are relative to it:
    // 1.29.10 is newer because 10 > 1, while 1.29.0 and 1.3 are older and count as up to date. A
    // new program version means revising this table.
    const struct {
        const char* Body;
        TVersionCheckResult::TKind Kind;
        const char* Caption;
    } cases[] = {
        {"1.30.0\r\nnotes\n", TVersionCheckResult::TKind::Newer, ""},
        {"1.29.10\n", TVersionCheckResult::TKind::Newer, ""},
        {"1.29.1\n", TVersionCheckResult::TKind::UpToDate, "Quillor - Ver. 1.29.1 (this version is up-to-date)"},
        {"1.29.0", TVersionCheckResult::TKind::UpToDate, "Quillor - Ver. 1.29.1 (this version is up-to-date)"},
        {"1.3\n", TVersionCheckResult::TKind::UpToDate, "Quillor - Ver. 1.29.1 (this version is up-to-date)"},
        {"", TVersionCheckResult::TKind::Unreachable, "Quillor - Ver. 1.29.1 (unable to contact website)"},
    };
    // All rounds share one target file, so each download has to replace the body before it; after
    // the empty answer, the "1.3" of the previous round must be gone.
    for (const auto& c : cases) {
        server.Set(QStringLiteral("/Quillor.ver"), {200, QByteArray(c.Body), {}});
        const TVersionCheckResult result = CheckVersion(server.Url(QStringLiteral("/Quillor.ver")), Target());
        EXPECT_EQ(result.Kind, c.Kind) << c.Body;
        EXPECT_EQ(VersionCheckCaption(result), QLatin1String(c.Caption)) << c.Body;
        // The file stays in the program folder.
        EXPECT_EQ(ReadTestFile(Target()), QByteArray(c.Body));
    }
    // The loop ends on the empty body, so a newer version is served again to look at Latest, which
    // must come without the line end because it goes straight into the question.
    const TVersionCheckResult newer = [&] {
        server.Set(QStringLiteral("/Quillor.ver"), {200, "1.30.0\n", {}});
        return CheckVersion(server.Url(QStringLiteral("/Quillor.ver")), Target());
    }();
    EXPECT_EQ(newer.Latest, QStringLiteral("1.30.0"));
    EXPECT_EQ(NewVersionQuestion(newer.Latest),
              QStringLiteral("A new version is available (1.30.0), do you want to go to the site?"));
}

TEST_F(VersionFileCheck, FailuresOnlyReportUnreachable)
{
    ASSERT_TRUE(server.Running());
    // The earlier content differs from the body sent with the 500. If that body were used, it
    // would show up as a changed file or, as 1.99 is above 1.29.1, as Newer.
    ASSERT_TRUE(WriteTestFile(Target(), "1.0\n"));
    // A missing file (404) and a server error: the earlier file stays.
    server.Set(QStringLiteral("/broken"), {500, "1.99\n", {}});
    for (const QString& path : {QStringLiteral("/missing"), QStringLiteral("/broken")}) {
        const TVersionCheckResult result = CheckVersion(server.Url(path), Target());
        EXPECT_EQ(result.Kind, TVersionCheckResult::TKind::Unreachable) << path.toStdString();
        EXPECT_FALSE(result.Error.isEmpty());
        EXPECT_EQ(ReadTestFile(Target()), QByteArray("1.0\n"));
    }
    // Only web addresses are fetched.
    EXPECT_EQ(CheckVersion(QStringLiteral("file:///etc/hostname"), Target()).Kind,
              TVersionCheckResult::TKind::Unreachable);
}

TEST_F(VersionFileCheck, NoAddressNoCheck)
{
    // This has to run before version_url is written below, as it expects no address to be set.
    EXPECT_EQ(VersionFileUrl(), QString());
    EXPECT_EQ(CheckVersion(QString(), Target()).Kind, TVersionCheckResult::TKind::NoCheck);
    EXPECT_FALSE(QFileInfo::exists(Target()));
    EXPECT_EQ(VersionCheckCaption(CheckVersion(QString(), Target())), QString());
    // Only the reading of the setting is tested here, with the blanks around the address trimmed;
    // nothing is fetched from it.
    IniWriteStr(QStringLiteral("main"), QStringLiteral("version_url"), QStringLiteral(" http://127.0.0.1:1/v "));
    EXPECT_EQ(VersionFileUrl(), QStringLiteral("http://127.0.0.1:1/v"));
}

} // namespace
