#include "shell/THeadlessHost.h"
#include "shell/THost.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(THeadlessHost, AnswersWithTheDefaultThatLosesNothing)
{
    THeadlessHost host(nullptr);
    EXPECT_FALSE(host.AskYesNo("Overwrite <a.png>?", false));
    EXPECT_TRUE(host.AskYesNo("Keep going?", true));
    QString value = "unchanged";
    // False means the input was cancelled, and the caller's variable must then keep its old text.
    EXPECT_FALSE(host.InputQuery("Input", "Name:", value));
    EXPECT_EQ(value, QStringLiteral("unchanged"));
    EXPECT_EQ(host.Questions(), QStringList({"Overwrite <a.png>?", "Keep going?", "Input: Name:"}));
}

TEST(THeadlessHost, WritesLogLinesAndMessagesToItsStream)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        // The inner block ends the host before the stream is read. The test goes on to rewind and
        // close the stream, so the host must not close it.
        THeadlessHost host(stream);
        host.AppendLogLine("Deck valid");
        host.ShowMessage("Zip file saved as <d.zip>");
        // Status texts are not written to the stream, as the expected bytes below show.
        host.ShowStatus("Validating...", "");
        EXPECT_EQ(host.Messages(), QStringList({"Zip file saved as <d.zip>"}));
    }
    std::rewind(stream);
    char buffer[256] = {};
    const size_t size = std::fread(buffer, 1, sizeof buffer - 1, stream);
    std::fclose(stream);
    EXPECT_EQ(QByteArray(buffer, int(size)), QByteArray("Deck valid\nZip file saved as <d.zip>\n"));
}

TEST(THeadlessHost, KeepsNothingWhenAskedNotTo)
{
    // The second argument turns off the record of lines and questions.
    THeadlessHost host(nullptr, false);
    host.AppendLogLine("line");
    host.AskYesNo("question", false);
    EXPECT_TRUE(host.LogLines().isEmpty());
    EXPECT_TRUE(host.Questions().isEmpty());
}

// A tool window as a later subsystem would declare it, with its stand-in.
class TSectionsView : public THostWindow {
public:
    virtual void AddSection(const QString& name) = 0;
    virtual int Count() const = 0;
    static std::unique_ptr<TSectionsView> Headless();
};

class TKeptSections : public TSectionsView {
public:
    void AddSection(const QString& name) override { names.append(name); }
    int Count() const override { return int(names.size()); }
    QStringList names;
};

std::unique_ptr<TSectionsView> TSectionsView::Headless()
{
    return std::make_unique<TKeptSections>();
}

class TCountingSections : public TSectionsView {
public:
    void AddSection(const QString&) override { ++count; }
    int Count() const override { return 100 + count; }
    int count = 0;
};

TEST(THost, ToolWindowsHaveAHeadlessStandInUntilOneIsInstalled)
{
    THeadlessHost host(nullptr);
    TSectionsView& view = host.Window<TSectionsView>();
    view.AddSection("intro");
    EXPECT_EQ(&host.Window<TSectionsView>(), &view);
    EXPECT_EQ(host.Window<TSectionsView>().Count(), 1);

    host.InstallWindow<TSectionsView>(std::make_unique<TCountingSections>());
    host.Window<TSectionsView>().AddSection("x");
    EXPECT_EQ(host.Window<TSectionsView>().Count(), 101);
}

TEST(THost, CurrentHostIsHeadlessUntilTheProgramSetsOne)
{
    THost& fallback = CurrentHost();
    EXPECT_FALSE(fallback.AskYesNo("Download?", false));
    THeadlessHost mine(nullptr);
    SetCurrentHost(&mine);
    EXPECT_EQ(&CurrentHost(), &mine);
    // Needed before mine is destroyed. The address check after it shows that the same fallback
    // object returns, not a new one.
    SetCurrentHost(nullptr);
    EXPECT_EQ(&CurrentHost(), &fallback);
}

} // namespace
