// Which host loaded the plug-in, from the host executable's path.

#include <gtest/gtest.h>

#include "wrapperlib/src/GUI/HostDetection.h"

namespace Quenmar::WrapperLib
{
namespace
{

struct HostCase
{
    const char* mPath;
    int mType;
};

TEST(HostDetectionTest, RecognisesHostsByFileNameAndPathInRuleOrder)
{
    const HostCase cases[] = {
        {"/opt/Steinberg/Cubase5.exe", 23},
        {"/opt/Steinberg/Cubase12", 27},
        {"/opt/Steinberg/Cubase4", 22},
        {"/opt/Steinberg/Wavelab 8/WaveLab.exe", 35},
        {"/opt/Steinberg/WaveLab", 36},
        {"/opt/REAPER/REAPER", 21},
        {"/usr/bin/reaper", 21},
        {"/opt/Cakewalk/SONAR 8/SONAR.exe", 11},
        {"/opt/Cakewalk/Sonar.exe", 12},
        {"/opt/Ableton/Live 8.2.exe", 3},
        {"/opt/Ableton/Live 11 Suite", 4},
        // "FL" anywhere in the file name, any case, unless an earlier rule matched.
        {"/opt/Image-Line/fl64", 15},
        {"/usr/bin/waveflow", 15},
        {"/opt/bitwig-studio/bitwig-studio", 10},
        {"/usr/bin/ardour8", 8},
        {"/usr/lib/ardour8/ardour-8.4.0", 8},
        {"/opt/Mixbus9/bin/Mixbus9", 43},
        {"/opt/Waveform12/Waveform12", 47},
        {"/opt/Tarvex3/Tarvex3", 9},
        {"/opt/vst3sdk/bin/editorhost", 37},
        {"/usr/bin/carla", 0},
        {"", 0},
    };
    for (const HostCase& host : cases)
        EXPECT_EQ(DetectHostName(host.mPath), host.mType) << host.mPath;
}

TEST(HostDetectionTest, NamesTypesAndGivesTheFileNameForAnUnknownHost)
{
    EXPECT_EQ(GetHostTypeName(23, "/x/Cubase5"), "Steinberg Cubase 5");
    EXPECT_EQ(GetHostTypeName(47, "/x"), "Waveform");
    EXPECT_EQ(GetHostTypeName(8, "/x"), "Ardour");
    EXPECT_EQ(GetHostTypeName(0, "/usr/bin/carla"), "carla");
    EXPECT_EQ(GetHostTypeName(48, "/usr/bin/carla"), "carla");
    EXPECT_TRUE(IsCubaseFamily(24));
    EXPECT_FALSE(IsCubaseFamily(28));
    EXPECT_TRUE(IsWavelabFamily(32));
    // The test program itself is no known host.
    EXPECT_EQ(DetectHostName(), 0);
}

} // namespace
} // namespace Quenmar::WrapperLib
