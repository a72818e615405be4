// The host pieces against a real bundle: the TestTone fixture instrument.
#include "BundleLibrary.h"
#include "HostError.h"
#include "PhraseRenderer.h"
#include "PluginLoader.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Quenmar::Vst3Host;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

class HostSession : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> Load()
    {
        mBundle = std::make_unique<BundleLibrary>(TESTTONE_BUNDLE);
        const auto classes = FindAudioModules(mFormat, *mBundle);
        EXPECT_EQ(classes.size(), 1u);
        return CreatePlugin(mFormat, classes.front(), kRate, kBlock);
    }

    juce::VST3PluginFormat mFormat;
    std::unique_ptr<BundleLibrary> mBundle;
};

float Peak(const juce::AudioBuffer<float>& audio, int start, int frames)
{
    return audio.getMagnitude(0, start, frames);
}

TEST_F(HostSession, DescribesTheInstrument)
{
    auto plugin = Load();
    EXPECT_EQ(plugin->getName(), "Test Tone");
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
    ASSERT_EQ(plugin->getParameters().size(), 1);
    EXPECT_EQ(plugin->getParameters()[0]->getName(100), "Gain");
    EXPECT_FLOAT_EQ(plugin->getParameters()[0]->getValue(), 0.5f);
}

TEST_F(HostSession, HeldNoteRendersItsPitchOnBothChannels)
{
    auto plugin = Load();
    const auto audio = RenderPhrase(*plugin, {{69, 0.0, 1.0, 127}}, kRate, kBlock, 0.25);
    ASSERT_EQ(audio.getNumChannels(), 2);
    ASSERT_EQ(audio.getNumSamples(), static_cast<int>(1.25 * kRate));

    int crossings = 0;
    const float* left = audio.getReadPointer(0);
    const float* right = audio.getReadPointer(1);
    for (int i = 1; i < static_cast<int>(kRate); ++i)
    {
        crossings += (left[i - 1] < 0.0f) != (left[i] < 0.0f);
        ASSERT_EQ(left[i], right[i]) << "frame " << i;
    }
    EXPECT_NEAR(crossings / 2.0, 440.0, 1.0);
    EXPECT_NEAR(Peak(audio, 0, static_cast<int>(kRate)), 0.5f, 0.01f);
    // The note-off silences the voice: the tail is silent.
    EXPECT_EQ(Peak(audio, static_cast<int>(kRate) + 1, static_cast<int>(0.25 * kRate) - 1), 0.0f);
}

TEST_F(HostSession, NotesStartOnTheirFrameAcrossBlocks)
{
    // 0.1 s = frame 4800, inside a block (4800 = 18 * 256 + 192).
    auto plugin = Load();
    const auto audio = RenderPhrase(*plugin, {{60, 0.1, 0.2, 100}}, kRate, kBlock, 0.1);
    EXPECT_EQ(Peak(audio, 0, 4801), 0.0f); // a sine starts at phase 0
    EXPECT_GT(std::abs(audio.getSample(0, 4801)), 0.0f);
    EXPECT_EQ(Peak(audio, 4800 + 9600 + 1, 4799), 0.0f);
}

TEST_F(HostSession, ParameterSettingChangesTheRender)
{
    auto plugin = Load();
    const auto quiet = RenderPhrase(*plugin, {{69, 0.0, 0.5, 127}}, kRate, kBlock, 0.0);

    FindParameter(*plugin, "Gain").setValue(1.0f);
    const auto loud = RenderPhrase(*plugin, {{69, 0.0, 0.5, 127}}, kRate, kBlock, 0.0);
    EXPECT_NEAR(Peak(loud, 0, loud.getNumSamples()), 2.0f * Peak(quiet, 0, quiet.getNumSamples()), 0.02f);

    EXPECT_EQ(&FindParameter(*plugin, "0"), plugin->getParameters()[0]);
    try
    {
        FindParameter(*plugin, "Cutoff");
        FAIL() << "no error";
    }
    catch (const HostError& error)
    {
        EXPECT_EQ(error.GetCode(), kExitUsage);
        EXPECT_STREQ(error.what(), "the plug-in has no parameter 'Cutoff'");
    }
    EXPECT_THROW(FindParameter(*plugin, "1"), HostError);
}

TEST_F(HostSession, WritesA24BitStereoWav)
{
    auto plugin = Load();
    const auto audio = RenderPhrase(*plugin, {{57, 0.0, 0.3, 100}}, kRate, kBlock, 0.05);

    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const juce::File file = folder.getFile().getChildFile("render.wav");
    WriteWav24(file, audio, kRate);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->bitsPerSample, 24u);
    EXPECT_EQ(reader->sampleRate, kRate);
    ASSERT_EQ(reader->lengthInSamples, audio.getNumSamples());
    juce::AudioBuffer<float> back(2, audio.getNumSamples());
    ASSERT_TRUE(reader->read(&back, 0, audio.getNumSamples(), 0, true, true));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_NEAR(back.getSample(channel, i), audio.getSample(channel, i), 1.0e-6f);
    folder.getFile().deleteRecursively();
}

TEST(WavWriter, MissingFolderIsAnErrorAndWritesNothing)
{
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getNonexistentChildFile("absent", "")
                                .getChildFile("render.wav");
    juce::AudioBuffer<float> audio(2, 16);
    audio.clear();
    try
    {
        WriteWav24(file, audio, kRate);
        FAIL() << "no error";
    }
    catch (const HostError& error)
    {
        EXPECT_EQ(error.GetCode(), kExitRender);
        EXPECT_EQ(std::string(error.what()),
                  "cannot write '" + file.getFullPathName().toStdString() + "': its folder does not exist");
    }
    EXPECT_FALSE(file.existsAsFile());
}

// Bundles that cannot be loaded, each with its own precise message.
TEST(BundleLibrary, LoadErrors)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vst3host-bundles-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const fs::path lib = fs::path("Contents") / "x86_64-linux";

    fs::create_directories(root / "Empty.vst3");
    std::ofstream(root / "Plain.vst3") << "not a folder";
    fs::create_directories(root / "Text.vst3" / lib);
    std::ofstream(root / "Text.vst3" / lib / "Text.so") << "not a library";
    fs::create_directories(root / "NoFactory.vst3" / lib);
    fs::copy_file(fs::canonical("/lib/x86_64-linux-gnu/libz.so.1"),
                  root / "NoFactory.vst3" / lib / "NoFactory.so");

    const std::string r = root.string();
    struct Case
    {
        std::string mPath;
        std::string mMessage;
    };
    const Case cases[] = {
        {r + "/Missing.vst3", "no VST3 bundle at '" + r + "/Missing.vst3'"},
        {r + "/Plain.vst3", "'" + r + "/Plain.vst3' is not a VST3 bundle (a folder named NAME.vst3)"},
        {r, "'" + r + "' is not a VST3 bundle (a folder named NAME.vst3)"},
        {r + "/Empty.vst3/", "the bundle has no library for this machine: expected '" + r +
                                 "/Empty.vst3/Contents/x86_64-linux/Empty.so'"},
        {r + "/Text.vst3", "cannot load '" + r + "/Text.vst3/Contents/x86_64-linux/Text.so': "},
        {r + "/NoFactory.vst3",
         "'" + r + "/NoFactory.vst3/Contents/x86_64-linux/NoFactory.so' exports no GetPluginFactory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        try
        {
            BundleLibrary bundle(c.mPath);
            ADD_FAILURE() << "no error";
        }
        catch (const HostError& error)
        {
            EXPECT_EQ(error.GetCode(), kExitLoad);
            // The loader's own reason follows the prefix for a library that does not load.
            EXPECT_EQ(std::string(error.what()).substr(0, c.mMessage.size()), c.mMessage);
        }
    }
    fs::remove_all(root);
}

} // namespace
