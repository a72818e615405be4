#include "Preset/PresetLoader.h"

namespace Quenmar::JuceQuenmarLib
{

bool PresetLoader::IncludesForbiddenInstrument(const PresetData& preset) const
{
    if (mForbiddenInstruments.empty())
        return false;
    if (mForbiddenInstruments.count(preset.mId.mInstrumentId) != 0)
        return true;
    for (const PresetDataId& child : preset.mChildren)
        if (child.mInstrumentId != 0 && mForbiddenInstruments.count(child.mInstrumentId) != 0)
            return true;
    return false;
}

} // namespace Quenmar::JuceQuenmarLib
