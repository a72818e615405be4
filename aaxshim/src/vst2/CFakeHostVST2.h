#pragma once

#include "HostStateSnapshot.h"
#include "IFakeHost.h"
#include "library/DynamicLibrary.h"
#include "wrapperlib/src/Vst3Hosting/ParameterChangeTransfer.h"
#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Quenmar::AAXShim
{

/// The in-process host of a VST2 build of the instrument: it creates the
/// effect through the library's entry point and answers its host callback.
/// The constructor creates the effect (the only way to read a VST2 vendor)
/// but opens it only in Init, after the owner's checks.
///
/// Threads: Process on the render thread; everything else on the AAX host's
/// main thread. Automation the effect reports from another thread reaches the
/// AAX data model from the next main-thread timer, and a window size it asks
/// for from another thread (its editor lives on its own message thread)
/// reaches the AAX view from the next GUI timer.
class CFakeHostVST2 : public IFakeHost
{
public:
    static constexpr const char* kHostName = "Quenmar AAX Wrapper";

    CFakeHostVST2(IFakeHostOwner& owner, const std::string& libraryFile);
    ~CFakeHostVST2() override;

    void Init() override;
    void Setup() override;
    void Quit() override;
    std::string GetVendor() override;
    std::string GetVersion() override;
    int32_t GetUniqueID() override;
    int32_t GetParameterCount() override;
    bool GetParameterInfo(int32_t index, std::string& name, float& value, bool& automatable) override;
    bool Process(AAXShim_Context& context) override;
    void AddInputChangeForProcessing(int32_t index, double value) override;
    void SetParameter(int32_t, double) override {}
    void DestroyGUI() override;
    void CreateGUI(AAX_IViewContainer* container) override;
    void GetViewSize(float& width, float& height) override;
    AAX_Result TimerWakeup() override;
    void MainThreadTimer() override;
    bool GetState(int32_t& size, void* data, int32_t capacity) override;
    void SetState(int32_t size, const void* data) override;

    /// The effect's callback into its host.
    static VstIntPtr HostCallback(Vst2::AEffect* effect, int32_t opcode, int32_t index, VstIntPtr value,
                                  void* ptr, float opt);

    Vst2::AEffect* GetEffect() const { return mEffect; }
    double GetSampleRate() const { return mSampleRate; }

private:
    VstIntPtr Dispatch(int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const;
    /// The AAX side of automation the effect reported: logged, then set.
    void Automate(int32_t index, float value);
    /// Lines are written and the AAX data model is called only on the main thread.
    bool OnMainThread() const;
    VstIntPtr OnCallback(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);
    /// Gives the open AAX view a size (main thread).
    void ResizeView(int32_t width, int32_t height);
    /// The size the effect asked for off the main thread, to the open view.
    void ApplyRequestedSize();
    void FillTimeInfo(const AAXShim_Context& context);
    /// The buffer's MIDI packets to the effect, all in one call.
    void PushMidiInput(const AAXShim_Context& context);
    /// The effect's text answer to one dispatcher call.
    std::string DispatchText(int32_t opcode, int32_t index = 0);
    static const char* CanDoAnswerText(VstIntPtr answer);
    /// Logs the library's properties and answers, and runs a few silent blocks.
    void RunCheckSequence();

    DynamicLibrary mLibrary;
    Vst2::AEffect* mEffect = nullptr;
    bool mOpen = false;
    const std::thread::id mMainThread;
    double mSampleRate = 44100.0;
    Vst2::VstTimeInfo mTimeInfo{};
    /// A buffer's MIDI travels in one event call: the effect takes each call's
    /// events as all of its next block's, so one call per packet would keep
    /// only the last. The room is that of the instrument's own event list;
    /// packets past it in one buffer are dropped.
    static constexpr size_t kMaxMidiEvents = 2048;
    /// The host's event list, laid out as the VST2 one (count, reserved, pointers).
    struct MidiEventList
    {
        int32_t numEvents = 0;
        VstIntPtr reserved = 0;
        std::array<Vst2::VstEvent*, kMaxMidiEvents> events{};
    };
    std::array<Vst2::VstMidiEvent, kMaxMidiEvents> mMidiEvents{};
    MidiEventList mMidiEventList;
    std::atomic<AAXShim_Context*> mCurrentContext{nullptr};
    AAX_IViewContainer* mViewContainer = nullptr;
    bool mSizePending = true;
    /// A window size asked for off the main thread, width in the high half and
    /// height in the low half, for TimerWakeup; kNoRequestedSize when none.
    static constexpr uint64_t kNoRequestedSize = 0;
    std::atomic<uint64_t> mRequestedSize{kNoRequestedSize};
    /// The state the last size request measured, written by the next GetState with an area.
    HostStateSnapshot mStateSnapshot;
    /// Automation reported off the main thread, for MainThreadTimer.
    Vst2::ParameterChangeTransfer mAutomation{256};
};

} // namespace Quenmar::AAXShim
