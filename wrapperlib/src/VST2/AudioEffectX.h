#pragma once

#include "wrapperlib/src/VST2/AEffEditor.h"
#include "wrapperlib/src/Vst3Hosting/Vst2Abi.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Quenmar::Vst2
{

/// The effect side of the VST2 ABI: the AEffect record that the host holds,
/// the opcode dispatch onto overridable operations, and the host callback.
///
/// Every entry point the host calls through the AEffect record is an
/// exception barrier: an exception is caught, logged (on the audio thread it
/// is only counted, and logged by the next dispatcher call) and answered with
/// the call's failure value. Text answers are written into a buffer of the
/// dispatcher's own and copied into the host's buffer: at most the opcode's
/// limit of characters (the VST2 text sizes count characters, as the SDK's
/// copy helpers do, and a parameter name may take 32), then a terminating zero.
class AudioEffectX
{
public:
    /// Room of the dispatcher's own text buffer for the text operations.
    static constexpr size_t kTextRoom = 256;
    /// The longest parameter name handed to the host; a longer title gives
    /// way to the short title. Hosts give names room beyond the nominal 8.
    static constexpr size_t kMaxParamNameChars = 32;

    AudioEffectX(HostCallback host, int32_t programCount, int32_t parameterCount);
    virtual ~AudioEffectX();
    AudioEffectX(const AudioEffectX&) = delete;
    AudioEffectX& operator=(const AudioEffectX&) = delete;

    AEffect* getAeffect() { return &mEffect; }
    HostCallback getHostCallback() const { return mHost; }
    /// The effect of an AEffect record made by this class (null for any other).
    static AudioEffectX* FromAEffect(AEffect* effect);

    /// Ends the effect after the host's close opcode (default: deletes it).
    virtual void Destroy();
    /// Answers one opcode (the dispatch itself; the C entry guards it).
    virtual VstIntPtr dispatcher(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);

    // ---- Operations the opcodes reach (defaults answer "not supported") ----------------
    virtual void open() {}
    virtual void close() {}
    virtual void setProgram(int32_t program) { mCurrentProgram = program; }
    virtual int32_t getProgram() { return mCurrentProgram; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { name[0] = 0; }
    virtual void getParameterLabel(int32_t, char* label) { label[0] = 0; }
    virtual void getParameterDisplay(int32_t, char* text) { text[0] = 0; }
    virtual void getParameterName(int32_t, char* text) { text[0] = 0; }
    virtual void setSampleRate(float rate) { mSampleRate = rate; }
    virtual void setBlockSize(int32_t frames) { mBlockSize = frames; }
    virtual void suspend() {}
    virtual void resume() {}
    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(void* data, int32_t size, bool isPreset);
    virtual int32_t processEvents(VstEvents*) { return 0; }
    virtual bool canParameterBeAutomated(int32_t) { return true; }
    virtual bool string2parameter(int32_t, char*) { return false; }
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    virtual bool getInputProperties(int32_t, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(int32_t, VstPinProperties*) { return false; }
    virtual int32_t getPlugCategory() { return 0; }
    virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return false; }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out);
    virtual bool setBypass(bool) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(int32_t, VstIntPtr, void*, float) { return 0; }
    virtual int32_t canDo(const char*) { return 0; }
    virtual int32_t getGetTailSize() { return 0; }
    virtual bool getParameterProperties(int32_t, VstParameterProperties*) { return false; }
    virtual int32_t getVstVersion() { return kVst2Version; }
    virtual int32_t getMidiProgramName(int32_t, MidiProgramName*) { return 0; }
    virtual int32_t getCurrentMidiProgram(int32_t, MidiProgramName*) { return -1; }
    virtual int32_t getMidiProgramCategory(int32_t, MidiProgramCategory*) { return 0; }
    virtual bool hasMidiProgramsChanged(int32_t) { return false; }
    virtual bool getMidiKeyName(int32_t, MidiKeyName*) { return false; }
    virtual int32_t startProcess() { return 0; }
    virtual int32_t stopProcess() { return 0; }
    virtual bool setProcessPrecision(int32_t precision) { return precision == 0; }
    virtual int32_t getNumMidiInputChannels() { return 0; }
    virtual int32_t getNumMidiOutputChannels() { return 0; }
    /// The host's idle calls (effIdle, effEditIdle).
    virtual void idle() {}

    virtual void processReplacing(float**, float**, int32_t) {}
    virtual void processDoubleReplacing(double**, double**, int32_t) {}
    virtual void setParameter(int32_t, float) {}
    virtual float getParameter(int32_t) { return 0.0f; }

    // ---- Record set-up ---------------------------------------------------------------
    void setNumInputs(int32_t count) { mEffect.numInputs = count; }
    void setNumOutputs(int32_t count) { mEffect.numOutputs = count; }
    void setNumParams(int32_t count) { mEffect.numParams = count; }
    void setNumPrograms(int32_t count) { mEffect.numPrograms = count; }
    void setUniqueID(int32_t id) { mEffect.uniqueID = id; }
    void setVersion(int32_t version) { mEffect.version = version; }
    void setInitialDelay(int32_t delay) { mEffect.initialDelay = delay; }
    void setFlag(int32_t flag, bool on);
    bool hasFlag(int32_t flag) const { return (mEffect.flags & flag) != 0; }
    void canProcessReplacing(bool on = true) { setFlag(kFlagCanReplacing, on); }
    void canDoubleReplacing(bool on = true) { setFlag(kFlagCanDoubleReplacing, on); }
    void programsAreChunks(bool on = true) { setFlag(kFlagProgramChunks, on); }
    void isSynth(bool on = true) { setFlag(kFlagIsSynth, on); }
    void noTail(bool on = true) { setFlag(kFlagNoSoundInStop, on); }
    /// Sets (or, with null, removes) the editor; its owner is the subclass.
    void setEditor(AEffEditor* editor);
    AEffEditor* getEditor() const { return mEditor; }

    // ---- Host callback -------------------------------------------------------------------
    VstIntPtr callHost(int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    /// The host's answer to audioMasterCanDo (1 yes, -1 no, 0 don't know).
    VstIntPtr canHostDo(const char* text);
    bool getHostProductString(std::string& text);
    void setParameterAutomated(int32_t index, float value);
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
    bool ioChanged();
    bool updateDisplay();
    bool sizeWindow(int32_t width, int32_t height);
    bool sendVstEventsToHost(VstEvents* events);
    VstTimeInfo* getTimeInfo(int32_t filter);
    int32_t getCurrentProcessLevel();
    void wantEvents();

    float getSampleRate() const { return mSampleRate; }
    int32_t getBlockSize() const { return mBlockSize; }

    /// Exceptions stopped on the audio thread since the last dispatcher call.
    uint32_t GetAudioFailureCount() const { return mAudioFailures.load(); }
    /// Counts a failure seen on a thread that may not log (the audio thread).
    void NoteAudioFailure() { mAudioFailures.fetch_add(1, std::memory_order_relaxed); }

protected:
    /// Logs the audio thread's failures counted so far (never on the audio thread).
    void ReportAudioFailures();

    AEffect mEffect{};
    HostCallback mHost = nullptr;
    AEffEditor* mEditor = nullptr;
    float mSampleRate = 44100.0f;
    int32_t mBlockSize = 1024;
    int32_t mCurrentProgram = 0;

private:
    VstIntPtr DispatchText(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt);

    std::atomic<uint32_t> mAudioFailures{0};
    uint32_t mAudioFailuresReported = 0;
};

} // namespace Quenmar::Vst2
