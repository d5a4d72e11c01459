/*
 * Brings up a throw-away PostgreSQL server by running the installed command-line tools, all from
 * the constructor: find the program folder, make the temporary folders, settle the user and the
 * port, then run initdb and pg_ctl start. A check that fails leaves its reason in m_problem and
 * returns, so m_running turns true only after the last step. Both tools go through Run, which
 * reads m_dir and m_runAs, so these must be settled before its first call. The destructor stops
 * the server first; the temporary folder goes afterwards, with the members.
 */
#include "PostgresServer.h"

#include "platform/OutsideProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTimeLimitMs = 60 * 1000;

// The newest installed server's program folder, e.g.
// /usr/lib/postgresql/15/bin; empty when there is none.
QString ServerBinFolder()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest first, compared as numbers: as text "9.6" would come before "15". A folder name that
    // is no number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        return a.toDouble() > b.toDouble();
    });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        // A version folder can hold client programs alone, so an older version with both tools
        // wins over a newer one without them.
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()
            && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    return QString();
}

bool GiveTo(const QString& path, const passwd* user)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), user->pw_uid, user->pw_gid) == 0;
}

} // namespace

PostgresServer::PostgresServer()
{
    m_bin = ServerBinFolder();
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("no PostgreSQL server installed (Debian package postgresql)");
        return;
    }
    // Short paths: the socket's path must stay below about 100 characters.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qlpg-XXXXXX"));
    if (!m_dir->isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return;
    }
    const QString data = m_dir->filePath(QStringLiteral("data"));
    const QString socket = SocketFolder();
    if (!QDir().mkpath(socket)) {
        m_problem = QStringLiteral("no socket folder");
        return;
    }
    // initdb refuses to run as root: the server then runs as postgres.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (!user) {
            m_problem = QStringLiteral("running as root and there is no user postgres");
            return;
        }
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
        // QTemporaryDir makes its folder for the owner alone; the chmod lets postgres pass through
        // it. The socket folder must belong to postgres, since the server puts its socket and its
        // log there.
        if (!GiveTo(socket, user)) {
            m_problem = QStringLiteral("cannot hand the folder to the user postgres");
            return;
        }
        // postgres cannot create a folder inside root's, so it is made here; initdb accepts an
        // existing folder as long as it is empty.
        QDir().mkpath(data);
        GiveTo(data, user);
        m_runAs = QStringLiteral("postgres");
    }
    // From 20000 to 39999. With TCP off, the number only becomes part of the socket file's name.
    m_port = 20000 + int(QRandomGenerator::global()->bounded(20000));
    if (!Run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8")},
             kTimeLimitMs)) {
        m_problem = QStringLiteral("initdb failed");
        return;
    }
    // An empty listen_addresses turns TCP off. pg_ctl hands this over as one string that is split
    // at spaces, so the socket path must not contain one. Without fsync a crash may lose data,
    // which does not matter here.
    const QString options = QStringLiteral("-c listen_addresses= -k ") + socket + QStringLiteral(" -p ")
        + QString::number(m_port) + QStringLiteral(" -c fsync=off");
    // With -w pg_ctl returns once the server accepts connections, so m_running means ready. Its
    // own wait of 30 seconds ends before the 60 seconds of kTimeLimitMs.
    if (!Run(m_bin + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              QDir(socket).filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("30"), QStringLiteral("start")},
             kTimeLimitMs)) {
        m_problem = QStringLiteral("pg_ctl start failed");
        return;
    }
    m_running = true;
}

PostgresServer::~PostgresServer()
{
    // Without a started server m_dir may be null. Immediate mode skips the closing checkpoint, as
    // the data is deleted next, and -w keeps the folder in place until the server has ended.
    if (m_running) {
        Run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            kTimeLimitMs);
    }
}

bool PostgresServer::Run(const QString& program, const QStringList& arguments, int timeLimitMs)
{
    TProgramRun run;
    if (m_runAs.isEmpty()) {
        run.Program = program;
        run.Arguments = arguments;
    } else {
        // runuser changes the user without a password, which only root may do. The "--" keeps the
        // program's own options from being read as runuser's.
        run.Program = FindOnPath(QStringLiteral("runuser"));
        if (run.Program.isEmpty())
            run.Program = QStringLiteral("/usr/sbin/runuser");
        run.Arguments = QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), program} + arguments;
    }
    run.WorkingFolder = m_dir->path();
    run.TimeLimitMs = timeLimitMs;
    run.CaptureOutput = true;
    return RunProgram(run).Succeeded();
}

QString PostgresServer::SocketFolder() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("socket")) : QString();
}

QString PostgresServer::ConnectionText() const
{
    // A host that starts with a slash is taken by libpq as a socket folder, and the port then
    // picks the socket file in it.
    return QStringLiteral("driver=QPSQL\nhost=") + SocketFolder() + QStringLiteral("\nport=") + QString::number(m_port)
        + QStringLiteral("\ndatabase=postgres\nuser=postgres\n");
}
