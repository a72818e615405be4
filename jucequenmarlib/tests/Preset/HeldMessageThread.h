#pragma once

// A message thread that keeps what is posted, from any thread, until the
// test runs it on its own thread. Either every thread counts as the message
// thread (a test that plays it on one thread), or only the thread that made
// it (a test whose other threads must post to reach it).

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Preset/IPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class HeldMessageThread : public IPresetManager::IMessageThread
{
public:
    enum class Owner
    {
        kEveryThread,
        kItsMaker
    };

    explicit HeldMessageThread(Owner owner = Owner::kEveryThread) : mOwner(owner) {}

    bool IsMessageThread() const override
    {
        return mOwner == Owner::kEveryThread || std::this_thread::get_id() == mThread;
    }
    void Post(std::function<void()> callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueue.push_back(std::move(callback));
    }
    /// Runs what was posted so far; what those callbacks post waits for the next call.
    void RunAll()
    {
        std::vector<std::function<void()>> queue;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            queue.swap(mQueue);
        }
        for (const auto& callback : queue)
            callback();
    }

    /// The thread that made it.
    const std::thread::id mThread = std::this_thread::get_id();

private:
    const Owner mOwner;
    std::mutex mMutex;
    std::vector<std::function<void()>> mQueue;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
