#include "Preset/PresetLoader.h"

namespace Quenmar::JuceQuenmarLib
{

void PresetLoader::SetPendingRequest(Request request)
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    mPendingRequest = std::move(request);
}

PresetLoader::Request PresetLoader::GetPendingRequest() const
{
    std::lock_guard<std::mutex> lock(mRequestMutex);
    return mPendingRequest;
}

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
