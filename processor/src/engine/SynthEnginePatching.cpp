// Patching of module inputs: sources, slots and the ports between them.

#include "engine/SynthEngine.h"

#include "engine/EngineSlots.h"

namespace Quenmar::Processor
{

namespace
{

bool IsEngineSlot(int slot)
{
    return (slot >= kSlotMixerReplacement && slot <= kSlotReverbInput) || slot == kSlotGateClock ||
           slot == kSlotPortamentoTrigger || slot == kSlotKeyboardLatch;
}
} // namespace

EngineSource* SynthEngine::EngineSourceFor(int source)
{
    switch (source)
    {
    case kSourceMixerOut1:
        return &mMixerOut1;
    case kSourceMixerOut2:
        return &mMixerOut2;
    case kSourceRightCopy:
        return &mRightCopy;
    case kSourceLeftCopy:
        return &mLeftCopy;
    case kSourceExternal:
        return &mExternal;
    case kSourcePitch1:
        return &mPitch1;
    case kSourcePitch2:
        return &mPitch2;
    case kSourceTrigger:
        return &mTrigger;
    case kSourceGate:
        return &mGate;
    case kSourceVelocity:
        return &mVelocity;
    case kSourcePressure:
        return &mPressureOut;
    case kSourceModWheel:
        return &mModWheelOut;
    case kSourceBend:
        return &mBendOut;
    case kSourceHold:
        return &mHoldOut;
    default:
        return nullptr;
    }
}

const SignalPort* SynthEngine::GetEnginePort(int source, int voice) const
{
    if (voice < 0 || voice >= kEngineMaxVoices)
        return nullptr;
    EngineSource* engineSource = const_cast<SynthEngine*>(this)->EngineSourceFor(source);
    return engineSource != nullptr ? &engineSource->Port(voice) : nullptr;
}

IModulePorts* SynthEngine::SourceModule(int source, int& output) const
{
    output = 0;
    if (source >= 0 && source <= 14)
    {
        output = source % 5;
        return mOscillators[source / 5].get();
    }
    if (source >= 31 && source <= 34)
    {
        output = source - 31;
        return mVoltageProcessor.get();
    }
    if (source >= 35 && source <= 38)
        return mTracking[source - 35].get();
    if (source >= 39 && source <= 43)
    {
        output = source - 39;
        return mLfo.get();
    }
    if (source >= 44 && source <= 53)
    {
        output = source - 44;
        return mSequencer.get();
    }
    switch (source)
    {
    case 15:
        return mFilter.get();
    case 16:
        return mEnvelopes[0].get();
    case 17:
        return mEnvelopes[1].get();
    case 18:
        return mAmplifier.get();
    case 23:
        output = 1;
        return mReverb.get();
    case 25:
        return mEnvelopeFollower.get();
    case 26:
        return mRingModulator.get();
    case 27:
        return mNoise.get();
    case 28:
        return mSampleHold.get();
    case 29:
        output = 1;
        return mSampleHold.get();
    case 30:
        return mSwitch.get();
    default:
        return nullptr;
    }
}

IModulePorts* SynthEngine::SlotModule(int slot, int& input) const
{
    input = 0;
    if (slot >= 0 && slot <= 17)
    {
        input = slot % 6;
        return mOscillators[slot / 6].get();
    }
    if (slot >= 18 && slot <= 25)
    {
        input = slot - 18;
        return mFilter.get();
    }
    if (slot >= 28 && slot <= 31)
    {
        input = slot - 28;
        return mAmplifier.get();
    }
    if (slot >= 47 && slot <= 54)
    {
        input = slot - 47;
        return mVoltageProcessor.get();
    }
    if (slot >= 71 && slot <= 74)
    {
        input = 8 + slot - 71;
        return mVoltageProcessor.get();
    }
    if (slot >= 55 && slot <= 58)
        return mTracking[slot - 55].get();
    if (slot >= 59 && slot <= 68)
    {
        input = slot - 59;
        return mSequencer.get();
    }
    switch (slot)
    {
    case 26:
        return mEnvelopes[0].get();
    case 27:
        return mEnvelopes[1].get();
    case 39:
        return mEnvelopeFollower.get();
    case 40:
        return mRingModulator.get();
    case 41:
        input = 1;
        return mRingModulator.get();
    case 42:
        return mSampleHold.get();
    case 43:
        input = 1;
        return mSampleHold.get();
    case 44:
    case 45:
    case 46:
        input = slot - 44;
        return mSwitch.get();
    case 70:
        return mLfo.get();
    default:
        return nullptr;
    }
}

SignalPort* SynthEngine::AcquireSource(int source, int voice)
{
    if (source < 0 || source >= kSourceCount)
        return nullptr;
    if (EngineSource* engineSource = EngineSourceFor(source))
    {
        ++engineSource->mUseCount;
        return &engineSource->Port(voice);
    }
    int output = 0;
    IModulePorts* module = SourceModule(source, output);
    if (module == nullptr)
        return nullptr;
    // The reverb's outputs are single: one port for every voice.
    return module->AcquireOutput(output, voice);
}

void SynthEngine::ReleaseSource(int source, int voice)
{
    if (source < 0 || source >= kSourceCount)
        return;
    if (EngineSource* engineSource = EngineSourceFor(source))
    {
        if (engineSource->mUseCount > 0)
            --engineSource->mUseCount;
        return;
    }
    int output = 0;
    if (IModulePorts* module = SourceModule(source, output))
        module->ReleaseOutput(output, voice);
}

void SynthEngine::SetInputPort(int slot, SignalPort* port, int voice)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    if (IsEngineSlot(slot))
    {
        mEngineSlotPorts[slot][voice] = port;
        // The keyboard latch also drives the portamento trigger.
        if (slot == 76)
            mEngineSlotPorts[75][voice] = port;
        return;
    }
    int input = 0;
    if (IModulePorts* module = SlotModule(slot, input))
        module->SetInputPort(input, voice, port);
}

void SynthEngine::ClearInputPort(int slot, int voice)
{
    if (slot < 0 || slot >= kInputSlotCount)
        return;
    if (IsEngineSlot(slot))
    {
        mEngineSlotPorts[slot][voice] = nullptr;
        if (slot == 76)
            mEngineSlotPorts[75][voice] = nullptr;
        return;
    }
    int input = 0;
    if (IModulePorts* module = SlotModule(slot, input))
        module->ClearInputPort(input, voice);
}

void SynthEngine::Connect(int source, int slot)
{
    if (!mReady || slot < 0 || slot >= kInputSlotCount || mSlotSource[slot] >= 0)
        return;
    mSlotSource[slot] = source;
    ++mPatchingGeneration;
    for (int v = 0; v < kEngineMaxVoices; ++v)
        SetInputPort(slot, AcquireSource(source, v), v);
}

void SynthEngine::Disconnect(int slot)
{
    if (!mReady || slot < 0 || slot >= kInputSlotCount || mSlotSource[slot] < 0)
        return;
    const int source = mSlotSource[slot];
    mSlotSource[slot] = -1;
    ++mPatchingGeneration;
    for (int v = 0; v < kEngineMaxVoices; ++v)
        ClearInputPort(slot, v);
    for (int v = 0; v < kEngineMaxVoices; ++v)
        ReleaseSource(source, v);
}

int SynthEngine::GetSlotSource(int slot) const
{
    return slot >= 0 && slot < kInputSlotCount ? mSlotSource[slot] : -1;
}

} // namespace Quenmar::Processor
