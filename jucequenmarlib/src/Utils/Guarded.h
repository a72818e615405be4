#pragma once

#include <exception>
#include <string>

#include "log/CLog.h"

namespace Quenmar::JuceQuenmarLib
{

/// Runs a body so that nothing it throws reaches its caller: a slot's
/// connection, a painter or a mouse event handler. What it throws is logged,
/// after `where`.
template <class Function> void Guarded(const std::string& where, Function&& function)
{
    try
    {
        function();
    }
    catch (const std::exception& error)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, where + ": " + error.what());
    }
    catch (...)
    {
        CLog::GetInstance().Log("gui", LogLevel::Error, where);
    }
}

} // namespace Quenmar::JuceQuenmarLib
