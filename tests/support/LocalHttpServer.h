// A tiny HTTP server on 127.0.0.1 for the download tests: it answers each
// request for a known path with its status and body, anything else with
// 404, and records the paths asked for. It runs on a thread of its own and
// stops with the object. No test needs the network.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// The constructor opens the socket and starts the thread; Serve() then takes one connection at a
// time and hands it to Answer(). The test's thread meets it only in the replies and the recorded
// requests, both behind m_lock.
class LocalHttpServer {
public:
    struct Reply {
        int Status = 200;
        QByteArray Body;
        QByteArray Location; // for a redirect
    };

    LocalHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname() reads back, so tests
        // running side by side do not collide.
        address.sin_port = 0;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer()
    {
        // The order matters: the thread uses the socket until it is joined, so the socket is
        // closed last. When the constructor failed there is no thread to join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Running() const { return m_port != 0; }
    // "http://127.0.0.1:port" + path.
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + path;
    }

    // The path must match the request line exactly, including any query. Setting a path again
    // replaces its reply.
    void Set(const QString& path, Reply reply)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_replies[path.toStdString()] = std::move(reply);
    }

    QStringList Requests() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            // Waits at most 50 ms for a connection, so the loop gets to look at m_stop; accept()
            // alone would block until a client came.
            pollfd wait{m_socket, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client)
    {
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
        // For "GET /a.zip HTTP/1.1" start is 4 and the path is "/a.zip".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Reply reply{404, QByteArray("not found"), {}};
        {
            // Unknown paths are recorded too. The reply is copied, so the lock is not held while
            // sending.
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests << QString::fromStdString(path);
            if (auto found = m_replies.find(path); found != m_replies.end())
                reply = found->second;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Status\r\nContent-Length: "
            + QByteArray::number(reply.Body.size()) + "\r\nConnection: close\r\n";
        if (!reply.Location.isEmpty())
            head += "Location: " + reply.Location + "\r\n";
        const QByteArray response = head + "\r\n" + reply.Body;
        qsizetype sent = 0;
        while (sent < response.size()) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that hung up into an error instead of a SIGPIPE that would end the test program.
            const ssize_t n = ::send(client, response.constData() + sent, size_t(response.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Mutable because Requests() is const and still has to lock.
    mutable std::mutex m_lock;
    std::map<std::string, Reply> m_replies;
    QStringList m_requests;
};
