#include "wrapperlib/src/Midi/HardwareOutput/RpnValue.h"

#include "log/CLog.h"

#include <cmath>

namespace Quenmar::WrapperLib::HardwareOutput
{

namespace
{
constexpr uint16_t kHalfRange = 8192;
constexpr uint16_t kFullRange = 16384;
/// The largest positive data value and its half: the keyboard reads 8192 and 4096 as negative steps.
constexpr uint16_t kPositiveTop = 8191;
constexpr uint16_t kQuarter = 4096;
} // namespace

RpnValue ConvertParamToRpnValue(float v, const ParamDescriptor& descriptor)
{
    const ParamDescriptor::Mapping& mapping = descriptor.mMapping;
    if (v < mapping.GetMinimum() || v > mapping.GetMaximum())
    {
        CLog::GetInstance().Log(
            "parameters", LogLevel::Warning,
            "Converting param to RPN or NRPN failed due to out of mapping range. Value : ", v,
            " / Mapping Min : ", mapping.GetMinimum(), " / Mapping Max : ", mapping.GetMaximum());
        return {};
    }
    const float d = mapping.NormalizedToValue(v);
    const float scaled =
        std::trunc(std::fabs(d) * static_cast<float>(kHalfRange) * descriptor.mRpnScaleFactor);
    const float saturated = std::fmin(scaled, 65535.0f);
    auto g = static_cast<uint16_t>(saturated);
    if (d >= 0.0f)
    {
        if (g == kHalfRange)
            g = kPositiveTop;
        if (g == kQuarter)
            g = kQuarter - 1;
    }
    else
    {
        g = static_cast<uint16_t>(kFullRange - g);
    }
    if (g == kFullRange)
        g = kFullRange - 1;
    if (g >= kFullRange)
        return {};
    return {true, g};
}

} // namespace Quenmar::WrapperLib::HardwareOutput
