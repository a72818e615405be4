#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A pack's number of sounds as the pack page writes it: "0 Sound", "1 Sound", "12 Sounds".
inline std::string SoundCountText(std::int32_t count)
{
    return std::to_string(count) + " Sound" + (count > 1 ? "s" : "");
}

/// A pack's number of presets as the store's grid writes it under the pack's name: "12 presets".
inline std::string GridPresetCountText(std::int32_t count)
{
    return std::to_string(count) + " presets";
}

} // namespace Quenmar::JuceQuenmarLib
