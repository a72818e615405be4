#include "wrapperlib/src/VST2/AudioEffectX.h"

#include "log/CLog.h"
#include "wrapperlib/src/VST2/Vst2Identity.h"

#include <cstring>
#include <exception>

namespace Quenmar::Vst2
{

namespace
{
constexpr const char* kLogCategory = "vst2";

AudioEffectX* Self(AEffect* effect)
{
    return AudioEffectX::FromAEffect(effect);
}

void LogFailure(const char* where, const char* what)
{
    try
    {
        CLog::GetInstance().Log(kLogCategory, LogLevel::Error, "[VST2] ", where, " failed: ", what);
    }
    catch (...)
    {
    }
}

VstIntPtr DispatchEntry(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    AudioEffectX* self = Self(effect);
    if (!self)
        return 0;
    try
    {
        const VstIntPtr result = self->dispatcher(opcode, index, value, ptr, opt);
        if (opcode == kEffClose)
            self->Destroy();
        return result;
    }
    catch (const std::exception& e)
    {
        LogFailure("dispatcher", e.what());
    }
    catch (...)
    {
        LogFailure("dispatcher", "unknown exception");
    }
    if (opcode == kEffClose)
    {
        try
        {
            self->Destroy();
        }
        catch (...)
        {
            LogFailure("close", "unknown exception");
        }
    }
    return 0;
}

// The audio-thread entries may not log: a failure is counted and reported later.
struct AudioBarrier
{
    template <class Call> static void Run(AEffect* effect, Call&& call)
    {
        AudioEffectX* self = Self(effect);
        if (!self)
            return;
        try
        {
            call(*self);
        }
        catch (...)
        {
            self->NoteAudioFailure();
        }
    }
};

void ProcessReplacingEntry(AEffect* effect, float** inputs, float** outputs, int frames)
{
    AudioBarrier::Run(effect, [&](AudioEffectX& self) { self.processReplacing(inputs, outputs, frames); });
}

void ProcessDoubleEntry(AEffect* effect, double** inputs, double** outputs, int frames)
{
    AudioBarrier::Run(effect,
                      [&](AudioEffectX& self) { self.processDoubleReplacing(inputs, outputs, frames); });
}

void SetParameterEntry(AEffect* effect, int index, float value)
{
    AudioBarrier::Run(effect, [&](AudioEffectX& self) { self.setParameter(index, value); });
}

float GetParameterEntry(AEffect* effect, int index)
{
    float result = 0.0f;
    AudioBarrier::Run(effect, [&](AudioEffectX& self) { result = self.getParameter(index); });
    return result;
}

// The most characters each text opcode hands the host, without the
// terminating zero the host's buffer holds after them.
size_t HostTextLimit(int32_t opcode)
{
    switch (opcode)
    {
    case kEffGetProgramName:
    case kEffGetProgramNameIndexed:
        return kMaxProgNameLen;
    case kEffGetParamLabel:
    case kEffGetParamDisplay:
        return kMaxParamStrLen;
    case kEffGetParamName:
        return AudioEffectX::kMaxParamNameChars;
    case kEffGetEffectName:
        return kMaxEffectNameLen;
    case kEffGetVendorString:
        return kMaxVendorStrLen;
    case kEffGetProductString:
        return kMaxProductStrLen;
    default:
        return 0;
    }
}
} // namespace

AudioEffectX::AudioEffectX(HostCallback host, int32_t programCount, int32_t parameterCount) : mHost(host)
{
    mEffect.magic = kEffectMagic;
    mEffect.dispatcher = &DispatchEntry;
    mEffect.process = &ProcessReplacingEntry;
    mEffect.setParameter = &SetParameterEntry;
    mEffect.getParameter = &GetParameterEntry;
    mEffect.processReplacing = &ProcessReplacingEntry;
    mEffect.processDoubleReplacing = &ProcessDoubleEntry;
    mEffect.numPrograms = programCount;
    mEffect.numParams = parameterCount;
    mEffect.numInputs = 1;
    mEffect.numOutputs = 2;
    mEffect.float1 = 1.0f;
    mEffect.object = this;
    mEffect.version = 1;
}

AudioEffectX::~AudioEffectX()
{
    mEditor = nullptr;
    mEffect.object = nullptr;
}

void AudioEffectX::Destroy()
{
    delete this;
}

AudioEffectX* AudioEffectX::FromAEffect(AEffect* effect)
{
    if (!effect || effect->magic != kEffectMagic || effect->dispatcher != &DispatchEntry)
        return nullptr;
    return static_cast<AudioEffectX*>(effect->object);
}

void AudioEffectX::setFlag(int32_t flag, bool on)
{
    if (on)
        mEffect.flags |= flag;
    else
        mEffect.flags &= ~static_cast<decltype(mEffect.flags)>(flag);
}

void AudioEffectX::setEditor(AEffEditor* editor)
{
    mEditor = editor;
    setFlag(kFlagHasEditor, editor != nullptr);
}

int32_t AudioEffectX::getChunk(void**, bool)
{
    return 0;
}

int32_t AudioEffectX::setChunk(void*, int32_t, bool)
{
    return 0;
}

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out)
{
    *in = nullptr;
    *out = nullptr;
    return false;
}

void AudioEffectX::ReportAudioFailures()
{
    const uint32_t count = mAudioFailures.load(std::memory_order_relaxed);
    if (count != mAudioFailuresReported)
    {
        CLog::GetInstance().Log(kLogCategory, LogLevel::Error,
                                "[VST2] audio-thread calls failed: ", count - mAudioFailuresReported);
        mAudioFailuresReported = count;
    }
}

VstIntPtr AudioEffectX::DispatchText(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float)
{
    if (!ptr)
        return 0;
    char text[kTextRoom] = {};
    VstIntPtr result = 0;
    switch (opcode)
    {
    case kEffGetProgramName:
        getProgramName(text);
        break;
    case kEffGetParamLabel:
        getParameterLabel(index, text);
        break;
    case kEffGetParamDisplay:
        getParameterDisplay(index, text);
        break;
    case kEffGetParamName:
        getParameterName(index, text);
        break;
    case kEffGetProgramNameIndexed:
        result = getProgramNameIndexed(static_cast<int32_t>(value), index, text) ? 1 : 0;
        break;
    case kEffGetEffectName:
        result = getEffectName(text) ? 1 : 0;
        break;
    case kEffGetVendorString:
        result = getVendorString(text) ? 1 : 0;
        break;
    case kEffGetProductString:
        result = getProductString(text) ? 1 : 0;
        break;
    default:
        return 0;
    }
    text[kTextRoom - 1] = 0;
    const size_t limit = HostTextLimit(opcode);
    CopyToHostBuffer(text, static_cast<char*>(ptr), limit + 1, limit);
    return result;
}

VstIntPtr AudioEffectX::dispatcher(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
{
    ReportAudioFailures();
    if (HostTextLimit(opcode) > 0)
        return DispatchText(opcode, index, value, ptr, opt);
    switch (opcode)
    {
    case kEffOpen:
        open();
        return 0;
    case kEffClose:
        close();
        return 0;
    case kEffSetProgram:
        if (value >= 0 && value < mEffect.numPrograms)
            setProgram(static_cast<int32_t>(value));
        return 0;
    case kEffGetProgram:
        return getProgram();
    case kEffSetProgramName:
        if (ptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case kEffSetSampleRate:
        setSampleRate(opt);
        return 0;
    case kEffSetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case kEffMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case kEffEditGetRect:
        if (!ptr)
            return 0;
        *static_cast<ERect**>(ptr) = nullptr;
        return mEditor && mEditor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case kEffEditOpen:
        return mEditor && mEditor->open(ptr) ? 1 : 0;
    case kEffEditClose:
        if (mEditor)
            mEditor->close();
        return 0;
    case kEffEditIdle:
        if (mEditor)
            mEditor->idle();
        idle();
        return 0;
    case kEffIdle:
        idle();
        return 0;
    case kEffGetChunk:
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case kEffSetChunk:
        return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    case kEffProcessEvents:
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case kEffCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case kEffString2Parameter:
        return ptr && string2parameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case kEffGetInputProperties:
        return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case kEffGetOutputProperties:
        return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case kEffGetPlugCategory:
        return getPlugCategory();
    case kEffSetSpeakerArrangement:
        return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                     static_cast<VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case kEffGetSpeakerArrangement:
        if (!ptr || !value)
            return 0;
        return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                     static_cast<VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case kEffSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case kEffGetVendorVersion:
        return getVendorVersion();
    case kEffVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case kEffCanDo:
        return ptr ? canDo(static_cast<const char*>(ptr)) : 0;
    case kEffGetTailSize:
        return getGetTailSize();
    case kEffGetParameterProperties:
        return ptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case kEffGetVstVersion:
        return getVstVersion();
    case kEffEditKeyDown:
        if (mEditor)
        {
            VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
            return mEditor->onKeyDown(key) ? 1 : 0;
        }
        return 0;
    case kEffEditKeyUp:
        if (mEditor)
        {
            VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
            return mEditor->onKeyUp(key) ? 1 : 0;
        }
        return 0;
    case kEffSetEditKnobMode:
        return mEditor && mEditor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;
    case kEffGetMidiProgramName:
        return getMidiProgramName(index, static_cast<MidiProgramName*>(ptr));
    case kEffGetCurrentMidiProgram:
        return getCurrentMidiProgram(index, static_cast<MidiProgramName*>(ptr));
    case kEffGetMidiProgramCategory:
        return getMidiProgramCategory(index, static_cast<MidiProgramCategory*>(ptr));
    case kEffHasMidiProgramsChanged:
        return hasMidiProgramsChanged(index) ? 1 : 0;
    case kEffGetMidiKeyName:
        return ptr && getMidiKeyName(index, static_cast<MidiKeyName*>(ptr)) ? 1 : 0;
    case kEffStartProcess:
        return startProcess();
    case kEffStopProcess:
        return stopProcess();
    case kEffSetProcessPrecision:
        return setProcessPrecision(static_cast<int32_t>(value)) ? 1 : 0;
    case kEffGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case kEffGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        return 0;
    }
}

VstIntPtr AudioEffectX::callHost(int32_t opcode, int32_t index, VstIntPtr value, void* ptr, float opt)
{
    return mHost ? mHost(&mEffect, opcode, index, value, ptr, opt) : 0;
}

VstIntPtr AudioEffectX::canHostDo(const char* text)
{
    return callHost(kAudioMasterCanDo, 0, 0, const_cast<char*>(text), 0.0f);
}

bool AudioEffectX::getHostProductString(std::string& text)
{
    char buffer[kTextRoom] = {};
    const bool answered = callHost(kAudioMasterGetProductString, 0, 0, buffer, 0.0f) != 0;
    buffer[kTextRoom - 1] = 0;
    if (answered)
        text = buffer;
    return answered;
}

void AudioEffectX::setParameterAutomated(int32_t index, float value)
{
    setParameter(index, value);
    callHost(kAudioMasterAutomate, index, 0, nullptr, value);
}

bool AudioEffectX::beginEdit(int32_t index)
{
    return callHost(kAudioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index)
{
    return callHost(kAudioMasterEndEdit, index) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(kAudioMasterIOChanged) != 0;
}

bool AudioEffectX::updateDisplay()
{
    return callHost(kAudioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height)
{
    return callHost(kAudioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    return callHost(kAudioMasterProcessEvents, 0, 0, events) == 1;
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter)
{
    return reinterpret_cast<VstTimeInfo*>(callHost(kAudioMasterGetTime, 0, filter));
}

int32_t AudioEffectX::getCurrentProcessLevel()
{
    return static_cast<int32_t>(callHost(kAudioMasterGetCurrentProcessLevel));
}

void AudioEffectX::wantEvents()
{
    callHost(kAudioMasterWantMidi, 0, 1);
}

} // namespace Quenmar::Vst2
