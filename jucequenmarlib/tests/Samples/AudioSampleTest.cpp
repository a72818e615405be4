#include "Samples/AudioSample.h"
#include "Samples/SamplesLog.h"

#include "basictools/tests/ObservedLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace Quenmar::JuceQuenmarLib;
using LogCapture = Quenmar::Testing::ObservedLogCapture<SamplesLog>;

std::string Tail(const std::string& bytes, std::size_t count)
{
    return bytes.substr(bytes.size() - count);
}

TEST(AudioSample, BytesOfTheRecord)
{
    const std::string empty = AudioSample::Serialize(AudioSample());
    EXPECT_EQ(empty.size(), 290u);
    EXPECT_EQ(Tail(empty, 5), std::string("\x00\xFF\x01\xFF\x01", 5));
    EXPECT_EQ(empty.substr(0, 29), std::string("\x01\x16serialization::archive\x01\x0A\x00\x00\x00", 29));

    AudioSample sample("Factory/a.wav", 0);
    sample.SetPath("User/kick.wav");
    sample.mFolderIndex = 0;
    const std::string bytes = AudioSample::Serialize(sample);
    EXPECT_EQ(bytes.size(), 289u);
    EXPECT_EQ(Tail(bytes, 4), std::string("\x01\x0D\x00\x00", 4));
    EXPECT_EQ(AudioSample::Deserialize(bytes), sample);
    EXPECT_EQ(AudioSample::Deserialize(empty), AudioSample());
}

TEST(AudioSample, LongPathsAreCut)
{
    const AudioSample sample(std::string(300, 'x'), 0);
    EXPECT_EQ(sample.mPathLength, 255u);
    EXPECT_EQ(sample.mPath[255], '\0');
    EXPECT_EQ(sample.GetPath(), std::string(255, 'x'));
}

TEST(AudioSample, DamagedRecordsReadAsFarAsTheyGo)
{
    AudioSample sample("Pads/x.wav", 0);
    sample.mFolderIndex = 3;
    const std::string good = AudioSample::Serialize(sample);

    std::string bigEndian = good;
    bigEndian[26] = '\x40';
    // Multi-byte values are written most significant first by such a writer;
    // every value here is one byte long, so only the flag differs.
    EXPECT_EQ(AudioSample::Deserialize(bigEndian), sample);
    // A value of two bytes shows the order: 300 is 0x02 0x2C 0x01 here, 0x02 0x01 0x2C there.
    AudioSample wide("Pads/x.wav", 0);
    wide.mFolderIndex = 300;
    std::string wideBigEndian = AudioSample::Serialize(wide);
    ASSERT_EQ(wideBigEndian.substr(wideBigEndian.size() - 3), std::string("\x02\x2C\x01"));
    wideBigEndian[26] = '\x40';
    std::swap(wideBigEndian[wideBigEndian.size() - 2], wideBigEndian[wideBigEndian.size() - 1]);
    EXPECT_EQ(AudioSample::Deserialize(wideBigEndian), wide);

    const struct
    {
        const char* mLabel;
        std::string mBytes;
        bool mLogged;
        bool mPathRead;
    } cases[] = {
        {"zero block", std::string(260, '\0'), false, false},
        {"newer library",
         [&]
         {
             std::string b = good;
             b[25] = 11;
             return b;
         }(),
         true, false},
        {"wrong signature",
         [&]
         {
             std::string b = good;
             b[2] = 'S';
             return b;
         }(),
         true, false},
        {"cut after the path", good.substr(0, 286), true, true},
        {"oversized integer",
         [&]
         {
             std::string b = good.substr(0, 285);
             b += "\x09";
             return b;
         }(),
         true, true},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        const AudioSample read = AudioSample::Deserialize(c.mBytes);
        EXPECT_EQ(log.Count() != 0, c.mLogged) << c.mLabel;
        EXPECT_EQ(read.GetPathText(), c.mPathRead ? "Pads/x.wav" : "") << c.mLabel;
        EXPECT_EQ(read.mFolderIndex, -1) << c.mLabel;
    }
}

TEST(AudioSample, PathLengthsOutsideTheFieldAreRefused)
{
    // The record up to its path length, and after it state 0 and folder index 2.
    const std::string head = AudioSample::Serialize(AudioSample("Pads/x.wav", 0)).substr(0, 285);
    const std::string tail("\x00\x01\x02", 3);
    const struct
    {
        const char* mLabel;
        std::string mLength; ///< as a portable integer
    } refused[] = {
        {"INT64_MIN", std::string("\xF8\x00\x00\x00\x00\x00\x00\x00\x80", 9)},
        {"-1", std::string("\xFF\x01", 2)},
        {"-255", std::string("\xFF\xFF", 2)},
        {"256, one past the field", std::string("\x02\x00\x01", 3)},
        {"2^63", std::string("\x08\x00\x00\x00\x00\x00\x00\x00\x80", 9)},
        {"UINT64_MAX", "\x08" + std::string(8, '\xFF')},
    };
    for (const auto& c : refused)
    {
        LogCapture log;
        const AudioSample read = AudioSample::Deserialize(head + c.mLength + tail);
        EXPECT_EQ(read.mPathLength, 0u) << c.mLabel;
        EXPECT_EQ(read.GetPath(), "") << c.mLabel;
        EXPECT_EQ(read.GetPathText(), "Pads/x.wav") << c.mLabel; // read before the length
        EXPECT_EQ(read.mState, -1) << c.mLabel;
        EXPECT_EQ(read.mFolderIndex, -1) << c.mLabel;
        EXPECT_TRUE(log.Contains("sample path length")) << c.mLabel;
    }

    LogCapture log;
    const AudioSample longest = AudioSample::Deserialize(head + std::string("\x01\xFF", 2) + tail);
    EXPECT_EQ(longest.mPathLength, 255u);
    EXPECT_EQ(longest.mFolderIndex, 2);
    EXPECT_EQ(log.Count(), 0u);
}

} // namespace
