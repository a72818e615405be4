#pragma once

// A parameter value as the 14-bit data of an RPN or NRPN message to a
// keyboard: positive values of the parameter's range on 0..8191, negative ones
// counting down from 16383, scaled by the parameter's "rpnscalefactor".

#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <cstdint>

namespace Quenmar::WrapperLib::HardwareOutput
{

struct RpnValue
{
    /// False: nothing is to be sent.
    bool mValid = false;
    uint16_t mValue = 0;
};

/// v is the normalized value; outside the mapping's range it is refused (logged).
RpnValue ConvertParamToRpnValue(float v, const ParamDescriptor& descriptor);

} // namespace Quenmar::WrapperLib::HardwareOutput
