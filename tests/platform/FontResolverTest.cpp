// Font families through fontconfig: installed families and the office faces
// with metric-compatible stand-ins are known, a family that would only fall
// back to the default font is not. Needs fonts-dejavu-core and
// fonts-liberation2 (scripts/install-deps.sh).
#include "platform/FontResolver.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

struct TFontCase {
    const char* Name;
    bool Known;
    const char* Family; // what it is drawn with; nullptr: not compared
};

const TFontCase kFontCases[] = {
    {"DejaVu Sans", true, "DejaVu Sans"},
    {"dejavu sans", true, "DejaVu Sans"},
    {"  DejaVu Serif ", true, "DejaVu Serif"},
    {"Liberation Mono", true, "Liberation Mono"},
    {"Arial", true, "Liberation Sans"},
    {"arial", true, "Liberation Sans"},
    {"Times New Roman", true, "Liberation Serif"},
    {"Courier New", true, "Liberation Mono"},
    {"NoSuchFontQ", false, nullptr},
    {"DejaVu", false, nullptr}, // a prefix is no family
    {"", false, nullptr},
    {"   ", false, nullptr},
};

class FontResolverCases : public ::testing::TestWithParam<TFontCase> {};

TEST_P(FontResolverCases, KnowsInstalledFamiliesAndTheirStandIns)
{
    const TFontCase& c = GetParam();
    const FontResolver::TResolution answer = FontResolver::Instance().Resolve(QString::fromUtf8(c.Name));
    EXPECT_EQ(answer.Known, c.Known) << c.Name;
    EXPECT_EQ(IsInstalledFont(QString::fromUtf8(c.Name)), c.Known) << c.Name;
    if (c.Family) {
        EXPECT_EQ(answer.Family.toStdString(), c.Family) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FontResolverCases, ::testing::ValuesIn(kFontCases));

TEST(FontResolver, EveryFamilyOfASequenceMustBeKnown)
{
    EXPECT_TRUE(AreInstalledFonts(QStringLiteral("Arial|DejaVu Sans")));
    EXPECT_TRUE(AreInstalledFonts(QStringLiteral("Arial")));
    EXPECT_FALSE(AreInstalledFonts(QStringLiteral("Arial|NoSuchFontQ")));
    EXPECT_FALSE(AreInstalledFonts(QStringLiteral("NoSuchFontQ|Arial")));
}

TEST(FontResolver, AnswersStayTheSameAfterTheCacheIsCleared)
{
    FontResolver& resolver = FontResolver::Instance();
    const FontResolver::TResolution first = resolver.Resolve(QStringLiteral("Arial"));
    resolver.ClearCache();
    const FontResolver::TResolution second = resolver.Resolve(QStringLiteral("ARIAL"));
    EXPECT_EQ(first.Known, second.Known);
    EXPECT_EQ(first.Family, second.Family);
}

// A font the program loads itself (the fonts folder beside it) is known once
// the answers are renewed. The test font is DejaVu Sans under a family name
// of its own, of the same length so the file stays whole.
TEST(FontResolver, FontsTheProgramLoadsAreKnown)
{
    QFile source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray data = source.readAll();
    const QString from = QStringLiteral("DejaVu Sans");
    const QString to = QStringLiteral("QuillorTstF");
    data.replace(from.toLatin1(), to.toLatin1());
    auto utf16 = [](const QString& text) {
        QByteArray bytes;
        for (QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return bytes;
    };
    data.replace(utf16(from), utf16(to));
    QTemporaryDir folder;
    QFile font(folder.filePath(QStringLiteral("quillor-test.ttf")));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.write(data);
    font.close();

    EXPECT_FALSE(IsInstalledFont(to));
    const int id = QFontDatabase::addApplicationFont(font.fileName());
    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(to));
    FontResolver::Instance().ClearCache();
    EXPECT_TRUE(IsInstalledFont(to));
    EXPECT_EQ(FontResolver::Instance().Resolve(QStringLiteral("quillortstf")).Family, to);
    QFontDatabase::removeApplicationFont(id);
    FontResolver::Instance().ClearCache();
}

// Build threads validate their own decks at the same time.
TEST(FontResolver, ThreadsShareTheResolver)
{
    FontResolver::Instance().ClearCache();
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&wrong] {
            for (int i = 0; i < 200; ++i) {
                if (!IsInstalledFont(QStringLiteral("Arial")) || IsInstalledFont(QStringLiteral("NoSuchFontQ")))
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
