#include "StressRenderer.h"

#include "MessageThreadCall.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace Quenmar::Vst3Host
{

namespace
{

/// Each thread of a seed draws from its own sequence.
constexpr unsigned kRendererStream = 1;

/// The rates hosts run at, from a low-rate project to a high-rate export.
constexpr double kSampleRates[] = {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};

/// Chances per block: a sample-rate change, and each of a few MIDI event slots.
constexpr double kRateChangeChance = 0.002;
constexpr int kMidiSlots = 3;
constexpr double kMidiSlotChance = 0.3;
constexpr double kNoteChance = 0.6;
/// Held notes beyond this are released rather than added to.
constexpr std::size_t kMaxHeldNotes = 24;
constexpr int kMidiChannels = 16;

/// A 32-bit float is NaN or infinite when its exponent bits are all set
/// (a bit test: it holds whatever the floating-point compile options).
bool IsFinite(float value)
{
    constexpr std::uint32_t kExponentMask = 0x7f800000u;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & kExponentMask) != kExponentMask;
}

} // namespace

StressRenderer::StressRenderer(StressContext& context, double sampleRate)
    : mContext(context), mRandom(context.MakeRandom(kRendererStream)),
      mBuffer(context.GetChannels(), kMaxBlock), mSampleRate(sampleRate)
{
    mMidi.ensureSize(4096);
}

void StressRenderer::Run()
{
    juce::AudioPluginInstance& plugin = mContext.GetPlugin();
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    while (!mContext.ShouldStop())
    {
        if (chance(mRandom) < kRateChangeChance)
            ChangeRate();

        const int frames = RandomBlockSize();
        mBuffer.setSize(mBuffer.getNumChannels(), frames, false, false, true);
        mBuffer.clear();
        mMidi.clear();
        AddMidi(frames);

        mContext.SetBlock(mBlocks);
        mActivity = "processBlock";
        plugin.processBlock(mBuffer, mMidi);
        mActivity = "checking output";
        CheckOutput(frames);
        ++mBlocks;
        mFrames += static_cast<std::uint64_t>(frames);
    }
    mActivity = "done";
}

int StressRenderer::RandomBlockSize()
{
    // Even over the logarithm: single frames and full 8192-frame blocks both come often.
    std::uniform_real_distribution<double> exponent(0.0, std::log(static_cast<double>(kMaxBlock) + 1.0));
    const int frames = static_cast<int>(std::exp(exponent(mRandom)));
    return std::clamp(frames, 1, kMaxBlock);
}

void StressRenderer::AddMidi(int frames)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> frame(0, frames - 1);
    for (int slot = 0; slot < kMidiSlots; ++slot)
    {
        if (chance(mRandom) >= kMidiSlotChance)
            continue;
        if (chance(mRandom) < kNoteChance)
            AddNote(frame(mRandom));
        else
            AddController(frame(mRandom));
    }
}

void StressRenderer::AddNote(int frame)
{
    std::uniform_int_distribution<int> pitch(0, 127);
    std::uniform_int_distribution<int> velocity(1, 127);
    const int note = pitch(mRandom);
    const bool release = mHeld.test(static_cast<std::size_t>(note)) || mHeld.count() >= kMaxHeldNotes;
    if (release && mHeld.any())
    {
        // Release a held note: the one drawn when it is held, else the first above it.
        int off = note;
        while (!mHeld.test(static_cast<std::size_t>(off)))
            off = (off + 1) % 128;
        mHeld.reset(static_cast<std::size_t>(off));
        mMidi.addEvent(juce::MidiMessage::noteOff(1, off), frame);
        mContext.GetMidiLog().Add({StressEvent::Kind::NoteOff, mBlocks, off, 0.0, 1});
        return;
    }
    const int strength = velocity(mRandom);
    mHeld.set(static_cast<std::size_t>(note));
    mMidi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(strength)), frame);
    mContext.GetMidiLog().Add({StressEvent::Kind::NoteOn, mBlocks, note, static_cast<double>(strength), 1});
    ++mNotes;
}

void StressRenderer::AddController(int frame)
{
    // Mostly channel 1, where the factory MIDI configuration assigns its controllers.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> number(0, 127);
    std::uniform_int_distribution<int> value(0, 127);
    std::uniform_int_distribution<int> wheel(0, 16383);
    std::uniform_int_distribution<int> otherChannel(2, kMidiChannels);
    const int channel = kind(mRandom) < 7 ? 1 : otherChannel(mRandom);

    const int which = kind(mRandom);
    StressEvent event{StressEvent::Kind::Controller, mBlocks, 0, 0.0, channel};
    if (which == 0)
    {
        event.mKind = StressEvent::Kind::PitchWheel;
        event.mValue = wheel(mRandom);
        mMidi.addEvent(juce::MidiMessage::pitchWheel(channel, static_cast<int>(event.mValue)), frame);
    }
    else if (which == 1)
    {
        event.mKind = StressEvent::Kind::Pressure;
        event.mValue = value(mRandom);
        mMidi.addEvent(juce::MidiMessage::channelPressureChange(channel, static_cast<int>(event.mValue)),
                       frame);
    }
    else
    {
        event.mNumber = number(mRandom);
        event.mValue = value(mRandom);
        mMidi.addEvent(
            juce::MidiMessage::controllerEvent(channel, event.mNumber, static_cast<int>(event.mValue)),
            frame);
    }
    mContext.GetParameterLog().Add(event);
    ++mControllers;
}

void StressRenderer::ChangeRate()
{
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kSampleRates) - 1);
    mSampleRate = kSampleRates[pick(mRandom)];
    mContext.GetControlLog().Add({StressEvent::Kind::Rate, mBlocks, 0, mSampleRate, 1});

    // As hosts do: the audio stops, the UI thread deactivates the plug-in,
    // sets it up at the new rate and activates it, and the audio goes on.
    mActivity = "changing the sample rate (on the message thread)";
    juce::AudioPluginInstance& plugin = mContext.GetPlugin();
    const double rate = mSampleRate;
    CallOnMessageThread(
        [&plugin, rate]
        {
            plugin.releaseResources();
            plugin.prepareToPlay(rate, kMaxBlock);
        });
    ++mRateChanges;
}

void StressRenderer::CheckOutput(int frames)
{
    int bad = 0;
    int firstChannel = -1;
    int firstFrame = -1;
    float firstValue = 0.0f;
    for (int channel = 0; channel < mBuffer.getNumChannels(); ++channel)
    {
        const float* samples = mBuffer.getReadPointer(channel);
        for (int i = 0; i < frames; ++i)
            if (!IsFinite(samples[i]))
            {
                if (bad++ == 0)
                {
                    firstChannel = channel;
                    firstFrame = i;
                    firstValue = samples[i];
                }
            }
    }
    if (bad == 0)
        return;

    std::ostringstream report;
    report << "seed " << mContext.GetSeed() << ": non-finite output in block " << mBlocks << " (" << frames
           << " frames at " << mSampleRate << " Hz, after " << mFrames << " frames): " << bad
           << " samples NaN or infinite, the first " << firstValue << " on channel " << firstChannel
           << " at frame " << firstFrame << "\n"
           << mContext.DescribeRecentEvents();
    mContext.Fail(report.str());
}

} // namespace Quenmar::Vst3Host
