// The sample memories of "sharedcomponents" built by the node builder and
// found by memory index: slots loaded from path parameters on a worker
// thread, their listeners and signal, the swappable memory's selection, and
// the reads refused outside the sample folders.

#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../Buttons/ButtonTestSupport.h"
#include "DeclarativeCore/ISampleMemory.h"
#include "Samples/ISamplesManager.h"
#include "math/mapping/PotardMappingUtils.h"
#include "math/mapping/RangedPotardMapping.h"
#include "widgets/samplememory/SwappableSampleMemory.h"

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

namespace fs = std::filesystem;

/// Path parameters on ids 1..9 (their data is the path text), the selection on 50.
class PathController : public FakeParameterController
{
public:
    PathController(int id, const std::string& path, const float& value)
        : FakeParameterController(id, {}), mPath(path), mValue(value)
    {
    }
    std::pair<const std::uint8_t*, std::size_t> GetDataValue() const override
    {
        return {reinterpret_cast<const std::uint8_t*>(mPath.data()), mPath.size()};
    }
    bool IsData() const override { return GetParamId() < kSelectionId; }
    float GetValue() const override { return mValue; }
    const MappingTools::RangedPotardMapping* GetRangedMapping() const override { return &mMapping; }
    static constexpr int kSelectionId = 50;

private:
    const std::string& mPath;
    const float& mValue;
    /// The selection's value is the slot index 0..7.
    MappingTools::RangedPotardMapping mMapping{0.0f, 7.0f, MappingTools::kMappingLinear, 1.0f};
};

class PathModel : public DeclarativeUI::IParameterControllerGenerator
{
public:
    std::unique_ptr<DeclarativeUI::IParameterController>
    CreateParamController(int id, DeclarativeUI::IViewOwner*, DeclarativeUI::IViewControlled* view) override
    {
        mViews[id].push_back(view);
        return std::make_unique<PathController>(id, mPaths[id], mValues[id]);
    }
    void RetargetParamController(DeclarativeUI::IParameterController&, int,
                                 DeclarativeUI::IViewControlled*) override
    {
    }
    void SetPath(int id, const std::string& path)
    {
        mPaths[id] = path;
        for (auto* view : mViews[id])
            view->UpdateViewFromModel(id);
    }
    void Select(std::size_t slot)
    {
        mValues[PathController::kSelectionId] = static_cast<float>(slot) / 7.0f;
        for (auto* view : mViews[PathController::kSelectionId])
            view->UpdateViewFromModel(PathController::kSelectionId);
    }
    std::map<int, std::string> mPaths;
    std::map<int, float> mValues;
    std::map<int, std::vector<DeclarativeUI::IViewControlled*>> mViews;
};

class FolderSamples : public ISamplesManager
{
public:
    explicit FolderSamples(std::string folder) : mFolder(std::move(folder)) {}
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) const override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ApplyAudioSample(const AudioSample&, std::int32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::int32_t, bool) override { return 0; }
    std::int32_t SetProcessorPath(const std::string&, std::int32_t) override { return 0; }
    std::string GetSamplesFolder() const override { return mFolder; }
    AudioSample GetAudioSample(std::int32_t) const override { return {}; }
    const std::vector<std::int32_t>& GetSampleParamIds() const override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() const override { return mExtensions; }

private:
    std::string mFolder;
    std::vector<std::int32_t> mIds;
    std::vector<std::string> mExtensions;
};

class RecordingListener : public MultiSampleMemory::Listener
{
public:
    void SampleSlotChanged(std::size_t slot) override { mChanged.push_back(slot); }
    void SampleMemoryDestroyed() override { ++mDestroyed; }
    std::vector<std::size_t> mChanged;
    int mDestroyed = 0;
};

class SampleMemoryTest : public ButtonFixture
{
protected:
    SampleMemoryTest()
    {
        fs::create_directories(mSamples);
        mRegistry.SetParamControllerGenerator(&mPaths);
        mRegistry.SetSamplesManager(&mManager);
    }
    ~SampleMemoryTest() override { mRegistry.SetSamplesManager(nullptr); }

    /// A 16-bit WAV of frames at rate with channels channels, sample n of channel c = (c + 1) * n / 32768.
    std::string Wav(const std::string& name, int frames, int rate, int channels, const fs::path& folder = {})
    {
        const fs::path path = (folder.empty() ? mSamples : folder) / name;
        std::vector<float> data(static_cast<std::size_t>(frames * channels));
        for (int n = 0; n < frames; ++n)
            for (int c = 0; c < channels; ++c)
                data[static_cast<std::size_t>(n * channels + c)] =
                    static_cast<float>((c + 1) * (n % 1000)) / 32768.0f;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        if (file != nullptr)
        {
            sf_writef_float(file, data.data(), frames);
            sf_close(file);
        }
        return path.string();
    }

    MultiSampleMemory& Memory(const std::string& element)
    {
        mBuilder.BuildSharedComponentsNode(&Parse("<sharedcomponents>" + element + "</sharedcomponents>"));
        auto* memory = dynamic_cast<MultiSampleMemory*>(mBuilder.GetSampleMemories().back().get());
        if (memory == nullptr)
            throw std::runtime_error("no memory");
        DeclarativeUI::SignalSlotEntry entry;
        if (!memory->GetSignal(MultiSampleMemory::kSignalName, entry))
            throw std::runtime_error("no signal");
        boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.mValue)
            ->connect([this](int slot, int has) { mEmitted.emplace_back(slot, has); });
        return *memory;
    }

    std::string BuildSharedError(const std::string& element)
    {
        try
        {
            mBuilder.BuildSharedComponentsNode(
                &Parse("<sharedcomponents>" + element + "</sharedcomponents>"));
        }
        catch (const CException& error)
        {
            return error.what();
        }
        return {};
    }

    /// Pumps the message loop until the memory's reads are taken.
    static void WaitForLoads(const MultiSampleMemory& memory)
    {
        const juce::uint32 end = juce::Time::getMillisecondCounter() + 10000;
        while (memory.GetPendingLoads() > 0 && juce::Time::getMillisecondCounter() < end)
            DeclarativeUI::Testing::PumpMessages(5);
        ASSERT_EQ(memory.GetPendingLoads(), 0) << "the reads end";
    }

    static constexpr const char* kTwoSlots =
        R"(<multi_sample_memory title="Mem" memory-index="3" max-duration="1000">)"
        R"(<multiple_params param="1" title="sample-path-1"/><multiple_params param="2" title="sample-path-2"/>)"
        R"(</multi_sample_memory>)";

    fs::path mSamples = mResources / "samples";
    FolderSamples mManager{mSamples.string()};
    PathModel mPaths;
    std::vector<std::pair<int, int>> mEmitted;
};

TEST_F(SampleMemoryTest, CreationErrorsNameTheirCause)
{
    const struct
    {
        const char* element;
        const char* message;
    } cases[] = {
        {R"(<multi_sample_memory memory-index="1"><multiple_params param="1" title="sample-path-1"/></multi_sample_memory>)",
         "Attribute (title) required"},
        {R"(<multi_sample_memory title="M" memory-index="1"><multiple_params param="1" title="sample-path-2"/></multi_sample_memory>)",
         "MultiSampleMemory : multi_sample_memory must declare at least one sample with a multiple_params "
         "titled "
         "sample-path-N."},
        {R"(<swappable_sample_memory title="M" memory-index="1"></swappable_sample_memory>)",
         "SwappableSampleMemory : swappable_sample_memory must declare at least one sample"},
        {R"(<swappable_sample_memory title="M" memory-index="1"><multiple_params param="1" title="sample-path-1"/></swappable_sample_memory>)",
         "SwappableSampleMemory : swappable_sample_memory must declare one selected slot param titled "
         "selected-slot"},
        {R"(<multi_sample_memory title="M" memory-index="1"><multiple_params param="50" title="sample-path-1"/></multi_sample_memory>)",
         "MultiSampleMemory : sample path parameters should all be data."},
    };
    for (const auto& c : cases)
        EXPECT_NE(BuildSharedError(c.element).find(c.message), std::string::npos)
            << c.element << "\n"
            << BuildSharedError(c.element);
}

TEST_F(SampleMemoryTest, TheBuilderFindsAMemoryByItsIndex)
{
    MultiSampleMemory& memory = Memory(kTwoSlots);
    EXPECT_EQ(memory.GetSlotCount(), 2u);
    EXPECT_EQ(memory.GetMaxDurationMs(), 1000u);
    const struct
    {
        const char* element;
        bool found;
    } viewers[] = {{R"(<sampleviewer memory-index="3"/>)", true},
                   {R"(<sampleviewer memory-index="1+2"/>)", true},
                   {R"(<sampleviewer memory-index="4"/>)", false},
                   {R"(<sampleviewer/>)", false}};
    for (const auto& v : viewers)
        EXPECT_EQ(mBuilder.FindSampleMemory(Parse(v.element)), v.found ? &memory : nullptr) << v.element;
    // A rebuilt "sharedcomponents" drops the memory and its named object.
    mBuilder.BuildSharedComponentsNode(nullptr);
    EXPECT_EQ(mBuilder.FindSampleMemory(Parse(R"(<sampleviewer memory-index="3"/>)")), nullptr);
}

TEST_F(SampleMemoryTest, APathLoadsItsSlotUpToTheMaximumDurationAndTellsItsListeners)
{
    MultiSampleMemory& memory = Memory(kTwoSlots);
    RecordingListener all;
    RecordingListener second;
    memory.AddSlotListener(all, MultiSampleMemory::kEverySlot);
    memory.AddSlotListener(second, 1);
    // Three seconds at 48 kHz, one second kept.
    mPaths.SetPath(1, Wav("long.wav", 3 * 48000, 48000, 2));
    mPaths.SetPath(2, Wav("mono.wav", 4800, 48000, 1));
    WaitForLoads(memory);
    ASSERT_FALSE(memory.IsSlotEmpty(0));
    const SampleSlotData& stereo = *memory.GetSample(0);
    EXPECT_EQ(stereo.mChannels, 2);
    EXPECT_EQ(stereo.mFrames, 48000u);
    EXPECT_EQ(stereo.mFirst.size(), 48000u);
    EXPECT_EQ(stereo.mSecond.size(), 48000u);
    EXPECT_NEAR(stereo.mFirst[500], 500.0f / 32768.0f, 1e-4f) << "de-interleaved";
    EXPECT_NEAR(stereo.mSecond[500], 1000.0f / 32768.0f, 1e-4f);
    EXPECT_EQ(memory.GetSample(1)->mChannels, 1);
    EXPECT_TRUE(memory.GetSample(1)->mSecond.empty());
    EXPECT_EQ(memory.GetSample(2), nullptr);
    EXPECT_FALSE(memory.IsSlotEmpty(2)) << "outside the slots";
    EXPECT_EQ(all.mChanged, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(second.mChanged, (std::vector<std::size_t>{1}));
    EXPECT_EQ(mEmitted, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));

    // Emptying a loaded path clears it; emptying an empty one only signals.
    mEmitted.clear();
    mPaths.SetPath(1, "");
    mPaths.SetPath(1, "");
    EXPECT_TRUE(memory.IsSlotEmpty(0));
    EXPECT_EQ(memory.GetSamplePath(0), "");
    EXPECT_EQ(all.mChanged, (std::vector<std::size_t>{0, 1, 0}));
    EXPECT_EQ(mEmitted, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
}

TEST_F(SampleMemoryTest, AFailedLoadKeepsTheSlotAndSaysWhy)
{
    MultiSampleMemory& memory = Memory(kTwoSlots);
    const std::string good = Wav("good.wav", 4800, 48000, 1);
    mPaths.SetPath(1, good);
    WaitForLoads(memory);
    const fs::path outside = mResources / "elsewhere";
    fs::create_directories(outside);
    fs::create_symlink(Wav("secret.wav", 4800, 48000, 1, outside), mSamples / "link.wav");
    const struct
    {
        std::string path;
        std::string error;
    } cases[] = {
        {Wav("short.wav", 40, 48000, 1), Wav("short.wav", 40, 48000, 1) + " length is less than 1ms."},
        {Wav("quad.wav", 4800, 48000, 4), Wav("quad.wav", 4800, 48000, 4) + " length is less than 1ms."},
        {(mSamples / "missing.wav").string(), "An error occured when trying to load the sample " +
                                                  (mSamples / "missing.wav").string() +
                                                  ". The file may be missing or is not a valid audio file."},
        // Named by a preset: only the sample folders are read, whatever the path says.
        {(outside / "secret.wav").string(), "An error occured when trying to load the sample "},
        {(mSamples / ".." / "elsewhere" / "secret.wav").string(), "The file may be missing"},
        {(mSamples / "link.wav").string(), "The file may be missing"},
        {mSamples.string(), "The file may be missing"},
    };
    for (const auto& c : cases)
    {
        mEmitted.clear();
        mPaths.SetPath(1, c.path);
        WaitForLoads(memory);
        EXPECT_NE(memory.GetLastError().find(c.error), std::string::npos) << c.path << "\n"
                                                                          << memory.GetLastError();
        EXPECT_EQ(memory.GetSample(0)->mFrames, 4800u) << "the slot keeps its data: " << c.path;
        EXPECT_EQ(mEmitted, (std::vector<std::pair<int, int>>{{0, 1}})) << c.path;
    }
}

TEST_F(SampleMemoryTest, ALaterPathWinsOverAReadStillInFlight)
{
    MultiSampleMemory& memory = Memory(kTwoSlots);
    RecordingListener listener;
    memory.AddSlotListener(listener, 0);
    mPaths.SetPath(1, Wav("first.wav", 48000, 48000, 2));
    mPaths.SetPath(1, Wav("second.wav", 480, 48000, 1));
    WaitForLoads(memory);
    EXPECT_EQ(memory.GetSample(0)->mFrames, 480u);
    EXPECT_EQ(listener.mChanged, (std::vector<std::size_t>{0}));
    EXPECT_EQ(mEmitted, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(SampleMemoryTest, ASwappableMemoryLoadsOnlyItsSelectedSlot)
{
    auto& memory = dynamic_cast<SwappableSampleMemory&>(Memory(
        R"(<swappable_sample_memory title="Swap" memory-index="5">)"
        R"(<multiple_params param="1" title="sample-path-1"/><multiple_params param="2" title="sample-path-2"/>)"
        R"(<multiple_params param="50" title="selected-slot"/></swappable_sample_memory>)"));
    RecordingListener listener;
    memory.AddSlotListener(listener, MultiSampleMemory::kEverySlot);
    mPaths.SetPath(2, Wav("b.wav", 960, 48000, 1));
    WaitForLoads(memory);
    EXPECT_EQ(memory.GetSamplePath(1), (mSamples / "b.wav").string()) << "remembered";
    EXPECT_TRUE(memory.IsSlotEmpty(1)) << "not loaded while not current";
    EXPECT_EQ(mEmitted, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_TRUE(listener.mChanged.empty());

    mPaths.SetPath(1, Wav("a.wav", 480, 48000, 1));
    WaitForLoads(memory);
    EXPECT_EQ(memory.GetSample(0)->mFrames, 480u);
    mEmitted.clear();
    mPaths.Select(1);
    WaitForLoads(memory);
    EXPECT_EQ(memory.GetCurrentSlot(), 1u);
    EXPECT_EQ(memory.GetSample(0), nullptr);
    EXPECT_TRUE(memory.IsSlotEmpty(0));
    ASSERT_NE(memory.GetSample(1), nullptr);
    EXPECT_EQ(memory.GetSample(1)->mFrames, 960u);
    EXPECT_EQ(listener.mChanged, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(mEmitted.empty()) << "no signal for a selection";
    mPaths.Select(1);
    mPaths.Select(7); // past the slots
    WaitForLoads(memory);
    EXPECT_EQ(memory.GetCurrentSlot(), 1u);
    EXPECT_EQ(listener.mChanged.size(), 2u);
}

TEST_F(SampleMemoryTest, ListenersHearOfTheMemoryGoingAndLeaveOnTheirOwn)
{
    auto early = std::make_unique<RecordingListener>();
    RecordingListener all;
    {
        MultiSampleMemory& memory = Memory(kTwoSlots);
        memory.AddSlotListener(*early, 0);
        memory.AddSlotListener(all, MultiSampleMemory::kEverySlot);
        early.reset(); // leaves the memory
        mPaths.SetPath(1, Wav("a.wav", 480, 48000, 1));
        WaitForLoads(memory);
        EXPECT_EQ(all.mChanged, (std::vector<std::size_t>{0}));
    }
    mBuilder.BuildSharedComponentsNode(nullptr);
    EXPECT_EQ(all.mDestroyed, 2) << "once per slot";
    EXPECT_EQ(all.mMemory, nullptr);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
