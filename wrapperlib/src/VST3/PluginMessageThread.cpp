#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"
#include "platform/ThreadName.h"

#include <juce_events/juce_events.h>

#include <future>
#include <mutex>
#include <thread>

namespace Quenmar::WrapperLib
{

namespace
{
std::mutex gMutex;
int gUsers = 0;
std::thread gThread;

void RunMessageLoop(std::promise<void>* started)
{
    Platform::SetCurrentThreadName("JUCE Message");
    juce::MessageManager* manager = juce::MessageManager::getInstance();
    manager->setCurrentThreadAsMessageThread();
    started->set_value();
    manager->runDispatchLoop();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
}
} // namespace

void PluginMessageThread::Acquire()
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gUsers++ > 0)
        return;
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    gThread = std::thread(RunMessageLoop, &started);
    ready.wait();
}

void PluginMessageThread::Release()
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gUsers == 0 || --gUsers > 0)
        return;
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        manager->stopDispatchLoop();
    if (gThread.joinable())
    {
        if (gThread.get_id() == std::this_thread::get_id())
        {
            // The last instance went away from inside a message callback:
            // the loop ends when that callback returns.
            gThread.detach();
            return;
        }
        gThread.join();
    }
}

int PluginMessageThread::GetUserCount()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return gUsers;
}

bool PluginMessageThread::IsMessageThreadOrLocked()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr &&
           (manager->isThisTheMessageThread() || manager->currentThreadHasLockedMessageManager());
}

bool PluginMessageThread::IsOffMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && !manager->isThisTheMessageThread() &&
           !manager->currentThreadHasLockedMessageManager();
}

ScopedMessageThreadAccess::ScopedMessageThreadAccess()
{
    if (!PluginMessageThread::IsOffMessageThread())
        return;
    auto* lock = new juce::MessageManagerLock();
    mHeld = lock->lockWasGained();
    mLock = lock;
    if (!mHeld)
        CLog::GetInstance().Log("internal", LogLevel::Error, "Could not lock the message thread for a host call");
}

ScopedMessageThreadAccess::~ScopedMessageThreadAccess()
{
    delete static_cast<juce::MessageManagerLock*>(mLock);
}

} // namespace Quenmar::WrapperLib
