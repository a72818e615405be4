// The instrument in a host that compensates the latency it reports, as a DAW
// bounces a song: the host parks its transport, flushes the plug-in when the
// export starts, runs it for the reported latency's worth of samples ahead of
// the song (the pre-roll), then plays the song from its first block, whose
// first sample may hold a note. The host drops the first `latency` samples of
// what comes out, so the song lines up with its events.
#include "AudioAnalysis.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

constexpr int kPitch = 60;
constexpr juce::uint8 kVelocity = 100;
constexpr int kNoteFrames = 12000;
constexpr int kSongFrames = 24000;
// Where a sounding note is measured: past its attack, within its length.
constexpr int kMeasureFrom = 2000;
constexpr int kMeasureFrames = 4800;
constexpr float kSounding = 0.01f;
// Blocks the host plays with its transport parked before the export.
constexpr int kIdleBlocks = 4;
constexpr juce::int64 kParkedAt = 480000;

/// The host's transport, which the test moves block by block.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(mPlaying);
        info.setTimeInSamples(mSample);
        info.setTimeInSeconds(static_cast<double>(mSample) / kRate);
        info.setBpm(kTempo);
        info.setPpqPosition(static_cast<double>(mSample) / kRate * kTempo / 60.0);
        return info;
    }

    bool mPlaying = false;
    juce::int64 mSample = 0;

private:
    static constexpr double kTempo = 120.0;
};

/// How the host starts the export.
enum class PreRoll
{
    kNone,    ///< latency compensation off: the song starts at once
    kPlaying, ///< the transport rolls through the latency before the song's start
    kParked,  ///< the plug-in runs through the latency with the transport still parked
};

struct Export
{
    int mBlock = 1024;
    juce::int64 mSongStart = 0;
    int mNoteAt = 0;
    PreRoll mPreRoll = PreRoll::kPlaying;
    /// Events dated before the block they come in (a host that sends every
    /// event `latency` samples early and puts what is already due first).
    bool mEarlyEvents = false;
    /// The transport rolls elsewhere before the export (a relocate, no stop).
    bool mRollingBefore = false;
};

class Exporter
{
public:
    Exporter(juce::AudioPluginInstance& plugin, const Export& setup) : mPlugin(plugin), mSetup(setup)
    {
        mPlugin.setPlayHead(&mHead);
        mPlugin.setNonRealtime(true);
        mPlugin.prepareToPlay(kRate, mSetup.mBlock);
        mLatency = mPlugin.getLatencySamples();
        const int channels =
            std::max(mPlugin.getTotalNumOutputChannels(), mPlugin.getTotalNumInputChannels());
        mBuffer.setSize(channels, mSetup.mBlock);
    }
    ~Exporter()
    {
        mPlugin.releaseResources();
        mPlugin.setPlayHead(nullptr);
    }
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    int Latency() const { return mLatency; }

    /// Channel 0 of the song's first kSongFrames samples as the host bounces them.
    std::vector<float> Run()
    {
        mHead.mPlaying = mSetup.mRollingBefore;
        mHead.mSample = kParkedAt;
        for (int i = 0; i < kIdleBlocks; ++i)
            Play(mSetup.mBlock, nullptr);
        // The export starts: from a parked transport the host flushes the
        // plug-in; it moves its transport in any case.
        if (!mSetup.mRollingBefore)
            mPlugin.reset();
        const int ahead = mSetup.mPreRoll == PreRoll::kNone ? 0 : mLatency;
        mHead.mPlaying = mSetup.mPreRoll == PreRoll::kPlaying;
        mHead.mSample = mSetup.mSongStart - ahead;
        for (int done = 0; done < ahead; done += mSetup.mBlock)
            Play(std::min(mSetup.mBlock, ahead - done), nullptr);
        mHead.mPlaying = true;
        mHead.mSample = mSetup.mSongStart;
        std::vector<float> out;
        for (int done = 0; done < kSongFrames + ahead; done += mSetup.mBlock)
            Play(std::min(mSetup.mBlock, kSongFrames + ahead - done), &out, done);
        out.erase(out.begin(), out.begin() + ahead);
        out.resize(kSongFrames);
        return out;
    }

private:
    /// One block of `frames` frames; with `out`, the song's block starting `done` samples into it.
    void Play(int frames, std::vector<float>* out, int done = 0)
    {
        mBuffer.setSize(mBuffer.getNumChannels(), frames, false, false, true);
        mBuffer.clear();
        mMidi.clear();
        if (out != nullptr)
            AddDueEvents(frames, done);
        mPlugin.processBlock(mBuffer, mMidi);
        if (out != nullptr)
            out->insert(out->end(), mBuffer.getReadPointer(0), mBuffer.getReadPointer(0) + frames);
        mHead.mSample += frames;
    }

    void AddDueEvents(int frames, int done)
    {
        const int early = mSetup.mEarlyEvents ? mLatency : 0;
        const std::vector<std::pair<int, juce::MidiMessage>> events = {
            {mSetup.mNoteAt - early, juce::MidiMessage::noteOn(1, kPitch, kVelocity)},
            {mSetup.mNoteAt + kNoteFrames - early, juce::MidiMessage::noteOff(1, kPitch)}};
        for (const auto& [at, message] : events)
            if ((at >= done && at < done + frames) || (done == 0 && at < 0))
                mMidi.addEvent(message, at - done);
    }

    juce::AudioPluginInstance& mPlugin;
    const Export mSetup;
    HostPlayHead mHead;
    juce::AudioBuffer<float> mBuffer;
    juce::MidiBuffer mMidi;
    int mLatency = 0;
};

class PluginLatency : public BundleFixture
{
};

} // namespace

TEST_F(PluginLatency, TheSongsFirstNoteSoundsInACompensatedBounce)
{
    struct Case
    {
        const char* mName;
        Export mExport;
    };
    const std::vector<Case> cases = {
        {"pre-roll rolling, 1024-frame blocks", {1024, 0, 0, PreRoll::kPlaying}},
        {"pre-roll parked, 1024-frame blocks", {1024, 0, 0, PreRoll::kParked}},
        {"no compensation", {1024, 0, 0, PreRoll::kNone}},
        {"a range later in the song", {512, 96000, 0, PreRoll::kPlaying}},
        {"blocks shorter than the latency", {32, 0, 0, PreRoll::kPlaying}},
        {"blocks of the latency's size", {44, 0, 0, PreRoll::kPlaying}},
        {"blocks the plug-in cuts into parts", {8192, 0, 0, PreRoll::kPlaying}},
        {"within the latency of the start", {256, 0, 20, PreRoll::kPlaying}},
        {"past the latency", {1024, 0, 100, PreRoll::kPlaying}},
        {"events sent early, dated before the block", {1024, 0, 0, PreRoll::kNone, true}},
        {"early events in blocks the plug-in cuts", {8192, 0, 0, PreRoll::kNone, true}},
        {"early events in blocks shorter than the latency", {32, 0, 0, PreRoll::kNone, true}},
        {"a relocate from a rolling transport", {100, 0, 0, PreRoll::kNone, false, true}},
        {"a relocate mid engine block", {32, 96000, 0, PreRoll::kNone, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto plugin = Load();
        std::vector<float> song;
        {
            Exporter exporter(*plugin, c.mExport);
            // The instrument reports the engine block it rebuffers through.
            ASSERT_GT(exporter.Latency(), 0);
            song = exporter.Run();
        }
        juce::AudioBuffer<float> audio(1, kSongFrames);
        audio.copyFrom(0, 0, song.data(), kSongFrames);
        EXPECT_GT(MeasureLevels(audio, c.mExport.mNoteAt + kMeasureFrom, kMeasureFrames).mRms, kSounding);
        plugin.reset();
        mBundle.reset();
    }
}
