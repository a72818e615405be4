#include "PresetTestSupport.h"

#include "HeldMessageThread.h"
#include "Preset/IPresetManager.h"
#include "QuietPresetManager.h"
#include "Preset/PresetManager.h"
#include "Undo/IUndoSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using namespace PresetTest;

class RecordingListener : public IPresetManager::IListener
{
public:
    void PresetManagerChanged() override { mCalls.push_back("manager"); }
    void CurrentPresetChanged() override { mCalls.push_back("current"); }
    void PartPresetChanged(const PresetDataId&, unsigned part, int child) override
    {
        mCalls.push_back("part " + std::to_string(part) + " " + std::to_string(child));
        mThreads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> mCalls;
    std::vector<std::thread::id> mThreads;
};

using Testing::HeldMessageThread;

TEST(PresetNotifications, DeliveredAtOnceOnTheMessageThreadAndPostedOtherwise)
{
    Testing::QuietPresetManager manager;
    HeldMessageThread messageThread{HeldMessageThread::Owner::kItsMaker};
    manager.SetMessageThread(&messageThread);
    RecordingListener listener;
    manager.AddListener(&listener);
    manager.AddListener(&listener);

    manager.NotifyListeners(IPresetManager::ePresetManagerChanged);
    EXPECT_EQ(listener.mCalls, std::vector<std::string>{"manager"});

    // From a worker: posted, and its own part when delivered.
    std::thread worker([&manager] { manager.NotifyPresetEdited(1); });
    worker.join();
    EXPECT_EQ(listener.mCalls.size(), 1u);
    manager.NotifyPresetEdited(2); // a later change before the post is handled
    messageThread.RunAll();
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"manager", "part 2 -1", "part 1 -1"}));
    for (std::thread::id thread : listener.mThreads)
        EXPECT_EQ(thread, messageThread.mThread);
    EXPECT_TRUE(manager.IsCurrentPresetEdited());

    manager.RemoveListener(&listener);
    manager.NotifyListeners(IPresetManager::eCurrentPresetChanged);
    EXPECT_EQ(listener.mCalls.size(), 3u);
}

TEST(PresetNotifications, PostedNotificationsOfAManagerThatIsGoneDoNothing)
{
    HeldMessageThread messageThread{HeldMessageThread::Owner::kItsMaker};
    RecordingListener listener;
    {
        Testing::QuietPresetManager manager;
        manager.SetMessageThread(&messageThread);
        manager.AddListener(&listener);
        std::thread([&manager] { manager.NotifyListeners(IPresetManager::eCurrentPresetChanged); }).join();
    }
    messageThread.RunAll();
    EXPECT_TRUE(listener.mCalls.empty());
}

TEST(PresetNotifications, SetCurrentPresetReplacesOrMergesAPart)
{
    Testing::QuietPresetManager manager;
    RecordingListener listener;
    manager.AddListener(&listener);
    PresetData single;
    single.mId.mInstrumentId = 5;
    single.mId.mPack = "Pads";
    single.mId.mName = "Warm";
    single.mParams["Cutoff"] = 0.2f;
    manager.NotifyPresetEdited(0);
    manager.SetCurrentPreset(single, "/presets/Warm", 0);
    EXPECT_FALSE(manager.IsCurrentPresetEdited());
    EXPECT_EQ(manager.GetCurrentPresetPath().string(), "/presets/Warm");
    EXPECT_EQ(listener.mCalls.back(), "current");

    PresetData part = single;
    ASSERT_TRUE(part.ConvertPresetToCorvaneSlot(2, 1));
    manager.NotifyPresetEdited(0);
    manager.SetCurrentPreset(part, "/presets/Host", 2);
    const PresetData& current = manager.GetCurrentPreset();
    EXPECT_TRUE(manager.IsCurrentPresetEdited()); // a merged part keeps the mark
    EXPECT_EQ(current.mId.mInstrumentId, 60);
    EXPECT_EQ(current.mId.mInstrumentPart2, 5);
    EXPECT_FLOAT_EQ(current.mParams.at("_Slot2_Cutoff"), 0.2f);
    // The single that was current was wrapped into the same part first, then replaced.
    EXPECT_EQ(current.mParams.count("Cutoff"), 0u);
    EXPECT_EQ(current.mParams.size(), 1u);
}

} // namespace

namespace
{
class LoadingManager : public Testing::QuietPresetManager
{
public:
    void SetPresetLoading(bool loading, int part) override
    {
        mLoadingCalls.push_back(std::string(loading ? "on " : "off ") + std::to_string(part));
    }
    std::vector<std::string> mLoadingCalls;
};

TEST(PresetConversions, SingleAndMultiForms)
{
    const struct
    {
        std::int32_t mInstrument;
        std::size_t mChildren;
    } cases[] = {{13, 12}, {5, 0}, {60, 2}};
    for (const auto& c : cases)
    {
        Testing::QuietPresetManager manager;
        PresetData preset;
        preset.mId.mInstrumentId = c.mInstrument;
        preset.mId.mName = "Pad";
        manager.SetCurrentPreset(preset, "/p", 0);
        manager.ConvertCurrentEditedPresetFromSingleToMulti(false);
        EXPECT_EQ(manager.GetCurrentPreset().mChildren.size(), c.mChildren) << c.mInstrument;
        EXPECT_EQ(manager.GetCurrentPreset().mChildGroups.size(), c.mChildren) << c.mInstrument;
        EXPECT_EQ(manager.GetCurrentPreset().mId.mMode, 1) << c.mInstrument;
        if (c.mChildren > 0)
            EXPECT_EQ(manager.GetCurrentPreset().mChildren.back().mName, "Pad");
        manager.ConvertCurrentEditedPresetFromMultiToSingle();
        EXPECT_EQ(manager.GetCurrentPreset().mId.mMode, 0);
    }

    Testing::QuietPresetManager host;
    PresetData two;
    two.mId.mInstrumentId = 60;
    two.mId.mMode = 1;
    two.mChildren.resize(2);
    two.mChildren[0].mName = "Left";
    two.mChildren[1].mName = "Right";
    host.SetCurrentPreset(two, "/p", 0);
    host.ConvertCurrentPresetToSingle(2);
    EXPECT_EQ(host.GetCurrentPreset().mId.mName, "Left");
    EXPECT_EQ(host.GetCurrentPreset().mId.mMode, 0);
    host.ConvertCurrentPresetToMulti();
    EXPECT_TRUE(host.IsCurrentPresetEdited());
    EXPECT_TRUE(host.GetCurrentPreset().mId.mConvertedToMulti);
}

TEST(PresetConversions, LoadingIntoAChildThatTheBrowserCannotFind)
{
    LoadingManager manager;
    EXPECT_THROW(manager.LoadPresetIntoChild(PresetDataId(), 0, 1), std::exception); // no wrapper
    EXPECT_EQ(manager.mLoadingCalls, (std::vector<std::string>{"on 0", "off 0"}));
    // A child copy that fails also ends the loading state it began.
    EXPECT_THROW(manager.CopyChildParameters(0, 1), std::exception);
    EXPECT_EQ(manager.mLoadingCalls, (std::vector<std::string>{"on 0", "off 0", "on 0", "off 0"}));
    EXPECT_TRUE(manager.IsPresetVersionSupported(PresetData(), 0));
}

/// Puts the manager's loading state, preset undo steps and undo groups in one
/// sequence.
class UndoGroupManager : public Testing::QuietPresetManager
{
public:
    class History : public IUndoSystem
    {
    public:
        explicit History(std::vector<std::string>& calls) : mCalls(calls) {}
        void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
        bool IsEnabled() const override { return true; }
        void SetEnabled(bool) override {}
        int GetCurrentIndex() const override { return 0; }
        int GetNumTransactions() const override { return 0; }
        std::string GetTransactionName(int) const override { return {}; }
        void Undo() override {}
        bool CanUndo() const override { return false; }
        void Redo() override {}
        bool CanRedo() const override { return false; }
        bool IsPerformingUndoRedo() const override { return false; }
        void Clear() override {}
        void GoTo(int) override {}
        void BeginTransaction(const std::string& name, bool reverse) override
        {
            mCalls.push_back("begin " + name + (reverse ? " reversed" : ""));
        }
        void EndTransaction(bool merge) override { mCalls.push_back(merge ? "end merge" : "end"); }
        void SetNextTransactionName(const std::string&) override {}
        void ResumeTransaction() override {}
        void MarkChangeTime() override {}
        bool IsTransactionOpen() const override { return mOpen; }
        bool HasPendingTransactionName() const override { return false; }
        bool WillStartNewTransaction() const override { return false; }
        void SetTransactionUndoOrder(bool) override {}

        bool mOpen = false;

    private:
        std::vector<std::string>& mCalls;
    };

    IUndoSystem* GetUndoSystem() const override { return &mUndo; }
    void SetPresetLoading(bool loading, int part) override
    {
        mCalls.push_back(std::string(loading ? "on " : "off ") + std::to_string(part));
    }
    void BeginPresetUndoStep(int kind) override { mCalls.push_back("step " + std::to_string(kind)); }
    void AbortPresetUndoStep() override { mCalls.push_back("abort"); }

    std::vector<std::string> mCalls;
    mutable History mUndo{mCalls};
};

TEST(PresetConversions, StructureChangesAreOneNamedUndoGroup)
{
    PresetData single;
    single.mId.mInstrumentId = 13;
    single.mId.mName = "Pad";
    {
        UndoGroupManager manager;
        manager.SetCurrentPreset(single, "/p", 0);
        manager.ConvertCurrentEditedPresetFromSingleToMulti(false);
        EXPECT_EQ(manager.mCalls, (std::vector<std::string>{"step 0", "begin Convert to Multi reversed",
                                                            "abort", "end merge"}));
    }
    {
        // A child copy without a parameter wrapper throws: the group still closes.
        UndoGroupManager manager;
        manager.SetCurrentPreset(single, "/p", 0);
        EXPECT_THROW(manager.ConvertCurrentEditedPresetFromSingleToMulti(true), std::exception);
        EXPECT_EQ(manager.mCalls, (std::vector<std::string>{"step 0", "begin Convert to Multi reversed",
                                                            "abort", "end merge"}));
    }
    {
        UndoGroupManager manager;
        PresetDataId bell;
        bell.mName = "Bell";
        EXPECT_THROW(manager.LoadPresetIntoChild(bell, 0, 2), std::exception); // no wrapper
        EXPECT_EQ(manager.mCalls, (std::vector<std::string>{"begin Single 3 Load : Bell reversed", "on 0",
                                                            "abort", "off 0", "end"}));
    }
    {
        // The caller's open group takes the change: no group of its own.
        UndoGroupManager manager;
        manager.mUndo.mOpen = true;
        manager.SetCurrentPreset(single, "/p", 0);
        manager.ConvertCurrentEditedPresetFromSingleToMulti(false);
        EXPECT_THROW(manager.LoadPresetIntoChild(PresetDataId(), 0, 0), std::exception);
        EXPECT_EQ(manager.mCalls, (std::vector<std::string>{"on 0", "abort", "off 0"}));
    }
}
PresetDataId Id(const std::string& name, std::int32_t instrument = 5, std::int32_t mode = 0)
{
    PresetDataId id;
    id.mName = name;
    id.mPack = "Pack";
    id.mInstrumentId = instrument;
    id.mMode = mode;
    return id;
}

/// A multi of two parts; part 1 is itself a multi of two children.
PresetData TwoPartMulti()
{
    PresetData preset;
    preset.mId = Id("Host", 60, 1);
    preset.mChildren = {Id("Part One", 5, 1), Id("Part Two", 7)};
    preset.mChildGroups = {{Id("Child A"), Id("Child B")}, {}};
    return preset;
}

TEST(PresetManagerEdits, PartParameterChangesCarryTheIdThatChanged)
{
    const struct
    {
        unsigned mPart;
        int mChild;
        std::vector<std::string> mCalls;
        std::string mCarried;
    } cases[] = {
        {1, 1, {"part 1 1"}, "Child B"},   // a child of a multi part
        {1, 5, {"part 1 -1"}, "Part One"}, // child out of range: the part itself
        {2, 0, {"part 2 -1"}, "Part Two"}, // a single part
        {0, 1, {"part 0 1"}, "Part Two"},  // the multi preset's own part list
        {3, 0, {}, ""},                    // no such part: edited, nobody told
    };
    for (const auto& c : cases)
    {
        Testing::QuietPresetManager manager;
        manager.GetCurrentPreset() = TwoPartMulti();
        RecordingListener listener;
        manager.AddListener(&listener);
        struct Carried : RecordingListener
        {
            void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override
            {
                mName = id.mName;
                RecordingListener::PartPresetChanged(id, part, child);
            }
            std::string mName;
        } carried;
        manager.AddListener(&carried);
        manager.PartParameterChanged(42, c.mPart, c.mChild);
        EXPECT_TRUE(manager.IsCurrentPresetEdited()) << c.mPart << "/" << c.mChild;
        EXPECT_EQ(listener.mCalls, c.mCalls) << c.mPart << "/" << c.mChild;
        EXPECT_EQ(carried.mName, c.mCarried) << c.mPart << "/" << c.mChild;
    }
}

TEST(PresetManagerEdits, ChildRenamesAndOverwriteRights)
{
    Testing::QuietPresetManager manager;
    manager.GetCurrentPreset() = TwoPartMulti();
    RecordingListener listener;
    manager.AddListener(&listener);

    manager.SetChildPresetName(Id("Out Of Range"), 1, 9);
    manager.SetChildPresetName(Id("Out Of Range"), 0, 9);
    EXPECT_FALSE(manager.IsCurrentPresetEdited());
    EXPECT_TRUE(listener.mCalls.empty());

    manager.SetChildPresetName(Id("Renamed B"), 1, 1);
    EXPECT_EQ(manager.GetCurrentPreset().mChildGroups[0][1].mName, "Renamed B");
    manager.SetChildPresetName(Id("Renamed Two"), 0, 1);
    EXPECT_EQ(manager.GetCurrentPreset().mChildren[1].mName, "Renamed Two");
    EXPECT_TRUE(manager.IsCurrentPresetEdited());
    EXPECT_EQ(listener.mCalls, (std::vector<std::string>{"part 1 1", "part 0 1"}));
    EXPECT_EQ(manager.GetEditedMark(), "*");

    PresetDataId factory = Id("Factory One");
    factory.mIsFactory = true;
    EXPECT_FALSE(manager.CanOverwritePreset(factory));
    EXPECT_TRUE(manager.CanOverwritePreset(Id("Mine")));

    manager.SetCurrentPresetFavorite(true);
    manager.GetCurrentPreset().mId.mComment = "note";
    manager.ClearCurrentPresetComment();
    EXPECT_TRUE(manager.GetCurrentPreset().mId.mIsFavorite);
    EXPECT_TRUE(manager.GetCurrentPreset().mId.mComment.empty());
}

TEST(PresetManagerEdits, AssignedIdsBecomeTheHostPresetsFirstPart)
{
    PresetDataId single = Id("Lead");
    single.mInstrumentVersion = "3.0.0";
    single.mCVVersionLast = "1.2.0";

    Testing::QuietPresetManager plain;
    plain.AssignEditedPresetId(single, 7);
    EXPECT_EQ(plain.GetCurrentPreset().mId.mName, "Lead");
    EXPECT_EQ(plain.GetCurrentPreset().mId.mInstrumentId, 5);
    EXPECT_TRUE(plain.GetCurrentPreset().mChildren.empty());

    Testing::QuietPresetManager hosted;
    single.mMode = 1;
    hosted.AssignEditedPresetId(single, 60);
    const PresetData& current = hosted.GetCurrentPreset();
    EXPECT_EQ(current.mId.mInstrumentId, 60);
    EXPECT_EQ(current.mId.mInstrumentPart1, 5);
    EXPECT_EQ(current.mId.mInstVersionPart1, "3.0.0");
    EXPECT_EQ(current.mId.mInstrumentVersion, "1.2.0");
    EXPECT_EQ(current.mId.mMode, 0);
    ASSERT_EQ(current.mChildren.size(), 2u);
    EXPECT_EQ(current.mChildren[0].mName, "Lead");
    EXPECT_EQ(current.mChildren[1].mName, "");
}

TEST(PresetManagerEdits, AnEditOfThePlayingSoundTellsThePresetListenersOnce)
{
    // The plug-in's manager, as the controller reports a parameter edit to it.
    PresetManager manager;
    manager.GetCurrentPreset().mId.mName = "Bass";
    struct Named : RecordingListener
    {
        void PartPresetChanged(const PresetDataId& id, unsigned part, int child) override
        {
            mName = id.mName;
            RecordingListener::PartPresetChanged(id, part, child);
        }
        std::string mName;
    } listener;
    manager.AddListener(&listener);
    manager.OnParamModified(7, 0, 0);
    EXPECT_EQ(manager.GetEditedMark(), "*");
    EXPECT_EQ(listener.mCalls, std::vector<std::string>{"part 0 -1"});
    EXPECT_EQ(listener.mName, "Bass");
    manager.OnParamModified(8, 0, 0);
    EXPECT_EQ(listener.mCalls.size(), 1u) << "a preset already edited is not announced again";
    manager.RemoveListener(&listener);
}

} // namespace
