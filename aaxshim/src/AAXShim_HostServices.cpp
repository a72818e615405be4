#include "AAXShim_HostServices.h"

#include <atomic>

namespace Quenmar::AAXShim
{

namespace
{
std::atomic<AAX_IHostServices*> gHostServices{nullptr};
}

void SetHostServices(AAX_IHostServices* services)
{
    gHostServices.store(services);
}

void ReportAssertFailure(const char* expression, const char* file, int line)
{
    if (AAX_IHostServices* services = gHostServices.load())
    {
        services->HandleAssertFailure(file, line, expression);
    }
}

} // namespace Quenmar::AAXShim
