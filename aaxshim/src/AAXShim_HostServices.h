#pragma once

#include "aax/AAX_Description.h"

namespace Quenmar::AAXShim
{

/// The AAX host's services for this library (null before ACFStartup and
/// after ACFShutdown). Main thread.
void SetHostServices(AAX_IHostServices* services);

/// Reports a failed check to the host's assertion handler (nothing without
/// one); processing goes on.
void ReportAssertFailure(const char* expression, const char* file, int line);

} // namespace Quenmar::AAXShim

/// Reports the expression to the host when the result is not success.
#define AAXSHIM_CHECK_SUCCESS(err)                                                                           \
    do                                                                                                       \
    {                                                                                                        \
        if ((err) != AAX_SUCCESS)                                                                            \
            ::Quenmar::AAXShim::ReportAssertFailure("err == AAX_SUCCESS", __FILE__, __LINE__);               \
    } while (false)
