#include "Samples/SndfileWrapper.h"
#include "widgets/samplememory/SampleFileLoader.h"

#include <sndfile.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;

/// The process's peak resident size so far, in bytes.
std::uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr std::uint64_t kBytesPerKiB = 1024;
    return static_cast<std::uint64_t>(usage.ru_maxrss) * kBytesPerKiB;
}

/// A FLAC of a few hundred bytes whose stream header claims 2^36 - 1 frames.
std::string LyingFlac(const fs::path& folder, int channels)
{
    const fs::path path = folder / ("lying" + std::to_string(channels) + ".flac");
    constexpr int kRate = 48000;
    constexpr int kFrames = 4800;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file == nullptr)
        return {};
    std::vector<float> noise(static_cast<std::size_t>(kFrames * channels));
    std::uint32_t state = 1;
    for (float& value : noise)
    {
        state = state * 1664525u + 1013904223u;
        value = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    sf_writef_float(file, noise.data(), kFrames);
    sf_close(file);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // "fLaC", the block header, then the stream info: the total sample count
    // is the low 36 bits of its bytes 10..17 (file bytes 18..25).
    constexpr std::size_t kTotalSamplesHigh = 21;
    constexpr std::size_t kCutBytes = 200;
    EXPECT_GT(bytes.size(), kCutBytes);
    bytes[kTotalSamplesHigh] = static_cast<char>(bytes[kTotalSamplesHigh] | 0x0F);
    for (std::size_t i = kTotalSamplesHigh + 1; i <= kTotalSamplesHigh + 4; ++i)
        bytes[i] = static_cast<char>(0xFF);
    bytes.resize(kCutBytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
}

TEST(SampleFileLoader, AHeaderThatLiesAboutItsLengthCostsNoMemoryAndIsRemembered)
{
    const fs::path folder = fs::temp_directory_path() / ("tarvex-lying-flac-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const SampleFileLoader loader({folder.string()}, 0);
    for (const int channels : {1, 2})
    {
        const std::string path = LyingFlac(folder, channels);
        {
            SndfileWrapper::SoundFile file;
            ASSERT_TRUE(SndfileWrapper::Open(file, path));
            ASSERT_GE(file.GetInfo().frames, std::int64_t{1} << 35) << "the header claims the frames";
        }
        const std::uint64_t before = PeakResidentBytes();
        SampleSlotData data;
        std::string error;
        EXPECT_FALSE(loader.Load(path, data, error));
        EXPECT_NE(error.find("length is less than"), std::string::npos) << error;
        // The cut file holds a few thousand frames at most: what it claims
        // (256 MB mono, 512 MB stereo at the loader's cap) is never taken.
        constexpr std::uint64_t kBound = std::uint64_t{32} << 20;
        EXPECT_LT(PeakResidentBytes(), before + kBound) << channels << " channels";

        SndfileWrapper::SoundFile file;
        EXPECT_FALSE(SndfileWrapper::Open(file, path))
            << "the failure is remembered while the file is unchanged";
        EXPECT_FALSE(loader.Load(path, data, error));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
