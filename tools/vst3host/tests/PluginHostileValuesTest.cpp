// Values no parameter can hold, as a faulty host or automation lane sends
// them: through the VST3 edit controller, through the VST3 process call and
// through the VST2 build's setParameter. Neither the engine nor the host ever
// sees them again: the output stays finite and every value the host reads back
// stays within 0..1.
#include "AudioAnalysis.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kHuge = 1.0e300;

const std::vector<double> kHostileValues = {
    std::numeric_limits<double>::quiet_NaN(), kInfinity, -kInfinity, kHuge, -kHuge, 1.5, -0.25};

const std::vector<NoteEvent> kNote = {{57, 0.0, 0.3, 110}};

bool IsNormalized(double value)
{
    return value >= 0.0 && value <= 1.0;
}

/// Every host parameter set to `value` (as a float, which is all JUCE's
/// parameters take), a note played, then what the host reads back.
void PlayWithEveryParameterAt(juce::AudioPluginInstance& plugin, float value, const std::string& label)
{
    for (auto* parameter : plugin.getParameters())
        parameter->setValue(value);
    const auto audio = RenderPhrase(plugin, kNote, kRate, kBlock, 0.05);
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int frame = 0; frame < audio.getNumSamples(); ++frame)
            ASSERT_TRUE(std::isfinite(audio.getSample(channel, frame)))
                << label << ": channel " << channel << " frame " << frame;
}

class PluginHostileValues : public BundleFixture
{
};

} // namespace

// Each hostile value on a discrete and a continuous parameter: refused, the
// value before kept.
TEST_F(PluginHostileValues, TheEditControllerRefusesThemAndKeepsItsValue)
{
    auto plugin = Load();
    ControllerRef controller(*plugin);
    ASSERT_TRUE(controller);
    const auto& descriptors = BundleDescriptors();
    std::vector<Steinberg::Vst::ParamID> ids;
    for (std::size_t id = 0; id < descriptors.size() && ids.size() < 2; ++id)
        if ((descriptors[id].mVstFlags & 1u) != 0 && descriptors[id].mIsDiscrete == (ids.empty() ? 1 : 0))
            ids.push_back(static_cast<Steinberg::Vst::ParamID>(id));
    ASSERT_EQ(ids.size(), 2u) << "a discrete and a continuous automatable parameter";
    for (const Steinberg::Vst::ParamID id : ids)
    {
        const double before = controller->getParamNormalized(id);
        ASSERT_TRUE(IsNormalized(before)) << descriptors[id].mName;
        for (const double value : kHostileValues)
        {
            EXPECT_NE(controller->setParamNormalized(id, value), Steinberg::kResultOk)
                << descriptors[id].mName << " = " << value;
            EXPECT_EQ(controller->getParamNormalized(id), before) << descriptors[id].mName << " = " << value;
        }
    }
}

// The process call's parameter changes carry every value to the engine.
TEST_F(PluginHostileValues, TheProcessCallDropsThemBeforeTheEngine)
{
    auto plugin = Load();
    for (const double value : kHostileValues)
    {
        PlayWithEveryParameterAt(*plugin, static_cast<float>(value), "VST3 " + std::to_string(value));
        for (const auto& descriptor : BundleDescriptors())
            if ((descriptor.mVstFlags & 1u) != 0)
                ASSERT_TRUE(IsNormalized(ControllerValue(*plugin, descriptor.mName)))
                    << descriptor.mName << " after " << value;
    }
}

// The VST2 build: setParameter goes to the engine and, on the tick, to the controller.
TEST(PluginHostileValuesVst2, SetParameterDropsThemBeforeTheEngineAndTheController)
{
    juce::VSTPluginFormat format;
    const auto classes = FindVst2Plugins(format, TARVEX3_VST2_LIBRARY);
    ASSERT_EQ(classes.size(), 1u);
    auto plugin = CreatePlugin(format, classes.front(), kRate, kBlock);
    ASSERT_NE(plugin, nullptr);
    for (const double value : kHostileValues)
    {
        PlayWithEveryParameterAt(*plugin, static_cast<float>(value), "VST2 " + std::to_string(value));
        for (auto* parameter : plugin->getParameters())
            ASSERT_TRUE(IsNormalized(parameter->getValue())) << parameter->getName(64) << " after " << value;
    }
}
