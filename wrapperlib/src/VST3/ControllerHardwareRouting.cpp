#include "wrapperlib/src/VST3/ControllerHardwareRouting.h"

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr uint32_t kDisplayButtonCount = 8;
constexpr float kPressedAbove = 0.5f;
bool Is(const std::optional<ParamId>& reserved, ParamId id)
{
    return reserved.has_value() && *reserved == id;
}

/// The entry's index in the reserved VST table (its names are the keyboards' contract).
uint32_t ReservedVstIndex(std::string_view name)
{
    return static_cast<uint32_t>(
        ReservedParams::FindReservedVstIndex(name).value_or(ReservedParams::kReservedVstCount));
}

bool OfferEncoderTurn(OutputHWManager& hardware, int32_t steps, float fraction)
{
    if (hardware.GetControllerBrowser() != nullptr)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderTurn;
        event.mValue = steps;
        event.mFraction = fraction;
        return hardware.DispatchControllerEvent(event);
    }
    return hardware.OnTskm3EncoderTurn(steps, fraction);
}

bool OfferEncoderClick(OutputHWManager& hardware, bool pressed)
{
    if (hardware.GetControllerBrowser() != nullptr)
    {
        ControllerEvent event;
        event.mKind = ControllerEvent::Kind::EncoderClick;
        event.mFlag = pressed;
        return hardware.DispatchControllerEvent(event);
    }
    return hardware.OnTskm3EncoderClick(pressed);
}
} // namespace

bool RouteHardwareControl(BaseController& owner, OutputHWManager* hardware, ParamId id,
                          const ParamValue& value, int origin)
{
    if (hardware == nullptr || !value.IsFloat())
        return false;
    static const uint32_t firstDisplayButton = ReservedVstIndex("HardwareDisplayControl1");
    const float v = value.GetFloat();
    for (uint32_t k = 0; k < kDisplayButtonCount; ++k)
    {
        if (!Is(owner.GetReservedVstParamId(firstDisplayButton + k, 0), id))
            continue;
        // Only the keyboard's own presses: an automation lane or a restored state is no press.
        if (origin == OriginCode(ChangeOrigin::kMidiLearn))
            hardware->OnScreenButton(static_cast<int32_t>(k), v > kPressedAbove);
        return true;
    }
    if (Is(owner.GetReservedVstParamId(ReservedParams::kBrowsePreset, 0), id))
    {
        if (!owner.IsHardwareBrowseChangeIgnored(origin))
        {
            const auto [steps, fraction] = owner.DecodeControllerStep(id, v);
            if (steps != 0 || fraction != 0.0f)
                OfferEncoderTurn(*hardware, steps, fraction);
        }
        return true;
    }
    if (Is(owner.GetReservedVstParamId(ReservedVstIndex("Validate Preset"), 0), id))
    {
        if (!owner.IsHardwareBrowseChangeIgnored(origin))
        {
            const bool pressed = owner.DecodeButtonValue(id, v) >= kPressedAbove;
            if (!OfferEncoderClick(*hardware, pressed))
                hardware->OnValidatePresetControl(pressed ? 1 : 0);
        }
        return true;
    }
    // The filter encoder and its button go straight to the preset browser's filter walk.
    if (Is(owner.GetReservedVstParamId(ReservedParams::kBrowseFilter, 0), id))
    {
        if (!owner.IsHardwareBrowseChangeIgnored(origin))
        {
            const auto [steps, fraction] = owner.DecodeControllerStep(id, v);
            owner.BrowseFilterFromHardware(steps, fraction, true);
        }
        return true;
    }
    if (Is(owner.GetReservedVstParamId(ReservedVstIndex("Validate Filter"), 0), id))
    {
        if (!owner.IsHardwareBrowseChangeIgnored(origin))
            owner.ValidateFilterFromHardware(owner.DecodeButtonValue(id, v) >= kPressedAbove);
        return true;
    }
    return false;
}

} // namespace Quenmar::WrapperLib
