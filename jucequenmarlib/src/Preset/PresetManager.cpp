#include "jucequenmarlib/src/Preset/PresetManager.h"

#include <algorithm>

namespace Quenmar::JuceQuenmarLib
{

void PresetManager::AddListener(IPresetManagerListener* listener)
{
    if (listener != nullptr && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void PresetManager::RemoveListener(IPresetManagerListener* listener)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

void PresetManager::NotifyCurrentPresetChanged()
{
    // A listener may remove itself while it is told.
    const std::vector<IPresetManagerListener*> listeners = mListeners;
    for (IPresetManagerListener* listener : listeners)
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end())
            listener->OnCurrentPresetChanged();
}

void PresetManager::MarkCurrentPresetModified()
{
    mIsCurrentPresetEdited = true;
}

} // namespace Quenmar::JuceQuenmarLib
