#pragma once

#include <exception>

#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

/// Runs what a click, a key, a slot or a confirmation asks of a sample
/// widget; what it throws is logged under the "sample" category as
/// `prefix` + `what` + " failed", never passed back into the toolkit's event
/// loop. Whether the function returned normally.
template <class Function> bool GuardedCall(const char* prefix, const char* what, Function&& function) noexcept
{
    constexpr const char* kGuardedLogCategory = "sample";
    try
    {
        function();
        return true;
    }
    catch (const std::exception& error)
    {
        QUENMAR_LOG(kGuardedLogCategory, LogLevel::Error, prefix, what, " failed: ", error.what());
    }
    catch (...)
    {
        QUENMAR_LOG(kGuardedLogCategory, LogLevel::Error, prefix, what, " failed");
    }
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
