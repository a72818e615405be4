#pragma once

#include "wrapperlib/src/VST2/AudioEffectX.h"
#include "wrapperlib/src/VST2/BaseWrapper.h"

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <array>
#include <string>
#include <vector>

namespace Quenmar::Vst2
{

class Vst2EditorWrapper;

/// The VST2 face of the plug-in: a VST2 effect that hosts the plug-in's VST3
/// module (BaseWrapper) and answers every VST2 call through the module's VST3
/// interfaces.
class Vst2Wrapper : public BaseWrapper, public AudioEffectX, public Steinberg::Vst::IVst3ToVst2Wrapper
{
public:
    /// A MIDI program category of one channel, with the full path that finds it again.
    struct ProgramCategory
    {
        MidiProgramCategory mCategory{};
        std::u16string mPath;
    };

    /// Creates the wrapper of class classId of factory; null when the class
    /// cannot be made or initialised. Takes over the caller's factory reference.
    static AudioEffectX* Create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId,
                                int32_t uniqueId, HostCallback host);

    Vst2Wrapper(Steinberg::Vst::IAudioProcessor* processor, Steinberg::Vst::IEditController* controller,
                HostCallback host, Steinberg::IPluginFactory* factory, const Steinberg::TUID classId,
                int32_t uniqueId);
    ~Vst2Wrapper() override;

    // ---- BaseWrapper --------------------------------------------------------------
    bool Init() override;
    void EnableDoublePrecision(bool on) override { canDoubleReplacing(on); }
    void SetHostLatency(int32_t samples) override { setInitialDelay(samples); }
    void SetNoTail(bool on) override { noTail(on); }
    void NotifyIoChanged() override { ioChanged(); }
    void SetInputCount(int32_t count) override;
    void SetOutputCount(int32_t count) override;
    bool ResizeHostWindow(int32_t width, int32_t height) override { return sizeWindow(width, height); }
    void NotifyDisplayChanged() override;
    void BuildParameterMap() override;
    void FillProcessContext() override;
    void SendOutputEvents() override;
    void BuildBuses() override;
    bool QueryHostProductString(std::string& text) override { return getHostProductString(text); }
    void HostBeginEdit(int32_t index) override { AudioEffectX::beginEdit(index); }
    void HostAutomate(int32_t index, float value) override
    {
        callHost(kAudioMasterAutomate, index, 0, nullptr, value);
    }
    void HostEndEdit(int32_t index) override { AudioEffectX::endEdit(index); }

    // ---- AudioEffectX: identity and dialogue ----------------------------------------------
    void Destroy() override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char*) override { return false; }
    int32_t getVendorVersion() override { return mVersion; }
    int32_t getVstVersion() override { return kVst2Version; }
    int32_t getPlugCategory() override;
    int32_t canDo(const char* text) override;
    VstIntPtr vendorSpecific(int32_t index, VstIntPtr value, void* ptr, float opt) override;
    void idle() override;

    // ---- Processing and parameters ----------------------------------------------------------
    void setSampleRate(float rate) override;
    void setBlockSize(int32_t frames) override;
    bool setProcessPrecision(int32_t precision) override;
    void suspend() override;
    void resume() override;
    int32_t startProcess() override;
    int32_t stopProcess() override;
    int32_t getGetTailSize() override;
    int32_t getNumMidiInputChannels() override;
    int32_t getNumMidiOutputChannels() override;
    void processReplacing(float** inputs, float** outputs, int32_t frames) override;
    void processDoubleReplacing(double** inputs, double** outputs, int32_t frames) override;
    int32_t processEvents(VstEvents* events) override;
    float getParameter(int32_t index) override;
    void setParameter(int32_t index, float value) override;
    bool canParameterBeAutomated(int32_t index) override;
    bool setBypass(bool on) override;
    bool getInputProperties(int32_t pin, VstPinProperties* properties) override;
    bool getOutputProperties(int32_t pin, VstPinProperties* properties) override;
    bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* in, VstSpeakerArrangement* out) override;

    // ---- State, programs and parameter texts -------------------------------------------------
    int32_t getChunk(void** data, bool isPreset) override { return WriteChunk(data, isPreset); }
    int32_t setChunk(void* data, int32_t size, bool isPreset) override
    {
        return ReadChunk(data, size, isPreset);
    }
    void setProgram(int32_t program) override;
    int32_t getProgram() override { return mCurrentProgramIndex; }
    void setProgramName(char*) override {}
    void getProgramName(char* text) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool string2parameter(int32_t index, char* text) override;
    bool getParameterProperties(int32_t index, VstParameterProperties* properties) override;
    int32_t getMidiProgramName(int32_t channel, MidiProgramName* name) override;
    int32_t getCurrentMidiProgram(int32_t channel, MidiProgramName* name) override;
    int32_t getMidiProgramCategory(int32_t channel, MidiProgramCategory* category) override;
    bool hasMidiProgramsChanged(int32_t) override { return false; }
    bool getMidiKeyName(int32_t channel, MidiKeyName* key) override;

    // ---- FUnknown ----------------------------------------------------------------------------
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return BaseWrapper::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return BaseWrapper::release(); }

    const std::vector<ProgramCategory>& GetProgramCategories(int32_t channel) const
    {
        return mProgramCategories[static_cast<size_t>(channel)];
    }
    /// Rebuilds the MIDI program categories of all channels.
    void BuildProgramCategories();

private:
    /// Detaches the editor, frees the VST2 blocks and terminates the module (once).
    void Teardown();
    template <class Sample> void ProcessBuffers(Sample** inputs, Sample** outputs, int32_t frames);
    bool GetPinProperties(Steinberg::Vst::BusDirection direction, int32_t pin, VstPinProperties* properties);
    bool GetProgramListForChannel(int32_t channel, Steinberg::Vst::UnitID& unit,
                                  Steinberg::Vst::ProgramListID& list);
    void FillMidiProgram(int32_t channel, Steinberg::Vst::ProgramListID list, MidiProgramName& record);
    int32_t AddProgramCategory(int32_t channel, const std::u16string& path);
    bool ParameterInfoOf(int32_t index, Steinberg::Vst::ParameterInfo& info);
    VstSpeakerArrangement* FillArrangement(std::vector<char>& block,
                                           Steinberg::Vst::SpeakerArrangement arrangement);

    std::vector<char> mInputArrangement;
    std::vector<char> mOutputArrangement;
    /// One 48-byte slot of the output event block: a MIDI or a system-exclusive event.
    union OutputEventSlot
    {
        VstMidiEvent mMidi;
        VstMidiSysexEvent mSysex;
        unsigned char mBytes[48];
    };
    std::vector<char> mOutputEventBlock;
    std::vector<OutputEventSlot> mOutputEventSlots;
    std::string mHostProductString;
    bool mTornDown = false;
    Vst2EditorWrapper* mVst2Editor = nullptr;
    std::array<std::vector<ProgramCategory>, kMidiChannels> mProgramCategories;
};

} // namespace Quenmar::Vst2
