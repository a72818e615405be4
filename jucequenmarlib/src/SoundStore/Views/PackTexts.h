#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// A pack's number of sounds as every store page writes it: "0 Sound", "1 Sound", "12 Sounds".
inline std::string SoundCountText(std::int32_t count)
{
    return std::to_string(count) + " Sound" + (count > 1 ? "s" : "");
}

} // namespace Quenmar::JuceQuenmarLib
