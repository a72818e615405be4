#pragma once

#include "log/CLog.h"

namespace Quenmar::WrapperLib
{

/// The log this library writes to (the process-wide CLog): one accessor for
/// every file of the library instead of a local helper each.
inline CLog& Log()
{
    return CLog::GetInstance();
}

} // namespace Quenmar::WrapperLib
