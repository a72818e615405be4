#pragma once

#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include "wrapperlib/src/VST3/ControllerSharedState.h"

#include "Preset/UsageStatistics.h"

namespace Quenmar::WrapperLib
{

/// What the session's usage record says about the machine, as JUCE's system
/// statistics report it; terminate hands it to the preset manager.
JuceQuenmarLib::SessionSystemInfo ReadSessionSystemInfo();

/// initialize and terminate: the managers an instance holds between them, the
/// controller's listeners on reserved parameters and the slots' preferences.
///
/// Threads: host threads holding the message thread's lock.
class ControllerLifecycle : private SharedControllerPart
{
public:
    ControllerLifecycle(BaseController& owner, ControllerSharedState& data);

    Steinberg::tresult initialize(Steinberg::FUnknown* context);
    Steinberg::tresult InitializeBody(Steinberg::FUnknown* context);
    void ListenToReservedParams();
    Steinberg::tresult terminate();
    bool ApplySlotPreferences(uint32_t slot);
    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id = std::nullopt);

    friend class BaseController;

private:
    /// The descriptor of a slot preference's parameter (its id in id) when the
    /// instrument has it, saves it in the preferences file and keeps a float
    /// (asFloat) or a byte block; null otherwise.
    const ParamDescriptor* FindPreferenceDescriptor(uint32_t slot, uint32_t instrument,
                                                    const std::string& name, bool asFloat, ParamId& id) const;

    std::set<ParamId> mListenedReservedParams;
    std::unique_ptr<ContentLoader> mContentLoader;
    Steinberg::IPtr<nks::INKSHostInterface> mNksHostInterface;
    std::string mResourcesVersion;
};

} // namespace Quenmar::WrapperLib
