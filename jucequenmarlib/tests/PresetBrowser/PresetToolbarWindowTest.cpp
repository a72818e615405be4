// The preset toolbar built by the real builder over a browser controller and
// a preset manager, in a window with the GUI's message pop-up and a panel
// named as the toolbar's popup container: previous and next show each step's
// name at once and load only the last one when the reload timer fires, a
// click on the name shows the container instead of the menu, and the
// loader's results reach the toolbar's signal and message pop-up.

#include <gtest/gtest.h>

#include "ToolbarButtonsSupport.h"
#include "../Preset/QuietPresetHost.h"
#include "BrowserWindowFixture.h"
#include "DeclarativeUI/TagCreators.h"
#include "MenuTexts.h"
#include "Preset/Catalogue/InstrumentCatalogue.h"
#include "Preset/IPresetParamWrapper.h"
#include "Preset/Loader/PresetLoadRequest.h"
#include "Preset/PresetManager.h"
#include "PresetBrowser/Views/BrowserToolbarPreset.h"
#include "PresetBrowser/Views/PresetBrowserResultList.h"
#include "PresetBrowser/Views/SmartFilledBank.h"
#include "widgets/viewport/ZoomableComponent.h"
#include "PresetBrowser/Views/PresetTransferNames.h"
#include "PresetBrowser/SoundDesign/Views/SoundDesignerWindow.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/panels/ATopLevelComponent.h"
#include "widgets/panels/MessagePopup.h"
#include "basictools/tests/SingletonLogCapture.h"
#include "encoding/Accessibility.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>
#include <typeinfo>

// The colours, font and sizes every result list's node declares.
#define TEST_RESULT_LIST_LOOK                                                                                \
    "font=\"DejaVuSans.ttf\" fontsize=\"13\" fontsize-title=\"13\" scrollbar-width=\"8\" "                   \
    "text-color=\"0xFFE6E6E6\" title-color=\"0xFFFFFFFF\" header-color=\"0xFFA0A0A8\" "                      \
    "bar-color=\"0xFF3A3A44\" bg-hover-color=\"0xFF303038\" text-hover-color=\"0xFFFFFFFF\" "                \
    "text-active-color=\"0xFFFFFFFF\" text-color-grey=\"0xFFA0A0A8\""

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The file chooser a toolbar action opened, when one shows.
juce::FileChooserDialogBox* OpenFileChooser()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window =
                dynamic_cast<juce::FileChooserDialogBox*>(juce::Desktop::getInstance().getComponent(i)))
            return window;
    return nullptr;
}

constexpr int kWidth = 640;
constexpr int kHeight = 300;
/// Long enough that three calls in a row all fall inside it.
constexpr int kReloadDelayMs = 150;

/// The menu texts head, then the preset menu's tag items over the fixture's
/// database (every default tag, in its stored order), then tail.
std::vector<std::string> WithTagItems(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    for (const char* tag : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
        head.emplace_back(tag);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

/// The message part wraps a long question, as in the instrument's GUI.
std::string PopupParts(const std::string& name)
{
    return "<smartcomponent title=\"" + name +
           " Title\" x=\"10\" y=\"5\" w=\"280\" h=\"24\" text-color=\"0xFFFFFFFF\"/>"
           "<smartcomponent title=\"" +
           name +
           " Message\" x=\"10\" y=\"34\" w=\"280\" h=\"80\" text-color=\"0xFFE0E0E0\" "
           "text-multiline=\"1\"/>" +
           "<button title=\"" + name +
           " Buttons 1\" x=\"20\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>"
           "<button title=\"" +
           name +
           " Buttons 2\" x=\"120\" y=\"120\" w=\"80\" h=\"26\" bg-color=\"0xFF6060A0\" "
           "text-color=\"0xFFFFFFFF\"/>";
}

/// Two preset lists in the toolbar's popup container, the first one scrolling in its view, the second
/// one hidden; each shows two rows.
constexpr const char* kContainerLists =
    "<zoomablecomponent title=\"Toolbar Presets View\" x=\"10\" y=\"40\" w=\"280\" h=\"48\" "
    "attached_comp=\"Toolbar Presets List\" zooming=\"0\">"
    "<presetbrowserresultlist title=\"Toolbar Presets List\" x=\"0\" y=\"0\" w=\"280\" h=\"48\" "
    "row-height=\"24\" bg-active-color=\"0xFFC07020\" " TEST_RESULT_LIST_LOOK "/>"
    "</zoomablecomponent>"
    "<presetbrowserresultlist title=\"Toolbar Recent List\" x=\"10\" y=\"100\" w=\"280\" h=\"48\" "
    "row-height=\"24\" bg-active-color=\"0xFFC07020\" hide=\"1\" " TEST_RESULT_LIST_LOOK "/>";

/// `attributes` replace the toolbar's reload delay when given.
std::string Description(bool withContainer, const std::string& containerLists = std::string(),
                        const std::string& attributes = std::string())
{
    std::string text =
        "<components>"
        "<browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"640\" h=\"28\" "
        "bg-color=\"0xFF262626\" " +
        (attributes.empty() ? "preset-load-delay=\"" + std::to_string(kReloadDelayMs) + "\"" : attributes) +
        ">"
        "<button title=\"Toolbar_Preset_Previous\" x=\"4\" y=\"2\" w=\"28\" h=\"24\" "
        "text=\"&lt;\" monostable=\"1\" bg-color=\"0xFF3A3A3A\" text-color=\"0xFFE6E6E6\"/>"
        "<button title=\"Toolbar_Preset_Next\" x=\"36\" y=\"2\" w=\"28\" h=\"24\" "
        "text=\"&gt;\" monostable=\"1\" bg-color=\"0xFF3A3A3A\" text-color=\"0xFFE6E6E6\"/>"
        "<button title=\"Toolbar_Preset_Preset\" x=\"72\" y=\"2\" w=\"300\" h=\"24\" text=\"\" "
        "monostable=\"1\" bg-color=\"0xFF101010\" text-color=\"0xFFE6E6E6\"/>"
        "<button title=\"Toolbar_Preset_Favorite\" x=\"380\" y=\"2\" w=\"28\" h=\"24\" "
        "text=\"L\" bg-color=\"0xFF3A3A3A\" bg-active-color=\"0xFFC07020\"/>"
        "<label title=\"Toolbar_banner\" x=\"420\" y=\"2\" w=\"120\" h=\"24\" text=\"\" "
        "text-color=\"0xFFB0B0B0\"/>" +
        HiddenToolbarButtons({"Toolbar_Preset_Previous", "Toolbar_Preset_Next", "Toolbar_Preset_Preset",
                              "Toolbar_Preset_Favorite"}) +
        "</browser_toolbar_preset>";
    if (withContainer)
        text += "<toplevel title=\"PresetToolbarPopup Container\" x=\"72\" y=\"30\" w=\"300\" h=\"200\" "
                "bg-color=\"0xFF30507A\" hide=\"1\">"
                "<label title=\"Container Caption\" x=\"10\" y=\"10\" w=\"280\" h=\"24\" "
                "text=\"PRESET LIST\" text-color=\"0xFFFFFFFF\"/>" +
                containerLists + "</toplevel>";
    text += "<message-popup title=\"MessagePopup\" x=\"170\" y=\"70\" w=\"300\" h=\"160\" "
            "bg-color=\"0xFF404048\">" +
            PopupParts("MessagePopup") + "</message-popup></components>";
    return text;
}

/// The instrument's live values as the preset manager reads them: its cutoff, edited.
class LiveCutoff : public IPresetParamWrapper
{
public:
    static constexpr float kEdited = 0.75f;
    using IPresetParamWrapper::IPresetParamWrapper;
    void ApplyParamValue(PresetData&, ParamId, int) override {}
    void StoreParamValue(PresetData& preset, ParamId, int) override
    {
        preset.mParams["Filter_Cutoff"] = kEdited;
    }
    std::string GetParamTitle(ParamId) override { return "Filter Cutoff"; }
    std::string GetParamKey(ParamId) override { return "Filter_Cutoff"; }
    int GetParamChildIndex(ParamId) override { return -1; }
    std::vector<ParamId> GetParamIds(unsigned, int) override { return {1}; }
};

class PresetToolbarWindowTest : public BrowserWindowFixture
{
protected:
    void BuildToolbar(bool withContainer, const std::string& containerLists = std::string(),
                      const std::string& attributes = std::string())
    {
        FillBrowser();
        mController->SetRequestSender(
            [this](const PresetLoadRequest& request)
            {
                mRequests.push_back(boost::filesystem::path(request.mPath).filename().string());
                return true;
            });
        ShowWindow(Description(withContainer, containerLists, attributes), kWidth, kHeight,
                   [this] { Toolbar().InitAfterAllGUILoaded(); });
    }

    BrowserToolbarPreset& Toolbar() { return Find<BrowserToolbarPreset>("ToolbarPreset"); }

    /// What the stand-alone application's link tells the toolbar once it is there (1) or gone (0).
    void SendAudioSettingsEnabled(int enabled)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(Toolbar().GetSlot("SetAudioSettingsEnabled", entry));
        boost::any_cast<std::function<void(int)>>(entry.mValue)(enabled);
    }

    /// Pumps until the reload timer has fired.
    bool WaitForReload()
    {
        return DeclarativeUI::Testing::PumpMessagesUntil([this] { return !Toolbar().IsReloadArmed(); });
    }

    /// Makes the fixture preset of that name the current preset.
    /// A folder beside the test's database for exported files.
    boost::filesystem::path TransferFolder() const
    {
        const boost::filesystem::path folder =
            boost::filesystem::path(mFile.Path()).parent_path() / "transfer";
        boost::filesystem::create_directories(folder);
        return folder;
    }

    void MakeCurrent(const std::string& name, bool factory, const std::string& bank)
    {
        const boost::filesystem::path file = mController->GetModel().GetPresetsFolder() / "Tarvex3" /
                                             (factory ? "Factory" : "User") / bank / name;
        PresetData preset;
        ASSERT_TRUE(PresetData::ReadPresetFile(file, preset, PresetData::eReadDefault));
        mManager.SetCurrentPreset(preset, file.string(), 0);
        mManager.ClearPresetModified();
    }

    std::vector<std::string> mRequests;
};

// The main toolbar cannot work without its name, menu, step and favourite
// buttons: a GUI that leaves one out (the others given) fails to build, and
// the log says so. One GUI per case: a refused build keeps its names taken.
class MandatoryToolbarButtonTest : public PresetToolbarWindowTest,
                                   public ::testing::WithParamInterface<const char*>
{
};

TEST_P(MandatoryToolbarButtonTest, AToolbarWithoutItIsRefused)
{
    const Quenmar::Testing::SingletonLogCapture log;
    const std::string error = BuildError("<browser_toolbar_preset x=\"0\" y=\"0\" w=\"300\" h=\"28\">" +
                                         HiddenToolbarButtons({GetParam()}) + "</browser_toolbar_preset>");
    EXPECT_NE(error.find("Missing at least one mandatory button"), std::string::npos) << error;
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            {
                                return line.find(" | internal ") != std::string::npos &&
                                       line.find(" | error ") != std::string::npos &&
                                       line.find("Missing mandatory button in toolbar. ") !=
                                           std::string::npos;
                            }),
              1);
}

INSTANTIATE_TEST_SUITE_P(EachButton, MandatoryToolbarButtonTest,
                         ::testing::Values("Toolbar_Preset_Preset", "Toolbar_Settings_Button",
                                           "Toolbar_Preset_Previous", "Toolbar_Preset_Next",
                                           "Toolbar_Preset_Favorite"));

TEST_F(PresetToolbarWindowTest, QuickStepsShowEveryNameAndLoadOnlyTheLast)
{
    BuildToolbar(false);
    EXPECT_EQ(Toolbar().GetPresetLoadDelay(), kReloadDelayMs);
    // The browser was never shown: the first step starts at the top of the list.
    for (const char* shown : {"Amber Bass", "Basalt Pad", "Cobalt Lead"})
    {
        Toolbar().LoadNextPreset();
        EXPECT_EQ(Toolbar().GetShownPresetName(), shown) << "the name follows each step at once";
        EXPECT_TRUE(Toolbar().IsReloadArmed());
    }
    EXPECT_TRUE(mRequests.empty()) << "nothing loads while the steps come quicker than the delay";
    ASSERT_TRUE(WaitForReload());
    EXPECT_EQ(mRequests, std::vector<std::string>{"Cobalt Lead"});
    DeclarativeUI::Testing::PumpMessages(2 * kReloadDelayMs);
    EXPECT_EQ(mRequests.size(), 1u) << "the timer fires once per arming";
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "preset_toolbar_stepped.png");
}

TEST_F(PresetToolbarWindowTest, StepsWrapAroundTheEndsOfTheList)
{
    BuildToolbar(false);
    const struct
    {
        int mSteps;
        const char* mLoaded;
    } steps[] = {
        {-1, "Amber Bass"}, // no current preset yet: the first row
        {-1, "Flux's Pad"}, // before the first row: the last
        {1, "Amber Bass"},  // after the last row: the first
        {1, "Basalt Pad"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mLoaded);
        mRequests.clear();
        Toolbar().LoadRelativePreset(step.mSteps);
        ASSERT_TRUE(WaitForReload());
        EXPECT_EQ(mRequests, std::vector<std::string>{step.mLoaded});
        EXPECT_EQ(Toolbar().GetPendingPresetPath().empty(), false);
    }
    // The GUI's buttons reach the same steps through the slot.
    mRequests.clear();
    Click(Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Previous"));
    ASSERT_TRUE(WaitForReload());
    EXPECT_EQ(mRequests, std::vector<std::string>{"Amber Bass"});
}

TEST_F(PresetToolbarWindowTest, ASecondarySlotHasTheRealToolbarWithTheChildrenItDeclares)
{
    mRegistry.SetSlotIndex(1);
    BuildToolbar(false);
    for (const char* child : {BrowserToolbarPreset::kNameLabel, BrowserToolbarPreset::kPreviousButton,
                              BrowserToolbarPreset::kNextButton})
        EXPECT_NE(mWindow->FindChild(child, true), nullptr) << child;
    Toolbar().LoadNextPreset();
    ASSERT_TRUE(WaitForReload());
    EXPECT_EQ(mRequests, std::vector<std::string>{"Amber Bass"});
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "preset_toolbar_secondary_slot.png");
}

TEST_F(PresetToolbarWindowTest, TheCompactProductsSecondarySlotHasTheRealToolbarWithoutItsChildren)
{
    mRegistry.SetSlotIndex(1);
    mBuilder.SetProductName(DeclarativeUI::TagCreators::kCompactToolbarProduct);
    BuildToolbar(false);
    for (const char* child : {BrowserToolbarPreset::kNameLabel, BrowserToolbarPreset::kPreviousButton,
                              BrowserToolbarPreset::kNextButton})
        EXPECT_EQ(mWindow->FindChild(child, true), nullptr) << child;
    // The toolbar itself still steps through the presets.
    Toolbar().LoadNextPreset();
    ASSERT_TRUE(WaitForReload());
    EXPECT_EQ(mRequests, std::vector<std::string>{"Amber Bass"});
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "preset_toolbar_compact_slot.png");
}

TEST_F(PresetToolbarWindowTest, ANameClickShowsThePopupContainerInsteadOfTheMenu)
{
    BuildToolbar(true);
    auto& container = Find<ATopLevelComponent>(BrowserToolbarPreset::kPopupContainerName);
    ASSERT_FALSE(container.isVisible());
    EXPECT_FALSE(Toolbar().IsPresetListShown());
    Click(Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset"));
    EXPECT_TRUE(container.isVisible());
    EXPECT_TRUE(Toolbar().IsPresetListShown());
    EXPECT_FALSE(IsMenuShown()) << "the container takes the menu's place";
    EXPECT_TRUE(mController->IsToolbarPresetListShown()) << "the controller asks the registered toolbar";
    DeclarativeUI::Testing::PumpMessages(50);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "preset_toolbar_container.png");
    mController->GetToolbarBrowser()->HidePopupContainer();
    EXPECT_FALSE(container.isVisible());
    EXPECT_FALSE(Toolbar().IsPresetListShown());
}

// A step through the browser's list (a keyboard's encoder) moves the selection of the toolbar's
// lists that are on screen to the stepped row and scrolls it into view; hidden lists, the loaded
// preset and the toolbar's name stay as they were.
TEST_F(PresetToolbarWindowTest, TheToolbarsShownListsFollowAStepThroughTheList)
{
    BuildToolbar(true, kContainerLists);
    auto& shown = Find<PresetBrowserResultList>("Toolbar Presets List");
    auto& hidden = Find<PresetBrowserResultList>("Toolbar Recent List");
    mController->ActivateList();
    std::vector<SBrowserRow> rows;
    for (const PresetResultRow& row : mController->GetModel().GetResultRows())
        rows.push_back({row.mId.mName, row.mId.mType, row.mId.mPack});
    ASSERT_GE(rows.size(), 4u) << "enough rows that the last one lies below the list's two";
    for (PresetBrowserResultList* list : {&shown, &hidden})
        list->SetRows(rows);
    const std::string name = Toolbar().GetShownPresetName();

    (void)mController->GetRelativePreset(1, 0.0f);
    EXPECT_TRUE(shown.GetSelectedRows().empty()) << "the container is closed: its lists are not on screen";

    Click(Find<DeclarativeUI::SmartComponent>("Toolbar_Preset_Preset"));
    ASSERT_TRUE(shown.isShowing());
    const int last = static_cast<int>(rows.size()) - 1;
    struct Step
    {
        int steps;
        int row;
    };
    // From row 1 (the step above): back to row 0, then back again round to the last row.
    for (const Step& step : {Step{-1, 0}, Step{-1, last}})
    {
        SCOPED_TRACE(step.row);
        (void)mController->GetRelativePreset(step.steps, 0.0f);
        EXPECT_EQ(shown.GetSelectedRows(), std::vector<int>{step.row});
        EXPECT_TRUE(shown.getLocalBounds().contains(shown.GetRowBounds(step.row).getCentre()))
            << "the stepped row is scrolled into view";
        EXPECT_TRUE(hidden.GetSelectedRows().empty()) << "a hidden list keeps its selection";
    }
    EXPECT_GT(Find<ZoomableComponent>("Toolbar Presets View").GetViewport().getViewPositionY(), 0)
        << "the view scrolled down to the last row";
    EXPECT_TRUE(mRequests.empty()) << "a step selects, it does not load";
    EXPECT_EQ(Toolbar().GetShownPresetName(), name);
    DeclarativeUI::Testing::PumpMessages(50);
    SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()), "preset_toolbar_list_follows.png");
}

TEST_F(PresetToolbarWindowTest, LoadResultsSignalSuccessAndShowFailures)
{
    BuildToolbar(false);
    int started = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("StartLoadPreset", entry));
    auto* signal = boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue);
    const boost::signals2::scoped_connection connection = signal->connect([&started] { ++started; });

    const struct
    {
        int mCode;
        bool mStarted;
        const char* mMessage; // null: no message shown
    } cases[] = {
        {ePresetLoaded, true, nullptr},
        {ePresetFileMissing, false, "The preset can't be found."},
        {ePresetLoadFailed, false,
         "This preset can't be opened in this version of Tarvex3.\nPlease update to the latest version."},
        {ePresetLoadSkipped, false, nullptr},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mCode);
        started = 0;
        Message().Hide();
        // The loader reports through the controller's registered toolbar.
        ASSERT_EQ(mController->GetToolbarBrowser(), &Toolbar());
        mController->GetToolbarBrowser()->OnPresetLoadResult(each.mCode);
        EXPECT_EQ(started, each.mStarted ? 1 : 0);
        EXPECT_EQ(Message().isVisible(), each.mMessage != nullptr);
        if (each.mMessage != nullptr)
        {
            ASSERT_NE(Message().GetMessagePart(), nullptr);
            EXPECT_EQ(Message().GetMessagePart()->GetText(), each.mMessage);
        }
        if (each.mCode == ePresetLoadFailed)
        {
            DeclarativeUI::Testing::PumpMessages(50);
            SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()),
                    "preset_toolbar_version_error.png");
        }
    }
    // A hidden toolbar says nothing.
    Message().Hide();
    Toolbar().setVisible(false);
    Toolbar().OnPresetLoadResult(ePresetFileMissing);
    EXPECT_FALSE(Message().isVisible());
}

// The GUI description hides what only the stand-alone application offers
// when the toolbar says so once the GUI is built, and waits for a load to
// have been applied before it acts on the new values.
TEST_F(PresetToolbarWindowTest, TheToolbarTellsTheStandaloneFlagAndTheEndOfEachLoad)
{
    BuildToolbar(false);
    std::vector<int> standalone;
    int loadsDone = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("IsStandalone", entry));
    const boost::signals2::scoped_connection flag =
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
            ->connect([&standalone](int on) { standalone.push_back(on); });
    ASSERT_TRUE(Toolbar().GetSignal("PresetLoadedAllDone", entry));
    const boost::signals2::scoped_connection done =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
            ->connect([&loadsDone] { ++loadsDone; });

    for (const bool inStandalone : {true, false})
    {
        Toolbar().SetStandalone(inStandalone);
        Toolbar().InitAfterAllGUILoaded();
    }
    EXPECT_EQ(standalone, (std::vector<int>{1, 0}));

    mManager.SetPresetLoading(true, 0);
    EXPECT_EQ(loadsDone, 0) << "nothing while the load applies its values";
    mManager.SetPresetLoading(false, 0);
    EXPECT_EQ(loadsDone, 1);
    // A load that ends on the loader's thread is told on the message thread.
    std::thread([this] { mManager.SetPresetLoading(false, 0); }).join();
    EXPECT_EQ(loadsDone, 1);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&loadsDone] { return loadsDone == 2; }));
}

// A GUI built for the stand-alone application says so as soon as it is built:
// the flag comes with the build, not after it.
TEST_F(PresetToolbarWindowTest, AToolbarBuiltForTheStandaloneApplicationSaysSo)
{
    mRegistry.SetStandalone(true);
    BuildToolbar(false);
    std::vector<int> standalone;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("IsStandalone", entry));
    const boost::signals2::scoped_connection flag =
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue)
            ->connect([&standalone](int on) { standalone.push_back(on); });
    Toolbar().InitAfterAllGUILoaded();
    EXPECT_EQ(standalone, std::vector<int>{1});
}

std::vector<std::string>& Spoken()
{
    static std::vector<std::string> spoken;
    return spoken;
}

// Screen readers find the preset's name as the title of the name button,
// or of the toolbar while the button takes no mouse; a step speaks the new
// name at once. A change of what the manager offers shows the preset again.
TEST_F(PresetToolbarWindowTest, TheNameIsTitledForScreenReadersAndAStepIsSpoken)
{
    BuildToolbar(false);
    auto& name = Find<DeclarativeUI::SmartComponent>(BrowserToolbarPreset::kNameLabel);
    const struct
    {
        const char* mPreset;
        bool mNameEnabled;
    } changes[] = {{"Ember Keys", true}, {"Flux's Pad", false}};
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.mPreset);
        name.setEnabled(change.mNameEnabled);
        MakeCurrent(change.mPreset, false, "My Bank");
        mManager.NotifyCurrentPresetChanged();
        DeclarativeUI::Testing::PumpMessages(30);
        EXPECT_EQ(Toolbar().GetShownPresetName(), change.mPreset);
        EXPECT_EQ(
            (change.mNameEnabled ? static_cast<juce::Component&>(name) : Toolbar()).getTitle().toStdString(),
            change.mPreset);
    }
    EXPECT_EQ(name.getTitle().toStdString(), "Ember Keys") << "the disabled name keeps its title";
    name.setEnabled(true);

    // The manager's own change: the toolbar shows the preset it holds now.
    MakeCurrent("Basalt Pad", true, "Voltage Garden");
    mManager.NotifyListeners(IPresetManager::ePresetManagerChanged);
    EXPECT_EQ(Toolbar().GetShownPresetName(), "Basalt Pad");

    Spoken().clear();
    SetAnnouncementHandler([](const std::string& text) { Spoken().push_back(text); });
    SetAccessibilityState(true);
    Toolbar().LoadNextPreset();
    SetAccessibilityState(false);
    SetAnnouncementHandler(nullptr);
    EXPECT_EQ(Spoken(), std::vector<std::string>{Toolbar().GetShownPresetName()});
    EXPECT_EQ(name.getTitle().toStdString(), Toolbar().GetShownPresetName());
}

TEST_F(PresetToolbarWindowTest, TheBannerShowsTheInstrumentsNameWithoutItsVersion)
{
    BuildToolbar(false);
    EXPECT_EQ(Find<DeclarativeUI::SmartComponent>("Toolbar_banner").GetText(), "Tarvex");
}

// A GUI opened on a preset loaded before (a multi in a playlist here) learns
// it from the toolbar as it would learn a change: the connections the
// description made hear the whole sequence once the GUI is loaded.
TEST_F(PresetToolbarWindowTest, TheGuiItOpensWithHearsTheCurrentPreset)
{
    FillBrowser();
    PresetData current;
    current.mId.mName = "Drift Bass";
    current.mId.mMode = 1;
    current.mId.mPlaylistPreset = 3;
    mManager.SetCurrentPreset(current, "", 0);
    mManager.ClearPresetModified();
    DeclarativeUI::Testing::PumpMessages(30);
    std::vector<std::string> heard;
    ShowWindow(
        Description(false), kWidth, kHeight,
        [this, &heard]
        {
            std::vector<boost::signals2::scoped_connection> connections;
            for (const char* name : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset"})
            {
                DeclarativeUI::SignalSlotEntry entry;
                ASSERT_TRUE(Toolbar().GetSignal(name, entry)) << name;
                connections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                             ->connect([&heard, name] { heard.emplace_back(name); }));
            }
            DeclarativeUI::SignalSlotEntry text;
            ASSERT_TRUE(Toolbar().GetSignal("ChangeCurrentPresetMultiName", text));
            connections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(text.mValue)
                    ->connect([&heard](const std::string& name) { heard.push_back("Multi:" + name); }));
            DeclarativeUI::SignalSlotEntry playlist;
            ASSERT_TRUE(Toolbar().GetSignal("IsPlaylistPreset", playlist));
            connections.emplace_back(
                boost::any_cast<boost::signals2::signal<void(int)>*>(playlist.mValue)
                    ->connect([&heard](int on) { heard.push_back("Playlist:" + std::to_string(on)); }));
            Toolbar().InitAfterAllGUILoaded();
        });
    EXPECT_EQ(heard, (std::vector<std::string>{"StopLoadPreset", "LoadPresetMulti", "LoadAnyPreset",
                                               "Multi:Drift Bass", "Playlist:1"}));
    EXPECT_EQ(Toolbar().GetShownPresetName(), "Drift Bass");
}

TEST_F(PresetToolbarWindowTest, ACurrentPresetChangeEmitsItsSignalsInOrder)
{
    BuildToolbar(false);
    std::vector<std::string> heard;
    std::vector<boost::signals2::scoped_connection> connections;
    for (const char* name : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset"})
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(Toolbar().GetSignal(name, entry)) << name;
        connections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                     ->connect([&heard, name] { heard.emplace_back(name); }));
    }
    for (const char* name : {"ChangeCurrentPresetName", "ChangeCurrentPresetMultiName"})
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(Toolbar().GetSignal(name, entry)) << name;
        connections.emplace_back(
            boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue)
                ->connect([&heard, name](const std::string& text)
                          { heard.push_back(std::string(name) + ":" + text); }));
    }
    DeclarativeUI::SignalSlotEntry playlist;
    ASSERT_TRUE(Toolbar().GetSignal("IsPlaylistPreset", playlist));
    connections.emplace_back(
        boost::any_cast<boost::signals2::signal<void(int)>*>(playlist.mValue)
            ->connect([&heard](int on) { heard.push_back("IsPlaylistPreset:" + std::to_string(on)); }));

    const struct
    {
        int mMode;
        int mPlaylist;
        std::vector<std::string> mHeard;
    } cases[] = {
        {0,
         0,
         {"StopLoadPreset", "LoadPreset", "LoadAnyPreset", "ChangeCurrentPresetName:Drift Bass",
          "IsPlaylistPreset:0"}},
        {1,
         3,
         {"StopLoadPreset", "LoadPresetMulti", "LoadAnyPreset", "ChangeCurrentPresetMultiName:Drift Bass",
          "IsPlaylistPreset:1"}},
    };
    auto& next = Find<DeclarativeUI::SmartComponent>(BrowserToolbarPreset::kNextButton);
    auto& previous = Find<DeclarativeUI::SmartComponent>(BrowserToolbarPreset::kPreviousButton);
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mMode);
        heard.clear();
        // As a GUI may leave them while a load runs: the new preset brings them back.
        for (juce::Component* disabled :
             {static_cast<juce::Component*>(&next), static_cast<juce::Component*>(&previous),
              static_cast<juce::Component*>(&Toolbar())})
            disabled->setEnabled(false);
        PresetData current;
        current.mId.mName = "Drift Bass";
        current.mId.mMode = each.mMode;
        current.mId.mPlaylistPreset = each.mPlaylist;
        // Making it current tells the listeners.
        mManager.SetCurrentPreset(current, "", 0);
        mManager.ClearPresetModified();
        DeclarativeUI::Testing::PumpMessages(30);
        EXPECT_EQ(heard, each.mHeard);
        EXPECT_TRUE(Toolbar().isEnabled());
        EXPECT_TRUE(next.isEnabled());
        EXPECT_TRUE(previous.isEnabled());
    }
}

TEST_F(PresetToolbarWindowTest, TheMenusOfferWhatTheCurrentPresetAndTheHostAllow)
{
    BuildToolbar(false);
    using Texts_ = std::vector<std::string>;
    const Texts_ keyTail = {"-",
                            "Resize Window>",
                            "  Zoom Out (Ctrl -)",
                            "  Zoom In (Ctrl +)",
                            "Audio Midi Settings",
                            "-",
                            "Tutorials",
                            "Help>",
                            "  User Manual",
                            "  FAQ",
                            "About"};
    // Every user bank can be exported; the fixture has one.
    const Texts_ transfer = {"Import...", "Export>", "  Export Preset...", "  Export Bank>", "    My Bank"};
    const Texts_ tail = {"-",    "Resize Window>", "  Zoom Out", "  Zoom In",     "Audio Midi Settings",
                         "-",    "Tutorials",      "Help>",      "  User Manual", "  FAQ",
                         "About"};
    const auto with = [&transfer](Texts_ head, const Texts_& rest)
    {
        head.insert(head.end(), transfer.begin(), transfer.end());
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    const auto withoutSettings = [](Texts_ texts)
    {
        texts.erase(std::remove(texts.begin(), texts.end(), "Audio Midi Settings"), texts.end());
        return texts;
    };
    // What the stand-alone application's link last told the toolbar through
    // "SetAudioSettingsEnabled"; a host's toolbar is never told.
    constexpr int kNeverTold = -1;
    struct Case
    {
        const char* mLabel;
        const char* mPreset;
        bool mFactory;
        const char* mBank;
        int mHostKind;
        bool mStandalone;
        int mAudioSettings;
        Texts_ mMain;
        Texts_ mPresetMenu;
    };
    const Case cases[] = {
        {"a host, which has no audio settings to open",
         "Ember Keys",
         false,
         "My Bank",
         0,
         false,
         kNeverTold,
         with({"Save Preset", "Save Preset As...", "Save as Opening Preset"}, withoutSettings(tail)),
         {}},
        {"user preset", "Ember Keys", false, "My Bank", 0, false, 1,
         with({"Save Preset", "Save Preset As...", "Save as Opening Preset"}, tail),
         WithTagItems({"Save Preset", "Save Preset As...", "Delete Preset", "-"},
                      {"-", "Add To Playlist>", "  + New Playlist"})},
        {"factory preset", "Amber Bass", true, "Voltage Garden", 0, false, 1,
         with({"Save Preset~", "Save Preset As...", "Save as Opening Preset"}, tail),
         WithTagItems({"Save Preset~", "Save Preset As...", "-"},
                      {"-", "Add To Playlist>", "  + New Playlist"})},
        {"stand-alone",
         "Ember Keys",
         false,
         "My Bank",
         0,
         true,
         1,
         with({"Save Preset", "Save Preset As..."}, keyTail),
         {}},
        {"a host without the opening preset",
         "Ember Keys",
         false,
         "My Bank",
         BrowserToolbarPreset::kHostKindProTools,
         false,
         1,
         with({"Save Preset", "Save Preset As..."}, tail),
         {}},
        {"a host with the zoom keys",
         "Ember Keys",
         false,
         "My Bank",
         BrowserToolbarPreset::kHostKindLive,
         false,
         1,
         with({"Save Preset", "Save Preset As...", "Save as Opening Preset"}, keyTail),
         {}},
        {"the application's settings withdrawn",
         "Ember Keys",
         false,
         "My Bank",
         0,
         false,
         0,
         with({"Save Preset", "Save Preset As...", "Save as Opening Preset"}, withoutSettings(tail)),
         {}},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        MakeCurrent(each.mPreset, each.mFactory, each.mBank);
        Toolbar().SetHostKind(each.mHostKind);
        Toolbar().SetStandalone(each.mStandalone);
        if (each.mAudioSettings != kNeverTold)
            SendAudioSettingsEnabled(each.mAudioSettings);
        EXPECT_EQ(Texts(Toolbar().BuildMainMenu()), each.mMain);
        if (!each.mPresetMenu.empty())
            EXPECT_EQ(Texts(Toolbar().BuildPresetMenu()), each.mPresetMenu);
    }
}

// A GUI that sets IS_USING_PLAYLISTS to anything but 1 offers no playlists.
TEST_F(PresetToolbarWindowTest, AGuiWithoutPlaylistsOffersNoPlaylistMenu)
{
    mRegistry.AddDoubleConstant("IS_USING_PLAYLISTS", 0.0, false);
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    // The separator opens the tags; no playlist sub-menu follows them.
    EXPECT_EQ(Texts(Toolbar().BuildPresetMenu()),
              WithTagItems({"Save Preset", "Save Preset As...", "Delete Preset", "-"}, {}));
}

// Each tag of the preset menu shows its swatch: a 100 x 100 ring of the tag's
// colour (line 10 pixels wide on a circle of 70 at 15, 15), which becomes a
// disc over the whole picture once the tag is applied from the menu.
TEST_F(PresetToolbarWindowTest, TagItemsShowTheTagsSwatchFilledOnceApplied)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    mController->InitDefaultTags();
    mController->GetTagsModel().ReloadTags();
    ASSERT_TRUE(mController->GetTagsModel().FindTag("Red").has_value());
    // The swatch of the item with that text.
    const auto swatch = [this](const std::string& text)
    {
        const juce::PopupMenu menu = Toolbar().BuildPresetMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().text.toStdString() == text)
                if (const auto* image = dynamic_cast<const juce::DrawableImage*>(it.getItem().image.get()))
                    return image->getImage();
        return juce::Image();
    };
    const juce::Colour red(0xFFE41D1D);
    juce::Image ring = swatch("Red");
    ASSERT_TRUE(ring.isValid());
    ASSERT_EQ(100, ring.getWidth());
    ASSERT_EQ(100, ring.getHeight());
    const struct
    {
        const char* mWhere;
        int mX;
        int mY;
        bool mInRing;
        bool mInDisc;
    } pixels[] = {
        {"the ring's outer edge", 50, 11, true, true},
        {"the ring's inner edge", 50, 19, true, true},
        {"inside the ring", 50, 50, false, true},
        {"near the picture's edge", 2, 50, false, true},
        {"a corner", 1, 1, false, false},
    };
    for (const auto& p : pixels)
    {
        SCOPED_TRACE(p.mWhere);
        EXPECT_EQ(p.mInRing ? red.getARGB() : 0u, ring.getPixelAt(p.mX, p.mY).getARGB());
    }

    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Red"));
    const std::vector<std::string> texts = Texts(Toolbar().BuildPresetMenu());
    ASSERT_NE(std::find(texts.begin(), texts.end(), "Red*"), texts.end()) << "the applied tag is ticked";
    const juce::Image disc = swatch("Red");
    ASSERT_TRUE(disc.isValid());
    for (const auto& p : pixels)
    {
        SCOPED_TRACE(p.mWhere);
        EXPECT_EQ(p.mInDisc ? red.getARGB() : 0u, disc.getPixelAt(p.mX, p.mY).getARGB());
    }
}

// The preset menu lists every tag in its stored order, those the tag list
// hides too; applying a hidden one from the menu ticks it and brings it into
// the tag list.
TEST_F(PresetToolbarWindowTest, ThePresetMenuListsHiddenTagsAndAppliesThem)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    mController->InitDefaultTags();
    TagsListModel& list = mController->GetTagsModel();
    list.ReloadTags();
    ASSERT_FALSE(list.FindTag("Green").has_value()) << "the tag list hides Green";
    const std::vector<std::string> untouched =
        WithTagItems({"Save Preset", "Save Preset As...", "Delete Preset", "-"},
                     {"-", "Add To Playlist>", "  + New Playlist"});
    std::vector<std::string> applied = untouched;
    std::replace(applied.begin(), applied.end(), std::string("Green"), std::string("Green*"));
    EXPECT_EQ(Texts(Toolbar().BuildPresetMenu()), untouched);

    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Green"));
    EXPECT_EQ(Texts(Toolbar().BuildPresetMenu()), applied);
    EXPECT_TRUE(list.FindTag("Green").has_value()) << "a tag with a preset shows in the tag list";
}

// An instrument that can look for similar presets gets the item after the
// deletion; choosing it only emits the toolbar's signal.
TEST_F(PresetToolbarWindowTest, AnInstrumentThatFindsSimilarPresetsOffersTheSearch)
{
    class SimilarPresetsHost : public QuietPresetHost
    {
    public:
        bool IsSimilarPresetsDiscoveryAvailable() const override { return true; }
    };
    // Outlives the manager, which keeps pointing at it.
    static SimilarPresetsHost host;
    mManager.SetHost(&host);
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    int heard = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("DiscoverSimilarPresets", entry));
    boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&heard] { ++heard; });
    EXPECT_EQ(
        Texts(Toolbar().BuildPresetMenu()),
        WithTagItems({"Save Preset", "Save Preset As...", "Delete Preset", "Discover Similar Presets", "-"},
                     {"-", "Add To Playlist>", "  + New Playlist"}));
    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "Discover Similar Presets"));
    EXPECT_EQ(heard, 1);
}

TEST_F(PresetToolbarWindowTest, MenuItemsEmitTheirSignalsAndTheOpeningPresetAsksFirst)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    std::vector<std::string> heard;
    std::vector<boost::signals2::scoped_connection> connections;
    for (const char* name :
         {"ZoomIn", "ZoomOut", "OpenAudioSettings", "TutoClicked", "OpenAbout", "CreateNewPlaylist"})
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(Toolbar().GetSignal(name, entry)) << name;
        connections.emplace_back(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
                                     ->connect([&heard, name] { heard.emplace_back(name); }));
    }
    SendAudioSettingsEnabled(1);
    for (const char* item : {"Zoom In", "Zoom Out", "Audio Midi Settings", "Tutorials", "About"})
        ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), item)) << item;
    ASSERT_TRUE(RunItem(Toolbar().BuildPresetMenu(), "+ New Playlist"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ZoomIn", "ZoomOut", "OpenAudioSettings", "TutoClicked",
                                               "OpenAbout", "CreateNewPlaylist"}));

    // "Save as Opening Preset": Cancel writes nothing, Overwrite writes the
    // current sound, its live values.
    const boost::filesystem::path opening =
        boost::filesystem::path(mFile.Path()).parent_path() / "opening.pref";
    boost::filesystem::remove(opening);
    Toolbar().SetOpeningPresetPath(opening.string());
    mManager.SetPresetParamWrapper(std::make_unique<LiveCutoff>(&mManager));
    for (const int button : {1, 0})
    {
        SCOPED_TRACE(button);
        Message().Hide();
        ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Save as Opening Preset"));
        ASSERT_TRUE(Message().isVisible());
        EXPECT_EQ(Message().GetMessagePart()->GetText(),
                  "Are you sure you want to change the opening preset?");
        if (button == 0)
        {
            DeclarativeUI::Testing::PumpMessages(50);
            SavePng(mWindow->createComponentSnapshot(mWindow->getLocalBounds()),
                    "preset_toolbar_opening.png");
            EXPECT_EQ(Message().GetButtonSlot(0).mButton->GetText(), "Overwrite");
        }
        Message().OnButtonClicked(Message().GetButtonSlot(button).mButton);
        EXPECT_FALSE(Message().isVisible());
        EXPECT_EQ(boost::filesystem::exists(opening), button == 0);
    }
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(opening, written, PresetData::eReadDefault));
    EXPECT_EQ(written.mParams["Filter_Cutoff"], LiveCutoff::kEdited);
}

TEST_F(PresetToolbarWindowTest, TheArrowKeysStepAndCtrlLTogglesTheFavourite)
{
    BuildToolbar(false);
    const struct
    {
        juce::KeyPress mKey;
        const char* mLoaded; // null: nothing loads
        bool mFavorite;
    } keys[] = {
        {juce::KeyPress(juce::KeyPress::downKey), "Amber Bass", false},
        {juce::KeyPress(juce::KeyPress::downKey), "Basalt Pad", false},
        {juce::KeyPress(juce::KeyPress::upKey), "Amber Bass", false},
        {juce::KeyPress('l', juce::ModifierKeys::ctrlModifier, 'l'), nullptr, true},
        {juce::KeyPress('l', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 'l'),
         nullptr, true},
        {juce::KeyPress('l', juce::ModifierKeys::ctrlModifier, 'l'), nullptr, false},
    };
    for (const auto& each : keys)
    {
        SCOPED_TRACE(each.mKey.getTextDescription().toStdString());
        mRequests.clear();
        Toolbar().keyPressed(each.mKey);
        if (each.mLoaded != nullptr)
        {
            ASSERT_TRUE(WaitForReload());
            EXPECT_EQ(mRequests, std::vector<std::string>{each.mLoaded});
            // The loaded preset becomes the current one, as the preset manager would make it.
            MakeCurrent(each.mLoaded, true, "Voltage Garden");
        }
        else
            EXPECT_TRUE(mRequests.empty());
        EXPECT_EQ(Toolbar().IsFavoriteShown(), each.mFavorite);
        const std::string path = mController->GetModel().GetCurrentPresetPath();
        EXPECT_EQ(mController->GetPresetInfoByPath(path).mIsFavorite, each.mFavorite) << path;
    }
}

TEST_F(PresetToolbarWindowTest, ALikeOfTheLoadedPresetFromTheBrowserShowsOnTheFavouriteButton)
{
    BuildToolbar(false);
    MakeCurrent("Amber Bass", true, "Voltage Garden");
    ASSERT_FALSE(Toolbar().IsFavoriteShown());
    const std::int64_t found =
        mController->GetModel().GetPresetKeyFromPath(mManager.GetCurrentPresetPath().generic_string());
    ASSERT_GT(found, 0);
    const std::string key = std::to_string(found);
    ASSERT_TRUE(mController->SetFavorite(key, true, true, -1, true));
    EXPECT_TRUE(Toolbar().IsFavoriteShown());
    ASSERT_TRUE(mController->SetFavorite(key, false, true, -1, true));
    EXPECT_FALSE(Toolbar().IsFavoriteShown());
}

TEST(PresetTransferNames, FileNamesPathsAndKindsFollowTheirParts)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 31;
    when.tm_hour = 14;
    when.tm_min = 5;
    const std::string stamp = PresetTransferNames::FormatTimestamp(&when);
    EXPECT_EQ(stamp, "20240131_14h05");
    EXPECT_EQ(PresetTransferNames::FormatTimestamp(nullptr), "00000000_00h00");
    EXPECT_EQ(PresetTransferNames::PresetFileName("Synth", "Pad", stamp), "Synth_Preset_Pad_20240131_14h05");
    EXPECT_EQ(PresetTransferNames::BankFileName("Synth2", "Mine", stamp), "Synth2_Bank_Mine_20240131_14h05");
    EXPECT_EQ(PresetTransferNames::RelativePath(false, "Mine", "Pad"), "User\\Mine\\Pad");
    EXPECT_EQ(PresetTransferNames::RelativePath(true, "Mine"), "Factory\\Mine");

    using Kind = PresetTransferNames::ImportKind;
    const struct
    {
        const char* mPath;
        Kind mKind;
    } files[] = {
        {"/home/me/dump.syx", Kind::eSysex},      {"/home/me/DUMP.SYX", Kind::eSysex},
        {"/home/me/dump.syxx", Kind::eArchive},   {"/home/me/set.vudod", Kind::ePlaylist},
        {"/home/me/old.TBAK", Kind::eBackup},     {"/home/me/bank.tvx", Kind::eArchive},
        {"/home/me.syx/archive", Kind::eArchive}, {"/home/me/noextension", Kind::eArchive},
    };
    for (const auto& file : files)
        EXPECT_EQ(PresetTransferNames::ClassifyImportFile(file.mPath, "tbak"), file.mKind) << file.mPath;
    EXPECT_EQ(PresetTransferNames::ClassifyImportFile("/home/me/old.tbak", ""), Kind::eArchive)
        << "no backup extension: nothing is a backup";
}

TEST_F(PresetToolbarWindowTest, AnExportedPresetImportsBackIntoItsBankAndLoads)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = TransferFolder();
    const boost::filesystem::path archive = folder / "ember.tvx";
    const boost::filesystem::path before = Toolbar().GetLastFolder();

    // A cancelled chooser changes nothing.
    EXPECT_FALSE(Toolbar().FinishExportPreset("", mManager.GetCurrentPreset()));
    EXPECT_FALSE(Message().isVisible());
    EXPECT_EQ(Toolbar().GetLastFolder(), before);

    ASSERT_TRUE(Toolbar().FinishExportPreset(archive.string(), mManager.GetCurrentPreset()))
        << Message().GetMessagePart()->GetText();
    EXPECT_TRUE(boost::filesystem::exists(archive));
    EXPECT_EQ(Toolbar().GetLastFolder(), folder) << "the next chooser opens where this file went";

    mRequests.clear();
    int signalled = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(Toolbar().GetSignal("ImportSuccessful", entry));
    const boost::signals2::scoped_connection connection =
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)
            ->connect([&signalled] { ++signalled; });
    ASSERT_TRUE(Toolbar().FinishImport({archive.string()})) << Message().GetMessagePart()->GetText();
    EXPECT_EQ(mController->GetPacksFilter().GetSelectedNames(), std::vector<std::string>{"My Bank"})
        << "the browser shows the imported preset's bank";
    ASSERT_EQ(mRequests.size(), 1u) << "a single preset of this instrument is loaded";
    EXPECT_NE(mRequests.front().find("Ember Keys"), std::string::npos) << mRequests.front();
    ASSERT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Presets imported successfully.");
    Message().OnButtonClicked(Message().GetButtonSlot(0).mButton);
    EXPECT_EQ(signalled, 1) << "closing the success message tells the GUI";
}

// A preset imported alone is loaded when the sound playing is this
// instrument's or the multi-instrument host's; over another instrument's
// sound it stays imported, and the import says it went wrong.
TEST_F(PresetToolbarWindowTest, AnImportedPresetLoadsOnlyOverItsOwnInstrumentOrTheHost)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = TransferFolder();
    const boost::filesystem::path archive = folder / "ember.tvx";
    ASSERT_TRUE(Toolbar().FinishExportPreset(archive.string(), mManager.GetCurrentPreset()))
        << Message().GetMessagePart()->GetText();
    const std::int32_t own = mManager.GetCurrentPreset().mId.mInstrumentId;
    constexpr std::int32_t kHost = 60;
    constexpr std::int32_t kOtherInstrument = 7;
    const struct
    {
        std::int32_t mPlaying;
        bool mLoaded;
    } cases[] = {{own, true}, {kHost, true}, {kOtherInstrument, false}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mPlaying);
        mManager.GetCurrentPreset().mId.mInstrumentId = each.mPlaying;
        Message().Hide();
        mRequests.clear();
        mController->GetPacksFilter().SetSelectedNames({}, false);
        EXPECT_EQ(Toolbar().FinishImport({archive.string()}), each.mLoaded);
        EXPECT_EQ(mRequests.size(), each.mLoaded ? 1u : 0u);
        ASSERT_TRUE(Message().isVisible());
        EXPECT_EQ(Message().GetMessagePart()->GetText(),
                  each.mLoaded ? "Presets imported successfully."
                               : "An error occured while importing " + archive.string());
        EXPECT_EQ(mController->GetPacksFilter().GetSelectedNames(), std::vector<std::string>{"My Bank"})
            << "the preset is imported either way";
    }
}

// While the import dialog is open its progress message shows, and from then
// on neither a click outside nor Escape closes the message pop-up; a
// cancelled dialog leaves the folder the next one opens in as it was.
TEST_F(PresetToolbarWindowTest, TheImportDialogsMessageNoLongerClosesOnAStrayClickOrKey)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path before = Toolbar().GetLastFolder();
    const std::uint8_t closing = ATopLevelComponent::kCloseOnClick | ATopLevelComponent::kCloseOnEscape;
    Message().SetOptions(static_cast<std::uint8_t>(Message().GetOptions() | closing));
    const auto chooser = OpenFileChooser;
    Toolbar().OpenImportDialog(mController->GetImportFilePattern());
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() != nullptr; }));
    EXPECT_EQ(chooser()->getName().toStdString(), "Import");
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Importing, please wait . . .");
    EXPECT_EQ(Message().GetOptions() & closing, 0);
    chooser()->exitModalState(0);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() == nullptr; }));
    EXPECT_FALSE(Message().isVisible()) << "a cancelled import hides its progress";
    EXPECT_EQ(Message().GetOptions() & closing, 0) << "the behaviour stays off";
    EXPECT_EQ(Toolbar().GetLastFolder(), before);
}

/// The file browser a chooser's window shows.
const juce::FileBrowserComponent* FileBrowserIn(const juce::Component& window)
{
    for (const juce::Component* child : window.getChildren())
    {
        if (const auto* browser = dynamic_cast<const juce::FileBrowserComponent*>(child))
            return browser;
        if (const juce::FileBrowserComponent* deeper = FileBrowserIn(*child))
            return deeper;
    }
    return nullptr;
}

// The export choosers open in the folder of the last file chosen and offer
// the instrument's name, the kind of export, the preset's or bank's name and
// the local time as the file's name; a bank's folder in the title follows
// the kind of the preset playing, not the bank's.
TEST_F(PresetToolbarWindowTest, TheExportChoosersOfferTheInstrumentTheNameAndTheTime)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = boost::filesystem::path(mFile.Path()).parent_path() / "offered";
    boost::filesystem::create_directories(folder);
    ASSERT_TRUE(Toolbar().FinishExportPreset((folder / "first.tvx").string(), mManager.GetCurrentPreset()));
    const std::regex stamp("_[0-9]{8}_[0-9]{2}h[0-9]{2}");
    const struct
    {
        const char* mLabel;
        bool mFactoryPlaying;
        std::function<void()> mOpen;
        std::string mTitle;
        std::string mName;
    } cases[] = {
        {"the current preset", false, [this] { Toolbar().ExportPreset(); },
         "Export Preset User\\My Bank\\Ember Keys",
         GetInstrumentName(kProductInstrumentId, false) + "_Preset_Ember Keys"},
        {"a user bank under a factory preset", true, [this] { Toolbar().ExportBank("My Bank"); },
         "Export Bank Factory\\My Bank", GetInstrumentName(kProductInstrumentId, true) + "_Bank_My Bank"},
    };
    const auto chooser = OpenFileChooser;
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        if (each.mFactoryPlaying)
            MakeCurrent("Amber Bass", true, "Voltage Garden");
        each.mOpen();
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() != nullptr; }));
        EXPECT_EQ(chooser()->getName().toStdString(), each.mTitle);
        const juce::FileBrowserComponent* browser = FileBrowserIn(*chooser());
        ASSERT_NE(browser, nullptr);
        const juce::File offered = browser->getSelectedFile(0);
        EXPECT_EQ(offered.getParentDirectory().getFullPathName().toStdString(), folder.string());
        const std::string name = offered.getFileName().toStdString();
        EXPECT_EQ(name.substr(0, each.mName.size()), each.mName);
        EXPECT_TRUE(std::regex_match(name.substr(std::min(name.size(), each.mName.size())), stamp)) << name;
        chooser()->exitModalState(0);
        ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() == nullptr; }));
    }
}

// The export archives the preset that was current when its chooser opened,
// the one the chooser's title names, also when another preset is loaded
// while the chooser is open (a program change from the host).
TEST_F(PresetToolbarWindowTest, AnExportedPresetIsTheOneCurrentWhenItsChooserOpened)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = boost::filesystem::path(mFile.Path()).parent_path() / "chosen";
    boost::filesystem::create_directories(folder);
    const auto chooser = OpenFileChooser;
    Toolbar().ExportPreset();
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() != nullptr; }));
    juce::FileChooserDialogBox& window = *chooser();
    EXPECT_EQ(window.getName().toStdString(), "Export Preset User\\My Bank\\Ember Keys");

    MakeCurrent("Amber Bass", true, "Voltage Garden");
    std::function<juce::Component*(juce::Component&, const std::function<bool(juce::Component&)>&)> find;
    find = [&find](juce::Component& in,
                   const std::function<bool(juce::Component&)>& wanted) -> juce::Component*
    {
        for (juce::Component* child : in.getChildren())
            if (wanted(*child))
                return child;
            else if (juce::Component* deeper = find(*child, wanted))
                return deeper;
        return nullptr;
    };
    auto* browser = dynamic_cast<juce::FileBrowserComponent*>(find(
        window, [](juce::Component& c) { return dynamic_cast<juce::FileBrowserComponent*>(&c) != nullptr; }));
    ASSERT_NE(browser, nullptr);
    browser->setFileName(juce::String((folder / "keys").string()));
    auto* save = dynamic_cast<juce::TextButton*>(find(
        window,
        [](juce::Component& c)
        {
            return dynamic_cast<juce::TextButton*>(&c) != nullptr && c.isEnabled() &&
                   c.getName() != "Cancel" && dynamic_cast<juce::TextButton&>(c).getButtonText() == "Save";
        }));
    ASSERT_NE(save, nullptr);
    save->triggerClick();
    std::vector<boost::filesystem::path> written;
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil(
        [&]
        {
            written.clear();
            boost::system::error_code error;
            for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; ++it)
                written.push_back(it->path());
            return written.size() == 1 && chooser() == nullptr;
        }));

    mRequests.clear();
    ASSERT_TRUE(Toolbar().FinishImport({written.front().string()})) << Message().GetMessagePart()->GetText();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_NE(mRequests.front().find("Ember Keys"), std::string::npos)
        << mRequests.front() << ": the archive holds the preset the chooser named";
}

// The toolbar's element names the files the import dialog offers, whether
// an import narrows the browser to the imported banks, and its reload delay,
// each through the GUI's constants.
TEST_F(PresetToolbarWindowTest, TheElementsImportAttributesReachTheControllerAndTheImport)
{
    mRegistry.AddStringConstant("PRESET_EXT", "tvx", false);
    mRegistry.AddDoubleConstant("TOOLBAR_DELAY", 15000.0, false);
    BuildToolbar(false, {},
                 "extension=\"PRESET_EXT\" backup-extension=\"tvxbak\" update-filters-after-import=\"0\" "
                 "preset-load-delay=\"TOOLBAR_DELAY*2\"");
    EXPECT_EQ(mController->GetImportFilePattern(), "*.tvx;*.tvxbak");
    EXPECT_EQ(mController->GetPresetExtension(), "tvx");
    EXPECT_EQ(Toolbar().GetPresetLoadDelay(), 30000);

    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = TransferFolder();
    const boost::filesystem::path archive = folder / "ember.tvx";
    ASSERT_TRUE(Toolbar().FinishExportPreset(archive.string(), mManager.GetCurrentPreset()))
        << Message().GetMessagePart()->GetText();
    ASSERT_TRUE(Toolbar().FinishImport({archive.string()})) << Message().GetMessagePart()->GetText();
    EXPECT_TRUE(mController->GetPacksFilter().GetSelectedNames().empty())
        << "the import leaves the browser's filters as they were";
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Presets imported successfully.");
}

// The element's menu attributes shape the types menu of the name's menu: the
// types listed in "popup-show-subtype-for-types" (empty pieces and unknown
// types skipped) give way to their subtypes, the order of the database is
// kept unless "popup-preserve-type-order" is off, and "popup-shown-characs"
// or "popup-show-subtype" replace the type submenus.
struct ToolbarMenuCase
{
    const char* mAttributes;
    std::vector<std::string> mTop;
};

class ToolbarMenuAttributesTest : public PresetToolbarWindowTest,
                                  public ::testing::WithParamInterface<ToolbarMenuCase>
{
};

TEST_P(ToolbarMenuAttributesTest, TheyShapeTheTypesMenu)
{
    // One preset of a subtype that the instruments' type table knows.
    mController = MakeController();
    PresetDatabaseTest::WriteFixturePreset(mController->GetModel().GetPresetsFolder(),
                                           {"My Bank", "Deep Sub", "Bass", "Sub Bass", "Me", false, {}, ""});
    BuildToolbar(false, {},
                 "preset-load-delay=\"" + std::to_string(kReloadDelayMs) + "\" " + GetParam().mAttributes);
    MakeCurrent("Ember Keys", false, "My Bank");
    PresetPopupMenu& menu = Toolbar().GetPresetMenu();
    menu.SetShowFilterSection(false);
    const juce::PopupMenu types = menu.BuildPopupMenu(PresetPopupMenu::eKindTypes);
    std::vector<std::string> top;
    for (juce::PopupMenu::MenuItemIterator it(types); it.next();)
        if (!it.getItem().isSeparator)
            top.push_back(it.getItem().text.toStdString());
    EXPECT_EQ(top, GetParam().mTop);
}

INSTANTIATE_TEST_SUITE_P(
    EachShape, ToolbarMenuAttributesTest,
    ::testing::Values(ToolbarMenuCase{"", {"All Presets", "Bass", "Keys", "Lead", "Pad"}},
                      ToolbarMenuCase{R"(popup-show-subtype-for-types=",Bass,,Nothing")",
                                      {"All Presets", "Sub Bass", "Keys", "Lead", "Pad"}},
                      ToolbarMenuCase{R"(popup-show-subtype-for-types="Bass" popup-preserve-type-order="0")",
                                      {"All Presets", "Keys", "Lead", "Pad", "Sub Bass"}},
                      ToolbarMenuCase{R"(popup-show-subtype="1")", {"All Presets", "Sub Bass"}},
                      ToolbarMenuCase{R"(popup-shown-characs="Dark;Warm[Dark")",
                                      {"All Presets", "Dark", "Warm"}}));

TEST_F(PresetToolbarWindowTest, AnExportedBankHoldsOnlyThisInstrumentsPresets)
{
    BuildToolbar(false);
    mManager.SetPresetDatabase(mController.get());
    MakeCurrent("Ember Keys", false, "My Bank");
    // Another instrument's preset filed under the same bank name stays out of the archive.
    Database& database = mController->GetModel().GetDatabase();
    database.Execute({"INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) "
                      "VALUES (7, 'Other', 'Other', '1', 0)",
                      {}});
    database.Execute({"UPDATE Preset_Id SET instrument_key = 7 WHERE name = ?", {std::string("Flux's Pad")}});
    const boost::filesystem::path folder = TransferFolder();
    const boost::filesystem::path archive = folder / "bank.tvx";
    ASSERT_TRUE(Toolbar().FinishExportBank("My Bank", archive.string()))
        << Message().GetMessagePart()->GetText();

    // Read back, the archive holds one preset: a single preset of this instrument is loaded.
    mRequests.clear();
    ASSERT_TRUE(Toolbar().FinishImport({archive.string()})) << Message().GetMessagePart()->GetText();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_NE(mRequests.front().find("Ember Keys"), std::string::npos) << mRequests.front();
}

// "Export bank" in a bank list's menu reaches the GUI's preset toolbar
// through the browser controller: its chooser opens, titled with the bank.
TEST_F(PresetToolbarWindowTest, ABankListsExportOpensTheToolbarsChooserForThatBank)
{
    FillBrowser();
    std::string description = Description(false);
    description.insert(description.rfind("</components>"),
                       "<smartfilledbanklist title=\"List Packs Filter\" x=\"0\" y=\"40\" w=\"160\" "
                       "h=\"150\" elem-by-row=\"1\" item-h=\"30\"/>");
    ShowWindow(description, kWidth, kHeight, [this] { Toolbar().InitAfterAllGUILoaded(); });
    MakeCurrent("Ember Keys", false, "My Bank");
    auto& banks = Find<SmartFilledBankList>("List Packs Filter");
    banks.SetFilterController(&mController->GetPacksFilter());
    const auto chooser = OpenFileChooser;
    banks.OnChoice(BankMenu::kExportBank, "My Bank");
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() != nullptr; }));
    EXPECT_EQ(chooser()->getName().toStdString(), "Export Bank User\\My Bank");
    EXPECT_TRUE(Message().isVisible());
    EXPECT_EQ(Message().GetMessagePart()->GetText(), "Exporting, please wait . . .");
    chooser()->exitModalState(0);
    ASSERT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&] { return chooser() == nullptr; }));
    EXPECT_FALSE(Message().isVisible()) << "a cancelled export hides its progress";
}

TEST_F(PresetToolbarWindowTest, TheMenusLeaveOutBanksOfOtherInstrumentsAndPresetsWithNoFileOfTheirOwn)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const auto has = [](const std::vector<std::string>& texts, const std::string& text)
    { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    ASSERT_TRUE(has(Texts(Toolbar().BuildMainMenu()), "    My Bank"));
    ASSERT_TRUE(has(Texts(Toolbar().BuildPresetMenu()), "Delete Preset"));

    // A single preset shown as a multi preset: nothing on disk to delete.
    mManager.GetCurrentPreset().mId.mConvertedToMulti = true;
    const std::vector<std::string> presetMenu = Texts(Toolbar().BuildPresetMenu());
    EXPECT_EQ(std::count_if(presetMenu.begin(), presetMenu.end(),
                            [](const std::string& text) { return text.rfind("Delete Preset", 0) == 0; }),
              0);

    // Every preset of the bank belongs to another instrument: this one cannot export it.
    Database& database = mController->GetModel().GetDatabase();
    database.Execute({"INSERT OR IGNORE INTO Instruments (key_id, name, display_name, version, category_id) "
                      "VALUES (7, 'Other', 'Other', '1', 0)",
                      {}});
    database.Execute({"UPDATE Preset_Id SET instrument_key = 7", {}});
    const std::vector<std::string> main = Texts(Toolbar().BuildMainMenu());
    EXPECT_FALSE(has(main, "    My Bank"));
    EXPECT_NE(std::find_if(main.begin(), main.end(),
                           [](const std::string& text) { return text.rfind("  Export Bank", 0) == 0; }),
              main.end())
        << "the sub-menu stays, empty";
}

TEST_F(PresetToolbarWindowTest, FailedTransfersSayWhy)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const boost::filesystem::path folder = TransferFolder();
    const struct
    {
        const char* mLabel;
        std::function<bool(BrowserToolbarPreset&)> mRun;
        std::string mMessage;
    } cases[] = {
        {"a bank without presets",
         [&](BrowserToolbarPreset& toolbar)
         { return toolbar.FinishExportBank("No Such Bank", (folder / "empty.tvx").string()); },
         "Cannot export an empty preset list"},
        {"a system-exclusive dump without a converter",
         [&](BrowserToolbarPreset& toolbar) { return toolbar.Import((folder / "dump.SYX").string()); },
         "The Sysex file could not be converted."},
        {"a file that is no archive",
         [&](BrowserToolbarPreset& toolbar)
         {
             std::ofstream((folder / "broken.tvx").string()) << "not an archive";
             return toolbar.FinishImport({(folder / "broken.tvx").string()});
         },
         "An error occured while importing " + (folder / "broken.tvx").string()},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mLabel);
        Message().Hide();
        EXPECT_FALSE(each.mRun(Toolbar()));
        ASSERT_TRUE(Message().isVisible());
        EXPECT_EQ(Message().GetMessagePart()->GetText(), each.mMessage);
    }
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing

namespace Quenmar::JuceQuenmarLib::Testing
{
namespace
{

/// The developer marker folder of one case, and the sound-design items of the main menu.
class SoundDesignMenuTest : public PresetToolbarWindowTest
{
protected:
    SoundDesignMenuTest() { boost::filesystem::create_directories(mMarkers); }
    ~SoundDesignMenuTest() override
    {
        boost::system::error_code error;
        boost::filesystem::remove_all(mMarkers, error);
    }

    void Markers(const char* soundDesign, bool validator)
    {
        boost::system::error_code error;
        boost::filesystem::remove(mMarkers / "sounddesignmode.txt", error);
        boost::filesystem::remove(mMarkers / "validatormode.txt", error);
        if (soundDesign != nullptr)
            std::ofstream((mMarkers / "sounddesignmode.txt").string()) << soundDesign;
        if (validator)
            std::ofstream((mMarkers / "validatormode.txt").string()) << "1";
        mManager.ReadInternalModes(mMarkers);
    }

    std::vector<std::string> SoundDesignItems()
    {
        std::vector<std::string> found;
        for (const std::string& text : Texts(Toolbar().BuildMainMenu()))
            if (text.rfind("Sound Designer Mode ", 0) == 0 || text.rfind("Open Sound Design Window ", 0) == 0)
                found.push_back(text);
        return found;
    }

    const boost::filesystem::path mMarkers = boost::filesystem::temp_directory_path() /
                                             ("tarvex-sd-markers-" + juce::Uuid().toString().toStdString());
};

// In the sound-design mode a factory preset is saved in place: the save item
// changes its name and is enabled, and the preset may be deleted.
TEST_F(SoundDesignMenuTest, TheModeSavesAndDeletesAFactoryPreset)
{
    BuildToolbar(false);
    MakeCurrent("Amber Bass", true, "Voltage Garden");
    Markers("1", false);
    EXPECT_EQ(Texts(Toolbar().BuildPresetMenu()),
              WithTagItems({"Save (SD)", "Save Preset As...", "Delete Preset", "-"},
                           {"-", "Add To Playlist>", "  + New Playlist"}));
}

TEST_F(SoundDesignMenuTest, TheMarkersOfferTheModeAndTheWindowWhichTheToolbarOwns)
{
    BuildToolbar(false);
    MakeCurrent("Ember Keys", false, "My Bank");
    const struct
    {
        const char* mSoundDesign; // null: no marker
        bool mValidator;
        std::vector<std::string> mItems;
    } cases[] = {
        {nullptr, false, {}},
        {"0", false, {"Sound Designer Mode "}},
        {"1", false, {"Sound Designer Mode *", "Open Sound Design Window "}},
        {nullptr, true, {"Open Sound Design Window "}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mItems.size());
        Markers(each.mSoundDesign, each.mValidator);
        EXPECT_EQ(SoundDesignItems(), each.mItems);
    }

    Markers("1", false);
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Open Sound Design Window "));
    auto* first = Toolbar().GetSoundDesignWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Sound Design Manager");
    const juce::Rectangle<int> area =
        juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ(first->getBounds(),
              SoundDesignManager::SoundDesignerWindow::BoundsForArea(area.getWidth(), area.getHeight()));
    EXPECT_TRUE(first->isVisible());

    // Choosing the item again replaces the window with a new one.
    juce::Component::SafePointer<juce::Component> old(first);
    ASSERT_TRUE(RunItem(Toolbar().BuildMainMenu(), "Open Sound Design Window "));
    EXPECT_EQ(old.getComponent(), nullptr);
    auto* second = Toolbar().GetSoundDesignWindow();
    ASSERT_NE(second, nullptr);

    // The close button gives the window up; it goes once its click is over.
    juce::Component::SafePointer<juce::Component> closing(second);
    second->closeButtonPressed();
    EXPECT_EQ(Toolbar().GetSoundDesignWindow(), nullptr);
    EXPECT_TRUE(DeclarativeUI::Testing::PumpMessagesUntil([&closing] { return closing == nullptr; }));
}

} // namespace
} // namespace Quenmar::JuceQuenmarLib::Testing
