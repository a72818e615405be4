#include "wrapperlib/src/VST2/ConnectionProxy.h"

namespace Quenmar::Vst2
{

using namespace Steinberg;

ConnectionProxy::ConnectionProxy(Vst::IConnectionPoint* source) : mSource(source) {}

ConnectionProxy::~ConnectionProxy() = default;

tresult PLUGIN_API ConnectionProxy::connect(Vst::IConnectionPoint* other)
{
    if (!other)
        return kInvalidArgument;
    if (mDestination)
        return kResultFalse;
    mDestination = other;
    const tresult result = mSource->connect(this);
    if (result != kResultTrue)
        mDestination = nullptr;
    return result;
}

tresult PLUGIN_API ConnectionProxy::disconnect(Vst::IConnectionPoint* other)
{
    if (!other || other != mDestination.get())
        return kInvalidArgument;
    if (mSource)
        mSource->disconnect(this);
    mDestination = nullptr;
    return kResultTrue;
}

tresult PLUGIN_API ConnectionProxy::notify(Vst::IMessage* message)
{
    return mDestination ? mDestination->notify(message) : kResultFalse;
}

bool ConnectionProxy::Disconnect()
{
    return mDestination && disconnect(mDestination) == kResultTrue;
}

} // namespace Quenmar::Vst2
