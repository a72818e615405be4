#pragma once

#include "wrapperlib/src/VST2/ConnectionProxy.h"
#include "wrapperlib/src/Vst3Hosting/EventList.h"
#include "wrapperlib/src/Vst3Hosting/HostProcessData.h"
#include "wrapperlib/src/VST2/MidiTranslation.h"
#include "wrapperlib/src/VST2/ParameterChangeInbox.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChanges.h"
#include "wrapperlib/src/VST2/WrapperTimer.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/pluginterfacesupport.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quenmar
{
class NKSHostNotifier;
}

namespace Quenmar::Vst2
{

class BaseEditorWrapper;

/// The VST3-host side of the VST2 adapter: it hosts the plug-in's VST3
/// module (component, processor, controller), keeps the exported parameter
/// map, the buses and the MIDI controller table, moves parameter changes
/// between the host, the processor and the controller, and runs one
/// processing block. The VST2 face is Vst2Wrapper.
///
/// Threads: set-up and the host's user-interface calls on the host's UI
/// thread; RunProcessBlock on the audio thread (it allocates nothing); the
/// 50 ms tick on the library's message thread.
class BaseWrapper : public Steinberg::Vst::IHostApplication,
                    public Steinberg::Vst::IComponentHandler,
                    public Steinberg::Vst::IUnitHandler,
                    public Steinberg::FObject
{
public:
    static constexpr Steinberg::Vst::ParamID kNoParamId = 0xFFFFFFFFu;
    static constexpr int32_t kMidiChannels = 16;
    static constexpr int32_t kMaxEventBuses = 4;
    static constexpr int kTickMs = 50;
    static constexpr int32_t kMaxEvents = 2048;

    struct ParamMapEntry
    {
        Steinberg::Vst::ParamID mVst3Id = 0;
        int32_t mVst3Index = -1;
    };

    BaseWrapper(Steinberg::Vst::IAudioProcessor* processor, Steinberg::Vst::IEditController* controller,
                Steinberg::IPluginFactory* factory, const Steinberg::TUID classId);
    ~BaseWrapper() override;

    // ---- Overridable operations ----------------------------------------------------
    virtual bool Init();
    virtual void EnableDoublePrecision(bool) {}
    virtual void SetHostLatency(int32_t) {}
    virtual void SetNoTail(bool) {}
    virtual void NotifyIoChanged() {}
    virtual void NotifyDisplayChanged() {}
    virtual void SetInputCount(int32_t count) { mInputChannels = count; }
    virtual void SetOutputCount(int32_t count) { mOutputChannels = count; }
    virtual bool ResizeHostWindow(int32_t width, int32_t height) = 0;
    virtual int32_t WriteChunk(void** data, bool isPreset);
    virtual int32_t ReadChunk(const void* data, int32_t size, bool isPreset);
    virtual bool GetEditorSize(int32_t& width, int32_t& height);
    virtual void BuildParameterMap();
    virtual void FillProcessContext() = 0;
    virtual void SendOutputEvents() {}
    virtual void SendOutputParameterChanges() {}
    virtual void RunProcessBlock(int32_t frames);
    virtual void BuildBuses();
    /// The host's product string; false when the host gives none.
    virtual bool QueryHostProductString(std::string& text) = 0;
    /// The host's automation calls, by exported (VST2) index.
    virtual void HostBeginEdit(int32_t index) = 0;
    virtual void HostAutomate(int32_t index, float value) = 0;
    virtual void HostEndEdit(int32_t index) = 0;

    // ---- IHostApplication ------------------------------------------------------------
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;

    // ---- IComponentHandler -----------------------------------------------------------
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // ---- IUnitHandler ----------------------------------------------------------------
    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID) override
    {
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID,
                                                          Steinberg::int32) override
    {
        return Steinberg::kResultTrue;
    }

    OBJ_METHODS(BaseWrapper, Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;

    // ---- Parameter transfer -----------------------------------------------------------
    /// Queues a change for the processor (next block) and the controller (next tick).
    void AddParameterChange(Steinberg::Vst::ParamID id, double value, int32_t offset);
    /// The newest value queued for the controller and not yet applied, when there is one.
    bool FindQueuedValue(Steinberg::Vst::ParamID id, double& value) const;
    /// One 50 ms tick: output changes and queued GUI changes reach the controller.
    void OnTimer();
    /// The changes queued for the controller (host and processor ones), applied
    /// to it; on the message thread or with its access held.
    void ApplyQueuedControllerChanges();
    bool ApplyProcessSetup(int32_t processMode = -1);

    const std::vector<ParamMapEntry>& GetParameterMap() const { return mParameterMap; }
    /// The parameter a controller message of the MIDI controller table's entry reaches; kNoParamId
    /// when it reaches none.
    Steinberg::Vst::ParamID GetMidiControllerTarget(int32_t bus, int32_t channel, int32_t entry) const
    {
        const std::atomic<int32_t>* table = MidiTable(bus, channel);
        if (table == nullptr || entry < 0 || entry >= kMidiControllerEntries)
            return kNoParamId;
        return static_cast<Steinberg::Vst::ParamID>(table[entry].load(std::memory_order_relaxed));
    }
    /// An assignment change came off the message thread and the next tick rebuilds the table.
    bool IsMidiTableRebuildPending() const { return mMidiTableStale.load(); }
    int32_t GetVst2Index(Steinberg::Vst::ParamID id) const;
    Steinberg::Vst::IEditController* GetController() const { return mController; }
    NKSHostNotifier* GetNksNotifier() const { return mNksNotifier; }

protected:
    friend class BaseEditorWrapper;

    /// The clean-up of the destructor; also run when Init fails.
    void Terminate();
    /// Reads the module's MIDI controller assignments into the table (the host's UI side only).
    void BuildMidiControllerTable();
    /// The module's assignments changed: rebuilt at once on the message thread, else by the next tick.
    void OnMidiAssignmentChanged();
    /// Queues a change for the controller's next tick (and the host's display meanwhile).
    void QueueForController(Steinberg::Vst::ParamID id, double value, int32_t offset);
    void ApplyInputChanges();
    void TranslateEvent(const MidiTranslation& translation, int32_t offset);
    void StampEventPositions();
    void ApplyPendingProcessLevel();
    /// Called at the start of every processing call with the host's level.
    void TrackHostProcessLevel(int32_t level);
    bool SetupBusesAndMasks(Steinberg::Vst::BusDirection direction, uint64_t& mask, int32_t& channels);

    /// One (bus, channel) array of the MIDI controller table; null when there is none. Safe on the
    /// audio thread while the table is rebuilt: the arrays, once made, live until the wrapper ends,
    /// and each entry is read and written whole.
    std::atomic<int32_t>* MidiTable(int32_t bus, int32_t channel) const
    {
        const int32_t tables = mMidiTableCount.load(std::memory_order_acquire);
        const int32_t position = bus * kMidiChannels + channel;
        if (bus < 0 || channel < 0 || channel >= kMidiChannels || position >= tables)
            return nullptr;
        return mMidiCCTable[static_cast<size_t>(position)].get();
    }

    // Program-change parameters per MIDI channel.
    std::array<Steinberg::Vst::ParamID, kMidiChannels> mProgramChangeParameterIDs{};
    std::array<int32_t, kMidiChannels> mProgramChangeParameterIdxs{};
    Steinberg::TUID mClassId{};
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    Steinberg::IPtr<Steinberg::Vst::IUnitInfo> mUnitInfo;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> mMidiMapping;
    BaseEditorWrapper* mEditorWrapper = nullptr; // owned by the VST2 effect
    Steinberg::IPtr<Steinberg::Vst::PlugInterfaceSupport> mPlugInterfaceSupport;
    Steinberg::IPtr<ConnectionProxy> mComponentConnection;
    Steinberg::IPtr<ConnectionProxy> mControllerConnection;
    int32_t mSampleSize = Steinberg::Vst::kSample32;
    int32_t mProcessMode = Steinberg::Vst::kRealtime;
    std::string mName;
    std::string mVendor;
    std::string mSubCategories;
    int32_t mVersion = 0;
    std::vector<ParamMapEntry> mParameterMap;
    std::map<Steinberg::Vst::ParamID, int32_t> mParamIndexMap;
    Steinberg::Vst::ParamID mBypassParameterID = kNoParamId;
    Steinberg::Vst::ParamID mProgramParameterID = kNoParamId;
    int32_t mProgramParameterIdx = -1;
    HostProcessData mProcessData;
    Steinberg::Vst::ProcessContext mProcessContext{};
    ParameterChanges mInputChanges;
    ParameterChanges mOutputChanges;
    std::unique_ptr<EventList> mInputEvents;
    std::unique_ptr<EventList> mOutputEvents;
    uint64_t mMainAudioInputBuses = 0;
    uint64_t mMainAudioOutputBuses = 0;
    ParameterChangeInbox mInputTransfer;       ///< consumed by the block step
    ParameterChangeInbox mGuiTransfer;         ///< consumed by the tick
    ParameterChangeTransfer mOutputTransfer;   ///< audio thread to the tick
    ParameterChangeTransfer mSnapshotTransfer; ///< the tick's own
    Steinberg::IPtr<Steinberg::MemoryStream> mChunk;
    std::unique_ptr<WrapperTimer> mTimer;
    Steinberg::IPtr<Steinberg::IPluginFactory> mFactory;
    int32_t mProgramCount = 0;
    float mWrapperSampleRate = 44100.0f;
    int32_t mWrapperBlockSize = 256;
    int32_t mExportedCount = 0;
    int32_t mCurrentProgramIndex = -1;
    int32_t mInputChannels = 0;
    int32_t mOutputChannels = 0;
    /// Made once, before mMidiTableCount publishes it to the audio thread; never resized after.
    std::vector<std::unique_ptr<std::atomic<int32_t>[]>> mMidiCCTable;
    std::atomic<int32_t> mMidiTableCount{0};
    /// Raised by an assignment change off the message thread; the tick rebuilds the table.
    std::atomic<bool> mMidiTableStale{false};
    bool mComponentInitialized = false;
    bool mControllerInitialized = false;
    bool mComponentsConnected = false;
    bool mUseExportedBypass = false;
    bool mActive = false;
    std::atomic<bool> mProcessing{false};
    bool mHasEventInputBuses = false;
    bool mHasEventOutputBuses = false;
    bool mUseIncIndex = true;
    NKSHostNotifier* mNksNotifier = nullptr;

    static constexpr int32_t kHostLevelRealtime = 2;
    static constexpr int32_t kHostLevelOffline = 4;
    /// Audio thread only: the host's last process level and the mode of the blocks.
    int32_t mLastProcessLevel = kHostLevelRealtime;
    int32_t mBlockProcessMode = Steinberg::Vst::kRealtime;
    /// The process mode the audio thread asked for; applied by the tick.
    std::atomic<int32_t> mPendingProcessMode{-1};

    /// The display values of the exported parameters queued for the tick:
    /// the newest value and how many changes of it are still pending.
    struct QueuedDisplay
    {
        std::atomic<double> mValue{0.0};
        std::atomic<int32_t> mPending{0};
    };
    std::unique_ptr<QueuedDisplay[]> mQueuedDisplay;
};

} // namespace Quenmar::Vst2
