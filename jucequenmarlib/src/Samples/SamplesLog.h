#pragma once

#include "log/LogLevel.h"
#include "log/ObservedLog.h"

namespace Quenmar::JuceQuenmarLib
{

/// The messages of the samples code: the library's log plus an observer for tests.
using SamplesLog = ObservedLog<struct SamplesLogTag>;

} // namespace Quenmar::JuceQuenmarLib
