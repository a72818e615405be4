#pragma once

#include "debug/TutoEditor/TELookAndFeel.h"
#include "debug/TutoEditor/TutoCompObserver.h"
#include "debug/TutoEditor/TutoEditorToolbar.h"
#include "debug/TutoEditor/TutoStepEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

class TutoEditorController;
class TutoStepItem;

/// The tutorial editor window's content: on the left the toolbar and the list of steps with
/// "New Step", "Move Up" and "Move Down"; it rebuilds the list whenever the
/// controller reports a change; the right two thirds show the step editor.
class ContentWindow : public juce::Component, public juce::Button::Listener, public TutoCompObserver
{
public:
    static constexpr int kToolbarHeight = 30;
    static constexpr int kRowHeight = 35;
    static constexpr int kButtonHeight = 30;

    explicit ContentWindow(TutoEditorController* controller);
    ~ContentWindow() override;

    void UpdateFromController() override;
    void buttonClicked(juce::Button* button) override;
    void resized() override;
    void paint(juce::Graphics& g) override;

    /// The toolbar's prompts hide the list and the step editor meanwhile.
    void SetListShown(bool shown);

    const std::vector<std::unique_ptr<TutoStepItem>>& GetRows() const { return mRows; }
    juce::TextButton& GetNewStepButton() { return mNewStep; }
    juce::TextButton& GetMoveUpButton() { return mMoveUp; }
    juce::TextButton& GetMoveDownButton() { return mMoveDown; }
    juce::Component& GetListHolder() { return mListHolder; }
    juce::Viewport& GetListViewport() { return mListViewport; }
    TutoStepEditor& GetStepEditor() { return mStepEditor; }
    TutoEditorToolbar& GetToolbar() { return mToolbar; }

private:
    /// Exchanges the current step with the one before (up) or after it, in
    /// the list and among the document's "screen" elements.
    void MoveCurrentStep(bool up);

    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController = nullptr;
    TutoEditorToolbar mToolbar;
    TutoStepEditor mStepEditor;
    juce::Component mListHolder;
    juce::Viewport mListViewport;
    juce::TextButton mNewStep{"New Step"};
    juce::TextButton mMoveUp{"Move Up"};
    juce::TextButton mMoveDown{"Move Down"};
    juce::Colour mBackground;
    int mStepCount = 0;
    /// False while the toolbar asks for a name or a confirmation.
    bool mListShown = true;
    std::vector<std::unique_ptr<TutoStepItem>> mRows;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
