/*
 * Helpers that put a test into conditions it cannot easily get otherwise: a comma-decimal locale,
 * a forked child with limits of its own, and repeatable noise images. The locale scope changes
 * process-wide state, so its destructor has to run before code that expects dots. The child
 * reports through a pipe, since its memory is not shared with the parent.
 */
#include "support/TestSupport.h"

#include <QLocale>

#include <csignal>
#include <random>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

CommaLocaleScope::CommaLocaleScope()
{
    // Copied at once, because a later setlocale may overwrite the string returned here.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    m_oldC = old ? QByteArray(old) : QByteArray("C");
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        // A locale that is not installed gives null and changes nothing, so the next spelling is
        // tried.
        if (std::setlocale(LC_NUMERIC, name)) {
            m_active = true;
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocaleScope::~CommaLocaleScope()
{
    std::setlocale(LC_NUMERIC, m_oldC.constData());
    QLocale::setDefault(QLocale::c());
}

TChildResult RunInChild(const std::function<bool(QString& text)>& work, qint64 fileSizeLimit, bool asNobody)
{
    TChildResult result;
    int channel[2];
    if (::pipe(channel) != 0)
        return result;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        bool ready = true;
        if (fileSizeLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        // Groups and gid go first: after setuid the child no longer has the privilege to change
        // them.
        if (ready && asNobody && ::geteuid() == 0)
            ready = ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
        QString text;
        const bool ok = ready && work(text);
        // The first byte is the verdict, the rest the text: true with "abc" travels as "1abc".
        const QByteArray message = QByteArray(1, ok ? '1' : '0') + (ready ? text : QStringLiteral("no limit")).toUtf8();
        qint64 sent = 0;
        while (sent < message.size()) {
            const ssize_t n = ::write(channel[1], message.constData() + sent, size_t(message.size() - sent));
            if (n <= 0)
                break;
            sent += n;
        }
        ::close(channel[1]);
        ::_exit(ready ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray message;
    char buffer[4096];
    for (;;) {
        // Read to the end before waitpid: a child blocked on a full pipe would never exit.
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        message.append(buffer, qsizetype(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed setup exits with 3, so Ran stays false although Text holds "no limit".
    result.Ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !message.isEmpty();
    result.Result = message.startsWith('1');
    result.Text = QString::fromUtf8(message.mid(1));
    return result;
}

QImage NoisePicture(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size; ++x)
            row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return picture;
}
