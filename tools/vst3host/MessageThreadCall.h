#pragma once

#include <juce_events/juce_events.h>

#include <exception>
#include <type_traits>

namespace Quenmar::Vst3Host
{

/// Runs `function` on the JUCE message thread and waits for it, as hosts make
/// the calls that the VST3 rules give to the UI thread (state, activation).
/// An exception it throws is thrown again here. The message loop must run
/// meanwhile, and the calling thread must not hold the MessageManagerLock.
template <typename Function> void CallOnMessageThread(Function&& function)
{
    struct Call
    {
        std::remove_reference_t<Function>* mFunction;
        std::exception_ptr mError;
    };
    Call call{&function, nullptr};
    juce::MessageManager::getInstance()->callFunctionOnMessageThread(
        [](void* data) -> void*
        {
            auto* pending = static_cast<Call*>(data);
            try
            {
                (*pending->mFunction)();
            }
            catch (...)
            {
                pending->mError = std::current_exception();
            }
            return nullptr;
        },
        &call);
    if (call.mError)
        std::rethrow_exception(call.mError);
}

} // namespace Quenmar::Vst3Host
