// MIDI controllers reaching the instrument's bundle through an independent
// host: the host asks the plug-in's MIDI mapping, sends the controller as a
// parameter change, and the factory configuration's assignment moves the
// parameter and the sound.
#include "AudioAnalysis.h"
#include "PhraseRenderer.h"
#include "tools/vst3host/tests/BundleTestSupport.h"

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace Quenmar;
using namespace Quenmar::Vst3Host;
using namespace Quenmar::Vst3Host::Testing;

namespace
{

/// The slot-0 id of a parameter of the bundle's own description.
uint32_t BundleParamId(const std::string& name)
{
    BundleDescriptors(); // reads the description
    const auto index = WrapperLib::GetParamIdFromName(kBundleInstrument, name);
    EXPECT_TRUE(index.has_value()) << name;
    return index.value_or(0);
}

class PluginMidi : public BundleFixture
{
protected:
    void SetUp() override
    {
        // The plug-in's user files (MIDI configurations among them) in a folder of the test's own.
        mUserFolder =
            std::filesystem::temp_directory_path() / ("tarvex-host-midi-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mUserFolder);
        std::filesystem::create_directories(mUserFolder);
        ::setenv("XDG_STATE_HOME", mUserFolder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(mUserFolder); }

    /// The parameter's value as the plug-in's edit controller holds it.
    static std::optional<double> ControllerValue(juce::AudioPluginInstance& plugin, uint32_t id)
    {
        auto* component = static_cast<Steinberg::Vst::IComponent*>(plugin.getPlatformSpecificData());
        if (component == nullptr)
            return std::nullopt;
        Steinberg::Vst::IEditController* controller = nullptr;
        if (component->queryInterface(Steinberg::Vst::IEditController::iid,
                                      reinterpret_cast<void**>(&controller)) != Steinberg::kResultOk ||
            controller == nullptr)
            return std::nullopt;
        const double value = controller->getParamNormalized(id);
        controller->release();
        return value;
    }

    std::filesystem::path mUserFolder;
};

} // namespace

// The factory configuration assigns controller 7 on MIDI channel 1 to the
// master volume (no takeover): the controller moves the volume and the level
// of the held note, on that channel only.
TEST_F(PluginMidi, ACcOnAnAssignedControllerChangesTheParameterAndTheRender)
{
    struct Case
    {
        const char* mName;
        ControllerEvent mEvent;
        bool mMoves;
    };
    const std::vector<Case> cases = {
        {"volume controller to 0", {7, 0, 0.4, 1}, true},
        {"volume controller on another channel", {7, 0, 0.4, 2}, false},
        {"a controller the configuration leaves free", {3, 0, 0.4, 1}, false},
    };
    const uint32_t volume = BundleParamId("Master_Volume");
    // The description's default Master Volume (-12.5 dB).
    constexpr double kDefaultVolume = 0.575;
    const std::vector<NoteEvent> note = {{57, 0.0, 1.0, 110}};
    const int from = static_cast<int>(0.6 * kRate);
    const int frames = static_cast<int>(0.3 * kRate);

    const int early = static_cast<int>(0.1 * kRate);
    float reference = 0.0f;
    float referenceEarly = 0.0f;
    {
        auto plugin = Load();
        const auto audio = RenderPhrase(*plugin, note, kRate, kBlock, 0.0);
        reference = MeasureLevels(audio, from, frames).mRms;
        referenceEarly = MeasureLevels(audio, early, frames).mRms;
        EXPECT_NEAR(ControllerValue(*plugin, volume).value_or(-1.0), kDefaultVolume, 1e-6);
        plugin.reset();
        mBundle.reset();
    }
    ASSERT_GT(reference, 0.01f);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        auto plugin = Load();
        const auto audio = RenderPhrase(*plugin, note, kRate, kBlock, 0.0, {c.mEvent});
        const float level = MeasureLevels(audio, from, frames).mRms;
        const double value = ControllerValue(*plugin, volume).value_or(-1.0);
        if (c.mMoves)
        {
            EXPECT_NEAR(value, 0.0, 1e-6);
            EXPECT_LT(level, reference * 0.1f) << "reference " << reference;
        }
        else
        {
            EXPECT_NEAR(value, kDefaultVolume, 1e-6);
            EXPECT_NEAR(level, reference, reference * 0.01f);
        }
        // Before the controller the note sounds as without it.
        EXPECT_NEAR(MeasureLevels(audio, early, frames).mRms, referenceEarly, referenceEarly * 0.01f);
        plugin.reset();
        mBundle.reset();
    }
}
