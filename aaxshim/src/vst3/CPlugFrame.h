#pragma once

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <chrono>
#include <vector>

class AAX_IViewContainer;

namespace Quenmar::AAXShim
{

/// The hosted editor's frame in the AAX window: resize requests go to the
/// AAX view container. It is also the editor's run loop: the timers the view
/// registers fire from the AAX GUI's periodic wake-up, so what the editor
/// sends to its host (edits, resizes) arrives on the AAX host's GUI thread.
/// File-descriptor handlers are accepted but never called (the AAX host
/// offers no descriptor loop).
///
/// Threads: the AAX host's GUI thread; the reference count is atomic.
class CPlugFrame : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    explicit CPlugFrame(AAX_IViewContainer* container);

    /// Runs the timers that are due (from IFakeHost::TimerWakeup).
    void FireTimers();

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                                Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    virtual ~CPlugFrame() = default;

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* mHandler = nullptr;
        std::chrono::milliseconds mInterval{0};
        std::chrono::steady_clock::time_point mDue;
    };

    std::atomic<Steinberg::uint32> mRefCount{1};
    AAX_IViewContainer* mContainer = nullptr;
    std::vector<Timer> mTimers;
    std::vector<Steinberg::Linux::IEventHandler*> mEventHandlers;
};

} // namespace Quenmar::AAXShim
