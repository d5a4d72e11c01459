#include "labels/FunctionServices.h"

#include <QMutex>
#include <QMutexLocker>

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
    return Installed();
}

TFunctionServicesScope::TFunctionServicesScope(const TFunctionServices& services) : m_previous(FunctionServices())
{
    QMutexLocker locker(&ServicesLock());
    Installed() = services;
}

TFunctionServicesScope::~TFunctionServicesScope()
{
    QMutexLocker locker(&ServicesLock());
    Installed() = m_previous;
}
