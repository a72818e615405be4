// The instrument's own bundle in the test host: what a host sees of it, and
// that it plays.
#include "AudioAnalysis.h"
#include "PhraseRenderer.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <set>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

class PluginSession : public BundleFixture
{
};

} // namespace

TEST_F(PluginSession, IsASynthInstrumentOfItsMaker)
{
    auto plugin = Load();
    EXPECT_EQ(mDescription.name, "Tarvex3");
    EXPECT_EQ(mDescription.manufacturerName, "Quenmar");
    EXPECT_EQ(mDescription.category, "Instrument|Synth");
    EXPECT_TRUE(mDescription.isInstrument);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
    // The engine's external audio input is offered as a stereo input.
    EXPECT_LE(plugin->getTotalNumInputChannels(), 2);
}

TEST_F(PluginSession, ShowsTheParametersOfItsDescription)
{
    auto plugin = Load();
    const auto& descriptors = BundleDescriptors();
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ(parameters.size(), static_cast<int>(descriptors.size()));
    // Hosts list the parameters unit by unit: each is matched by its id.
    std::set<int> seen;
    for (auto* parameter : parameters)
    {
        auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter);
        ASSERT_NE(hosted, nullptr);
        const int id = hosted->getParameterID().getIntValue();
        ASSERT_TRUE(id >= 0 && id < static_cast<int>(descriptors.size())) << id;
        ASSERT_TRUE(seen.insert(id).second) << id;
        const WrapperLib::ParamDescriptor& descriptor = descriptors[static_cast<size_t>(id)];
        ASSERT_EQ(parameter->getName(1024).toStdString(), descriptor.mDisplayName) << id;
        ASSERT_EQ(parameter->isAutomatable(), (descriptor.mVstFlags & 1u) != 0) << descriptor.mName;
    }
}

TEST_F(PluginSession, AHeldNoteSoundsAtItsPitch)
{
    auto plugin = Load();
    const auto audio = RenderPhrase(*plugin, {{57, 0.0, 1.0, 110}}, kRate, kBlock, 0.0);
    const int from = static_cast<int>(0.3 * kRate);
    const int frames = static_cast<int>(0.6 * kRate);
    const AudioLevels levels = MeasureLevels(audio, from, frames);
    EXPECT_GT(levels.mRms, 0.01f);
    EXPECT_LT(levels.mPeak, 4.0f);
    // The default patch plays its oscillators at the keys' pitch: the pitch
    // heard is within half a semitone of the key's.
    const double heard = EstimatePitch(audio, kRate, from, frames);
    ASSERT_GT(heard, 0.0);
    EXPECT_NEAR(12.0 * std::log2(heard / 440.0) + 69.0, 57.0, 0.5) << heard << " Hz";
}

TEST_F(PluginSession, AParameterChangeChangesTheRender)
{
    auto plugin = Load();
    const std::vector<NoteEvent> note = {{57, 0.0, 0.6, 110}};
    const auto before = RenderPhrase(*plugin, note, kRate, kBlock, 0.0);
    // +12 semitones.
    SetBundleParameters(*plugin, {{"Osc1_Coarse", 0.75f}, {"Osc2_Coarse", 0.75f}, {"Osc3_Coarse", 0.75f}});
    const auto after = RenderPhrase(*plugin, note, kRate, kBlock, 0.0);
    const int from = static_cast<int>(0.2 * kRate);
    const int frames = static_cast<int>(0.3 * kRate);
    const double low = EstimatePitch(before, kRate, from, frames);
    const double high = EstimatePitch(after, kRate, from, frames);
    EXPECT_NEAR(high / low, 2.0, 0.1) << low << " Hz -> " << high << " Hz";
}

TEST_F(PluginSession, CreatePlayAndReleaseAgain)
{
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        auto plugin = Load();
        const auto audio = RenderPhrase(*plugin, {{60, 0.0, 0.2, 100}}, kRate, kBlock, 0.05);
        EXPECT_GT(MeasureLevels(audio, 0, audio.getNumSamples()).mPeak, 0.0f) << cycle;
        plugin.reset();
        mBundle.reset();
    }
}

// A note lets go when its key does: the default patch's Env 1 (sustain full,
// release 0) gates the VCA, so the output falls silent right after the last
// note-off. A keyboard hold left on by the defaults keeps every gate high.
TEST_F(PluginSession, EveryNoteReleasesInEachVoiceMode)
{
    struct Case
    {
        const char* mName;
        float mVoiceMode; // Polyphonic 0, Unison 0.5, Monophonic 1 (the default)
        std::vector<NoteEvent> mNotes;
        double mSoundingAt;                             // a key down
        std::vector<std::pair<double, double>> mSilent; // every key up (to the end when the second is 0)
    };
    const std::vector<Case> cases = {
        {"one note, default patch", -1.0f, {{60, 0.0, 0.5, 100}}, 0.2, {{0.5, 0.0}}},
        {"polyphonic chord, then a note",
         0.0f,
         {{60, 0.0, 0.5, 100}, {64, 0.0, 0.5, 100}, {67, 0.8, 0.3, 100}},
         0.9,
         {{0.5, 0.8}, {1.1, 0.0}}},
        {"polyphonic overlapping notes",
         0.0f,
         {{60, 0.0, 0.5, 100}, {64, 0.25, 0.5, 100}},
         0.6,
         {{0.75, 0.0}}},
        {"unison overlapping notes", 0.5f, {{60, 0.0, 0.5, 100}, {64, 0.25, 0.5, 100}}, 0.6, {{0.75, 0.0}}},
        {"monophonic, the upper key up first",
         1.0f,
         {{60, 0.0, 0.75, 100}, {64, 0.25, 0.25, 100}},
         0.6,
         {{0.75, 0.0}}},
        {"monophonic, the lower key up first",
         1.0f,
         {{60, 0.0, 0.5, 100}, {64, 0.25, 0.5, 100}},
         0.6,
         {{0.75, 0.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto plugin = Load();
        if (c.mVoiceMode >= 0.0f)
            SetBundleParameters(*plugin, {{"Voice_Mode", c.mVoiceMode}});
        const auto audio = RenderPhrase(*plugin, c.mNotes, kRate, kBlock, 0.6);
        const float held = MeasureLevels(audio, static_cast<int>(c.mSoundingAt * kRate), 4800).mRms;
        EXPECT_GT(held, 0.01f);
        for (const auto& [start, end] : c.mSilent)
        {
            // From 100 ms after the note-off: the output's DC blocker has settled.
            const int from = static_cast<int>((start + 0.1) * kRate);
            const int to = end > 0.0 ? static_cast<int>(end * kRate) : audio.getNumSamples();
            const AudioLevels after = MeasureLevels(audio, from, to - from);
            EXPECT_LT(after.mRms, held * 0.01f) << "held " << held << ", silence from " << start << " s";
            EXPECT_LT(after.mPeak, held * 0.05f) << "held " << held << ", silence from " << start << " s";
        }
        plugin.reset();
        mBundle.reset();
    }
}
