/*
 * Renders local documents with headless chromium in two ways. Render keeps one browser per object
 * and exchanges JSON messages with it, each ended by a zero byte, over two pipes: it starts the
 * browser if needed, opens or reuses a page, navigates, measures and takes the picture, with one
 * deadline for the whole exchange. Stop brings the object back to its empty state, which start
 * relies on. ChromiumScreenshot instead runs a whole browser per picture from a command template.
 * The program, time limit and template are process-wide settings under one mutex.
 */
#include "platform/ChromiumBrowser.h"

#include "platform/CommandTemplate.h"
#include "platform/OutsideProgram.h"
#include "platform/TempFiles.h"
#include "toolkit/Formatting.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

std::atomic<int> gLiveBrowsers{0};

// How often, and how far apart, the profile's removal is tried while the
// last of the browser's files are closed.
constexpr int kProfileRemovals = 40;
// 40 tries, 25 ms apart, give the removal about one second before the folder is left where it is.
constexpr unsigned long kProfileRemovalWaitMs = 25;

// Guards gProgram, gTimeLimitMs and, further down, gCommandTemplate, which the threads share.
QMutex gProgramMutex;
QString gProgram;
int gTimeLimitMs = TChromiumBrowser::DefaultTimeLimitMs;

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// An fd of 5 or more, close-on-exec: the child's 3 and 4 are set from it
// without clashing with the descriptors being placed.
int HighDescriptor(int fd)
{
    // Takes the lowest free number from 5 up. Were the child's write end on 3, the dup2 onto 3
    // would replace it before it is copied to 4; and a dup2 of 3 onto itself does nothing, so
    // close-on-exec would stay set and exec would close it.
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 5);
    ::close(fd);
    return high;
}

// Setting fd to -1 makes a second call do nothing. Stop runs again after a failed start and from
// the destructor, when the old number may already belong to another open file.
void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// write() on the pipe to a browser that has ended fails with EPIPE instead
// of ending the program with SIGPIPE: the signal is held for this thread
// while it writes, and one it raised is taken back.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = ::write(fd, data, size);
    // The calls below may set errno themselves (sigtimedwait gives EAGAIN when nothing is
    // pending), and send decides by the value that write left.
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        // A zero timeout makes this a mere look: it takes a pending SIGPIPE and returns at once
        // when there is none. Left pending, the signal would be delivered as soon as the old mask
        // is back.
        const timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

QStringList BrowserArguments(const QString& profile)
{
    QStringList arguments{
        QStringLiteral("--headless"),
        QStringLiteral("--remote-debugging-pipe"),
        QStringLiteral("--user-data-dir=") + profile,
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-extensions"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-default-apps"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--hide-scrollbars"),
        QStringLiteral("--mute-audio"),
        // No name resolves: nothing is fetched from the network.
        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
        QStringLiteral("--blink-settings=scriptEnabled=false"),
    };
    // The sandbox needs user namespaces that root does not get.
    if (geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << QStringLiteral("about:blank");
    return arguments;
}

// Destroyed at the thread's end, which runs Stop through the destructor, so a thread that does not
// call EndThreadChromium still ends its browser.
thread_local std::unique_ptr<TChromiumBrowser> tThreadBrowser;

} // namespace

// Starts nothing: the browser comes with the first Render. A limit of 0 or less becomes
// DefaultTimeLimitMs, 30000 ms.
TChromiumBrowser::TChromiumBrowser(QString program, int timeLimitMs, quint64 addressSpace)
    : m_program(std::move(program)), m_timeLimitMs(timeLimitMs > 0 ? timeLimitMs : DefaultTimeLimitMs),
      m_addressSpace(addressSpace)
{
}

TChromiumBrowser::~TChromiumBrowser()
{
    Stop();
}

int TChromiumBrowser::LiveCount()
{
    return gLiveBrowsers.load();
}

bool TChromiumBrowser::Running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 TChromiumBrowser::ProcessId() const
{
    return Running() ? m_process->processId() : 0;
}

// Undoes start in an order that matters: the pipes, the process, its group, then the profile they
// wrote into. It also clears up after a start that failed halfway and runs on an object that has
// not started, so each part is checked on its own.
void TChromiumBrowser::Stop()
{
    CloseDescriptor(m_toBrowser);
    CloseDescriptor(m_fromBrowser);
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            // Its pipe closed, the browser ends by itself; one that does
            // not is killed.
            m_process->terminate();
            if (!m_process->waitForFinished(3000)) {
                m_process->kill();
                m_process->waitForFinished(3000);
            }
        }
        m_process.reset();
        --gLiveBrowsers;
    }
    // The browser's helpers (zygote, renderer) outlive it by a moment and
    // still write into the profile: they end with it, and the profile goes
    // once nothing writes into it any more.
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    // Cleared at once, since the system may later give the same number to another group.
    m_group = 0;
    if (m_profile) {
        const QString profile = m_profile->path();
        // QTemporaryDir's destructor would try the removal once. With that switched off, the loop
        // below can try again while files are still being added.
        m_profile->setAutoRemove(false);
        m_profile.reset();
        for (int attempt = 0; attempt < kProfileRemovals && !QDir(profile).removeRecursively(); ++attempt)
            QThread::msleep(kProfileRemovalWaitMs);
    }
    // What follows belongs to the ended browser. A session kept here would address the next
    // browser's commands to a page it does not have, and leftover bytes would be joined to its
    // first answer.
    m_answered = false;
    m_pending.clear();
    m_target.clear();
    m_session.clear();
}

// Makes the profile and the pipes, then starts the process on them. It overwrites m_profile and
// both descriptors, so Stop must have run before, as Render sees to. When the pipes fail, the
// profile stays until the next Stop.
bool TChromiumBrowser::start(QString& error)
{
    const QString program = FindTool(m_program.isEmpty() ? ChromePath() : m_program, QStringLiteral("chromium"),
                                     &error);
    if (program.isEmpty()) {
        // Only when no program was set is FindTool's message replaced by one that names the
        // package to install.
        if (m_program.isEmpty())
            error = QStringLiteral("The program chromium was not found (Debian package chromium)");
        return false;
    }
    m_profile = std::make_unique<QTemporaryDir>(TempFolder() + QStringLiteral("quillor-chromium-XXXXXX"));
    if (!m_profile->isValid()) {
        error = QStringLiteral("No private temporary folder for the browser: ") + m_profile->errorString();
        m_profile.reset();
        return false;
    }
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        error = QStringLiteral("No pipe for the browser");
        // The starting value -1 tells which ends exist: when the second pipe2 fails, only the
        // first pair is open.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            if (fd >= 0)
                ::close(fd);
        return false;
    }
    const int childReads = HighDescriptor(toChild[0]);
    const int childWrites = HighDescriptor(fromChild[1]);
    m_toBrowser = HighDescriptor(toChild[1]);
    m_fromBrowser = HighDescriptor(fromChild[0]);

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(BrowserArguments(m_profile->path()));
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // The browser reads commands on descriptor 3 and answers on 4; dup2
    // leaves the copies open across exec. It runs in a network of its own:
    // the resolver rules keep names from resolving, but not its own probes
    // of public addresses.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    const quint64 cap = m_addressSpace;
    // Runs in the child between fork and exec, where little may be called. It therefore captures
    // plain numbers, by value, and touches no member of the object.
    m_process->setChildProcessModifier([childReads, childWrites, uid, gid, cap] {
        // A group of its own, which its helpers join: they end together.
        ::setpgid(0, 0);
        ::dup2(childReads, 3);
        ::dup2(childWrites, 4);
        if (cap != 0)
            LimitAddressSpace(cap);
        else
            RaiseAddressSpaceLimit();
        OwnNetworkOrExit(uid, gid);
    });
    m_process->start();
    // The child has its copies by now, so our copies of its two ends are closed next. With its
    // write end still open here, read would not report the end of the pipe when the browser dies,
    // and readUntil would wait for the deadline instead.
    const bool started = m_process->waitForStarted(m_timeLimitMs);
    ::close(childReads);
    ::close(childWrites);
    // Counted even when the start failed: the Stop below takes one off for each process object it
    // drops.
    ++gLiveBrowsers;
    ++m_starts;
    // The child made itself the leader of its group, so its process id is also the group's. 0
    // marks no group; Stop checks for it, because a kill of group 0 would reach this program's own
    // group.
    m_group = started ? m_process->processId() : 0;
    if (!started) {
        error = QStringLiteral("The browser ") + program + QStringLiteral(" could not be started");
        Stop();
        return false;
    }
    return true;
}

// Called once a read or write has shown the pipe closed. The process may still be on its way out
// then, so up to 3 seconds are spent on getting its exit code, which picks the message.
QString TChromiumBrowser::endedMessage()
{
    // The pipe closed: the process is ending or has ended.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(3000);
    // exitCode means something only after a normal exit, hence the exitStatus test before it.
    if (m_process && m_process->state() == QProcess::NotRunning && m_process->exitStatus() == QProcess::NormalExit
        && m_process->exitCode() == kNoOwnNetworkExit)
        return NoOwnNetworkMessage(m_process->program());
    QString message = m_answered ? QStringLiteral("The browser ended unexpectedly")
                                 : QStringLiteral("The browser ended as it started");
    if (!m_answered)
        message += AddressSpaceNote(QStringLiteral("chromium"), m_addressSpace);
    return message;
}

bool TChromiumBrowser::send(const QJsonObject& message, QString& error)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    // write may take only a part of a long message, and done keeps the place: of 100 bytes with 60
    // taken, the next turn offers the last 40.
    qsizetype done = 0;
    while (done < bytes.size()) {
        pollfd ready{m_toBrowser, POLLOUT, 0};
        // Worked out anew on each turn, so that many short waits cannot add up to more than the
        // time the render has.
        const qint64 left = m_deadline - NowMs();
        if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0) {
            error = QStringLiteral("The browser took no command within the time limit");
            return false;
        }
        const ssize_t written = WriteWithoutSigpipe(m_toBrowser, bytes.constData() + done, size_t(bytes.size() - done));
        // EINTR and EAGAIN are no failures: nothing was written, and the loop polls again within
        // the same deadline.
        if (written < 0 && errno != EINTR && errno != EAGAIN) {
            error = endedMessage();
            return false;
        }
        if (written > 0)
            done += written;
    }
    return true;
}

// Hands the whole messages to done in the order they came. One that done refuses is dropped, so a
// caller that needs several must look for them all in one call. What follows the accepted message
// stays in m_pending for the next call.
bool TChromiumBrowser::readUntil(const std::function<bool(const QJsonObject&)>& done, QString& error)
{
    for (;;) {
        // Messages already held go first, as a poll could otherwise wait out the deadline for
        // bytes that have long arrived. With AB, a zero byte and C pending, AB is handed out and C
        // stays until its own zero byte comes.
        qsizetype end = m_pending.indexOf('\0');
        while (end >= 0) {
            m_answered = true;
            const QJsonObject message = QJsonDocument::fromJson(m_pending.left(end)).object();
            m_pending.remove(0, end + 1);
            if (done(message))
                return true;
            end = m_pending.indexOf('\0');
        }
        const qint64 left = m_deadline - NowMs();
        pollfd ready{m_fromBrowser, POLLIN, 0};
        if (left <= 0 || ::poll(&ready, 1, int(left)) <= 0) {
            error = QStringLiteral("The browser did not answer within ") + QString::number(m_timeLimitMs)
                    + QStringLiteral(" ms and was ended");
            return false;
        }
        char buffer[65536];
        const ssize_t got = ::read(m_fromBrowser, buffer, sizeof buffer);
        // A read of 0 bytes means that no write end is open any more: the browser closed its side
        // or ended.
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            error = endedMessage();
            return false;
        }
        if (got > 0)
            m_pending.append(buffer, got);
    }
}

// Pairs a command with its answer by id. Events that arrive in between are dropped, which is why
// renderOn does not use it for the navigation whose load event it needs.
bool TChromiumBrowser::call(const QString& method, const QJsonObject& params, const QString& session,
                            QJsonObject& result, QString& error)
{
    const int id = m_nextId++;
    QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (!session.isEmpty())
        message.insert(QStringLiteral("sessionId"), session);
    if (!send(message, error))
        return false;
    QJsonObject answer;
    if (!readUntil([&](const QJsonObject& m) {
            // Events carry no id and read as -1, which matches no command, since the ids count up
            // from 1.
            if (m.value(QStringLiteral("id")).toInt(-1) != id)
                return false;
            answer = m;
            return true;
        },
                   error))
        return false;
    if (answer.contains(QStringLiteral("error"))) {
        error = QStringLiteral("The browser refused ") + method + QStringLiteral(": ")
                + answer.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        return false;
    }
    result = answer.value(QStringLiteral("result")).toObject();
    return true;
}

// The first two commands go to the browser itself, with no session. Attaching gives the session id
// by which the later commands reach the page. Page.enable has to come before any navigation that
// is waited for, as the browser sends load events only after it.
bool TChromiumBrowser::openPage(QString& target, QString& session, QString& error)
{
    QJsonObject result;
    if (!call(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}},
              QString(), result, error))
        return false;
    target = result.value(QStringLiteral("targetId")).toString();
    // With flatten, the page's messages travel over the same pipe, marked by a sessionId at their
    // top level; call writes that field and renderOn compares it.
    if (!call(QStringLiteral("Target.attachToTarget"),
              {{QStringLiteral("targetId"), target}, {QStringLiteral("flatten"), true}}, QString(), result, error))
        return false;
    session = result.value(QStringLiteral("sessionId")).toString();
    // Page events for the load; no page script; no web address fetched.
    const QJsonArray blocked{QStringLiteral("http://*"), QStringLiteral("https://*"), QStringLiteral("ws://*"),
                             QStringLiteral("wss://*"), QStringLiteral("ftp://*")};
    return call(QStringLiteral("Page.enable"), {}, session, result, error)
           && call(QStringLiteral("Emulation.setScriptExecutionDisabled"), {{QStringLiteral("value"), true}}, session,
                   result, error)
           && call(QStringLiteral("Network.enable"), {}, session, result, error)
           && call(QStringLiteral("Network.setBlockedURLs"), {{QStringLiteral("urls"), blocked}}, session, result,
                   error);
}

// The outcome is dropped: the render already has its result, and a page that did not close does
// not change it.
void TChromiumBrowser::closePage(const QString& target)
{
    QJsonObject result;
    QString error;
    call(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), target}}, QString(), result, error);
}

// Expects a running browser, a session from openPage and the deadline set by Render. Each early
// return leaves Ok false with the reason in Error.
TBrowserResult TChromiumBrowser::renderOn(const QString& session, const TBrowserPage& page)
{
    TBrowserResult out;
    QJsonObject result;
    // The sides are kept at 1 or more because DevTools reads a 0 as no override and would lay the
    // page out at the window's own size.
    const QJsonObject metrics{{QStringLiteral("width"), std::max(1, page.CssWidth)},
                              {QStringLiteral("height"), std::max(1, page.CssHeight)},
                              {QStringLiteral("deviceScaleFactor"), page.DeviceScale},
                              {QStringLiteral("mobile"), false}};
    if (!call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics, session, result, out.Error))
        return out;
    // The load event may come before the navigation's own answer.
    const int id = m_nextId++;
    bool answered = false;
    bool loaded = false;
    QString failed;
    const QJsonObject navigate{
        {QStringLiteral("id"), id},
        {QStringLiteral("method"), QStringLiteral("Page.navigate")},
        {QStringLiteral("params"),
         QJsonObject{{QStringLiteral("url"), QUrl::fromLocalFile(page.File).toString(QUrl::FullyEncoded)}}},
        {QStringLiteral("sessionId"), session}};
    if (!send(navigate, out.Error))
        return out;
    if (!readUntil([&](const QJsonObject& m) {
            if (m.value(QStringLiteral("id")).toInt(-1) == id) {
                answered = true;
                // A navigation fails in two ways: it is carried out but the document does not
                // load, which gives an errorText in the result, or the command itself is refused,
                // which gives an error object.
                failed = m.value(QStringLiteral("result")).toObject().value(QStringLiteral("errorText")).toString();
                if (m.contains(QStringLiteral("error")))
                    failed = m.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
            } else if (m.value(QStringLiteral("method")).toString() == QLatin1String("Page.loadEventFired")
                       && m.value(QStringLiteral("sessionId")).toString() == session) {
                loaded = true;
            }
            // Either order ends the wait: an event that comes first is kept in loaded until the
            // answer follows. A failed navigation needs no load event, so the answer alone is
            // enough then.
            return answered && (loaded || !failed.isEmpty());
        },
                   out.Error))
        return out;
    if (!failed.isEmpty()) {
        out.Error = QStringLiteral("The browser could not load ") + page.File + QStringLiteral(": ") + failed;
        return out;
    }
    // The wait is cut to the time left: 500 ms asked with 200 ms left sleeps 200 ms, and none once
    // the deadline has passed.
    if (page.WaitMs > 0)
        QThread::msleep(ulong(std::min<qint64>(page.WaitMs, std::max<qint64>(0, m_deadline - NowMs()))));

    if (!call(QStringLiteral("Page.getLayoutMetrics"), {}, session, result, out.Error))
        return out;
    // The browser may give fractions of a CSS pixel; 199.6 becomes 200.
    const QJsonObject content = result.value(QStringLiteral("cssContentSize")).toObject();
    out.ContentWidth = qRound(content.value(QStringLiteral("width")).toDouble());
    out.ContentHeight = qRound(content.value(QStringLiteral("height")).toDouble());

    if (page.Paint) {
        if (!call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}},
                  session, result, out.Error))
            return out;
        const QByteArray png = QByteArray::fromBase64(result.value(QStringLiteral("data")).toString().toLatin1());
        out.Screenshot.loadFromData(png, "PNG");
        // A null image stays null through the conversion, so the one check below also catches data
        // that did not decode.
        out.Screenshot = out.Screenshot.convertToFormat(QImage::Format_RGB32);
        if (out.Screenshot.isNull()) {
            out.Error = QStringLiteral("The browser's screenshot could not be read");
            return out;
        }
    }
    if (page.ClearAfter)
        call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}}, session,
             result, out.Error);
    // Emptying the kept page is no part of the result: an error from it is wiped, and the render
    // still counts as done.
    out.Error.clear();
    out.Ok = true;
    return out;
}

TBrowserResult TChromiumBrowser::Render(const TBrowserPage& page)
{
    TBrowserResult out;
    m_deadline = NowMs() + m_timeLimitMs;
    if (!Running()) {
        // A browser that ended by itself leaves its pipes, profile folder and session behind; they
        // go before start makes new ones.
        Stop();
        if (!start(out.Error))
            return out;
    }
    QString target = m_target;
    QString session = m_session;
    // m_session is empty after a Stop, so the first render on a new browser opens the kept page
    // and later ones reuse it. A NewPage render works on the local copies only and leaves the kept
    // page's ids as they were.
    if (page.NewPage || session.isEmpty()) {
        if (!openPage(target, session, out.Error)) {
            Stop();
            return out;
        }
        if (!page.NewPage) {
            m_target = target;
            m_session = session;
        }
    }
    out = renderOn(session, page);
    // A failure before the deadline, such as a document that does not load, leaves the browser
    // running for the next render.
    if (!out.Ok && Running() && NowMs() >= m_deadline) {
        // A browser past its time may still be busy: it is ended, the next
        // render starts another.
        Stop();
        return out;
    }
    if (page.NewPage && Running())
        closePage(target);
    return out;
}

namespace {
QString gCommandTemplate; // under gProgramMutex
} // namespace

void SetChromiumCommand(const QString& commandTemplate)
{
    QMutexLocker lock(&gProgramMutex);
    gCommandTemplate = commandTemplate;
}

void SetChromiumProgram(const QString& program, int timeLimitMs)
{
    QMutexLocker lock(&gProgramMutex);
    gProgram = program;
    gTimeLimitMs = timeLimitMs;
}

// Copies the settings under the lock, then compares them with those of the thread's object. The
// reference lasts until EndThreadChromium or a later call on this thread that finds other
// settings: that call replaces the object, which ends its browser.
TChromiumBrowser& ThreadChromium()
{
    QString program;
    int limit = 0;
    {
        QMutexLocker lock(&gProgramMutex);
        program = gProgram;
        limit = gTimeLimitMs;
    }
    if (!tThreadBrowser || tThreadBrowser->Program() != program || tThreadBrowser->TimeLimitMs() != limit)
        tThreadBrowser = std::make_unique<TChromiumBrowser>(program, limit);
    return *tThreadBrowser;
}

void EndThreadChromium()
{
    tThreadBrowser.reset();
}

QString ChromiumNoScriptPolicy()
{
    return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");
}

QString DefaultChromiumCommand()
{
    return QStringLiteral("\"#CHROME#\" --headless --disable-gpu --hide-scrollbars --screenshot=\"#RESULT#\" "
                          "--window-size=#WID#,#HEI# --force-device-scale-factor=#SCALE# \"#HTML#\"");
}

bool ChromiumScreenshot(const TChromiumShot& shot, QString& error)
{
    const QString chromium = FindTool(ChromePath().isEmpty() ? QStringLiteral("chromium") : ChromePath(),
                                      QStringLiteral("chromium"), &error);
    if (chromium.isEmpty())
        return false;
    // The shot's own template goes first, then the one from the settings. A shot template of
    // blanks alone skips the settings and ends at the default.
    QString commandTemplate = shot.CommandTemplate;
    if (commandTemplate.isEmpty()) {
        QMutexLocker lock(&gProgramMutex);
        commandTemplate = gCommandTemplate;
    }
    if (commandTemplate.trimmed().isEmpty())
        commandTemplate = DefaultChromiumCommand();
    // Templates of other systems: an address written around the file name,
    // the old headless mode that chromium no longer has.
    commandTemplate.replace(QStringLiteral("file:///#HTML#"), QStringLiteral("#HTML#"), Qt::CaseInsensitive);
    commandTemplate.replace(QStringLiteral("--headless=old"), QStringLiteral("--headless"), Qt::CaseInsensitive);
    // Must outlive RunProgram, as the browser writes into it; the folder is removed when the
    // function returns.
    QTemporaryDir profile(TempFolder() + QStringLiteral("quillor-chromium-XXXXXX"));
    if (!profile.isValid()) {
        error = QStringLiteral("No private temporary folder for the browser: ") + profile.errorString();
        return false;
    }
    const TPlaceholders placeholders{
        {QStringLiteral("#CHROME#"), chromium},
        {QStringLiteral("#RESULT#"), shot.Screenshot},
        {QStringLiteral("#WID#"), QString::number(std::max(1, shot.CssWidth))},
        {QStringLiteral("#HEI#"), QString::number(std::max(kChromiumShotMinHeight, shot.CssHeight))},
        {QStringLiteral("#SCALE#"), FloatToDotStr(shot.DeviceScale)},
        {QStringLiteral("#HTML#"), QUrl::fromLocalFile(shot.HtmlFile).toString(QUrl::FullyEncoded)}};
    TProgramCommand command;
    if (!BuildCommandLine(commandTemplate, placeholders, command, &error))
        return false;
    TProgramRun run;
    run.Program = chromium;
    // The first word named the browser; whatever it was, chromium runs.
    run.Arguments = command.Arguments;
    // Added here and not left to the template, so that a template from the settings gets the
    // private profile and the resolver rule too.
    run.Arguments << QStringLiteral("--user-data-dir=") + profile.path() << QStringLiteral("--no-first-run")
                  << QStringLiteral("--disable-extensions") << QStringLiteral("--disable-background-networking")
                  << QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND");
    // No --blink-settings=scriptEnabled=false here: chromium's headless
    // screenshot then writes nothing. The document's own policy
    // (ChromiumNoScriptPolicy) keeps its scripts from running.
    if (geteuid() == 0)
        run.Arguments << QStringLiteral("--no-sandbox");
    run.TimeLimitMs = shot.TimeLimitMs;
    run.OwnNetwork = true;
    const TProgramResult result = RunProgram(run);
    if (result.End == TProgramResult::TEnd::TimedOut) {
        error = QStringLiteral("The browser did not finish within ") + QString::number(shot.TimeLimitMs)
                + QStringLiteral(" ms and was ended");
        return false;
    }
    if (result.End == TProgramResult::TEnd::NotStarted) {
        error = result.Message;
        return false;
    }
    // Apart from the two ends handled above, the file decides: with a screenshot there, the run
    // counts as done whatever result.Message says.
    if (!QFileInfo::exists(shot.Screenshot)) {
        error = (result.Message.isEmpty() ? QStringLiteral("The browser wrote no screenshot") : result.Message)
                + AddressSpaceNote(QStringLiteral("chromium"));
        return false;
    }
    return true;
}
