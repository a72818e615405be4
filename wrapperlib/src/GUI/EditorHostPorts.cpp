#include "wrapperlib/src/GUI/EditorHostPorts.h"

#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

namespace Quenmar::WrapperLib
{

void EditorHostPorts::ListenEditorToPresets()
{
    mEditor.ListenToCurrentPresets();
}

JuceQuenmarLib::DeclarativeUI::UIBuilder* EditorHostPorts::FindSlotUIBuilder(uint32_t slot) const
{
    return mEditor.FindSlotUIBuilder(slot);
}

std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
EditorHostPorts::MakeSharedUIBuilder(uint32_t slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    return mEditor.MakeUIBuilder(slot, "", root);
}

void EditorHostPorts::BuildSlotGui(uint32_t slot)
{
    mEditor.BuildSlotGui(slot);
}

JuceQuenmarLib::PresetData EditorHostPorts::GetCurrentPresetData() const
{
    return mEditor.GetCurrentPresetData();
}

void EditorHostPorts::ShowMessageOverlay(const std::string& text)
{
    mEditor.ShowMessageOverlayText(text);
}

bool EditorHostPorts::UnloadSlotGui(uint32_t slot, bool notify)
{
    return mEditor.UnloadSlotGui(slot, notify);
}

void EditorHostPorts::SlotSamplesManagerChanged(uint32_t slot, JuceQuenmarLib::ISamplesManager* manager)
{
    mEditor.SlotSamplesManagerChanged(slot, manager);
}

} // namespace Quenmar::WrapperLib
