#pragma once

#include "wrapperlib/src/VST3/ControllerLifecyclePorts.h"
#include "wrapperlib/src/VST3/ControllerServicesPorts.h"
#include "wrapperlib/src/VST3/ControllerSlotsPorts.h"

namespace Quenmar::WrapperLib
{

class ControllerEditor;

/// What the instance's collaborators ask of its editor: the services (the slots' builders,
/// a part's GUI, the shown preset), the lifecycle (following the new preset manager) and
/// the slots (a part's GUI taken down). The collaborators cannot include the editor's
/// headers, so they reach it through these ports, answered here on the editor's behalf.
///
/// Threads: the message thread (or a host thread holding its lock).
class EditorHostPorts final : public IServicesEditor, public ILifecycleEditor, public ISlotGuis
{
public:
    explicit EditorHostPorts(ControllerEditor& editor) : mEditor(editor) {}

    void ListenEditorToPresets() override;
    JuceQuenmarLib::DeclarativeUI::UIBuilder* FindSlotUIBuilder(uint32_t slot) const override;
    std::shared_ptr<JuceQuenmarLib::DeclarativeUI::UIBuilder>
    MakeSharedUIBuilder(uint32_t slot, JuceQuenmarLib::DeclarativeUI::SmartComponent* root) override;
    void BuildSlotGui(uint32_t slot) override;
    JuceQuenmarLib::PresetData GetCurrentPresetData() const override;
    void ShowMessageOverlay(const std::string& text) override;
    bool UnloadSlotGui(uint32_t slot, bool notify) override;
    void SlotSamplesManagerChanged(uint32_t slot, JuceQuenmarLib::ISamplesManager* manager) override;

private:
    ControllerEditor& mEditor;
};

} // namespace Quenmar::WrapperLib
