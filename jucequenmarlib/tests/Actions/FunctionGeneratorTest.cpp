// The function generator built from its description: the settings it
// refuses (those that would divide by zero among them), and the values its
// ticks write, driven tick by tick instead of by the clock.

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../DeclarativeNodes/NodeTestSupport.h"
#include "ActionTestSupport.h"
#include "actions/FunctionGenerator.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

constexpr int kOut = 1;
constexpr int kPeriod = 2;
constexpr int kSpare = 3;

class FunctionGeneratorTest : public DeclarativeUI::Testing::NodeBuilderTest
{
protected:
    FunctionGeneratorTest()
    {
        mModel.Float(kOut, "out", 0.5f);
        mModel.Float(kPeriod, "period", 0.0f);
        mModel.Float(kSpare, "spare", 0.0f);
        mRegistry.SetParamControllerGenerator(&mModel);
        mRegistry.SetParamIdResolver([this](const std::string&, const std::string& name, bool&)
                                     { return mModel.IdOf(name); });
    }
    ~FunctionGeneratorTest() override { mBuilder.ClearActions(); }

    FunctionGenerator& Build(const std::string& attributes, const std::string& children = {})
    {
        BuildActions("<actions><function-generator title=\"fg\" " + attributes + ">" + children +
                     "</function-generator></actions>");
        auto* action = dynamic_cast<FunctionGenerator*>(mRegistry.GetActions().at("fg")->GetSlotsPart());
        if (action == nullptr)
            throw std::runtime_error("no function generator");
        return *action;
    }
    std::vector<float> Run(FunctionGenerator& generator, int ticks)
    {
        mModel.ClearWrites();
        for (int tick = 0; tick < ticks; ++tick)
            generator.Tick();
        return mModel.mParams.at(kOut).writes;
    }

    ParamModel mModel;
};

TEST_F(FunctionGeneratorTest, RefusesSettingsItCannotRun)
{
    const struct
    {
        std::string attributes;
        std::string children;
        std::string error;
    } cases[] = {
        {R"(param="out" function-time="100" function-type="linear")", "",
         "Attribute (increment-time) required not defined"},
        {R"(param="out" increment-time="10" function-type="linear")", "",
         "Attribute (function-time) required not defined"},
        {R"(param="out" increment-time="10" function-time="100")", "",
         "Attribute (function-type) required not defined"},
        // No increment, or one that leaves a single step, would divide by zero.
        {R"(param="out" increment-time="0" function-time="100" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(param="out" increment-time="-5" function-time="100" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(param="out" increment-time="abc" function-time="100" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(param="out" increment-time="20" function-time="40" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(param="out" increment-time="20" function-time="41" function-type="linear")", "",
         "Invalid increment time for this action"},
        {R"(param="out" increment-time="10" function-time="100" function-type="saw")", "",
         "Invalid function type : saw"},
        {R"(param="out" increment-time="10" function-time="100" function-type="linear" min-val="0.8")", "",
         "Attribute (max-val) required not defined"},
        {R"(param="out" increment-time="10" function-time="100" function-type="linear" min-val="0.8" max-val="0.2")",
         "", "Invalid range : min is higher than max"},
        {R"(increment-time="10" function-time="100" function-type="linear")",
         R"(<multiple_params param="out"/><multiple_params param="period"/><multiple_params param="spare"/>)",
         "Too many parameters attached to this function, only 2 parameters can be used"},
        {R"(increment-time="10" function-time="100" function-type="linear")", "",
         "A function generator needs a parameter to drive"},
    };
    for (const auto& entry : cases)
        EXPECT_THAT(ErrorOf([&] { Build(entry.attributes, entry.children); }),
                    ::testing::StartsWith(entry.error))
            << entry.attributes;
}

TEST_F(FunctionGeneratorTest, TheSmallestAcceptedIncrementGivesTwoSteps)
{
    FunctionGenerator& generator =
        Build(R"(param="out" increment-time="20" function-time="42" function-type="linear")");
    EXPECT_EQ(generator.GetSteps(), 2);
    EXPECT_TRUE(generator.IsRunning());
    EXPECT_THAT(Run(generator, 4), ::testing::ElementsAre(0.0f, 0.5f, 1.0f, 0.0f));
}

TEST_F(FunctionGeneratorTest, ARampRisesOverItsPeriodThenStartsAgain)
{
    FunctionGenerator& generator =
        Build(R"(param="out" increment-time="10" function-time="100" function-type="linear")");
    const std::vector<float> written = Run(generator, 13);
    ASSERT_EQ(written.size(), 13u);
    for (int tick = 0; tick <= 10; ++tick)
        EXPECT_NEAR(written[static_cast<std::size_t>(tick)], tick / 10.0f, 1e-6f) << tick;
    EXPECT_FLOAT_EQ(written[11], 0.0f);
    EXPECT_NEAR(written[12], 0.1f, 1e-6f);
}

TEST_F(FunctionGeneratorTest, ShapesAndRanges)
{
    const struct
    {
        std::string attributes;
        std::vector<float> firstValues;
    } cases[] = {
        // Square alternates on every tick whatever the period.
        {R"(function-type="square")", {1.0f, 0.0f, 1.0f, 0.0f}},
        {R"(function-type="linear" reverse="1")", {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 1.0f}},
        {R"(function-type="sine")", {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f}},
        {R"(function-type="cosine")", {1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
        {R"(function-type="pure-sine" min-val="0.5" max-val="1")", {0.0f, 0.5f, 0.0f, -0.5f}},
        // A negative minimum becomes 0, a maximum above 1 becomes 1.
        {R"(function-type="linear" min-val="-0.5" max-val="0.5")", {0.0f, 0.125f, 0.25f}},
        {R"(function-type="linear" min-val="0.5" max-val="2")", {0.5f, 0.625f, 0.75f}},
        // A lone maximum is ignored.
        {R"(function-type="linear" max-val="0.5")", {0.0f, 0.25f, 0.5f}},
        {R"(function-type="exponential")", {0.0f, 1.0f - std::exp(-1.25f), 1.0f - std::exp(-2.5f)}},
    };
    for (const auto& entry : cases)
    {
        FunctionGenerator& generator =
            Build(R"(param="out" increment-time="10" function-time="40" )" + entry.attributes);
        const std::vector<float> written = Run(generator, static_cast<int>(entry.firstValues.size()));
        ASSERT_EQ(written.size(), entry.firstValues.size()) << entry.attributes;
        for (std::size_t index = 0; index < written.size(); ++index)
            EXPECT_NEAR(written[index], entry.firstValues[index], 1e-5f) << entry.attributes << " #" << index;
        mBuilder.ClearActions();
        mRegistry.GetActions().clear();
    }
}

TEST_F(FunctionGeneratorTest, RandomValuesStayInTheirRange)
{
    FunctionGenerator& generator = Build(
        R"(param="out" increment-time="10" function-time="100" function-type="random" min-val="0.25" max-val="0.5")");
    generator.Tick(); // the first tick of a period writes the start value
    for (const float value : Run(generator, 200))
    {
        EXPECT_GE(value, 0.25f);
        EXPECT_LT(value, 0.5f);
    }
}

TEST_F(FunctionGeneratorTest, ASecondParameterSetsThePeriodOnEveryTick)
{
    FunctionGenerator& generator =
        Build(R"(increment-time="10" function-time="100" function-type="linear" max-time="1010")",
              R"(<multiple_params param="out"/><multiple_params param="period"/>)");
    // At 0 the period is one increment: a single step only alternates.
    EXPECT_EQ(generator.GetFunctionTimeMs(), 10);
    EXPECT_EQ(generator.GetType(), FunctionGenerator::Type::Square);
    mModel.Change(kPeriod, 0.5f);
    generator.Tick();
    EXPECT_EQ(generator.GetFunctionTimeMs(), 510);
    EXPECT_EQ(generator.GetSteps(), 51);
    EXPECT_EQ(generator.GetType(), FunctionGenerator::Type::Linear);
    mModel.Change(kPeriod, 1.0f);
    generator.Tick();
    EXPECT_EQ(generator.GetSteps(), 101);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
