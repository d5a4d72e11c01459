#include "platform/ForkServer.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// Messages are whole packets (SOCK_SEQPACKET): a kind byte, a process id
// and a value (a ticket or a wait status), then for a start its texts,
// each ended by a zero byte: the argument count, the arguments, the
// folder, the environment.
enum TKind : char {
    kStart = 'S',   // parent -> server, with two descriptors
    kKill = 'K',    // parent -> server
    kStarted = 'P', // server -> parent: the child's id, or -errno, and the ticket
    kEnded = 'E',   // server -> parent: the child's id and wait status
};

// The most a start may carry: a larger environment goes the usual way.
constexpr size_t kMostRequest = 256 * 1024;

struct TMessage {
    char Kind = 0;
    int32_t Pid = 0;
    int32_t Value = 0;
};

int g_socket = -1;      // the parent's end; -1 without a server
pid_t g_server = -1;
int g_lastTicket = 0;
// Ends reported by the server and not yet asked for.
std::map<pid_t, int>& Ended()
{
    static std::map<pid_t, int> ended;
    return ended;
}
// Starts reported by the server, by ticket: the child's id or -errno.
std::map<int, pid_t>& StartsByTicket()
{
    static std::map<int, pid_t> started;
    return started;
}

bool SendMessage(int socket, const TMessage& message, const std::string& body = {}, const int* fds = nullptr,
                 int fdCount = 0)
{
    std::string packet(sizeof message, '\0');
    std::memcpy(packet.data(), &message, sizeof message);
    packet += body;
    iovec part{packet.data(), packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    if (fdCount > 0) {
        header.msg_control = control;
        header.msg_controllen = CMSG_SPACE(size_t(fdCount) * sizeof(int));
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(size_t(fdCount) * sizeof(int));
        std::memcpy(CMSG_DATA(rights), fds, size_t(fdCount) * sizeof(int));
    }
    for (;;) {
        const ssize_t sent = sendmsg(socket, &header, MSG_NOSIGNAL);
        if (sent == ssize_t(packet.size()))
            return true;
        if (sent < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// One packet: false at the end of the stream or on an error. Descriptors
// that came with it land in fds (-1 where none).
bool ReceiveMessage(int socket, TMessage& message, std::string& body, int fds[2])
{
    // One buffer for every message: each process has one reader.
    static std::string packet(kMostRequest + sizeof message, '\0');
    iovec part{packet.data(), packet.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    fds[0] = fds[1] = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            std::memcpy(fds, CMSG_DATA(c), std::min<size_t>(count, 2) * sizeof(int));
            for (size_t i = 2; i < count; ++i) {
                int extra;
                std::memcpy(&extra, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                close(extra);
            }
        }
    }
    if (got < ssize_t(sizeof message) || (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        for (int i = 0; i < 2; ++i)
            if (fds[i] >= 0)
                close(fds[i]);
        return false;
    }
    std::memcpy(&message, packet.data(), sizeof message);
    body.assign(packet.data() + sizeof message, size_t(got) - sizeof message);
    return true;
}

// The texts of a start, each ended by a zero byte.
std::vector<std::string> Texts(const std::string& body)
{
    std::vector<std::string> texts;
    size_t at = 0;
    while (at < body.size()) {
        const size_t end = body.find('\0', at);
        if (end == std::string::npos)
            break;
        texts.emplace_back(body, at, end - at);
        at = end + 1;
    }
    return texts;
}

// In a child the server just forked: becomes the program run with the
// request, or ends with status 127.
std::vector<std::string> BecomeChild(int socket, int reaped, const sigset_t& before, const std::string& body,
                                     const int fds[2])
{
    close(socket);
    close(reaped);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::vector<std::string> texts = Texts(body);
    const size_t count = texts.empty() ? 0 : size_t(std::strtoul(texts[0].c_str(), nullptr, 10));
    if (texts.size() < 2 + count)
        _exit(127);
    std::vector<std::string> arguments(texts.begin() + 1, texts.begin() + 1 + long(count));
    const std::string& folder = texts[1 + count];
    const int input = open("/dev/null", O_RDONLY);
    if (input < 0 || dup2(input, 0) < 0 || dup2(fds[0], 1) < 0 || dup2(fds[1], 2) < 0)
        _exit(127);
    // Nothing else of the server's goes with the child.
    close_range(3, ~0u, 0);
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        _exit(127);
    // The environment's texts outlive every reader, the libraries' own
    // clean-up at exit included: they are never freed.
    static auto* environment = new std::vector<std::string>(texts.begin() + 2 + long(count), texts.end());
    static auto* pointers = new std::vector<char*>;
    for (std::string& entry : *environment)
        pointers->push_back(entry.data());
    pointers->push_back(nullptr);
    environ = pointers->data();
    return arguments;
}

// The server's loop: starts, kills and reaps children until the parent's
// end of the socket closes. Returns only in a child it forked.
std::vector<std::string> Serve(int socket)
{
    // Ignored, the ends of children would be neither signalled nor told.
    signal(SIGCHLD, SIG_DFL);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &chld, &before);
    const int reaped = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);
    if (reaped < 0)
        _exit(0);
    std::set<pid_t> children;
    for (;;) {
        pollfd waits[2] = {{socket, POLLIN, 0}, {reaped, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (waits[1].revents & POLLIN) {
            signalfd_siginfo info;
            while (read(reaped, &info, sizeof info) == ssize_t(sizeof info)) {
            }
            int status = 0;
            pid_t child;
            while ((child = waitpid(-1, &status, WNOHANG)) > 0) {
                children.erase(child);
                SendMessage(socket, {kEnded, child, status});
            }
        }
        if (!(waits[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        TMessage message;
        std::string body;
        int fds[2];
        if (!ReceiveMessage(socket, message, body, fds))
            break;
        if (message.Kind == kKill) {
            if (children.count(message.Pid) > 0)
                kill(message.Pid, SIGKILL);
            continue;
        }
        if (message.Kind != kStart || fds[0] < 0 || fds[1] < 0) {
            for (int fd : fds)
                if (fd >= 0)
                    close(fd);
            SendMessage(socket, {kStarted, -EINVAL, message.Value});
            continue;
        }
        const pid_t child = fork();
        const int reason = errno;
        if (child == 0)
            return BecomeChild(socket, reaped, before, body, fds);
        close(fds[0]);
        close(fds[1]);
        if (child > 0)
            children.insert(child);
        SendMessage(socket, {kStarted, child > 0 ? child : -reason, message.Value});
    }
    // The parent has gone: its children are theirs to finish.
    _exit(0);
}

// Reads the server's messages, recording starts and ends, until known()
// holds, waiting at most ms (-1: no limit). False when it did not hold in
// time or the server is gone.
template <typename TKnown>
bool Await(int ms, TKnown known)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!known()) {
        if (g_socket < 0)
            return false;
        int left = -1;
        if (ms >= 0) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            const long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            left = int(std::max<long>(0, ms - spent));
        }
        pollfd wait{g_socket, POLLIN, 0};
        const int ready = poll(&wait, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        TMessage message;
        std::string body;
        int fds[2];
        if (!ReceiveMessage(g_socket, message, body, fds)) {
            TForkServer::Stop();
            return false;
        }
        if (message.Kind == kEnded)
            Ended()[message.Pid] = message.Value;
        else if (message.Kind == kStarted)
            StartsByTicket()[message.Value] = message.Pid;
    }
    return true;
}

} // namespace

std::optional<std::vector<std::string>> TForkServer::Start()
{
    if (g_socket >= 0)
        return std::nullopt;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    const pid_t server = fork();
    if (server < 0) {
        close(ends[0]);
        close(ends[1]);
        return std::nullopt;
    }
    if (server == 0) {
        close(ends[0]);
        return Serve(ends[1]);
    }
    close(ends[1]);
    g_socket = ends[0];
    g_server = server;
    return std::nullopt;
}

bool TForkServer::Available()
{
    return g_socket >= 0;
}

int TForkServer::Request(const QStringList& arguments, const QStringList& environment, const QString& folder,
                         int outputFd, int errorFd, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return -1;
    };
    if (g_socket < 0)
        return fail(QStringLiteral("No fork server"));
    for (const QString& text : arguments + environment + QStringList{folder})
        if (text.contains(QChar(0)))
            return fail(QStringLiteral("A zero character in an argument"));
    std::string body = std::to_string(arguments.size());
    body += '\0';
    const auto add = [&body](const QString& text) {
        body += text.toLocal8Bit().toStdString();
        body += '\0';
    };
    for (const QString& argument : arguments)
        add(argument);
    add(folder);
    for (const QString& entry : environment)
        add(entry);
    if (body.size() > kMostRequest)
        return fail(QStringLiteral("Too large an environment"));
    const int ticket = ++g_lastTicket;
    const int fds[2] = {outputFd, errorFd};
    if (!SendMessage(g_socket, {kStart, 0, ticket}, body, fds, 2)) {
        Stop();
        return fail(QStringLiteral("The fork server has gone"));
    }
    return ticket;
}

pid_t TForkServer::Started(int ticket, QString* error)
{
    if (!Await(-1, [ticket] { return StartsByTicket().count(ticket) > 0; })) {
        if (error)
            *error = QStringLiteral("The fork server has gone");
        return -1;
    }
    const pid_t child = StartsByTicket()[ticket];
    StartsByTicket().erase(ticket);
    if (child <= 0 && error)
        *error = QString::fromLocal8Bit(std::strerror(-child));
    return child > 0 ? child : -1;
}

bool TForkServer::Wait(pid_t child, int ms, int* status)
{
    if (!Await(ms, [child] { return Ended().count(child) > 0; }))
        return false;
    // Told once: the id may later be another child's.
    const auto known = Ended().find(child);
    if (status)
        *status = known->second;
    Ended().erase(known);
    return true;
}

void TForkServer::Kill(pid_t child)
{
    if (g_socket >= 0 && !Ended().count(child))
        SendMessage(g_socket, {kKill, child, 0});
}

void TForkServer::Stop()
{
    if (g_socket < 0)
        return;
    close(g_socket);
    g_socket = -1;
    if (g_server > 0)
        waitpid(g_server, nullptr, 0);
    g_server = -1;
    // What the server told is of no use to a later one.
    Ended().clear();
    StartsByTicket().clear();
}
