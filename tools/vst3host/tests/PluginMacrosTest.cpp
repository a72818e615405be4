// The instrument's macro knobs as a host meets them: a fresh instance has its
// default macros mapped, so moving a macro moves its targets and the sound,
// and a saved state brings the mappings back.
#include "AudioAnalysis.h"
#include "PhraseRenderer.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

/// A default macro and the targets the instrument's mapping configuration gives it.
struct MacroCase
{
    const char* mMacro;
    const char* mName;
    std::vector<const char*> mTargets;
};

const std::vector<MacroCase>& Macros()
{
    static const std::vector<MacroCase> macros = {
        {"__Macro1", "Brightness", {"Filter_Cutoff", "Filter_Resonance"}},
        {"__Macro2", "Motion", {"LFO_VibratoDepth", "LFO_Rate", "Chorus_Depth"}},
        {"__Macro3", "Space", {"Env1_Release", "Delay_DryWet", "Reverb_LeftAmount", "Reverb_RightAmount"}},
        {"__Macro4",
         "Drive",
         {"Filter_Audio1Amount", "Filter_Audio2Amount", "Filter_Audio3Amount", "Filter_Audio4Amount"}},
    };
    return macros;
}

const std::vector<NoteEvent>& Phrase()
{
    static const std::vector<NoteEvent> notes = {{57, 0.0, 0.5, 110}, {64, 0.25, 0.5, 100}};
    return notes;
}
constexpr double kTail = 0.3;

/// What the instance holds (a host's own cache follows only what it was told).
float Value(juce::AudioPluginInstance& plugin, const std::string& name)
{
    return static_cast<float>(ControllerValue(plugin, name));
}

float LargestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    const int frames = std::min(a.getNumSamples(), b.getNumSamples());
    for (int channel = 0; channel < std::min(a.getNumChannels(), b.getNumChannels()); ++channel)
        for (int i = 0; i < frames; ++i)
            largest = std::max(largest, std::fabs(a.getSample(channel, i) - b.getSample(channel, i)));
    return largest;
}

class PluginMacros : public BundleFixture
{
};

} // namespace

TEST_F(PluginMacros, EachDefaultMacroMovesItsTargetsAndTheSound)
{
    juce::AudioBuffer<float> rest;
    float noise = 0.0f;
    {
        auto first = Load();
        rest = RenderPhrase(*first, Phrase(), kRate, kBlock, kTail);
        auto second = Load();
        noise = LargestDifference(rest, RenderPhrase(*second, Phrase(), kRate, kBlock, kTail));
    }
    for (const MacroCase& c : Macros())
    {
        SCOPED_TRACE(c.mName);
        auto plugin = Load();
        auto* macro = FindBundleParameter(*plugin, c.mMacro);
        ASSERT_NE(macro, nullptr);
        EXPECT_EQ(macro->getName(64).toStdString(), c.mName);
        EXPECT_FLOAT_EQ(macro->getValue(), 0.0f) << "a macro at rest leaves the preset's sound";
        std::vector<float> before;
        for (const char* target : c.mTargets)
            before.push_back(Value(*plugin, target));

        macro->setValue(1.0f);
        const auto turned = RenderPhrase(*plugin, Phrase(), kRate, kBlock, kTail);

        bool anyMoved = false;
        for (size_t i = 0; i < c.mTargets.size(); ++i)
        {
            const float after = Value(*plugin, c.mTargets[i]);
            // Every default destination rises from the preset's value (a target already at the top stays
            // there).
            EXPECT_GE(after, before[i] - 1e-4f) << c.mTargets[i];
            if (before[i] < 0.95f)
                EXPECT_GT(after, before[i] + 0.1f) << c.mTargets[i] << " did not follow its macro";
            anyMoved = anyMoved || after > before[i] + 0.1f;
        }
        EXPECT_TRUE(anyMoved);
        EXPECT_GT(LargestDifference(rest, turned), std::max(1e-3f, 20.0f * noise))
            << "the macro changes nothing heard (peak "
            << MeasureLevels(turned, 0, turned.getNumSamples()).mPeak << ")";
    }
}

TEST_F(PluginMacros, AStateKeepsTheMacroMappingsAndTheirBase)
{
    const MacroCase& brightness = Macros().front();
    juce::MemoryBlock state;
    float restCutoff = 0.0f;
    float turnedCutoff = 0.0f;
    {
        auto plugin = Load();
        restCutoff = Value(*plugin, "Filter_Cutoff");
        FindBundleParameter(*plugin, brightness.mMacro)->setValue(0.8f);
        RenderPhrase(*plugin, Phrase(), kRate, kBlock, 0.0);
        turnedCutoff = Value(*plugin, "Filter_Cutoff");
        ASSERT_GT(turnedCutoff, restCutoff + 0.1f);
        plugin->getStateInformation(state);
    }
    auto restored = Load();
    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    RenderPhrase(*restored, Phrase(), kRate, kBlock, 0.0);
    EXPECT_NEAR(Value(*restored, brightness.mMacro), 0.8f, 1e-4f);
    EXPECT_NEAR(Value(*restored, "Filter_Cutoff"), turnedCutoff, 1e-3f);
    // The macro still drives the cutoff from the same base: back at rest, the preset's value.
    FindBundleParameter(*restored, brightness.mMacro)->setValue(0.0f);
    RenderPhrase(*restored, Phrase(), kRate, kBlock, 0.0);
    EXPECT_NEAR(Value(*restored, "Filter_Cutoff"), restCutoff, 1e-3f);
}
