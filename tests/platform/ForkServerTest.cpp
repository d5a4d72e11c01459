/*
 * Checks that a server process forks children on request, hands them their arguments, environment,
 * folder and output files, and reports how they ended. The fixture starts the server when none is
 * running, so it is shared between tests in one process until one stops it. Start returns in two
 * roles: without a value in the test, and with arguments in a new child, which then plays a small
 * scripted part and exits. A request gives a ticket, the ticket gives a process id, and the id is
 * used for waiting and killing. The later tests go through TChildProcess, with the server and
 * without it.
 */
#include "platform/ChildProcess.h"
#include "platform/ForkServer.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child of the test's server does, by its second argument: "echo"
// writes its arguments, FORKTEST and its folder to standard error and ends
// with the argument count; "exit N" ends with N; "sleep" waits to be killed;
// "linger" ends after a second.
[[noreturn]] void RunAsChild(const std::vector<std::string>& arguments)
{
    // The first argument is the program name, as in main, so the command is the second.
    const std::string what = arguments.size() > 1 ? arguments[1] : std::string();
    if (what == "echo") {
        std::string text;
        for (const std::string& argument : arguments)
            text += argument + "|";
        const char* value = std::getenv("FORKTEST");
        text += std::string(";") + (value ? value : "(none)") + ";";
        char folder[4096] = {};
        if (getcwd(folder, sizeof folder))
            text += folder;
        // The whole text goes out in one unbuffered write, because _exit would not flush a stream.
        // A failed write ends with 120, which differs from the argument count the test expects.
        if (write(2, text.data(), text.size()) < 0)
            _exit(120);
        // _exit ends the child without running exit handlers or flushing buffers that it inherited
        // from the test program.
        _exit(int(arguments.size()));
    }
    if (what == "exit" && arguments.size() > 2)
        _exit(std::atoi(arguments[2].c_str()));
    // pause returns when a signal was handled, so it is called again and again. Only a signal that
    // ends the process gets out of here.
    if (what == "sleep")
        for (;;)
            pause();
    if (what == "linger") {
        sleep(1);
        _exit(0);
    }
    // Reached for an unknown command, or for exit without a number. No test expects 99.
    _exit(99);
}

class ForkServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test may have stopped the server, so it is started again on demand. Tests can
        // therefore run in any order or alone.
        if (!TForkServer::Available()) {
            // A value means this process is a child. RunAsChild never returns, which keeps the
            // child from going on with the tests as a second test program.
            if (auto arguments = TForkServer::Start())
                RunAsChild(*arguments);
        }
        ASSERT_TRUE(TForkServer::Available());
        ASSERT_TRUE(m_folder.isValid());
    }

    // Asks for a child and returns its id once started.
    pid_t Spawn(const QStringList& arguments, const QStringList& environment = {}, QString folder = {})
    {
        if (folder.isEmpty())
            folder = m_folder.path();
        const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Truncated for each child, so Errors shows the text of the latest one only.
        const int errors = open(QFile::encodeName(ErrorFile()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                0600);
        const int ticket = TForkServer::Request(arguments, environment, folder, output, errors, nullptr);
        // The test's own copies can be closed once the request is made, even before the child is
        // known to have started.
        close(output);
        close(errors);
        EXPECT_GT(ticket, 0);
        QString error;
        // Turns the ticket into the process id, which Wait and Kill need.
        const pid_t child = TForkServer::Started(ticket, &error);
        EXPECT_GT(child, 0) << error.toStdString();
        return child;
    }

    QString ErrorFile() const { return m_folder.filePath(QStringLiteral("errors.txt")); }

    QByteArray Errors() const
    {
        QFile file(ErrorFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
};

TEST_F(ForkServer, AChildRunsWithItsArgumentsEnvironmentFolderAndErrorFile)
{
    const pid_t child = Spawn({"program", "echo", "two words", "ü"}, {"FORKTEST=42", "PATH=/bin"});
    int status = 0;
    ASSERT_TRUE(TForkServer::Wait(child, -1, &status));
    ASSERT_TRUE(WIFEXITED(status));
    // Four arguments: program, echo, "two words" and ü. The blank does not split the third one.
    EXPECT_EQ(WEXITSTATUS(status), 4);
    // The child reports its folder through getcwd, which gives a path without symbolic links, so
    // the expected path has to be resolved as well.
    EXPECT_EQ(QString::fromUtf8(Errors()),
              QStringLiteral("program|echo|two words|ü|;42;") + QDir(m_folder.path()).canonicalPath());
    // An end is told once.
    EXPECT_FALSE(TForkServer::Wait(child, 0, &status));
}

TEST_F(ForkServer, ChildrenAskedForTogetherStartAndEndEachOnItsOwn)
{
    std::vector<int> tickets;
    for (int code = 1; code <= 6; ++code) {
        const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // All six are asked for before any start is awaited, so several tickets are open at once.
        // Output and errors share one descriptor here.
        tickets.push_back(TForkServer::Request({"program", "exit", QString::number(code)}, {}, m_folder.path(),
                                               output, output, nullptr));
        close(output);
    }
    std::vector<pid_t> children;
    for (const int ticket : tickets)
        children.push_back(TForkServer::Started(ticket, nullptr));
    // Waited for from the last: ends of the others that arrive meanwhile are kept.
    for (int i = int(children.size()) - 1; i >= 0; --i) {
        int status = 0;
        ASSERT_TRUE(TForkServer::Wait(children[size_t(i)], -1, &status)) << i;
        ASSERT_TRUE(WIFEXITED(status));
        // Child i was told to end with i + 1, so a status handed to the wrong id would show.
        EXPECT_EQ(WEXITSTATUS(status), i + 1);
    }
}

TEST_F(ForkServer, AKilledChildEndsBySignalAndAWaitWithATimeLimitReturns)
{
    const pid_t child = Spawn({"program", "sleep"});
    int status = 0;
    // False means the 50 milliseconds passed and the child still runs. The later wait must still
    // be able to fetch its end.
    EXPECT_FALSE(TForkServer::Wait(child, 50, &status));
    TForkServer::Kill(child);
    ASSERT_TRUE(TForkServer::Wait(child, -1, &status));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST_F(ForkServer, ARequestWithAZeroCharacterIsRefused)
{
    QString error;
    // A zero character ends a C string, so such an argument could not reach the child whole. The
    // answer is -1 where a ticket would be positive.
    EXPECT_EQ(TForkServer::Request({"program", QStringLiteral("a") + QChar(0)}, {}, m_folder.path(), 1, 2, &error),
              -1);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ForkServer, AChildProcessTellsHowItsChildEnded)
{
    const QString program = QStringLiteral("program");
    const QProcessEnvironment environment;
    struct TCase {
        QStringList Arguments;
        QString Folder;
        bool Failed;
    } cases[] = {
        {{"exit", "0"}, m_folder.path(), false},
        {{"exit", "1"}, m_folder.path(), true},
        // The child cannot go into its folder: it ends at once with 127.
        {{"exit", "0"}, m_folder.filePath(QStringLiteral("missing")), true},
    };
    for (const TCase& test : cases) {
        TChildProcess child;
        child.Start(program, test.Arguments, environment, test.Folder, ErrorFile());
        EXPECT_TRUE(child.WaitForFinished(-1));
        EXPECT_FALSE(child.Running());
        // Even the child with the missing folder counts as started. It is the exit code that makes
        // it failed.
        EXPECT_FALSE(child.FailedToStart());
        EXPECT_EQ(child.Failed(), test.Failed) << test.Arguments.join(' ').toStdString();
    }
    TChildProcess sleeper;
    sleeper.Start(program, {"sleep"}, environment, m_folder.path(), ErrorFile());
    EXPECT_TRUE(sleeper.Running());
    EXPECT_FALSE(sleeper.WaitForFinished(20));
    sleeper.Kill();
    // Must hold right after Kill, with no wait in between.
    EXPECT_FALSE(sleeper.Running());
    EXPECT_TRUE(sleeper.Failed());
}

TEST_F(ForkServer, WithoutTheServerAChildProcessStartsTheExecutable)
{
    // The server is stopped for the rest of this test only, as the next SetUp starts it again.
    TForkServer::Stop();
    ASSERT_FALSE(TForkServer::Available());
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    TChildProcess succeeds;
    succeeds.Start(QStringLiteral("/bin/true"), {}, environment, m_folder.path(), ErrorFile());
    EXPECT_TRUE(succeeds.WaitForFinished(-1));
    EXPECT_FALSE(succeeds.Failed());
    TChildProcess fails;
    fails.Start(QStringLiteral("/bin/false"), {}, environment, m_folder.path(), ErrorFile());
    EXPECT_TRUE(fails.WaitForFinished(-1));
    EXPECT_TRUE(fails.Failed());
    TChildProcess missing;
    missing.Start(m_folder.filePath(QStringLiteral("no-such-program")), {}, environment, m_folder.path(), ErrorFile());
    // A program that does not exist is told apart from one that ran and failed, such as /bin/false
    // above, yet Failed is true for both.
    EXPECT_TRUE(missing.FailedToStart());
    EXPECT_TRUE(missing.Failed());
}

TEST_F(ForkServer, EndsAreToldWhenTheProgramStartedWithChildSignalsIgnored)
{
    // A launcher may leave SIGCHLD ignored: the server still reaps and tells.
    TForkServer::Stop();
    // Set before Start so that the server inherits it. With SIGCHLD ignored the system discards
    // the ends of children, and their exit codes could not be read.
    const auto before = signal(SIGCHLD, SIG_IGN);
    if (auto arguments = TForkServer::Start())
        RunAsChild(*arguments);
    // Restores the handling in the test process. The server already has its own copy.
    signal(SIGCHLD, before);
    ASSERT_TRUE(TForkServer::Available());
    const pid_t child = Spawn({"program", "exit", "5"});
    int status = 0;
    // A limit of ten seconds instead of none: a lost end then fails the test and does not hang it.
    ASSERT_TRUE(TForkServer::Wait(child, 10000, &status));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST_F(ForkServer, AChildWhoseServerGoesCountsAsFailed)
{
    TChildProcess child;
    // The server's child outlives it by a moment and then ends by itself.
    child.Start(QStringLiteral("program"), {"linger"}, QProcessEnvironment(), m_folder.path(), ErrorFile());
    ASSERT_TRUE(child.Running());
    TForkServer::Stop();
    // Nobody is left to report the child's end, so a wait without a limit must notice that the
    // server is gone and return.
    EXPECT_TRUE(child.WaitForFinished(-1));
    EXPECT_FALSE(child.Running());
    // How the child ended is unknown by now, and unknown counts as failure even though it ends
    // with 0.
    EXPECT_TRUE(child.Failed());
}

} // namespace
