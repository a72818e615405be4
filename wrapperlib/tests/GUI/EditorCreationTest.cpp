// What the controller does around the editor it makes for the host: work
// queued for the editor, the stored GUI size, the unsupported-sample-rate
// notice, and the reuse of the built GUI when the editor is opened again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DeclarativeCore/SignalSlotEntry.h"
#include "resources/Resources.h"
#include "widgets/panels/MessagePopup.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MessageThreadHandOff.h"
#include "wrapperlib/src/Params/Preferences.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/ReservedParams.h"
#include "wrapperlib/tests/GUI/FreshPreferences.h"
#include "wrapperlib/tests/GUI/TestScreen.h"
#include "wrapperlib/tests/VST3/ControllerFixture.h"
#include "wrapperlib/tests/VST3/LogLines.h"

namespace Quenmar::WrapperLib::Testing
{
namespace
{

using namespace Steinberg;

class RestartRecorder : public Vst::IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit(Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        mFlags.fetch_or(flags);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }

    std::atomic<int32> mFlags{0};
};

class RecordingApplication : public IStandaloneApplication
{
public:
    void OnPluginMessage(int32_t kind, const std::vector<uint8_t>& bytes) override
    {
        mMessages.emplace_back(kind, bytes.size());
    }
    std::vector<std::pair<int32_t, std::size_t>> mMessages;
};

using EditorCreationTest = InitialisedController;

TEST_F(EditorCreationTest, TheRootViewsSlotsReachTheEditorAndTheStandaloneApplication)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    JucedViewComp* root = mController->GetEditor().GetRootView();
    ASSERT_NE(root, nullptr);
    RunOnMessageThread(
        [&]
        {
            for (const char* name : {"OpenAudioSettings", "OpenAbout", "OptimizeSize", "Automap",
                                     "FocusSearchBar", "ZoomIn", "ZoomOut"})
            {
                JuceQuenmarLib::DeclarativeUI::SignalSlotEntry slot;
                EXPECT_TRUE(root->GetSlot(name, slot)) << name;
            }
            JuceQuenmarLib::DeclarativeUI::SignalSlotEntry settings;
            ASSERT_TRUE(root->GetSlot("OpenAudioSettings", settings));
            boost::any_cast<std::function<void()>>(settings.mValue)();
        });
    // Sent before the application listens: it receives it when it connects.
    RecordingApplication application;
    mController->SetStandaloneListener(&application);
    EXPECT_NE(std::find(application.mMessages.begin(), application.mMessages.end(),
                        std::make_pair(0, std::size_t{0})),
              application.mMessages.end());
    mController->SetStandaloneListener(nullptr);
    view->release();
}

TEST_F(EditorCreationTest, QueuedGuiWorkRunsOnceInOrderAndAReopenedEditorKeepsTheBuiltGui)
{
    ControllerEditor& editor = mController->GetEditor();
    std::vector<int> ran;
    RunOnMessageThread(
        [&]
        {
            editor.QueueGuiAction([&](BaseController&) { ran.push_back(1); });
            editor.QueueGuiAction(
                [&](BaseController&)
                {
                    ran.push_back(2);
                    // Queued while the queue runs: runs in the same pass, last.
                    editor.QueueGuiAction([&](BaseController&) { ran.push_back(3); });
                });
        });
    IPlugView* first = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(editor.GetQueuedGuiActionCount(), 0u);
    JucedViewComp* root = editor.GetRootView();
    JucedUIBuilder* builder = editor.FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetErrorText(), "") << "the bundle's resources are of this build";

    first->release();
    IPlugView* second = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(editor.GetRootView(), root) << "the GUI is built once";
    EXPECT_EQ(editor.FindSlotUIBuilder(0), builder);
    EXPECT_EQ(ran.size(), 3u) << "each queued action ran once";
    second->release();
}

TEST_F(EditorCreationTest, AViewGoneWithoutItsAddressIsForgottenAndEachStrayCallSaysSo)
{
    ControllerEditor& editor = mController->GetEditor();
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    LogLines log;
    mController->editorDestroyed(nullptr);
    EXPECT_TRUE(log.Contains("inView is null")) << log.Text();
    EXPECT_TRUE(log.Contains("mPlugView != null but inView == null -> we delete mPlugView anyway"))
        << log.Text();
    EXPECT_EQ(editor.GetPlugView(), nullptr);
    EXPECT_FALSE(log.Contains("mPlugView already destroyed and null"));
    mController->editorDestroyed(nullptr);
    EXPECT_TRUE(log.Contains("mPlugView already destroyed and null")) << log.Text();
    view->release();
    // The next editor shows the GUI that was built.
    IPlugView* next = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(editor.GetPlugView(), nullptr);
    next->release();
}

/// Writes the preference file a new instance reads, with only a GUI size in it.
void StoreGuiSize(float value)
{
    Preferences preferences;
    preferences.SetFilePath(PreferenceFilePath());
    preferences.SetParamValue(ControllerEditor::kGuiSizeSetting, value);
    ASSERT_TRUE(preferences.Save());
}

std::string CurrentResolution(BaseController& controller)
{
    JucedUIBuilder* builder = controller.GetEditor().FindSlotUIBuilder(0);
    std::string name;
    if (builder != nullptr)
        RunOnMessageThread([&] { name = builder->GetCurrentResolution(); });
    return name;
}

/// What a new instance's first editor opens at.
struct OpenedEditor
{
    std::string resolution;
    ViewRect size;
    /// The size the resolution is declared with.
    int stepWidth = 0;
    int stepHeight = 0;
};

/// A new instance reads the preference file: the editor it opens first.
OpenedEditor OpenANewInstance(FUnknown* host)
{
    TestController* controller = TestController::Make();
    OpenedEditor opened{"not initialised", {}};
    if (controller->initialize(host) == kResultOk)
    {
        WaitForBrowserPopulation(*controller);
        PluginMessageThread::WaitForPostedWork();
        if (IPlugView* view = controller->createView(Vst::ViewType::kEditor))
        {
            opened.resolution = CurrentResolution(*controller);
            view->getSize(&opened.size);
            JucedUIBuilder* builder = controller->GetEditor().FindSlotUIBuilder(0);
            RunOnMessageThread(
                [&]
                {
                    for (const auto& step : builder->GetResolutions())
                        if (step.name == opened.resolution)
                        {
                            opened.stepWidth = step.width;
                            opened.stepHeight = step.height;
                        }
                });
            view->release();
        }
        else
        {
            opened.resolution = "no editor";
        }
        controller->terminate();
    }
    controller->release();
    return opened;
}

std::optional<float> StoredGuiSize()
{
    Preferences preferences;
    preferences.SetFilePath(PreferenceFilePath());
    if (!preferences.Load())
        return std::nullopt;
    for (const auto& [name, value] : preferences.GetParamValues())
        if (name == ControllerEditor::kGuiSizeSetting)
            return value;
    return std::nullopt;
}

TEST_F(EditorCreationTest, WithoutAStoredGuiSizeTheLargestResolutionThatFitsTheScreenIsChosen)
{
    // The virtual screen is 1280 pixels wide (800 or 1024 lines high): the panel's 80% size (1518
    // pixels wide) is too wide for it, its 60% size (1139 x 727) fits.
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    std::string chosen;
    RunOnMessageThread([&] { chosen = builder->GetCurrentResolution(); });
    EXPECT_EQ(chosen, "60%");
    view->release();
}

TEST_F(EditorCreationTest, AZoomTheUserChoosesIsWhereTheNextEditorOpens)
{
    ASSERT_FALSE(PreferenceFilePath().empty());
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(CurrentResolution(*mController), "60%") << "fitted to the 1280-pixel-wide screen";
    EXPECT_FALSE(StoredGuiSize().has_value()) << "the fitted size is not the user's choice";

    // A key's zoom step, then a host that resizes the window to near the 60% size.
    JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
    RunOnMessageThread([&] { builder->DecreaseResolution(); });
    view->release();
    view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CurrentResolution(*mController), "50%") << "the editor opened again";
    EXPECT_EQ(OpenANewInstance(mHost).resolution, "50%");

    ViewRect resized(0, 0, 1148, 730);
    ASSERT_EQ(view->onSize(&resized), kResultTrue);
    ASSERT_EQ(CurrentResolution(*mController), "60%");
    EXPECT_EQ(OpenANewInstance(mHost).resolution, "60%");
    // Near the 100% size, which the screen has no height for: the largest that fits.
    std::string tallest;
    RunOnMessageThread([&] { tallest = TallestStepThatFits(builder->GetResolutions()); });
    ASSERT_NE(tallest, "100%");
    resized = ViewRect(0, 0, 1870, 1200);
    ASSERT_EQ(view->onSize(&resized), kResultTrue);
    EXPECT_EQ(CurrentResolution(*mController), tallest);
    view->release();
    EXPECT_EQ(OpenANewInstance(mHost).resolution, tallest);
}

// A stored size opens the editor at that step's own size. One the screen
// has no height for opens at the largest that fits and stays stored, for a
// taller screen; one that names no resolution falls back to that fit too.
TEST_F(EditorCreationTest, AStoredGuiSizeOpensTheEditorAtThatSizeOrTheLargestThatFits)
{
    // The panel's four resolutions (50, 60, 80 and 100%) are stored as 0, 1/3, 2/3 and 1; a
    // 1280 x 800 or 1280 x 1024 screen fits the 60% size in width and height, the 80% size
    // in height on the taller screen only, the 100% size in neither. A stored step too tall
    // opens at the tallest that fits.
    std::string tallest;
    {
        IPlugView* view = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
        ASSERT_NE(builder, nullptr);
        RunOnMessageThread([&] { tallest = TallestStepThatFits(builder->GetResolutions()); });
        view->release();
    }
    const std::string eighty = tallest == "80%" ? "80%" : "60%";
    const struct
    {
        float stored;
        std::string opens;
    } cases[] = {{0.0f, "50%"}, {1.0f / 3.0f, "60%"}, {2.0f / 3.0f, eighty}, {1.0f, tallest},
                 {0.5f, "60%"}, {-1.0f, "60%"},       {7.0f, "60%"}};
    for (const auto& c : cases)
    {
        StoreGuiSize(c.stored);
        const OpenedEditor opened = OpenANewInstance(mHost);
        EXPECT_EQ(opened.resolution, c.opens) << "stored " << c.stored;
        EXPECT_EQ(opened.size.getWidth(), opened.stepWidth) << "stored " << c.stored;
        EXPECT_EQ(opened.size.getHeight(), opened.stepHeight) << "stored " << c.stored;
        const std::optional<float> kept = StoredGuiSize();
        ASSERT_TRUE(kept.has_value()) << "stored " << c.stored;
        // (The file keeps six digits.)
        EXPECT_NEAR(*kept, c.stored, 1.0e-5f) << "opening stores nothing";
    }
}

// The shipped panel has a message pop-up: the editor opens with the
// explanation in it.
TEST_F(EditorCreationTest, AnUnsupportedSampleRateAsksForARestartAndThePanelsPopupExplainsIt)
{
    RestartRecorder host;
    mController->setComponentHandler(&host);
    LogLines log;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 22050.0};
    ASSERT_EQ(mController->setupProcessing(setup), kResultOk);
    PluginMessageThread::WaitForPostedWork();
    EXPECT_NE(host.mFlags.load() & Vst::kLatencyChanged, 0) << "before any editor exists";

    host.mFlags = 0;
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(host.mFlags.load() & Vst::kLatencyChanged, 0);
    EXPECT_FALSE(log.Contains("Mandatory component MessagePopup not found")) << log.Text();
    EXPECT_EQ(
        ControllerEditor::MakeUnsupportedSampleRateText(44100, 384000),
        "This sample rate is not supported. Please select a sample rate between 44100 Hz and 384000 Hz.");
    RunOnMessageThread(
        [&]
        {
            auto* popup = dynamic_cast<JuceQuenmarLib::MessagePopup*>(
                mController->GetEditor().FindSlotUIBuilder(0)->FindComponentByName("MessagePopup"));
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(popup->GetMessagePart(), nullptr);
            EXPECT_EQ(popup->GetMessagePart()->GetMainDrawable().GetTextPart().GetText(),
                      ControllerEditor::MakeUnsupportedSampleRateText(
                          static_cast<int>(mController->GetMinSampleRate()),
                          static_cast<int>(mController->GetMaxSampleRate())));
        });
    view->release();
    mController->setComponentHandler(nullptr);
}

/// Skin files in the user's own folder are anyone's: one nested without end
/// (the parse would recurse per level) or one that is not XML at all leaves
/// the bundled GUI to build whole.
TEST_F(EditorCreationTest, CraftedSkinFilesInTheUserFolderLeaveTheBundledGuiWhole)
{
    namespace fs = std::filesystem;
    Resources& resources = Resources::GetInstance();
    const fs::path userGui = fs::path(resources.GetProgramDataPath()) / Resources::kMakerFolder /
                             resources.GetProductName() / "gui_xml";
    // The user folder of this test program is the test's own.
    fs::remove_all(userGui);
    struct Removal
    {
        ~Removal() { fs::remove_all(mFolder); }
        fs::path mFolder;
    } removal{userGui};
    fs::create_directories(userGui / "skins");
    constexpr int kCraftedDepth = 30000;
    std::string deep = "<gui>";
    for (int i = 0; i < kCraftedDepth; ++i)
        deep += "<a>";
    std::ofstream(userGui / "skins" / "deep.xml") << deep;
    std::ofstream(userGui / "skins" / "garbage.xml") << "not xml at all <<<";
    LogLines log;

    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(mController->GetEditor().GetRootView(), nullptr);
    JucedUIBuilder* builder = mController->GetEditor().FindSlotUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetErrorText(), "");
    for (const char* file : {"deep.xml", "garbage.xml"})
        EXPECT_TRUE(log.Contains("Skin file " + (userGui / "skins" / file).string() + " skipped: "))
            << log.Text();
    view->release();
}

} // namespace
} // namespace Quenmar::WrapperLib::Testing
