#include "debug/Tools/WidgetEditorConnection.h"

#include <memory>
#include <utility>

#include "basics/BasicModel.h"
#include "debug/DebugTool/DebugController.h"
#include "debug/Previewer/ComponentPreviewer.h"
#include "debug/WidgetEditor/WidgetEditor.h"
#include "debug/WidgetEditor/WidgetEditorWindow.h"
#include "debug/WidgetEditorPanel/IComponentPreviewer.h"
#include "debug/WidgetEditorPanel/WidgetEditorAdvancedPanel.h"

namespace Quenmar::JuceQuenmarLib::Debug
{

namespace
{

/// The instrument's previewer behind the panels' previewer interface.
class InstrumentPreviewer : public IComponentPreviewer
{
public:
    InstrumentPreviewer(IPresetManager* presets, DeclarativeUI::SmartComponent& target)
        : mPreviewer(presets, &target)
    {
    }
    void Preview(const std::string& componentText, const std::vector<std::string>& styleTexts,
                 const AliasMap& aliases) override
    {
        mPreviewer.Preview(componentText, styleTexts, aliases);
    }
    void Clear() override { mPreviewer.Clear(); }

private:
    ComponentPreviewer mPreviewer;
};

WidgetEditorServices MakeServices()
{
    WidgetEditorServices services;
    services.mMakeBuilder = [](DeclarativeUI::SmartComponent& root)
    { return std::make_unique<BasicUIBuilder>(&root); };
    services.mMakePreviewer = [](IPresetManager* presets, DeclarativeUI::SmartComponent& target)
    { return std::make_unique<InstrumentPreviewer>(presets, target); };
    return services;
}

std::unique_ptr<juce::Component> CreateWindow(IPresetManager* presets, std::function<void()> onClose)
{
    auto window = std::make_unique<WidgetEditorWindow>(presets, MakeServices());
    window->SetCloseCallback(std::move(onClose));
    return window;
}

void ShowComponent(juce::Component& window, DeclarativeUI::SmartComponent& component)
{
    auto* editorWindow = dynamic_cast<WidgetEditorWindow*>(&window);
    WidgetEditor* editor = editorWindow != nullptr ? editorWindow->GetEditor() : nullptr;
    WidgetEditorAdvancedPanel* panel = editor != nullptr ? editor->GetAdvancedPanel() : nullptr;
    if (panel == nullptr)
        return;
    panel->Clear();
    panel->LoadComponent(component.getName().toStdString());
    panel->ShowComponent();
    panel->Preview(panel->GetComponentRecord().mAliases);
    panel->GetPanelComponent().repaint();
}

} // namespace

void ConnectWidgetEditor()
{
    // Hooks already there (an earlier editor's) stay: they are these.
    if (!DebugController::GetWidgetEditorHooks().mCreateWindow)
        DebugController::SetWidgetEditorHooks({CreateWindow, ShowComponent});
}

} // namespace Quenmar::JuceQuenmarLib::Debug
