#include "wrapperlib/src/VST3/BaseController.h"

#include "Preset/PresetData.h"
#include "Preset/PresetManager.h"
#include "wrapperlib/src/GUI/ControllerEditor.h"
#include "wrapperlib/src/GUI/EditorConsole.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

// The controller's editor side. It is defined beside the editor, not beside
// the rest of the controller: the editor stands on the front end, and the
// front end reaches it only through these members.

namespace Quenmar::WrapperLib
{

void ControllerParts::EditorDeleter::operator()(ControllerEditor* editor) const
{
    delete editor;
}

std::unique_ptr<ControllerEditor, ControllerParts::EditorDeleter>
ControllerParts::MakeEditor(BaseController& owner, EngineSwapControl::SlotBank& slots,
                            std::array<std::atomic<bool>, IParametersModifier::kSlotCount>& slotGuiVisible)
{
    return std::unique_ptr<ControllerEditor, EditorDeleter>(
        new ControllerEditor(owner, {slots, slotGuiVisible}));
}

IMessagesEditor& ControllerParts::EditorMessages(ControllerEditor& editor)
{
    return editor;
}

IServicesEditor& ControllerParts::EditorServices(ControllerEditor& editor)
{
    return editor.GetHostPorts();
}

ILifecycleEditor& ControllerParts::EditorLifecycle(ControllerEditor& editor)
{
    return editor.GetHostPorts();
}

ISlotGuis& ControllerParts::EditorSlotGuis(ControllerEditor& editor)
{
    return editor.GetHostPorts();
}

void ControllerParts::ShowMissingSamplesOf(ControllerEditor& editor, JuceQuenmarLib::ISamplesManager* manager)
{
    editor.ShowMissingSamplesOf(manager);
}

std::unique_ptr<IConsoleEditor> BaseController::MakeConsoleEditor()
{
    return std::make_unique<EditorConsole>(*mEditor);
}

Steinberg::tresult PLUGIN_API BaseController::terminate()
{
    {
        // The console drives the managers terminate releases.
        ScopedMessageThreadAccess access;
        mStandalone.ShutDownRemoteConsole();
    }
    mEditor->ReleaseGui();
    return mLifecycle.terminate();
}

Steinberg::IPlugView* PLUGIN_API BaseController::createView(Steinberg::FIDString /*name*/)
{
    return mEditor->CreateView();
}

Steinberg::tresult PLUGIN_API BaseController::setComponentHandler(Steinberg::Vst::IComponentHandler* handler)
{
    HostCallBridge& bridge = mEditor->GetBridge();
    bridge.SetHostHandler(handler);
    return SingleComponentEffect::setComponentHandler(handler != nullptr ? &bridge : nullptr);
}

void BaseController::editorAttached(Steinberg::Vst::EditorView* /*editor*/)
{
    mEditor->EditorAttached();
}

void BaseController::editorRemoved(Steinberg::Vst::EditorView* /*editor*/)
{
    mEditor->EditorRemoved();
}

void BaseController::editorDestroyed(Steinberg::Vst::EditorView* editor)
{
    mEditor->EditorDestroyed(editor);
}

std::unique_ptr<JucedUIBuilder>
BaseController::MakeUIBuilder(uint32_t slot, const std::string& name,
                              JuceQuenmarLib::DeclarativeUI::SmartComponent* root)
{
    return mEditor->MakeUIBuilder(slot, name, root);
}

JuceQuenmarLib::DeclarativeUI::UIBuilder& BaseController::GetSlotUIBuilder(uint32_t slot)
{
    return mEditor->GetSlotUIBuilder(slot);
}

JuceQuenmarLib::PresetData BaseController::GetCurrentPresetData() const
{
    return mEditor->GetCurrentPresetData();
}

void BaseController::OfferPortRetry(const std::string& controllerName)
{
    mEditor->OfferPortRetry(controllerName);
}

void BaseController::OpenPresetBrowser()
{
    mEditor->OpenPresetBrowser();
}

} // namespace Quenmar::WrapperLib
