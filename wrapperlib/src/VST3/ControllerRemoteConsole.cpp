#include "wrapperlib/src/VST3/ControllerRemoteConsole.h"

#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/ControllerConsoleTarget.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

namespace Quenmar::WrapperLib
{

namespace
{
constexpr const char* kRemoteConsoleServerName = "Tarvex3.control";
} // namespace

std::unique_ptr<RemoteController> MakeControllerRemoteConsole(BaseController& owner)
{
    auto makeTarget = [&owner](const RemoteController& console) -> std::unique_ptr<IConsoleTarget>
    {
        const RemoteController* keys = &console;
        return std::make_unique<ControllerConsoleTarget>(owner, [keys] { return keys->GetPlayedKeys(); });
    };
    // Commands run where the GUI runs: the library's message thread. Posting
    // fails once its message manager is gone; the console then says so.
    auto post = [](std::function<void()> work)
    {
        return juce::MessageManager::getInstanceWithoutCreating() != nullptr &&
               juce::MessageManager::callAsync(std::move(work));
    };
    return std::make_unique<RemoteController>(&owner, kRemoteConsoleServerName, makeTarget, post);
}

} // namespace Quenmar::WrapperLib
