#include "Samples/SamplesLog.h"
#include "Samples/SndfileWrapper.h"

#include "PresetTestSupport.h"
#include "SampleTestSupport.h"

#include "basictools/tests/ObservedLogCapture.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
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

/// The bytes of a short Ogg/Vorbis file, written through libsndfile.
std::string OggFileBytes(const boost::filesystem::path& folder)
{
    const std::string path = (folder / "whole.ogg").string();
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr)
        return {};
    const std::vector<float> frames(kFrames * kChannels, 0.25f);
    EXPECT_EQ(sf_writef_float(file, frames.data(), kFrames), kFrames);
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SndfileWrapper, AFileThatFailedIsOpenedAgainOnlyOnceItChanges)
{
    TempFolder folder;
    const std::string whole = OggFileBytes(folder.Path());
    // Cut inside the codec's headers: libsndfile refuses it after libvorbis
    // has taken memory that it never gives back.
    constexpr std::size_t kCutBytes = 200;
    ASSERT_GT(whole.size(), kCutBytes);
    const boost::filesystem::path cut = folder.Path() / "cut.ogg";
    PresetTest::WriteFile(cut, whole.substr(0, kCutBytes));

    SamplesLogCapture log;
    SndfileWrapper::SoundFile file;
    ASSERT_FALSE(SndfileWrapper::Open(file, cut.string()));
    const std::string error = SndfileWrapper::LastErrorText();
    EXPECT_FALSE(SndfileWrapper::Open(file, cut.string()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(log.Count("libsndfile error: "), 1u) << "handed to libsndfile again";
    EXPECT_EQ(SndfileWrapper::LastErrorText(), error) << "the second failure tells why, as the first did";

    // The same bytes with another modification time are another version.
    boost::filesystem::last_write_time(cut, boost::filesystem::last_write_time(cut) + 1);
    EXPECT_FALSE(SndfileWrapper::Open(file, cut.string()));
    EXPECT_EQ(log.Count("libsndfile error: "), 2u);

    // Mended in place, the file opens.
    PresetTest::WriteFile(cut, whole);
    EXPECT_TRUE(SndfileWrapper::Open(file, cut.string()));
    EXPECT_TRUE(file.IsOpen());
}

/// A 16-bit WAV whose channel c holds (frame + 1) * (c + 1) / 8192 at each frame.
void WriteCountingWav(const std::string& path, int channels, int frames)
{
    std::vector<float> values(static_cast<std::size_t>(frames * channels));
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            values[static_cast<std::size_t>(frame * channels + channel)] =
                static_cast<float>((frame + 1) * (channel + 1)) / 8192.0f;
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(sf_writef_float(file, values.data(), frames), frames);
    sf_close(file);
}

TEST(SndfileWrapper, ChannelsAreReadIntoOneVectorEach)
{
    // More than one block of frames, and not a whole number of blocks.
    constexpr int kLongFrames = 1300;
    constexpr float kUntouched = 9.0f;
    const struct
    {
        int channels;
        std::uint64_t maxMs;
        bool result;
        std::size_t frames;
    } cases[] = {
        {1, 0, true, kLongFrames},
        {2, 0, true, kLongFrames},
        // 10 ms at 48 kHz.
        {2, 10, true, 480},
        {1, 10, true, 480},
        // Longer than the file: the whole file.
        {2, 1000, true, kLongFrames},
        // So long that its frames at 48 kHz pass the 64-bit range: no limit either.
        {2, 384307168202283u, true, kLongFrames},
        {4, 0, false, 0},
    };
    TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, at most " << c.maxMs << " ms");
        const std::string path = (folder.Path() / ("c" + std::to_string(c.channels) + ".wav")).string();
        WriteCountingWav(path, c.channels, kLongFrames);
        SndfileWrapper::SoundFile file;
        ASSERT_TRUE(SndfileWrapper::Open(file, path));
        std::vector<float> left{kUntouched};
        std::vector<float> right{kUntouched};
        EXPECT_EQ(SndfileWrapper::ReadChannels(file, left, right, c.maxMs), c.result);
        if (c.frames == 0)
        {
            EXPECT_EQ(left, std::vector<float>{kUntouched}) << "nothing is read";
            EXPECT_EQ(right, std::vector<float>{kUntouched}) << "nothing is read";
            continue;
        }
        ASSERT_EQ(left.size(), c.frames);
        for (std::size_t frame = 0; frame < left.size(); ++frame)
            ASSERT_NEAR(left[frame], static_cast<float>(frame + 1) / 8192.0f, 1e-4f) << frame;
        if (c.channels != 2)
        {
            EXPECT_EQ(right, std::vector<float>{kUntouched}) << "a mono file leaves the right vector alone";
            continue;
        }
        ASSERT_EQ(right.size(), c.frames);
        for (std::size_t frame = 0; frame < right.size(); ++frame)
            ASSERT_NEAR(right[frame], static_cast<float>(2 * (frame + 1)) / 8192.0f, 1e-4f) << frame;
    }
}

/// The bytes malloc has handed out and not had back: a leak shows in it, an
/// arena the allocator grew by a step does not.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(SndfileWrapper, WalkingAFolderOfManyBadFilesAgainDoesNotGrow)
{
    TempFolder folder;
    const std::string whole = OggFileBytes(folder.Path());
    constexpr std::size_t kCutBytes = 200;
    ASSERT_GT(whole.size(), kCutBytes);
    // More bad files than any count-bounded memory of them would keep.
    constexpr int kFiles = 5000;
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i)
    {
        paths.push_back((folder.Path() / ("cut" + std::to_string(i) + ".ogg")).string());
        PresetTest::WriteFile(paths.back(), whole.substr(0, kCutBytes));
    }
    const auto walk = [&]
    {
        SamplesLogCapture quiet;
        SndfileWrapper::SoundFile file;
        for (const std::string& path : paths)
            EXPECT_FALSE(SndfileWrapper::Open(file, path));
    };
    walk(); // each file fails once, and is remembered
    const std::size_t afterFirst = HeapInUse();
    walk();
    const std::size_t afterSecond = HeapInUse();
    walk();
    const std::size_t afterThird = HeapInUse();
    // libvorbis loses about 5 KB a failed open: 25 MB a pass if any file
    // were handed to it again.
    constexpr std::size_t kFlat = std::size_t{1} << 20;
    EXPECT_LT(afterSecond, afterFirst + kFlat) << "the second walk grew by " << (afterSecond - afterFirst);
    EXPECT_LT(afterThird, afterSecond + kFlat) << "the third walk grew by " << (afterThird - afterSecond);
}

} // namespace
