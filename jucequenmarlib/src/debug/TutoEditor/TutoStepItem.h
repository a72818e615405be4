#pragma once

#include "debug/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quenmar::JuceQuenmarLib::TutoEditor
{

class TutoEditorController;

/// One row of the step list: "Step n: " and the title; a click selects the
/// step, its Remove button removes it. The controller then rebuilds every
/// row, this one included, so the handlers use nothing of the row after the call.
class TutoStepItem : public juce::ToggleButton, public juce::Button::Listener
{
public:
    /// The longest part of a title a row shows.
    static constexpr int kTitleLength = 50;

    TutoStepItem(TutoEditorController* controller, int n, const juce::String& title, int stepId,
                 bool selected);
    ~TutoStepItem() override;

    void buttonClicked(juce::Button* button) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void resized() override;
    void paint(juce::Graphics& g) override;

    const juce::Label& GetTitleLabel() const { return mTitleLabel; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }
    int GetStepId() const { return mStepId; }
    bool IsSelected() const { return mSelected; }

private:
    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController = nullptr;
    juce::Label mNumberLabel;
    juce::Label mTitleLabel;
    juce::TextButton mRemoveButton;
    int mStepId = 0;
    juce::Colour mBackground;
    juce::Colour mSelectionOutline;
    juce::Colour mHoverFill;
    bool mHovered = false;
    bool mSelected = false;
};

} // namespace Quenmar::JuceQuenmarLib::TutoEditor
