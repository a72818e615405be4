#include "Preset/ParamWrapper/PresetParamDesc.h"

#include "Preset/PresetLog.h"

namespace Quenmar::JuceQuenmarLib
{

float PresetParamValue::GetFloat() const
{
    if (!mIsFloat)
    {
        PresetLog::Log("internal", LogLevel::Error, "GetFloat called on a ParamValue containing data.");
        return 0.0f;
    }
    return mFloat;
}

} // namespace Quenmar::JuceQuenmarLib
