// The single-instance guard of the setting just_one: a lock file in the
// user's runtime folder, held while the program runs.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class TSingleInstance {
public:
    // Takes the lock of the name; false when another running instance holds it.
    bool Acquire(const QString& name = QStringLiteral("Quillor"));
    // Lets the lock go before the program ends without its destructors.
    void Release() { m_lock.reset(); }

private:
    std::unique_ptr<QLockFile> m_lock;
};
