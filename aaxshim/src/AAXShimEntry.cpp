// The library's exported entry points (C names; see aax/AAX_Description.h).
#include "AAXShim_Describe.h"
#include "AAXShim_HostServices.h"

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
    return AAX_SUCCESS;
}
