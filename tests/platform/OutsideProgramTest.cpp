/*
 * Runs real system commands to pin down how the start of an outside program is reported.
 * RunProgram takes a description of the run and returns how it ended, the exit code, the output
 * and a message, while StartAndWait reduces this to one number. An exit code counts only for a
 * program that finished by itself; the other endings give -1. The commands are the usual Unix ones
 * and have to be on the search path.
 */
#include "platform/OutsideProgram.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(OutsideProgram, ReturnsTheExitStatus)
{
    EXPECT_EQ(StartAndWait("sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(StartAndWait("true", {}), 0);
    TProgramRun run;
    run.Program = "false";
    const TProgramResult result = RunProgram(run);
    EXPECT_EQ(result.End, TProgramResult::TEnd::Finished);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Message, QStringLiteral("<false> ended with exit code 1"));
}

TEST(OutsideProgram, AProgramThatCannotStartIsReported)
{
    EXPECT_EQ(StartAndWait("/no/such/program", {}), -1);
    TProgramRun run;
    run.Program = "quillor-no-such-program";
    const TProgramResult result = RunProgram(run);
    EXPECT_EQ(result.End, TProgramResult::TEnd::NotStarted);
    EXPECT_EQ(result.ExitCode, -1);
    EXPECT_TRUE(result.Message.startsWith("Unable to start <quillor-no-such-program>")) << result.Message.toStdString();
    // A run with no program set is reported the same way.
    EXPECT_EQ(RunProgram(TProgramRun()).End, TProgramResult::TEnd::NotStarted);
}

TEST(OutsideProgram, AProgramPastItsTimeLimitIsStopped)
{
    QElapsedTimer timer;
    timer.start();
    TProgramRun run;
    run.Program = "sleep";
    // The sleep is longer than the 20 seconds checked below, so waiting for its natural end would
    // fail, while a slow machine still has ample time.
    run.Arguments = {"30"};
    run.TimeLimitMs = 200;
    const TProgramResult result = RunProgram(run);
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(result.End, TProgramResult::TEnd::TimedOut);
    EXPECT_EQ(result.ExitCode, -1);
    // The limit of 200 ms is told in seconds.
    EXPECT_EQ(result.Message, QStringLiteral("<sleep> did not end within 0.2 s and was stopped"));
    EXPECT_EQ(StartAndWait("sleep", {"30"}, 100), -1);
}

TEST(OutsideProgram, ACrashIsNoExitStatus)
{
    TProgramRun run;
    run.Program = "sh";
    // The shell puts its own process number for $$ and so kills itself, leaving no exit code to
    // report.
    run.Arguments = {"-c", "kill -9 $$"};
    const TProgramResult result = RunProgram(run);
    EXPECT_EQ(result.End, TProgramResult::TEnd::Crashed);
    EXPECT_EQ(result.ExitCode, -1);
}

TEST(OutsideProgram, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("made-by-a-shell");
    // Each of the first three would create the marker file if a shell read it; the others would be
    // split, expanded or lose their quotes.
    const QStringList arguments = {"a; touch " + marker, "$(touch " + marker + ")", "`touch " + marker + "`",
        "two words", "*", "\"quoted\""};
    TProgramRun run;
    run.Program = "printf";
    // printf uses its format again for each further argument, so they come out one a line.
    run.Arguments = QStringList{"%s\\n"} + arguments;
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    ASSERT_TRUE(result.Succeeded()) << result.Message.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.Output), arguments.join('\n') + '\n');
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(OutsideProgram, RunsInTheGivenFolder)
{
    QTemporaryDir dir;
    TProgramRun run;
    run.Program = "pwd";
    run.WorkingFolder = dir.path();
    run.CaptureOutput = true;
    const TProgramResult result = RunProgram(run);
    // The temporary folder may be reached through a symbolic link, so the expected path is the
    // resolved one; trimming drops pwd's newline.
    EXPECT_EQ(QString::fromUtf8(result.Output).trimmed(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST(OutsideProgram, FindOnPath)
{
    EXPECT_TRUE(FindOnPath("sh").endsWith("/sh"));
    EXPECT_EQ(FindOnPath("quillor-no-such-program"), QString());
    EXPECT_EQ(FindOnPath(""), QString());
}

} // namespace
