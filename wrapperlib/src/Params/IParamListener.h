#pragma once

#include "wrapperlib/src/Params/ChangeOrigin.h"
#include "wrapperlib/src/Params/ParamId.h"
#include "wrapperlib/src/Params/ParamValue.h"

#include <cstdint>
#include <unordered_map>

namespace Quenmar::WrapperLib
{

class ParameterNotifier;

/// Something that wants to hear about parameter changes (GUI controllers,
/// actions, macro mappings, MIDI output). It remembers where it is registered
/// and unregisters itself when destroyed. Message thread only.
class IParamListener
{
public:
    IParamListener() = default;
    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;
    virtual ~IParamListener();

    /// Called for every change of a parameter the listener is registered on;
    /// origin names who caused the change.
    virtual void ParamChangedNotification(ParamId id, const ParamValue& value, int origin) = 0;

    /// Drops every registration made with that notifier (the notifier is going away).
    void ForgetNotifier(ParameterNotifier* notifier);

    bool IsRegisteredOn(ParamId id) const { return mRegistrations.count(id) != 0; }
    size_t GetRegistrationCount() const { return mRegistrations.size(); }

private:
    friend class ParameterNotifier;

    std::unordered_map<ParamId, ParameterNotifier*> mRegistrations;
    uint8_t mDestroying = 0;
};

} // namespace Quenmar::WrapperLib
