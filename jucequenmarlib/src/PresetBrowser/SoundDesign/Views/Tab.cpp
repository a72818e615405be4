#include "PresetBrowser/SoundDesign/Views/Tab.h"

#include "Preset/PresetManager.h"
#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/TabExport.h"
#include "PresetBrowser/SoundDesign/Views/TabPresetValidator.h"
#include "PresetBrowser/SoundDesign/Views/TabUtils.h"
#include "PresetBrowser/SoundDesign/Views/ToolbarSoundDesigner.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

namespace
{
const juce::Colour kTabColour(0xFF27272D);
constexpr const char* kValidationPage = "Validation";
constexpr const char* kUtilitiesPage = "Utilities";
constexpr const char* kExportPage = "Export";
constexpr const char* kValidateText = "Validate/Refresh";
constexpr bool kPageOwned = true;
} // namespace

Tab::Tab(SoundDesignerModeController& controller, ToolbarSoundDesigner& toolbar, BottomInfoBar* infoBar,
         float areaWidth, float areaHeight)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtLeft), mController(controller), mToolbar(toolbar)
{
    setTabBarDepth(kTabDepth);
    auto validator = std::make_unique<TabPresetValidator>(controller, static_cast<int>(areaWidth) - kTabDepth,
                                                          static_cast<int>(areaHeight));
    validator->SetInfoBar(infoBar);
    addTab(kValidationPage, kTabColour, validator.release(), kPageOwned);
    const PresetManager* manager = controller.GetPresetManager();
    if (manager != nullptr && manager->IsValidatorMode())
        return;
    addTab(kUtilitiesPage, kTabColour, new TabUtils(controller), kPageOwned);
    addTab(kExportPage, kTabColour, new TabExport(controller), kPageOwned);
}

void Tab::currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    (void)newCurrentTabIndex;
    juce::TextButton& action = mToolbar.GetActionButton();
    if (newCurrentTabName == kValidationPage)
    {
        mController.SetCurrentPage(SoundDesignerModeController::ePageValidation);
        action.setVisible(true);
        if (action.getButtonText() != kValidateText)
        {
            action.setButtonText(kValidateText);
            action.repaint();
        }
    }
    else if (newCurrentTabName == kUtilitiesPage || newCurrentTabName == kExportPage)
    {
        mController.SetCurrentPage(newCurrentTabName == kUtilitiesPage
                                       ? SoundDesignerModeController::ePageUtilities
                                       : SoundDesignerModeController::ePageExport);
        action.setVisible(false);
    }
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
