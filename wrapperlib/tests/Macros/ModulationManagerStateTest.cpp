// The modulation manager's selection: the current source and destination
// taken from their selectors, never both at once, and which source and
// destination the widgets show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ModulationManagerState.h"

namespace Quenmar::JuceQuenmarLib
{
namespace
{

constexpr int kSourceValues = 5;      // four sources and none
constexpr int kDestinationValues = 4; // three destinations and none
constexpr std::int64_t kNone = ModulationManagerState::kNone;

struct Change
{
    const char* what;
    bool source; // the current-source selector, else the destination one
    float value;
    bool clearOther;
    int focusedSrcSignal;
    std::int64_t currentSource;
    std::int64_t currentDestination;
};

TEST(ModulationManagerState, SelectingASourceClearsTheDestinationAndTheOtherWayRound)
{
    ModulationManagerState state;
    const std::vector<Change> changes = {
        {"source 1", true, 0.5f, false, 2, 1, kNone},
        {"destination 2", false, 1.0f, true, 0, kNone, 2},
        {"the cleared source comes back as 0", true, 0.0f, false, 0, kNone, 2},
        {"source 3", true, 1.0f, true, 4, 3, kNone},
        {"the cleared destination comes back as 0", false, 0.0f, false, -1, 3, kNone},
        {"source none", true, 0.1f, false, 0, kNone, kNone},
        {"destination 0", false, 0.34f, false, -1, kNone, 0},
    };
    for (const Change& c : changes)
    {
        const ModulationManagerState::Reaction reaction =
            c.source ? state.OnCurrentSourceChanged(kSourceValues, c.value)
                     : state.OnCurrentDestinationChanged(kDestinationValues, c.value);
        EXPECT_EQ(reaction.clearOther, c.clearOther) << c.what;
        EXPECT_EQ(reaction.focusedSrcSignal, c.focusedSrcSignal) << c.what;
        EXPECT_EQ(state.GetCurrentSource(), c.currentSource) << c.what;
        EXPECT_EQ(state.GetCurrentDestination(), c.currentDestination) << c.what;
    }
}

struct Focus
{
    const char* what;
    std::int64_t hovered;
    std::int64_t external;
    std::int64_t hoveredDestination;
    std::int64_t focused;
    std::int64_t shown;
    int hoveredDestSignal;
};

TEST(ModulationManagerState, TheHoveredSourceWinsOverTheExternalOneAndTheCurrentOne)
{
    ModulationManagerState state;
    state.OnCurrentSourceChanged(kSourceValues, 0.25f); // source 0
    const std::vector<Focus> cases = {
        {"nothing hovered", kNone, kNone, kNone, 0, kNone, 0},
        {"hovered from elsewhere", kNone, 2, kNone, 2, kNone, 0},
        {"hovered", 3, 2, kNone, 3, kNone, 0},
        {"a destination hovered", kNone, kNone, 1, 0, 1, 2},
    };
    for (const Focus& c : cases)
    {
        state.SetHoveredSource(c.hovered);
        state.SetExternallyHoveredSource(c.external);
        state.SetHoveredDestination(c.hoveredDestination);
        EXPECT_EQ(state.GetFocusedSource(), c.focused) << c.what;
        EXPECT_EQ(state.GetShownDestination(), c.shown) << c.what;
        EXPECT_EQ(state.GetHoveredDestSignal(), c.hoveredDestSignal) << c.what;
    }
    // A current destination is shown whatever is hovered, and forgets the hovered one.
    state.SetHoveredDestination(1);
    state.OnCurrentDestinationChanged(kDestinationValues, 0.75f);
    EXPECT_EQ(state.GetShownDestination(), 2);
    EXPECT_EQ(state.GetHoveredDestSignal(), 0);
    state.SetHoveredDestination(0);
    EXPECT_EQ(state.GetHoveredDestSignal(), 0);
}

TEST(ModulationManagerState, PairIdsRunOneBlockOfSourcesPerDestination)
{
    EXPECT_EQ(ModulationManagerState::GetPairParamId(1000, 1, 2, 4, 3), 1009);
    EXPECT_EQ(ModulationManagerState::GetPairParamId(1000, 4, 0, 4, 3), -1);
    EXPECT_EQ(ModulationManagerState::GetPairParamId(1000, 0, 3, 4, 3), -1);
    EXPECT_EQ(ModulationManagerState::GetPairParamId(-1, 0, 0, 4, 3), -1);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib
