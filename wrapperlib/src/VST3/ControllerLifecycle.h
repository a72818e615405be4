#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/NKSHostNotifier.h"

#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"

#include "Preset/UsageStatistics.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Quenmar::WrapperLib
{

class ContentLoader;

/// What the session's usage record says about the machine, as JUCE's system
/// statistics report it; terminate hands it to the preset manager.
JuceQuenmarLib::SessionSystemInfo ReadSessionSystemInfo();

/// initialize and terminate: the managers an instance holds between them, the
/// controller's listeners on reserved parameters and the slots' preferences.
///
/// It reaches the instance and the collaborators it starts and stops only
/// through the ports it is given (LifecyclePorts).
///
/// Threads: host threads holding the message thread's lock.
class ControllerLifecycle : public ISlotPreferences
{
public:
    explicit ControllerLifecycle(const LifecyclePorts& ports);
    ~ControllerLifecycle();
    ControllerLifecycle(const ControllerLifecycle&) = delete;
    ControllerLifecycle& operator=(const ControllerLifecycle&) = delete;

    Steinberg::tresult initialize(Steinberg::FUnknown* context);
    Steinberg::tresult InitializeBody(Steinberg::FUnknown* context);
    void ListenToReservedParams();
    Steinberg::tresult terminate();
    bool ApplySlotPreferences(uint32_t slot) override;
    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id = std::nullopt) override;

    /// The reserved parameters the instance listens to (filled by initialize, emptied by terminate).
    const std::set<ParamId>& GetListenedReservedParams() const { return mListenedReservedParams; }
    /// The version text of the loaded parameter description.
    const std::string& GetResourcesVersion() const { return mResourcesVersion; }

private:
    /// The instance the log lines name.
    const void* InstanceAddress() const;
    /// The descriptor of a slot preference's parameter (its id in id) when the
    /// instrument has it, saves it in the preferences file and keeps a float
    /// (asFloat) or a byte block; null otherwise.
    const ParamDescriptor* FindPreferenceDescriptor(uint32_t slot, uint32_t instrument,
                                                    const std::string& name, bool asFloat, ParamId& id) const;

    std::set<ParamId> mListenedReservedParams;
    std::unique_ptr<ContentLoader> mContentLoader;
    Steinberg::IPtr<nks::INKSHostInterface> mNksHostInterface;
    std::string mResourcesVersion;
    LifecyclePorts mPorts;
};

} // namespace Quenmar::WrapperLib
