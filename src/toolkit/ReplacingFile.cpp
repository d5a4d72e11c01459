#include "toolkit/ReplacingFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file descriptor as a seekable device. Writes gather in a buffer and go
// to the system in large blocks at their own positions, so that the first
// refusal of the system is caught with its error number, which a buffered
// QFile loses when a block is written only in part. A file that goes to the
// disk before it replaces the old one is sent on its way as it grows, so that
// the wait at the end is for its last part only.
class TDescriptorDevice final : public QIODevice {
public:
    TDescriptorDevice(int fd, bool toDisk) : m_fd(fd), m_toDisk(toDisk)
    {
        QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }

    qint64 size() const override
    {
        struct stat status {};
        const qint64 onDisk = ::fstat(m_fd, &status) == 0 ? qint64(status.st_size) : 0;
        return qMax(onDisk, m_start + qint64(m_pending.size()));
    }

    // Writes what is gathered; false once the system refused.
    bool Drain()
    {
        WriteAt(m_pending.constData(), m_pending.size(), m_start);
        m_pending.clear();
        return m_error == 0;
    }

    int Error() const { return m_error; }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_error != 0)
            return -1;
        const qint64 at = pos();
        if (!m_pending.isEmpty() && at != m_start + m_pending.size() && !Drain())
            return -1;
        // A large block goes to the system as it is, not copied first.
        if (length >= kBlock) {
            if (!Drain() || !WriteAt(data, length, at))
                return -1;
            return length;
        }
        if (m_pending.isEmpty())
            m_start = at;
        m_pending.append(data, length);
        if (m_pending.size() >= kBlock && !Drain())
            return -1;
        return length;
    }

    qint64 readData(char* data, qint64 length) override
    {
        if (!Drain())
            return -1;
        for (;;) {
            const ssize_t n = ::pread(m_fd, data, size_t(length), off_t(pos()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_error = errno;
            return n;
        }
    }

private:
    bool WriteAt(const char* data, qint64 length, qint64 at)
    {
        qint64 done = 0;
        while (m_error == 0 && done < length) {
            const ssize_t n = ::pwrite(m_fd, data + done, size_t(length - done), off_t(at + done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing and says nothing is a full disk too.
            if (n <= 0)
                m_error = n < 0 ? errno : ENOSPC;
            else
                done += n;
        }
        if (m_toDisk && done > 0)
            WriteAhead(at, at + done);
        return m_error == 0;
    }

    // Once many bytes were written since the last time, starts the disk on
    // them without waiting for it.
    void WriteAhead(qint64 from, qint64 to)
    {
        m_aheadFrom = m_aheadTo > m_aheadFrom ? qMin(m_aheadFrom, from) : from;
        m_aheadTo = qMax(m_aheadTo, to);
        if (m_aheadTo - m_aheadFrom < kWriteAhead)
            return;
        ::sync_file_range(m_fd, off_t(m_aheadFrom), off_t(m_aheadTo - m_aheadFrom), SYNC_FILE_RANGE_WRITE);
        m_aheadFrom = m_aheadTo = 0;
    }

    static constexpr qsizetype kBlock = 1 << 18;
    static constexpr qint64 kWriteAhead = qint64(8) << 20;
    int m_fd;
    const bool m_toDisk;
    qint64 m_aheadFrom = 0;
    qint64 m_aheadTo = 0;
    int m_error = 0;
    qint64 m_start = 0;
    QByteArray m_pending;
};

// The file a name stands for: a symbolic link's final target, so that the
// new file replaces what the link points at and the link stays.
QString FinalTarget(const QString& fileName)
{
    QString path = QFileInfo(fileName).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    return path;
}

QString RandomLetters()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 8; ++i)
        text += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return text;
}

} // namespace

QString WorkFilePrefix()
{
    return QStringLiteral(".quillor-");
}

QString WorkFileName(const QString& folder, const QString& suffix)
{
    return folder + QLatin1Char('/') + WorkFilePrefix() + QString::number(::getpid()) + QLatin1Char('-')
        + RandomLetters() + suffix;
}

QString UnableToCreate(const QString& fileName, const QString& reason)
{
    const QString message = QStringLiteral("Unable to create <") + fileName + QLatin1Char('>');
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

struct TReplacingFile::TState {
    QString FileName;
    TWriteSync Sync = TWriteSync::Sync;
    QString Target;
    QString Temporary;
    int Fd = -1;
    std::unique_ptr<TDescriptorDevice> Device;
    QString Reason;
    QString WriterReason;
};

TReplacingFile::TReplacingFile(const QString& fileName, TWriteSync sync) : m(std::make_unique<TState>())
{
    m->FileName = fileName;
    m->Sync = sync;
}

TReplacingFile::~TReplacingFile()
{
    Cancel();
}

bool TReplacingFile::Open()
{
    Cancel();
    m->Reason.clear();
    m->WriterReason.clear();
    if (m->FileName.isEmpty()) {
        m->Reason = QStringLiteral("No file name");
        return false;
    }
    m->Target = FinalTarget(m->FileName);
    const QFileInfo target(m->Target);
    if (target.isDir()) {
        m->Reason = SystemReason(EISDIR);
        return false;
    }
    // The extension stays, for libraries that look at it.
    const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = WorkFileName(target.absolutePath(), suffix);
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m->Fd = fd;
            m->Temporary = name;
            break;
        }
        if (errno != EEXIST) {
            m->Reason = SystemReason(errno);
            return false;
        }
    }
    if (m->Fd < 0) {
        m->Reason = SystemReason(EEXIST);
        return false;
    }
    // The new file keeps the old one's permissions, as an edit in place would.
    struct stat status {};
    if (::stat(QFile::encodeName(m->Target).constData(), &status) == 0)
        ::fchmod(m->Fd, status.st_mode & 07777);
    m->Device = std::make_unique<TDescriptorDevice>(m->Fd, m->Sync == TWriteSync::Sync);
    return true;
}

QIODevice& TReplacingFile::Device()
{
    if (!m->Device) {
        // Not open: a device that takes nothing, so a writer fails cleanly.
        m->Device = std::make_unique<TDescriptorDevice>(-1, false);
    }
    return *m->Device;
}

QString TReplacingFile::TemporaryName() const
{
    return m->Temporary;
}

bool TReplacingFile::Flush()
{
    if (m->Fd < 0)
        return false;
    if (m->Device->Drain())
        return true;
    m->Reason = SystemReason(m->Device->Error());
    return false;
}

void TReplacingFile::Fail(const QString& reason)
{
    if (m->WriterReason.isEmpty())
        m->WriterReason = reason.isEmpty() ? QStringLiteral("Write failed") : reason;
}

bool TReplacingFile::Commit()
{
    if (m->Fd < 0) {
        if (m->Reason.isEmpty())
            m->Reason = QStringLiteral("Not open");
        return false;
    }
    int error = m->Device->Drain() ? 0 : m->Device->Error();
    if (error == 0 && m->Device->Error() != 0)
        error = m->Device->Error();
    if (error == 0 && m->WriterReason.isEmpty() && m->Sync == TWriteSync::Sync) {
        while (::fdatasync(m->Fd) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
    }
    m->Device->close();
    // Some file systems report a failed write only when the file is closed.
    if (::close(m->Fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m->Fd = -1;
    if (error == 0 && m->WriterReason.isEmpty()
        && std::rename(QFile::encodeName(m->Temporary).constData(), QFile::encodeName(m->Target).constData()) != 0)
        error = errno;
    if (error == 0 && m->WriterReason.isEmpty()) {
        m->Temporary.clear();
        m->Device.reset();
        return true;
    }
    m->Reason = error != 0 ? SystemReason(error) : m->WriterReason;
    Cancel();
    return false;
}

void TReplacingFile::Cancel()
{
    if (m->Device)
        m->Device->close();
    if (m->Fd >= 0) {
        ::close(m->Fd);
        m->Fd = -1;
    }
    if (!m->Temporary.isEmpty()) {
        QFile::remove(m->Temporary);
        m->Temporary.clear();
    }
    m->Device.reset();
}

QString TReplacingFile::FileName() const
{
    return m->FileName;
}

QString TReplacingFile::Reason() const
{
    // A refusal the device met while the writer was still writing.
    if (m->Reason.isEmpty() && m->Device && m->Device->Error() != 0)
        return SystemReason(m->Device->Error());
    return m->Reason;
}

QString TReplacingFile::Error() const
{
    return UnableToCreate(m->FileName, m->Reason);
}

bool WriteFileReplacing(const QString& fileName, const std::function<bool(QIODevice&, QString*)>& write,
                        QString* error, TWriteSync sync)
{
    TReplacingFile file(fileName, sync);
    if (file.Open()) {
        QString reason;
        if (!write(file.Device(), &reason))
            file.Fail(reason);
        if (file.Commit())
            return true;
    }
    if (error)
        *error = file.Error();
    return false;
}


bool WriteBytesReplacing(const QString& fileName, const QByteArray& bytes, QString* error, TWriteSync sync)
{
    return WriteFileReplacing(
        fileName, [&bytes](QIODevice& file, QString*) { return file.write(bytes) == bytes.size(); }, error, sync);
}
