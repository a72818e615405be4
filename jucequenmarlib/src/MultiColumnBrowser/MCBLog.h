#pragma once

#include "log/ObservedLog.h"

namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
{

/// The browsers' log (tests observe it).
using MCBLog = ObservedLog<struct MCBLogTag>;

} // namespace Quenmar::JuceQuenmarLib::MultiColumnBrowser
