// The modulation manager over real modulation sliders: destination indexes,
// rebinding to the selected source's pairs and the amount display switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "SliderTestSupport.h"
#include "widgets/sliders/Sliders.h"
#include "widgets/sliders/features/WithModulationDisplay.h"
#include "wrapperlib/src/Macros/Modulation/ModulationManager.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

using Testing::SliderXml;
using WrapperLib::ModulationManager;

constexpr int kNeutralId = 100;
constexpr int kSwitchId = 101;
/// The amount of (source s, destination d) is 200 + 10 s + d, its switch 300 + 10 s + d.
int AmountId(int source, std::size_t destination)
{
    return 200 + 10 * source + static_cast<int>(destination);
}

class ModulationManagerTest : public Testing::SliderFixture
{
protected:
    ModulationManagerTest()
    {
        mModel.Add(kNeutralId, "Neutral").value = 0.5f;
        mModel.Add(kSwitchId, "Switch").value = 1.0f;
        for (int source = 0; source < 2; ++source)
            for (std::size_t destination = 0; destination < 2; ++destination)
            {
                mModel.Add(AmountId(source, destination), "Amount").value = 0.5f;
                mModel.Add(AmountId(source, destination) + 100, "Activated").value = 1.0f;
            }
    }

    ISlider& Add(const std::string& element)
    {
        mXml.push_back(std::make_unique<SliderXml>(element));
        mSliders.push_back(
            CreateSlider(mXml.back()->Root(), "Dest" + std::to_string(mSliders.size()), nullptr, mRegistry));
        return *mSliders.back();
    }

    static WithModulationDisplay& Mod(ISlider& slider)
    {
        return dynamic_cast<WithModulationDisplay&>(slider);
    }

    std::vector<std::unique_ptr<SliderXml>> mXml;
    std::vector<std::unique_ptr<ISlider>> mSliders;
};

constexpr const char* kDestination =
    R"(<slider param="Level" type="modulation"><multiple_params param="Neutral" title="mod-amount"/>)"
    R"(<multiple_params param="Switch" title="mod-activated"/></slider>)";

TEST_F(ModulationManagerTest, TheSelectedSourceRebindsEachDestinationToItsPairAndSwitchesItsDisplay)
{
    std::map<std::pair<int, std::size_t>, bool> assigned{{{1, 0}, true}, {{1, 1}, false}};
    ModulationManager manager(
        [&](int source, std::size_t destination)
        {
            ModulationManager::Pair pair{
                AmountId(source, destination), AmountId(source, destination) + 100, {}};
            const auto found = assigned.find({source, destination});
            if (found != assigned.end())
                pair.assigned = found->second;
            return pair;
        });
    ISlider& first = Add(kDestination);
    ISlider& second = Add(kDestination);
    juce::Component other;
    EXPECT_EQ(manager.Register(other), -1);
    EXPECT_EQ(manager.Register(first), 0);
    EXPECT_EQ(manager.Register(second), 1);
    EXPECT_EQ(Mod(first).assignedDataIndex, 0u);
    EXPECT_EQ(Mod(second).assignedDataIndex, 1u);
    EXPECT_FALSE(Mod(first).active);

    struct Case
    {
        int source;
        float amount; // of source 0's pairs, which leave the assignment to the amount
        bool firstActive;
        bool secondActive;
    };
    const Case cases[] = {
        {0, 0.5f, false, false}, // neutral amounts: not assigned
        {0, 0.8f, true, true},
        {1, 0.8f, true, false}, // the matrix says so
        {ModulationManager::kNoSource, 0.8f, false, false},
    };
    for (const Case& c : cases)
    {
        mModel.Get(AmountId(0, 0)).value = c.amount;
        mModel.Get(AmountId(0, 1)).value = c.amount;
        manager.SelectSource(c.source);
        EXPECT_EQ(Mod(first).active, c.firstActive) << c.source << " " << c.amount;
        EXPECT_EQ(Mod(second).active, c.secondActive) << c.source << " " << c.amount;
        if (c.source == ModulationManager::kNoSource)
            continue;
        EXPECT_EQ(first.GetParamIdFromIdx(1), AmountId(c.source, 0));
        EXPECT_EQ(second.GetParamIdFromIdx(1), AmountId(c.source, 1));
        EXPECT_EQ(second.GetParamIdFromIdx(2), AmountId(c.source, 1) + 100);
    }

    // A destroyed destination is skipped.
    mSliders.pop_back();
    manager.SelectSource(1);
    EXPECT_TRUE(Mod(first).active);
    EXPECT_EQ(manager.GetDestinationCount(), 2u);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
