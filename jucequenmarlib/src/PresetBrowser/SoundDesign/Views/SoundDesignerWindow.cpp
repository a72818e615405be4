#include "PresetBrowser/SoundDesign/Views/SoundDesignerWindow.h"

#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/BottomInfoBar.h"
#include "PresetBrowser/SoundDesign/Views/ContentWindow.h"
#include "PresetBrowser/SoundDesign/Views/Tab.h"
#include "PresetBrowser/SoundDesign/Views/ToolbarSoundDesigner.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
constexpr const char* kTitle = "Sound Design Manager";
constexpr bool kAddToDesktop = true;
} // namespace

SoundDesignerWindow::SoundDesignerWindow(PresetManager* presetManager, bool keepNormal, float areaWidth,
                                         float areaHeight)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons,
                           kAddToDesktop),
      mPresetManager(presetManager), mKeepNormal(keepNormal), mAreaWidth(areaWidth), mAreaHeight(areaHeight)
{
}

SoundDesignerWindow::~SoundDesignerWindow()
{
    TearDownContent();
    mController.reset();
}

void SoundDesignerWindow::TearDownContent()
{
    // A running task reaches the information bar and the observers: it stops,
    // and its thread ends, before any of them goes.
    if (mController != nullptr)
        mController->StopTasks();
    clearContentComponent();
    mBottomBar.reset();
    mToolbar.reset();
    mTab.reset();
}

std::unique_ptr<SoundDesignerModeController> SoundDesignerWindow::CreateController()
{
    return std::make_unique<SoundDesignerModeController>(mPresetManager,
                                                         SoundDesignerModeController::kProductInstrumentId);
}

std::unique_ptr<Tab> SoundDesignerWindow::CreateTab()
{
    return std::make_unique<Tab>(*mController, *mToolbar, mBottomBar.get(), mAreaWidth, mAreaHeight);
}

std::unique_ptr<ToolbarSoundDesigner> SoundDesignerWindow::CreateToolbar()
{
    return std::make_unique<ToolbarSoundDesigner>(*mController);
}

std::unique_ptr<BottomInfoBar> SoundDesignerWindow::CreateBottomBar()
{
    return std::make_unique<BottomInfoBar>(*mController);
}

void SoundDesignerWindow::BuildContent()
{
    TearDownContent();
    mController = CreateController();
    mToolbar = CreateToolbar();
    mBottomBar = CreateBottomBar();
    mTab = CreateTab();
    setContentOwned(new ContentWindow(*mToolbar, *mBottomBar, *mTab), false);
    setAlwaysOnTop(!mKeepNormal);
    setResizable(true, true);
}

void SoundDesignerWindow::closeButtonPressed()
{
    if (mCloseCallback)
        mCloseCallback();
}

juce::Rectangle<int> SoundDesignerWindow::BoundsForArea(int width, int height)
{
    return {width / 2 - 3 * width / 16, height / 2 - 7 * height / 16, 3 * width / 8, 7 * height / 8};
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
