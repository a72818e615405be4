// The sound-design window in a real window under the X server: its frame and
// pages, a pack validated from the toolbar and shown on the "Validation"
// page, the information bar, and closing the window while a task runs.
#include "SoundDesignWindowSupport.h"

#include "PresetBrowser/SoundDesign/Views/ContentWindow.h"

#include <atomic>

namespace SoundDesignTest
{
namespace
{
using Controller = SoundDesignerModeController;

/// A pack whose presets the validation reports: lower-case comments (a
/// repairable error) and a short one.
std::vector<PackPreset> FaultyPack()
{
    PackPreset lower{"Deep Space", "Lower Pad"};
    lower.mComment = "a slow pad that opens with the mod wheel.";
    PackPreset other{"Deep Space", "Other Pad"};
    other.mComment = "another pad with a long release and chorus.";
    PackPreset elsewhere{"Night Drive", "Drive Lead"};
    return {lower, other, elsewhere};
}

std::size_t GroupsOf(const ValidationReport& report)
{
    return report.GetIssues().size();
}

TEST(SoundDesignWindowGeometry, TheWindowAndItsStripsFollowTheAreaSizes)
{
    EXPECT_EQ(SoundDesignerWindow::BoundsForArea(1920, 1040), juce::Rectangle<int>(600, 65, 720, 910));
    EXPECT_EQ(SoundDesignerWindow::BoundsForArea(1280, 800), juce::Rectangle<int>(400, 50, 480, 700));

    const struct
    {
        int mHeight;
        juce::Rectangle<int> mToolbar, mTab, mBar;
    } cases[] = {
        {910, {0, 0, 300, 28}, {0, 28, 300, 845}, {0, 873, 300, 37}},
        // Too low for a toolbar: it gets no height at all.
        {31, {0, 0, 300, 0}, {0, 0, 300, 30}, {0, 30, 300, 1}},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mHeight);
        juce::Component toolbar, bar, tab;
        ContentWindow content(toolbar, bar, tab);
        content.setBounds(0, 0, 300, each.mHeight);
        EXPECT_EQ(toolbar.getBounds(), each.mToolbar);
        EXPECT_EQ(tab.getBounds(), each.mTab);
        EXPECT_EQ(bar.getBounds(), each.mBar);
    }
}

class SoundDesignWindowTest : public SoundDesignWindowFixture
{
};

TEST_F(SoundDesignWindowTest, PagesFollowTheModeAndDriveTheActionButton)
{
    Open(FaultyPack());
    EXPECT_EQ(mWindow->getName(), "Sound Design Manager");
    ASSERT_EQ(Pages().getNumTabs(), 3);
    EXPECT_EQ(Pages().getTabNames(), juce::StringArray({"Validation", "Utilities", "Export"}));
    juce::TextButton& action = Toolbar().GetActionButton();
    // The first page shows at once, with its button's text.
    EXPECT_EQ(action.getButtonText(), "Validate/Refresh");

    Pages().setCurrentTabIndex(2);
    EXPECT_EQ(Controller().GetCurrentPage(), Controller::ePageExport);
    EXPECT_FALSE(action.isVisible());
    Picture("sounddesign_export_page.png");
    Pages().setCurrentTabIndex(1);
    EXPECT_EQ(Controller().GetCurrentPage(), Controller::ePageUtilities);
    Picture("sounddesign_utilities_page.png");
    // A pack chosen on another page is selected without a validation.
    Toolbar().GetPackSelector().FillItems(Controller().GetPackNames());
    Toolbar().GetPackSelector().setText("Deep Space", juce::sendNotificationSync);
    EXPECT_EQ(Controller().GetPackName(), "Deep Space");
    PumpFor(30);
    EXPECT_NE(Controller().GetTaskState(), Controller::eTaskRunning);
    EXPECT_TRUE(Controller().GetErrors().GetIssues().empty());

    Pages().setCurrentTabIndex(0);
    EXPECT_EQ(Controller().GetCurrentPage(), Controller::ePageValidation);
    EXPECT_TRUE(action.isVisible());
    EXPECT_EQ(action.getButtonText(), "Validate/Refresh");

    // The validator-only mode: the marker of the validator without the sound-design one.
    mWindow.reset();
    fs::remove(MakerFolder() / "sounddesignmode.txt");
    std::ofstream(MakerFolder() / "validatormode.txt") << "1";
    mManager.ReadInternalModes(MakerFolder());
    OpenWindow();
    EXPECT_EQ(Pages().getTabNames(), juce::StringArray({"Validation"}));
}

TEST_F(SoundDesignWindowTest, APackChosenInTheToolbarIsValidatedAndItsIssuesShown)
{
    Open(FaultyPack());
    ComboBoxSoundDesigner& selector = Toolbar().GetPackSelector();
    EXPECT_EQ(selector.getTextWhenNothingSelected(), "Select Bank");

    // A press fills the list from the database and opens it without waiting
    // (a menu window on the desktop). The X server may hand the focus over
    // late, which closes a menu at once: the press is tried again then.
    const int windows = juce::Desktop::getInstance().getNumComponents();
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt)
    {
        ClickOn(selector);
        opened =
            PumpUntil([windows] { return juce::Desktop::getInstance().getNumComponents() > windows; }, 1000);
    }
    EXPECT_TRUE(opened) << "the list opened";
    EXPECT_EQ(selector.getNumItems(), 4);
    EXPECT_EQ(selector.getItemText(0), "Deep Space");
    EXPECT_EQ(selector.getItemId(1), 2);
    EXPECT_EQ(selector.getItemText(2), "Full Result List");
    EXPECT_EQ(selector.getItemId(3), 4);
    juce::PopupMenu::dismissAllActiveMenus();
    PumpFor(50);

    selector.setSelectedId(1, juce::sendNotificationSync);
    ASSERT_TRUE(WaitForTaskEnd());
    const ValidationReport& errors = Controller().GetErrors();
    const ValidationReport& warnings = Controller().GetWarnings();
    ASSERT_FALSE(errors.GetIssues().empty());
    EXPECT_EQ(Validator().GetErrors().GetGroups().size(), GroupsOf(errors));
    EXPECT_EQ(Validator().GetWarnings().GetGroups().size(), GroupsOf(warnings));
    ASSERT_TRUE(warnings.GetIssues().count(0) != 0) << "the lower-case comments";
    const std::size_t lowerCase = warnings.GetIssues().at(0).size();
    EXPECT_EQ(lowerCase, 2u);

    GroupPresetToValidate* capitals = nullptr;
    for (const auto& group : Validator().GetWarnings().GetGroups())
        if (HeaderOf(*group).getText().startsWith("Comment shoud start with a capital letter"))
            capitals = group.get();
    ASSERT_NE(capitals, nullptr);
    EXPECT_EQ(HeaderOf(*capitals).getText(), "Comment shoud start with a capital letter  (2) ");
    ASSERT_NE(FixAllOf(*capitals), nullptr);
    EXPECT_TRUE(ErrorsBox().isVisible());
    Picture("sounddesign_validation_report.png");

    // "Fix" on the first row: the repair rebuilds the groups after the click.
    auto* line = dynamic_cast<LinePresetToValidate*>(capitals->GetList().getComponentForRowNumber(0));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(FixOf(*line), nullptr);
    ClickOn(*FixOf(*line));
    ASSERT_TRUE(PumpUntil(
        [&] { return warnings.GetIssues().count(0) == 0 || warnings.GetIssues().at(0).size() == 1; }));
    PumpFor(100);
    EXPECT_EQ(Validator().GetWarnings().GetGroups().size(), GroupsOf(warnings));

    // The toolbar's button validates the pack again, from the files on disk.
    ClickOn(Toolbar().GetActionButton());
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_EQ(warnings.GetIssues().count(0) != 0 ? warnings.GetIssues().at(0).size() : 0u, 1u);
    Picture("sounddesign_validation_after_fix.png");
}

TEST_F(SoundDesignWindowTest, TheBarShowsStatusCodesProgressAndCancel)
{
    Open(FaultyPack());
    const struct
    {
        std::int32_t mCode;
        juce::Colour mColour;
    } codes[] = {
        {0, juce::Colour(0xFFFF0000)}, {1, juce::Colour(0xFF008000)}, {2, juce::Colour(0xFFFF8C00)},
        {3, juce::Colour(0xFF0000FF)}, {4, juce::Colour(0xFFDAA520)},
    };
    for (const auto& each : codes)
    {
        Bar().ShowStatusCode(each.mCode, "code " + std::to_string(each.mCode));
        EXPECT_EQ(Bar().GetStatusColour(), each.mColour) << each.mCode;
        EXPECT_EQ(Bar().GetStatusLabel().getText().toStdString(), "code " + std::to_string(each.mCode));
    }
    Bar().ShowStatusCode(7, "unknown");
    EXPECT_EQ(Bar().GetStatusLabel().getText(), "code 4");
    EXPECT_EQ(Bar().GetStatusColour(), juce::Colour(0xFFDAA520));

    const struct
    {
        double mProgress;
        int mWidth;
    } progress[] = {{-0.5, 0}, {0.0, 0}, {0.5, 300}, {1.0, 600}, {2.0, 600}};
    for (const auto& each : progress)
        EXPECT_EQ(BottomInfoBar::ProgressWidth(each.mProgress, 800), each.mWidth) << each.mProgress;

    // A task that runs until it is cancelled.
    CountingObserver observer;
    Controller().AddObserver(&observer);
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> release{false};
    SoundDesignerModeController& controller = *mWindow->GetController();
    controller.RunTask(
        [&]
        {
            controller.SetProgress(0.4);
            controller.SetStatus(Controller::eStatusProgress, "Working");
            while (!controller.IsCancelRequested())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sawCancel = true;
            // Still finishing after the cancel.
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    ASSERT_TRUE(PumpUntil([this] { return Bar().GetStatusLabel().getText() == "Working"; }));
    ASSERT_TRUE(Bar().GetCancelButton().isShowing());
    EXPECT_EQ(Bar().GetStatusLabel().getWidth(), static_cast<int>(0.75f * Bar().getWidth()));
    Picture("sounddesign_bar_running.png");
    ClickOn(Bar().GetCancelButton());
    ASSERT_TRUE(PumpUntil([&] { return sawCancel.load(); }));
    ASSERT_TRUE(PumpUntil([this] { return !Bar().GetCancelButton().isVisible(); }));
    EXPECT_EQ(Bar().GetStatusLabel().getWidth(), Bar().getWidth());
    EXPECT_EQ(observer.mTaskFinished, 0);
    release = true;
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_EQ(observer.mTaskFinished, 1);
    EXPECT_EQ(observer.mLastPage, Controller::ePageValidation);
    ASSERT_TRUE(PumpUntil([this] { return Bar().GetFadeLevel() >= 1.0f; }));
    EXPECT_FALSE(Bar().isTimerRunning());
    Controller().RemoveObserver(&observer);
}

TEST_F(SoundDesignWindowTest, ATaskCancelledLongBeforeItReturnsLeavesTheButtonsWorking)
{
    Open(FaultyPack());
    ASSERT_TRUE(Controller().SelectPack("Deep Space"));
    CountingObserver observer;
    Controller().AddObserver(&observer);
    std::atomic<bool> release{false};
    SoundDesignerModeController& controller = Controller();
    controller.RunTask(
        [&]
        {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    ASSERT_TRUE(PumpUntil([this] { return Bar().GetCancelButton().isShowing(); }));
    ClickOn(Bar().GetCancelButton());
    // The bar has faded out completely before the task reaches its end.
    ASSERT_TRUE(PumpUntil([this] { return Bar().GetFadeLevel() >= 1.0f; }));
    PumpFor(100);
    release = true;
    ASSERT_TRUE(WaitForTaskEnd()) << "the cancelled task's end was acknowledged";
    EXPECT_EQ(observer.mTaskFinished, 1);

    ClickOn(Toolbar().GetActionButton());
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_EQ(observer.mTaskFinished, 2) << "the button validated the pack";
    EXPECT_FALSE(Controller().GetWarnings().GetIssues().empty());
    Controller().RemoveObserver(&observer);
}

TEST_F(SoundDesignWindowTest, ClosingTheWindowMidTaskStopsTheTaskBeforeItsViewsGo)
{
    Open(FaultyPack());
    std::atomic<bool> sawCancel{false};
    SoundDesignerModeController& controller = *mWindow->GetController();
    controller.RunTask(
        [&]
        {
            // Reports as a task does: through the bar and the status line.
            while (!controller.IsCancelRequested())
            {
                controller.SetStatus(Controller::eStatusProgress, "Busy");
                controller.ShowInfoBar();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            controller.ShowInfoBar();
            sawCancel = true;
        });
    PumpFor(50);
    mWindow.reset();
    EXPECT_TRUE(sawCancel);
    // The bar's reports posted by the task find no bar and no crash.
    PumpFor(50);
}

TEST_F(SoundDesignWindowTest, ClosingTheWindowReleasesASaveWaitingForTheMessageLock)
{
    Open(FaultyPack());
    std::atomic<bool> waiting{false};
    std::atomic<int> saved{-1};
    SoundDesignerModeController& controller = *mWindow->GetController();
    const PresetData preset = RecordOf({"Deep Space", "Saved While Closing"});
    controller.RunTask(
        [&]
        {
            waiting = true;
            saved = controller.SavePresetLocked(preset) ? 1 : 0;
        });
    // The message thread is busy here and then in the window's destructor:
    // the save cannot get the lock and must give up.
    while (!waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto start = std::chrono::steady_clock::now();
    mWindow.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(saved, 0);
    EXPECT_FALSE(fs::exists(FileOf("Deep Space", "Saved While Closing")));
}

TEST_F(SoundDesignWindowTest, HandlersReportFailuresOnTheStatusLineInsteadOfThrowing)
{
    // No browser controller: every preset access fails.
    mController.reset();
    OpenWindow();
    const std::string failure = Controller().GetStatus().mText;
    EXPECT_NE(failure.find("The preset Browser Controller hasn't been created yet"), std::string::npos)
        << failure;

    const std::vector<std::pair<std::string, juce::Component*>> clicks = {
        {"Reset RL", &Utils().GetResetList()},
        {"Check", &Utils().GetCheck()},
        {"Pack list", &Toolbar().GetPackSelector()},
    };
    for (const auto& [name, component] : clicks)
    {
        SCOPED_TRACE(name);
        Controller().SetStatus(Controller::eStatusSuccess, "before");
        Pages().setCurrentTabIndex(name == "Pack list" ? 0 : 1);
        PumpFor(30);
        ClickOn(*component);
        juce::PopupMenu::dismissAllActiveMenus();
        const Controller::Status status = Controller().GetStatus();
        EXPECT_EQ(status.mCode, Controller::eStatusError);
        EXPECT_NE(status.mText.find(name + " failed: "), std::string::npos) << status.mText;
        ASSERT_TRUE(
            PumpUntil([&] { return Bar().GetStatusLabel().getText().toStdString() == status.mText; }));
    }
}

} // namespace
} // namespace SoundDesignTest
