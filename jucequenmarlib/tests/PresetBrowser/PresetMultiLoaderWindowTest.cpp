// The multi-part preset loader built from a GUI description over a preset
// manager and the browser's presets: its voices and groups, what a choice
// loads into the manager and records in the undo history, group moves,
// renames, resets, stepping and the signals the GUI follows.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "../Preset/QuietPresetHost.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "BrowserWindowFixture.h"
#include "SharedPopupDescriptions.h"
#include "Preset/IPresetParamWrapper.h"
#include "PresetBrowser/Views/PresetLoaderComponent.h"
#include "PresetBrowser/Views/PresetMultiLoaderComponent.h"
#include "PresetBrowser/Views/PresetSavePopup.h"
#include "Undo/IUndoSystem.h"
#include "widgets/buttons/ButtonBase.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kWidth = 640;
constexpr int kHeight = 300;
constexpr int kRowHeight = 34;
constexpr const char* kNoEnabledVoice = "PresetMultiLoaderComponent : No enabled voice with current group id "
                                        "- we have to change the active one's";
constexpr const char* kNoFreeGroup =
    "PresetMultiLoaderComponent : No free group - dont change the active one's";

/// One parameter per voice: parameter i belongs to voice i.
class VoiceValues : public IPresetParamWrapper
{
public:
    static constexpr int kVoices = 4;
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData& preset, ParamId id, int) override
    {
        mApplied.push_back(std::to_string(id) + ":" +
                           (preset.mId.mName.empty() ? "default" : preset.mId.mName));
    }
    void StoreParamValue(PresetData& preset, ParamId id, int) override
    {
        preset.mParams["Voice" + std::to_string(id)] = 0.75f;
    }
    std::string GetParamTitle(ParamId id) override { return "Voice " + std::to_string(id); }
    std::string GetParamKey(ParamId id) override { return "Voice" + std::to_string(id); }
    int GetParamChildIndex(ParamId id) override { return static_cast<int>(id); }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {0, 1, 2, 3}; }

    std::vector<std::string> mApplied;
};

/// Records the transactions and changes the loader makes.
class RecordingUndo : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                         const std::string& name) override
    {
        mChanges.push_back({std::move(redo), std::move(undo), name});
    }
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
    void BeginTransaction(const std::string& name, bool reverseUndoOrder) override
    {
        mOpen = true;
        mLog.push_back("begin " + name);
        mFlags.push_back(reverseUndoOrder ? "last change undone first" : "first change undone first");
    }
    void EndTransaction(bool allowMerge) override
    {
        mOpen = false;
        mLog.push_back("end");
        mFlags.push_back(allowMerge ? "merges" : "stands alone");
    }
    void SetNextTransactionName(const std::string&) override {}
    void ResumeTransaction() override {}
    void MarkChangeTime() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return true; }
    void SetTransactionUndoOrder(bool) override {}

    struct Change
    {
        std::function<bool()> redo;
        std::function<bool()> undo;
        std::string name;
    };
    std::vector<Change> mChanges;
    std::vector<std::string> mLog;
    /// The flags of each begin and end, in order.
    std::vector<std::string> mFlags;
    bool mOpen = false;
};

class UndoHost : public QuietPresetHost
{
public:
    explicit UndoHost(IUndoSystem& undo) : mUndo(undo) {}
    bool IsRestoringState() const override { return false; }
    void BeforePresetLoad(int) override {}
    void AfterPresetLoad() override {}
    void CancelPresetLoad() override {}
    void OnPresetValuesApplied() override {}
    IUndoSystem* GetUndoSystem() const override { return &mUndo; }

private:
    IUndoSystem& mUndo;
};

std::string Voice(int n, bool withGroupLabel)
{
    const std::string number = std::to_string(n);
    const std::string y = std::to_string(8 + (n - 1) * kRowHeight);
    const auto button = [&](const std::string& prefix, int x, const std::string& text, bool monostable)
    {
        return "<button title=\"" + prefix + number + "\" x=\"" + std::to_string(x) + "\" y=\"" + y +
               "\" w=\"40\" h=\"26\" text=\"" + text + "\"" + (monostable ? " monostable=\"1\"" : "") +
               " bg-color=\"0xFF505070\" text-color=\"0xFFFFFFFF\"/>";
    };
    std::string text = button("PresetMultiLoader_Button_Single", 8, "On", false) +
                       "<presetloader title=\"PresetMultiLoader_Preset_Single" + number + "\" x=\"56\" y=\"" +
                       y +
                       "\" w=\"220\" h=\"26\" text=\"\" text-color=\"0xFFE6E6E6\" bg-color=\"0xFF303038\"/>" +
                       button("PresetMultiLoader_Button_previous", 284, "<", true) +
                       button("PresetMultiLoader_Button_next", 332, ">", true) +
                       button("PresetMultiLoader_Button_save", 380, "S", true) +
                       button("PresetMultiLoader_Button_reset", 428, "R", true);
    if (withGroupLabel)
        text += "<button title=\"PresetMultiLoader_SC_Group" + number + "\" x=\"476\" y=\"" + y +
                "\" w=\"40\" h=\"26\" text=\"\" monostable=\"1\" bg-color=\"0xFF406040\" "
                "text-color=\"0xFFFFFFFF\"/>";
    return text;
}

/// A loader whose first `loaders` voices have their children.
std::string Description(int loaders, const std::string& attributes = "", bool withGroupLabels = true)
{
    std::string text = "<components><presetmultiloader title=\"Multi\" x=\"0\" y=\"0\" w=\"640\" h=\"150\" "
                       "bg-color=\"0xFF222228\" single-type=\"voice\"" +
                       attributes + ">";
    for (int n = 1; n <= loaders; ++n)
        text += Voice(n, withGroupLabels);
    text += "</presetmultiloader>" + SavePopup() +
            "<message-popup title=\"MessagePopup\" x=\"170\" y=\"120\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            MessageParts("MessagePopup") + "</message-popup></components>";
    return text;
}

PresetDataId Fixture(const std::string& name)
{
    for (const PresetDatabaseTest::FixturePreset& entry : PresetDatabaseTest::kPresets)
        if (entry.mName == name)
        {
            PresetDataId id(entry.mBank, entry.mName, entry.mType, entry.mDesigner);
            id.mIsFactory = entry.mFactory;
            id.mInstrumentId = kProductInstrumentId;
            return id;
        }
    throw std::runtime_error("no fixture preset " + name);
}

template <class... Args>
boost::signals2::signal<void(Args...)>& SignalOf(DeclarativeUI::SmartComponent& widget,
                                                 const std::string& name)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!widget.GetSignal(name, entry))
        throw std::runtime_error("no signal " + name);
    return *boost::any_cast<boost::signals2::signal<void(Args...)>*>(entry.mValue);
}

template <class... Args, class... Values>
void CallSlot(DeclarativeUI::SmartComponent& widget, const std::string& name, Values&&... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!widget.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    boost::any_cast<std::function<void(Args...)>>(entry.mValue)(std::forward<Values>(args)...);
}

std::vector<std::string> MenuEntries(const juce::PopupMenu& menu)
{
    std::vector<std::string> out;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            out.push_back("--");
        else if (item.isSectionHeader)
            out.push_back("[" + item.text.toStdString() + "]");
        else
            out.push_back(item.text.toStdString() + " #" + std::to_string(item.itemID) +
                          (item.isEnabled ? "" : " disabled"));
    }
    return out;
}

class PresetMultiLoaderTest : public BrowserWindowFixture
{
protected:
    PresetMultiLoaderTest()
    {
        FillBrowser();
        mManager.SetHost(&mHost);
        auto wrapper = std::make_unique<VoiceValues>(&mManager);
        mValues = wrapper.get();
        mManager.SetPresetParamWrapper(std::move(wrapper));
        mManager.SetPresetDatabase(mController.get());
        mManager.GetCurrentPreset().mId = Fixture("Amber Bass");
    }
    ~PresetMultiLoaderTest() override { mManager.SetHost(nullptr); }

    /// The current preset becomes a multi whose parts hold these presets.
    void MakeMulti(const std::vector<std::string>& parts)
    {
        PresetData& current = mManager.GetCurrentPreset();
        current.mId.mMode = PresetDataId::eMode_Multi;
        current.mChildren.clear();
        for (const std::string& name : parts)
            current.mChildren.push_back(Fixture(name));
    }

    void Show(const std::string& description)
    {
        // A second build replaces the first one's widgets in the registry.
        if (mWindow != nullptr)
        {
            mWindow.reset();
            mRegistry.GetComponents().clear();
        }
        // The builder's last pass, which the plug-in's editor runs once the whole GUI exists.
        ShowWindow(
            description, kWidth, kHeight, [this] { Multi().InitAfterAllGUILoaded(); }, 100);
        mStates.clear();
        mGroupNames.clear();
        mGroupIds.clear();
        mConnections.emplace_back(SignalOf<int, int>(Multi(), "Children_State_Changed")
                                      .connect(
                                          [this](int voice, int state) {
                                              mStates.push_back({voice, state});
                                          }));
        mConnections.emplace_back(
            SignalOf<const std::string&>(Multi(), "CurrentGroupChanged_PresetName")
                .connect([this](const std::string& name) { mGroupNames.push_back(name); }));
        mConnections.emplace_back(SignalOf<const std::string&>(Multi(), "CurrentGroupChanged_Id")
                                      .connect([this](const std::string& id) { mGroupIds.push_back(id); }));
        mConnections.emplace_back(SignalOf<int>(Multi(), "SingleWasReset")
                                      .connect([this](int voice) { mResets.push_back(voice); }));
    }

    /// The loader shows the manager's current preset again, with the signals recorded afresh.
    void Refresh()
    {
        mStates.clear();
        mGroupNames.clear();
        mGroupIds.clear();
        mManager.NotifyCurrentPresetChanged();
    }

    PresetMultiLoaderComponent& Multi() { return Find<PresetMultiLoaderComponent>("Multi"); }
    PresetLoaderComponent& Loader(int n)
    {
        return Find<PresetLoaderComponent>("PresetMultiLoader_Preset_Single" + std::to_string(n));
    }
    std::vector<int> Groups()
    {
        std::vector<int> groups;
        for (const PresetMultiLoaderVoice& voice : Multi().GetVoices())
            groups.push_back(voice.mGroup);
        return groups;
    }
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        for (const PresetDataId& child : mManager.GetCurrentPreset().mChildren)
            names.push_back(child.mName);
        return names;
    }

    RecordingUndo mUndo;
    UndoHost mHost{mUndo};
    VoiceValues* mValues = nullptr;
    std::vector<std::pair<int, int>> mStates;
    std::vector<std::string> mGroupNames;
    std::vector<std::string> mGroupIds;
    std::vector<int> mResets;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

TEST_F(PresetMultiLoaderTest, AGuiWithoutTheVoiceCountOrAVoicesLoaderFailsToBuild)
{
    struct Case
    {
        std::string mDescription;
        const char* mMessage;
    };
    const Case cases[] = {
        {Description(3), "Attribute (nb-child) required not defined"},
        {Description(2, " nb-child=\"3\""),
         "The PresetLoaderComponent has not been defined - PresetMultiLoader_Preset_Single3"},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mMessage);
        try
        {
            mWindow = mBuilder.BuildComponentTree(Parse(each.mDescription), "window", kWidth, kHeight);
            ADD_FAILURE() << "built";
        }
        catch (const std::exception& error)
        {
            EXPECT_THAT(error.what(), HasSubstr(each.mMessage));
        }
        mWindow.reset();
    }
}

TEST_F(PresetMultiLoaderTest, ASinglePresetIsOneGroupShownButNotEditable)
{
    // This instrument's presets have one part: its loader is a single.
    Show(Description(3, " nb-child=\"3\""));
    Refresh();
    EXPECT_THAT(Groups(), ElementsAre(0, 0, 0));
    EXPECT_THAT(mStates, ElementsAre(std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 0}));
    EXPECT_THAT(mGroupIds, ElementsAre("1"));
    EXPECT_THAT(mGroupNames, ElementsAre("Amber Bass"));
    for (int n = 1; n <= 3; ++n)
    {
        EXPECT_EQ(Loader(n).GetText(), "Amber Bass");
        EXPECT_FALSE(Loader(n).isEnabled()) << "a single has no parts to edit";
        EXPECT_FALSE(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_reset" + std::to_string(n))
                         .isVisible());
    }
    // The edited mark reaches the loader once, and the group's name once.
    mManager.SetPresetModified(0, -1);
    DeclarativeUI::Testing::PumpMessages(20);
    mGroupNames.clear();
    CallSlot<int>(Multi(), "presetmodified", 0);
    CallSlot<int>(Multi(), "presetmodified", 0);
    EXPECT_EQ(Loader(1).GetText(), "Amber Bass*");
    EXPECT_THAT(mGroupNames, ElementsAre("Amber Bass*"));
}

TEST_F(PresetMultiLoaderTest, EqualNamesShareAGroupAndTheFirstVoicesGroupIsCurrent)
{
    struct Case
    {
        std::vector<std::string> mParts;
        bool mLabels;
        std::vector<int> mGroups;
        std::vector<std::pair<int, int>> mStates;
        std::vector<std::string> mLabelTexts;
    };
    const Case cases[] = {
        {{"Amber Bass", "Basalt Pad", "Amber Bass"},
         true,
         {0, 1, 0},
         {{0, 1}, {1, 0}, {2, 1}},
         {"1", "2", "1"}},
        // Without a group label each voice is a group of its own.
        {{"Amber Bass", "Basalt Pad", "Amber Bass"}, false, {0, 1, 2}, {{0, 1}, {1, 0}, {2, 0}}, {}},
        {{"Cobalt Lead", "Cobalt Lead", "Cobalt Lead"},
         true,
         {0, 0, 0},
         {{0, 1}, {1, 1}, {2, 1}},
         {"1", "1", "1"}},
        // Groups are numbered without gaps: the second name is group 2 wherever it starts.
        {{"Amber Bass", "Amber Bass", "Basalt Pad"},
         true,
         {0, 0, 1},
         {{0, 1}, {1, 1}, {2, 0}},
         {"1", "1", "2"}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mParts[0] + (each.mLabels ? " labelled" : ""));
        MakeMulti(each.mParts);
        Show(Description(3, " nb-child=\"3\"", each.mLabels));
        Refresh();
        EXPECT_EQ(Groups(), each.mGroups);
        EXPECT_EQ(mStates, each.mStates);
        EXPECT_THAT(mGroupIds, ElementsAre("1"));
        EXPECT_THAT(mGroupNames, ElementsAre(each.mParts[0]));
        for (std::size_t i = 0; i < each.mLabelTexts.size(); ++i)
            EXPECT_EQ(
                Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_SC_Group" + std::to_string(i + 1))
                    .GetText(),
                each.mLabelTexts[i]);
        EXPECT_TRUE(Loader(2).isEnabled());
        EXPECT_EQ(Loader(2).GetText(), each.mParts[1]);
    }
    Snapshot("preset_multi_loader.png");
}

TEST_F(PresetMultiLoaderTest, AChoiceLoadsIntoEveryVoiceOfItsGroupAsOneTransaction)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Amber Bass"});
    Show(Description(3, " nb-child=\"3\""));
    mValues->mApplied.clear();
    Loader(1).GetMenu().SetSelectedPreset(Fixture("Cobalt Lead"), 0);
    Loader(1).SetPreset(Fixture("Cobalt Lead"), true);
    EXPECT_THAT(mUndo.mLog, ElementsAre("begin Group 1 Load : Cobalt Lead", "end"));
    // One undo step that takes the voices' loads back from the last to the first.
    EXPECT_THAT(mUndo.mFlags, ElementsAre("last change undone first", "stands alone"));
    EXPECT_THAT(ChildNames(), ElementsAre("Cobalt Lead", "Basalt Pad", "Cobalt Lead"));
    EXPECT_THAT(mValues->mApplied, ElementsAre("0:Cobalt Lead", "2:Cobalt Lead"));
    EXPECT_EQ(Loader(3).GetText(), "Cobalt Lead");
    EXPECT_TRUE(mManager.IsCurrentPresetEdited());

    // A whole multi (part -1) cannot go into one voice.
    PresetDataId multi = Fixture("Drift Bass");
    multi.mMode = PresetDataId::eMode_Multi;
    Loader(2).GetMenu().SetSelectedPreset(multi, PresetPopupMenu::kFilterPart);
    Loader(2).SetPreset(multi, true);
    EXPECT_THAT(ChildNames(), ElementsAre("Cobalt Lead", "Basalt Pad", "Cobalt Lead"));
    EXPECT_EQ(mUndo.mLog.size(), 2u) << "no second transaction";
}

TEST_F(PresetMultiLoaderTest, TheGroupMenuListsGroupsAndMovesAVoiceWithAnUndoStep)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Basalt Pad"});
    Show(Description(3, " nb-child=\"3\""));
    EXPECT_THAT(
        MenuEntries(Multi().BuildGroupMenu()),
        ElementsAre("[Assign To]", "G1: Amber Bass #1", "G2: Basalt Pad #2", "--", "Create New group #3"));
    // A dismissed menu (result 0) records nothing and changes nothing.
    Multi().AssignVoiceToGroup(1, -1);
    EXPECT_TRUE(mUndo.mChanges.empty());
    EXPECT_THAT(Groups(), ElementsAre(0, 1, 1));

    // Onto a used group: the voice takes that group's preset and parameters.
    mValues->mApplied.clear();
    Multi().AssignVoiceToGroup(2, 0);
    ASSERT_EQ(mUndo.mChanges.size(), 1u);
    EXPECT_EQ(mUndo.mChanges[0].name, "Assign Voice 3 to Group : 2 --> 1");
    EXPECT_THAT(Groups(), ElementsAre(0, 1, 0));
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Basalt Pad", "Amber Bass"));
    EXPECT_THAT(mValues->mApplied, ElementsAre("2:Amber Bass"));
    EXPECT_EQ(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_SC_Group3").GetText(), "1");
    // Its undo step moves it back.
    EXPECT_TRUE(mUndo.mChanges[0].undo());
    EXPECT_THAT(Groups(), ElementsAre(0, 1, 1));
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Basalt Pad", "Basalt Pad"));
}

TEST_F(PresetMultiLoaderTest, AVoiceOpeningANewGroupCarriesTheGroupSuffixOnce)
{
    MakeMulti({"Amber Bass", "Amber Bass", "Amber Bass"});
    Show(Description(3, " nb-child=\"3\""));
    ASSERT_THAT(Groups(), ElementsAre(0, 0, 0));
    Multi().AssignVoiceToGroup(2, 1);
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Amber Bass", "Amber Bass (1)"));
    Multi().AssignVoiceToGroup(1, 1);
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Amber Bass (1)", "Amber Bass (1)"));
    // Moved on again, the old suffix gives way to the new one.
    Multi().AssignVoiceToGroup(2, 2);
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Amber Bass (1)", "Amber Bass (2)"));
    EXPECT_THAT(Groups(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Loader(3).GetText(), "Amber Bass (2)");
    EXPECT_THAT(MenuEntries(Multi().BuildGroupMenu()).back(), "Create New group #4 disabled");

    // Shown afresh, each voice keeps the group its name's suffix tells.
    MakeMulti({"Amber Bass", "Amber Bass", "Amber Bass"});
    Refresh();
    Multi().AssignVoiceToGroup(2, 1);
    Refresh();
    EXPECT_THAT(Groups(), ElementsAre(0, 0, 1));
    EXPECT_EQ(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_SC_Group3").GetText(), "2");
}

TEST_F(PresetMultiLoaderTest, RenamingAVoiceRenamesItsGroupWithUndoSteps)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Amber Bass"});
    Show(Description(3, " nb-child=\"3\""));
    CallSlot<const std::string&, int>(Multi(), "SetSingleName", std::string("Night Bass"), 0);
    EXPECT_THAT(ChildNames(), ElementsAre("Night Bass", "Basalt Pad", "Night Bass"));
    EXPECT_EQ(Loader(3).GetText(), "Night Bass*");
    ASSERT_EQ(mUndo.mChanges.size(), 2u);
    EXPECT_EQ(mUndo.mChanges[0].name, "Single 1 rename : Amber Bass --> Night Bass");
    // The same name again records nothing.
    Multi().SetSingleName("Night Bass", 2);
    EXPECT_EQ(mUndo.mChanges.size(), 2u);

    // What the other voices do afterwards writes their presets back, the new name kept.
    Loader(2).GetMenu().SetSelectedPreset(Fixture("Cobalt Lead"), 0);
    Loader(2).SetPreset(Fixture("Cobalt Lead"), true);
    EXPECT_THAT(ChildNames(), ElementsAre("Night Bass", "Cobalt Lead", "Night Bass"));
    EXPECT_THAT(
        MenuEntries(Multi().BuildGroupMenu()),
        ElementsAre("[Assign To]", "G1: Night Bass #1", "G2: Cobalt Lead #2", "--", "Create New group #3"));
}

TEST_F(PresetMultiLoaderTest, TheResetButtonAsksThenRestoresTheVoicesDefaults)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Amber Bass"});
    Show(Description(3, " nb-child=\"3\""));
    mValues->mApplied.clear();
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_reset2"));
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Find<DeclarativeUI::SmartComponent>("MessagePopup Message").GetText(),
              "Are you sure you want to reset this voice?");
    Snapshot("preset_multi_loader_reset.png");
    EXPECT_TRUE(mResets.empty()) << "nothing before the answer";
    Click(Find<DeclarativeUI::SmartComponent>("MessagePopup Buttons 1"));
    EXPECT_FALSE(Message().isVisible());
    EXPECT_THAT(mResets, ElementsAre(1));
    EXPECT_THAT(mValues->mApplied, ElementsAre("1:default")) << "only the voice's own parameters";
    EXPECT_EQ(Loader(2).GetText(), "");

    // With a reset preset the voice loads that preset of the factory pack.
    PresetDatabaseTest::WriteFixturePreset(
        mController->GetModel().GetPresetsFolder(),
        {"Factory", "Init Voice", "Template", "", "Orvine Kessal", true, {}, ""});
    mController->Init(false);
    Show(Description(3, " nb-child=\"3\" reset-preset-name=\"Init Voice\""));
    Multi().ResetVoice(2);
    EXPECT_THAT(ChildNames(), ElementsAre("Amber Bass", "Basalt Pad", "Init Voice"));
    EXPECT_EQ(Loader(3).GetText(), "Init Voice");
}

TEST_F(PresetMultiLoaderTest, TheSaveButtonSavesTheVoiceAsAUserSingleThatItsGroupThenLoads)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Amber Bass"});
    Show(Description(3, " nb-child=\"3\""));
    PresetSavePopup& popup = Find<PresetSavePopup>("PresetSavePopup");
    // The pop-up's own last pass, which the plug-in's editor runs for it too.
    popup.InitAfterAllGUILoaded();
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_save1"));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetListener(), &Multi());
    EXPECT_EQ(popup.GetOpenedPreset().mName, "Amber Bass");
    mValues->mApplied.clear();
    PresetDataId id;
    id.mName = "Own Voice";
    id.mPack = "User";
    id.mInstrumentId = kProductInstrumentId;
    id.mSoundDesigner = "Me";
    Multi().PopupSaveOk(id, true);
    const boost::filesystem::path file =
        mController->GetModel().GetPresetsFolder() / "Tarvex3" / "User" / "User" / "Own Voice";
    ASSERT_TRUE(boost::filesystem::exists(file));
    const PresetDataId saved = mController->GetPresetInfoByPath(file.string());
    EXPECT_EQ(saved.mName, "Own Voice");
    EXPECT_EQ(saved.mMode, PresetDataId::eMode_Single) << "one voice is saved as a single";
    // The saved preset goes into every voice of the saved voice's group.
    EXPECT_THAT(ChildNames(), ElementsAre("Own Voice", "Basalt Pad", "Own Voice"));
    EXPECT_THAT(mValues->mApplied, ElementsAre("0:Own Voice", "2:Own Voice"));
    EXPECT_EQ(Loader(1).GetText(), "Own Voice");
    EXPECT_EQ(Loader(3).GetText(), "Own Voice");
}

TEST_F(PresetMultiLoaderTest, GroupStepsSkipGroupsSwitchedOffAndKeepTheLastOne)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Cobalt Lead"});
    Show(Description(3, " nb-child=\"3\""));
    for (int n = 1; n <= 3; ++n)
        Find<ButtonBase>("PresetMultiLoader_Button_Single" + std::to_string(n)).SetToggleState(true);
    struct Step
    {
        const char* mSlot;
        int mExpected;
    };
    const Step steps[] = {{"EditNextGroup", 1},
                          {"EditNextGroup", 2},
                          {"EditNextGroup", 0},
                          {"EditPreviousGroup", 2},
                          {"EditPreviousGroup", 1}};
    for (const Step& step : steps)
    {
        CallSlot<const std::string&>(Multi(), step.mSlot, std::string());
        EXPECT_EQ(Multi().GetCurrentGroup(), step.mExpected) << step.mSlot;
    }
    // Switching off the current group's voice moves to the next group that is on.
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_Single2"));
    EXPECT_EQ(Multi().GetCurrentGroup(), 2);
    Find<ButtonBase>("PresetMultiLoader_Button_Single1").SetToggleState(false);
    const Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\ngui debug\n"};
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_Single3"));
    EXPECT_EQ(Multi().GetCurrentGroup(), 2) << "no group is on: the current one stays";
    EXPECT_EQ(mStates.back(), (std::pair{2, 1}));
    EXPECT_EQ(log.LinesWith(kNoEnabledVoice), 1);
    EXPECT_EQ(log.LinesWith(kNoFreeGroup), 1);
    CallSlot<const std::string&>(Multi(), "EditNextGroup", std::string());
    EXPECT_EQ(Multi().GetCurrentGroup(), 2);
    EXPECT_EQ(log.LinesWith(kNoFreeGroup), 2);
}

TEST_F(PresetMultiLoaderTest, ACurrentGroupEveryVoiceLeftStaysCurrent)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Cobalt Lead"});
    Show(Description(3, " nb-child=\"3\""));
    for (int n = 1; n <= 3; ++n)
        Find<ButtonBase>("PresetMultiLoader_Button_Single" + std::to_string(n)).SetToggleState(true);
    ASSERT_EQ(Multi().GetCurrentGroup(), 0);
    // The first voice joins group 1: no voice is left in the current group 0.
    Multi().AssignVoiceToGroup(0, 1);
    ASSERT_THAT(Groups(), ElementsAre(1, 1, 2));
    const Quenmar::Testing::SingletonLogCapture log{"LogInRelease 1\ngui debug\n"};
    for (const char* slot : {"EditNextGroup", "EditPreviousGroup"})
    {
        CallSlot<const std::string&>(Multi(), slot, std::string());
        EXPECT_EQ(Multi().GetCurrentGroup(), 0) << slot << " has no entry to step from";
    }
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_Single3"));
    EXPECT_EQ(Multi().GetCurrentGroup(), 0);
    EXPECT_EQ(log.LinesWith(kNoEnabledVoice), 1);
    EXPECT_EQ(log.LinesWith(kNoFreeGroup), 0);
}

TEST_F(PresetMultiLoaderTest, PreviousAndNextStepThroughTheLoadersMenu)
{
    MakeMulti({"Amber Bass", "Basalt Pad", "Cobalt Lead"});
    Show(Description(3, " nb-child=\"3\""));
    PresetPopupMenu& menu = Loader(2).GetMenu();
    menu.RebuildItems(PresetPopupMenu::eKindPacks);
    const std::vector<PresetPopupMenu::Item> items = menu.GetItemTable();
    ASSERT_GE(items.size(), 3u);
    menu.SetSelectedPreset(items[1].mId, 0);
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_next2"));
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[1].mName, items[2].mId.mName);
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_previous2"));
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_previous2"));
    EXPECT_EQ(mManager.GetCurrentPreset().mChildren[1].mName, items[0].mId.mName);
    const std::size_t transactions = mUndo.mLog.size();
    Click(Find<DeclarativeUI::SmartComponent>("PresetMultiLoader_Button_previous2"));
    EXPECT_EQ(mUndo.mLog.size(), transactions) << "the first entry has no previous";
    EXPECT_EQ(Loader(2).GetText(), items[0].mId.mName);
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
