// Keyboard side of the engine: the note ring, note allocation over the voices
// in the three voice modes, gates and triggers, glide and key pressure.

#include "engine/SynthEngine.h"

#include "engine/EngineSlots.h"

#include <algorithm>
#include <iterator>

namespace Quenmar::Processor
{

namespace
{

// The keyboard's pitch signals: 0 at the note below, one unit per octave for
// pitch 2, a quarter of that for pitch 1.
constexpr float kPitchZeroNote = 60.0f;
constexpr float kOctavesPerSemitone = 0.083333336f; // 1/12 as a float
constexpr float kPitch1Scale = 0.25f;

} // namespace

void SynthEngine::AppendNote(int32_t note, int32_t velocity)
{
    const int next = (mRingWrite + 1) % kNoteRingSize;
    if (next == mRingRead)
    {
        // A full ring keeps what it holds: the newest note is dropped, never an older one.
        // Counted here; the processor writes it to the log outside the audio thread.
        mDroppedNotes.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    mNoteRing[mRingWrite] = NoteEntry{note, velocity};
    mRingWrite = next;
}

void SynthEngine::DrainNoteRing()
{
    while ((mRingWrite - mRingRead + kNoteRingSize) % kNoteRingSize > 0)
    {
        const NoteEntry entry = mNoteRing[mRingRead];
        if (entry.mNote < 1)
            NoteOff(entry.mNote == -1 ? -1 : -entry.mNote);
        else
        {
            const int previous = mLastNote;
            if (mBlockCounter > mLastNoteWindow)
            {
                mLastNote = entry.mNote;
                mBlockCounter = 0;
            }
            NoteOn(entry.mNote, entry.mVelocity, previous);
        }
        mRingRead = (mRingRead + 1) % kNoteRingSize;
    }
    ++mBlockCounter;
}

void SynthEngine::NoteOn(int note, int velocity, int previousLastNote)
{
    const float velocityValue = mVelocityTable[std::clamp(velocity, 0, 126)];

    bool held = false;
    for (int i = 0, seen = 0; i < kHeldListSize && seen < mHeldCount; ++i)
    {
        if (mHeldNotes[i] == -1)
            continue;
        ++seen;
        if (mHeldNotes[i] == note)
        {
            held = true;
            break;
        }
    }
    if (held)
    {
        // The key is already held: restart its voice through one low-gate block.
        for (int v = 0; v < mVoiceCount; ++v)
        {
            if (mVoiceNote[v] != note)
                continue;
            SetVoicePitch(static_cast<float>(note), v);
            mKeyState[v] = 2;
            mLfo->RestartVibratoDelay(v);
            if (mGateChanged[v] != 0)
                mEnvelopes[0]->RetriggerVoice(v);
            mGateChanged[v] = 0;
            break;
        }
        return;
    }

    for (int32_t& entry : mHeldNotes)
    {
        if (entry == -1)
        {
            entry = note;
            ++mHeldCount;
            break;
        }
    }

    if (mAllocationMode == 1)
    {
        int chosen = -1;
        bool free = false;
        for (int n = 0; n < mVoiceCount; ++n)
        {
            const int v = (mRoundRobin + 1 + n) % mVoiceCount;
            if (mVoiceNote[v] < 0)
            {
                chosen = v;
                free = true;
                ++mSoundingCount;
                break;
            }
        }
        if (chosen < 0)
            chosen = (mRoundRobin + 1) % mVoiceCount;
        mVoiceNote[chosen] = note;
        mVoiceVelocity[chosen] = velocityValue;
        StartVoice(note, chosen, free);
        if (previousLastNote > 0)
            mGlidePitch[chosen] = static_cast<float>(previousLastNote);
        mRoundRobin = chosen;
    }
    else if (mAllocationMode == 4)
    {
        bool first = false;
        int limit = 128;
        if (mSoundingCount <= 0)
        {
            mSoundingCount = 1;
            first = true;
        }
        else
        {
            limit = mVoiceNote[0];
            for (int v = 1; v < mVoiceCount; ++v)
                limit = std::max(limit, mVoiceNote[v]);
        }
        if (note < limit)
        {
            // Lowest-note priority: every active voice takes the new, lower key.
            for (int v = 0; v < mVoiceCount; ++v)
            {
                mVoiceNote[v] = note;
                mVoiceVelocity[v] = velocityValue;
                if (mLegato != 0 && !first)
                    SetVoicePitch(static_cast<float>(note), v);
                else
                    StartVoice(note, v, first);
            }
        }
        mRoundRobin = 0;
    }
}

void SynthEngine::StartVoice(int note, int voice, bool first)
{
    SetVoicePitch(static_cast<float>(note), voice);
    mKeyState[voice] = first ? 1 : 2;
    mLfo->RestartVibratoDelay(voice);
    if (mGateChanged[voice] != 0)
        mEnvelopes[0]->RetriggerVoice(voice);
    mGateChanged[voice] = 0;
}

void SynthEngine::NoteOff(int note)
{
    if (note < 0)
    {
        mSequencer->Stop();
        ReleaseAllNotes();
        return;
    }
    ReleaseNote(std::clamp(note, 21, 127));
}

void SynthEngine::ReleaseAllNotes()
{
    mHeldCount = 0;
    mSoundingCount = 0;
    if (mHasRendered)
    {
        for (int v = 0; v < kEngineMaxVoices; ++v)
        {
            if (mVoiceNote[v] > 0)
                mVoiceNote[v] = -mVoiceNote[v];
            mKeyState[v] = 0;
            mGateChanged[v] = 1;
        }
    }
    std::fill(std::begin(mHeldNotes), std::end(mHeldNotes), -1);
}

void SynthEngine::ReleaseNote(int note)
{
    if (mHeldCount == mSoundingCount)
    {
        for (int32_t& entry : mHeldNotes)
        {
            if (entry == note)
            {
                entry = -1;
                --mHeldCount;
            }
        }
        for (int v = 0; v < mVoiceCount; ++v)
        {
            if (mVoiceNote[v] != note)
                continue;
            if (mHasRendered)
            {
                mVoiceNote[v] = -note;
                mKeyState[v] = 0;
                mGateChanged[v] = 1;
            }
            mSoundingCount = std::max(0, mSoundingCount - 1);
        }
        mHeldCount = std::max(0, mHeldCount);
        return;
    }

    bool playing = false;
    for (int v = 0; v < mVoiceCount; ++v)
        playing = playing || mVoiceNote[v] == note;

    if (!playing)
    {
        for (int32_t& entry : mHeldNotes)
        {
            if (entry == note)
            {
                entry = -1;
                mHeldCount = std::max(0, mHeldCount - 1);
            }
        }
        return;
    }

    for (int32_t& entry : mHeldNotes)
        if (entry == note)
            entry = -1;

    // The voice moves to the lowest held key that has no voice, envelopes running.
    int lowest = -1;
    for (const int32_t entry : mHeldNotes)
    {
        if (entry == -1 || (lowest != -1 && entry >= lowest))
            continue;
        bool voiced = false;
        for (int v = 0; v < mVoiceCount && !voiced; ++v)
            voiced = mVoiceNote[v] == entry;
        if (!voiced)
            lowest = entry;
    }
    if (lowest != -1)
    {
        for (int v = 0; v < mVoiceCount; ++v)
        {
            if (mVoiceNote[v] != note)
                continue;
            mVoiceNote[v] = lowest;
            SetVoicePitch(static_cast<float>(lowest), v);
        }
    }
    mHeldCount = std::max(0, mHeldCount - 1);
}

void SynthEngine::SetVoicePitch(float pitch, int voice)
{
    float q = mBendRange * mBend + pitch;
    if (const SignalPort* vibrato = EngineInput(kSlotVibrato, voice))
    {
        // A connected port without data leaves this voice's signals as they are.
        if (vibrato->mData == nullptr)
            return;
        q += mVibratoDepth * vibrato->mData[0] * 8.0f;
    }
    const float semitones = q - kPitchZeroNote;
    // A held note's signals stay as they are.
    mPitch1.HoldOrFill(voice, semitones * kPitch1Scale * kOctavesPerSemitone);
    mPitch2.HoldOrFill(voice, semitones * kOctavesPerSemitone);
    mVelocity.HoldOrFill(voice, mVoiceVelocity[voice]);
}

void SynthEngine::RenderKeyboardGates()
{
    // With the keyboard's own gate, a released key whose gate is low, or a
    // held one whose gate is high, asks for the gate it has whatever the latch
    // says: once its trigger holds 0, the voice's signals stay as they are
    // and nothing needs computing.
    const bool keyboardGate = mGateMode != 1 && mGateMode != 2;
    for (int v = 0; v < mVoiceCount; ++v)
    {
        if (keyboardGate)
        {
            const int key = mKeyState[v];
            const bool gateHigh = mGate.Block(v)[0] > 0.1f;
            if (((key == 0 && !gateHigh) || (key == 1 && gateHigh)) && mTrigger.Holds(v, 0.0f))
                continue;
        }
        RenderKeyboardGate(v);
    }
}

void SynthEngine::RenderKeyboardGate(int voice)
{
    int latch = mHold;
    if (const SignalPort* port = EngineInput(kSlotKeyboardLatch, voice))
    {
        if (port->mData != nullptr)
            latch = port->mData[0] > 0.4f ? 1 : 0;
    }

    float* gate = mGate.Block(voice);
    const float gateFirst = gate[0];
    const bool gateHigh = gateFirst > 0.1f;
    float clock = 0.0f;
    if (mGateMode == 1 || mGateMode == 2)
    {
        const SignalPort* port = EngineInput(kSlotGateClock, 0);
        if (port == nullptr || port->mData == nullptr)
            return;
        clock = port->mData[0];
    }

    float requested = 0.0f;
    bool same = false;
    if (mGateMode == 1)
    {
        requested = clock;
        same = clock == gateFirst;
    }
    else
    {
        int& key = mKeyState[voice];
        if (mGateMode == 2)
        {
            if (key == 2)
            {
                requested = 0.0f;
                key = 1;
            }
            else if (latch != 0 && key == 0)
                requested = clock > 0.1f ? 1.0f : 0.0f;
            else
                requested = clock > 0.1f ? static_cast<float>(key) : 0.0f;
        }
        else
        {
            if (key == 2)
            {
                requested = 0.0f;
                key = 1;
            }
            else
                requested = static_cast<float>(key);
            if (latch != 0 && gateHigh)
                requested = 1.0f;
        }
        same = requested == (gateHigh ? 1.0f : 0.0f);
    }

    if (same)
    {
        mTrigger.HoldOrFill(voice, 0.0f);
        return;
    }
    mGate.MoveLeadIn(voice);
    mGate.Fill(voice, requested);
    float* trigger = mTrigger.Block(voice);
    const float previousTrigger = trigger[0];
    mTrigger.MoveLeadIn(voice);
    const bool previousHigh = mGateMode == 1 ? previousTrigger != 0.0f : previousTrigger > 0.1f;
    if (requested == 0.0f || previousHigh)
        mTrigger.Fill(voice, 0.0f);
    else
    {
        std::fill(trigger, trigger + 10, 1.0f);
        std::fill(trigger + 10, trigger + kEngineBlockLength, 0.0f);
    }
}

void SynthEngine::UpdateGlide(int voice)
{
    int enable;
    const SignalPort* trigger = EngineInput(kSlotPortamentoTrigger, voice);
    if (trigger != nullptr && trigger->mData != nullptr)
        enable = trigger->mData[0] > 0.4f ? 1 : 0;
    else
        enable = mPortamentoOn != 0 ? 1 : mManualPortamento;

    const int note = mVoiceNote[voice];
    if (mGlideStep != 1.0f && enable != 0)
    {
        if (note > 0)
        {
            const float target = static_cast<float>(note);
            float& glide = mGlidePitch[voice];
            if (glide < target)
                glide = std::min(glide + mGlideStep, target);
            else if (glide > target)
                glide = std::max(glide - mGlideStep, target);
        }
    }
    else if (note > 0)
        mGlidePitch[voice] = static_cast<float>(note);
    SetVoicePitch(mGlidePitch[voice], voice);
}

void SynthEngine::UpdatePressure(int voice)
{
    if (mPressureOut.IsConnected())
    {
        mPressureOut.MoveLeadIn(voice);
        float* block = mPressureOut.Block(voice);
        float current = mPressure[voice];
        const float target = mPressureTarget[voice];
        for (int i = 0; i < kEngineBlockLength; ++i)
        {
            current = current - (current - target) * mLevelCoefficient;
            block[i] = current;
        }
        mPressure[voice] = current;
        mPressureWritten[voice] = true;
    }
    else if (mPressureWritten[voice])
    {
        mPressureOut.Zero(voice);
        mPressure[voice] = 0.0f;
        mPressureWritten[voice] = false;
    }
}

void SynthEngine::SetVoiceCount(int count)
{
    mVoiceCount = std::clamp(count, 1, kEngineMaxVoices);
    for (IVoiceModule* module : mVoiceModules)
        module->SetVoiceCount(mVoiceCount);
}

void SynthEngine::StopSequencerAndRelease()
{
    mSequencer->Stop();
    ReleaseAllNotes();
}

} // namespace Quenmar::Processor
