/*
 * Checks how TLog passes lines and status texts to a host and keeps its own history of lines. The
 * two differ on purpose: the panel gets shortened lines and can be cleared, while the history
 * keeps full lines and survives Clear. Whether something is recorded depends on the enabled flag
 * and on the host's Silent and SingleCardMode answers. At exit the history goes to a file in the
 * program folder, if the WriteLog setting asks for it.
 */
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ProgramFolderScope.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// A host whose main window runs silently or builds a single card.
class TModeHost : public THeadlessHost {
public:
    TModeHost() : THeadlessHost(nullptr) {}
    bool Silent() const override { return silent; }
    bool SingleCardMode() const override { return singleCard; }
    // Plain public flags, so a test can switch the mode while the log is already bound to the
    // host.
    bool silent = false;
    bool singleCard = false;
};

class TLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One host serves as both line panel and status label, so the tests can look at either in
        // one place.
        m_log.SetLines(&m_host);
        m_log.SetStatusLabel(&m_host);
    }

    // Declared before m_log so that it is destroyed after it: the log is bound to this host by
    // address.
    TModeHost m_host;
    TLog m_log;
};

TEST_F(TLogTest, LinesGoToThePanelAndTheHistory)
{
    m_log.Add("Deck valid");
    EXPECT_EQ(m_host.LogLines(), QStringList({"Deck valid"}));
    EXPECT_EQ(m_log.History(), QStringList({"Deck valid"}));
}

TEST_F(TLogTest, PrefixIsTrimmedAndJoinedWithAColon)
{
    // The outer spaces of the prefix go before the colon is added. An empty prefix adds no colon.
    m_log.AddWithPrefix("Invalid color <x>", "  line 12  ");
    m_log.AddWithPrefix("alone", "");
    EXPECT_EQ(m_log.History(), QStringList({"line 12: Invalid color <x>", "alone"}));
}

TEST_F(TLogTest, LongLinesAreCutInThePanelOnly)
{
    // 8192 characters is the longest line shown whole. One more, and the panel gets the first 8192
    // plus the five of "(...)", while history and GetText keep all 8193.
    const QString exact(8192, QLatin1Char('a'));
    const QString longer = exact + QLatin1Char('b');
    m_log.Add(exact);
    m_log.Add(longer);
    ASSERT_EQ(m_host.LogLines().size(), 2);
    EXPECT_EQ(m_host.LogLines().at(0), exact);
    EXPECT_EQ(m_host.LogLines().at(1), exact + QStringLiteral("(...)"));
    EXPECT_EQ(m_log.History().at(1), longer);
    EXPECT_EQ(m_log.GetText(), exact + "\r\n" + longer + "\r\n");
}

TEST_F(TLogTest, SeparatorIsFiftyDashes)
{
    m_log.AddSeparator();
    EXPECT_EQ(m_log.History(), QStringList({QString(50, QLatin1Char('-'))}));
}

TEST_F(TLogTest, StatusHintListsTheEarlierTexts)
{
    // The hint holds the texts before the current one, oldest first, so C is not in it.
    m_log.SetStatus("A");
    m_log.SetStatus("B");
    m_log.SetStatus("C");
    EXPECT_EQ(m_host.StatusText(), QStringLiteral("C"));
    EXPECT_EQ(m_host.StatusHint(), QStringLiteral("A\r\nB"));
}

TEST_F(TLogTest, ClearEmptiesPanelAndStatusButKeepsTheHistory)
{
    m_log.Add("one");
    m_log.SetStatus("A");
    m_log.SetStatus("B");
    m_log.Clear();
    EXPECT_TRUE(m_host.LogLines().isEmpty());
    EXPECT_TRUE(m_host.StatusText().isEmpty());
    EXPECT_TRUE(m_host.StatusHint().isEmpty());
    // Clear also forgot A and B. Otherwise they would come back in the hint with this new status.
    m_log.SetStatus("C");
    EXPECT_TRUE(m_host.StatusHint().isEmpty());
    EXPECT_EQ(m_log.History(), QStringList({"one"}));
}

TEST_F(TLogTest, ADisabledLogRecordsNothing)
{
    m_log.Add("before");
    m_log.SetStatus("S");
    m_log.SetEnabled(false);
    m_log.Add("lost");
    m_log.AddWithPrefix("lost", "1");
    m_log.AddSeparator();
    m_log.SetStatus("lost");
    // Even Clear has no effect on a disabled log, so the line and status from before remain.
    m_log.Clear();
    EXPECT_EQ(m_log.History(), QStringList({"before"}));
    EXPECT_EQ(m_host.LogLines(), QStringList({"before"}));
    EXPECT_EQ(m_host.StatusText(), QStringLiteral("S"));
}

TEST_F(TLogTest, SilentRunsAndSingleCardsLeaveNoTrace)
{
    // A silent run drops the line from the history too. Single card mode holds back only the
    // status text, and lines are still kept.
    m_host.silent = true;
    m_log.Add("lost");
    EXPECT_TRUE(m_log.History().isEmpty());
    m_host.silent = false;
    m_host.singleCard = true;
    m_log.SetStatus("not shown");
    EXPECT_TRUE(m_host.StatusText().isEmpty());
    m_log.Add("kept");
    EXPECT_EQ(m_log.History(), QStringList({"kept"}));
}

TEST(TLogUnbound, AnUnboundLogKeepsItsHistoryOnly)
{
    // Neither SetLines nor SetStatusLabel is called, so the log must cope without a target for
    // both.
    TLog log;
    log.Add("worker line");
    log.SetStatus("nowhere");
    EXPECT_EQ(log.History(), QStringList({"worker line"}));
    EXPECT_TRUE(log.StatusText().isEmpty());
}

class TLogFileTest : public ::testing::Test {
protected:
    QByteArray read(const QString& name) const { return ReadTestFile(m_folder.FilePath(name)); }

    ProgramFolderScope m_folder;
};

TEST_F(TLogFileTest, WrittenAtExitOnlyWithWriteLog)
{
    TLog log;
    log.Add("Deck built (00:00:01)");
    log.Add("\u00a7 card");
    TDMBase settings;
    // Writing nothing because WriteLog is off counts as success, so true alone does not mean that
    // a file exists.
    ASSERT_TRUE(log.SaveAtExit(settings));
    EXPECT_FALSE(QFile::exists(m_folder.FilePath("Quillor.log")));
    settings.Main.WriteLog = true;
    ASSERT_TRUE(log.SaveAtExit(settings));
    // The section sign is stored as UTF-8, here the bytes C2 A7. Lines end in a single newline,
    // unlike the pairs GetText uses.
    EXPECT_EQ(read("Quillor.log"), QByteArray("Deck built (00:00:01)\n\xc2\xa7 card\n"));
    // Replaced, not appended to.
    ASSERT_TRUE(log.SaveAtExit(settings));
    EXPECT_EQ(read("Quillor.log"), QByteArray("Deck built (00:00:01)\n\xc2\xa7 card\n"));
}

TEST_F(TLogFileTest, AChildProcessPutsItsIdInFront)
{
    TLog log;
    log.Add("x");
    TDMBase settings;
    settings.Main.WriteLog = true;
    // The id becomes part of the file name, so a child does not overwrite the plain Quillor.log.
    settings.SetInstanceId("7");
    ASSERT_TRUE(log.SaveAtExit(settings));
    EXPECT_EQ(read("7Quillor.log"), QByteArray("x\n"));
}

TEST_F(TLogFileTest, AnIdCannotLeadOutOfTheProgramFolder)
{
    // Each slash becomes an underscore and the dots stay: ../../etc/x turns into .._.._etc_x, a
    // single file name with no folder steps left in it.
    EXPECT_EQ(TLog::LogFileName("../../etc/x"), m_folder.FilePath(".._.._etc_xQuillor.log"));
}

} // namespace
