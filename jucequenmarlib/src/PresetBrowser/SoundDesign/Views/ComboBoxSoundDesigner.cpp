#include "PresetBrowser/SoundDesign/Views/ComboBoxSoundDesigner.h"

#include "PresetBrowser/SoundDesign/SoundDesignerModeController.h"
#include "PresetBrowser/SoundDesign/Views/GuardedHandler.h"

namespace Quenmar::JuceQuenmarLib::SoundDesignManager
{

ComboBoxSoundDesigner::ComboBoxSoundDesigner(SoundDesignerModeController& controller)
    : mController(controller)
{
}

void ComboBoxSoundDesigner::FillItems(const std::vector<std::string>& names)
{
    clear(juce::dontSendNotification);
    int id = 0;
    for (const std::string& name : names)
    {
        ++id;
        if (!name.empty())
            addItem(juce::String::fromUTF8(name.c_str()), id);
    }
    addSeparator();
    addItem(SoundDesignerModeController::kFullResultList, id + 1);
    addItem(SoundDesignerModeController::kFromSelection, id + 2);
}

void ComboBoxSoundDesigner::RefreshItems()
{
    std::vector<std::string> names;
    RunGuardedHandler(mController, "Pack list", [this, &names] { names = mController.GetPackNames(); });
    FillItems(names);
}

void ComboBoxSoundDesigner::mouseDown(const juce::MouseEvent& event)
{
    (void)event;
    if (!isEnabled())
        return;
    RefreshItems();
    // The list opens without waiting; the choice arrives through comboBoxChanged.
    showPopup();
}

} // namespace Quenmar::JuceQuenmarLib::SoundDesignManager
