// The kept headless browser: a page measured and photographed, the same
// browser serving several renders, a browser that never answers ended at
// the time limit, and no browser process left behind.
#include "platform/ChromiumBrowser.h"
#include "platform/OutsideProgram.h"
#include "support/TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Returns the path, or an empty string when the file can't be opened. The QFile is closed as it
// leaves scope, so the text is on disk before a caller hands the path to a browser.
QString WriteChromiumFixture(const QTemporaryDir& folder, const QString& name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

// A process list entry of a chromium started from this test program.
int ChromiumChildren()
{
    // Only direct children count: a process started by the browser itself has another parent. An
    // ended child that nobody has waited for still has its entry, so zero also means the browser
    // was reaped.
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // Directories that are no process have no such file, and a process may end between the
        // listing and this open.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // The name in parentheses may hold spaces or parentheses itself, so the split starts after
        // the last one. From "812 (chromium) S 640 1" it leaves "S", "640", "1", which puts the
        // parent's id at index 1.
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        // Without the closing parenthesis this also matches longer names that begin with chromium.
        if (line.contains(QStringLiteral("(chromium")) && fields.size() > 1 && fields[1] == self)
            ++count;
    }
    return count;
}

} // namespace

TEST(ChromiumBrowser, MeasuresAndPhotographsALocalPage)
{
    if (ChromePath().isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    QTemporaryDir folder;
    const QString file = WriteChromiumFixture(
        folder, QStringLiteral("page.html"),
        "<body style=\"margin:0\" bgcolor=\"#FFFFFF\"><div style=\"width:40px;height:300px;background:#FF0000\">"
        "</div></body>");
    TChromiumBrowser browser;
    TBrowserPage page;
    page.File = file;
    page.CssWidth = 100;
    page.CssHeight = 50;
    // Two device pixels per CSS pixel: the 100 x 50 window gives a 200 x 100 picture, while the
    // content is still measured in CSS pixels, with its full height of 300.
    page.DeviceScale = 2;
    const TBrowserResult first = browser.Render(page);
    ASSERT_TRUE(first.Ok) << Str(first.Error);
    EXPECT_EQ(first.ContentWidth, 100);
    EXPECT_EQ(first.ContentHeight, 300);
    ASSERT_EQ(first.Screenshot.size(), QSize(200, 100));
    // The 40 CSS pixels of red end at device pixel 80, so x = 10 lies inside the block and x = 150
    // on the white page.
    EXPECT_EQ(first.Screenshot.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(first.Screenshot.pixelColor(150, 10), QColor(255, 255, 255));

    // The same browser serves the next render, on a page of its own too.
    page.NewPage = true;
    page.Paint = false;
    const TBrowserResult second = browser.Render(page);
    ASSERT_TRUE(second.Ok) << Str(second.Error);
    EXPECT_EQ(second.ContentHeight, 300);
    EXPECT_TRUE(second.Screenshot.isNull());
    EXPECT_EQ(browser.Starts(), 1);
    // The browser outlives a render, so it has to be stopped before its processes are counted.
    browser.Stop();
    EXPECT_EQ(ChromiumChildren(), 0);
}

TEST(ChromiumBrowser, ABrowserThatNeverAnswersIsEndedAtTheTimeLimit)
{
    QTemporaryDir folder;
    // With exec the sleep takes over the shell's process, so ending that one process leaves no
    // sleep behind.
    const QString fake = WriteChromiumFixture(folder, QStringLiteral("silent-browser"), "#!/bin/sh\nexec sleep 30\n");
    // The fixture is written without the execute permission; lacking it, the start would fail and
    // the time limit would never be reached.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TChromiumBrowser browser(fake, 500);
    TBrowserPage page;
    page.File = fake;
    const auto began = std::chrono::steady_clock::now();
    const TBrowserResult result = browser.Render(page);
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(Str(result.Error), "The browser did not answer within 500 ms and was ended");
    EXPECT_FALSE(browser.Running());
    // The bound lies between the limit of 0.5 s and the sleep of 30 s, with room for a slow
    // machine.
    EXPECT_LT(took, std::chrono::seconds(10)); // ended, not waited out
    EXPECT_EQ(TChromiumBrowser::LiveCount(), 0);
}

TEST(ChromiumBrowser, AMissingBrowserIsReportedByItsPackage)
{
    TChromiumBrowser browser(QStringLiteral("/nonexistent/chromium"));
    const TBrowserResult result = browser.Render(TBrowserPage());
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(Str(result.Error), "The program </nonexistent/chromium> was not found (Debian package chromium)");
}

// The settings' template (chrome_cmd) serves every shot that brings none:
// a window size of its own gives a picture of that size; an empty setting
// gives the default template back.
TEST(ChromiumBrowser, ShotsWithoutATemplateUseTheSettingsTemplate)
{
    if (ChromePath().isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    QTemporaryDir folder;
    TChromiumShot shot;
    shot.HtmlFile = WriteChromiumFixture(folder, QStringLiteral("page.html"),
                                         ChromiumNoScriptPolicy().toUtf8() + "<body bgcolor=\"#00FF00\"></body>");
    shot.Screenshot = folder.filePath(QStringLiteral("shot.png"));
    shot.CssWidth = 120;
    shot.CssHeight = 300;
    // The window size is written out here, so the picture must come out as 64 x 256 and not as the
    // shot's 120 x 300.
    SetChromiumCommand(QStringLiteral("\"#CHROME#\" --headless --disable-gpu --hide-scrollbars "
                                      "--screenshot=\"#RESULT#\" --window-size=64,256 \"#HTML#\""));
    QString error;
    const bool ran = ChromiumScreenshot(shot, error);
    // Reset ahead of the assertions: a failed ASSERT leaves the test at once and would leave this
    // template set for later tests.
    SetChromiumCommand(QString());
    ASSERT_TRUE(ran) << Str(error);
    EXPECT_EQ(QImage(shot.Screenshot).size(), QSize(64, 256));

    // With the first picture gone, the width read below can only come from the second run.
    ASSERT_TRUE(QFile::remove(shot.Screenshot));
    ASSERT_TRUE(ChromiumScreenshot(shot, error)) << Str(error);
    EXPECT_EQ(QImage(shot.Screenshot).width(), 120);
}
