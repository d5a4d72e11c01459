// Small helpers shared by the test programs.
#pragma once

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
