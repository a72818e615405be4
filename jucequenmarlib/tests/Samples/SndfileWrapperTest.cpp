#include "Samples/SamplesLog.h"
#include "Samples/SndfileWrapper.h"

#include "PresetTestSupport.h"
#include "SampleTestSupport.h"

#include "basictools/tests/ObservedLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using namespace SampleTest;
using PresetTest::TempFolder;
using SamplesLogCapture = Quenmar::Testing::ObservedLogCapture<SamplesLog>;

TEST(SndfileWrapper, WavWrittenIsReadBack)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "Caf\xC3\xA9 kick.wav").string();
    const std::vector<float> written = WriteTestWav(path);

    SndfileWrapper::SoundFile file;
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    EXPECT_EQ(file.GetInfo().frames, kFrames);
    EXPECT_EQ(file.GetInfo().channels, kChannels);
    EXPECT_EQ(file.GetInfo().samplerate, kSampleRate);
    std::vector<float> read(written.size());
    EXPECT_EQ(SndfileWrapper::ReadFramesFloat(file, read.data(), kFrames), kFrames);
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_NEAR(read[i], written[i], 1.0 / 32768.0) << i;
    EXPECT_EQ(SndfileWrapper::ReadFramesFloat(file, read.data(), kFrames), 0);
}

TEST(SndfileWrapper, OpenAndCloseEdgeCases)
{
    TempFolder folder;
    const std::string path = (folder.Path() / "a.wav").string();
    WriteTestWav(path);
    SndfileWrapper::SoundFile file;
    EXPECT_EQ(SndfileWrapper::Close(file), 0);
    ASSERT_TRUE(SndfileWrapper::Open(file, path));
    // An empty path closes what was open and opens nothing.
    EXPECT_TRUE(SndfileWrapper::Open(file, ""));
    EXPECT_FALSE(file.IsOpen());
    float buffer[kChannels] = {};
    EXPECT_EQ(SndfileWrapper::ReadFramesFloat(file, buffer, 1), 0);

    PresetTest::WriteFile(folder.Path() / "text.wav", "not a sound");
    SamplesLogCapture log;
    EXPECT_FALSE(SndfileWrapper::Open(file, (folder.Path() / "text.wav").string()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(log.Contains("libsndfile error: "));
    EXPECT_FALSE(SndfileWrapper::LastErrorText().empty());
}

} // namespace
