// The data dispatcher on a parameter model: a data value spread over
// destination blocks and rebuilt from them, forwarding between parameters,
// and the descriptions it refuses.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/DataDispatcher.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kMain = 10;
constexpr int kByte = 11;
constexpr int kFloat = 12;
constexpr int kBlob = 13;
constexpr int kSteps = 14;
constexpr int kStepsDest = 15;
const char* const kBlocks = R"(<data_block forward_to="byte" block_size="1"/><data_block forward_to="float"/>
    <data_block forward_to="blob" block_size="8"/>)";

std::vector<std::uint8_t> Layout(std::uint8_t byte, float value, std::uint8_t fill)
{
    std::vector<std::uint8_t> data(13, fill);
    data[0] = byte;
    std::memcpy(data.data() + 1, &value, sizeof value);
    return data;
}

class DataDispatcherTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    DataDispatcherTest()
    {
        mModel.Data(kMain, "main", Layout(0, 0.0f, 0));
        mModel.Float(kByte, "byte", 0.0f);
        mModel.Float(kFloat, "float", 0.0f);
        mModel.Data(kBlob, "blob", {});
        mModel.Float(kSteps, "steps", 0.0f).items = {"1", "2", "3", "4", "5"};
        mModel.Float(kStepsDest, "stepsdest", 0.0f).items = {"1", "2", "3", "4", "5"};
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~DataDispatcherTest() override { mAction.reset(); }

    DataDispatcher& Build(const std::string& attributes, const std::string& children = kBlocks)
    {
        Node& element = Parse("<data_dispatcher " + attributes + ">" + children + "</data_dispatcher>");
        mAction = mBuilder.CreateAction(element, "data_dispatcher", "dd");
        auto* dispatcher = dynamic_cast<DataDispatcher*>(mAction.get());
        if (dispatcher == nullptr)
            throw std::runtime_error("no dispatcher");
        mModel.ClearWrites();
        return *dispatcher;
    }
    const ModelParam& Param(int id) const { return mModel.mParams.at(id); }

    ParamModel mModel;
    std::unique_ptr<DeclarativeUI::ISmartComponentListener> mAction;
};

TEST_F(DataDispatcherTest, TheMainDataIsSpreadOverItsBlocks)
{
    Build(R"(param="main")");
    mModel.ChangeData(kMain, Layout(255, 0.625f, 7));
    EXPECT_FLOAT_EQ(Param(kByte).value, 1.0f);
    EXPECT_FLOAT_EQ(Param(kFloat).value, 0.625f);
    EXPECT_EQ(Param(kBlob).data, std::vector<std::uint8_t>(8, 7));
    // The same float again is not written again.
    mModel.ClearWrites();
    mModel.ChangeData(kMain, Layout(51, 0.625f, 7));
    EXPECT_FLOAT_EQ(Param(kByte).value, 0.2f);
    EXPECT_TRUE(Param(kFloat).writes.empty());
    Build(R"(param="main")", R"(<data_block skip="1"/><data_block forward_to="float" check_value="0"/>)");
    mModel.ChangeData(kMain, Layout(51, 0.625f, 7));
    EXPECT_EQ(Param(kFloat).writes.size(), 1u);
    EXPECT_TRUE(Param(kByte).writes.empty());
}

TEST_F(DataDispatcherTest, BlocksPastTheDataAreLeftAndLogged)
{
    Build(R"(param="main")", R"(<data_block forward_to="byte"/><data_block forward_to="float"/>
        <data_block forward_to="stepsdest"/>)");
    std::vector<std::uint8_t> data(8, 0);
    const float first = 0.25f;
    const float second = 0.75f;
    std::memcpy(data.data(), &first, 4);
    std::memcpy(data.data() + 4, &second, 4);
    mModel.ChangeData(kMain, data);
    EXPECT_FLOAT_EQ(Param(kByte).value, 0.25f);
    EXPECT_FLOAT_EQ(Param(kFloat).value, 0.75f);
    EXPECT_TRUE(Param(kStepsDest).writes.empty());
    EXPECT_TRUE(Logged("Data Dispatcher : there is more target blocks than available data !"));
}

TEST_F(DataDispatcherTest, TheMainDataIsRebuiltFromItsBlocksWhenAsked)
{
    Build(R"(param="main")");
    mModel.Change(kFloat, 0.5f);
    EXPECT_TRUE(Param(kMain).writes.empty());
    Build(R"(param="main" build_data_when_children_changed="1")");
    mModel.mParams.at(kByte).value = 0.2f;
    mModel.mParams.at(kBlob).data = {1, 2, 3};
    mModel.Change(kFloat, 0.5f);
    ASSERT_EQ(Param(kMain).writes.size(), 1u);
    std::vector<std::uint8_t> expected = Layout(51, 0.5f, 0);
    expected[5] = 1;
    expected[6] = 2;
    expected[7] = 3;
    EXPECT_EQ(Param(kMain).data, expected);
    // Its own write does not come back to the destinations.
    EXPECT_EQ(Param(kByte).writes.size(), 0u);
}

TEST_F(DataDispatcherTest, ForwardingCopiesTheValueUnderItsCondition)
{
    Build(R"(param="steps" forward_to="stepsdest" dest_offset="1")", "");
    mModel.ChangeIndex(kSteps, 2);
    EXPECT_FLOAT_EQ(Param(kStepsDest).value, 0.75f);
    Build(R"(param="steps" forward_to="stepsdest" if_dest_equals="0")", "");
    mModel.ChangeIndex(kSteps, 1);
    EXPECT_TRUE(Param(kStepsDest).writes.empty());
    mModel.mParams.at(kStepsDest).value = 0.0f;
    mModel.ChangeIndex(kSteps, 1);
    EXPECT_FLOAT_EQ(Param(kStepsDest).value, 0.25f);
    // Continuous: equal values are not written and the offset does nothing.
    Build(R"(param="byte" forward_to="float" dest_offset="3")", "");
    mModel.Change(kByte, 0.0f);
    EXPECT_TRUE(Param(kFloat).writes.empty());
    mModel.Change(kByte, 0.4f);
    EXPECT_FLOAT_EQ(Param(kFloat).value, 0.4f);
}

TEST_F(DataDispatcherTest, RefusesBadDescriptions)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(param="main")", "", "No parameter attribute for node data_dispatcher"},
        {R"(param="main")", "<data_block/>", "No parameter attribute for node data_block"},
        {R"(param="main")", "<label/>", "[DATA DISPATCHER] Unknown node label"},
        {R"(param="main")", R"(<data_block forward_to="byte" block_size="0"/>)",
         "[DATA DISPATCHER] dd: block_size must be at least 1"},
        {R"(param="main")", R"(<data_block forward_to="byte" check_value="256"/>)",
         "attribute check_value too big"},
        {R"(param="steps" forward_to="stepsdest" dest_offset="one")", "", "stof"},
        {R"(param="main")", R"(<data_block forward_to="byte" build_data="x"/>)", ""},
    };
    for (const auto& entry : cases)
    {
        std::string error;
        try
        {
            Build(entry.attributes, entry.children);
        }
        catch (const std::exception& thrown)
        {
            error = thrown.what();
        }
        if (entry.error.empty())
            EXPECT_EQ(error, "") << entry.children;
        else
            EXPECT_THAT(error, HasSubstr(entry.error)) << entry.attributes << entry.children;
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
