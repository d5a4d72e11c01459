#include "labels/FunctionServices.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {

// Build threads read the services while a test may replace them.
QMutex& ServicesLock()
{
    static QMutex lock;
    return lock;
}

TFunctionServices& Installed()
{
    static TFunctionServices services;
    return services;
}

// A test's services, which the program's installation (a session made
// inside the test) does not replace.
std::optional<TFunctionServices>& Scoped()
{
    static std::optional<TFunctionServices> services;
    return services;
}

} // namespace

void InstallFunctionServices(const TFunctionServices& services)
{
    QMutexLocker locker(&ServicesLock());
    if (services.RenderIcon)
        Installed().RenderIcon = services.RenderIcon;
    if (services.RunScript)
        Installed().RunScript = services.RunScript;
}

TFunctionServices FunctionServices()
{
    QMutexLocker locker(&ServicesLock());
    return Scoped() ? *Scoped() : Installed();
}

TFunctionServicesScope::TFunctionServicesScope(const TFunctionServices& services)
{
    QMutexLocker locker(&ServicesLock());
    m_previous = Scoped();
    Scoped() = services;
}

TFunctionServicesScope::~TFunctionServicesScope()
{
    QMutexLocker locker(&ServicesLock());
    Scoped() = m_previous;
}
