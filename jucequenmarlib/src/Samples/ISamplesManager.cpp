#include "Samples/ISamplesManager.h"

#include <array>

namespace Quenmar::JuceQuenmarLib
{

namespace
{
const std::array<const char*, 11> kResultTexts = {
    "Success",
    "Internal error",
    "Indexer not found",
    "Path not found in indexer",
    "Path doesn't exist on filesystem",
    "Invalid folder path format",
    "File not found on filesystem",
    "Invalid filename format",
    "Invalid node dependency",
    "Empty sample",
    "Path to sample file is too long",
};
} // namespace

std::string GetSampleResultText(std::int32_t code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= kResultTexts.size())
        return {};
    return kResultTexts[static_cast<std::size_t>(code)];
}

ISamplesManager::~ISamplesManager()
{
    // A listener may remove itself, or another one that is going away, while
    // it is told: walk a copy and tell only those still registered.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        if (IsListening(listener))
            listener->SamplesManagerDestroyed(this);
}

bool ISamplesManager::IsListening(IListener* listener) const
{
    return mListeners.count(listener) != 0;
}

void ISamplesManager::HandListenersTo(ISamplesManager& replacement)
{
    // Each listener leaves this manager only on its turn, so one destroyed by
    // an earlier listener's handling has removed itself and is not moved.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
    {
        if (!IsListening(listener))
            continue;
        mListeners.erase(listener);
        replacement.AddListener(listener);
        listener->SamplesManagerReplaced(this, &replacement);
    }
}

bool ISamplesManager::NeedsNoFile(std::int32_t result)
{
    return result == static_cast<std::int32_t>(SampleResultCode::kSuccess) ||
           result == static_cast<std::int32_t>(SampleResultCode::kBadFileName) ||
           result == static_cast<std::int32_t>(SampleResultCode::kEmptySample);
}

std::vector<std::int32_t> ISamplesManager::GetMissingSampleParamIds() const
{
    std::vector<std::int32_t> missing;
    for (const auto& [paramId, result] : mLastResults)
        if (!NeedsNoFile(result))
            missing.push_back(paramId);
    return missing;
}

std::vector<std::string> ISamplesManager::GetSampleFilePatterns(std::int32_t /*sampleParamId*/) const
{
    std::vector<std::string> patterns;
    for (const std::string& extension : GetSampleExtensions())
        patterns.push_back("*" + extension);
    return patterns;
}

void ISamplesManager::NotifyStatus(std::int32_t paramId, std::int32_t result, const std::string& path)
{
    mLastResults[paramId] = result;
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        if (IsListening(listener))
            listener->SampleStatusChanged(paramId, result, path);
}

} // namespace Quenmar::JuceQuenmarLib
