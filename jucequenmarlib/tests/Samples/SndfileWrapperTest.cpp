#include "Samples/SamplesLog.h"
#include "Samples/SndfileWrapper.h"

#include "PresetTestSupport.h"
#include "SampleTestSupport.h"

#include "basictools/tests/ObservedLogCapture.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <cstddef>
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
