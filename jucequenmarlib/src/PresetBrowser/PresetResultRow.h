#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Quenmar::JuceQuenmarLib
{

/// One row of the preset list.
struct PresetResultRow
{
    PresetDataId mId;
    std::int64_t mKey = 0; ///< Preset_Id.key_id
    std::string mFilePath;
    bool mFeatured = false;
    bool mCorvaneFactory = false;
};

} // namespace Quenmar::JuceQuenmarLib
