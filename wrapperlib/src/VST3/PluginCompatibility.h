#pragma once

#include "wrapperlib/src/VST3/IPluginCompatibility.h"

#include "base/source/fobject.h"

#include <string>

namespace Quenmar::WrapperLib
{

/// The factory's compatibility class: tells the host that the audio module
/// replaces the VST2 build of the instrument. Lives while the host holds a
/// reference. Any thread.
class PluginCompatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility
{
public:
    PluginCompatibility() = default;

    /// The create function of the factory's compatibility class.
    static Steinberg::FUnknown* Create(void* context);

    Steinberg::tresult PLUGIN_API getCompatibilityJSON(Steinberg::IBStream* stream) override;

    /// The text getCompatibilityJSON writes.
    static std::string BuildCompatibilityJSON();

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(Steinberg::FObject)
};

/// The printed form of a 16-byte class identifier that hosts compare: bytes
/// 0-3 as a little-endian 32-bit number ("%08X"), bytes 4-5 and 6-7 as
/// little-endian 16-bit numbers ("%04X"), then bytes 8-15 ("%02X" each).
std::string PrintClassIdentifier(const Steinberg::TUID bytes);

} // namespace Quenmar::WrapperLib
