/*
 * Holds one shared set of services, replaced whole by each install; until then RunDirective is
 * null.
 */
#include "table/TableServices.h"

namespace {

TTableServices& Services()
{
    static TTableServices services;
    return services;
}

} // namespace

void InstallTableServices(const TTableServices& services)
{
    Services() = services;
}

const TTableServices& TableServices()
{
    return Services();
}
