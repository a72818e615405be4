#include "wrapperlib/src/GUI/MessageThreadHandOff.h"

#include <future>
#include <memory>

#include <juce_events/juce_events.h>

#include "wrapperlib/src/VST3/PluginMessageThread.h"

namespace Quenmar::WrapperLib
{

bool RunOnMessageThread(const std::function<void()>& work)
{
    if (!PluginMessageThread::IsOffMessageThread())
    {
        work();
        return true;
    }
    // The process is ending under the GUI: the message thread runs nothing more.
    if (PluginMessageThread::IsExiting())
        return false;
    // The promise is shared with the message: a message that runs after a
    // refused post (never, but cheaply safe) finds it still alive.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    const bool posted = juce::MessageManager::callAsync(
        [done, &work]
        {
            try
            {
                work();
                done->set_value();
            }
            catch (...)
            {
                done->set_exception(std::current_exception());
            }
        });
    if (!posted)
        return false;
    result.get();
    return true;
}

} // namespace Quenmar::WrapperLib
