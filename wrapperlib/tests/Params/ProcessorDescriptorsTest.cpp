#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace Quenmar::WrapperLib;
using Quenmar::WrapperLib::Testing::LogCapture;

namespace
{
class ProcessorDescriptorsTest : public ::testing::Test
{
protected:
    void SetUp() override { ProcessorDescriptors::GetInstance().Clear(); }
    void TearDown() override { ProcessorDescriptors::GetInstance().Clear(); }
    ProcessorDescriptors& descriptors = ProcessorDescriptors::GetInstance();
};
} // namespace

TEST_F(ProcessorDescriptorsTest, AddNumbersInOrderAndRefusesEmptyTexts)
{
    LogCapture log;
    EXPECT_TRUE(descriptors.AddDescriptor("lib/a.dll", "A", false));
    EXPECT_FALSE(descriptors.AddDescriptor("", "B", true));
    EXPECT_FALSE(descriptors.AddDescriptor("lib/b.dll", "", true));
    EXPECT_EQ(log.Count("empty id or type of descriptor"), 2u);
    EXPECT_TRUE(descriptors.AddDescriptor("lib/b.dll", "B", true));
    EXPECT_TRUE(descriptors.AddDescriptor("lib/c.dll", "C", true));
    ASSERT_EQ(descriptors.GetDescriptors().size(), 3u);
    EXPECT_EQ(descriptors.GetProcessor("C").mProcessorId, 2);
    EXPECT_EQ(descriptors.GetMainProcessor().mProcessorInstanceName, "B"); // the first of two mains
    EXPECT_EQ(descriptors.Dump(), "ProcessorDescriptor idx0 Type:lib/a.dll Name:A Id:0\n"
                                  "ProcessorDescriptor idx1 Type:lib/b.dll Name:B Id:1\n"
                                  "ProcessorDescriptor idx2 Type:lib/c.dll Name:C Id:2\n");
}

TEST_F(ProcessorDescriptorsTest, FailedLookupsLogAndAnswerTheEmptyDescription)
{
    LogCapture log;
    EXPECT_EQ(descriptors.Dump(), "");
    EXPECT_EQ(descriptors.GetMainProcessor().mProcessorInstanceName, "");
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: main processor not found."));
    descriptors.AddDescriptor("x.dll", "Synth", false);
    EXPECT_EQ(descriptors.GetProcessor("synth").mProcessorInstanceName, ""); // case matters
    EXPECT_TRUE(log.Contains("ProcessorDescriptors: processor not found: synth"));
    EXPECT_EQ(descriptors.GetProcessor("Synth").mLibraryPath, "x.dll");
}
