#pragma once

#include <functional>
#include <memory>

namespace juce
{
class Component;
}

namespace Quenmar::JuceQuenmarLib
{
class IPresetManager;
namespace DeclarativeUI
{
class UIBuilder;
}
} // namespace Quenmar::JuceQuenmarLib

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// Opens the tutorial editor over the builder's GUI: the window with its
/// controller, which then watches every component of the build. The close
/// action detaches the controller, then runs `close` (which deletes the window).
std::unique_ptr<juce::Component> OpenTutoEditorWindow(DeclarativeUI::UIBuilder& builder,
                                                      IPresetManager* presetManager, bool debugMode,
                                                      std::function<void()> close);

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
