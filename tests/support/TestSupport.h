// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <clocale>
#include <functional>

// Folder of the test fixtures in the source tree.
inline QString FixturePath(const QString& name)
{
    return QStringLiteral(QUILLOR_FIXTURES_DIR "/") + name;
}

// Switches the C and Qt locales to German (comma decimal separator) for the
// lifetime of the object, to show that number texts do not depend on them.
class CommaLocaleScope {
public:
    CommaLocaleScope();
    ~CommaLocaleScope();
    bool active() const { return m_active; }

private:
    QByteArray m_oldC;
    bool m_active = false;
};

// Whole-file helpers for tests that look at what the program wrote.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs work in a child process (fork) and hands back what it returned and
// the text it left. With a file-size limit its files may not grow past that
// many bytes (SIGXFSZ ignored, so a write beyond it fails with "File too
// large", as on a full disk); with asNobody a child of root runs as user
// nobody, for whom a folder of mode 0555 is read-only. Ran is false when
// the child could not be started or died.
struct TChildResult {
    bool Ran = false;
    bool Result = false;
    QString Text;
};
TChildResult RunInChild(const std::function<bool(QString& text)>& work, qint64 fileSizeLimit, bool asNobody = false);

// A picture of random pixels (the same for the same seed): no codec packs
// it small, so every file written from it passes a kilobyte.
QImage NoisePicture(int size, unsigned seed = 7);
