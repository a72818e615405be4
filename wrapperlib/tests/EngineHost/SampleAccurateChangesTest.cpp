// Host parameter changes and MIDI controllers (through the controller helper
// parameters) with the real sound engine: a change at a sample offset inside a
// host block is heard from the engine block that holds the offset, not from the
// host block's start.

#include "HostEvents.h"
#include "LogCapture.h"
#include "RealEngineSupport.h"

#include "wrapperlib/src/Midi/EngineMidiAssignment.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr uint32_t kInstrument = kRealInstrument;
constexpr int64_t kEngineBlock = 44;
constexpr int64_t kWarmUp = 8192;      ///< frames of a held chord before the change
constexpr int64_t kAfterChange = 8192; ///< frames rendered after the change's host block
constexpr uint32_t kVolumeController = 7;

ParamId MasterVolume()
{
    return GetParamIdFromName(kInstrument, "Master_Volume").value_or(0);
}

/// Controller 7 on channel 1 drives the master volume over its whole range.
class VolumeOnController : public IEngineMidiAssignments
{
public:
    bool IsMidiLearnActive() const override { return false; }
    MidiAssignment GetAssignmentWithFallback(uint32_t controller, uint32_t channel, bool) override
    {
        MidiAssignment assignment;
        if (controller == kVolumeController && channel == 0)
        {
            assignment.mFound = true;
            assignment.mTarget = MasterVolume();
        }
        return assignment;
    }
    bool ApplyTakeover(int32_t, uint32_t, uint32_t, float scaled, float& current) override
    {
        current = scaled;
        return true;
    }
};

/// The real description's front end with controller 7 on the master volume.
class VolumeControllerOwner : public DescriptionOwner
{
public:
    VolumeControllerOwner() { mAssignments = &mVolumeOnController; }
    VolumeOnController mVolumeOnController;
};

enum class Route
{
    kAutomation, ///< a point in the master volume's own queue
    kController, ///< a point in controller 7's helper queue
};

/// A held chord rendered in host blocks of one size; optionally the master
/// volume goes to 0 at frame `changeAt`. Returns the left channel.
std::vector<float> Render(int32_t hostBlock, std::optional<int64_t> changeAt, Route route)
{
    VolumeControllerOwner owner;
    EngineHost host;
    const EngineStart started = StartRealEngine(host, owner, 44100.0f);
    EXPECT_TRUE(started.mInitialised);
    EXPECT_TRUE(started.mBound);

    const InstrumentParamDesc* description = GetInstrumentParamDesc(kInstrument);
    const ParamId controller = description->GetFirstMIDICCHelperVstIndex() + kVolumeController;
    const ParamId target = route == Route::kController ? controller : MasterVolume();

    SlotTransitionState transition;
    HostProcess block;
    std::vector<float> out;
    const int64_t total = kWarmUp + 2 * 4096 + kAfterChange;
    for (int64_t start = 0; start < total; start += hostBlock)
    {
        auto& data = block.Begin(hostBlock);
        if (start == 0)
            for (int16_t pitch : {48, 55, 60, 64})
                block.mEvents.NoteOn(0, pitch, 0.8f);
        if (changeAt && *changeAt >= start && *changeAt < start + hostBlock)
            block.mChanges.Add(target, static_cast<int32_t>(*changeAt - start), 0.0);
        host.Process(data, transition);
        out.insert(out.end(), block.mLeft.begin(), block.mLeft.begin() + hostBlock);
    }
    host.SetActive(false);
    return out;
}

int64_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<int64_t>(i);
    return -1;
}

double Rms(const std::vector<float>& samples, int64_t from, int64_t to)
{
    double sum = 0.0;
    for (int64_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[static_cast<size_t>(i)]) * samples[static_cast<size_t>(i)];
    return std::sqrt(sum / static_cast<double>(std::max<int64_t>(1, to - from)));
}
} // namespace

class SampleAccurateChanges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EngineLibraryBuilt())
            GTEST_SKIP() << "the sound engine library tarvexProcessor.so is not built yet";
        ASSERT_TRUE(LoadRealDescription()) << "resources/Tarvex3.xml did not load";
    }
};

// The output runs one engine block behind the engine, so the change is first
// heard one engine block after the start of the engine block that holds it.
TEST_F(SampleAccurateChanges, AVolumeChangeIsHeardFromTheEngineBlockThatHoldsItsOffset)
{
    EngineHostLogCapture capture;
    struct Case
    {
        int32_t mHostBlock;
        int32_t mOffset;
    };
    const Case cases[] = {{64, 0},      {64, 37},   {512, 1},     {512, 300},   {512, 511},
                          {2048, 1500}, {2048, 44}, {2048, 2047}, {4096, 1500}, {4096, 4000}};
    for (const Route route : {Route::kAutomation, Route::kController})
    {
        for (const int32_t hostBlock : {64, 512, 2048, 4096})
        {
            const std::vector<float> reference = Render(hostBlock, std::nullopt, route);
            ASSERT_GT(Rms(reference, kWarmUp, kWarmUp + 4096), 1e-3) << "the chord is silent";
            for (const Case& c : cases)
            {
                if (c.mHostBlock != hostBlock)
                    continue;
                // The change sits inside the host block that follows the warm-up.
                const int64_t blockStart = (kWarmUp / hostBlock + 1) * hostBlock;
                const int64_t changeAt = blockStart + c.mOffset;
                const std::vector<float> changed = Render(hostBlock, changeAt, route);
                const int64_t engineBlockStart = changeAt - changeAt % kEngineBlock;
                const int64_t heard = FirstDifference(reference, changed);
                const std::string where =
                    std::string(route == Route::kController ? "controller" : "automation") + ", host block " +
                    std::to_string(hostBlock) + ", offset " + std::to_string(c.mOffset);
                EXPECT_GE(heard, engineBlockStart + kEngineBlock) << where;
                EXPECT_LT(heard, engineBlockStart + 2 * kEngineBlock) << where;
                const int64_t settled = changeAt + 2 * kEngineBlock + 2205;
                EXPECT_LT(Rms(changed, settled, settled + 2048),
                          0.05 * Rms(reference, settled, settled + 2048))
                    << where;
            }
        }
    }
}
