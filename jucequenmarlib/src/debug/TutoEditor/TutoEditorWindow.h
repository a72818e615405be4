#pragma once

#include "debug/TutoEditor/ContentWindow.h"
#include "debug/TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

/// The desktop window of the tutorial editor: it owns the controller and the
/// content, and runs the opener's close action when its close button is pressed.
class TutoEditorWindow : public juce::DocumentWindow
{
public:
    static constexpr const char* kTitle = "Tutorial Editor";

    /// Builds the controller with these arguments, then the content.
    TutoEditorWindow(IPresetManager* presetManager, TutorialAction* tutoAction,
                     TutoZoneSelection* zoneSelection, DeclarativeUI::SShared* registry, bool debugMode);
    ~TutoEditorWindow() override;

    /// Places the window on the main display's user area and shows it.
    void Open();
    /// The bounds the window opens at on a user area of that size.
    static juce::Rectangle<int> OpeningBounds(int width, int height);

    void SetCloseAction(std::function<void()> action) { mCloseAction = std::move(action); }
    void closeButtonPressed() override;

    TutoEditorController& GetController() { return *mController; }
    ContentWindow& GetContent() { return *mContent; }

private:
    std::function<void()> mCloseAction;
    std::unique_ptr<TutoEditorController> mController;
    std::unique_ptr<ContentWindow> mContent;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
