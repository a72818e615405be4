#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Quenmar::WrapperLib
{

/// The plug-in's side of the host's component handler, and the queue of the
/// calls that the host wants on its own UI thread.
///
/// The controller hands this object to its edit-controller base in place of
/// the host's handler, so every beginEdit, performEdit, endEdit and
/// restartComponent passes through it. While an editor is attached to a host
/// that offers a run loop, a call made on any other thread than the host's
/// UI thread (the library's message thread, where the GUI lives) is queued
/// and delivered, in order, from the run loop's timer (onTimer), on the
/// host's UI thread. Otherwise calls go straight to the host, as before.
/// The editor view uses the same queue for its own host-bound calls
/// (IPlugFrame::resizeView), tagged with the view so that they can be dropped
/// when the view goes.
///
/// Threads: any thread may call; the queue is guarded by a mutex. onTimer
/// and Flush run on the host's UI thread; no lock is held while the host is
/// called, so a host may call back into the plug-in from inside a delivery.
class HostCallBridge : public Steinberg::Vst::IComponentHandler, public Steinberg::Linux::ITimerHandler
{
public:
    /// The run loop's timer period while an editor is attached.
    static constexpr Steinberg::Linux::TimerInterval kTimerIntervalMs = 10;

    HostCallBridge() = default;
    virtual ~HostCallBridge() = default;
    HostCallBridge(const HostCallBridge&) = delete;
    HostCallBridge& operator=(const HostCallBridge&) = delete;

    /// The host's handler (null to forget it). Queued calls keep the handler
    /// they were made for.
    void SetHostHandler(Steinberg::Vst::IComponentHandler* handler);
    Steinberg::Vst::IComponentHandler* GetHostHandler() const;

    /// Starts queuing (the host's UI thread is the calling thread). Called
    /// by the editor view from attached, when the host has a run loop.
    void BeginDeferring();
    /// Stops queuing and delivers what is queued, on the calling thread (the
    /// host's UI thread, from the view's removed).
    void EndDeferring();
    bool IsDeferring() const;

    /// Runs call on the host's UI thread: queued while deferring and called
    /// from another thread, else at once. Tag names the caller for Drop.
    void Post(std::function<void()> call, const void* tag = nullptr);
    /// Forgets the queued calls made with this tag (not yet delivered).
    void Drop(const void* tag);
    /// Delivers everything queued, on the calling thread.
    void Flush();
    std::size_t GetQueuedCount() const;

    // ---- IComponentHandler --------------------------------------------------------
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // ---- ITimerHandler -------------------------------------------------------------
    void PLUGIN_API onTimer() override { Flush(); }

    // ---- FUnknown -------------------------------------------------------------------
    /// Its own interfaces; any other the host's handler answers for
    /// (IComponentHandler2, IUnitHandler...).
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    struct Call
    {
        std::function<void()> mRun;
        const void* mTag = nullptr;
    };

    /// Calls the host now, or queues; the host's answer or kResultOk when queued.
    template <class Function> Steinberg::tresult Deliver(Function function);
    bool MustQueue() const;

    mutable std::mutex mMutex;
    std::deque<Call> mQueue;
    Steinberg::IPtr<Steinberg::Vst::IComponentHandler> mHost;
    bool mDeferring = false;
    std::thread::id mHostUiThread;
    std::atomic<Steinberg::uint32> mRefCount{1};
};

} // namespace Quenmar::WrapperLib
