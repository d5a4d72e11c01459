// A shared library opened the first time one of its functions is wanted.
// Libraries that only some scripts need (SVG pictures, cancelling a query on
// a PostgreSQL server) stay out of the program's start: every start maps and
// relocates each library linked in, with all the libraries they bring, and
// the children of a build over several processes each start the program anew.
// The same holds for the program's own modules (PDF files, PDF pictures and
// workbooks, in src/modules).
#pragma once

#include <QLibrary>
#include <QString>

#include <mutex>

class TLazyLibrary {
public:
    // Name and major version as the loader finds them: ("rsvg-2", 2) opens
    // librsvg-2.so.2.
    TLazyLibrary(const QString& name, int version);
    // A module of the program itself, by its full path: every symbol it
    // needs is bound when it opens, so a missing one is an error then.
    explicit TLazyLibrary(const QString& path);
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
    QString m_path; // a module of the program; empty for a system library
    std::once_flag m_once;
    bool m_loaded = false;
    bool m_missing = false; // the module's file is not there
};

// Where a module of the program lies: beside the program, else in the folder
// the build put it in. Only these two places, never the loader's search path.
QString ProgramModulePath(const QString& fileName);

// A module of the program: a table of functions its extern "C" function
// entry gives, opened once, from any thread. The entry is declared as it
// is called, `const void* entry()`: a call through a pointer of another
// function type is undefined, and clang's checker stops the program there. A program that has the
// module's code linked in (the tests) passes its table as linked, and the
// file is never opened. What names the module's work in messages.
class TProgramModule {
public:
    TProgramModule(const char* what, const char* fileName, const char* entry, const void* linked = nullptr);

    // The table, or null with the reason: "<what> (<file>) cannot be
    // opened: " and why.
    const void* Table(QString* reason);
    // The same, and the reason also goes to the warnings, once: for work
    // that then fails without a message of its own (a picture read as
    // unreadable).
    const void* TableSayingWhyOnce(QString* reason);

private:
    const char* m_what;
    const char* m_fileName;
    const char* m_entry;
    TLazyLibrary m_library;
    std::once_flag m_once;
    std::once_flag m_said;
    const void* m_table = nullptr;
};
