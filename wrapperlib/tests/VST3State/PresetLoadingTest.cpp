// Preset files loaded through the instance's loader: queued requests are read
// on the loader's thread and applied on the message thread as one undo step;
// a newer request wins; failures are reported, not applied.

#include "tests/VST3State/StateTestSupport.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/Database.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST3/ControllerLifecycle.h"
#include "wrapperlib/src/VST3/ControllerSampleExport.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/Midi/Controllers/OutputHWManager.h"
#include "wrapperlib/src/VST3/ProductInfo.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "resources/Resources.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <tuple>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quenmar::WrapperLib::Testing
{
namespace
{

constexpr int64_t kSecond = 1'000'000'000LL;

std::string WritePreset(const std::string& name, float cutoff)
{
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = "Factory";
    preset.mParams["Filter_Cutoff"] = cutoff;
    std::filesystem::create_directories(UserRoot() + "/queued");
    const std::string file = UserRoot() + "/queued/" + name;
    EXPECT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, preset));
    return file;
}

bool Request(StateController& controller, const std::string& path, int async)
{
    JuceQuenmarLib::PresetLoadRequest request;
    request.mPath = path;
    request.mAsync = async;
    ScopedMessageThreadAccess access;
    return controller.GetPresetManager()->LoadPresetAsync(request);
}

TEST(QueuedPresetLoads, AreAppliedOnTheMessageThreadAsOneUndoStep)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    auto& history = controller.GetUndoHistory();
    const float start = instance.Value("Filter_Cutoff");

    instance.Advance(kSecond);
    ASSERT_TRUE(Request(controller, WritePreset("Queued Dark", 0.15f), 1));
    WaitForLoads(controller);
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.15f);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Queued Dark");
    EXPECT_FALSE(manager.IsPresetModified());
    EXPECT_EQ(controller.GetPresetLoader().GetLastResult(), JuceQuenmarLib::ePresetLoaded);
    ASSERT_EQ(history.GetNumTransactions(), 1);
    EXPECT_EQ(history.GetTransactionName(1), "Preset Load : Queued Dark");

    instance.Advance(kSecond);
    {
        ScopedMessageThreadAccess access;
        history.GoTo(0);
    }
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), start);
}

TEST(QueuedPresetLoads, BothStepsAreTimedUnderThePresetsName)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& performance = controller.GetPerformanceManager();
    const struct
    {
        std::string mName;
        int mAsync;
        std::string mStep1;
    } cases[] = {{"Timed Queued", 1, "Step 1 Async"}, {"Timed Direct", 0, "Step 1 Sync"}};
    for (const auto& c : cases)
    {
        instance.Advance(kSecond);
        ASSERT_TRUE(Request(controller, WritePreset(c.mName, 0.3f), c.mAsync)) << c.mName;
        WaitForLoads(controller);
        ASSERT_EQ(controller.GetPresetManager()->GetCurrentPreset().mId.mName, c.mName);
        for (const std::string& step : {c.mStep1, std::string("Step 2")})
        {
            JuceQuenmarLib::Performance::DataPointUnit unit{};
            float ms = -1.0f;
            const std::string name = "Load '" + c.mName + "' " + step;
            EXPECT_TRUE(performance.GetNamedDataPoint(name.c_str(), unit, ms)) << name;
            EXPECT_GE(ms, 0.0f) << name;
        }
    }
}

TEST(QueuedPresetLoads, NoLoadKeepsTheManagerBusyOnceItEnds)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    const struct
    {
        std::string mPath;
        int mResult;
    } loads[] = {
        {UserRoot() + "/queued/No Such Preset", JuceQuenmarLib::ePresetFileMissing},
        {WritePreset("Busy Then Free", 0.2f), JuceQuenmarLib::ePresetLoaded},
    };
    for (const auto& load : loads)
    {
        instance.Advance(kSecond);
        ASSERT_TRUE(Request(controller, load.mPath, 1)) << load.mPath;
        WaitForLoads(controller);
        EXPECT_EQ(controller.GetPresetLoader().GetLastResult(), load.mResult) << load.mPath;
        // A refused load, like an applied one, leaves single and multi free to convert.
        EXPECT_FALSE(manager.IsPresetLoadInProgress()) << load.mPath;
    }
}

TEST(QueuedPresetLoads, FailuresAreReportedAndTheNewestRequestWins)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    const float start = instance.Value("Filter_Cutoff");

    const struct
    {
        std::string mPath;
        int mResult;
    } failures[] = {
        {UserRoot() + "/queued/No Such Preset", JuceQuenmarLib::ePresetFileMissing},
        // A folder is there but is no preset file: unreadable, not missing.
        {UserRoot() + "/queued", JuceQuenmarLib::ePresetLoadFailed},
    };
    WritePreset("Placeholder", 0.5f); // makes the folder
    for (const auto& failure : failures)
    {
        ASSERT_TRUE(Request(controller, failure.mPath, 1)) << "queued";
        WaitForLoads(controller);
        EXPECT_EQ(controller.GetPresetLoader().GetLastResult(), failure.mResult) << failure.mPath;
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), start) << failure.mPath;
    }

    // Several requests in a row: whatever runs in between, the last one is what stays.
    const std::string first = WritePreset("First", 0.1f);
    const std::string second = WritePreset("Second", 0.3f);
    const std::string third = WritePreset("Third", 0.9f);
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetLoadRequest request;
        request.mAsync = 1;
        for (const std::string& path : {first, second, third})
        {
            request.mPath = path;
            ASSERT_TRUE(manager.LoadPresetAsync(request));
        }
    }
    WaitForLoads(controller);
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.9f);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Third");

    // A synchronous request on the message thread is applied before it returns.
    ASSERT_TRUE(Request(controller, first, 0));
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.1f);
    EXPECT_FALSE(Request(controller, UserRoot() + "/queued/No Such Preset", 0));
}

class LoadingParamListener : public IParamListener
{
public:
    void ParamChangedNotification(ParamId, const ParamValue& value, int) override
    {
        mValues.push_back(value.IsFloat() ? value.GetFloat() : -1.0f);
    }
    std::vector<float> mValues;
};

class FinishedListener : public JuceQuenmarLib::IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override {}
    void PresetLoadingFinished() override { ++mFinished; }
    int mFinished = 0;
};

TEST(QueuedPresetLoads, TheLoadingParameterBracketsEachLoad)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    const auto loadingId = controller.GetReservedParamId(ReservedParams::kPresetLoading, 0);
    ASSERT_TRUE(loadingId.has_value()) << "the instrument declares PresetLoading";
    LoadingParamListener loading;
    FinishedListener finished;
    {
        ScopedMessageThreadAccess access;
        controller.RegisterController(*loadingId, &loading);
        manager.AddListener(&finished);
    }
    ASSERT_TRUE(Request(controller, WritePreset("Bracketed", 0.6f), 0));
    EXPECT_EQ(loading.mValues, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(finished.mFinished, 1);
    EXPECT_FALSE(manager.IsPresetLoading());
    EXPECT_FALSE(manager.IsPresetModified()) << "the loading flag is no edit";
    {
        ScopedMessageThreadAccess access;
        manager.RemoveListener(&finished);
        controller.UnregisterController(*loadingId, &loading);
    }
}

TEST(QueuedPresetLoads, FillTheLoadingBankWhichThenBecomesTheLiveOne)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const float start = instance.Value("Filter_Cutoff");
    const auto channel = controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(channel.has_value()) << "the instrument declares MIDI Channel";
    LoadingParamListener heard;
    BaseParameter* liveBefore = nullptr;
    {
        ScopedMessageThreadAccess access;
        // A setting no preset holds: the load must not reset it.
        controller.SetParamValue(OriginCode(ChangeOrigin::kProgram), *channel, ParamValue(0.3f));
        controller.RegisterController(cutoff, &heard);
        liveBefore = controller.FindParam(cutoff, controller.GetBankSlotData(0, 0));
    }
    ASSERT_NE(liveBefore, nullptr);
    controller.mEngine->mPushed.clear();

    instance.Advance(kSecond);
    ASSERT_TRUE(Request(controller, WritePreset("Through The Banks", 0.15f), 1));
    WaitForLoads(controller);

    ScopedMessageThreadAccess access;
    const BaseParameter* live = controller.FindParam(cutoff, controller.GetBankSlotData(0, 0));
    const BaseParameter* loading = controller.FindParam(cutoff, controller.GetBankSlotData(0, 1));
    ASSERT_NE(live, nullptr);
    EXPECT_FLOAT_EQ(live->GetValue().GetFloat(), 0.15f);
    EXPECT_NE(live, liveBefore) << "the values were written into the loading bank, then exchanged";
    EXPECT_EQ(loading, liveBefore) << "the former live parameters wait for the next load";
    EXPECT_FLOAT_EQ(loading->GetValue().GetFloat(), start);
    EXPECT_FLOAT_EQ(controller.GetParamFloatValue(*channel), 0.3f) << "carried over into the loading bank";
    EXPECT_EQ(controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0), channel);
    ASSERT_FALSE(heard.mValues.empty()) << "the editor hears the new value";
    EXPECT_TRUE(std::all_of(heard.mValues.begin(), heard.mValues.end(), [](float v) { return v == 0.15f; }));
    const auto& pushed = controller.mEngine->mPushed;
    EXPECT_NE(std::find(pushed.begin(), pushed.end(), std::make_pair(static_cast<uint32_t>(cutoff), 0.15f)),
              pushed.end())
        << "the engine gets what the exchange changed";
    EXPECT_TRUE(std::none_of(pushed.begin(), pushed.end(),
                             [&](const auto& entry) { return entry.first == *channel; }))
        << "and nothing it kept";
    EXPECT_EQ(controller.GetPresetManager()->GetCurrentPreset().mId.mName, "Through The Banks");
    controller.UnregisterController(cutoff, &heard);
}

TEST(QueuedPresetLoads, TheEngineSlotIsHeldWhileThePresetSwitches)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    controller.mEngine->mLockCalls.clear();
    ASSERT_TRUE(Request(controller, WritePreset("Held", 0.4f), 0));
    EXPECT_EQ(controller.mEngine->mLockCalls, (std::vector<std::string>{"lock 0", "unlock 0"}));
    EXPECT_EQ(controller.mEngine->mLocks[0].load(), 0) << "the audio thread may process again";
    EXPECT_EQ(controller.GetSlot(0).mMuteState.load(), 0) << "the slot is not left faded out";

    // A file that cannot be read never reaches the engine's slot.
    controller.mEngine->mLockCalls.clear();
    EXPECT_FALSE(Request(controller, UserRoot() + "/queued/No Such Preset", 0));
    EXPECT_TRUE(controller.mEngine->mLockCalls.empty());
}

/// The preset ids of the current preset's two parts, by name ("" for an empty part).
std::vector<std::string> PartNames(StateController& controller)
{
    ScopedMessageThreadAccess access;
    std::vector<std::string> names;
    for (const JuceQuenmarLib::PresetDataId& child :
         controller.GetPresetManager()->GetCurrentPreset().mChildren)
        names.push_back(child.mName);
    return names;
}

/// A part's stored value of the current preset (-1 when the current preset has none).
float PartValue(StateController& controller, unsigned part, const std::string& name)
{
    ScopedMessageThreadAccess access;
    const auto& params = controller.GetPresetManager()->GetCurrentPreset().mParams;
    const auto found = params.find("_Slot" + std::to_string(part) + "_" + name);
    return found == params.end() ? -1.0f : found->second;
}

bool LoadIntoPart(StateController& controller, unsigned part, const std::string& path, int async)
{
    bool sent = false;
    {
        ScopedMessageThreadAccess access;
        sent = controller.GetPresetManager()->RequirePresetBrowserController().LoadPresetIntoPart(
            async, part, path, JuceQuenmarLib::PresetData::eReadDefault);
    }
    WaitForLoads(controller);
    return sent;
}

// Loading into one part of a multi preset leaves the other part's preset and values in place,
// now or queued, in either order; emptying a part leaves the other one too.
TEST(PartPresetLoads, KeepTheOtherPart)
{
    const std::string bass = WritePreset("Part Bass", 0.2f);
    const std::string pad = WritePreset("Part Pad", 0.7f);
    const struct
    {
        int mAsync;
        unsigned mFirst;
        unsigned mSecond;
    } cases[] = {{0, 1, 2}, {0, 2, 1}, {1, 1, 2}, {1, 2, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("async " + std::to_string(c.mAsync) + ", part " + std::to_string(c.mFirst) + " first");
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        StateController& controller = *instance.controller;
        std::vector<std::string> expected(2);
        expected[c.mFirst - 1] = "Part Bass";

        instance.Advance(kSecond);
        ASSERT_TRUE(LoadIntoPart(controller, c.mFirst, bass, c.mAsync));
        EXPECT_EQ(PartNames(controller), expected);

        instance.Advance(kSecond);
        ASSERT_TRUE(LoadIntoPart(controller, c.mSecond, pad, c.mAsync));
        expected[c.mSecond - 1] = "Part Pad";
        EXPECT_EQ(PartNames(controller), expected);
        EXPECT_FLOAT_EQ(PartValue(controller, c.mFirst, "Filter_Cutoff"), 0.2f);
        EXPECT_FLOAT_EQ(PartValue(controller, c.mSecond, "Filter_Cutoff"), 0.7f);

        instance.Advance(kSecond);
        LoadIntoPart(controller, c.mFirst, "", c.mAsync);
        expected[c.mFirst - 1].clear();
        EXPECT_EQ(PartNames(controller), expected);
        EXPECT_FLOAT_EQ(PartValue(controller, c.mSecond, "Filter_Cutoff"), 0.7f);
    }
}

/// The manager's notices in order: "part <part>" for a part change, "current" for the current preset.
class NoticeListener : public JuceQuenmarLib::IPresetManager::IListener
{
public:
    void PresetManagerChanged() override {}
    void CurrentPresetChanged() override { mNotices.push_back("current"); }
    void PartPresetChanged(const JuceQuenmarLib::PresetDataId&, unsigned part, int) override
    {
        mNotices.push_back("part " + std::to_string(part));
    }
    std::vector<std::string> mNotices;
};

// A part load leaves the other part's unsaved edits marked, announces the part before the
// current preset, and is one undo step that steps back to and forth from the whole multi preset.
TEST(PartPresetLoads, KeepTheEditedMarkAndAreOneUndoStep)
{
    const std::string bass = WritePreset("Part Bass", 0.2f);
    const std::string pad = WritePreset("Part Pad", 0.7f);
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    auto& history = controller.GetUndoHistory();
    instance.Advance(kSecond);
    ASSERT_TRUE(LoadIntoPart(controller, 1, bass, 1));
    NoticeListener listener;
    {
        ScopedMessageThreadAccess access;
        // What an edit of part 1's sound tells the manager.
        manager.NotifyPresetEdited(1);
        manager.AddListener(&listener);
    }
    PluginMessageThread::WaitForPostedWork();
    listener.mNotices.clear();
    const int steps = history.GetNumTransactions();

    instance.Advance(kSecond);
    ASSERT_TRUE(LoadIntoPart(controller, 2, pad, 1));
    EXPECT_TRUE(manager.IsPresetModified()) << "part 1's edits are still unsaved";
    ASSERT_FALSE(listener.mNotices.empty());
    EXPECT_EQ(listener.mNotices.front(), "part 2");
    EXPECT_EQ(listener.mNotices.back(), "current");
    ASSERT_EQ(history.GetNumTransactions(), steps + 1);

    const struct
    {
        const char* mLabel;
        int mIndex;
        std::vector<std::string> mParts;
        bool mModified;
    } undoSteps[] = {{"undo", steps, {"Part Bass", ""}, true},
                     {"redo", steps + 1, {"Part Bass", "Part Pad"}, false}};
    for (const auto& step : undoSteps)
    {
        instance.Advance(kSecond);
        {
            ScopedMessageThreadAccess access;
            history.GoTo(step.mIndex);
        }
        WaitForLoads(controller);
        EXPECT_EQ(PartNames(controller), step.mParts) << step.mLabel;
        EXPECT_FLOAT_EQ(PartValue(controller, 1, "Filter_Cutoff"), 0.2f) << step.mLabel;
        // The undo gives the mark back; the redo loads the stored multi preset whole.
        EXPECT_EQ(manager.IsPresetModified(), step.mModified) << step.mLabel;
    }
    ScopedMessageThreadAccess access;
    manager.RemoveListener(&listener);
}

// A queued part load, or a queued part to empty, leaves the current preset, its listeners and
// its last change to the message thread, which edits the preset meanwhile: the listeners hear
// the part that was loaded, not the one edited last.
TEST(PartPresetLoads, LeaveThePresetToTheMessageThreadThatEditsIt)
{
    constexpr auto kEditing = std::chrono::milliseconds(300);
    constexpr auto kEditPause = std::chrono::microseconds(50);
    const std::string pad = WritePreset("Part Pad", 0.7f);
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    NoticeListener listener;
    {
        ScopedMessageThreadAccess access;
        manager.AddListener(&listener);
    }
    const struct
    {
        const char* mWhat;
        std::string mPath;
        std::vector<std::string> mParts;
    } cases[] = {{"a load", pad, {"", "Part Pad"}}, {"an emptied part", "", {"", ""}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        instance.Advance(kSecond);
        bool sent = false;
        // The request and the edits in one turn of the message thread: the loader's thread
        // takes the request while the preset is liked and its part 1 edited, again and again.
        ASSERT_TRUE(juce::MessageManager::callAsync(
            [&]
            {
                sent = manager.RequirePresetBrowserController().LoadPresetIntoPart(
                    1, 2, c.mPath, JuceQuenmarLib::PresetData::eReadDefault);
                bool liked = false;
                const auto end = std::chrono::steady_clock::now() + kEditing;
                while (std::chrono::steady_clock::now() < end)
                {
                    liked = !liked;
                    manager.SetCurrentPresetFavorite(liked);
                    manager.NotifyPresetEdited(1);
                    std::this_thread::sleep_for(kEditPause);
                }
                listener.mNotices.clear();
            }));
        PluginMessageThread::WaitForPostedWork();
        WaitForLoads(controller);
        EXPECT_TRUE(sent);
        EXPECT_EQ(PartNames(controller), c.mParts);
        ScopedMessageThreadAccess access;
        ASSERT_FALSE(listener.mNotices.empty());
        EXPECT_EQ(listener.mNotices.front(), "part 2");
        EXPECT_EQ(listener.mNotices.back(), "current");
    }
    ScopedMessageThreadAccess access;
    manager.RemoveListener(&listener);
}

/// A file's bytes ("" when it cannot be read).
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The part names of the preset in the file at `path`.
std::vector<std::string> PartNamesInFile(const std::string& path)
{
    JuceQuenmarLib::PresetData preset;
    std::vector<std::string> names;
    if (!JuceQuenmarLib::PresetData::ReadPresetFile(path, preset, JuceQuenmarLib::PresetData::eReadDefault))
        return names;
    for (const JuceQuenmarLib::PresetDataId& child : preset.mChildren)
        names.push_back(child.mName);
    return names;
}

/// A single preset of this instrument in the bank "Walk Bank".
JuceQuenmarLib::PresetData WalkSingle(const char* name)
{
    JuceQuenmarLib::PresetData preset;
    preset.mId = JuceQuenmarLib::PresetDataId("Walk Bank", name, "Bass", "Me");
    preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    return preset;
}

// The loaded two-part preset stays the file of the current preset when a part gets another preset
// or is emptied: the browser shows it as the loaded one, and the toolbar's Save writes it back where
// it came from, leaving the file of the single preset that went into the part alone.
TEST(PartPresetLoads, LeaveTheMultiPresetsFileTheOneASaveWrites)
{
    const struct
    {
        const char* mWhat;
        bool mEmptyPart2;
        std::vector<std::string> mSavedParts;
    } cases[] = {
        {"a single into part 2", false, {"Walk Bass", "Walk Pad"}},
        {"part 2 emptied", true, {"Walk Bass", ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        StateController& controller = *instance.controller;
        JuceQuenmarLib::PresetManager& manager = *controller.GetPresetManager();
        JuceQuenmarLib::PresetBrowserController& browser = manager.RequirePresetBrowserController();
        const std::filesystem::path instrumentFolder =
            std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3";
        const std::filesystem::path bank = instrumentFolder / "User" / "Walk Bank";
        std::filesystem::create_directories(bank);
        const std::string pad = (bank / "Walk Pad").string();
        JuceQuenmarLib::PresetData padPreset = WalkSingle("Walk Pad");
        padPreset.mParams["Filter_Cutoff"] = 0.7f;
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(pad, padPreset));
        const std::string padBytes = FileBytes(pad);
        ASSERT_FALSE(padBytes.empty());

        const std::filesystem::path file = bank / "Walk Multi";
        JuceQuenmarLib::PresetData multi = WalkSingle("Walk Bass");
        ASSERT_TRUE(multi.ConvertPresetToCorvaneSlot(1, JuceQuenmarLib::PresetDataId::eMode_Multi));
        ASSERT_TRUE(multi.ReplaceCorvaneSlotWithPluginSingle(WalkSingle("Walk Lead"), 2));
        multi.mId.mName = "Walk Multi";
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file.string(), multi));
        {
            ScopedMessageThreadAccess access;
            ASSERT_TRUE(browser.LoadPresetFromPath(0, 0, file.string(),
                                                   JuceQuenmarLib::PresetData::eReadDefault, true));
        }
        ASSERT_EQ(PartNames(controller), (std::vector<std::string>{"Walk Bass", "Walk Lead"}));

        instance.Advance(kSecond);
        LoadIntoPart(controller, 2, c.mEmptyPart2 ? std::string() : pad, 0);
        ASSERT_EQ(PartNames(controller), c.mSavedParts);
        ScopedMessageThreadAccess access;
        EXPECT_EQ(manager.GetCurrentPresetPath().string(), file.string()) << "the current preset's file";

        // What the toolbar's "Save Preset" does.
        EXPECT_TRUE(browser.SaveCurrentPreset(false, nullptr, nullptr));
        EXPECT_EQ(FileBytes(pad), padBytes) << "the single preset's file is left alone";
        EXPECT_EQ(manager.GetCurrentPresetPath().string(), file.string()) << "the file saved";
        EXPECT_EQ(PartNamesInFile(file.string()), c.mSavedParts);
    }
}

// A part loaded while a single preset is current makes that preset a multi one that keeps its
// own name, bank and file, its sound in the other part: the toolbar's Save then writes the
// preset's own file and leaves the file of the single preset that went into the part alone.
TEST(PartPresetLoads, IntoASingleKeepItsNameAndFileForTheSave)
{
    const struct
    {
        unsigned mPart;
        std::vector<std::string> mParts;
        float mPart1Cutoff;
    } cases[] = {{2, {"Walk Bass", "Walk Pad"}, 0.2f}, {1, {"Walk Pad", ""}, 0.7f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("into part " + std::to_string(c.mPart));
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        StateController& controller = *instance.controller;
        JuceQuenmarLib::PresetManager& manager = *controller.GetPresetManager();
        JuceQuenmarLib::PresetBrowserController& browser = manager.RequirePresetBrowserController();
        const std::filesystem::path bank =
            std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) / "Tarvex3" / "User" /
            "Walk Bank";
        std::filesystem::create_directories(bank);
        const std::string bass = (bank / "Walk Bass").string();
        const std::string pad = (bank / "Walk Pad").string();
        for (const auto& [file, name, cutoff] :
             {std::tuple{bass, "Walk Bass", 0.2f}, std::tuple{pad, "Walk Pad", 0.7f}})
        {
            JuceQuenmarLib::PresetData single = WalkSingle(name);
            single.mParams["Filter_Cutoff"] = cutoff;
            ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file, single));
        }
        const std::string padBytes = FileBytes(pad);
        ASSERT_FALSE(padBytes.empty());
        {
            ScopedMessageThreadAccess access;
            ASSERT_TRUE(
                browser.LoadPresetFromPath(0, 0, bass, JuceQuenmarLib::PresetData::eReadDefault, true));
            ASSERT_EQ(manager.GetCurrentPresetPath().string(), bass);
        }
        instance.Advance(kSecond);
        ASSERT_TRUE(LoadIntoPart(controller, c.mPart, pad, 0));
        EXPECT_EQ(PartNames(controller), c.mParts);
        EXPECT_FLOAT_EQ(PartValue(controller, c.mPart, "Filter_Cutoff"), 0.7f);
        EXPECT_FLOAT_EQ(PartValue(controller, 1, "Filter_Cutoff"), c.mPart1Cutoff);
        ScopedMessageThreadAccess access;
        const JuceQuenmarLib::PresetDataId& id = manager.GetCurrentPreset().mId;
        EXPECT_EQ(id.mName, "Walk Bass");
        EXPECT_EQ(id.mPack, "Walk Bank");
        EXPECT_EQ(id.mMode, JuceQuenmarLib::PresetDataId::eMode_Multi);
        EXPECT_EQ(manager.GetCurrentPresetPath().string(), bass) << "the current preset's file";

        // What the toolbar's "Save Preset" does.
        EXPECT_TRUE(browser.SaveCurrentPreset(false, nullptr, nullptr));
        EXPECT_TRUE(FileBytes(pad) == padBytes) << "the part's single preset file is left alone";
        EXPECT_EQ(PartNamesInFile(bass), c.mParts) << "the preset's own file holds its parts";
    }
}

TEST(PluginPresetManager, KeysAreFoundByTitle)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    ScopedMessageThreadAccess access;

    const ParamId cutoff = instance.Id("Filter_Cutoff");
    const std::string title = manager.GetParamTitle(cutoff);
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(manager.GetParamKeyFromTitle(title), manager.GetParamKey(cutoff));
    EXPECT_EQ(manager.GetParamKeyFromTitle("No Such Title"), "");
}

TEST(PluginPresetManager, NoticesFromAnotherThreadReachItsListenersOnTheMessageThread)
{
    struct Listener : JuceQuenmarLib::IPresetManager::IListener
    {
        void PresetManagerChanged() override { Record(); }
        void CurrentPresetChanged() override { Record(); }
        void Record()
        {
            ++mNotices;
            const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            mOnMessageThread =
                mOnMessageThread && messageManager != nullptr && messageManager->isThisTheMessageThread();
        }
        std::atomic<int> mNotices{0};
        std::atomic<bool> mOnMessageThread{true};
    };
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    auto& manager = *instance.controller->GetPresetManager();
    ASSERT_NE(manager.GetMessageThread(), nullptr) << "a playlist import needs it to start";
    Listener listener;
    {
        ScopedMessageThreadAccess access;
        manager.AddListener(&listener);
    }
    // As a loader or an import worker tells of its result.
    std::thread worker([&]
                       { manager.NotifyListeners(JuceQuenmarLib::IPresetManager::eCurrentPresetChanged); });
    worker.join();
    PluginMessageThread::WaitForPostedWork();
    {
        // A host thread holding the access lock keeps the message thread out, but views may
        // still not be touched there: its notice is posted too.
        ScopedMessageThreadAccess access;
        manager.NotifyListeners(JuceQuenmarLib::IPresetManager::ePresetManagerChanged);
        EXPECT_EQ(listener.mNotices.load(), 1) << "not told on the host's thread";
    }
    PluginMessageThread::WaitForPostedWork();
    {
        ScopedMessageThreadAccess access;
        manager.RemoveListener(&listener);
    }
    EXPECT_EQ(listener.mNotices.load(), 2);
    EXPECT_TRUE(listener.mOnMessageThread.load());
}

TEST(PresetManagerHooks, ReachTheHardwareStreamerAndDescriptionsOfTheInstrument)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    ScopedMessageThreadAccess access;
    const ParamId filterMode = *controller.GetReservedInternalParamId(ReservedParams::kHardwareFilterMode, 0);
    const ParamId filterDisplay =
        *controller.GetReservedInternalParamId(ReservedParams::kHardwareFilterDisplay, 0);

    // The shown filter is an index among the parameter's ten names.
    manager.SetHardwareFilterMode(1.0f);
    manager.SetHardwareFilterDisplay(3.0f);
    EXPECT_FLOAT_EQ(controller.GetParamFloatValue(filterMode), 1.0f);
    EXPECT_FLOAT_EQ(controller.GetParamFloatValue(filterDisplay), 3.0f / 9.0f);
    // This instrument has no mapping tab and no streamer switch: nothing to set, 0 to read.
    manager.SetMapControllerTab(2.0f);
    EXPECT_EQ(manager.GetMapControllerTab(), 0.0f);
    EXPECT_EQ(manager.StopAudioStreamer(), 0);

    OutputHWManager* hardware = controller.GetOutputHWManager();
    ASSERT_NE(hardware, nullptr);
    EXPECT_EQ(manager.GetOutputHWManager(), static_cast<JuceQuenmarLib::IOutputHWManager*>(hardware))
        << "the preset side reaches the instance's hardware manager";
    manager.SetHardwareDisplayText("Cutoff 42");
    manager.SendPresetNameToHardware("Warm Bass");
    EXPECT_EQ(hardware->GetShownText(), "Cutoff 42");
    EXPECT_EQ(hardware->GetPresetName(), "Warm Bass");
    ASSERT_TRUE(Request(controller, WritePreset("Hooks", 0.3f), 0));

    // The browser shows its controller-keyboard browsing on the same manager.
    JuceQuenmarLib::PresetBrowserController* browser = manager.GetPresetBrowserController();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetBrowserHardware(), hardware);
    browser->BuildHardwareBrowseTree();
    browser->SetCurrentFilterCategory(JuceQuenmarLib::eBrowseMyFavorites);
    EXPECT_EQ(hardware->GetBrowseDisplay(),
              (JuceQuenmarLib::HardwareBrowseDisplay{"Liked Sounds", "My Favorites", "", false}));

    // This instrument plays no demo songs: no stream is made, and an address goes nowhere.
    EXPECT_EQ(controller.GetAudioStreamer(), nullptr);
    manager.SetAudioStreamerUrl("https://example.com/demo.mp3");
    EXPECT_EQ(controller.GetAudioStreamer(), nullptr);

    using Texts = std::pair<std::string, std::string>;
    const struct
    {
        std::int32_t mInstrument;
        const char* mName;
        float mValue;
        Texts mTexts;
    } texts[] = {
        {5, "Osc1_Coarse", 0.75f, {"Osc 1 Coarse Tune", "12"}},
        {5, "Osc1_Sync", 0.9f, {"Osc 1 Sync", "Sync to Osc 2"}},
        {5, "Osc1_Sync", 0.1f, {"Osc 1 Sync", "Off"}},
        {5, "No_Such_Param", 0.5f, {"No_Such_Param", "0.500000"}},
        {0, "Osc1_Sync", 0.5f, {"Osc1_Sync", "0.500000"}},
    };
    for (const auto& t : texts)
    {
        EXPECT_EQ(manager.GetParamDisplayText(t.mInstrument, t.mName, t.mValue, {3, 0, 0}), t.mTexts)
            << t.mName;
        EXPECT_EQ(manager.GetParamDisplayName(t.mInstrument, t.mName), t.mTexts.first) << t.mName;
    }

    // This instrument reads no hardware bank dumps.
    std::vector<JuceQuenmarLib::PresetData> presets(1);
    EXPECT_FALSE(manager.HasSysexConverter());
    manager.ImportSysexPresets(UserRoot() + "/bank.syx", presets, "Dx");
    EXPECT_EQ(presets.size(), 1u);
}

TEST(PresetManagerHooks, ReachTheSlotSettingsStateAndSessionRecordOfTheController)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    ScopedMessageThreadAccess access;

    // Slot settings: the controller's own text settings, number settings read as indexes.
    manager.SetSlotDataValue("MidiController", std::string("Keys 49"), false, 0);
    std::string text;
    EXPECT_TRUE(controller.GetSlotSetting("MidiController", text, 0));
    EXPECT_EQ(text, "Keys 49");
    EXPECT_TRUE(manager.GetSlotSetting("MidiController", text, 0));
    manager.SetSlotParamValue("Octave", 2.0f, true, 0); // saving the preferences must not fail
    int index = -1;
    EXPECT_TRUE(manager.GetSlotSettingIndex("Octave", index, 0));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(manager.GetSlotSettingIndex("Octave", index, 1));
    manager.SetSlotDataValue("MidiController", std::string("Beyond"), true, BaseController::kSlotCount);
    EXPECT_FALSE(manager.GetSlotSetting("MidiController", text, BaseController::kSlotCount));

    // The controller's current record, and a record applied as the state.
    instance.Advance(kSecond);
    ASSERT_TRUE(Request(controller, WritePreset("Applied", 0.3f), 0));
    JuceQuenmarLib::PresetData record = manager.GetCurrentPresetData();
    EXPECT_EQ(record.mId.mName, "Applied");
    EXPECT_FLOAT_EQ(record.mParams.at("Filter_Cutoff"), 0.3f);
    // Saving the sound under a new name makes it current as one undo step; undo gives the old name back.
    auto& history = controller.GetUndoHistory();
    const int transactions = history.GetNumTransactions();
    JuceQuenmarLib::PresetData identity = record;
    identity.mId.mName = "Saved Bright";
    identity.mId.mPack = "Mine";
    identity.mId.mType = "Bass";
    instance.Advance(kSecond);
    ASSERT_TRUE(manager.SavePreset(identity, 0, true));
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Saved Bright");
    EXPECT_FALSE(manager.IsCurrentPresetEdited());
    ASSERT_EQ(history.GetNumTransactions(), transactions + 1);
    history.GoTo(transactions);
    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Applied");

    // A state applied from a record (the history starts again from it).
    record.mParams["Filter_Cutoff"] = 0.2f;
    EXPECT_TRUE(manager.ApplyPresetDataToController(record, false));
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), 0.2f);

    // Only instruments whose description can be read may be loaded.
    EXPECT_TRUE(manager.CanLoadInstrument(5));
    EXPECT_FALSE(manager.CanLoadInstrument(0));
    EXPECT_FALSE(manager.CanLoadInstrument(104));
    // A fresh instance has its default macros assigned.
    EXPECT_TRUE(manager.HasMacroAssignments());
    EXPECT_TRUE(manager.LoadCurrentMappingSlot(0, std::nullopt));

    // The session record starts with the product, its version and the plug-in format.
    const nlohmann::json& session = manager.GetUsageStatistics().GetDocument().at("session_data");
    EXPECT_EQ(session.at("AppName"), "Tarvex3");
    EXPECT_EQ(session.at("Version_Id"), ProductInfo::GetVersionText());
    EXPECT_EQ(session.at("wrapper"), "VST3");
    EXPECT_EQ(session.at("host"), controller.GetHostName());
    EXPECT_TRUE(session.at("controller").is_string());
    EXPECT_EQ(session.at("rev"), 2);
}

TEST(PresetManagerHooks, TheTerminationRecordDescribesTheMachineAsTheRecordNamesIt)
{
    const JuceQuenmarLib::SessionSystemInfo system = ReadSessionSystemInfo();
    // Only Windows versions have names of their own.
    EXPECT_EQ(system.mOs, "Unknown OS");
    // The processor's vendor text, and whole MiB of memory plus one.
    EXPECT_EQ(system.mCpuName, juce::SystemStats::getCpuVendor().toStdString());
    EXPECT_EQ(system.mRamMB, juce::SystemStats::getMemorySizeInMegabytes() + 1);
    EXPECT_EQ(system.mLogicalCpus, juce::SystemStats::getNumCpus());
}

TEST(SampleExportDescriptions, AreReadFromActionsFilesWithTheirConstants)
{
    const std::string folder = UserRoot() + "/sample-actions";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Drums_actions.xml";
    std::ofstream(path) << "<rootnode><constants><string name='KIT' value='Kick'/></constants>"
                           "<samplesmanager extension='.wav' ignore-export-ext='.txt'>"
                           "<sample param='KIT_Sample' processor_param='KIT_Path' export-subfolder='drums'/>"
                           "</samplesmanager></rootnode>";
    JuceQuenmarLib::SampleExportInfo info;
    ASSERT_TRUE(ControllerSampleExport::ReadActionsFile(path, "Drums", info));
    EXPECT_EQ(info.mSampleParams, std::vector<std::string>{"Kick_Sample"});
    EXPECT_EQ(info.mProcessorParams, std::vector<std::string>{"Kick_Path"});
    EXPECT_EQ(info.mExportSubfolders, std::vector<std::string>{"drums"});
    EXPECT_EQ(info.mIgnoredExtensions, std::vector<std::string>{".txt"});

    const std::string plain = folder + "/Plain_actions.xml";
    std::ofstream(plain) << "<rootnode><param_forcer val='0.5'/></rootnode>";
    EXPECT_FALSE(ControllerSampleExport::ReadActionsFile(plain, "Plain", info));
    // Another root describes no samples: no description, and nothing to report.
    const std::string rootless = folder + "/Rootless_actions.xml";
    std::ofstream(rootless) << "<actions><samplesmanager extension='.wav'/></actions>";
    EXPECT_FALSE(ControllerSampleExport::ReadActionsFile(rootless, "Rootless", info));

    // The instrument itself plays no samples: its presets export alone.
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    ScopedMessageThreadAccess access;
    EXPECT_FALSE(instance.controller->GetSampleExportInfo(5, info));
}

// An instrument that no slot plays and whose actions file cannot be parsed has no description; the
// file's name and the parser's text are reported.
TEST(SampleExportDescriptions, AnUnreadableActionsFileOfAnotherInstrumentIsReported)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    constexpr std::uint32_t kOther = 1;
    const std::string name = JuceQuenmarLib::GetInstrumentName(kOther, true);
    ASSERT_FALSE(name.empty());
    const std::string file = name + "_actions.xml";
    const std::string path = Resources::GetInstance().GetResourcesFolderIfSet() + file;
    ASSERT_FALSE(std::filesystem::exists(path));
    std::ofstream(path) << "<rootnode><samplesmanager";
    JuceQuenmarLib::SampleExportInfo info;
    bool found = true;
    std::vector<std::string> messages;
    {
        Quenmar::Testing::SingletonLogCapture log("description error\nLogInRelease 1\n");
        ScopedMessageThreadAccess access;
        found = instance.controller->GetSampleExportInfo(static_cast<std::int32_t>(kOther), info);
        messages = log.Messages();
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(found);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("[XML] Error on parse file " + file + " : Failed to parse file: ", 0), 0u)
        << messages[0];
}

// A preset on its way to a hardware instrument is converted when asked (and says so), and
// collects the sample files of its instrument's description: none for this instrument.
TEST(SampleExportDescriptions, APresetSentToHardwareListsItsInstrumentsSamples)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    ScopedMessageThreadAccess access;
    IBaseController& front = *instance.controller;
    JuceQuenmarLib::PresetData preset;
    preset.mId.mName = "Outgoing";
    preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
    const std::string line = "[PrepareToSendToHardware] Need to convert preset before sending -> Outgoing";
    for (const bool convert : {true, false})
    {
        SCOPED_TRACE(convert);
        Quenmar::Testing::SingletonLogCapture log("LogInRelease 1\npc_comm debug\n");
        std::vector<JuceQuenmarLib::SampleFileEntry> files;
        front.PrepareToSendToHardware(preset, files, convert);
        EXPECT_TRUE(files.empty()) << "slot 0 describes no samples";
        EXPECT_EQ(log.LinesWith(line), convert ? 1 : 0);
    }
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

// The host's program list names 128 programs per MIDI channel; a program change
// selects that row of the preset browser's list, which loads it through the loader.
TEST(BrowserProgramChanges, LoadTheBrowsersListRowThroughTheController)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& manager = *controller.GetPresetManager();
    auto& browser = manager.RequirePresetBrowserController();
    ASSERT_EQ(manager.GetPresetDatabase(), &browser) << "saving files presets through the browser";

    const std::filesystem::path bank = std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) /
                                       "Tarvex3" / "User" / "Program Bank";
    std::filesystem::create_directories(bank);
    const float cutoffs[] = {0.11f, 0.22f, 0.33f};
    for (int i = 0; i < 3; ++i)
    {
        JuceQuenmarLib::PresetData preset;
        preset.mId =
            JuceQuenmarLib::PresetDataId("Program Bank", "Program " + std::to_string(i), "Bass", "Me");
        preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        preset.mParams["Filter_Cutoff"] = cutoffs[i];
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile((bank / preset.mId.mName).string(), preset));
    }
    {
        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetPathsAndStamps stamps;
        browser.FillPathsAndStamps(stamps, JuceQuenmarLib::PresetBrowserController::kAllInstruments);
        ASSERT_TRUE(browser.processPresetsFiles((bank.parent_path().parent_path()).generic_string(), true,
                                                stamps, "", false));
        browser.GetPacksFilter().ToggleName("Program Bank", false, false);
    }

    Steinberg::Vst::ProgramListInfo list{};
    ASSERT_EQ(controller.getProgramListInfo(0, list), Steinberg::kResultTrue);
    EXPECT_EQ(list.programCount, 128);
    const auto firstProgram = controller.GetReservedVstParamId(ReservedParams::kVstProgramChange0, 0);
    ASSERT_TRUE(firstProgram.has_value());
    // Program changes of every MIDI channel count ("MIDI Channel" on all).
    const auto midiChannel = controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(midiChannel.has_value());
    {
        ScopedMessageThreadAccess access;
        controller.SetParamValue(OriginCode(ChangeOrigin::kProgram), *midiChannel, ParamValue(0.5f / 17.0f));
    }
    for (const int program : {2, 0, 1})
    {
        SCOPED_TRACE(program);
        instance.Advance(kSecond);
        {
            ScopedMessageThreadAccess access;
            ASSERT_EQ(controller.setParamNormalized(*firstProgram, program / 127.0), Steinberg::kResultOk);
        }
        WaitForLoads(controller);
        EXPECT_TRUE(browser.IsListActivated());
        const auto& rows = browser.GetModel().GetResultRows();
        ASSERT_EQ(rows.size(), 3u) << "the list of the selected bank";
        EXPECT_EQ(manager.GetCurrentPreset().mId.mName, rows[static_cast<size_t>(program)].mId.mName);
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), cutoffs[program]);
        EXPECT_EQ(browser.GetModel().GetCurrentRow(), program) << "the browser adopted the loaded row";
    }
    // Each preset loaded has its "last opened" time in the database.
    EXPECT_EQ(
        browser.GetModel().GetDatabase().QueryInt(
            "SELECT COUNT(*) FROM Preset_Id WHERE time_last_open != '0' AND file_path LIKE '%Program Bank%'"),
        3);
    // A program beyond the list loads nothing.
    {
        ScopedMessageThreadAccess access;
        controller.setParamNormalized(*firstProgram, 100 / 127.0);
    }
    WaitForLoads(controller);
    EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), cutoffs[1]);
}

// In a playlist, bank select MSB picks the playlist, LSB a song (its first preset) and a
// program change the preset at that place of the current song.
TEST(BrowserProgramChanges, SelectAPlaylistItsSongAndThePresetOfTheSong)
{
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    StateController& controller = *instance.controller;
    auto& browser = controller.GetPresetManager()->RequirePresetBrowserController();
    const std::filesystem::path gig = std::filesystem::path(browser.GetModel().GetPresetsFolder().string()) /
                                      "Tarvex3" / "Playlists" / "Gig";
    // Intro holds Alpha and Beta, Outro Gamma.
    const std::vector<std::tuple<const char*, const char*, float>> entries = {
        {"Intro", "Alpha", 0.11f}, {"Intro", "Beta", 0.22f}, {"Outro", "Gamma", 0.33f}};
    for (const auto& [song, name, cutoff] : entries)
    {
        JuceQuenmarLib::PresetData preset;
        preset.mId = JuceQuenmarLib::PresetDataId("Gig Bank", name, "Bass", "Me");
        preset.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
        preset.mParams["Filter_Cutoff"] = cutoff;
        const std::filesystem::path path = gig / song / name / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(path.string(), preset));
    }
    {
        ScopedMessageThreadAccess access;
        browser.populateDatabase(true);
        browser.OnDatabaseReady();
    }
    ASSERT_NE(browser.GetPlaylistController(), nullptr);
    const auto firstProgram = controller.GetReservedVstParamId(ReservedParams::kVstProgramChange0, 0);
    ASSERT_TRUE(firstProgram.has_value());
    const int32_t firstHelper = controller.GetMidiFrontEnd().mFirstHelper;
    // Messages of every MIDI channel count ("MIDI Channel" on all).
    const auto midiChannel = controller.GetReservedInternalParamId(ReservedParams::kMidiChannel, 0);
    ASSERT_TRUE(midiChannel.has_value());
    {
        ScopedMessageThreadAccess access;
        controller.SetParamValue(OriginCode(ChangeOrigin::kProgram), *midiChannel, ParamValue(0.5f / 17.0f));
    }

    struct Step
    {
        const char* mWhat;
        int mController; // -1: a program change
        int mValue;
        float mCutoff; // after the step
    };
    const Step steps[] = {
        {"MSB: the first playlist", 0, 0, -1.0f},
        {"LSB: the second song", 32, 1, 0.33f},
        {"LSB: the first song", 32, 0, 0.11f},
        {"program change: the song's second preset", -1, 1, 0.22f},
        {"program change past the song's presets: the next song's", -1, 2, 0.33f},
    };
    const float before = instance.Value("Filter_Cutoff");
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.mWhat);
        instance.Advance(kSecond);
        {
            ScopedMessageThreadAccess access;
            const Steinberg::Vst::ParamID tag =
                step.mController < 0 ? *firstProgram
                                     : static_cast<Steinberg::Vst::ParamID>(firstHelper + step.mController);
            ASSERT_EQ(controller.setParamNormalized(tag, step.mValue / 127.0), Steinberg::kResultOk);
        }
        WaitForLoads(controller);
        EXPECT_FLOAT_EQ(instance.Value("Filter_Cutoff"), step.mCutoff < 0.0f ? before : step.mCutoff);
    }
    EXPECT_TRUE(browser.IsPlaylistModeActive());
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing

namespace Quenmar::WrapperLib::Testing
{
namespace
{

std::string StateBytes(StateController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream());
    EXPECT_EQ(controller.getState(stream), Steinberg::kResultOk);
    return BytesOf(*stream);
}

/// What the instance plays before "save as": a factory preset loaded from
/// its file, or the state a host gives back of an instance that played none.
enum class Before
{
    kFactoryPreset,
    kNewInstanceState,
};

/// How "save as" reaches the manager: the browser builds the record, or the
/// save dialog hands the manager the current preset under the chosen names.
enum class Route
{
    kBrowser,
    kManager,
};

} // namespace

// "Save as" through the plug-in, from a factory preset and from a new
// instance's state: a user preset of this instrument in the bank the user
// chose, filed in the database and found by a search at once; the state's
// placeholder identity and the factory flag never reach it.
TEST(SaveAs, FilesAUserPresetOfThisInstrumentInTheChosenBank)
{
    struct Case
    {
        const char* mLabel;
        Before mBefore;
        Route mRoute;
        const char* mName;
    };
    const Case cases[] = {
        {"factory preset, browser", Before::kFactoryPreset, Route::kBrowser, "Amber Browser"},
        {"factory preset, manager", Before::kFactoryPreset, Route::kManager, "Amber Manager"},
        {"new instance, browser", Before::kNewInstanceState, Route::kBrowser, "First Browser"},
        {"new instance, manager", Before::kNewInstanceState, Route::kManager, "First Manager"},
    };
    std::string newInstanceState;
    {
        LiveInstance fresh;
        ASSERT_TRUE(fresh.initialised);
        newInstanceState = StateBytes(*fresh.controller);
    }
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        LiveInstance instance;
        ASSERT_TRUE(instance.initialised);
        StateController& controller = *instance.controller;
        auto& manager = *controller.GetPresetManager();
        auto& browser = manager.RequirePresetBrowserController();
        const std::filesystem::path root(browser.GetModel().GetPresetsFolder().string());
        if (each.mBefore == Before::kFactoryPreset)
        {
            JuceQuenmarLib::PresetData factory;
            factory.mId =
                JuceQuenmarLib::PresetDataId("Voltage Garden", "Amber Bass", "Bass", "Orvine Kessal");
            factory.mId.mIsFactory = true;
            factory.mId.mInstrumentId = JuceQuenmarLib::kProductInstrumentId;
            factory.mParams["Filter_Cutoff"] = 0.4f;
            const std::filesystem::path file = root / "Tarvex3" / "Factory" / "Voltage Garden" / "Amber Bass";
            std::filesystem::create_directories(file.parent_path());
            ASSERT_TRUE(JuceQuenmarLib::PresetData::WritePresetFile(file.string(), factory));
            ASSERT_TRUE(Request(controller, file.string(), 0));
            ASSERT_TRUE(manager.GetCurrentPreset().mId.mIsFactory);
        }
        else
        {
            auto stream = StreamOf(newInstanceState);
            ASSERT_EQ(controller.setState(stream), Steinberg::kResultOk);
            ASSERT_TRUE(JuceQuenmarLib::PresetManager::IsUnnamedState(manager.GetCurrentPreset().mId));
        }

        ScopedMessageThreadAccess access;
        JuceQuenmarLib::PresetDataId chosen = manager.GetCurrentPreset().mId;
        chosen.mName = each.mName;
        chosen.mPack = "Late Night";
        chosen.mType = "Bass";
        chosen.mSoundDesigner = "Me";
        if (each.mRoute == Route::kBrowser)
        {
            ASSERT_TRUE(browser.SavePresetIntoPart(chosen, 0));
        }
        else
        {
            JuceQuenmarLib::PresetData identity;
            identity.mId = chosen;
            ASSERT_TRUE(manager.SavePreset(identity, 0, true));
        }

        const std::filesystem::path saved = root / "Tarvex3" / "User" / "Late Night" / each.mName;
        JuceQuenmarLib::PresetData read;
        ASSERT_TRUE(JuceQuenmarLib::PresetData::ReadPresetFile(boost::filesystem::path(saved.string()), read,
                                                               JuceQuenmarLib::PresetData::eReadDefault))
            << saved;
        EXPECT_FALSE(read.mId.mIsFactory);
        EXPECT_EQ(read.mId.mInstrumentId, static_cast<std::int32_t>(JuceQuenmarLib::kProductInstrumentId));
        EXPECT_EQ(read.mId.mPack, "Late Night");
        EXPECT_EQ(read.mId.mName, each.mName);

        JuceQuenmarLib::Database& database = browser.GetModel().GetDatabase();
        EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Preset_Id p JOIN Packs k ON p.pack = k.key_id "
                                    "WHERE p.name = '" +
                                    std::string(each.mName) +
                                    "' AND k.name = 'Late Night' AND k.factory = 0 AND p.instrument_key = " +
                                    std::to_string(JuceQuenmarLib::kProductInstrumentId)),
                  1);
        EXPECT_EQ(database.QueryInt("SELECT COUNT(*) FROM Instruments WHERE key_id = 0 OR name = ''"), 0);
        browser.SetSearchText(each.mName);
        browser.RefreshPresetList(true, false);
        const auto& rows = browser.GetModel().GetResultRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().mId.mName, each.mName);
        EXPECT_FALSE(rows.front().mId.mIsFactory);
    }
}

// The placeholder a new instance's state carries is no name to file a preset
// under: saving under it is refused and writes nothing.
TEST(SaveAs, TheStatePlaceholderIsNoNameToSaveUnder)
{
    std::string newInstanceState;
    {
        LiveInstance fresh;
        ASSERT_TRUE(fresh.initialised);
        newInstanceState = StateBytes(*fresh.controller);
    }
    LiveInstance instance;
    ASSERT_TRUE(instance.initialised);
    auto& manager = *instance.controller->GetPresetManager();
    auto stream = StreamOf(newInstanceState);
    ASSERT_EQ(instance.controller->setState(stream), Steinberg::kResultOk);
    ScopedMessageThreadAccess access;
    JuceQuenmarLib::PresetData identity;
    identity.mId = manager.GetCurrentPreset().mId;
    ASSERT_TRUE(JuceQuenmarLib::PresetManager::IsUnnamedState(identity.mId));
    identity.mId.mType = "Bass";
    identity.mId.mSoundDesigner = "Me";
    EXPECT_FALSE(manager.SavePreset(identity, 0, true));
    const std::filesystem::path root(
        manager.RequirePresetBrowserController().GetModel().GetPresetsFolder().string());
    EXPECT_FALSE(std::filesystem::exists(root / "Tarvex3" / "User" / "STATE" / "STATE"));
}

} // namespace Quenmar::WrapperLib::Testing
