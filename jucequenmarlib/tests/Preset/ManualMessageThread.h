#pragma once

// A message thread the test pumps by hand: the thread that made it. What
// other threads post waits for the next Pump.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Preset/IPresetManager.h"

namespace Quenmar::JuceQuenmarLib::Testing
{

class ManualMessageThread : public IPresetManager::IMessageThread
{
public:
    bool IsMessageThread() const override { return std::this_thread::get_id() == mThread; }
    void Post(std::function<void()> callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPosted.push_back(std::move(callback));
    }
    /// Runs what was posted so far; what those callbacks post waits for the next call.
    void Pump()
    {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            posted.swap(mPosted);
        }
        for (auto& callback : posted)
            callback();
    }

    const std::thread::id mThread = std::this_thread::get_id();

private:
    std::mutex mMutex;
    std::vector<std::function<void()>> mPosted;
};

} // namespace Quenmar::JuceQuenmarLib::Testing
