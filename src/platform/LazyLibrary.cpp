#include "platform/LazyLibrary.h"

TLazyLibrary::TLazyLibrary(const QString& name, int version) : m_library(name, version) {}

bool TLazyLibrary::Load()
{
    std::call_once(m_once, [this] { m_loaded = m_library.load(); });
    return m_loaded;
}

QString TLazyLibrary::Error() const
{
    return m_loaded ? QString() : m_library.errorString();
}
