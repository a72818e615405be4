#include "debug/TutoEditor/TutoEditorOpener.h"

#include "Editor/Builder/Nodes/NodeBuilder.h"
#include "Editor/Builder/UIBuilder.h"
#include "Tutorials/Action/TutorialAction.h"
#include "Tutorials/TutoZoneSelection/TutoZoneSelection.h"
#include "debug/TutoEditor/TutoEditorWindow.h"

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

std::unique_ptr<juce::Component> OpenTutoEditorWindow(DeclarativeUI::UIBuilder& builder,
                                                      IPresetManager* presetManager, bool debugMode,
                                                      std::function<void()> close)
{
    DeclarativeUI::NodeBuilder& nodes = builder.GetNodeBuilder();
    auto* action = dynamic_cast<TutorialAction*>(nodes.GetTutorialAction());
    auto* zones = dynamic_cast<TutoZoneSelection*>(nodes.GetTutoZoneSelection());
    auto window =
        std::make_unique<TutoEditorWindow>(presetManager, action, zones, &builder.GetShared(), debugMode);
    TutoEditorController& controller = window->GetController();
    builder.SetTutoEditorListener(&controller);
    window->SetCloseAction(
        [&builder, close = std::move(close)]
        {
            builder.SetTutoEditorListener(nullptr);
            if (close)
                close();
        });
    window->Open();
    return window;
}

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
