#include "HeldMessageThread.h"
#include "PresetTestSupport.h"

#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetDatabase.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/PresetLoader.h"
#include "Preset/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace
{
using namespace PresetTest;

constexpr std::int32_t kHost = 60;
constexpr std::int32_t kOtherInstrument = 7;

/// Writes values nowhere; remembers what it was asked to apply.
class RecordingWrapper : public IPresetParamWrapper
{
public:
    explicit RecordingWrapper(IPresetManager* manager) : IPresetParamWrapper(manager) {}
    bool ApplyPresetData(PresetData& preset, unsigned part, int kind) override
    {
        mApplied.push_back(preset.mId.mName + "/" + std::to_string(part) + "/" + std::to_string(kind));
        return true;
    }
    void BeginStateRestore() override { mScopes.push_back("state"); }
    void BeginPresetLoad() override { mScopes.push_back("preset"); }
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData&, ParamId, int) override {}
    std::string GetParamTitle(ParamId) override { return {}; }
    std::string GetParamKey(ParamId) override { return {}; }
    int GetParamChildIndex(ParamId) override { return 0; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {}; }

    std::vector<std::string> mApplied;
    std::vector<std::string> mScopes;
};

/// The browser's database side as the loader reaches it.
class RecordingDatabase : public IPresetDatabase
{
public:
    void AddPresetToDatabase(const PresetDataId&, const std::string&, std::uint64_t, bool) override {}
    bool PresetExists(const PresetDataId&, bool) override { return false; }
    std::string GetPresetPath(const PresetDataId&, bool) override { return {}; }
    bool PresetNameExists(const std::string&) override { return false; }
    bool BankExists(const std::string&) override { return false; }
    void UpdateSmartFilledControllers(bool) override {}
    void RefreshPresetList(bool, bool) override {}
    std::string GetDatabasePath() const override { return {}; }
    void UpdateTimeLastOpen(const std::string& path) override { mOpened.push_back(path); }
    void OnPresetLoaded(bool part) override { mLoaded.push_back(part); }

    std::vector<std::string> mOpened;
    std::vector<bool> mLoaded;
};

/// Hears the part changes the loader announces.
class PartListener : public IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override {}
    void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override
    {
        mChanges.push_back(id.mName + "/" + std::to_string(part) + "/" + std::to_string(child));
    }
    std::vector<std::string> mChanges;
};

class PresetLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto wrapper = std::make_unique<RecordingWrapper>(&mManager);
        mWrapper = wrapper.get();
        mManager.SetPresetParamWrapper(std::move(wrapper));
        mManager.SetPresetDatabase(&mDatabase);
        mManager.AddListener(&mListener);
    }
    void TearDown() override { mManager.RemoveListener(&mListener); }

    std::string Write(const std::string& file, PresetData preset)
    {
        const boost::filesystem::path path = mFolder.Path() / file;
        EXPECT_TRUE(PresetData::WritePresetFile(path, preset));
        return path.string();
    }
    std::string WriteSingle(const std::string& name, std::int32_t instrument = kProductInstrumentId)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mPack = "Pack";
        preset.mId.mInstrumentId = instrument;
        return Write(name, preset);
    }
    static PresetLoadRequest Request(const std::string& path, unsigned part = 0)
    {
        PresetLoadRequest request;
        request.mPath = path;
        request.mPart = part;
        request.mHostInstrumentId = kProductInstrumentId;
        request.mReadFlags = 0;
        return request;
    }
    /// A current host preset with two parts.
    void MakeCurrentHostPreset(const std::string& name)
    {
        PresetData host;
        host.mId.mName = name;
        host.mId.mPack = "Live";
        host.mId.mInstrumentId = kHost;
        host.mId.mMode = PresetDataId::eMode_Multi;
        for (const char* part : {"Left", "Right"})
        {
            PresetDataId child;
            child.mName = part;
            child.mPack = "Pack";
            child.mInstrumentId = kProductInstrumentId;
            host.mChildren.push_back(child);
        }
        host.mChildGroups.resize(2);
        mManager.SetCurrentPreset(host, "", 0);
    }

    TempFolder mFolder;
    PresetManager mManager;
    RecordingWrapper* mWrapper = nullptr;
    RecordingDatabase mDatabase;
    PartListener mListener;
};

TEST_F(PresetLoaderTest, StageOneRefusesWhatCannotBeLoaded)
{
    PresetData newer;
    newer.mId.mName = "From The Future";
    newer.mId.mPack = "Pack";
    newer.mId.mInstrumentId = kProductInstrumentId;
    newer.mId.mInstrumentVersion = "9.0.0";
    const std::string newerPath = Write("future", newer);
    const boost::filesystem::path folder = mFolder.Path() / "a folder";
    boost::filesystem::create_directories(folder);
    const std::string missing = (mFolder.Path() / "gone \"quoted\" & co").string();

    const struct
    {
        std::string mPath;
        int mCode;
        std::string mMessage;
        bool mEmptied;
    } cases[] = {
        {missing, PresetLoader::eInitFileMissing, "Error preset file does not exist at path: " + missing,
         false},
        {folder.string(), PresetLoader::eInitRefused, "Error could not read preset file", true},
        {newerPath, PresetLoader::eInitRefused, "Error instrument preset version mismatch: 9 > 3", true},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        PresetData read;
        read.mId.mName = "Left Over";
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(Request(c.mPath), read), c.mCode) << c.mPath;
        EXPECT_EQ(log.Count(c.mMessage), 1u) << c.mPath;
        if (c.mEmptied)
            EXPECT_TRUE(read.mId.mName.empty()) << c.mPath;
        else
            EXPECT_NE(read.mId.mName, "") << c.mPath;
        // A refused load is over: the manager converts again at once.
        EXPECT_FALSE(mManager.GetLoader().IsLoadInProgress()) << c.mPath;
        EXPECT_EQ(mManager.GetLoader().GetCurrentRequest().mPath, c.mPath);
    }
    EXPECT_TRUE(mDatabase.mOpened.empty()) << "a refused preset is not recorded as opened";
    EXPECT_TRUE(mListener.mChanges.empty());
}

TEST_F(PresetLoaderTest, NoInstrumentIsForbidden)
{
    // Presets of another instrument, whole or as the part of a host preset,
    // pass the forbidden-instrument test of the loading and of a state restore.
    PresetData host;
    host.mId.mName = "Two Others";
    host.mId.mPack = "Live";
    host.mId.mInstrumentId = kHost;
    host.mId.mMode = PresetDataId::eMode_Multi;
    host.mChildren.resize(2);
    for (PresetDataId& part : host.mChildren)
        part.mInstrumentId = kOtherInstrument;
    host.mChildGroups.resize(2);
    const std::string paths[] = {WriteSingle("Elsewhere", kOtherInstrument), Write("two others", host)};
    for (const std::string& path : paths)
    {
        LogCapture log;
        PresetData read;
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(Request(path), read), PresetLoader::eInitReady)
            << path;
        EXPECT_FALSE(mManager.GetLoader().IncludesForbiddenInstrument(read)) << path;
        EXPECT_EQ(log.Count("Error preset includes forbidden instrument: "), 0u) << path;
    }
}

TEST_F(PresetLoaderTest, AMissingPartEmptiesThatPartOfTheCurrentPreset)
{
    MakeCurrentHostPreset("");
    for (const std::string& path : {(mFolder.Path() / "gone").string(), std::string()})
    {
        mListener.mChanges.clear();
        PresetData read;
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(Request(path, 2), read), PresetLoader::eInitReady);
        EXPECT_EQ(read.mId.mName, "Tmp");
        EXPECT_EQ(read.mId.mMode, PresetDataId::eMode_Multi);
        EXPECT_EQ(read.GetInstrumentOfChild(1), kProductInstrumentId);
        EXPECT_EQ(read.GetInstrumentOfChild(2), 0) << "part 2 is emptied";
        EXPECT_EQ(mListener.mChanges, std::vector<std::string>{"/2/-1"});
        EXPECT_TRUE(mManager.GetLoader().IsLoadInProgress());
    }

    // A named preset keeps its name.
    MakeCurrentHostPreset("Duet");
    PresetData read;
    EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(Request("", 1), read), PresetLoader::eInitReady);
    EXPECT_EQ(read.mId.mName, "Duet");
    EXPECT_EQ(read.GetInstrumentOfChild(1), 0);
    EXPECT_EQ(read.GetInstrumentOfChild(2), kProductInstrumentId);
}

TEST_F(PresetLoaderTest, APartLoadOffTheMessageThreadAnnouncesItsOwnPart)
{
    MakeCurrentHostPreset("Duet");
    Testing::HeldMessageThread messageThread{Testing::HeldMessageThread::Owner::kItsMaker};
    mManager.SetMessageThread(&messageThread);
    const std::string single = WriteSingle("Warm Brass");
    PresetData read;
    int code = -1;
    // Stage 1 of a queued load, on a thread of its own as on the loader's.
    std::thread([&] { code = mManager.GetLoader().InitPresetToLoad(Request(single, 2), read); }).join();
    ASSERT_EQ(code, PresetLoader::eInitReady);
    EXPECT_TRUE(mListener.mChanges.empty()) << "posted to the message thread";

    // An edit of the other part is told before the load's announcement reaches the listeners.
    mManager.PartParameterChanged(42, 1, -1);
    messageThread.RunAll();
    EXPECT_EQ(mListener.mChanges, (std::vector<std::string>{"Left/1/-1", "Duet/2/-1"}));
    mManager.SetMessageThread(nullptr);
}

TEST_F(PresetLoaderTest, APresetIsAdaptedToWhereItIsLoaded)
{
    const std::string single = WriteSingle("Warm Brass");
    {
        // Into a part: it becomes that part of a host preset.
        PresetData read;
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(Request(single, 2), read), PresetLoader::eInitReady);
        EXPECT_EQ(read.GetInstrumentOfChild(2), kProductInstrumentId);
        EXPECT_EQ(read.mId.mMode, PresetDataId::eMode_Multi);
        EXPECT_EQ(mListener.mChanges.size(), 1u);
        EXPECT_TRUE(mDatabase.mOpened.empty()) << "only a whole preset is recorded as opened";
    }
    {
        // Whole into the host product: a single becomes its first part.
        PresetLoadRequest request = Request(single);
        request.mHostInstrumentId = kHost;
        PresetData read;
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(request, read), PresetLoader::eInitReady);
        EXPECT_EQ(read.GetInstrumentOfChild(1), kProductInstrumentId);
        EXPECT_EQ(read.mId.mMode, PresetDataId::eMode_Single);
    }
    {
        // Whole into this product: as it is. Each whole preset is recorded as opened.
        PresetLoadRequest request = Request(single);
        PresetData read;
        EXPECT_EQ(mManager.GetLoader().InitPresetToLoad(request, read), PresetLoader::eInitReady);
        EXPECT_EQ(read.mId.mInstrumentId, kProductInstrumentId);
        EXPECT_EQ(mDatabase.mOpened, (std::vector<std::string>{single, single}));
    }
}

TEST_F(PresetLoaderTest, AnUnfinishedLoadHoldsOffConversionsUntilItIsApplied)
{
    MakeCurrentHostPreset("Duet");
    PresetData read;
    ASSERT_EQ(mManager.GetLoader().InitPresetToLoad(Request(WriteSingle("Solo"), 1), read),
              PresetLoader::eInitReady);
    {
        LogCapture log;
        EXPECT_FALSE(mManager.ConvertCurrentPresetToSingle(2));
        EXPECT_EQ(log.Count("Cannot come back to single during a preset load"), 1u);
    }
    // A state restore ends it.
    mManager.CancelPendingLoad();
    EXPECT_FALSE(mManager.GetLoader().IsLoadInProgress());

    ASSERT_EQ(mManager.GetLoader().InitPresetToLoad(Request(WriteSingle("Solo"), 1), read),
              PresetLoader::eInitReady);
    EXPECT_THROW(mManager.GetLoader().FinishLoad(mManager.GetLoader().GetCurrentRequest(), read),
                 std::runtime_error)
        << "a synchronous load ends with the browser controller";
    EXPECT_FALSE(mManager.GetLoader().IsLoadInProgress()) << "the preset was applied";
    EXPECT_EQ(mWrapper->mApplied.back(), "Solo/1/0");
}

TEST_F(PresetLoaderTest, StageTwoHandsOnlyNamedPresetsToTheManager)
{
    const std::string single = WriteSingle("Solo");
    PresetData read;
    ASSERT_EQ(mManager.GetLoader().InitPresetToLoad(Request(single), read), PresetLoader::eInitReady);

    PresetData unnamed = read;
    unnamed.mId.mPack.clear();
    EXPECT_FALSE(mManager.GetLoader().FinishLoad(Request(single), unnamed));
    EXPECT_FALSE(mManager.GetLoader().FinishLoad(Request(""), read)) << "a whole preset needs its path";
    EXPECT_TRUE(mWrapper->mApplied.empty());
    EXPECT_EQ(mManager.GetLoader().GetLastLoadedPath(), "");

    // A queued load reports to its worker: no browser is needed on its way.
    PresetLoadRequest queued = Request(single);
    queued.mAsync = 1;
    ASSERT_TRUE(mManager.PreparePresetData(read, queued, true));
    EXPECT_TRUE(mManager.GetLoader().FinishLoad(queued, read));
    EXPECT_EQ(mManager.GetLoader().GetLastLoadedPath(), single);
    EXPECT_EQ(mWrapper->mApplied, std::vector<std::string>{"Solo/0/1"})
        << "written once, into the loading bank";
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Solo");
    EXPECT_TRUE(mDatabase.mLoaded.empty());
}

TEST(PresetLoaderStaticTest, LoadPresetSelectsItsScopeAndRefusesAnUnnamedPreset)
{
    PresetManager manager;
    RecordingWrapper wrapper(&manager);
    PresetData preset;
    preset.mId.mName = "Solo";
    preset.mId.mPack = "Pack";
    EXPECT_TRUE(PresetLoader::LoadPreset(preset, 0, wrapper, true, 1));
    EXPECT_EQ(wrapper.mScopes, std::vector<std::string>{"state"});
    EXPECT_EQ(wrapper.mApplied, std::vector<std::string>{"Solo/0/1"});
    preset.mId.mPack.clear();
    LogCapture log;
    EXPECT_FALSE(PresetLoader::LoadPreset(preset, 0, wrapper, false, 0));
    EXPECT_EQ(wrapper.mScopes.back(), "preset");
    EXPECT_EQ(wrapper.mApplied.size(), 1u);
    EXPECT_EQ(
        log.Count("can not load a preset that has no bank nor preset name : " + preset.mId.ToDebugString()),
        1u);
}

// The worker takes requests while the message thread reads the current one:
// every copy read is one whole request, never half of two.
TEST_F(PresetLoaderTest, ReadersSeeWholeRequestsWhileTheyAreTaken)
{
    const auto path = [this](int i)
    { return (mFolder.Path() / std::string(64, static_cast<char>('a' + i % 3))).string(); };
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader(
        [&]
        {
            while (!done.load())
            {
                const PresetLoadRequest seen = mManager.GetLoader().GetCurrentRequest();
                if (!seen.mPath.empty() && seen.mPath != path(static_cast<int>(seen.mPart)))
                    ++torn;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        PresetData read;
        PresetLoadRequest request = Request(path(i));
        request.mPart = static_cast<unsigned>(i % 3);
        mManager.GetLoader().InitPresetToLoad(request, read);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
