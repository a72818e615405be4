#include "debug/TutoEditor/TutoEditorWindow.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

namespace
{
constexpr juce::uint32 kBackground = 0xfff0f0f0;
} // namespace

TutoEditorWindow::TutoEditorWindow(IPresetManager* presetManager, TutorialAction* tutoAction,
                                   TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* registry,
                                   bool debugMode)
    : juce::DocumentWindow(kTitle, juce::Colour(kBackground), juce::DocumentWindow::allButtons)
{
    mController =
        std::make_unique<TutoEditorController>(presetManager, tutoAction, zoneSelection, registry, debugMode);
    mContent = std::make_unique<ContentWindow>(mController.get());
    setContentNonOwned(mContent.get(), false);
    setResizable(true, true);
    setAlwaysOnTop(false);
}

TutoEditorWindow::~TutoEditorWindow()
{
    clearContentComponent();
    mContent.reset();
    mController.reset();
}

juce::Rectangle<int> TutoEditorWindow::OpeningBounds(int width, int height)
{
    return {width / 2 - (6 * width) / 16, height / 2 - (7 * height) / 16, (6 * width) / 8, (4 * height) / 5};
}

void TutoEditorWindow::Open()
{
    const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const juce::Rectangle<int> area =
        display != nullptr ? display->userArea : juce::Rectangle<int>(1280, 800);
    setBounds(OpeningBounds(area.getWidth(), area.getHeight()));
    setUsingNativeTitleBar(true);
    setVisible(true);
}

void TutoEditorWindow::closeButtonPressed()
{
    if (mCloseAction)
        mCloseAction();
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
