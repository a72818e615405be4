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
    bool ApplySlotPreferences(uint32_t slot, uint32_t bank) override;
    bool SaveSlotPreferences(uint32_t slot, std::optional<ParamId> id = std::nullopt) override;

    /// The reserved parameters the instance listens to (filled by initialize, emptied by terminate).
    const std::set<ParamId>& GetListenedReservedParams() const { return mListenedReservedParams; }
    /// The version text of the loaded parameter description.
    const std::string& GetResourcesVersion() const { return mResourcesVersion; }
    /// The instance's hop to the message thread, made by initialize (the messages and the
    /// parameters post through it).
    const std::unique_ptr<BaseControllerMessageListener>& GetMessageListener() const
    {
        return mMessageListener;
    }
    /// Tells the listener its instance is going, then destroys it (the instance's destructor, before
    /// the engine host and the preset manager go).
    void DestroyMessageListener();
    /// The instrument's panic button, found by initialize (-1 when it has none); processing reads it.
    const int32_t& GetPanicParamId() const { return mPanicParamId; }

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
    std::unique_ptr<BaseControllerMessageListener> mMessageListener;
    int32_t mPanicParamId = -1;
};

} // namespace Quenmar::WrapperLib
