#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"

namespace Steinberg
{

/// What a plug-in answers when the host asks which older class identifiers
/// (for example the VST2 build of the same instrument) it replaces. The SDK
/// subset of this platform does not declare it; the interface identifier and
/// the operation are the ones hosts ask for.
class IPluginCompatibility : public FUnknown
{
public:
    /// Writes the JSON text of the replaced class identifiers into the stream.
    virtual tresult PLUGIN_API getCompatibilityJSON(IBStream* stream) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID(IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)

} // namespace Steinberg
