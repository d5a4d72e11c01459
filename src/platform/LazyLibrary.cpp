/*
 * Opens shared libraries on first demand and fetches the function tables of the program's own
 * modules from them. Each attempt runs once even with several threads, and its outcome, failure
 * included, is kept for later calls. TProgramModule finds its file through ProgramModulePath and
 * asks its library for the entry function.
 */
#include "platform/LazyLibrary.h"

#include <QDir>
#include <QFileInfo>

TLazyLibrary::TLazyLibrary(const QString& name, int version) : m_library(name, version) {}

TLazyLibrary::TLazyLibrary(const QString& path) : m_library(path), m_path(path)
{
    // Binds every symbol while loading, so a missing one fails Load instead of a later call.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

bool TLazyLibrary::Load()
{
    // A module asked for by its path is that file or nothing: the loader's
    // other names for it are not tried.
    std::call_once(m_once,
                   [this] { m_loaded = (m_path.isEmpty() || QFileInfo(m_path).isFile()) && m_library.load(); });
    return m_loaded;
}

QString TLazyLibrary::Error() const
{
    if (m_loaded)
        return QString();
    if (!m_path.isEmpty() && !QFileInfo(m_path).isFile())
        return QStringLiteral("<") + m_path + QStringLiteral("> is missing");
    return m_library.errorString();
}

QString ProgramModulePath(const QString& fileName)
{
    // The link names the running program itself, whatever the working directory or the way it was
    // started.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString beside = QFileInfo(program).dir().filePath(fileName);
    // A module beside the program wins over the build's module directory. The path returned last
    // may not exist; Load then fails and Error names it.
    if (QFileInfo(beside).isFile())
        return beside;
#ifdef QUILLOR_MODULE_DIR
    return QDir(QStringLiteral(QUILLOR_MODULE_DIR)).filePath(fileName);
#else
    return beside;
#endif
}

TProgramModule::TProgramModule(const char* fileName, const char* entry, const void* linked)
    : m_fileName(fileName), m_entry(entry), m_library(ProgramModulePath(QString::fromLatin1(fileName))),
      m_table(linked)
{
}

const void* TProgramModule::Table(QString* reason)
{
    std::call_once(m_once, [this] {
        // A table linked into the program is used as it is, and no library is opened.
        if (m_table)
            return;
        const void* (*entry)() = nullptr;
        if (m_library.Resolve(m_entry, entry))
            m_table = entry();
    });
    if (!m_table && reason) {
        *reason = m_library.Error();
        // The library gives no error text when it did load, so what is missing is the entry
        // function or the table it returns.
        if (reason->isEmpty())
            *reason = QString::fromLatin1(m_fileName) + QStringLiteral(" gives no ") + QString::fromLatin1(m_entry);
    }
    return m_table;
}
