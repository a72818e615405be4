#pragma once

// A message thread that keeps what is posted, from any thread, until the
// test runs it on its own thread.

#include <functional>
#include <mutex>
#include <vector>

#include "Preset/IPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class HeldMessageThread : public IPresetManager::IMessageThread
{
public:
    bool IsMessageThread() const override { return true; }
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

private:
    std::mutex mMutex;
    std::vector<std::function<void()>> mQueue;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
