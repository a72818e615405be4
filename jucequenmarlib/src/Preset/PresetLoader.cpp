#include "Preset/PresetLoader.h"

#include "Preset/Loader/PresetLoadChecks.h"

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
    return PresetLoadChecks::IncludesInstrumentOf(preset, mForbiddenInstruments);
}

} // namespace Quenmar::JuceQuenmarLib
