#pragma once

#include "wrapperlib/src/Params/ParamsLog.h"

#include "basictools/tests/ObservedLogCapture.h"

namespace Quenmar::WrapperLib::Testing
{

/// Records what the parameter model logs while it lives.
using LogCapture = Quenmar::Testing::ObservedLogCapture<ParamsLog::Channel>;

} // namespace Quenmar::WrapperLib::Testing
