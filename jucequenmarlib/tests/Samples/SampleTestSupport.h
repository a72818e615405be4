#pragma once

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace SampleTest
{

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr int kFrames = 480;

/// A stereo 16-bit WAV of a quiet sine (left) and its negation (right).
inline std::vector<float> WriteTestWav(const std::string& path)
{
    std::vector<float> frames(kFrames * kChannels);
    for (int i = 0; i < kFrames; ++i)
    {
        const float value = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kSampleRate);
        frames[2 * i] = value;
        frames[2 * i + 1] = -value;
    }
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file != nullptr)
    {
        EXPECT_EQ(sf_writef_float(file, frames.data(), kFrames), kFrames);
        sf_close(file);
    }
    return frames;
}

} // namespace SampleTest
