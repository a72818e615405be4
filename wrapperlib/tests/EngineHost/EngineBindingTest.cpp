// Every host-visible parameter of the instrument's description reaches the
// real sound engine with the value its description promises: continuous
// values as they are, a switch's item k of n as k / (n - 1) (a patch cable's
// item k of 65 as k / 64). Values go in as a host sends them (parameter
// changes in the process call) and are read back with the engine's own
// GetParameter, so scaling, item order and id binding faults all show.

#include "EngineHostFixture.h"
#include "HostEvents.h"
#include "RealEngineSupport.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/ContentLoader/ContentLoader.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr uint32_t kBindingInstrument = kRealInstrument;

class BindingOwner : public FakeOwner
{
public:
    BindingOwner() : FakeOwner(false) {}
    std::optional<ParamId> GetMandatoryParamId(uint32_t index, uint32_t slot) const override
    {
        if (index != 5 || slot != 0)
            return std::nullopt;
        return GetParamIdFromName(kBindingInstrument, "MIDI Channel");
    }
    std::optional<ParamId> GetReservedVstParamId(uint32_t index, uint32_t slot) const override
    {
        if (index != 0 || slot != 0)
            return std::nullopt;
        return GetParamIdFromName(kBindingInstrument, "KeyboardNote1");
    }
};

std::string BindingEngineLibrary()
{
#if defined(TARVEX_ENGINE_LIBRARY)
    return TARVEX_ENGINE_LIBRARY;
#else
    return {};
#endif
}

/// One value sent to one parameter and what the engine must read back.
struct Probe
{
    ParamId mId = 0;
    const ParamDescriptor* mDescriptor = nullptr;
    float mSent = 0.0f;
    float mExpected = 0.0f;
    std::string mWhat;
};

/// The probes of one round: continuous parameters at a value of the round,
/// switches at an item of the round (every item is visited over the rounds).
std::vector<Probe> ProbesOfRound(int round, int rounds)
{
    static const float kContinuous[] = {0.0f, 1.0f, 0.5f, 0.3f, 0.77f, 0.05f};
    std::vector<Probe> probes;
    const auto& descriptors = GetInstrumentParamDesc(kBindingInstrument)->GetVstParamDescriptors();
    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        const ParamDescriptor& descriptor = descriptors[i];
        if (descriptor.mProcessorParamName.empty() || !descriptor.IsTransmitted())
            continue;
        // Commands, not values: the engine acts on them and keeps nothing to read back.
        if (descriptor.mProcessorParamName == "AFTERTOUCH_CONTROL" ||
            descriptor.mProcessorParamName == "ALL_NOTES_OFF" || descriptor.mProcessorParamName == "Panic")
            continue;
        Probe probe;
        probe.mId = static_cast<ParamId>(i);
        probe.mDescriptor = &descriptor;
        if (descriptor.mIsDiscrete)
        {
            const auto count = static_cast<int>(descriptor.GetItemList().Size());
            if (count < 2)
                continue;
            // Visit item round, round + rounds, ... so the rounds together cover them all.
            const int item = (round * 7 + static_cast<int>(i)) % count;
            probe.mSent = static_cast<float>(item) / static_cast<float>(count - 1);
            probe.mExpected = probe.mSent;
            probe.mWhat = "item " + std::to_string(item) + " '" + descriptor.GetItemList().mItems[item] + "'";
        }
        else
        {
            probe.mSent = kContinuous[round % std::size(kContinuous)];
            // A falling description mapping: the host's value rises, the engine's runs against it.
            probe.mExpected = descriptor.mEngineFlipped != 0 ? 1.0f - probe.mSent : probe.mSent;
            probe.mWhat = "value " + std::to_string(probe.mSent);
        }
        probes.push_back(probe);
    }
    (void)rounds;
    return probes;
}
} // namespace

class EngineBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (BindingEngineLibrary().empty() || !std::filesystem::exists(BindingEngineLibrary()))
            GTEST_SKIP() << "the sound engine library tarvexProcessor.so is not built yet";
        ASSERT_TRUE(LoadRealDescription());
        mHost.GetManager().SetLibrarySearchFolders(
            {std::filesystem::path(BindingEngineLibrary()).parent_path().string()});
        ASSERT_TRUE(mHost.Init(mOwner));
        mHost.SetSampleRate(48000.0f, std::nullopt);
        ASSERT_TRUE(mHost.SetUpSlot(0, kBindingInstrument));
        mHost.SetActive(true);
    }
    void TearDown() override { mHost.SetActive(false); }

    /// Sends the probes as the host's parameter changes, 64 to a block.
    void Send(const std::vector<Probe>& probes)
    {
        for (size_t first = 0; first < probes.size(); first += 64)
        {
            auto& data = mBlock.Begin(256);
            for (size_t i = first; i < std::min(probes.size(), first + 64); ++i)
                mBlock.mChanges.Add(probes[i].mId, 0, probes[i].mSent);
            mHost.Process(data, mTransition);
            mHost.Drain();
        }
        // A few empty blocks: every change has gone through the engine's sub-blocks.
        for (int b = 0; b < 4; ++b)
        {
            mHost.Process(mBlock.Begin(256), mTransition);
            mHost.Drain();
        }
    }

    Processor::IProcessor& Engine()
    {
        PlugInHandler* handler = mHost.GetManager().GetCurrentHandler(0);
        EXPECT_NE(handler, nullptr);
        return *handler->GetProcessor();
    }

    BindingOwner mOwner;
    EngineHost mHost;
    SlotTransitionState mTransition;
    HostProcess mBlock;
};

TEST_F(EngineBinding, EveryHostParameterReachesTheEngineWithItsDescribedValue)
{
    constexpr int kRounds = 10; // the longest non-cable switch has 10 items
    size_t checked = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        const std::vector<Probe> probes = ProbesOfRound(round, kRounds);
        ASSERT_GT(probes.size(), 200u);
        Send(probes);
        for (const Probe& probe : probes)
        {
            ASSERT_GE(probe.mDescriptor->mProcessorParamId, 0) << probe.mDescriptor->mName << " is not bound";
            float seen = -100.0f;
            ASSERT_TRUE(Engine().GetParameter(probe.mDescriptor->mProcessorParamId, &seen));
            EXPECT_NEAR(seen, probe.mExpected, 1e-5f)
                << probe.mDescriptor->mName << " (" << probe.mDescriptor->mProcessorParamName << ") at "
                << probe.mWhat << ": the host sent " << probe.mSent;
            ++checked;
        }
    }
    EXPECT_GT(checked, 2000u);
}

// A cable's items name the engine sources in the engine's own order: the
// item's text and the source the engine then reads (its value * 64 - 2;
// -2 unplugged, -1 the panel's normalled connection).
TEST_F(EngineBinding, CableItemsNameTheEngineSourcesTheyPatch)
{
    const auto cable = GetParamIdFromName(kBindingInstrument, "Patch_Osc1Fm1");
    ASSERT_TRUE(cable.has_value());
    const ParamDescriptor& descriptor =
        GetInstrumentParamDesc(kBindingInstrument)->GetVstParamDescriptors()[*cable];
    const auto& items = descriptor.GetItemList().mItems;
    ASSERT_EQ(items.size(), 65u);
    const std::vector<std::pair<std::string, int>> sources = {
        {"None", -2},
        {"Panel Default", -1},
        {"Osc 1 Sine", 0},
        {"Osc 1 Sync", 4},
        {"Osc 2 Saw", 6},
        {"Osc 3 Square", 13},
        {"Filter Out", 15},
        {"Env 1 (ADSR)", 16},
        {"Env 2 (AR)", 17},
        {"VCA Out", 18},
        {"Output Right", 21},
        {"Output Left", 22},
        {"Reverb Out", 23},
        {"External In", 24},
        {"Ring Mod", 26},
        {"Noise", 27},
        {"S&H Clock", 28},
        {"S&H Out", 29},
        {"VP 1-2 Out", 31},
        {"Tracking 4", 38},
        {"LFO Sine", 39},
        {"LFO Triangle", 43},
        {"Seq Position 0", 44},
        {"Seq Bus 2", 53},
        {"Keyboard Pitch 1", 54},
        {"Keyboard Gate", 57},
        {"Velocity", 58},
        {"Pitch Bend", 61},
        {"Hold", 62},
    };
    for (const auto& [text, source] : sources)
    {
        const auto found = std::find(items.begin(), items.end(), text);
        ASSERT_NE(found, items.end()) << text;
        Probe probe;
        probe.mId = *cable;
        probe.mDescriptor = &descriptor;
        probe.mSent = static_cast<float>(found - items.begin()) / static_cast<float>(items.size() - 1);
        Send({probe});
        float seen = -100.0f;
        ASSERT_TRUE(Engine().GetParameter(descriptor.mProcessorParamId, &seen));
        EXPECT_NEAR(seen * 64.0f - 2.0f, static_cast<float>(source), 1e-3f) << text;
    }
}
