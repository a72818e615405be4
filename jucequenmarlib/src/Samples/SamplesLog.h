#pragma once

#include "basictools/log/LogLevel.h"
#include "basictools/log/ObservedLog.h"

namespace Quenmar::JuceQuenmarLib
{

/// The messages of the samples code: the library's log plus an observer for tests.
using SamplesLog = ObservedLog<struct SamplesLogTag>;

} // namespace Quenmar::JuceQuenmarLib
