#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// The running product's version text, four dot-separated numbers.
std::string GetProductVersionText();

/// Records the multi-instrument host's version in an identity. Does nothing
/// unless `productId` is the host's (60): this instrument leaves ids alone.
void StampCorvaneVersions(std::int32_t productId, PresetDataId& id, bool setLast);

} // namespace Quenmar::JuceQuenmarLib
