// A shim instance whose build hosts the instrument's VST3 bundle, made in this
// program: what it writes to the log while it keeps the hosted state.
#include "AAXShim_Parameters.h"
#include "aaxshim/tests/AaxTestHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "log/CLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quenmar;
using namespace Quenmar::AAXShim;
using namespace Quenmar::AAXShim::Testing;

namespace
{

constexpr AAX_CTypeID kHostedChunk = AAX_FourCC("Trv3");

std::unique_ptr<AAXShim_Parameters> MakeVst3Instance()
{
    LocatorFolders folders;
    // The first candidate is the bundle; its library lies inside it.
    folders.mResourceHit = TARVEX3_BUNDLE;
    return std::make_unique<AAXShim_Parameters>(MakeBundleInfo("vst3"), folders,
                                                AAXShim_Parameters::HostFactory());
}

} // namespace

TEST(ShimVst3State, TheHostedStateCallsNameTheirDataAreas)
{
    const Quenmar::Testing::SingletonLogCapture capture;
    CLog::GetInstance().SetCategoryLevel("fakehost", LogLevel::Debug);
    auto instance = MakeVst3Instance();
    ASSERT_NE(instance->GetFakeHost(), nullptr) << "the VST3 bundle was refused";
    TestController controller;
    TestAutomation automation;
    automation.mTarget = instance.get();
    ASSERT_EQ(instance->Initialize(&controller, &automation), AAX_SUCCESS);

    auto saved = SaveChunk(*instance, kHostedChunk);
    ASSERT_TRUE(saved);
    // Asked for its size (no data area), then written (a data area).
    EXPECT_EQ(capture.LinesWith("[LOG] ## outpData = "), 2);
    EXPECT_GE(capture.LinesWith("[LOG] ## controller_size = "), 2);

    ASSERT_EQ(instance->SetChunk(kHostedChunk, saved->Get()), AAX_SUCCESS);
    EXPECT_EQ(capture.LinesWith("[LOG] ## inpData = "), 1);
    EXPECT_EQ(capture.LinesWith("[LOG] ## inSize = "), 1);
    instance->Uninitialize();
}
