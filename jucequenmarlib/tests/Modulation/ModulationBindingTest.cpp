// The numbers of the modulation routing: selector steps, pair ids of the
// matrix layout and the positions and ids of the slot layout's binding.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "../Sliders/SliderTestSupport.h"
#include "widgets/modulation/ModulationIndex.h"
#include "widgets/modulation/ModulationSlotsParamController.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::ThrownMessage;

struct StepCase
{
    int count;
    float value;
    int step;
    int item;
};

TEST(ModulationIndex, SelectorValuesStandForTheStepOfTheirIntegerPart)
{
    const std::vector<StepCase> cases = {
        {5, 0.0f, 0, -1},  {5, 0.25f, 1, 0},  {5, 0.5f, 2, 1},  {5, 0.75f, 3, 2}, {5, 1.0f, 4, 3},
        {5, 0.19f, 0, -1}, {3, 0.999f, 2, 1}, {0, 0.7f, 0, -1}, {1, 1.0f, 0, -1}, {4, -0.2f, 0, -1}};
    for (const StepCase& c : cases)
    {
        EXPECT_EQ(ModulationIndex::StepOf(c.count, c.value), c.step) << c.count << " " << c.value;
        EXPECT_EQ(ModulationIndex::ItemOf(c.count, c.value), c.item) << c.count << " " << c.value;
    }
    EXPECT_FLOAT_EQ(ModulationIndex::ValueOfStep(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(ModulationIndex::ValueOfStep(3, 4), 1.0f);
    EXPECT_FLOAT_EQ(ModulationIndex::ValueOfStep(1, 1), 0.0f);
    for (int step = 0; step < 5; ++step)
        EXPECT_EQ(ModulationIndex::StepOf(5, ModulationIndex::ValueOfStep(step, 5)), step) << step;
}

struct PairCase
{
    int first;
    std::size_t source;
    std::size_t destination;
    int id;
};

TEST(ModulationIndex, PairIdsAreDestinationMajorAndOutOfRangeIndexesGiveNone)
{
    constexpr std::size_t kSources = 4;
    constexpr std::size_t kDestinations = 3;
    const std::vector<PairCase> cases = {{1000, 1, 2, 1009}, {1000, 0, 0, 1000}, {1000, 3, 0, 1003},
                                         {1000, 0, 1, 1004}, {-1, 1, 1, -1},     {1000, 4, 0, -1},
                                         {1000, 0, 3, -1}};
    for (const PairCase& c : cases)
        EXPECT_EQ(
            ModulationIndex::PairParamId(c.first, c.source, c.destination, kSources, kDestinations, "Test"),
            c.id)
            << c.first << " " << c.source << " " << c.destination;
}

/// A bare view over the slot binding.
class SlotsView : public ModulationSlotsParamController
{
public:
    SlotsView(Testing::FakeGenerator& generator, const std::vector<int>& ids,
              const std::vector<std::string>& titles, std::size_t destinations, std::size_t sources,
              std::size_t slots)
        : ModulationSlotsParamController(nullptr, ids, titles, destinations, sources, slots, &generator)
    {
    }
    void UpdateViewFromModel(int) override {}
};

class ModulationSlotsBindingTest : public Testing::SliderFixture
{
protected:
    ModulationSlotsBindingTest()
    {
        for (int id = 100; id < 200; ++id)
            mModel.Add(id, "P" + std::to_string(id));
    }
};

struct SlotCase
{
    std::size_t slot;
    std::size_t destination;
    ModulationSlotsParamController::Role role;
    std::size_t position;
    int id;
};

TEST_F(ModulationSlotsBindingTest, TheFurtherSlotsFollowTheFirstSlotOfEachDestination)
{
    // Two destinations, three sources, two slots, with activation: 3 + 6 declared.
    const std::vector<std::string> titles = {
        "src0-activated",     "src1-activated",  "src2-activated",
        "dest0-amount-first", "dest0-src-first", "dest0-activated-first",
        "dest1-amount-first", "dest1-src-first", "dest1-activated-first"};
    const std::vector<int> ids = {100, 101, 102, 110, 120, 130, 140, 150, 160};
    SlotsView view(mGenerator, ids, titles, 2, 3, 2);
    EXPECT_TRUE(view.HasActivation());
    ASSERT_EQ(view.GetParamList().size(), 9u + 6u);
    using R = ModulationSlotsParamController::Role;
    const std::vector<SlotCase> cases = {{0, 0, R::kAmount, 3, 110},     {0, 0, R::kSource, 4, 120},
                                         {0, 0, R::kActivation, 5, 130}, {0, 1, R::kAmount, 6, 140},
                                         {1, 0, R::kAmount, 9, 111},     {1, 0, R::kSource, 10, 121},
                                         {1, 1, R::kActivation, 14, 161}};
    for (const SlotCase& c : cases)
    {
        EXPECT_EQ(view.SlotPosition(c.slot, c.destination, c.role), c.position) << c.slot << c.destination;
        EXPECT_EQ(view.SlotParamId(c.slot, c.destination, c.role), c.id) << c.slot << c.destination;
    }
    EXPECT_EQ(view.GetParamList().at(view.SourceActivationPosition(2)), 102);
    const std::vector<std::string> roles = ModulationSlotsParamController::RoleNames(2, 3, 2, true);
    EXPECT_EQ(roles.at(9), "dest0-INTERNAL-amount-1");
    EXPECT_EQ(roles.at(14), "dest1-INTERNAL-bypass-1");

    std::size_t slot = 9;
    std::size_t destination = 9;
    ASSERT_TRUE(view.FindSlotOfAmount(141, slot, destination));
    EXPECT_EQ(slot, 1u);
    EXPECT_EQ(destination, 1u);
    EXPECT_FALSE(view.FindSlotOfAmount(120, slot, destination));
}

TEST_F(ModulationSlotsBindingTest, WithoutActivationAndWithOneSlotNothingIsDerived)
{
    // Declared in another order than the roles: the titles place them.
    SlotsView view(mGenerator, {150, 140, 120, 110},
                   {"dest1-src-first", "dest1-amount-first", "dest0-src-first", "dest0-amount-first"}, 2, 3,
                   1);
    EXPECT_FALSE(view.HasActivation());
    EXPECT_EQ(view.GetParamList(), (std::vector<int>{110, 120, 140, 150}));
    EXPECT_EQ(view.SlotParamId(0, 1, ModulationSlotsParamController::kActivation), -1);
    EXPECT_EQ(view.SlotParamId(1, 0, ModulationSlotsParamController::kAmount), -1);
}

TEST_F(ModulationSlotsBindingTest, AWrongCountOrAMissingRoleFailsTheBinding)
{
    EXPECT_EQ(ThrownMessage(
                  [this]
                  {
                      SlotsView view(mGenerator, {110, 120, 140, 150, 160},
                                     {"dest0-amount-first", "dest0-src-first", "dest1-amount-first",
                                      "dest1-src-first", "x"},
                                     2, 3, 2);
                  }),
              "[ModulationSlotsParamController] Must declare 4 or  9 param ids");
    EXPECT_EQ(ThrownMessage(
                  [this]
                  {
                      SlotsView view(
                          mGenerator, {110, 120, 140, 150},
                          {"dest0-amount-first", "dest0-src-first", "dest1-amount-first", "dest0-src-first"},
                          2, 3, 2);
                  }),
              "ModulationSlotsParamController: Missing required parameter dest1-src-first");
    EXPECT_THAT(ThrownMessage(
                    [this]
                    {
                        SlotsView view(
                            mGenerator, {110, 120, 140, 150},
                            {"dest0-amount-first", "dest0-src-first", "dest1-amount-first", "dest9-src"}, 2,
                            3, 2);
                    }),
                ::testing::HasSubstr("unsupported parameter dest9-src"));
}

TEST_F(ModulationSlotsBindingTest, SlotValuesAndStepsAreReadAndWrittenThroughTheBinding)
{
    mModel.Get(120).names = {"None", "LFO", "Env"};
    mModel.Get(121).names = {"None", "LFO", "Env"};
    mModel.Get(120).value = 1.0f;
    mModel.Get(110).value = 0.7f;
    SlotsView view(mGenerator, {110, 120}, {"dest0-amount-first", "dest0-src-first"}, 1, 2, 2);
    EXPECT_EQ(view.SlotSourceStep(0, 0), 2);
    EXPECT_EQ(view.SlotSourceStep(1, 0), 0);
    EXPECT_FLOAT_EQ(view.SlotValue(0, 0, ModulationSlotsParamController::kAmount), 0.7f);
    view.SetSlotValue(1, 0, ModulationSlotsParamController::kSource, 0.5f);
    EXPECT_FLOAT_EQ(mModel.Get(121).value, 0.5f);
    EXPECT_EQ(view.SlotSourceStep(1, 0), 1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
