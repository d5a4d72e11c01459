// A shared library opened the first time one of its functions is wanted.
// Libraries that only some scripts need (SVG pictures, cancelling a query on
// a PostgreSQL server) stay out of the program's start: every start maps and
// relocates each library linked in, with all the libraries they bring, and
// the children of a build over several processes each start the program anew.
#pragma once

#include <QLibrary>
#include <QString>

#include <mutex>

class TLazyLibrary {
public:
    // Name and major version as the loader finds them: ("rsvg-2", 2) opens
    // librsvg-2.so.2.
    TLazyLibrary(const QString& name, int version);
    TLazyLibrary(const TLazyLibrary&) = delete;
    TLazyLibrary& operator=(const TLazyLibrary&) = delete;

    // Opens the library on the first call (from any thread); false when it
    // cannot be opened, with the reason in Error().
    bool Load();
    QString Error() const;

    // Sets function to the named symbol of the library (or of a library it
    // brings); false, and function null, when either is missing.
    template <typename Function>
    bool Resolve(const char* symbol, Function*& function)
    {
        function = Load() ? reinterpret_cast<Function*>(m_library.resolve(symbol)) : nullptr;
        return function != nullptr;
    }

private:
    QLibrary m_library;
    std::once_flag m_once;
    bool m_loaded = false;
};
