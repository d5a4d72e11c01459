// Registering the script extension for the user in a temporary XDG data and
// configuration folder, read back with xdg-mime.
#include "platform/OutsideProgram.h"
#include "shell/ScriptExtension.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the XDG folders at a temporary folder for the lifetime of the object.
class ScriptExtensionXdgScope {
public:
    // The old values are saved in the same loop that replaces them, so the destructor can put back
    // what the process had before.
    ScriptExtensionXdgScope()
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            // The separate flag is needed because qgetenv returns an empty array both for an unset
            // variable and for one set to nothing. Without it, the restore could not tell the two
            // apart.
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            // Each folder bears the name of its variable, which is why the tests look for files
            // under XDG_DATA_HOME/ in the temporary folder.
            const QString folder = m_dir.filePath(QLatin1String(name));
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
    }
    // This body runs before the members are destroyed, so the environment stops pointing at the
    // temporary folder before m_dir deletes it.
    ~ScriptExtensionXdgScope()
    {
        for (const auto& saved : m_saved) {
            if (saved.Set)
                qputenv(saved.Name, saved.Value);
            else
                qunsetenv(saved.Name);
        }
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    struct TSaved {
        const char* Name;
        QByteArray Value;
        bool Set;
    };
    QTemporaryDir m_dir;
    QList<TSaved> m_saved;
};

QString ScriptExtensionQuery(const QStringList& arguments)
{
    QProcess process;
    process.start(FindOnPath(QStringLiteral("xdg-mime")), arguments);
    // The outcome of the wait is not checked. If the tool fails to start, the output is empty and
    // the caller's comparison fails.
    process.waitForFinished(60000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST(ScriptExtension, RegisteredForTheUserAndReadBack)
{
    if (FindOnPath(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-mime is not installed (Debian package xdg-utils)";
    ScriptExtensionXdgScope xdg;
    // The space in the path makes the Exec check below depend on quoting.
    const QString program = QStringLiteral("/opt/My Tools/quillor");
    const TRegistrationResult result = RegisterScriptExtension(program);
    ASSERT_TRUE(result.Registered) << result.Message.toStdString();
    EXPECT_EQ(result.Message, QStringLiteral("Registered .qlr extension"));

    // xdg-mime names the desktop file as the default for the type ...
    EXPECT_EQ(ScriptExtensionQuery({QStringLiteral("query"), QStringLiteral("default"),
                                    QLatin1String(kScriptMimeType)}),
              QLatin1String(kScriptDesktopFile));
    // ... the type knows the extension ...
    const QString globs = QString::fromUtf8(ReadTestFile(xdg.Path(QStringLiteral("XDG_DATA_HOME/mime/globs2"))));
    // A globs2 line has the form weight:type:pattern. The search starts at the type, so the weight
    // does not matter.
    EXPECT_TRUE(globs.contains(QLatin1String(kScriptMimeType) + QStringLiteral(":*.qlr"))) << globs.toStdString();
    // ... and the desktop file runs the program on the file.
    const QString entry = QString::fromUtf8(
        ReadTestFile(xdg.Path(QStringLiteral("XDG_DATA_HOME/applications/") + QLatin1String(kScriptDesktopFile))));
    // The closing newline is part of the search, so nothing may follow %f on the line.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"/opt/My Tools/quillor\" %f\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=application/x-quillor-script;\n")));

    // Registering again changes nothing and succeeds again.
    EXPECT_TRUE(RegisterScriptExtension(program).Registered);
}

TEST(ScriptExtension, FailuresAreReportedNotConfirmed)
{
    ScriptExtensionXdgScope xdg;
    const TRegistrationResult empty = RegisterScriptExtension(QString());
    EXPECT_FALSE(empty.Registered);
    EXPECT_TRUE(empty.Message.startsWith(QStringLiteral("Unable to register the .qlr extension: ")));
    // A line break in the path would end the Exec line and start a second key in the desktop file,
    // so such a program is refused.
    EXPECT_FALSE(RegisterScriptExtension(QStringLiteral("/opt/quillor\nExec=evil")).Registered);
    // Without xdg-mime on the search path the package is named.
    const QByteArray path = qgetenv("PATH");
    // The folder "none" is not created by this test, so the search finds no xdg-mime. PATH is put
    // back right after the call, before the result is checked.
    qputenv("PATH", QFile::encodeName(xdg.Path(QStringLiteral("none"))));
    const TRegistrationResult missing = RegisterScriptExtension(QStringLiteral("/usr/bin/quillor"));
    qputenv("PATH", path);
    EXPECT_FALSE(missing.Registered);
    EXPECT_TRUE(missing.Message.contains(QStringLiteral("xdg-utils"))) << missing.Message.toStdString();
}

TEST(ScriptExtension, ExecLineQuotesThePath)
{
    // Two layers of escaping add up here. Quoting puts a backslash before a dollar sign, backtick,
    // quote or backslash, then the desktop file format doubles each backslash. One backslash in
    // the path thus becomes two, then four, written as eight in the C++ literal. A percent sign is
    // doubled because a single one would start a field code such as %f.
    const struct {
        const char* Program;
        const char* Exec;
    } cases[] = {
        {"/usr/bin/quillor", "\"/usr/bin/quillor\" %f"},
        {"/opt/a b/quillor", "\"/opt/a b/quillor\" %f"},
        {"/opt/100%/q", "\"/opt/100%%/q\" %f"},
        {"/opt/$x`y\"z/q", "\"/opt/\\\\$x\\\\`y\\\\\"z/q\" %f"},
        {"/opt/a\\b/q", "\"/opt/a\\\\\\\\b/q\" %f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExecLine(QString::fromUtf8(c.Program)), QString::fromUtf8(c.Exec)) << c.Program;
}

} // namespace
