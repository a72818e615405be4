#pragma once

#include "AAXShim_Bundle.h"
#include "IFakeHost.h"
#include "IFakeHostOwner.h"
#include "PluginLocator.h"
#include "base/AAX_CEffectParameters.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Quenmar::AAXShim
{

class CWrapperGUI;

/// The data model of one AAX instance: it finds, checks and starts the
/// hosted plug-in, mirrors its parameters as AAX parameters (plus "Master
/// Bypass"), and keeps the instance's state in two chunks: the AAX
/// parameter values ('elck', "Complete Controls State") and the hosted
/// plug-in's own state (the product code).
///
/// Threads: the AAX host's main thread, except the render-thread face
/// (EnterRender, LeaveRender, GetFakeHost, GetOutputChannelCount,
/// RecordRenderError), which never waits, allocates or logs.
class AAXShim_Parameters : public AAX_CEffectParameters, public IFakeHostOwner
{
public:
    static constexpr const char* kMasterBypassID = "MasterBypassID";
    static constexpr AAX_CTypeID kHostedStateChunkIndex = 1;

    /// Makes the in-process host for a library file (tests give their own).
    using HostFactory =
        std::function<std::unique_ptr<IFakeHost>(IFakeHostOwner& owner, const std::string& libraryFile)>;

    /// The factory the description registers.
    static AAX_IEffectParameters* Create();

    /// This library's bundle information, folders and hosts.
    AAXShim_Parameters();
    /// Explicit bundle information, folders and host factory (an empty
    /// factory makes the host of the information's file extension).
    AAXShim_Parameters(const BundleInfo& info, const LocatorFolders& folders, HostFactory factory);
    ~AAXShim_Parameters() override;

    AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, int32_t source) override;
    AAX_Result TimerWakeup() override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkId) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkId, uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;

    // IFakeHostOwner
    AAX_IController* GetAAXController() const override { return Controller(); }
    AAX_Result TouchAAXParameter(const std::string& id) override;
    AAX_Result SetAAXParameterValue(const std::string& id, double value) override;
    AAX_Result ReleaseAAXParameter(const std::string& id) override;
    /// Clear while an edit gesture of the hosted editor runs; set again, it
    /// sends the hosted plug-in the AAX values the host changed meanwhile.
    void SetForwardHostChanges(bool forward) override;
    void RefreshParameterTitles() override;

    IFakeHost* GetFakeHost() const { return fakeHost.get(); }
    /// The GUI showing this instance, told when the instance goes; a GUI
    /// going first lets go of the instance.
    void SetGUI(CWrapperGUI* gui) { mGUI = gui; }
    void ForgetGUI(const CWrapperGUI* gui)
    {
        if (mGUI == gui)
            mGUI = nullptr;
    }
    bool IsProcessingSuspended() const { return suspendProcessing.load(); }
    bool GetForwardHostChanges() const { return forwardHostChanges.load(); }

    // ---- Render thread ------------------------------------------------------

    /// Marks a render of this instance as running; false (nothing marked)
    /// while a state restore keeps the instance silent.
    bool EnterRender() noexcept;
    void LeaveRender() noexcept;
    /// The output channels the host gives this instance (from its stem).
    int32_t GetOutputChannelCount() const noexcept { return mOutputChannels.load(std::memory_order_relaxed); }
    /// Keeps the first failure of a render for the main thread to log.
    void RecordRenderError(const char* what) noexcept;

protected:
    AAX_Result EffectInit() override;

private:
    void CreateHost(const BundleInfo& info, const LocatorFolders& folders, const HostFactory& factory);
    bool CheckHost(const BundleInfo& info);
    void CheckStems();
    /// An AAX value to both sides of the hosted plug-in, unless it already has it.
    void ForwardToHost(const std::string& identifier, double value);
    /// True when an AAX update brings back a value the hosted plug-in itself
    /// sent; that value and the ones it sent before it are no longer awaited.
    bool TakeOwnEcho(const std::string& identifier, double value);
    /// Sets suspendProcessing and waits until no render of this instance runs.
    void SuspendProcessing();
    /// No render of this instance runs during its life; the instance plays
    /// again however the scope ends.
    class ScopedSuspension
    {
    public:
        explicit ScopedSuspension(AAXShim_Parameters& parameters);
        ~ScopedSuspension();
        ScopedSuspension(const ScopedSuspension&) = delete;
        ScopedSuspension& operator=(const ScopedSuspension&) = delete;

    private:
        AAXShim_Parameters& mParameters;
    };
    void LogPendingRenderError();

    const BundleInfo mInfo;
    std::unique_ptr<IFakeHost> fakeHost;
    CWrapperGUI* mGUI = nullptr;
    /// Render callback skips the instance while set; set and cleared around
    /// every chunk restore.
    std::atomic<bool> suspendProcessing{false};
    /// Clear while any edit gesture of the hosted editor is open (the VST3
    /// loader counts them, and ends those left open when the editor closes).
    std::atomic<bool> forwardHostChanges{true};
    /// The hosted parameters whose AAX values changed while forwarding was held (main thread).
    std::set<std::string> mHeldUpdates;
    /// Per hosted parameter, the values the plug-in sent the AAX side whose
    /// echo has not come back yet, oldest first (main thread). The AAX host
    /// may echo late, after the gesture ended: an older value of a drag sent
    /// back then would move the plug-in's control back for a moment.
    std::map<std::string, std::deque<double>> mAwaitedEchoes;
    std::atomic<int> mRendersRunning{0};
    std::atomic<int32_t> mOutputChannels{2};

    static constexpr size_t kRenderErrorRoom = 256;
    char mRenderError[kRenderErrorRoom] = {};
    std::atomic<bool> mRenderErrorPending{false};
};

} // namespace Quenmar::AAXShim
