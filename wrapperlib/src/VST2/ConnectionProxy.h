#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace Quenmar::Vst2
{

/// Stands between a component and its separate controller: messages sent to
/// the proxy go on to the destination point, which the proxy holds.
class ConnectionProxy : public Steinberg::FObject, public Steinberg::Vst::IConnectionPoint
{
public:
    explicit ConnectionProxy(Steinberg::Vst::IConnectionPoint* source);
    ~ConnectionProxy() override;

    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override;
    /// Disconnects the source from the destination; false when not connected.
    bool Disconnect();

    OBJ_METHODS(ConnectionProxy, Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IConnectionPoint)
    END_DEFINE_INTERFACES(Steinberg::FObject)

private:
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mSource;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mDestination;
};

} // namespace Quenmar::Vst2
