#pragma once

// Template members of SignalDispatcher; included at the end of its header.

#include <string>

#include "DeclarativeCore/SignalConnector.h"
#include "error/CException.h"
#include "log/LogHelpers.h"
#include "log/LogLevel.h"

namespace Quenmar::JuceQuenmarLib
{

template <class... Args> void SignalDispatcher::ConnectChildren()
{
    if (mChildren.empty())
        return;
    bool failed = false;
    int k = 1;
    for (DispatchTarget& child : mChildren)
    {
        if (child.mSlots == nullptr)
            continue;
        const std::string signalName = "__" + std::to_string(k++);
        if (child.mSignal)
            UnregisterSignal<Args...>(signalName, static_cast<Signal<Args...>*>(child.mSignal.get()));
        auto signal = std::make_shared<Signal<Args...>>();
        child.mSignal = signal;
        RegisterSignal<Args...>(signalName, signal.get());
        if (DeclarativeUI::SignalConnector(*this, *child.mSlots).Connect(signalName, child.mSlotSpec))
            continue;
        UnregisterSignal<Args...>(signalName, signal.get());
        child.mSignal.reset();
        LogConnectionFailure(child);
        failed = true;
    }
    if (failed)
        QUENMAR_THROW("SignalDispatcher " + mName + ": failed to connect to children slots.");
}

template <class... Args> void SignalDispatcher::Emit(DispatchTarget& target, const Args&... args)
{
    if (!mEnabled || !target.mSignal)
        return;
    // The signal's signature is the mode's, fixed when the children were connected.
    (*static_cast<Signal<SignalArg<Args>...>*>(target.mSignal.get()))(args...);
}

template <class... Args> void SignalDispatcher::DispatchToChild(int index, const Args&... args)
{
    if (index >= 0 && static_cast<std::size_t>(index) < mChildren.size())
    {
        Emit(mChildren[static_cast<std::size_t>(index)], args...);
        return;
    }
    QUENMAR_LOG("gui", LogLevel::Error, "The SignalDispatcher ", mName, " doesnt have children index ",
                index);
}

template <class... Args> void SignalDispatcher::DispatchToAll(const Args&... args)
{
    for (DispatchTarget& child : mChildren)
        Emit(child, args...);
}

template <class... Args> void SignalDispatcher::EmitFirstOrLogIndex(std::uint64_t index, const Args&... args)
{
    if (mChildren.empty())
    {
        LogReindexOutOfRange(index);
        return;
    }
    Emit(mChildren.front(), args...);
}

} // namespace Quenmar::JuceQuenmarLib
