#include "EngineHostFixture.h"
#include "FakeEngine.h"
#include "LogCapture.h"

#include "wrapperlib/src/QuenmarProcessor/MultiPlugInHandler.h"
#include "wrapperlib/src/HostLog/ThreadRole.h"
#include "wrapperlib/src/QuenmarProcessor/PlugInsManager.h"
#include "wrapperlib/src/QuenmarProcessor/PrePlugInHandler.h"

#include "ThreadName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace Quenmar;
using namespace Quenmar::Testing;
using namespace Quenmar::WrapperLib;

namespace
{
struct ManagerFixture
{
    explicit ManagerFixture(const std::vector<std::string>& libraries, bool load = true)
    {
        DescribeProcessors(libraries);
        mManager.SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
        mInit = mManager.Init(&mOwner, nullptr);
        if (load)
            mLoaded = mManager.LoadPlugInsFactories();
    }
    FakeOwner mOwner;
    PlugInsManager mManager;
    bool mInit = false;
    bool mLoaded = false;
};

FakeEngine* EngineOf(const SlotEntry& entry)
{
    return entry.mHandler ? static_cast<FakeEngine*>(entry.mHandler->GetProcessor()) : nullptr;
}
} // namespace

TEST(PlugInsManager, LoadingErrorsAreLoggedAndLeaveNoFactory)
{
    EngineHostLogCapture capture;
    struct Case
    {
        std::string library;
        std::string message;
    };
    for (const Case& c : {Case{"missing_engine", "unable to find lib: engines/missing_engine.so"},
                          Case{"fake_engine_nofactory", "Factory Create Error : "},
                          Case{"fake_engine_dupnames", "Duplicate param name: Param1, idx: 2, paramId:2"}})
    {
        SCOPED_TRACE(c.library);
        capture.Clear();
        ManagerFixture fixture({c.library});
        EXPECT_TRUE(fixture.mInit);
        EXPECT_FALSE(fixture.mLoaded);
        EXPECT_TRUE(capture.Contains(c.message)) << capture.All();
        EXPECT_EQ(fixture.mManager.GetCurrentHandler(0), nullptr);
    }
    EXPECT_TRUE(capture.Contains("could not init the engine FakeEngine"));

    DynamicLibrary library;
    EXPECT_TRUE(PlugInHandler::LoadLibrary(library, "/nonexistent/engine.so").IsEmpty());
    EXPECT_TRUE(capture.Contains("Library not found - Path = /nonexistent/engine.so"));
}

TEST(PlugInsManager, LibraryNamesMayNotLeaveTheSearchedFolders)
{
    EngineHostLogCapture capture;
    for (const std::string& path :
         {std::string("..\\engines\\fake_engine_v9.dll"), std::string("/tmp/fake_engine_v9.so"),
          std::string("engines\\..\\..\\fake_engine_v9.dll")})
    {
        auto& processors = ProcessorDescriptors::GetInstance();
        processors.Clear();
        processors.AddDescriptor(path, "Processor0", true);
        FakeOwner owner;
        PlugInsManager manager;
        manager.SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
        ASSERT_TRUE(manager.Init(&owner, nullptr));
        EXPECT_FALSE(manager.LoadPlugInsFactories()) << path;
        EXPECT_EQ(manager.GetCurrentHandler(0), nullptr);
    }
    EXPECT_EQ(capture.Count("refused engine library path"), 3u);
    // A name that starts with "./" is looked up again without it.
    auto& processors = ProcessorDescriptors::GetInstance();
    processors.Clear();
    processors.AddDescriptor("./engines\\fake_engine_v9.dll", "Processor0", true);
    FakeOwner owner;
    PlugInsManager manager;
    manager.SetLibrarySearchFolders({FAKE_ENGINE_FOLDER});
    ASSERT_TRUE(manager.Init(&owner, nullptr));
    EXPECT_TRUE(manager.LoadPlugInsFactories());
}

TEST(PlugInsManager, SlotCountFollowsTheProcessorCount)
{
    EXPECT_EQ(ManagerFixture({"fake_engine_v9"}).mManager.GetSlotCount(), 1u);
    EXPECT_EQ(ManagerFixture({"fake_engine_v9", "fake_engine_v6"}).mManager.GetSlotCount(), 3u);
    EXPECT_EQ(ManagerFixture({}).mManager.GetSlotCount(), 3u);
}

TEST(PlugInsManager, PreProcessorLibrariesShareOnePreHandler)
{
    ManagerFixture fixture({"fake_engine_pre"});
    ASSERT_TRUE(fixture.mLoaded);
    auto* first = dynamic_cast<MultiPlugInHandler*>(fixture.mManager.GetCurrentHandler(0));
    ASSERT_NE(first, nullptr);
    PrePlugInHandler* pre = fixture.mManager.GetPreProcessorHandler();
    ASSERT_NE(pre, nullptr);
    EXPECT_TRUE(first->IsPreProcessorActive());
    EXPECT_EQ(first->GetPreHandler(), pre);
    EXPECT_EQ(pre->GetIdOffset(), 8u);
    EXPECT_EQ(pre->GetPresetLoadingParamId(), 13u);

    SlotEntry other;
    ASSERT_TRUE(fixture.mManager.CreateProcessorInSlot(other, 0, kTestInstrument, false));
    auto* second = dynamic_cast<MultiPlugInHandler*>(other.mHandler.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPreHandler(), pre);
    EXPECT_FALSE(second->IsPreProcessorActive());
    EXPECT_TRUE(second->IsPreProcessorParam(11));
    EXPECT_FALSE(second->IsPreProcessorParam(7));

    // Values for the pre-processor wait while another instance drives it...
    auto* preEngine = static_cast<FakeEngine*>(pre->GetProcessor());
    preEngine->mConfig.mRecord = true;
    preEngine->mSets.clear();
    second->SendParameterPacket(ParameterPacket{11, 0, 0.2f});
    second->SendParameterPacket(ParameterPacket{11, 0, 0.7f});
    const char bytes[] = "xyz";
    {
        // ...data too, kept as a copy: the caller's block is gone before the take-over.
        std::vector<char> block(bytes, bytes + 3);
        uint32_t size = 3;
        EXPECT_TRUE(second->SetParameterData(12, block.data(), size));
        std::fill(block.begin(), block.end(), 'Q');
    }
    EXPECT_TRUE(preEngine->mSets.empty());
    // ...and are replayed on take-over, framed by "PresetLoading".
    first->SetPreProcessorActive(false);
    second->SetPreProcessorActive(true);
    ASSERT_EQ(preEngine->mSets.size(), 3u);
    EXPECT_EQ(preEngine->mSets[0].mId, 5);
    EXPECT_FLOAT_EQ(preEngine->mSets[0].mValue, 1.0f);
    EXPECT_EQ(preEngine->mSets[1].mId, 3);
    EXPECT_FLOAT_EQ(preEngine->mSets[1].mValue, 0.7f);
    EXPECT_EQ(preEngine->mSets[2].mId, 5);
    EXPECT_FLOAT_EQ(preEngine->mSets[2].mValue, 0.0f);
    ASSERT_EQ(preEngine->mDataSets.size(), 1u);
    EXPECT_EQ(std::string(preEngine->mDataSets[0].second.begin(), preEngine->mDataSets[0].second.end()),
              "xyz");

    // A transition parameter reaches the pre-processor at once and drops its pending value.
    first->AddTransitionParam(10);
    first->SendParameterPacket(ParameterPacket{10, 0, 0.3f});
    EXPECT_FALSE(first->HasPendingValue(10));
    EXPECT_EQ(preEngine->mSets.back().mId, 2);
    EXPECT_FALSE(first->Terminate());
}

TEST(PlugInsManager, PuttingInstancesInSlots)
{
    ManagerFixture fixture({"fake_engine_v9", "fake_engine_v6"});
    ASSERT_TRUE(fixture.mLoaded);
    PlugInsManager& manager = fixture.mManager;
    SlotEntry& slot1 = manager.GetCurrent(1);
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(slot1, 1, 7));
    PlugInHandler* created = slot1.mHandler.get();
    ASSERT_NE(created, nullptr);
    // The same processor again only sets the slot up again.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(slot1, 1, 7));
    EXPECT_EQ(slot1.mHandler.get(), created);
    // Processor -1 empties the slot; with no engine cache the instance goes to the collector.
    EXPECT_TRUE(manager.PutProcessorInstanceInSlot(slot1, -1, 0));
    EXPECT_TRUE(slot1.IsEmpty());
    EXPECT_EQ(slot1.mProcessorId, -1);
    EXPECT_EQ(manager.GetPluginGC().GetCacheSize(), 0u);
    // Main-processor instances are always cached.
    SlotEntry main;
    ASSERT_TRUE(manager.CreateProcessorInSlot(main, 0, kTestInstrument, false));
    EXPECT_TRUE(manager.AddToCacheOrDestroy(main));
    EXPECT_EQ(manager.GetPluginGC().CountCached(0), 1u);
    SlotEntry taken;
    EXPECT_TRUE(manager.GetPluginGC().TakeFromCache(0, taken));
    EXPECT_FALSE(taken.IsEmpty());
    EXPECT_EQ(EngineOf(taken)->mExitCache, 1);
    EXPECT_FALSE(manager.GetPluginGC().TakeFromCache(0, taken));
}

TEST(PlugInsManager, EngineCacheIsFilledOnAPoolAndFailedEnginesAreNotKept)
{
    {
        ManagerFixture fixture({"fake_engine_v9", "fake_engine_v6"});
        PlugInsManager& manager = fixture.mManager;
        manager.SetMaxEngines(6);
        manager.SetCacheSettings({{0, CacheSetting{2, 3}}, {1, CacheSetting{5, 2}}});
        manager.InitEngineCache();
        // Processor 0: slot 0 holds one, one more cached; processor 1: minimum lowered to its maximum.
        EXPECT_EQ(manager.GetPluginGC().CountCached(0), 1u);
        EXPECT_EQ(manager.GetPluginGC().CountCached(1), 2u);
        EXPECT_EQ(manager.CountInstances(), 4u);
        for (const auto* element : manager.GetPluginGC().GetCacheOrder())
            EXPECT_EQ(EngineOf(element->second)->mEnterCache, 1);
        // Nothing above its processor's minimum: nothing to evict.
        EXPECT_FALSE(manager.EvictOneFromCache());
        manager.SetCacheSettings({{0, CacheSetting{0, 3}}, {1, CacheSetting{0, 2}}});
        EXPECT_TRUE(manager.EvictOneFromCache());
        EXPECT_EQ(manager.CountInstances(), 3u);
    }
    {
        EngineHostLogCapture capture;
        ManagerFixture fixture({"fake_engine_v9", "fake_engine_dupnames"});
        PlugInsManager& manager = fixture.mManager;
        manager.SetMaxEngines(8);
        manager.SetCacheSettings({{1, CacheSetting{3, 4}}});
        manager.InitEngineCache();
        EXPECT_EQ(manager.GetPluginGC().CountCached(1), 0u);
        EXPECT_EQ(capture.Count("Failed to create processor for Processor1"), 3u) << capture.All();
    }
}

TEST(PlugInsManager, CollectorThreadIsNamedAndDrainsAtDestruction)
{
    const int before = FakeEngine::sLiveCount.load();
    FakeEngineConfig config;
    FakeEngineFactory factory(config);
    std::string threadName;
    std::atomic<bool> named{false};
    {
        auto collector = std::make_unique<PluginGC>();
        // The worker names itself: ask it through a disposal whose handler records its thread's name.
        struct NamingHandler : PlugInHandler
        {
            NamingHandler(FakeEngineFactory& f, std::string* name, std::atomic<bool>* done)
                : PlugInHandler("n", 5, &f, nullptr), mName(name), mDone(done)
            {
            }
            ~NamingHandler() override
            {
                *mName = Platform::GetCurrentThreadName();
                mDone->store(true);
            }
            std::string* mName;
            std::atomic<bool>* mDone;
        };
        SlotEntry entry;
        entry.mHandler = std::make_unique<NamingHandler>(factory, &threadName, &named);
        collector->Dispose(entry);
        EXPECT_TRUE(entry.IsEmpty());
        for (int i = 0; i < 400 && !named.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(named.load());
        EXPECT_EQ(threadName, "PluginGC");

        SlotEntry empty;
        collector->Dispose(empty);
        for (int i = 0; i < 5; ++i)
        {
            SlotEntry entry;
            entry.mHandler = std::make_unique<PlugInHandler>("x", 5, &factory, nullptr);
            collector->Dispose(entry);
        }
        SlotEntry cached;
        cached.mHandler = std::make_unique<PlugInHandler>("c", 5, &factory, nullptr);
        collector->Insert(0, cached);
        EXPECT_GT(FakeEngine::sLiveCount.load(), before);
    }
    // Everything disposed of or cached is gone once the collector is.
    EXPECT_EQ(FakeEngine::sLiveCount.load(), before);
}

TEST(PlugInsManager, SlotLockBetweenTheAudioThreadAndOthers)
{
    ManagerFixture fixture({"fake_engine_v9"});
    PlugInsManager& manager = fixture.mManager;
    std::atomic<bool> stop{false};
    std::atomic<int> audioBlocks{0};
    std::atomic<int> blocksWhileHeld{0};
    std::atomic<bool> otherHolds{false};
    // A simulated audio thread: one try per block, never waits, releases only its own hold.
    std::thread audio(
        [&]
        {
            const ScopedThreadRole audioRole(ThreadRole::kAudio);
            while (!stop.load())
            {
                if (manager.TryLockForAudio(0, false))
                {
                    if (otherHolds.load())
                        blocksWhileHeld.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    manager.UnlockForAudio(0, false);
                    audioBlocks.fetch_add(1);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(manager.LockSlot(true, 0), 0);
        otherHolds.store(true);
        EXPECT_EQ(manager.CurrentLock(0).load(), 2);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        otherHolds.store(false);
        EXPECT_EQ(manager.LockSlot(false, 0), 2);
    }
    while (audioBlocks.load() < 5)
        std::this_thread::yield();
    stop.store(true);
    audio.join();
    EXPECT_EQ(blocksWhileHeld.load(), 0);

    // Only the holder unlocks: the audio thread's hold survives another thread's unlock.
    manager.CurrentLock(0).store(1);
    EXPECT_EQ(manager.LockSlot(false, 0), 1);
    EXPECT_EQ(manager.CurrentLock(0).load(), 1);
    manager.CurrentLock(0).store(0);

    // And the audio thread's release leaves another thread's hold; a waiting
    // thread or a slot out of range keeps the audio thread out.
    for (bool second : {false, true})
    {
        std::atomic<int32_t>& word = second ? manager.SecondLock(0) : manager.CurrentLock(0);
        std::atomic<uint8_t>& waiting = second ? manager.SecondWaiting(0) : manager.CurrentWaiting(0);
        const ScopedThreadRole audioRole(ThreadRole::kAudio);
        word.store(2);
        EXPECT_FALSE(manager.TryLockForAudio(0, second));
        manager.UnlockForAudio(0, second);
        EXPECT_EQ(word.load(), 2);
        word.store(0);
        waiting.store(1);
        EXPECT_FALSE(manager.TryLockForAudio(0, second));
        waiting.store(0);
        EXPECT_TRUE(manager.TryLockForAudio(0, second));
        EXPECT_EQ(word.load(), 1);
        manager.UnlockForAudio(0, second);
        EXPECT_EQ(word.load(), 0);
    }
    {
        const ScopedThreadRole audioRole(ThreadRole::kAudio);
        EXPECT_FALSE(manager.TryLockForAudio(manager.GetSlotCount(), false));
    }

    // The second instance's word is locked and unlocked by other threads the same way.
    EXPECT_EQ(manager.LockSlot(true, 0, true), 0);
    EXPECT_EQ(manager.SecondLock(0).load(), 2);
    EXPECT_EQ(manager.CurrentLock(0).load(), 0);
    EXPECT_EQ(manager.LockSlot(false, 0, true), 2);
    EXPECT_EQ(manager.SecondLock(0).load(), 0);
}

TEST(PlugInsManager, EngineOutputListsIncludeEngineIdZeroAndReachTheFrontEnd)
{
    ManagerFixture fixture({"fake_engine_v9"});
    PlugInsManager& manager = fixture.mManager;
    ASSERT_TRUE(manager.SetUpSlotInstance(manager.GetCurrent(0), false, EngineSlotData{kTestInstrument, 0}));
    const auto& lists = manager.GetFrontOutputLists(0);
    ASSERT_EQ(lists.mLists[0].size(), 2u);
    EXPECT_EQ(lists.mLists[0][0].mEngineId, 0u);
    EXPECT_EQ(lists.mLists[0][1].mEngineId, 2u);
    // The engine changes parameter 0 by itself; a poll and a drain bring the value to the front end.
    manager.GetCurrentHandler(0)->GetProcessor()->SetParameter(0, 0.125f);
    {
        const ScopedThreadRole audioRole(ThreadRole::kAudio);
        EXPECT_TRUE(manager.ReadEngineOutputs(0));
    }
    std::vector<std::pair<ParamId, float>> applied;
    manager.DrainOutputs([&](const OutputParamElement& element)
                         { applied.emplace_back(element.mId, element.mValue); });
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].first, 0u);
    EXPECT_FLOAT_EQ(applied[0].second, 0.125f);
    // Nothing new polled: nothing delivered.
    applied.clear();
    manager.DrainOutputs([&](const OutputParamElement& element)
                         { applied.emplace_back(element.mId, element.mValue); });
    EXPECT_TRUE(applied.empty());
}

TEST(PlugInsManager, OnlyTheBuiltInsAheadOfTheHelperBlockMayStayUnbound)
{
    // An instrument whose own first parameter answers a MIDI controller (it
    // carries the helper flag), then a parameter the engine does not know,
    // then the 94 built-ins ahead of the recorded helper block, one of which
    // the engine does not know either.
    constexpr uint32_t kInstrument = 77;
    constexpr uint32_t kFirstHelper = 2 + 94;
    InstrumentParamDesc& desc = InstrumentParamDescArray::GetInstance().AddInstrument(kInstrument);
    if (desc.GetVstParamDescriptors().empty())
    {
        auto add = [&desc](const std::string& name, const std::string& engineName, uint32_t index)
        {
            ParamDescriptor d;
            d.mName = name;
            d.mProcessorIndex = 0;
            d.mProcessorParamName = engineName;
            if (engineName.empty())
                d.mTransmission = Transmission::NotTransmitted;
            if (index == 0)
                d.mVstFlags = VstFlags::kMidiCCHelper;
            desc.AddDescriptor(d, index);
        };
        add("Expression", "", 0);
        add("Ghost", "NoSuchParam", 1);
        add("BuiltInGhost", "NoSuchBuiltIn", 2);
        for (uint32_t i = 3; i < kFirstHelper; ++i)
            add("BuiltIn" + std::to_string(i), "", i);
        desc.SetFirstMIDICCHelperVstIndex(kFirstHelper);
    }

    EngineHostLogCapture capture;
    ManagerFixture fixture({"fake_engine_v9"});
    ASSERT_TRUE(fixture.mLoaded);
    SlotEntry entry;
    ASSERT_TRUE(fixture.mManager.CreateProcessorInSlot(entry, 0, kInstrument, false));
    EXPECT_FALSE(fixture.mManager.BindSlotParameters(entry, EngineSlotData{kInstrument, 0}));
    EXPECT_TRUE(capture.Contains("param `NoSuchParam` not found in the engine")) << capture.All();
    EXPECT_FALSE(capture.Contains("NoSuchBuiltIn")) << capture.All();
    EXPECT_EQ(desc.GetDescriptor(1).mTransmission, Transmission::Processor);
    EXPECT_EQ(desc.GetDescriptor(2).mTransmission, Transmission::NotTransmitted);
    fixture.mManager.AddToCacheOrDestroy(entry);
}
