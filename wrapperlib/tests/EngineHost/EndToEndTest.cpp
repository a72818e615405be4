// The instrument's description file and the real sound engine through the
// engine host: a note sequence with automation renders sound, the same on
// every run, and the audio path allocates nothing and takes no lock once set up.

#include "HostEvents.h"
#include "LogCapture.h"
#include "RealEngineSupport.h"

#include "basictools/tests/CountingAllocator.h"

#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/tests/EngineHost/EngineHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
constexpr uint32_t kInstrument = kRealInstrument;

/// One performance: notes, host automation of the filter, a GUI edit.
struct Performance
{
    explicit Performance(int32_t hostBlock) : mHostBlock(hostBlock)
    {
        const EngineStart start = StartRealEngine(mHost, mOwner, 44100.0f);
        mInitialised = start.mInitialised;
        mBound = start.mBound;
        mCutoff = GetParamIdFromName(kInstrument, "Filter_Cutoff").value_or(0);
    }
    ~Performance() { mHost.SetActive(false); }

    /// Renders block `index` of the script into the output vector.
    void Block(int index, std::vector<float>& out)
    {
        auto& data = mBlock.Begin(mHostBlock);
        const int64_t start = static_cast<int64_t>(index) * mHostBlock;
        // A note every 11025 samples, released 8000 samples later.
        for (int32_t i = 0; i < mHostBlock; ++i)
        {
            const int64_t n = start + i;
            if (n % 11025 == 0)
                mBlock.mEvents.NoteOn(i, static_cast<int16_t>(48 + (n / 11025) % 12), 0.8f);
            if (n % 11025 == 8000)
                mBlock.mEvents.NoteOff(i, static_cast<int16_t>(48 + (n / 11025) % 12));
        }
        // The filter sweeps once a second.
        const double phase = static_cast<double>(start % 44100) / 44100.0;
        mBlock.mChanges.Add(mCutoff, 0, 0.3 + 0.4 * phase);
        for (const auto& [id, value] : mExtraChanges)
            mBlock.mChanges.Add(id, 0, value);
        mHost.Process(data, mTransition);
        out.insert(out.end(), mBlock.mLeft.begin(), mBlock.mLeft.begin() + mHostBlock);
        out.insert(out.end(), mBlock.mRight.begin(), mBlock.mRight.begin() + mHostBlock);
    }

    int32_t mHostBlock;
    DescriptionOwner mOwner;
    EngineHost mHost;
    SlotTransitionState mTransition;
    HostProcess mBlock;
    bool mInitialised = false;
    bool mBound = false;
    ParamId mCutoff = 0;
    /// Host changes sent in every block besides the script's.
    std::vector<std::pair<ParamId, double>> mExtraChanges;
};

std::vector<float> Render(int32_t hostBlock, int64_t frames)
{
    Performance performance(hostBlock);
    EXPECT_TRUE(performance.mInitialised);
    EXPECT_TRUE(performance.mBound);
    std::vector<float> out;
    const int blocks = static_cast<int>(frames / hostBlock);
    for (int b = 0; b < blocks; ++b)
    {
        performance.Block(b, out);
        if (b % 8 == 0)
        {
            performance.mHost.Drain();
            if (b == 64)
            {
                const float resonance = 0.6f;
                performance.mHost.GetProcessData().PushParamDataToProcessorFromUIThread(
                    GetParamIdFromName(kInstrument, "Filter_Resonance").value_or(0), &resonance,
                    sizeof(resonance));
            }
        }
    }
    return out;
}
} // namespace

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EngineLibraryBuilt())
            GTEST_SKIP() << "the sound engine library tarvexProcessor.so is not built yet";
        ASSERT_TRUE(LoadRealDescription()) << "resources/Tarvex3.xml did not load";
    }
};

TEST_F(EndToEnd, NotesWithAutomationRenderTheSameSoundEveryRun)
{
    EngineHostLogCapture capture;
    const std::vector<float> first = Render(256, 44100 * 3);
    const std::vector<float> second = Render(256, 44100 * 3);
    ASSERT_EQ(first.size(), second.size());
    double energy = 0.0;
    size_t differences = 0;
    for (size_t i = 0; i < first.size(); ++i)
    {
        energy += static_cast<double>(first[i]) * first[i];
        differences += first[i] != second[i] ? 1 : 0;
        ASSERT_TRUE(std::isfinite(first[i]));
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(first.size())), 1e-3) << "the instrument stayed silent";
    EXPECT_EQ(differences, 0u);
    EXPECT_TRUE(capture.Contains("[XML] Binding between vst3 and engine parameters OK")) << capture.All();
    EXPECT_FALSE(capture.Contains("not found in the engine"));
}

TEST_F(EndToEnd, EveryHostBlockSizeSounds)
{
    for (int32_t hostBlock : {32, 64, 1024, 4096})
    {
        const std::vector<float> out = Render(hostBlock, 44100);
        double energy = 0.0;
        for (float sample : out)
            energy += static_cast<double>(sample) * sample;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(out.size())), 1e-3) << "host block " << hostBlock;
    }
}

TEST_F(EndToEnd, TheAudioPathAllocatesNothingAndTakesNoLock)
{
    EngineHostLogCapture capture; // log open at "debug": formatting on the audio path would allocate
    for (int32_t hostBlock : {32, 256, 4096})
    {
        Performance performance(hostBlock);
        std::vector<float> out;
        out.reserve(static_cast<size_t>(hostBlock) * 2 * 400);
        for (int b = 0; b < 40; ++b)
            performance.Block(b, out);
        performance.mHost.Drain();
        long allocations = 0;
        long locks = 0;
        std::string firstLock;
        {
            ThreadAllocationCounter counter;
            const NoLockScope lockScope;
            for (int b = 40; b < 40 + 200; ++b)
                performance.Block(b, out);
            allocations = counter.Count();
            locks = lockScope.Locks() + lockScope.SemaphoreWaits();
            firstLock = lockScope.FirstCall();
        }
        EXPECT_EQ(allocations, 0) << "host block " << hostBlock;
        EXPECT_EQ(locks, 0) << "host block " << hostBlock << ", first lock call: " << firstLock;
        performance.mHost.Drain();
    }
}

// Values no parameter holds, as a faulty host's automation sends them, on
// every parameter of the description (discrete and continuous alike) while
// notes play: the engine never sees them, and its output stays finite.
TEST_F(EndToEnd, HostValuesBeyondZeroToOneNeverReachTheEngine)
{
    const double hostile[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1.0e300,
                              -1.0e300,
                              1.5,
                              -0.25};
    const auto& descriptors = GetInstrumentParamDesc(kInstrument)->GetVstParamDescriptors();
    ASSERT_FALSE(descriptors.empty());
    Performance performance(256);
    ASSERT_TRUE(performance.mBound);
    std::vector<float> out;
    for (int b = 0; b < 8; ++b)
        performance.Block(b, out);
    const std::size_t before = out.size();
    int block = 8;
    for (const double value : hostile)
    {
        performance.mExtraChanges.clear();
        for (ParamId id = 0; id < static_cast<ParamId>(descriptors.size()); ++id)
            if (id != performance.mCutoff)
                performance.mExtraChanges.emplace_back(id, value);
        performance.Block(block++, out);
        performance.Block(block++, out);
    }
    for (std::size_t i = before; i < out.size(); ++i)
        ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;
    double energy = 0.0;
    for (std::size_t i = before; i < out.size(); ++i)
        energy += static_cast<double>(out[i]) * out[i];
    EXPECT_GT(energy, 0.0) << "the notes still sound";
}

TEST(CountingAllocator, SeesAllocationsMadeInsideLoadedLibraries)
{
    DynamicLibrary library;
    LibraryBinding binding =
        PlugInHandler::LoadLibrary(library, std::string(FAKE_ENGINE_FOLDER) + "/engines/fake_engine_v9.so");
    ASSERT_TRUE(binding.mProcessorFactory);
    long count = 0;
    Processor::IProcessor* processor = nullptr;
    {
        ThreadAllocationCounter counter;
        processor = binding.mProcessorFactory->CreateProcessor();
        count = counter.Count();
    }
    delete processor;
    EXPECT_GE(count, 2); // the processor and its information record
}
