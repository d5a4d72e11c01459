// Small helpers shared by the test programs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <clocale>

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
