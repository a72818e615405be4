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
    // A listener may remove itself while it is told: walk a copy.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->SamplesManagerDestroyed(this);
}

void ISamplesManager::HandListenersTo(ISamplesManager& replacement)
{
    const std::set<IListener*> listeners = mListeners;
    mListeners.clear();
    for (IListener* listener : listeners)
    {
        replacement.AddListener(listener);
        listener->SamplesManagerReplaced(this, &replacement);
    }
}

void ISamplesManager::NotifyStatus(std::int32_t paramId, std::int32_t result, const std::string& path)
{
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->SampleStatusChanged(paramId, result, path);
}

} // namespace Quenmar::JuceQuenmarLib
