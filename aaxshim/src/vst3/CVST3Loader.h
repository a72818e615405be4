#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "wrapperlib/src/Vst3Hosting/EventList.h"
#include "wrapperlib/src/Vst3Hosting/HostProcessData.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChangeTransfer.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChanges.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar::AAXShim
{

class IFakeHostOwner;

/// The VST3 host of one shim instance: it creates the plug-in's processor
/// and edit controller from the factory, is their host application,
/// component handler and unit handler, keeps the process data and runs one
/// process call per AAX buffer. Values move between the AAX data model, the
/// edit controller (main thread) and the processor (render thread) through
/// single-producer rings: one per producing thread, so the main thread, the
/// thread the plug-in makes its edits on and the render thread each have
/// their own ring to the processor.
///
/// Threads: construction, set-up, the timer and the parameter calls on the
/// main thread; SetAudioBuffers and Process on the render thread (no
/// allocation, lock or log there). Component-handler calls may come on any
/// thread but the render thread; those not on the main thread reach the
/// AAX data model from the next main-thread timer.
class CVST3Loader : public Steinberg::Vst::IHostApplication,
                    public Steinberg::Vst::IComponentHandler,
                    public Steinberg::Vst::IUnitHandler
{
public:
    static constexpr const char16_t* kHostName = u"Quenmar AAX Wrapper";
    static constexpr int32_t kEventListSize = 2048;
    static constexpr int32_t kMidiChannels = 16;
    /// Controllers 0-127, channel aftertouch (128) and pitch bend (129).
    static constexpr int32_t kMidiMappingSize = 130;
    static constexpr int32_t kAfterTouchEntry = 128;
    static constexpr int32_t kPitchBendEntry = 129;
    /// The largest buffer the processor is prepared for (above any AAX
    /// host's buffer); a longer one is rendered as silence.
    static constexpr int32_t kMaxSamplesPerBlock = 8192;
    static constexpr double kDefaultSampleRate = 44100.0;

    CVST3Loader(Steinberg::IPluginFactory* factory, const Steinberg::PClassInfo& classInfo,
                IFakeHostOwner& owner);
    virtual ~CVST3Loader();
    CVST3Loader(const CVST3Loader&) = delete;
    CVST3Loader& operator=(const CVST3Loader&) = delete;

    bool HasProcessor() const { return mProcessor != nullptr; }
    Steinberg::Vst::IEditController* GetController() const { return mController; }
    /// The hosted parameters as the AAX side mirrors them (IFakeHost's
    /// GetParameterCount and GetParameterInfo of the VST3 host): the count, -1
    /// without a controller; one parameter's name, normalized value and
    /// automatable flag, false when it is not mirrored (read-only or kept out
    /// by the plug-in) or cannot be described (the outputs then stay as they are).
    int32_t GetParameterCount() const;
    bool GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) const;
    Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor; }

    bool setupProcessing(bool offline);
    /// Mono or stereo buses from the AAX stems (main thread, processing stopped).
    void SetChannelMode(int32_t mode);
    int32_t GetChannelMode() const { return mChannelMode.load(std::memory_order_relaxed); }
    int32_t GetBypassParameterId() const { return mBypassId; }
    const std::string& GetBypassIdText() const { return mBypassIdText; }
    void SetProcessing(bool processing);

    // ---- Main thread ----------------------------------------------------------
    /// A value for the processor from the AAX data model.
    void AddMainThreadChange(int32_t id, double value);
    /// The values queued for the processor on the main and editor threads are
    /// dropped at the next process call (that buffer's MIDI is kept).
    void DropPendingChanges() { mDropPending.store(true, std::memory_order_release); }
    /// Moves the values the processor reported into the controller, and
    /// delivers component-handler calls made on other threads.
    void OnTimer();
    /// Ends every edit gesture of the plug-in still open (its editor closed
    /// mid-drag): the AAX host releases their parameters, and its updates
    /// reach the plug-in again.
    void EndOpenGestures();

    // ---- Render thread ----------------------------------------------------------
    Steinberg::Vst::ProcessContext& GetProcessContext() { return mProcessContext; }
    Vst2::EventList* GetInputEvents() { return mInputEvents.get(); }
    Vst2::ParameterChanges& GetInputChanges() { return mInputChanges; }
    /// The render thread's own ring to the processor (MIDI program changes).
    Vst2::ParameterChangeTransfer& GetRenderTransfer() { return mRenderTransfer; }
    /// The parameter a MIDI channel's mapping entry (controller number,
    /// kAfterTouchEntry or kPitchBendEntry) moves; -1 when none or out of range.
    int32_t GetMappedParameter(int32_t channel, int32_t entry) const;
    /// The program-change parameter of a MIDI channel and its step count (-1, 0 when none).
    int32_t GetProgramChangeParameter(int32_t channel) const { return mProgramChange[channel].mId; }
    int32_t GetProgramChangeSteps(int32_t channel) const { return mProgramChange[channel].mSteps; }
    void SetAudioBuffers(float** inputs, float** outputs);
    void Process(int32_t samples);

    // ---- FUnknown, IHostApplication, IComponentHandler, IUnitHandler --------
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;
    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID,
                                                          Steinberg::int32) override
    {
        return Steinberg::kResultOk;
    }

private:
    bool Init();
    /// Terminates what did initialise and lets go of the whole plug-in.
    void DropPlugin(const char* failedPart);
    void ScanParameters();
    void PrepareBuses();
    int32_t ActivateBuses(Steinberg::Vst::BusDirection direction);
    void BuildMidiMapping();
    void RefreshAAXValues();
    void ReportLatency();
    /// Moves a ring's values into the input changes, or empties it without them.
    void DrainInto(Vst2::ParameterChangeTransfer& transfer, bool discard);

    /// A component-handler call made off the main thread, for OnTimer.
    struct HandlerCall
    {
        enum class Kind
        {
            Begin,
            Perform,
            End,
            Restart,
        } mKind;
        int32_t mId = 0;
        double mValue = 0.0;
    };
    bool DeferIfNotMainThread(const HandlerCall& call);
    void DeliverDeferredCalls();
    /// Reacts to each of the flags this host handles, in the order they are listed.
    void DeliverRestart(Steinberg::int32 flags);

    IFakeHostOwner& mOwner;
    const std::thread::id mMainThread;
    Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
    Steinberg::Vst::IComponent* mComponent = nullptr;
    Steinberg::Vst::IEditController* mController = nullptr;
    Steinberg::Vst::IUnitInfo* mUnitInfo = nullptr;
    Steinberg::Vst::IMidiMapping* mMidiMapping = nullptr;
    Steinberg::Vst::IConnectionPoint* mComponentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* mControllerConnection = nullptr;
    bool mComponentInitialized = false;
    bool mControllerInitialized = false;
    bool mConnected = false;
    bool mProcessingStarted = false;
    bool mActive = false;
    std::atomic<bool> mDropPending{false};
    int32_t mProcessMode = Steinberg::Vst::kRealtime;

    Vst2::HostProcessData mProcessData;
    Steinberg::Vst::ProcessContext mProcessContext{};
    Vst2::ParameterChanges mInputChanges;
    Vst2::ParameterChanges mOutputChanges;
    /// The three producers of values for the processor, one ring each.
    Vst2::ParameterChangeTransfer mMainTransfer;
    Vst2::ParameterChangeTransfer mHandlerTransfer;
    Vst2::ParameterChangeTransfer mRenderTransfer;
    /// Values the processor reported, for the controller.
    Vst2::ParameterChangeTransfer mOutputTransfer;
    std::unique_ptr<Vst2::EventList> mInputEvents;
    std::unique_ptr<Vst2::EventList> mOutputEvents;
    uint32_t mMainInputMask = 0;
    uint32_t mAuxInputMask = 0;
    uint32_t mMainOutputMask = 0;
    std::atomic<int32_t> mChannelMode{1};
    int32_t mBypassId = -1;
    std::string mBypassIdText;

    struct ProgramChange
    {
        int32_t mId = -1;
        int32_t mSteps = 0;
    };
    std::array<ProgramChange, kMidiChannels> mProgramChange{};

    /// One mapping entry. A MIDI learn rebuilds the tables on the main thread
    /// while the render thread looks entries up: each entry is atomic on its
    /// own, since every lookup reads one entry and needs no other to match it.
    struct MappingEntry
    {
        std::atomic<int32_t> mId{-1};
    };
    using MidiMappingTable = std::array<MappingEntry, kMidiMappingSize>;
    /// Part of the loader, so that they exist before any render can start.
    std::array<MidiMappingTable, kMidiChannels> mMidiTables;

    /// Silence for the channels the AAX buffers do not provide, and room
    /// for the outputs nobody reads.
    std::vector<float> mSilentInput;
    std::vector<float> mUnusedOutput;

    std::mutex mDeferredMutex;
    std::vector<HandlerCall> mDeferred;

    /// The plug-in's edit gestures still open (main thread), by parameter id
    /// with how many of each: two controls may drag at once, and the AAX
    /// host's updates must stay held until the last of them ends.
    std::map<int32_t, int> mOpenGestures;
};

} // namespace Quenmar::AAXShim
