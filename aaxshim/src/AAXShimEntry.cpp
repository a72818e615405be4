// The library's exported entry points (C names; see aax/AAX_Description.h).
#include "AAXShim_Describe.h"
#include "AAXShim_HostServices.h"
#include "log/CLog.h"
#include "resources/Resources.h"

#define AAXSHIM_EXPORT extern "C" __attribute__((visibility("default")))

AAXSHIM_EXPORT AAX_Result ACFStartup(AAX_IHostServices* host)
{
    Quenmar::AAXShim::SetHostServices(host);
    return AAX_SUCCESS;
}

AAXSHIM_EXPORT AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    try
    {
        return Quenmar::AAXShim::GetEffectDescriptions(collection);
    }
    catch (...)
    {
        // Nothing may unwind into the host.
        return AAX_ERROR_NULL_OBJECT;
    }
}

AAXSHIM_EXPORT AAX_Result ACFShutdown()
{
    Quenmar::AAXShim::SetHostServices(nullptr);
    // This library's own log and resource folders (each library has its own):
    // a host unloads the library after this call, and what they hold would
    // be lost with it. The log goes last, as the resources log through it.
    Quenmar::Resources::Destroy();
    Quenmar::CLog::Destroy();
    return AAX_SUCCESS;
}
