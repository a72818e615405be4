#pragma once

#include "jucequenmarlib/src/Preset/IPresetManager.h"
#include "jucequenmarlib/src/Preset/IPresetManagerListener.h"

#include <atomic>
#include <string>
#include <vector>

namespace Quenmar::JuceQuenmarLib
{

/// The plug-in's preset manager as far as a plug-in instance needs it so far:
/// its listeners, the modified mark of the current preset, the presets folder
/// and the stop flag that ends its work at terminate. Loading, browsing and
/// saving presets extend this class.
///
/// Threads: the message thread; the stop flag may be read from any thread.
class PresetManager : public IPresetManager
{
public:
    PresetManager() = default;
    ~PresetManager() override = default;

    /// Listeners are not owned; a listener removes itself before it goes.
    void AddListener(IPresetManagerListener* listener);
    void RemoveListener(IPresetManagerListener* listener);
    size_t GetListenerCount() const { return mListeners.size(); }
    /// Tells every listener that the current preset changed.
    void NotifyCurrentPresetChanged();

    /// Sets the current preset's modified mark (its values no longer match the preset's).
    void MarkCurrentPresetModified();
    void ClearPresetModified() { mIsCurrentPresetEdited = false; }
    bool IsPresetModified() const { return mIsCurrentPresetEdited; }

    void SetPresetsFolder(const std::string& folder) { mPresetsFolder = folder; }
    const std::string& GetPresetsFolder() const { return mPresetsFolder; }

    /// Asks running work to end (terminate of the instance).
    void Stop() { mStop.store(true); }
    bool IsStopping() const { return mStop.load(); }

    /// The flag a getter and a setter keep for the front end.
    bool GetFlag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

private:
    std::vector<IPresetManagerListener*> mListeners;
    std::string mPresetsFolder;
    std::atomic<bool> mStop{false};
    bool mFlag = false;
};

} // namespace Quenmar::JuceQuenmarLib
